/*
 * Reduces speaker and amplifier record texts to the three fields the choosers compare. Each reader
 * checks the root element, then parses the record, and writes its output only on success, so after
 * a failure the caller's identity keeps its earlier contents.
 */
#include "menus/wizard/WizardChoiceRecord.h"

#include <exception>

#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"
#include "xml/ticpp.h"

namespace {

const std::string choiceCustomWord = "Custom";

// The record readers accept any well-formed text and only skip an element
// of another name, so the root is checked here first.
bool ChoiceTextHasRoot(std::string const& text, const char* root)
{
    try {
        ticpp::Document document;
        document.Parse(text);
        // Malformed text makes ticpp throw, which the handler below turns into false, so callers
        // see no exception from bad input.
        return document.FirstChildElement()->Value() == root;
    } catch (std::exception const&) {
        return false;
    }
}

} // namespace

bool WizardChoiceIdentity::IsCustomRecord() const
{
    // Case counts, and a record with only its brand set to "Custom" fails here but passes
    // IsCustomBrand.
    return brand == choiceCustomWord && series == choiceCustomWord && model == choiceCustomWord;
}

bool WizardChoiceIdentity::IsCustomBrand() const { return brand == choiceCustomWord; }

bool WizardChoiceIdentity::SameRecord(WizardChoiceIdentity const& other) const
{
    return brand == other.brand && series == other.series && model == other.model;
}

bool ReadCabinetChoice(OV2::PyxString const& text, WizardChoiceIdentity& identity)
{
    if (!ChoiceTextHasRoot(text, "Cabinet"))
        return false;
    OV2::CabinetInfo record;
    // The parser works on a local copy, so the caller's text stays unchanged.
    OV2::PyxString copy(text);
    if (!record.parseStringXML(copy))
        return false;
    identity = WizardChoiceIdentity{record.Brand, record.Series, record.Model};
    return true;
}

bool ReadAmplifierChoice(OV2::PyxString const& text, WizardChoiceIdentity& identity)
{
    if (!ChoiceTextHasRoot(text, "AmplifierInfo"))
        return false;
    OV2::AmplifierInfo record;
    if (!record.parseStringXML(text))
        return false;
    identity = WizardChoiceIdentity{record.Brand, record.Series, record.Model};
    return true;
}
