// The default speaker and amplifier choices: the first usable entries of the
// database, with the amplifier lists refreshed for them.

#include "speakertuning/vellSpeakerTuning.h"
#include "wizard/VellWizard.h"

namespace OV2 {

// Walks the cabinets in key order and settles the speaker choice, and for a powered cabinet its
// amplifiers too, telling the caller whether the amplifiers are taken care of. A powered cabinet
// counts only if poweredAmpInfo has an entry of the same brand, series and model.
// defaultCurrentChoices() builds the database first, as both walks read it, and fills the
// amplifier choices before the sensitivity and level updates.
bool vellSpeakerTuning::takeFirstUsable(const std::map<CabinetInfo, PyxString>& cabinets, const char* choice,
                                        std::initializer_list<const char*> ampChoices)
{
    const auto& poweredAmps = wizard.getWizardInfo().poweredAmpInfo;
    for (const auto& entry : cabinets) {
        const CabinetInfo& cabinet = entry.first;
        if (!cabinet.Powered) {
            setCurrentChoiceSV(choice, entry.second);
            return false;
        }
        AmplifierInfo own;
        own.Brand = cabinet.Brand;
        own.Series = cabinet.Series;
        own.Model = cabinet.Model;
        // With a powered cabinet lacking an entry here, followed by a passive one, the first is
        // skipped, the second chosen and false returned.
        const auto amp = poweredAmps.find(own);
        if (amp == poweredAmps.end())
            continue;
        setCurrentChoiceSV(choice, entry.second);
        for (const char* ampChoice : ampChoices)
            setCurrentChoiceSV(ampChoice, amp->second);
        return true;
    }
    return false;
}

bool vellSpeakerTuning::defaultCurrentChoices()
{
    WizardInfo& database = wizard.getWizardInfo();
    database.buildInfo();
    setCurrentChoiceSV("InputMixing", "Stereo");
    setCurrentChoiceSV("GEQSetup", "Stereo Linked");
    const bool poweredMain =
        takeFirstUsable(database.mainSpeakerInfo, "MainSpeaker", {"HighAmplifier", "MidAmplifier"});
    setCurrentChoiceSV("MainSpeakerMode", "Passive");
    const bool poweredSub = takeFirstUsable(database.subSpeakerInfo, "SubSpeaker", {"LowAmplifier"});
    setCurrentChoiceSV("UsingSubSpeaker", "No");
    setCurrentChoiceSV("SubSpeakerMode", "Stereo");
    if (!database.ampInfo.empty()) {
        PyxString firstAmp;
        database.ampInfo.begin()->first.createXML(firstAmp);
        // False covers both a passive cabinet and a list with nothing usable; a powered cabinet's
        // own amplifier must not be overwritten.
        if (!poweredMain) {
            setCurrentChoiceSV("HighAmplifier", firstAmp);
            setCurrentChoiceSV("MidAmplifier", firstAmp);
        }
        if (!poweredSub)
            setCurrentChoiceSV("LowAmplifier", firstAmp);
    }
    // Sensitivities of the three bands are updated before the first level.
    for (const char* band : {"High", "Mid", "Low"})
        wizard.updateAmpSensitivitySV(band, true);
    for (const char* band : {"High", "Mid", "Low"})
        wizard.updateAmpLevelSV(band, true);
    setCurrentChoiceSV("LowAmplifierBridgeMode", "Stereo");
    return true;
}

} // namespace OV2
