// Level assist, second and third stages: the reference output is measured
// alone, then every other output of the crossover configuration in turn; an
// output off the reference by no more than the tolerance is trimmed to it
// (automatic trim) or only accepted (check only), one further off asks the
// user to adjust the amplifier.

#include <algorithm>

#include "objects/DeviceAbstraction.h"
#include "wizard/LevelAssistNames.h"
#include "wizard/VellWizard.h"

namespace OV2 {

using namespace levelassist;

namespace {

constexpr uint32_t kChirpWaitMs = 2500;
// Upper end of the chirp for single outputs, even where the output's band reaches higher.
constexpr double kHighestChirpFrequency = 12000.0;

constexpr double kMatchHeardMargin = 6.0;
constexpr double kReferenceTolerance = 2.0;
constexpr double kAdjustLimit = 12.0;
// Checking is stricter than trimming: an output 2 off the reference is corrected in automatic mode
// but sends the user to the amplifier in check-only mode.
constexpr double kAutoTrimTolerance = 3.0;
constexpr double kCheckOnlyTolerance = 1.0;

// LevelAssistOutput numbering.
constexpr int32_t kNoOutput = 0;
// MoveToNextMatchChannel visits the outputs in this numeric order, with 7 standing in for 5 and 6
// when the low outputs are measured together.
constexpr int32_t kMidLeft = 1;
constexpr int32_t kMidRight = 2;
constexpr int32_t kHighLeft = 3;
constexpr int32_t kHighRight = 4;
constexpr int32_t kLowLeft = 5;
constexpr int32_t kLowRight = 6;
constexpr int32_t kBothLow = 7;

// The crossover SVs that bound one output's band; null for 20 Hz to 20 kHz.
struct Band {
    const char* low;
    const char* high;
};

// Gives either both names or neither; writeOutputBand relies on this and tests only the low one.
Band outputBand(int32_t output, int32_t crossoverConfig)
{
    switch (output) {
    case kMidLeft:
    case kMidRight: return {"Band_2_HPFrequency", "Band_2_LPFrequency"};
    case kHighLeft:
    case kHighRight: return {"Band_1_HPFrequency", "Band_1_LPFrequency"};
    case kLowLeft:
    case kLowRight:
        // The low outputs use the lowest band of the configuration: the third in configuration 4,
        // the second in 2. Otherwise the full range applies.
        if (crossoverConfig == 4)
            return {"Band_3_HPFrequency", "Band_3_LPFrequency"};
        if (crossoverConfig == 2)
            return {"Band_2_HPFrequency", "Band_2_LPFrequency"};
        return {nullptr, nullptr};
    case kBothLow: return {"MonoSub_HPFrequency", "MonoSub_LPFrequency"};
    default: return {nullptr, nullptr};
    }
}

// The mute and gain SVs of one output (both low outputs for 7); empty
// names for no output.
struct OutputSVs {
    const char* mute[2];
    const char* gain[2];
};

// The second slot is filled only for kBothLow, so loops over these arrays have to skip null names.
OutputSVs outputSVs(int32_t output)
{
    switch (output) {
    case kMidLeft: return {{"MidLeftOutputMute", nullptr}, {"MidLeftOutputGain", nullptr}};
    case kMidRight: return {{"MidRightOutputMute", nullptr}, {"MidRightOutputGain", nullptr}};
    case kHighLeft: return {{"HighLeftOutputMute", nullptr}, {"HighLeftOutputGain", nullptr}};
    case kHighRight: return {{"HighRightOutputMute", nullptr}, {"HighRightOutputGain", nullptr}};
    case kLowLeft: return {{"LowLeftOutputMute", nullptr}, {"LowLeftOutputGain", nullptr}};
    case kLowRight: return {{"LowRightOutputMute", nullptr}, {"LowRightOutputGain", nullptr}};
    case kBothLow: return {{"LowLeftOutputMute", "LowRightOutputMute"}, {"LowLeftOutputGain", "LowRightOutputGain"}};
    default: return {{nullptr, nullptr}, {nullptr, nullptr}};
    }
}

} // namespace

void VellWizard::writeOutputBand(int32_t output)
{
    double low = 20.0;
    double high = 20000.0;
    if (PyxObject* crossover = levelAssistChainObject(kCrossover)) {
        const Band band = outputBand(output, m_CrossoverConfig.value);
        if (band.low != nullptr) {
            low = chainSV(*crossover, band.low);
            high = chainSV(*crossover, band.high);
        }
    }
    if (DeviceAbstraction* block = levelAssistBlock()) {
        writeLevelAssist(*block, "p_LowBoundaryFreq", low);
        // A band up to 20000 is cut to 12000, while one ending at 2500 stays as it is. The low end
        // is never changed.
        writeLevelAssist(*block, "p_HighBoundaryFreq", std::min(high, kHighestChirpFrequency));
    }
}

// --- Reference ---------------------------------------------------------------------------------

void VellWizard::onEntry_GetReference()
{
    clearLevelAssistOutcomes(true);
    // Forgets the trims of an earlier run. The gain SVs themselves are not touched here; the
    // chirp-level search has set them.
    MidLeftOutputTrim = MidRightOutputTrim = HighLeftOutputTrim = HighRightOutputTrim = LowLeftOutputTrim =
        LowRightOutputTrim = 0.0;
    if (PyxObject* gains = levelAssistChainObject(kOutputGains)) {
        // The mid band, when there is one, is the reference; else the high band.
        if (m_CrossoverConfig.value == 3 || m_CrossoverConfig.value == 4) {
            // One output is opened and the other five are muted, so the microphone hears the
            // reference alone.
            setChainSV(*gains, "HighLeftOutputMute", 1.0);
            setChainSV(*gains, "MidLeftOutputMute", 0.0);
            UpdateLevelAssistOutput(kMidLeft);
        } else {
            setChainSV(*gains, "HighLeftOutputMute", 0.0);
            setChainSV(*gains, "MidLeftOutputMute", 1.0);
            UpdateLevelAssistOutput(kHighLeft);
        }
        for (const char* name :
             {"HighRightOutputMute", "MidRightOutputMute", "LowLeftOutputMute", "LowRightOutputMute"})
            setChainSV(*gains, name, 1.0);
    }
    // Reads back the output chosen just above, so it has to come after that choice.
    writeOutputBand(m_LevelAssistOutput.value);
    measurementCancelled = 0;
    duration = 0;
    // The entry sends no chirp. With this at 0 and no cancel pending, the first tick that finds
    // the block idle starts it.
    startedMeasurment = 0;
}

int VellWizard::GetReference_WizardPrevious() { return LevelAssistCancel(); }
int VellWizard::GetReference_WizardExit() { return LevelAssistCancel(); }
int VellWizard::GetReference_WizardCancel() { return LevelAssistCancel(); }
int VellWizard::GetReference_WizardTimer(unsigned long ms) { return levelAssistChirpTimer(ms, true); }

// --- Matching -------------------------------------------------------------------------------------

void VellWizard::onEntry_MatchReference()
{
    clearLevelAssistOutcomes(true);
    if (PyxObject* gains = levelAssistChainObject(kOutputGains)) {
        // Everything is silenced before the output under test is opened, so whatever the previous
        // step left open is closed. For kBothLow both low outputs play together.
        muteAllOutputs(*gains, 1.0);
        for (const char* mute : outputSVs(m_LevelAssistOutput.value).mute) {
            if (mute != nullptr)
                setChainSV(*gains, mute, 0.0);
        }
    }
    writeOutputBand(m_LevelAssistOutput.value);
    measurementCancelled = 0;
    duration = 0;
    startedMeasurment = 0;
}

int VellWizard::MatchReference_WizardPrevious() { return LevelAssistCancel(); }
int VellWizard::MatchReference_WizardExit() { return LevelAssistCancel(); }
int VellWizard::MatchReference_WizardCancel() { return LevelAssistCancel(); }
int VellWizard::MatchReference_WizardTimer(unsigned long ms) { return levelAssistChirpTimer(ms, false); }

void VellWizard::MoveToNextMatchChannel()
{
    int32_t next = kNoOutput;
    // The left side of the reference pair is never matched. Configuration 4 starts from mid left
    // and goes 2, 3, 4, 5, 6, then none; configuration 3 goes 2, 3, 4, 7; configuration 2 starts
    // from high left and goes 4, 5, 6; configuration 1 goes 4, 7; configuration 0 only 4.
    switch (m_LevelAssistOutput.value) {
    case kMidLeft: next = kMidRight; break;
    case kMidRight: next = kHighLeft; break;
    case kHighLeft: next = kHighRight; break;
    case kHighRight:
        if (m_CrossoverConfig.value == 1 || m_CrossoverConfig.value == 3)
            next = kBothLow;
        else if (m_CrossoverConfig.value == 0)
            next = kNoOutput;
        else
            next = kLowLeft;
        break;
    case kLowLeft: next = kLowRight; break;
    case kLowRight:
    case kBothLow: next = kNoOutput; break;
    // With no output selected the call changes nothing, so calling it again after the end does not
    // raise the new-results flag a second time.
    default: return;
    }
    UpdateLevelAssistOutput(next);
    // Set only when the last output is done, by matching it or by the user skipping it.
    if (next == kNoOutput)
        LevelAssistNewResults = 1;
}

int VellWizard::MatchReferenceSignalNotEnough_WizardNext()
{
    // Skipping leaves the output's gain as it is.
    if (m_Choice.value == 1)
        MoveToNextMatchChannel();
    return 1;
}

int VellWizard::MatchReferenceAdjust_WizardNext()
{
    // Any other answer leaves the same output selected, so matching can measure it again after the
    // amplifier has been adjusted.
    if (m_Choice.value == 1)
        MoveToNextMatchChannel();
    return 1;
}

// --- One chirp -------------------------------------------------------------------------------------

int VellWizard::levelAssistChirpTimer(unsigned long ms, bool reference)
{
    // One measurement over many ticks: idle sends the start command, finished is acknowledged, and
    // the next idle after the wait is evaluated. startedMeasurment tells the two idle phases
    // apart. The result is 1 after the evaluation or the guard's time-out.
    duration += static_cast<uint32_t>(ms);
    DeviceAbstraction* block = levelAssistBlock();
    if (block == nullptr)
        return levelAssistGuard();

    const int32_t state = readLevelAssistState(*block);
    SetLevelAssistStateValue(state);
    if (state == kRunning) {
        // A chirp this step did not start is stopped.
        if (startedMeasurment == 0)
            LevelAssistCancel();
        return levelAssistGuard();
    }
    if (state == kFinished) {
        // A finished chirp from elsewhere is acknowledged too, but through the cancel, so its
        // meters are never taken as this step's result.
        if (startedMeasurment == 0)
            LevelAssistCancel();
        else
            writeLevelAssist(*block, "p_Command", kAcknowledge);
        return levelAssistGuard();
    }
    if (state != kIdle)
        return levelAssistGuard();

    if (startedMeasurment == 0) {
        // After a cancel no chirp is started; the step then runs on until the guard ends it.
        if (measurementCancelled != 0)
            return levelAssistGuard();
        writeLevelAssist(*block, "p_Command", kStartChirp);
        startedMeasurment = 1;
        // Both the 15 s guard and the wait below count from the start command.
        duration = 0;
        return 0;
    }
    // Covers the ticks in which the block has not yet left idle after the command. A chirp that
    // takes longer than this is evaluated on the first idle tick after it.
    if (duration <= kChirpWaitMs)
        return 0;
    // startedMeasurment stays set, so each entry into the step measures one chirp; the entry
    // methods clear it for the next.
    evaluateLevelAssistChirp(*block, reference);
    return 1;
}

void VellWizard::evaluateLevelAssistChirp(DeviceAbstraction& block, bool reference)
{
    // The meters are fetched before any is read, because the reads below return only what the
    // block object holds.
    for (const char* meter : {"p_NoiseFloorMeter", "p_SignalLevelMeter", "p_SnrMeter", "p_ClipMeter",
                              "p_AdjustAmountMeter", "p_ReferenceLevelMeter", "p_SingleSpeakerAdjustAmountMeter"})
        refreshLevelAssist(block, meter);
    const double noise = readLevelAssist(block, "p_NoiseFloorMeter");
    const double signal = readLevelAssist(block, "p_SignalLevelMeter");
    readLevelAssist(block, "p_SnrMeter");
    const double clip = readLevelAssist(block, "p_ClipMeter");
    const double adjust = readLevelAssist(block, "p_AdjustAmountMeter");
    readLevelAssist(block, "p_ReferenceLevelMeter");
    const double single = readLevelAssist(block, "p_SingleSpeakerAdjustAmountMeter");

    // The tests run from the most basic failure to the least, and the first that fits sets its
    // outcome and returns, so one chirp never raises two.
    if (noise < kNoMicrophoneBelow) {
        SetNoMicValue(1);
        return;
    }
    if (clip == 1.0) {
        SetClipValue(1);
        return;
    }
    // Compares with the quietest noise of the chirp-level search: a room that has become louder
    // since then makes the measurement unusable.
    if (noise - NoiseFloorReference > kNoiseRiseLimit) {
        SetTooMuchNoiseValue(1);
        return;
    }
    // Uses this chirp's own noise, not the search's reference. With noise at -60, a signal of -55
    // is not heard and one of -54 passes.
    if (signal - noise < kMatchHeardMargin) {
        SetSignalNotHeardValue(1);
        return;
    }

    if (reference) {
        // Only a positive amount is refused: 13 gives "not enough", 5 asks for an adjustment, and
        // 2 or anything lower, negative values included, is accepted.
        if (single > kAdjustLimit) {
            SetSignalNotEnoughValue(1);
        } else if (single > kReferenceTolerance) {
            SetNeedAdjustValue(1);
        } else {
            // The block keeps this measurement as the reference; matching
            // starts with the other side of the pair.
            writeLevelAssist(block, "p_Command", kAccept);
            // Done only on acceptance; on the other outcomes the reference output stays selected.
            if (m_LevelAssistOutput.value == kMidLeft)
                UpdateLevelAssistOutput(kMidRight);
            else if (m_LevelAssistOutput.value == kHighLeft)
                UpdateLevelAssistOutput(kHighRight);
        }
        return;
    }

    // The SV's value 0 means automatic trim; any other value only checks.
    const bool autoTrim = getSvValue<uint32_t>(kLevelAssistAutoTrim) == 0;
    const double tolerance = autoTrim ? kAutoTrimTolerance : kCheckOnlyTolerance;
    // Tested before the tolerance, and only upwards: 13 ends here, while -13 falls through to the
    // test below and asks for an adjustment.
    if (adjust > kAdjustLimit) {
        SetSignalNotEnoughValue(1);
        return;
    }
    if (adjust > tolerance || adjust < -tolerance) {
        SetNeedAdjustValue(1);
        return;
    }
    if (autoTrim) {
        if (PyxObject* gains = levelAssistChainObject(kOutputGains)) {
            const int32_t output = m_LevelAssistOutput.value;
            // The measured amount is written as the gain and not added to the present one, so an
            // amount of 2.5 writes 2.5 whatever the SV held before.
            for (const char* gain : outputSVs(output).gain) {
                if (gain != nullptr)
                    setChainSV(*gains, gain, adjust);
            }
            // Keeps the trim by output next to the gain SV; for kBothLow both low trims get the
            // same amount.
            switch (output) {
            case kMidLeft: MidLeftOutputTrim = adjust; break;
            case kMidRight: MidRightOutputTrim = adjust; break;
            case kHighLeft: HighLeftOutputTrim = adjust; break;
            case kHighRight: HighRightOutputTrim = adjust; break;
            case kLowLeft: LowLeftOutputTrim = adjust; break;
            case kLowRight: LowRightOutputTrim = adjust; break;
            case kBothLow: LowLeftOutputTrim = LowRightOutputTrim = adjust; break;
            default: break;
            }
        }
    }
    // Reached in check-only mode as well, where the output is passed with its gain unchanged.
    MoveToNextMatchChannel();
}

// --- End -------------------------------------------------------------------------------------------

void VellWizard::onEntry_LevelAssistComplete()
{
    // The measuring steps leave an output open, so all six are muted at the end.
    if (PyxObject* gains = levelAssistChainObject(kOutputGains))
        muteAllOutputs(*gains, 1.0);
    duration = 0;
}

int VellWizard::LevelAssistComplete_WizardTimer(unsigned long ms) { return levelAssistShortWait(ms); }

} // namespace OV2
