// The Tunora room measurement: the states that start and leave a measuring
// run, prepare the measuring chain, drive the DSP's Tunora block through its
// device abstraction, judge each measurement, collect the calculated filters
// and the room response, write them into the user's room EQ and put the
// user's chain back.

#include <chrono>

#include "addresses/InternalAddress.h"
#include "exceptions/OV2Exception.h"
#include "statevars/SVBase.h"
#include "threads/BoardDelay.h"
#include "values/PyxValue.h"
#include "values/StringFormat.h"
#include "values/ValueText.h"
#include "wizard/ChainAccess.h"
#include "wizard/LevelAssistNames.h"
#include "wizard/VellWizard.h"

namespace OV2 {

namespace {

// The Tunora block's commands.
enum TunoraCommand {
    // Written to the block's p_Command. The numbers are the block's own, so they can't be
    // renumbered here. Each command fits one state: start and calculate go out while idle,
    // acknowledge answers a finished sweep, and accept or discard answer a ready result.
    kStartMeasurement = 1,
    kStopMeasurement = 2,
    kTunoraAcknowledge = 3,
    kTunoraAccept = 4,
    kDiscard = 5,
    kCalculate = 6,
    kResetBlock = 7,
};

// The block's states.
enum TunoraBlockState {
    // Read back through readBlockState. A good measurement goes from idle through measuring and
    // finished to result ready, with an acknowledge between the last two. A calculation starts
    // from idle and ends in calculated.
    kTunoraIdle = 0,
    kMeasuring = 1,
    kTunoraFinished = 2,
    kResultReady = 3,
    kBusy = 4,
    kCalculated = 5,
};

// The six outputs in the order the run saves and restores them.
const char* const kOutputs[] = {"MidLeft", "MidRight", "HighLeft", "HighRight", "LowLeft", "LowRight"};

const char* const kGraphicEqs[] = {"StereoGEQ", "LeftGEQ", "RightGEQ"};

// The room EQ's measured band values: filter b's frequency is SV 1005 + 10 b,
// then gain, Q, slope and type.
constexpr uint16_t kRoomEqMeasured = 1005;
constexpr uint16_t kRoomEqEnable = 0;
constexpr uint16_t kRoomEqSelector = 1;
constexpr uint16_t kRoomEqResponse = 2;
constexpr uint16_t kRoomEqTarget = 3;
// The selector's entry "Tunora", in units.
constexpr double kSelectTunora = 2.0;
constexpr double kFilterSlope = 3.0;
constexpr double kFilterType = 0.0;

constexpr double kStopFrequencyLimit = 12000.0;
// A start frequency below this limit moves to the raised value of 40, not to the limit itself: 15
// becomes 40, while 20 and 25 stay as they are.
constexpr double kLowestStartFrequency = 20.0;
constexpr double kStartFrequencyRaised = 40.0;

// Measurement judgement, dB.
constexpr double kNoMicNoise = -80.0;
constexpr double kClipped = 1.0;
constexpr double kNoiseAboveReference = 8.0;
constexpr double kSpeakerDetected = 6.0;
// Both SNR limits are exclusive: 13 dB is accepted outright, 12 dB counts as weak and leaves the
// decision to the user, and 7.5 dB counts as not heard.
constexpr double kAcceptedSnr = 12.0;
constexpr double kWeakSnr = 7.5;

constexpr uint32_t kPageTimeMs = 1000;

PyxString numberText(double value) { return toString(value, StringFormat(1, StringFormat::FLAG_STRIP_ZEROS)); }

// The id must belong to the object, since the result of the lookup is used directly.
void setSvUnitsById(PyxObject& object, uint16_t svId, double units)
{
    object.findSV(svId, Admin)->setValueFromUnits(units, Admin, true);
}

void setSvText(PyxObject& object, uint16_t svId, const PyxString& text)
{
    object.findSV(svId, Admin)->setValueFromPyxValue(PyxValue(text), Admin, true);
}

// The result can be null, and every caller then skips its work on the block or waits for a later
// tick.
DeviceAbstraction* tunoraBlock(VD* chain)
{
    return wizardchain::blockOf(wizardchain::chainObject(chain, "Tunora"), "da_Tunora");
}

// The timer of a page shown for a second.
int pageTimer(uint32_t& duration, unsigned long ms)
{
    duration += static_cast<uint32_t>(ms);
    if (duration <= kPageTimeMs)
        return 0;
    duration = 0;
    return 1;
}

} // namespace

void VellWizard::onEntry_PromptMerluxic() { setOwnSV(kWizardChoice, PyxString("Yes")); }

void VellWizard::onEntry_StartTunora()
{
    setOwnSV(kTunoraChoice, PyxString("Level Assist & Tunora"));
    setOwnSV(kTunoraMeasurements, PyxString("2 (Good)"));
    // The user's output mutes are kept before PromptTunoraMeasurements writes 0 to all six;
    // ExitTunora writes them back. The array must follow the order of kOutputs, because the index
    // k pairs each field with its SV name.
    if (PyxObject* gains = wizardchain::chainObject(wizardchain::chainVD(*this), "OutputGains")) {
        double* saved[] = {&MidLeftOutputMute,   &MidRightOutputMute, &HighLeftOutputMute,
                           &HighRightOutputMute, &LowLeftOutputMute,  &LowRightOutputMute};
        for (int k = 0; k < 6; ++k)
            *saved[k] = wizardchain::svUnits(*gains, PyxString(kOutputs[k]) + "OutputMute");
    }
}

int VellWizard::StartTunora_WizardTimer(unsigned long)
{
    // Old results are dropped only when the measuring configuration was not yet loaded. Coming
    // back here while it is loaded keeps the results collected so far, and GoBackToOriginalConfig
    // can still write them.
    if (m_TunoraConfigLoaded.value != 1) {
        UpdateTunoraConfigLoaded(1);
        LevelAssistNewResults = 0;
        TunoraNewResults = 0;
    }
    SetMeasurementsDoneValue(0);
    // Any run left over in the block is brought to idle first, and only then is the block reset
    // below.
    TunoraCancel();
    LevelAssistCancel();
    if (VD* chain = wizardchain::chainVD(*this)) {
        if (DeviceAbstraction* block = tunoraBlock(chain))
            wizardchain::writeParameter(*block, "p_Command", kResetBlock);
        if (DeviceAbstraction* level =
                wizardchain::blockOf(wizardchain::chainObject(chain, "LevelAssist"), "da_LevelAssist"))
            wizardchain::writeParameter(*level, "p_Command", 5);
    }
    LoadTargetCurve();
    LoadMicResponse();
    return 1;
}

int VellWizard::ExitTunora_WizardTimer(unsigned long)
{
    // The mutes are restored after the configuration has gone back, so they are the last values
    // written to the outputs. If TunoraCalculation has already gone back, this second call writes
    // the same results again.
    GoBackToOriginalConfig();
    if (PyxObject* gains = wizardchain::chainObject(wizardchain::chainVD(*this), "OutputGains")) {
        const double saved[] = {MidLeftOutputMute,   MidRightOutputMute, HighLeftOutputMute,
                                HighRightOutputMute, LowLeftOutputMute,  LowRightOutputMute};
        for (int k = 0; k < 6; ++k)
            wizardchain::setSvUnits(*gains, PyxString(kOutputs[k]) + "OutputMute", saved[k]);
    }
    return 1;
}

void VellWizard::onEntry_RunningTunora() { duration = 0; }

int VellWizard::RunningTunora_WizardTimer(unsigned long ms) { return pageTimer(duration, ms); }

void VellWizard::onEntry_PromptTunoraMeasurements()
{
    VD* chain = wizardchain::chainVD(*this);
    if (PyxObject* gains = wizardchain::chainObject(chain, "OutputGains")) {
        for (const char* output : kOutputs)
            wizardchain::setSvUnits(*gains, PyxString(output) + "OutputMute", 0.0);
    }
    if (PyxObject* crossover = wizardchain::chainObject(chain, "Crossover")) {
        // The sweep covers the whole system: from the lowest band's high-pass
        // to the top band's low-pass.
        const auto band = levelassist::systemBand(m_CrossoverConfig.value);
        // Without a band for the current crossover configuration, the sweep keeps its earlier
        // frequencies; the limits below still apply to them.
        if (band.first != nullptr) {
            TunoraStartFrequency = wizardchain::svUnits(*crossover, band.first);
            TunoraStopFrequency = wizardchain::svUnits(*crossover, band.second);
        }
        // A low-pass at 20000 ends the sweep at 12000. The limited values are kept in the members
        // because GoBackToOriginalConfig also appends them to the target text.
        if (TunoraStopFrequency > kStopFrequencyLimit)
            TunoraStopFrequency = kStopFrequencyLimit;
        if (TunoraStartFrequency < kLowestStartFrequency)
            TunoraStartFrequency = kStartFrequencyRaised;
    }
    if (DeviceAbstraction* block = tunoraBlock(chain)) {
        wizardchain::writeParameter(*block, "p_StartFrequency", TunoraStartFrequency);
        wizardchain::writeParameter(*block, "p_StopFrequency", TunoraStopFrequency);
        wizardchain::writeParameter(*block, "p_ChirpGain", m_SweepLevel.value);
    }
    measurementCancelled = 0;
    duration = 0;
    startedMeasurment = 0;
    UpdateCurrentMicPosition(1);
}

// Runs before each measurement. The verdict flags must start at 0, because the timer only ever
// sets the one that applies and a flag from the previous position would otherwise still stand
// beside it.
void VellWizard::onEntry_TunoraMeasuring()
{
    SetNoMicValue(0);
    SetClipValue(0);
    SetSignalNotHeardValue(0);
    SetHighNoiseValue(0);
    SetTooMuchNoiseValue(0);
    SetSignalNotEnoughValue(0);
    SetLeftNotDetectedValue(0);
    SetRightNotDetectedValue(0);
    setOwnSV(kWizardChoice, PyxString("No"));
    measurementCancelled = 0;
    startedMeasurment = 0;
}

// Leaving the page by any of these three ways first brings the block back to idle, so no sweep
// goes on playing behind the next page.
int VellWizard::TunoraMeasuring_WizardPrevious() { return TunoraCancel(); }
int VellWizard::TunoraMeasuring_WizardExit() { return TunoraCancel(); }
int VellWizard::TunoraMeasuring_WizardCancel() { return TunoraCancel(); }

// Called on every tick, it moves the block one step per call and returns 0 until a result is
// ready. startedMeasurment tells a sweep begun by this page from one found already running, and
// results that don't belong to this page are cancelled instead of judged.
int VellWizard::TunoraMeasuring_WizardTimer(unsigned long)
{
    DeviceAbstraction* block = tunoraBlock(wizardchain::chainVD(*this));
    if (block == nullptr)
        return 0;
    const int32_t state = wizardchain::readBlockState(*block);
    SetTunoraStateValue(state);
    switch (state) {
    case kTunoraIdle:
        // After a cancel the block is idle again, and without this test the next tick would start
        // a new sweep. The flag stays set until a page entry clears it.
        if (measurementCancelled == 0) {
            wizardchain::writeParameter(*block, "p_Command", kStartMeasurement);
            startedMeasurment = 1;
        }
        return 0;
    case kMeasuring:
        // Someone else's measurement: stop it.
        if (startedMeasurment == 0)
            TunoraCancel();
        return 0;
    // The meters are not read yet: the acknowledge has to bring the block to kResultReady first.
    case kTunoraFinished:
        if (startedMeasurment == 1)
            wizardchain::writeParameter(*block, "p_Command", kTunoraAcknowledge);
        else
            TunoraCancel();
        return 0;
    case kResultReady: break;
    default: return 0;
    }
    if (startedMeasurment == 0) {
        TunoraCancel();
        return 0;
    }

    const double noise = wizardchain::readParameter(*block, "p_NoiseFloorMeter");
    const double left = wizardchain::readParameter(*block, "p_LeftSignalLevelMeter");
    const double right = wizardchain::readParameter(*block, "p_RightSignalLevelMeter");
    const double snr = wizardchain::readParameter(*block, "p_SnrMeter");
    const double clip = wizardchain::readParameter(*block, "p_ClipMeter");
    const double leftAbove = left - noise;
    const double rightAbove = right - noise;
    // The order of the tests matters, since the first match wins and a missing microphone or
    // clipping makes the later figures meaningless. With noise at -60, left at -50 and right at
    // -58, the sides stand 10 and 2 dB above the noise, so the right speaker is reported. If both
    // sides are below 6 dB neither speaker is singled out, and the SNR decides.
    if (noise < kNoMicNoise) {
        SetNoMicValue(1);
        TunoraCancel();
    } else if (clip == kClipped) {
        SetClipValue(1);
        TunoraCancel();
    } else if (noise - NoiseFloorReference > kNoiseAboveReference) {
        SetTooMuchNoiseValue(1);
        TunoraCancel();
    } else if (leftAbove < kSpeakerDetected && rightAbove > kSpeakerDetected) {
        SetLeftNotDetectedValue(1);
        TunoraCancel();
    } else if (rightAbove < kSpeakerDetected && leftAbove > kSpeakerDetected) {
        SetRightNotDetectedValue(1);
        TunoraCancel();
    } else if (snr > kAcceptedSnr) {
        // Accept takes the result out of its pending state before the position advances. Rejected
        // results leave the position alone, so the same place is measured again.
        wizardchain::writeParameter(*block, "p_Command", kTunoraAccept);
        MoveToNextMicPosition();
    } else if (snr > kWeakSnr) {
        // The measurement stays pending in the block: the prompt decides.
        SetSignalNotEnoughValue(1);
    } else {
        SetSignalNotHeardValue(1);
        TunoraCancel();
    }
    // Every verdict ends the page, good or bad; the flags set above tell the chart which page
    // follows.
    return 1;
}

int VellWizard::TunoraMeasuringSignalNotEnough_WizardNext()
{
    // Discarding leaves the microphone position unchanged, so the repeat is for the same place.
    // Either answer settles the result that TunoraMeasuring left pending.
    if (DeviceAbstraction* block = tunoraBlock(wizardchain::chainVD(*this))) {
        if (m_Choice.value == 0) {
            // Measure the position again.
            wizardchain::writeParameter(*block, "p_Command", kDiscard);
        } else {
            // Keep the weak measurement.
            wizardchain::writeParameter(*block, "p_Command", kTunoraAccept);
            MoveToNextMicPosition();
        }
    }
    return 1;
}

// Position 5 means that all places are measured. With two measurements the path is 1, 2, 5; with
// three it is 1, 2, 3, 5; with four it is 1, 2, 3, 4, 5.
void VellWizard::MoveToNextMicPosition()
{
    const int32_t position = m_CurrentMicPosition.value;
    const int32_t positions = m_TunoraMeasurements.value; // 0 two, 1 three, 2 four
    int32_t next = position;
    if (position == 1)
        next = 2;
    else if (position == 2)
        next = positions != 0 ? 3 : 5;
    else if (position == 3)
        next = positions == 1 ? 5 : 4;
    else if (position == 4)
        next = 5;
    // At 5, or at a value outside the sequence, nothing is written.
    if (next != position)
        UpdateCurrentMicPosition(next);
}

// Each poll reads the state and sends the command that leads out of it, so a running sweep may
// need several rounds: stop, then acknowledge or discard, until idle is seen.
int VellWizard::TunoraCancel()
{
    if (DeviceAbstraction* block = tunoraBlock(wizardchain::chainVD(*this))) {
        // The unit waits for the block without a limit; a block that never
        // comes back to idle would hold the caller (the main loop, or a
        // console thread under the model lock) for ever, so the wait is bounded.
        for (int poll = 0;; ++poll) {
            if (poll == kTunoraCancelPolls)
                throw OV2Exception("The Tunora block does not return to idle");
            const int32_t state = wizardchain::readBlockState(*block);
            switch (state) {
            case kMeasuring: wizardchain::writeParameter(*block, "p_Command", kStopMeasurement); break;
            case kTunoraFinished: wizardchain::writeParameter(*block, "p_Command", kTunoraAcknowledge); break;
            case kResultReady: wizardchain::writeParameter(*block, "p_Command", kDiscard); break;
            case kBusy:
            case kCalculated:
                wizardchain::writeParameter(*block, "p_Command", kResetBlock);
                SetMeasurementsDoneValue(0);
                break;
            default: break;
            }
            // The pause gives the block time to act on the command before the next read. It also
            // runs when the block is already idle, so every cancel with a block present takes at
            // least 50 ms.
            Platform::boardDelay(std::chrono::milliseconds(50));
            if (state == kTunoraIdle)
                break;
        }
    }
    // Set only once the loop has seen idle, or when there is no block. When the wait runs out, the
    // exception leaves before this line.
    measurementCancelled = 1;
    return 1;
}

void VellWizard::onEntry_TunoraCalculation() { duration = 0; }

// Works over several ticks: idle sends the calculate command, calculated collects the results, and
// the tick after that puts the configuration back and leaves the page.
int VellWizard::TunoraCalculation_WizardTimer(unsigned long ms)
{
    duration += static_cast<uint32_t>(ms);
    if (TunoraNewResults != 0) {
        GoBackToOriginalConfig();
        return 1;
    }
    DeviceAbstraction* block = tunoraBlock(wizardchain::chainVD(*this));
    if (block == nullptr)
        return 0;
    const int32_t state = wizardchain::readBlockState(*block);
    SetTunoraStateValue(state);
    // Cleared before the points are appended below, so a repeated pass can't double them. The
    // check for new results comes earlier and returns, which keeps a finished text from being
    // wiped here.
    RoomResponseString.clear();
    if (state == kTunoraIdle) {
        wizardchain::writeParameter(*block, "p_Command", kCalculate);
        return 0;
    }
    if (state != kCalculated)
        return 0;
    for (int i = 0; i < kTunoraFilters; ++i) {
        const auto column = static_cast<uint32_t>(i);
        TunoraFreq[i] = wizardchain::readParameter(*block, "p_Frequency", column);
        TunoraGain[i] = wizardchain::readParameter(*block, "p_Gain", column);
        TunoraQ[i] = wizardchain::readParameter(*block, "p_Q", column);
    }
    for (int i = 0; i < kTunoraPoints; ++i) {
        RoomResponseString +=
            numberText(wizardchain::readParameter(*block, "p_RoomResponseMeter", static_cast<uint32_t>(i)));
        if (i < kTunoraPoints - 1)
            RoomResponseString += ' ';
    }
    // Marks the filters and the response as complete; GoBackToOriginalConfig writes to the room EQ
    // only when this is set.
    TunoraNewResults = 1;
    duration = 0;
    return 0;
}

void VellWizard::GoBackToOriginalConfig()
{
    // The flag is returned to 0 before the chain is looked up, so everything below is written
    // after the switch back. A second call skips this step.
    if (m_TunoraConfigLoaded.value == 1)
        UpdateTunoraConfigLoaded(0);
    VD* chain = wizardchain::chainVD(*this);
    if (chain == nullptr)
        return;
    // The two kinds of results are independent: level trims can be applied even when no room
    // filters were calculated.
    if (LevelAssistNewResults != 0) {
        if (PyxObject* gains = wizardchain::chainObject(chain, "OutputGains")) {
            const double trims[] = {MidLeftOutputTrim,   MidRightOutputTrim, HighLeftOutputTrim,
                                    HighRightOutputTrim, LowLeftOutputTrim,  LowRightOutputTrim};
            for (int k = 0; k < 6; ++k)
                wizardchain::setSvUnits(*gains, PyxString(kOutputs[k]) + "OutputGain", trims[k]);
        }
    }
    // A run left before its calculation finished ends here, and the user's room EQ and graphic EQs
    // keep their settings.
    if (TunoraNewResults == 0)
        return;
    // The target text carries the sweep band after its points. It is added
    // to what is written, not to the kept text, so that applying the same
    // results again does not add the band twice.
    const PyxString target =
        TargetCurveString + " " + numberText(TunoraStartFrequency) + " " + numberText(TunoraStopFrequency);
    if (PyxObject* roomEq = wizardchain::chainObject(chain, "RoomEQ")) {
        // Filter 2, for example, starts at SV 1025: frequency 1025, gain 1026, Q 1027, slope 1028
        // and type 1029.
        for (int b = 0; b < kTunoraFilters; ++b) {
            const auto first = static_cast<uint16_t>(kRoomEqMeasured + 10 * b);
            setSvUnitsById(*roomEq, first, TunoraFreq[b]);
            setSvUnitsById(*roomEq, static_cast<uint16_t>(first + 1), TunoraGain[b]);
            setSvUnitsById(*roomEq, static_cast<uint16_t>(first + 2), TunoraQ[b]);
            setSvUnitsById(*roomEq, static_cast<uint16_t>(first + 3), kFilterSlope);
            setSvUnitsById(*roomEq, static_cast<uint16_t>(first + 4), kFilterType);
        }
        // The bands are filled in before the EQ is enabled and switched to the Tunora entry, so
        // the selection never points at half-written filters from this run.
        setSvUnitsById(*roomEq, kRoomEqEnable, 1.0);
        setSvUnitsById(*roomEq, kRoomEqSelector, kSelectTunora);
        setSvText(*roomEq, kRoomEqResponse, RoomResponseString);
        setSvText(*roomEq, kRoomEqTarget, target);
    }
    // Reached only with new Tunora results. SV 0 of each graphic EQ present in the chain is set to
    // 0; names the chain does not have are skipped.
    for (const char* name : kGraphicEqs) {
        if (PyxObject* geq = wizardchain::chainObject(chain, name))
            setSvUnitsById(*geq, 0, 0.0);
    }
}

void VellWizard::onEntry_TunoraComplete() { duration = 0; }

int VellWizard::TunoraComplete_WizardTimer(unsigned long ms) { return pageTimer(duration, ms); }

} // namespace OV2
