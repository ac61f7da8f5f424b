// The Tunora steps on the product's objects and the simulated DSP: the
// sweep band, the measuring loop over the microphone positions with the
// judgement of each measurement, the cancel, the calculation and the writing
// of the results into the user's chain.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "exceptions/OV2Exception.h"
#include "statevars/SVBase.h"
#include "tests/wizardtunora/TunoraRig.h"

namespace OV2 {
namespace tunoratest {
namespace {

using Meters = ScriptedTunoraBlock::Meters;

// The helpers measure, measuringTick and enterPositions take globalLock themselves. It is a plain
// std::mutex, so a test must not hold it when it calls them.
class TunoraSteps : public ::testing::Test {
protected:
    // The chirp-level stage found the room's noise where the block's
    // measurements show it.
    TunoraSteps() { wizard().NoiseFloorReference = -60.0; }

    TunoraWizard& wizard() { return rig.wizard(); }
    PyxObject& chain(const char* name) { return rig.object(name); }

    // The inner lookup turns the name into the id that the outer one needs to reach the SV.
    double units(const char* object, const char* sv)
    {
        PyxObject& o = chain(object);
        return o.findSV(o.findSV(sv, Admin, true), Admin)->getValueAsUnits(Admin, false);
    }
    void setUnits(const char* object, const char* sv, double value)
    {
        PyxObject& o = chain(object);
        o.findSV(o.findSV(sv, Admin, true), Admin)->setValueFromUnits(value, Admin, true);
    }
    std::string text(const char* object, uint16_t id)
    {
        return chain(object).findSV(id, Admin)->getValueAsPyxValue(Admin, false).toString();
    }

    // One timer tick of the measuring state, then the block's answer.
    int measuringTick()
    {
        int result = 0;
        {
            std::lock_guard<std::mutex> hold(globalLock);
            result = wizard().TunoraMeasuring_WizardTimer(50);
        }
        // The block answers after the timer call, so the wizard sees the new state at the next
        // tick at the earliest.
        block.react();
        return result;
    }
    // Enters the measuring state and ticks until the step has a result.
    void measure()
    {
        {
            std::lock_guard<std::mutex> hold(globalLock);
            wizard().onEntry_TunoraMeasuring();
        }
        // The bound turns a step that never finishes into a failed test instead of a hang. FAIL
        // leaves only this helper, and the test's later checks still run.
        for (int tick = 0; tick < 20; ++tick) {
            if (measuringTick() == 1)
                return;
        }
        FAIL() << "the measurement never ended";
    }
    // The argument is the value of the measurements choice, not a number of positions: 0 stands
    // for two, 1 for three and 2 for four. The entry action also puts the microphone back to
    // position 1.
    void enterPositions(int32_t measurements)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard().m_TunoraMeasurements.value = measurements;
        wizard().onEntry_PromptTunoraMeasurements();
    }

