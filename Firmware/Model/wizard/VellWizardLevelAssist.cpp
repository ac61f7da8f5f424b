// Level assist, first stage: the groundwork every measuring step shares (the
// chain objects it drives, the level-assist block's state and meters, the
// 15 s guard and the cancel) and the search for a chirp level that the
// measurement microphone hears clearly above the room noise.
//
// The block is the DSP's: the wizard starts, stops and acknowledges its
// chirps through "p_Command" and follows it only through "p_CurrentState"
// (0 idle, 1 chirp running, 2 chirp finished).

#include <algorithm>
#include <utility>

#include "addresses/InternalAddress.h"
#include "dsp/DATolvane.h"
#include "objects/DeviceAbstraction.h"
#include "statevars/SVBase.h"
#include "wizard/ChainAccess.h"
#include "wizard/LevelAssistNames.h"
#include "wizard/VellWizard.h"

namespace OV2 {

using namespace levelassist;

namespace {

// The search starts here and climbs in fixed steps: -59, -53.5, -48 and so on, up to the maximum
// of the sweep level.
constexpr float kFirstChirpLevel = -59.0f;
constexpr float kChirpLevelStep = 5.5f;
// Compared with "greater than", like the waits below: at exactly 15000 ms the step still goes on.
constexpr uint32_t kBusyLimitMs = 15000;
constexpr uint32_t kLevelFoundWaitMs = 2500;
constexpr uint32_t kChirpSettleMs = 1400;
constexpr uint32_t kShortWaitMs = 1000;

constexpr double kTooMuchNoiseAbove = -25.0;
// Both margins are signal minus the quietest noise of the search. 22 or more accepts the level at
// once; 12 or less on the last try counts as not heard.
constexpr double kLevelFoundMargin = 22.0;
constexpr double kHeardMargin = 12.0;

const DAParameterIndex kElement(0, 0);

// The six outputs, in the order the steps mute and reset them.
constexpr const char* kMutes[] = {"HighLeftOutputMute", "HighRightOutputMute", "MidLeftOutputMute",
                                  "MidRightOutputMute", "LowLeftOutputMute",   "LowRightOutputMute"};
// Must keep the order and length of kMutes, because the search walks both arrays with one index up
// to 6.
constexpr const char* kGains[] = {"HighLeftOutputGain", "HighRightOutputGain", "MidLeftOutputGain",
                                  "MidRightOutputGain", "LowLeftOutputGain",   "LowRightOutputGain"};

// A mono sub on the low outputs plays both at -6 dB during the search.
bool lowOutputsCarryMonoSub(int32_t crossoverConfig) { return crossoverConfig == 1 || crossoverConfig == 3; }

} // namespace

// --- Groundwork ------------------------------------------------------------------------

PyxObject* VellWizard::levelAssistChainObject(const char* name)
{
    return wizardchain::chainObject(wizardchain::chainVD(*this), PyxString(name));
}

DeviceAbstraction* VellWizard::levelAssistBlock()
{
    // The block is looked up afresh on each call and may be null, so callers test the pointer
    // before they use it.
    PyxObject* levelAssist = levelAssistChainObject(kLevelAssist);
    if (levelAssist == nullptr)
        return nullptr;
    return levelAssist->findDeviceAbstraction(levelAssist->findDeviceAbstractionId(PyxString("da_LevelAssist")));
}

void VellWizard::writeLevelAssist(DeviceAbstraction& block, const char* parameter, double value)
{
    block.setParameterFromDouble(PyxString(parameter), value, kElement);
}

void VellWizard::refreshLevelAssist(DeviceAbstraction& block, const char* parameter)
{
    // Needed before a reading is taken: readLevelAssist returns only the value the block object
    // holds and fetches nothing from the DSP.
    const uint32_t id = block.findParameter(PyxString(parameter));
    // Only a DSP block has readings to fetch; any other keeps what it holds.
    if (auto* dspBlock = dynamic_cast<OV2Tolvane::DATolvane*>(&block))
        dspBlock->readSensor(id, kElement);
}

double VellWizard::readLevelAssist(DeviceAbstraction& block, const char* parameter)
{
    return block.getParameterAsDouble(PyxString(parameter), kElement);
}

int32_t VellWizard::readLevelAssistState(DeviceAbstraction& block)
{
    refreshLevelAssist(block, "p_CurrentState");
    return static_cast<int32_t>(readLevelAssist(block, "p_CurrentState"));
}

void VellWizard::setChainSV(PyxObject& object, const char* svName, double units)
{
    wizardchain::setSvUnits(object, PyxString(svName), units);
}

double VellWizard::chainSV(PyxObject& object, const char* svName)
{
    return wizardchain::svOf(object, PyxString(svName)).getValueAsUnits(Admin, true);
}

void VellWizard::muteAllOutputs(PyxObject& gains, double mute)
{
    for (const char* name : kMutes)
        setChainSV(gains, name, mute);
}

int VellWizard::levelAssistGuard()
{
    // The caller has already added its tick to duration; nothing is counted here. On a time-out
    // the block is also told to stop or is acknowledged, so no chirp of this step is left behind.
    if (duration > kBusyLimitMs) {
        duration = 0;
        LevelAssistCancel();
        return 1;
    }
    return 0;
}

int VellWizard::levelAssistShortWait(unsigned long ms)
{
    // With ticks of 100 ms the tenth reaches 1000 and does not pass; the eleventh returns 1. The
    // entry method has to zero duration first.
    duration += static_cast<uint32_t>(ms);
    if (duration > kShortWaitMs) {
        duration = 0;
        return 1;
    }
    return 0;
}

void VellWizard::clearLevelAssistOutcomes(bool needAdjust)
{
    SetNoMicValue(0);
    SetClipValue(0);
    SetSignalNotHeardValue(0);
    SetHighNoiseValue(0);
    SetTooMuchNoiseValue(0);
    SetSignalNotEnoughValue(0);
    // The chirp-level search passes false because it never sets this outcome; the reference and
    // matching steps can set it and pass true.
    if (needAdjust)
        SetNeedAdjustValue(0);
    // Puts the answer back to "No", so that a choice made on an earlier page does not carry over
    // to the next prompt.
    setOwnSV(kWizardChoice, PyxString("No"));
}

int VellWizard::LevelAssistCancel()
{
    // The command depends on the state: a running chirp is stopped, a finished one acknowledged,
    // and an idle block gets nothing. The two flags below are set even when there is no block.
    if (DeviceAbstraction* block = levelAssistBlock()) {
        const int32_t state = readLevelAssistState(*block);
        if (state == kRunning)
            writeLevelAssist(*block, "p_Command", kStopChirp);
        else if (state == kFinished)
            writeLevelAssist(*block, "p_Command", kAcknowledge);
    }
    startedMeasurment = 0;
    // Keeps the timers from starting another chirp until the entry method of a measuring step
    // clears it again.
    measurementCancelled = 1;
    return 1;
}

// --- Short wait before the microphone page -------------------------------------------------

void VellWizard::onEntry_RunningLevelAssist() { duration = 0; }

int VellWizard::RunningLevelAssist_WizardTimer(unsigned long ms) { return levelAssistShortWait(ms); }

// --- Microphone position ------------------------------------------------------------------

void VellWizard::onEntry_MicPosition1()
{
    SetSweepsDoneValue(0);
    if (DeviceAbstraction* block = levelAssistBlock()) {
        // Uses the sweep level as it stands, which may come from an earlier search; only a chirp
        // found on leaving this page resets it.
        writeLevelAssist(*block, "p_ChirpGain", m_SweepLevel.value);
        SetLevelAssistStateValue(readLevelAssistState(*block));
    }
}

int VellWizard::MicPosition1_WizardNext()
{
    // 0 opens the outputs and 1 silences them, here and in the later steps.
    if (PyxObject* gains = levelAssistChainObject(kOutputGains))
        muteAllOutputs(*gains, 0.0);
    if (DeviceAbstraction* block = levelAssistBlock()) {
        const int32_t state = readLevelAssistState(*block);
        // A chirp still running or not yet acknowledged is cleared away before the search, and the
        // level goes back to its starting point.
        if (state == kRunning || state == kFinished) {
            SetSweepsDoneValue(0);
            SetSweepLevelValue(kFirstChirpLevel);
            writeLevelAssist(*block, "p_ChirpGain", kFirstChirpLevel);
            LevelAssistCancel();
        }
        // Read again after the possible cancel, so that the published state is not the one from
        // before the command.
        SetLevelAssistStateValue(readLevelAssistState(*block));
    }
    return 1;
}

// --- Chirp-level search ---------------------------------------------------------------------

void VellWizard::onEntry_SetChirpLevel()
{
    clearLevelAssistOutcomes(false);
    SetSweepsDoneValue(0);
    SetSweepLevelValue(kFirstChirpLevel);
    // Only a placeholder: the first judged chirp replaces it whatever its noise is. The value
    // found here is used again by the matching steps to notice a rise in noise.
    NoiseFloorReference = -120.0;
    levelFound = 0;

    if (PyxObject* gains = levelAssistChainObject(kOutputGains)) {
        for (std::size_t k = 0; k < 6; ++k) {
            setChainSV(*gains, kMutes[k], 0.0);
            setChainSV(*gains, kGains[k], 0.0);
        }
        // Has to follow the loop, which has just set these two gains to 0.
        if (lowOutputsCarryMonoSub(m_CrossoverConfig.value)) {
            setChainSV(*gains, "LowLeftOutputGain", -6.0);
            setChainSV(*gains, "LowRightOutputGain", -6.0);
        }
    }

    PyxObject* crossover = levelAssistChainObject(kCrossover);
    DeviceAbstraction* block = levelAssistBlock();
    if (crossover != nullptr && block != nullptr) {
        // The chirp covers the whole system's band. A missing name leaves that end at 20 Hz or 20
        // kHz; unlike writeOutputBand, no upper cap is applied.
        const auto band = systemBand(m_CrossoverConfig.value);
        const double low = band.first != nullptr ? chainSV(*crossover, band.first) : 20.0;
        const double high = band.second != nullptr ? chainSV(*crossover, band.second) : 20000.0;
        writeLevelAssist(*block, "p_LowBoundaryFreq", low);
        writeLevelAssist(*block, "p_HighBoundaryFreq", high);
        writeLevelAssist(*block, "p_ChirpGain", m_SweepLevel.value);
        SetLevelAssistStateValue(readLevelAssistState(*block));
        const int32_t state = readLevelAssistState(*block);
        // The first chirp starts here, not in the timer; the timer starts only the louder ones
        // that follow.
        if (state == kIdle) {
            writeLevelAssist(*block, "p_Command", kStartChirp);
        } else if (state == kRunning || state == kFinished) {
            // Somebody else's chirp: stop it rather than start ours on top.
            SetSweepsDoneValue(0);
            SetSweepLevelValue(kFirstChirpLevel);
            LevelAssistCancel();
        }
    }
    // Comes after the branch above because LevelAssistCancel sets the flag. Left at 1, the timer
    // would raise the level but never send another start command.
    measurementCancelled = 0;
    duration = 0;
}

int VellWizard::SetChirpLevel_WizardPrevious() { return LevelAssistCancel(); }
int VellWizard::SetChirpLevel_WizardExit() { return LevelAssistCancel(); }
int VellWizard::SetChirpLevel_WizardCancel() { return LevelAssistCancel(); }

int VellWizard::SetChirpLevel_WizardTimer(unsigned long ms)
{
    // One tick of the search. While the block is busy only the guard can end it; once idle, the
    // last chirp is judged and either gives an outcome (1) or leads to a louder chirp (0).
    duration += static_cast<uint32_t>(ms);
    DeviceAbstraction* block = levelAssistBlock();
    if (block == nullptr)
        return levelAssistGuard();

    const int32_t state = readLevelAssistState(*block);
    SetLevelAssistStateValue(state);
    if (state != kIdle) {
        // Acknowledging is all that happens in this tick; the meters are judged on a later one,
        // when the block reports idle.
        if (state == kFinished)
            writeLevelAssist(*block, "p_Command", kAcknowledge);
        return levelAssistGuard();
    }
    // The level was accepted on an earlier tick, which also zeroed duration, so this wait runs
    // from the accept command and no meter is judged again.
    if (levelFound != 0) {
        if (duration > kLevelFoundWaitMs) {
            duration = 0;
            return 1;
        }
        return 0;
    }
    // Time counts from the start command, not from the chirp's end. The block may still report
    // idle just after the command, and without this wait the meters of the chirp before would be
    // judged.
    if (duration <= kChirpSettleMs)
        return 0;

    // The last chirp has ended: judge it.
    for (const char* meter : {"p_NoiseFloorMeter", "p_SignalLevelMeter", "p_SnrMeter", "p_ClipMeter"})
        refreshLevelAssist(*block, meter);
    const double noise = readLevelAssist(*block, "p_NoiseFloorMeter");
    const double signal = readLevelAssist(*block, "p_SignalLevelMeter");
    readLevelAssist(*block, "p_SnrMeter");
    const double clip = readLevelAssist(*block, "p_ClipMeter");

    // Missing microphone and clipping are tested before the noise reference is updated, so such a
    // reading cannot spoil it.
    if (noise < kNoMicrophoneBelow) {
        SetNoMicValue(1);
        return 1;
    }
    if (clip == 1.0) {
        SetClipValue(1);
        return 1;
    }
    // Keeps the lowest noise of the search: readings of -60, -64 and -58 leave -64. The test for
    // no sweeps yet lets the first reading in, since it would hardly be below -120.
    if (m_SweepsDone.value == 0 || noise < NoiseFloorReference)
        NoiseFloorReference = noise;
    const double reference = NoiseFloorReference;
    if (reference > kTooMuchNoiseAbove) {
        SetTooMuchNoiseValue(1);
        return 1;
    }
    const double margin = signal - reference;
    // With a reference of -64, a signal of -42 gives exactly 22 and is accepted, while -43 gives
    // 21 and goes on to a louder chirp.
    if (margin >= kLevelFoundMargin) {
        writeLevelAssist(*block, "p_Command", kAccept);
        levelFound = 1;
        duration = 0;
        return 0;
    }

    // Counts only chirps that were judged and found too weak. The cap keeps the count within its
    // SV's range and makes the equality test below reliable.
    SetSweepsDoneValue(std::min(m_SweepsDone.value + 1, m_SweepsDone.maximum));
    if (m_SweepsDone.value == m_SweepsDone.maximum) {
        // The last try failed. The margin says how weak the signal was, and the rise of this noise
        // over the quietest one says whether the room is to blame. A margin of 15 in steady noise
        // gives "not enough"; 12 in steady noise gives "not heard".
        const bool noiseSteady = noise - NoiseFloorReference <= kNoiseRiseLimit;
        if (margin <= kHeardMargin) {
            if (noiseSteady)
                SetSignalNotHeardValue(1);
            else
                SetTooMuchNoiseValue(1);
        } else {
            if (noiseSteady)
                SetSignalNotEnoughValue(1);
            else
                SetHighNoiseValue(1);
        }
        return 1;
    }

    // Once the maximum is reached, the remaining tries repeat at that level until the sweep count
    // runs out.
    SetSweepLevelValue(std::min(m_SweepLevel.value + kChirpLevelStep, m_SweepLevel.maximum));
    writeLevelAssist(*block, "p_ChirpGain", m_SweepLevel.value);
    if (measurementCancelled == 0) {
        writeLevelAssist(*block, "p_Command", kStartChirp);
        // Each chirp gets its own settling time and its own 15 s guard.
        duration = 0;
    }
    return 0;
}

// --- Outcome prompts that go on ----------------------------------------------------------------

int VellWizard::SetChirpLevelSignalNotEnough_WizardNext()
{
    // Answer 1 accepts the last measurement despite its low margin. The step moves on with either
    // answer.
    if (m_Choice.value == 1) {
        if (DeviceAbstraction* block = levelAssistBlock())
            writeLevelAssist(*block, "p_Command", kAccept);
    }
    return 1;
}

int VellWizard::SetChirpLevelHighNoise_WizardNext()
{
    // The test is the reverse of the prompt above: here answer 0 sends the accept command.
    if (m_Choice.value == 0) {
        if (DeviceAbstraction* block = levelAssistBlock())
            writeLevelAssist(*block, "p_Command", kAccept);
    }
    return 1;
}

} // namespace OV2
