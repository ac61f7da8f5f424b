#ifndef CONTROLLER_MENUS_WIZARD_WIZARDCHOICERECORD_H
#define CONTROLLER_MENUS_WIZARD_WIZARDCHOICERECORD_H

#include <string>

#include "text/PyxString.h"

// What the wizard's speaker and amplifier choosers use of a choice record
// text: its brand, series and model, compared as exact bytes.
struct WizardChoiceIdentity {
    std::string brand;
    std::string series;
    std::string model;

    // The user-defined record: "Custom" in all three fields.
    bool IsCustomRecord() const;
    bool IsCustomBrand() const;
    bool SameRecord(WizardChoiceIdentity const& other) const;
};

// Reads one record text of a chooser's kind; false when the text is no
// well-formed record with that kind's root element (an empty text included).
using WizardChoiceReader = bool (*)(OV2::PyxString const& text, WizardChoiceIdentity& identity);

// Speaker records: root element "Cabinet".
bool ReadCabinetChoice(OV2::PyxString const& text, WizardChoiceIdentity& identity);
// Amplifier records: root element "AmplifierInfo".
bool ReadAmplifierChoice(OV2::PyxString const& text, WizardChoiceIdentity& identity);

#endif