    // The block keeps a reference to the rig and must be declared after it, so that it is
    // destroyed first.
    TunoraRig rig;
    ScriptedTunoraBlock block{rig};
};

TEST_F(TunoraSteps, TheMeasurementsCoverTwoThreeOrFourPositions)
{
    const struct {
        int32_t measurements;
        // Position 5 marks the end of the loop and is not measured. Choice 0 therefore runs 1, 2,
        // 5, and a full run accepts one measurement fewer than the list has entries.
        std::vector<int32_t> positions;
    } cases[] = {{0, {1, 2, 5}}, {1, {1, 2, 3, 5}}, {2, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        block.accepted = 0;
        enterPositions(c.measurements);
        std::vector<int32_t> seen{wizard().m_CurrentMicPosition.value};
        // The size limit ends the loop even if position 5 is never reached, and the comparison
        // below then shows the path taken.
        while (seen.back() != 5 && seen.size() < 8) {
            measure();
            seen.push_back(wizard().m_CurrentMicPosition.value);
        }
        EXPECT_EQ(c.positions, seen) << c.measurements;
        EXPECT_EQ(static_cast<int>(c.positions.size()) - 1, block.accepted) << c.measurements;
        EXPECT_EQ(0, wizard().m_NoMic.value + wizard().m_TooMuchNoise.value + wizard().m_SignalNotEnough.value +
                         wizard().m_SignalNotHeard.value);
    }
}

// The cases stand on both sides of each limit, with the noise reference at -60 dB from the
// fixture. Noise below -80 means no microphone, and noise 9 dB over the reference is too much
// where 8 dB passes. One channel less than 6 dB over the noise counts as not detected when the
// other is well above it; when both are low, the SNR decides. An SNR above 12 is accepted, one
// above 7.5 up to 12 is not enough, and 7.5 is not heard.
TEST_F(TunoraSteps, EachMeasurementIsJudgedByTheFirstTestThatHolds)
{
    enum Outcome { Accepted, NoMic, Clip, TooMuchNoise, LeftNotDetected, RightNotDetected, NotEnough, NotHeard };
    // The meters are given in the order noise, left, right, SNR, clip.
    const struct {
        const char* what;
        Meters meters;
        Outcome outcome;
    } cases[] = {
        {"no microphone", {-80.5f, -30, -30, 20, 0}, NoMic},
        {"noise at the microphone limit", {-80, -30, -30, 20, 0}, Accepted},
        {"clipped", {-60, -30, -30, 20, 1}, Clip},
        {"noise 9 dB over the reference", {-51, -30, -30, 20, 0}, TooMuchNoise},
        {"noise 8 dB over the reference", {-52, -30, -30, 20, 0}, Accepted},
        {"left 3 dB, right 9 dB over the noise", {-60, -57, -51, 20, 0}, LeftNotDetected},
        {"right 3 dB, left 9 dB over the noise", {-60, -51, -57, 20, 0}, RightNotDetected},
        {"left exactly 6 dB over the noise", {-60, -54, -51, 20, 0}, Accepted},
        {"right exactly 6 dB over the noise", {-60, -51, -54, 20, 0}, Accepted},
        {"both 3 dB over, weak SNR", {-60, -57, -57, 5, 0}, NotHeard},
        {"both 3 dB over, good SNR", {-60, -57, -57, 20, 0}, Accepted},
        {"SNR exactly 12 dB", {-60, -30, -30, 12, 0}, NotEnough},
        {"SNR 12.5 dB", {-60, -30, -30, 12.5f, 0}, Accepted},
        {"SNR 7.6 dB", {-60, -30, -30, 7.6f, 0}, NotEnough},
        {"SNR exactly 7.5 dB", {-60, -30, -30, 7.5f, 0}, NotHeard},
    };
    for (const auto& c : cases) {
        // The block's index keeps growing from case to case, but a one-entry list is clamped to
        // its only element, so each case sees its own meters.
        block.measurements = {c.meters};
        block.accepted = 0;
        enterPositions(0);
        measure();
        // Comparing two conditions checks both directions: the flag is set for its own outcome and
        // clear for the others. As the wizard is shared by the cases, this also shows that a flag
        // from an earlier case does not linger.
        EXPECT_EQ(c.outcome == NoMic, wizard().m_NoMic.value == 1) << c.what;
        EXPECT_EQ(c.outcome == Clip, wizard().m_Clip.value == 1) << c.what;
        EXPECT_EQ(c.outcome == TooMuchNoise, wizard().m_TooMuchNoise.value == 1) << c.what;
        EXPECT_EQ(c.outcome == LeftNotDetected, wizard().m_LeftNotDetected.value == 1) << c.what;
        EXPECT_EQ(c.outcome == RightNotDetected, wizard().m_RightNotDetected.value == 1) << c.what;
        EXPECT_EQ(c.outcome == NotEnough, wizard().m_SignalNotEnough.value == 1) << c.what;
        EXPECT_EQ(c.outcome == NotHeard, wizard().m_SignalNotHeard.value == 1) << c.what;
        // An accepted measurement moves on; every other outcome but a weak
        // signal stops the block, which waits for the prompt's answer.
        EXPECT_EQ(c.outcome == Accepted ? 2 : 1, wizard().m_CurrentMicPosition.value) << c.what;
        EXPECT_EQ(c.outcome == Accepted ? 1 : 0, block.accepted) << c.what;
        EXPECT_EQ(c.outcome == NotEnough ? 3 : 0, block.state()) << c.what;
        // This outcome leaves the block in state 3, and a start is answered only from idle, so the
        // block has to be cancelled before the next case.
        if (c.outcome == NotEnough) {
            std::lock_guard<std::mutex> hold(globalLock);
            wizard().TunoraCancel();
        }
    }
}

TEST_F(TunoraSteps, AWeakMeasurementIsMeasuredAgainOrKeptAsThePromptAnswers)
{
    // An SNR of 10 lies between 7.5 and 12, the range that asks the user. The entry stays, so the
    // repeated measurement is weak again.
    block.measurements = {{-60, -30, -30, 10, 0}};
    enterPositions(1);
    measure();
    ASSERT_EQ(1, wizard().m_SignalNotEnough.value);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard().m_Choice.value = 0; // measure again
        EXPECT_EQ(1, wizard().TunoraMeasuringSignalNotEnough_WizardNext());
    }
    // Measuring again discards the result with command 5, and the position stays at 1.
    EXPECT_EQ(5, block.command());
    block.react();
    EXPECT_EQ(0, block.state());
    EXPECT_EQ(1, wizard().m_CurrentMicPosition.value);

    measure();
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard().m_Choice.value = 1; // keep it
        EXPECT_EQ(1, wizard().TunoraMeasuringSignalNotEnough_WizardNext());
    }
    // Keeping the result sends the same accept command as a good measurement. The position moves
    // on before the block has answered.
    EXPECT_EQ(4, block.command());
    EXPECT_EQ(2, wizard().m_CurrentMicPosition.value);
}

TEST_F(TunoraSteps, AMeasurementTheWizardDidNotStartIsStopped)
{
    // These are states in which the block is busy or holds a measurement, although the wizard has
    // sent no start since entering the step.
    for (const int state : {1, 2, 3}) {
        {
            std::lock_guard<std::mutex> hold(globalLock);
            wizard().onEntry_TunoraMeasuring();
        }
        // The state is set after the entry action and before the first timer call, so that call is
        // the one that meets it.
        block.setState(state);
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_EQ(0, wizard().TunoraMeasuring_WizardTimer(50)) << state;
        // The wizard's variable still holds the state it read at the start of the tick, while the
        // block is already idle: the cancel's waits ran react inside the timer call.
        EXPECT_EQ(state, wizard().m_TunoraState.value);
        EXPECT_EQ(0, block.state()) << state;
        // The cancelled step starts no measurement of its own afterwards.
        EXPECT_EQ(0, wizard().TunoraMeasuring_WizardTimer(50)) << state;
        EXPECT_NE(1, block.command()) << state;
        EXPECT_EQ(0, wizard().m_TunoraState.value);
    }
}

TEST_F(TunoraSteps, ACancelWaitsUntilTheBlockIsIdle)
{
    block.setState(1);
    // The first three waits compare 0, 1 and 2 with this 3 and leave the block stopping; the
    // fourth compares 3 and idles it.
    block.stopPolls = 3;
    {
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_EQ(1, wizard().TunoraMeasuring_WizardCancel());
    }
    EXPECT_EQ(2, block.command());
    EXPECT_EQ(0, block.state());
    // Four waits while it stopped, one after the pass that found it idle.
    EXPECT_EQ(5, block.waits);

    // Both ways out of the measuring step must cancel alike, so they run through the same checks
    // by member pointer.
    for (int (TunoraWizard::*leave)() :
         {&TunoraWizard::TunoraMeasuring_WizardPrevious, &TunoraWizard::TunoraMeasuring_WizardExit}) {
        // State 5 holds finished results, so the cancel sends the reset, command 7, where a
        // running measurement gets the stop, command 2.
        block.setState(5);
        // A count other than zero, so that the check below proves the step cleared it.
        wizard().m_MeasurementsDone.value = 3;
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_EQ(1, (wizard().*leave)());
        EXPECT_EQ(7, block.command());
        EXPECT_EQ(0, block.state());
        EXPECT_EQ(0, wizard().m_MeasurementsDone.value);
    }
}

TEST_F(TunoraSteps, ABlockThatNeverStopsEndsTheCancelWithAnError)
{
    block.setState(1);
    // The block now ignores every stop, so only the wizard's own limit can end the wait. The
    // number of waits must match that limit exactly.
    block.stuck = true;
    std::lock_guard<std::mutex> hold(globalLock);
    EXPECT_THROW(wizard().TunoraCancel(), OV2Exception);
    EXPECT_EQ(VellWizard::kTunoraCancelPolls, block.waits);
}

TEST_F(TunoraSteps, TheSweepCoversTheWholeSystem)
{
    // Each high-pass gets a value of its own, so the start frequency found in the DSP tells which
    // filter a configuration used.
    setUnits("Crossover", "Band_1_LPFrequency", 18000);
    setUnits("Crossover", "Band_1_HPFrequency", 80);
    setUnits("Crossover", "Band_2_HPFrequency", 300);
    setUnits("Crossover", "Band_3_HPFrequency", 16);
    setUnits("Crossover", "MonoSub_HPFrequency", 25);
    // Configuration 0 starts at band 1's 80 Hz, 2 at band 2's 300 Hz, and 1 and 3 at the mono
    // sub's 25 Hz. Configuration 4 would start at band 3's 16 Hz but is raised to 40. The low-pass
    // at 18000 is cut to 12000.
    const struct {
        int32_t config;
        float start;
        float stop;
    } cases[] = {{0, 80, 12000}, {1, 25, 12000}, {2, 300, 12000}, {3, 25, 12000}, {4, 40, 12000}};
    for (const auto& c : cases) {
        // One output of each band is muted again before every case, so the zeros checked below
        // come from this case's entry action.
        for (const char* output : {"MidLeft", "HighRight", "LowLeft"})
            setUnits("OutputGains", (std::string(output) + "OutputMute").c_str(), 1);
        {
            std::lock_guard<std::mutex> hold(globalLock);
            wizard().m_CrossoverConfig.value = c.config;
            wizard().m_SweepLevel.value = -27.5f;
            wizard().onEntry_PromptTunoraMeasurements();
        }
        EXPECT_FLOAT_EQ(c.start, rig.tunoraDsp("Start Frequency")) << c.config;
        EXPECT_FLOAT_EQ(c.stop, rig.tunoraDsp("Stop Frequency")) << c.config;
        EXPECT_FLOAT_EQ(-27.5f, rig.tunoraDsp("Chirp Gain"));
        for (const char* output : {"MidLeft", "HighRight", "LowLeft"})
            EXPECT_EQ(0.0, units("OutputGains", (std::string(output) + "OutputMute").c_str())) << output;
        EXPECT_EQ(1, wizard().m_CurrentMicPosition.value);
    }

    // A band inside the limits stays as it is.
    setUnits("Crossover", "Band_1_LPFrequency", 9000);
    setUnits("Crossover", "Band_1_HPFrequency", 60);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard().m_CrossoverConfig.value = 0;
        wizard().onEntry_PromptTunoraMeasurements();
    }
    EXPECT_FLOAT_EQ(60, rig.tunoraDsp("Start Frequency"));
    EXPECT_FLOAT_EQ(9000, rig.tunoraDsp("Stop Frequency"));

