/*
 * Gives the applier its starting state and answers its look-ups from the wizard's WizardInfo. For
 * an amplifier, findAmpFile fills the identity and getAmpDataFromFile then uses it as the key, so
 * the two run in that order. The "Custom" speakers and amplifiers stand until readChoices replaces
 * them, but the speaker roles set here stay and steer speakerMatches.
 */
#include "speakertuning/vellSpeakerTuning.h"

#include "wizard/VellWizard.h"

namespace OV2 {

namespace {
Speaker customSpeaker(const char* mode, const char* role)
{
    Speaker speaker;
    speaker.brand = CustomString;
    speaker.series = CustomString;
    speaker.model = CustomString;
    speaker.mode = mode;
    speaker.role = role;
    return speaker;
}

Amp customAmp()
{
    Amp amp;
    amp.brand = CustomString;
    amp.series = CustomString;
    amp.model = CustomString;
    amp.level = "0";
    amp.inputText = "20 dBu";
    amp.bridged = 1;
    return amp;
}
} // namespace

vellSpeakerTuning::vellSpeakerTuning(VellWizard& owner)
    : mainSpeaker(customSpeaker("2Way", "Main")), subSpeaker(customSpeaker("Stereo", "Sub")), highAmp(customAmp()),
      midAmp(customAmp()), lowAmp(customAmp()), wizard(owner)
{
}

bool vellSpeakerTuning::findAmpFile(Amp amp, AmplifierInfo& info)
{
    // Filled before the search and kept on a miss, because loadAmplifier ignores the result and
    // needs just the key.
    info.Brand = amp.brand;
    info.Series = amp.series;
    info.Model = amp.model;
    const auto& files = wizard.getWizardInfo().ampFiles;
    return files.find(info) != files.end();
}

bool vellSpeakerTuning::getAmpDataFromFile(AmplifierData& data, AmplifierInfo& info)
{
    WizardInfo& database = wizard.getWizardInfo();
    database.parseFullAmplifier(info);
    const auto found = database.ampData.find(info);
    if (found == database.ampData.end())
        return false;
    data = found->second;
    return true;
}

bool vellSpeakerTuning::getTuningFromFile(SpeakerTuning& tuning, PyxString path)
{
    // Every failure becomes false here, whereas compileTuning reads through readTuning, which
    // throws.
    try {
        wizard.getWizardInfo().parseFullSpeakerTuning(tuning, path);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace OV2
