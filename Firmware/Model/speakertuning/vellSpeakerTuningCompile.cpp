// Resolving the chosen speakers to tuning files and compiling the main and
// sub cabinets, with the sub swap between two pair files.

#include "exceptions/OV2Exception.h"
#include "settings/HostSettings.h"
#include "speakertuning/SpeakerTuningException.h"
#include "speakertuning/vellSpeakerTuning.h"
#include "wizard/VellWizard.h"

namespace OV2 {

namespace {
// The level change of a sub whose first input goes from impedance `from` to
// `to`: 3 dB per doubling. Only exactly 2 and 4 ohms count as themselves.
float impedanceCorrection(float from, float to)
{
    // Every other value ranks with 8 ohms, so 8 to 16 changes nothing. Going from 8 to 4 gives 3 *
    // (1 - 2) = -3 dB, and from 2 to 8 gives 3 * (2 - 0) = +6 dB.
    const auto rank = [](float ohms) { return ohms == 2.0f ? 0 : ohms == 4.0f ? 1 : 2; };
    return 3.0f * static_cast<float>(rank(to) - rank(from));
}

// The cabinet at index; a file that lists fewer is a range error.
const CabinetInfo& cabinetAt(const SpeakerTuningInfo& tuning, std::size_t index) { return tuning.Cabinets.at(index); }

// The whole tuning of path; any failure names the speaker it was meant for.
SpeakerTuning readTuning(WizardInfo& database, const PyxString& path, const Speaker& speaker)
{
    SpeakerTuning tuning;
    try {
        database.parseFullSpeakerTuning(tuning, path);
    } catch (...) {
        throw MissingSpeakerTuningException(speaker.brand, speaker.series, speaker.model);
    }
    // Stands outside the try, so its own text is not replaced by the missing-speaker message. It
    // also lets compileTuning take Cabinets[0] unchecked.
    if (tuning.Cabinets.empty())
        throw OV2Exception("Speaker tuning error!");
    return tuning;
}

void copyFilter(BandpassFilter& to, const BandpassFilter& from)
{
    // Present travels with the values, so a filter absent in the source becomes absent in the
    // target, and setUpBand then writes its wide-open default for that edge.
    to.Frequency = from.Frequency;
    to.Shape = from.Shape;
    to.Present = from.Present;
}

// The input at a cabinet's InputCount - 1, taken modulo 256 as the count is a byte.
CabinetInput& lowestInput(Cabinet& cabinet) { return cabinet.Inputs.at(static_cast<uint8_t>(cabinet.InputCount - 1u)); }
} // namespace

bool vellSpeakerTuning::speakerMatches(Speaker speaker, CabinetInfo cabinet)
{
    if (speaker.brand != cabinet.Brand || speaker.series != cabinet.Series)
        return false;
    if (speaker.role == "Main")
        return speaker.mode == cabinet.Type && speaker.model == cabinet.Model;
    // A sub's mode is left out of the match because it tells the layout, stereo or mono, and not
    // the cabinet's type.
    if (speaker.role == "Sub")
        return speaker.model == cabinet.Model;
    return false;
}

bool vellSpeakerTuning::findTuningFile(Speaker main, Speaker sub, PyxString& mainPath, PyxString& subPath)
{
    // Speakers of different brand or series are never looked for in one file; preprocess goes on
    // to search a pair file for each.
    if (subMode != 0 && (main.brand != sub.brand || main.series != sub.series))
        return false;
    // Cabinet 0 is taken as the main and cabinet 1 as the sub, and the first file that fits wins.
    // The count is tested before cabinet 1 is touched, so a file with a single cabinet is passed
    // over instead of raising a range error.
    for (const SpeakerTuningInfo& tuning : wizard.getWizardInfo().speakerTunings) {
        bool qualifies = false;
        if (subMode == 0)
            qualifies = speakerMatches(main, cabinetAt(tuning, 0)) && tuning.CabinetCount == 1;
        else
            qualifies = speakerMatches(main, cabinetAt(tuning, 0)) && tuning.CabinetCount > 1 &&
                        speakerMatches(sub, cabinetAt(tuning, 1));
        if (qualifies) {
            mainPath = tuning.FilePath;
            subPath = tuning.FilePath;
            return true;
        }
    }
    return false;
}

bool vellSpeakerTuning::findMainTuningFile(Speaker main, PyxString& mainPath)
{
    for (const SpeakerTuningInfo& tuning : wizard.getWizardInfo().speakerTunings) {
        // The file must hold a sub as well, because doSubSwap starts from that sub's gain,
        // sensitivity and impedance when it moves the chosen one in.
        if (speakerMatches(main, cabinetAt(tuning, 0)) && tuning.CabinetCount > 1) {
            mainPath = tuning.FilePath;
            return true;
        }
    }
    return false;
}

bool vellSpeakerTuning::findSubTuningFile(Speaker sub, PyxString& subPath)
{
    if (subMode == 0)
        return false;
    for (const SpeakerTuningInfo& tuning : wizard.getWizardInfo().speakerTunings) {
        // The count comes first so that cabinet 1 is not asked of a file that has one cabinet.
        if (tuning.CabinetCount > 1 && speakerMatches(sub, cabinetAt(tuning, 1))) {
            subPath = tuning.FilePath;
            return true;
        }
    }
    return false;
}

bool vellSpeakerTuning::isOlderTuning(const Cabinet& cabinet) const
{
    return cabinet.SourceProduct == Platform::earlierProductName();
}

bool vellSpeakerTuning::compileTuning()
{
    WizardInfo& database = wizard.getWizardInfo();
    const SpeakerTuning mainFile = readTuning(database, mainTuningFile, mainSpeaker);
    // a and b are the main and sub of the main speaker's file, c and d those of the sub's file.
    // doSubSwap changes a and b in place and uses c and d as sources, so a and b are the result
    // with or without a swap.
    Cabinet a = mainFile.Cabinets[0];
    Cabinet b = mainFile.CabinetCount > 1 ? mainFile.Cabinets.at(1) : Cabinet();
    const SpeakerTuning subFile = readTuning(database, subTuningFile, subSpeaker);
    Cabinet c = subFile.Cabinets[0];
    Cabinet d = subFile.CabinetCount > 1 ? subFile.Cabinets.at(1) : Cabinet();

    const bool twoFiles = mainTuningFile != subTuningFile;
    // Types 3 and 4 need no subMode test, as setCrossoverType picks them only when a sub is in
    // use.
    if (((crossoverType == 1 || crossoverType == 2) && subMode != 0 && twoFiles) ||
        ((crossoverType == 3 || crossoverType == 4) && twoFiles))
        doSubSwap(a, c, b, d);
    mainCabinet = a;
    subCabinet = b;

    // Set back to 2 first, or a 1 from an earlier compilation would outlast a change of speaker.
    highPeqType = midPeqType = lowPeqType = 2;
    const bool mainOlder = isOlderTuning(mainCabinet);
    const bool subOlder = isOlderTuning(subCabinet);
    if (mainOlder)
        highPeqType = 1;
    switch (crossoverType) {
    case 1:
        if (subOlder)
            lowPeqType = 1;
        break;
    case 2:
        // Without a sub the low outputs carry the main's second input, so the main's source
        // product decides their PEQ type.
        if (subMode == 0 ? mainOlder : subOlder)
            lowPeqType = 1;
        break;
    case 3:
    case 4:
        if (mainOlder)
            midPeqType = 1;
        if (subOlder)
            lowPeqType = 1;
        break;
    default: break;
    }
    return true;
}

bool vellSpeakerTuning::doSubSwap(Cabinet& a, Cabinet& c, Cabinet& b, Cabinet& d)
{
    // Checked up front because the first inputs of b and d are indexed unchecked below.
    if (a.Inputs.empty() || c.Inputs.empty() || b.Inputs.empty() || d.Inputs.empty())
        throw SpeakerTuningException();
    // The main's lowest input meets the sub at the crossover, so its high-pass has to come from
    // the file the new sub was tuned in. With an InputCount of 2 this is input 1.
    copyFilter(lowestInput(a).HighPassFilter, lowestInput(c).HighPassFilter);

    CabinetInput& sub = b.Inputs[0];
    const CabinetInput& chosen = d.Inputs[0];
    copyFilter(sub.HighPassFilter, chosen.HighPassFilter);
    copyFilter(sub.LowPassFilter, chosen.LowPassFilter);
    if (b.Model != CustomString && d.Model != CustomString) {
        // Has to run before the sensitivity, impedance and model are overwritten below, or both
        // corrections would compare the chosen sub with itself. Replacing a sub of 100 dB and 8
        // ohms by one of 97 dB and 4 ohms adds 3 dB for sensitivity and takes 3 dB for impedance,
        // so the gain ends where it began.
        sub.Gain += sub.Sensitivity - chosen.Sensitivity;
        sub.Gain += impedanceCorrection(sub.Impedance, chosen.Impedance);
    }
    // Gain is not copied along with these fields: it keeps the level of the main speaker's file,
    // as corrected above.
    sub.Filters = chosen.Filters;
    sub.Delay = chosen.Delay;
    sub.Polarity = chosen.Polarity;
    sub.Type = chosen.Type;
    sub.Impedance = chosen.Impedance;
    sub.Sensitivity = chosen.Sensitivity;
    // compileTuning reads this after the swap to choose the low PEQ type, so it must describe the
    // sub that was moved in. The model copied below likewise ends up in the preset's name.
    b.SourceProduct = d.SourceProduct;
    b.TargetProduct = d.TargetProduct;
    b.Brand = d.Brand;
    b.Series = d.Series;
    b.Model = d.Model;
    b.DriverCount = d.DriverCount;
    b.InputCount = d.InputCount;
    b.Powered = d.Powered;
    b.Locked = d.Locked;
    b.Type = d.Type;
    return true;
}

} // namespace OV2