    // A configuration the table does not know keeps the band found before.
    setUnits("Crossover", "Band_1_LPFrequency", 7000);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // The low-pass was moved to 7000 just before. A newly computed band would show 7000, so
        // 9000 proves that the earlier one was kept.
        wizard().m_CrossoverConfig.value = 7;
        wizard().onEntry_PromptTunoraMeasurements();
    }
    EXPECT_FLOAT_EQ(9000, rig.tunoraDsp("Stop Frequency"));
}

// Runs the calculation to its results.
class TunoraResults : public TunoraSteps {
protected:
    // The results take two timer calls with the block's answer between them, and both calls return
    // 0. A third call, left to the test, applies them. The lock is held throughout, so callers
    // must not hold it.
    void calculate()
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard().onEntry_TunoraCalculation();
        EXPECT_EQ(0, wizard().TunoraCalculation_WizardTimer(50)); // asks for the calculation
        EXPECT_EQ(6, block.command());
        // Called by hand because the calculation step is driven here without measuringTick, which
        // otherwise lets the block answer.
        block.react();
        EXPECT_EQ(0, wizard().TunoraCalculation_WizardTimer(50)); // collects
        EXPECT_EQ(5, wizard().m_TunoraState.value);
    }
};

TEST_F(TunoraResults, TheCalculationCollectsTheFiltersAndTheRoomResponse)
{
    calculate();
    for (int b = 0; b < VellWizard::kTunoraFilters; ++b) {
        EXPECT_FLOAT_EQ(ScriptedTunoraBlock::frequency(b), static_cast<float>(wizard().TunoraFreq[b]));
        EXPECT_FLOAT_EQ(ScriptedTunoraBlock::gain(b), static_cast<float>(wizard().TunoraGain[b]));
        EXPECT_FLOAT_EQ(ScriptedTunoraBlock::q(b), static_cast<float>(wizard().TunoraQ[b]));
    }
    // The texts are compared exactly, so the wizard must write whole values without decimals and
    // put no space after the last point.
    EXPECT_EQ(ScriptedTunoraBlock::responseText(), wizard().RoomResponseString);
    EXPECT_EQ(1, wizard().TunoraNewResults);
}

