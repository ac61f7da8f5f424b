#ifndef CONTROLLER_MENUS_WIZARD_WIZARDAMPCHOOSER_H
#define CONTROLLER_MENUS_WIZARD_WIZARDAMPCHOOSER_H

#include <string>

#include "menus/wizard/WizardSpeakerChooser.h"

// The setup wizard's amplifier chooser: the speaker chooser on amplifier
// records (root "AmplifierInfo"), with its levels, keys and encoder. The
// powered form, for a speaker with its amplifier built in, shows only the
// current amplifier in place of the lists.
class WizardAmpChooser final : public WizardSpeakerChooser {
public:
    WizardAmpChooser(IEditorHost* host, std::string heading, std::string vd, std::string object, std::string sv,
                     bool poweredForm = false);
    ~WizardAmpChooser() override;

    void Draw() override;
    std::string GetValueText(float index) override;
    bool MainSpeakerChange(OV2::PyxString text) override;

    bool Powered() const { return powered; }

private:
    void DrawPowered();

    bool powered;
};

#endif