TEST_F(TunoraResults, TheResultsGoIntoTheRoomEqAndSwitchTheGraphicEqOff)
{
    // No sweep is prepared in this test, so the curve and the band that end up in the room EQ's
    // text are set directly.
    wizard().TargetCurveString = "1 2 3";
    wizard().TunoraStartFrequency = 40;
    wizard().TunoraStopFrequency = 12000;
    // Both switches start opposite to what is expected, so the test notices if applying the
    // results leaves either one alone.
    setUnits("StereoGEQ", "GraphicEQ", 1);
    setUnits("RoomEQ", "ParametricEQ", 0);
    calculate();
    {
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_EQ(1, wizard().TunoraCalculation_WizardTimer(50)); // applies them
    }
    PyxObject& eq = chain("RoomEQ");
    for (int b = 0; b < VellWizard::kTunoraFilters; ++b) {
        // The Tunora values of a band lie ten ids apart. Band 3 starts at 1035, so its gain of
        // -0.5 is at 1036, and the live copy of that gain is at 36.
        const auto first = static_cast<uint16_t>(1005 + 10 * b);
        EXPECT_FLOAT_EQ(ScriptedTunoraBlock::frequency(b), eq.getSvValue<float>(first)) << b;
        EXPECT_FLOAT_EQ(ScriptedTunoraBlock::gain(b), eq.getSvValue<float>(first + 1)) << b;
        // The Q law keeps its own steps.
        EXPECT_NEAR(ScriptedTunoraBlock::q(b), eq.getSvValue<float>(first + 2), 0.03) << b;
        EXPECT_FLOAT_EQ(3.0f, eq.getSvValue<float>(first + 3)) << b;
        EXPECT_FLOAT_EQ(0.0f, eq.getSvValue<float>(first + 4)) << b;
        // The selector copied them into the live band.
        EXPECT_FLOAT_EQ(ScriptedTunoraBlock::gain(b), eq.getSvValue<float>(static_cast<uint16_t>(6 + 10 * b))) << b;
    }
    EXPECT_EQ(1.0, units("RoomEQ", "ParametricEQ"));
    EXPECT_EQ("Tunora", rig.rig.get(*rig.rig.user, objecttest::ProductRig::svPath("RoomEQ", "Flatten")));
    EXPECT_EQ(ScriptedTunoraBlock::responseText(), text("RoomEQ", 2));
    // The curve text is followed by the start and stop frequency of the sweep.
    EXPECT_EQ("1 2 3 40 12000", text("RoomEQ", 3));
    EXPECT_EQ(0.0, units("StereoGEQ", "GraphicEQ"));

    // Leaving the run applies the same results again, the band still once.
    setUnits("StereoGEQ", "GraphicEQ", 1);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // The results are still marked as new, so leaving applies them once more. If the band were
        // added to the stored curve text itself, 40 12000 would now appear twice.
        EXPECT_EQ(1, wizard().ExitTunora_WizardTimer(50));
    }
    EXPECT_EQ("1 2 3 40 12000", text("RoomEQ", 3));
    EXPECT_EQ(0.0, units("StereoGEQ", "GraphicEQ"));
}

TEST_F(TunoraResults, TheLevelTrimsAreAppliedOnlyWhenEveryOutputWasMatched)
{
    const char* outputs[] = {"MidLeft", "MidRight", "HighLeft", "HighRight", "LowLeft", "LowRight"};
    // The order must match the output names above, because the loops pair the two arrays by index.
    double* trims[] = {&wizard().MidLeftOutputTrim,   &wizard().MidRightOutputTrim, &wizard().HighLeftOutputTrim,
                       &wizard().HighRightOutputTrim, &wizard().LowLeftOutputTrim,  &wizard().LowRightOutputTrim};
    // The trims run from -1 to -6, all different, so a value written to the wrong output would be
    // noticed.
    for (int k = 0; k < 6; ++k)
        *trims[k] = -1.0 - k;
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // The trims are already set here, yet the gains must stay at 0 because the flag for new
        // level results is not set.
        wizard().GoBackToOriginalConfig();
    }
    for (const char* output : outputs)
        EXPECT_EQ(0.0, units("OutputGains", (std::string(output) + "OutputGain").c_str())) << output;

    // The flag is the only thing changed between the two calls, so it alone decides whether the
    // trims are written.
    wizard().LevelAssistNewResults = 1;
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard().GoBackToOriginalConfig();
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(-1.0 - k, units("OutputGains", (std::string(outputs[k]) + "OutputGain").c_str())) << outputs[k];
    // Without Tunora results nothing reaches the room EQ.
    EXPECT_EQ("", text("RoomEQ", 3));
}

TEST_F(TunoraSteps, LeavingTheRunPutsBackTheMutesItFound)
{
    // The mutes alternate, starting with MidLeft off and MidRight on, so neither clearing them all
    // nor setting them all would pass for putting them back.
    const char* outputs[] = {"MidLeft", "MidRight", "HighLeft", "HighRight", "LowLeft", "LowRight"};
    for (int k = 0; k < 6; ++k)
        setUnits("OutputGains", (std::string(outputs[k]) + "OutputMute").c_str(), k % 2);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // The order matters: the mutes have to be noted before the second call clears them,
        // otherwise the exit would put back six zeros.
        wizard().onEntry_StartTunora();
        wizard().onEntry_PromptTunoraMeasurements(); // every output plays
    }
    for (const char* output : outputs)
        ASSERT_EQ(0.0, units("OutputGains", (std::string(output) + "OutputMute").c_str()));
    {
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_EQ(1, wizard().ExitTunora_WizardTimer(50));
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(k % 2, units("OutputGains", (std::string(outputs[k]) + "OutputMute").c_str())) << outputs[k];
    EXPECT_EQ("Level Assist & Tunora", rig.wizardText("TunoraChoice"));
    EXPECT_EQ("2 (Good)", rig.wizardText("TunoraMeasurements"));
}

TEST_F(TunoraSteps, TheResultPagesWaitASecond)
{
    std::lock_guard<std::mutex> hold(globalLock);
    // Each timer is tried after both entry actions, which shows that the two pages share one
    // elapsed time and that either entry restarts it.
    for (int (TunoraWizard::*timer)(unsigned long) :
         {&TunoraWizard::RunningTunora_WizardTimer, &TunoraWizard::TunoraComplete_WizardTimer}) {
        wizard().onEntry_RunningTunora();
        // Counts the call that ends the wait as well. Twenty ticks of 50 ms reach exactly 1000,
        // which is not yet enough, and the 21st makes 1050.
        int ticks = 1;
        while ((wizard().*timer)(50) == 0)
            ++ticks;
        EXPECT_EQ(21, ticks); // more than 1000 ms
        wizard().onEntry_TunoraComplete();
        // The same limit in single steps: 1000 ms still waits, and one more millisecond ends it.
        EXPECT_EQ(0, (wizard().*timer)(1000));
        EXPECT_EQ(1, (wizard().*timer)(1));
    }
}

// The chain lacks the object that takes the filters, while the block still calculates them.
class TunoraWithoutRoomEq : public ::testing::Test {
protected:
    TunoraRig rig{chainWithout({&ChainObjects::roomEq})};
    ScriptedTunoraBlock block{rig};
};

TEST_F(TunoraWithoutRoomEq, TheResultsAreKeptButNoFilterIsWritten)
{
    rig.object("StereoGEQ").findSV(0, Admin)->setValueFromUnits(1.0, Admin, true);
    std::lock_guard<std::mutex> hold(globalLock);
    TunoraWizard& wizard = rig.wizard();
    wizard.onEntry_TunoraCalculation();
    // The three timer calls ask for the calculation, collect the results and apply them. The last
    // must still report 1, or the run would stay in this step for lack of a room EQ.
    wizard.TunoraCalculation_WizardTimer(50);
    block.react();
    wizard.TunoraCalculation_WizardTimer(50);
    EXPECT_EQ(1, wizard.TunoraNewResults);
    EXPECT_EQ(1, wizard.TunoraCalculation_WizardTimer(50));
    // The graphic EQ is switched off even though there is no room EQ to take the results.
    EXPECT_EQ(0.0, rig.object("StereoGEQ").findSV(0, Admin)->getValueAsUnits(Admin, false));
}

// No scripted block here, since its react works on DSP members of the object this chain leaves
// out.
class TunoraWithoutBlock : public ::testing::Test {
protected:
    TunoraRig rig{chainWithout({&ChainObjects::tunora})};
};

// Without the block the timers return 0, which means keep waiting, and they raise no error. The
// cancel returns 1 straight away, because there is nothing to stop.
TEST_F(TunoraWithoutBlock, TheMeasuringStepsWait)
{
    std::lock_guard<std::mutex> hold(globalLock);
    TunoraWizard& wizard = rig.wizard();
    wizard.onEntry_TunoraMeasuring();
    EXPECT_EQ(0, wizard.TunoraMeasuring_WizardTimer(50));
    EXPECT_EQ(1, wizard.TunoraCancel());
    wizard.onEntry_TunoraCalculation();
    EXPECT_EQ(0, wizard.TunoraCalculation_WizardTimer(50));
    EXPECT_EQ(0, wizard.TunoraNewResults);
}

class TunoraStart : public ::testing::Test {
protected:
    TunoraRig rig;
    ScriptedTunoraBlock block{rig};
};

TEST_F(TunoraStart, TheFirstTickResetsTheBlocksAndLoadsTheCurves)
{
    // The files must exist before the first tick, which reads them. Each holds a single point, and
    // its index is the column checked later in the DSP curve.
    rig.flash.write(VellWizard::kTargetCurvePath,
                    curveFile("TargetCurveData", "<DataPoint Index=\"2\" Magnitude=\"-6\"/>"));
    rig.flash.write("/mnt/nandfs/usr/xml/MicResponses/vellMerlux.xml",
                    curveFile("MicrophoneResponse", "<DataPoint Index=\"4\" Magnitude=\"1.5\"/>"));
    TunoraWizard& wizard = rig.wizard();
    // Everything the first tick has to clear is given a leftover value first, so the zeros below
    // cannot be mere start values.
    wizard.TunoraNewResults = 1;
    wizard.LevelAssistNewResults = 1;
    wizard.m_MeasurementsDone.value = 4;
    block.setState(5); // a calculation left from before
    rig.setLevelAssistDsp("Current State", 1);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // A single call does all the work. The block is idle when it returns because the cancel's
        // waits let it answer within the call.
        EXPECT_EQ(1, wizard.StartTunora_WizardTimer(50));
    }
    EXPECT_EQ(1, wizard.m_TunoraConfigLoaded.value);
    EXPECT_EQ(0, wizard.TunoraNewResults);
    EXPECT_EQ(0, wizard.LevelAssistNewResults);
    EXPECT_EQ(0, wizard.m_MeasurementsDone.value);
    EXPECT_EQ(1, wizard.measurementCancelled);
    EXPECT_EQ(7, block.command());
    EXPECT_EQ(0, block.state());
    // The level-assist block was left in state 1 and has no script to answer for it, so only the
    // command it received is checked.
    EXPECT_EQ(5, rig.levelAssistDsp("Level Assist Command"));
    EXPECT_FLOAT_EQ(-6.0f, rig.tunoraDsp("Target Curve", 2));
    // The target curve goes to both measuring blocks, so both are checked at the same column.
    EXPECT_FLOAT_EQ(-6.0f, rig.levelAssistDsp("Target Curve", 2));
    EXPECT_FLOAT_EQ(1.5f, rig.tunoraDsp("Mic Response Curve", 4));

    // With the measuring chain loaded already, the results of the run stay.
    wizard.TunoraNewResults = 1;
    wizard.LevelAssistNewResults = 1;
    std::lock_guard<std::mutex> hold(globalLock);
    EXPECT_EQ(1, wizard.StartTunora_WizardTimer(50));
    EXPECT_EQ(1, wizard.TunoraNewResults);
    EXPECT_EQ(1, wizard.LevelAssistNewResults);
}

TEST_F(TunoraStart, TheMicrophonePromptOffersYes)
{
    // A choice is written first, so the test does not depend on the variable's start value.
    rig.setWizardNumber(VellWizard::kWizardChoice, 0);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        rig.wizard().onEntry_PromptMerluxic();
    }
    EXPECT_EQ("Yes", rig.wizardText("WizardChoice"));
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // The choice is shared between prompts. Entering the measuring state sets it back to No,
        // so the Yes offered for the microphone does not carry over.
        rig.wizard().onEntry_TunoraMeasuring();
    }
    EXPECT_EQ("No", rig.wizardText("WizardChoice"));
}

} // namespace
} // namespace tunoratest
} // namespace OV2
