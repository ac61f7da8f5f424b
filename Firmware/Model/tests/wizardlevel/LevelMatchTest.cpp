// The reference and matching stages of level assist: one output is measured
// as the reference, then every other output of the crossover configuration
// in turn, trimmed to the reference or only checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "tests/wizardlevel/LevelAssistRig.h"

namespace OV2 {
namespace levelassisttest {
namespace {

using State = CWizardState::eCWizardStateState;

// Ticks of 50 ms from a chirp's start to its evaluation: more than 2500 ms.
constexpr int kMatchTicksToEvaluate = 51;

// The defaults describe a good chirp: the noise sits exactly on the reference floor of -60 dB, the
// signal is 20 dB above it, nothing clipped and no correction is asked for. A test changes just
// the reading it is about, and measure(Readings()) passes the reference step.
struct Readings {
    float noise = -60.0f;
    float signal = -40.0f;
    float clip = 0.0f;
    // Matching judges this meter, while the reference step judges the single-speaker one below, so
    // a test has to set the one its step reads.
    float adjust = 0.0f;
    float single = 0.0f;
};

class LevelMatch : public ::testing::Test {
protected:
    LevelMatch()
    {
        // Both steps start a chirp on an idle block, and they measure a rise in noise from this
        // floor: a reading of -51.5 dB counts as 8.5 dB up.
        la.blockState(0);
        la.wizard.NoiseFloorReference = -60.0;
    }

    void setCrossover(int32_t configuration) { la.wizard.m_CrossoverConfig.value = configuration; }
    void setAutoTrim(uint32_t mode)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        la.wizard.findSV(VellWizard::kLevelAssistAutoTrim, Admin)->setValueFromUnits(mode, Admin, true);
    }
    void setOutput(int32_t output)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        la.wizard.UpdateLevelAssistOutput(output);
    }
    // Plays one chirp as the block does: the wizard starts it on the idle
    // block, it runs, finishes with the readings and is acknowledged; then
    // the wizard judges it and the chart moves.
    void measure(const Readings& r)
    {
        // The block must be idle here, because this tick is the one that starts the chirp. The
        // method leaves the block idle again, so calls can follow each other directly.
        la.tick();
        la.blockState(1);
        la.tick();
        la.meter("Noise Floor", r.noise);
        la.meter("Signal Level", r.signal);
        la.meter("Clip", r.clip);
        la.meter("Adjust Amount", r.adjust);
        la.meter("Single Speaker Adjust Amount", r.single);
        la.blockState(2);
        la.tick();
        la.blockState(0);
        const State from = la.state();
        // The start tick counts as zero and the running and finished ticks as 1 and 2, so counting
        // resumes at 3 and ends with tick 51, at 2550 ms. When matching goes on to another output
        // the state stays MatchReference and only the count ends the loop; one tick more would
        // already belong to the next output's chirp.
        for (int n = 3; n <= kMatchTicksToEvaluate && la.state() == from; ++n)
            la.tick();
    }
    // The chirp's band on the DSP, "low-high" in whole Hz.
    std::string band() const
    {
        return std::to_string(static_cast<int>(la.dsp("Low Boundary Freq"))) + "-" +
               std::to_string(static_cast<int>(la.dsp("High Boundary Freq")));
    }
    // The same for a crossover band ("Band_1" ...), its upper edge limited to 12 kHz.
    std::string bandOf(const std::string& name)
    {
        // The DSP values are floats, so the model's doubles are narrowed before truncation to
        // round the same way. An edge held as 99.999999999 would otherwise truncate to 99 here,
        // while its float value gives 100.
        const auto low = static_cast<float>(la.units(kCrossoverObject, name + "_HPFrequency"));
        const auto high = static_cast<float>(std::min(la.units(kCrossoverObject, name + "_LPFrequency"), 12000.0));
        return std::to_string(static_cast<int>(low)) + "-" + std::to_string(static_cast<int>(high));
    }

    // Google Test builds a new rig for each test, but the cases looped over inside one test share
    // it. That is why the loops put gains, trims, flags and state back before each case.
    LevelAssistRig la;
};

// Entering GetReference is the whole action here, with no tick. Leftovers of an earlier run are
// planted first, so the checks show that the entry itself picks the output, sets the band and
// clears the old results.
TEST_F(LevelMatch, TheReferenceIsTheMidBandWhenThereIsOneElseTheHighBandAndPlaysAlone)
{
    struct Case {
        int32_t crossover;
        int32_t output;
        const char* playing;
        const char* band;
    };
    // The high band's 16 kHz edge is chirped up to 12 kHz only.
    EXPECT_GT(la.units(kCrossoverObject, "Band_1_LPFrequency"), 12000.0);
    // Configurations 0 to 2 have no mid outputs and use high left, output 3. Configurations 3 and
    // 4 use mid left, output 1, whose band is Band_2.
    const std::vector<Case> cases = {{0, 3, "HighLeft", "Band_1"},
                                     {1, 3, "HighLeft", "Band_1"},
                                     {2, 3, "HighLeft", "Band_1"},
                                     {3, 1, "MidLeft", "Band_2"},
                                     {4, 1, "MidLeft", "Band_2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("crossover configuration " + std::to_string(c.crossover));
        setCrossover(c.crossover);
        la.setAllOutputs(0.0, 0.0);
        // Non-zero trims are planted in three of the six outputs, so the loop below can tell a
        // reset from values that were zero all along.
        la.wizard.MidLeftOutputTrim = la.wizard.HighRightOutputTrim = la.wizard.LowRightOutputTrim = 2.0;
        la.wizard.m_NeedAdjust.value = 1;
        la.wizard.m_NoMic.value = 1;
        la.wizard.startedMeasurment = 1;
        la.wizard.measurementCancelled = 1;
        // A choice left at 1 would later count as an answer at a prompt, so the entry has to bring
        // it back to 0, published as "No".
        la.choose(1);
        la.enter(CWizardState::GetReference);

        EXPECT_EQ(c.output, la.wizard.m_LevelAssistOutput.value);
        EXPECT_EQ(std::to_string(c.output), la.wizardText(VellWizard::kLevelAssistOutput));
        EXPECT_EQ(c.playing, la.playing());
        EXPECT_EQ(bandOf(c.band), band());
        // The flags are 0 or 1, so their sum is zero only when both are clear.
        EXPECT_EQ(0, la.wizard.m_NeedAdjust.value + la.wizard.m_NoMic.value);
        EXPECT_EQ("No", la.wizardText(VellWizard::kWizardChoice));
        EXPECT_EQ(0, la.wizard.m_Choice.value);
        for (const double trim :
             {la.wizard.MidLeftOutputTrim, la.wizard.MidRightOutputTrim, la.wizard.HighLeftOutputTrim,
              la.wizard.HighRightOutputTrim, la.wizard.LowLeftOutputTrim, la.wizard.LowRightOutputTrim})
            EXPECT_EQ(0.0, trim);
        EXPECT_EQ(0, la.wizard.startedMeasurment + la.wizard.measurementCancelled);
    }
}

// Walks one good chirp tick by tick instead of through measure(), to pin the return value of each
// tick: 0 while the step stays, 1 on the tick that moves the chart.
TEST_F(LevelMatch, AReferenceChirpIsStartedAcknowledgedAndJudgedAfter2500Ms)
{
    setCrossover(0);
    la.enter(CWizardState::GetReference);
    // Drops whatever the entry sent, so the list checked below holds the chirp's own commands: 1
    // starts it, 3 acknowledges the finished run and 4 accepts the result.
    la.forgetSent();
    la.readings(-60.0f, -40.0f);
    EXPECT_EQ(0, la.tick());
    EXPECT_EQ(1, la.wizard.startedMeasurment);
    la.blockState(1);
    EXPECT_EQ(0, la.tick());
    la.blockState(2);
    EXPECT_EQ(0, la.tick());
    EXPECT_EQ(2, la.wizard.m_LevelAssistState.value);
    la.blockState(0);
    // These 48 ticks bring the count to 50 after the start, exactly 2500 ms, which is not yet
    // enough. The next tick, at 2550 ms, judges the chirp.
    for (int n = 3; n < kMatchTicksToEvaluate; ++n)
        ASSERT_EQ(0, la.tick()) << n;
    EXPECT_EQ(CWizardState::GetReference, la.state());
    EXPECT_EQ(1, la.tick());
    // Good: the block keeps it, and matching starts with the other high output.
    EXPECT_EQ((std::vector<float>{1.0f, 3.0f, 4.0f}), la.commands());
    EXPECT_EQ(CWizardState::MatchReference, la.state());
    EXPECT_EQ(4, la.wizard.m_LevelAssistOutput.value);
    EXPECT_EQ("HighRight", la.playing());
}

// The tests run in a fixed order and the first that fails picks the state, so rows with two faults
// pin the order: a missing microphone wins over clipping, and clipping wins over noise. Other rows
// sit on both sides of a limit: noise may rise 8 dB but not 8.5, the signal needs 6 dB over the
// noise, and a correction passes up to 2 dB and prompts up to 12.
TEST_F(LevelMatch, TheReferenceOutcomesAreTriedInOrder)
{
    struct Case {
        const char* name;
        Readings readings;
        State next;
    };
    // The matching meter is set to 20 dB, beyond the limits in the table, so a reference step that
    // read it would fail the three rows meant to pass.
    const auto with = [](float noise, float signal, float clip, float single) {
        Readings r;
        r.noise = noise;
        r.signal = signal;
        r.clip = clip;
        r.single = single;
        // Matching's own meter never decides the reference.
        r.adjust = 20.0f;
        return r;
    };
    // The chirp-level search found the room at -60 dB.
    setCrossover(0);
    const std::vector<Case> cases = {
        {"no microphone, also clipped", with(-80.5f, -40.0f, 1.0f, 0.0f), CWizardState::GetReferenceNoMic},
        {"clipped and noisy", with(-40.0f, -10.0f, 1.0f, 0.0f), CWizardState::GetReferenceClip},
        {"noise up 8.5 dB", with(-51.5f, -20.0f, 0.0f, 0.0f), CWizardState::GetReferenceTooMuchNoise},
        {"signal 5.5 dB over the noise", with(-60.0f, -54.5f, 0.0f, 0.0f), CWizardState::GetReferenceSignalNotHeard},
        {"asks for 12.5 dB", with(-60.0f, -40.0f, 0.0f, 12.5f), CWizardState::GetReferenceSignalNotEnough},
        {"asks for 12 dB", with(-60.0f, -40.0f, 0.0f, 12.0f), CWizardState::GetReferenceAdjust},
        {"asks for 2.5 dB", with(-60.0f, -40.0f, 0.0f, 2.5f), CWizardState::GetReferenceAdjust},
        {"asks for 2 dB", with(-60.0f, -40.0f, 0.0f, 2.0f), CWizardState::MatchReference},
        {"asks for -5 dB", with(-60.0f, -40.0f, 0.0f, -5.0f), CWizardState::MatchReference},
        {"noise up 8 dB, signal 6 dB over it", with(-52.0f, -46.0f, 0.0f, 0.0f), CWizardState::MatchReference},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing through Inactive gives each case a fresh entry, whatever state the previous one
        // ended in.
        la.enter(CWizardState::Inactive);
        la.enter(CWizardState::GetReference);
        la.forgetSent();
        measure(c.readings);
        EXPECT_EQ(c.next, la.state());
        const bool accepted = c.next == CWizardState::MatchReference;
        // Calling back() on an empty vector is undefined, so the test must stop here if nothing
        // was sent.
        ASSERT_FALSE(la.commands().empty());
        EXPECT_EQ(accepted, la.commands().back() == 4.0f);
        // An accepted reference moves on to high right, output 4. A rejected one stays on output
        // 3, so the same output can be measured again.
        EXPECT_EQ(accepted ? 4 : 3, la.wizard.m_LevelAssistOutput.value);
    }
}

// The block is already busy when the step is entered. The step answers with a single command and
// marks the measurement cancelled, and from then on it starts nothing, even once the block is
// idle.
TEST_F(LevelMatch, AChirpTheStepDidNotStartIsStoppedAndNoneOfItsOwnFollows)
{
    for (const BusyBlock& c : busyBlocks()) {
        SCOPED_TRACE("block state " + std::to_string(c.state));
        la.enter(CWizardState::Inactive);
        la.resetCommand();
        la.blockState(c.state);
        la.enter(CWizardState::GetReference);
        la.forgetSent();
        // This tick already counts toward the 15 s guard, so 300 more follow below, where a wait
        // counted from the entry takes 301.
        EXPECT_EQ(0, la.tick());
        EXPECT_EQ(std::vector<float>{c.command}, la.commands());
        EXPECT_EQ(1, la.wizard.measurementCancelled);
        la.blockState(0);
        // Only the guard ends the wait, 15 s after the entry.
        EXPECT_EQ(300, la.tickUntilMoved(400));
        EXPECT_EQ(std::vector<float>{c.command}, la.commands());
        EXPECT_EQ(CWizardState::MatchReference, la.state());
    }
}

// State 3 gets neither a start nor a stop command. The step just waits until tick 301, the first
// one past 15000 ms, and then goes on to matching.
TEST_F(LevelMatch, ABlockStateOutsideTheKnownOnesStartsNoChirp)
{
    setCrossover(0);
    la.blockState(3);
    la.enter(CWizardState::GetReference);
    la.forgetSent();
    EXPECT_EQ(301, la.tickUntilMoved(400));
    EXPECT_EQ(std::vector<float>{}, la.commands());
    EXPECT_EQ(CWizardState::MatchReference, la.state());
}

TEST_F(LevelMatch, EveryOutputOfTheConfigurationIsMatchedInTurnAndTrimmed)
{
    struct Case {
        int32_t crossover;
        // After the reference, per output: the output, what plays, its band.
        std::vector<std::vector<std::string>> steps;
    };
    // Output 7 stands for both low outputs playing together as a mono sub, in configurations 1 and
    // 3. Configurations 2 and 4 match the low outputs one by one as 5 and 6.
    const std::vector<Case> cases = {
        {0, {{"4", "HighRight", "Band_1"}}},
        {1, {{"4", "HighRight", "Band_1"}, {"7", "LowLeft LowRight", "MonoSub"}}},
        {2, {{"4", "HighRight", "Band_1"}, {"5", "LowLeft", "Band_2"}, {"6", "LowRight", "Band_2"}}},
        {3,
         {{"2", "MidRight", "Band_2"},
          {"3", "HighLeft", "Band_1"},
          {"4", "HighRight", "Band_1"},
          {"7", "LowLeft LowRight", "MonoSub"}}},
        {4,
         {{"2", "MidRight", "Band_2"},
          {"3", "HighLeft", "Band_1"},
          {"4", "HighRight", "Band_1"},
          {"5", "LowLeft", "Band_3"},
          {"6", "LowRight", "Band_3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("crossover configuration " + std::to_string(c.crossover));
        setCrossover(c.crossover);
        setAutoTrim(0);
        // Clears the gains the previous configuration left behind, since the check at the end
        // expects 0 dB on outputs this configuration does not match.
        la.setAllOutputs(0.0, 0.0);
        la.wizard.LevelAssistNewResults = 0;
        la.enter(CWizardState::Inactive);
        la.enter(CWizardState::GetReference);
        measure(Readings());
        float adjust = 0.0f;
        for (const auto& step : c.steps) {
            SCOPED_TRACE("output " + step[0]);
            ASSERT_EQ(CWizardState::MatchReference, la.state());
            EXPECT_EQ(step[0], std::to_string(la.wizard.m_LevelAssistOutput.value));
            EXPECT_EQ(step[0], la.wizardText(VellWizard::kLevelAssistOutput));
            EXPECT_EQ(step[1], la.playing());
            EXPECT_EQ(bandOf(step[2]), band());
            EXPECT_EQ(0, la.wizard.LevelAssistNewResults);
            // Each output gets its own value, so a trim written to another output would show. The
            // longest list has five steps and ends at 2.5 dB, still within the 3 dB that automatic
            // trim accepts.
            adjust += 0.5f;
            Readings r;
            r.adjust = adjust;
            measure(r);
        }
        EXPECT_EQ(CWizardState::LevelAssistComplete, la.state());
        EXPECT_EQ(0, la.wizard.m_LevelAssistOutput.value);
        EXPECT_EQ(1, la.wizard.LevelAssistNewResults);
        EXPECT_EQ("", la.playing());

        // Each matched output holds its own adjust as gain and trim; the
        // reference keeps 0 dB.
        struct Trim {
            const char* output;
            double trim;
        };
        const std::vector<Trim> trims = {
            {"MidLeft", la.wizard.MidLeftOutputTrim},   {"MidRight", la.wizard.MidRightOutputTrim},
            {"HighLeft", la.wizard.HighLeftOutputTrim}, {"HighRight", la.wizard.HighRightOutputTrim},
            {"LowLeft", la.wizard.LowLeftOutputTrim},   {"LowRight", la.wizard.LowRightOutputTrim}};
        // Runs through the same series again to find each output's expected value. In
        // configuration 1, high right expects 0.5 dB and both low outputs expect 1 dB, because one
        // chirp trimmed the pair.
        float expected = 0.0f;
        std::vector<std::string> seen;
        for (const auto& step : c.steps) {
            expected += 0.5f;
            for (const Trim& t : trims) {
                // A substring search is enough because no output name is contained in another, and
                // it lets "LowLeft LowRight" match both outputs.
                if (step[1].find(t.output) != std::string::npos) {
                    EXPECT_EQ(expected, t.trim) << t.output;
                    EXPECT_EQ(expected, la.gain(t.output)) << t.output;
                    seen.push_back(t.output);
                }
            }
        }
        for (const Trim& t : trims) {
            if (std::find(seen.begin(), seen.end(), t.output) == seen.end()) {
                EXPECT_EQ(0.0, t.trim) << t.output;
                EXPECT_EQ(0.0, la.gain(t.output)) << t.output;
            }
        }
    }
}

// Both limits include their end value: 3 dB passes in automatic mode and 1 dB in check mode. An
// accepted adjust replaces the gain and is not added to it: 2.5 dB on an output holding 1.5 dB
// gives 2.5, not 4.
TEST_F(LevelMatch, AutoTrimWritesAnAdjustWithin3DbCheckOnlyAcceptsOneWithin1Db)
{
    struct Case {
        uint32_t mode; // 0 automatic trim, 1 check only
        float adjust;
        State next;
        // Gain and trim start at different non-zero values, so an untouched output can be told
        // from one that was written. In check mode both stay as they were, even when the chirp is
        // accepted.
        double gain; // of the output afterwards (it held 1.5 dB)
        double trim; // it held 7 dB
    };
    const std::vector<Case> cases = {
        {0, 2.5f, CWizardState::LevelAssistComplete, 2.5, 2.5},
        {0, 3.0f, CWizardState::LevelAssistComplete, 3.0, 3.0},
        {0, -3.0f, CWizardState::LevelAssistComplete, -3.0, -3.0},
        {0, 3.5f, CWizardState::MatchReferenceAdjust, 1.5, 7.0},
        {0, -3.5f, CWizardState::MatchReferenceAdjust, 1.5, 7.0},
        {0, 12.0f, CWizardState::MatchReferenceAdjust, 1.5, 7.0},
        {0, 12.5f, CWizardState::MatchReferenceSignalNotEnough, 1.5, 7.0},
        {1, 0.75f, CWizardState::LevelAssistComplete, 1.5, 7.0},
        {1, 1.0f, CWizardState::LevelAssistComplete, 1.5, 7.0},
        {1, -1.0f, CWizardState::LevelAssistComplete, 1.5, 7.0},
        {1, 1.5f, CWizardState::MatchReferenceAdjust, 1.5, 7.0},
        {1, -1.5f, CWizardState::MatchReferenceAdjust, 1.5, 7.0},
    };
    setCrossover(0);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", adjust " + std::to_string(c.adjust));
        setAutoTrim(c.mode);
        la.setUnits(kGainsObject, "HighRightOutputGain", 1.5);
        la.wizard.HighRightOutputTrim = 7.0;
        la.wizard.LevelAssistNewResults = 0;
        la.enter(CWizardState::Inactive);
        // Entering MatchReference measures whichever output is current, so it is set before the
        // entry. Output 4 is the last one in configuration 0, so accepting it completes the
        // section.
        setOutput(4);
        la.enter(CWizardState::MatchReference);
        Readings r;
        r.adjust = c.adjust;
        measure(r);
        EXPECT_EQ(c.next, la.state());
        EXPECT_EQ(c.gain, la.gain("HighRight"));
        EXPECT_EQ(c.trim, la.wizard.HighRightOutputTrim);
        const bool accepted = c.next == CWizardState::LevelAssistComplete;
        EXPECT_EQ(accepted ? 0 : 4, la.wizard.m_LevelAssistOutput.value);
        EXPECT_EQ(accepted ? 1 : 0, la.wizard.LevelAssistNewResults);
    }
}

TEST_F(LevelMatch, MatchingFailsOnTheSameMicrophoneAndNoiseTestsAsTheReference)
{
    struct Case {
        const char* name;
        float noise;
        float signal;
        float clip;
        State next;
    };
    const std::vector<Case> cases = {
        {"no microphone", -81.0f, -40.0f, 1.0f, CWizardState::MatchReferenceNoMic},
        {"clipped", -60.0f, -40.0f, 1.0f, CWizardState::MatchReferenceClip},
        {"noise up 9 dB", -51.0f, -20.0f, 0.0f, CWizardState::MatchReferenceTooMuchNoise},
        {"signal 5 dB over the noise", -60.0f, -55.0f, 0.0f, CWizardState::MatchReferenceSignalNotHeard},
    };
    setCrossover(2);
    setAutoTrim(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The adjust stays at 0 dB, which automatic trim would accept and write. A gain still at
        // -2 dB therefore shows that the failed test came before any trimming.
        la.setUnits(kGainsObject, "LowLeftOutputGain", -2.0);
        la.enter(CWizardState::Inactive);
        setOutput(5);
        la.enter(CWizardState::MatchReference);
        Readings r;
        r.noise = c.noise;
        r.signal = c.signal;
        r.clip = c.clip;
        measure(r);
        EXPECT_EQ(c.next, la.state());
        EXPECT_EQ(5, la.wizard.m_LevelAssistOutput.value);
        EXPECT_EQ(-2.0, la.gain("LowLeft"));
    }
}

TEST_F(LevelMatch, SkippingAnOutputAtAPromptMovesOnAndKeepsItsGain)
{
    setCrossover(2);
    la.setUnits(kGainsObject, "LowLeftOutputGain", -2.0);
    struct Case {
        State prompt;
        int32_t from;
        int32_t choice;
        int32_t output;
        State next;
    };
    // Choice 1 skips the output and choice 0 measures it again. Configuration 2 matches 4, 5 and 6
    // in that order, so skipping 5 leads to 6, while skipping 6 leaves none and completes the
    // section.
    const std::vector<Case> cases = {
        {CWizardState::MatchReferenceAdjust, 5, 1, 6, CWizardState::MatchReference},
        {CWizardState::MatchReferenceAdjust, 5, 0, 5, CWizardState::MatchReference},
        {CWizardState::MatchReferenceAdjust, 6, 1, 0, CWizardState::LevelAssistComplete},
        {CWizardState::MatchReferenceSignalNotEnough, 4, 1, 5, CWizardState::MatchReference},
        {CWizardState::MatchReferenceSignalNotEnough, 4, 0, 4, CWizardState::MatchReference},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.prompt) + " from output " + std::to_string(c.from) + ", choice " +
                     std::to_string(c.choice));
        la.wizard.LevelAssistNewResults = 0;
        la.wizard.LowLeftOutputTrim = 0.0;
        setOutput(c.from);
        la.enter(c.prompt);
        la.choose(c.choice);
        {
            std::lock_guard<std::mutex> hold(globalLock);
            EXPECT_EQ(1, la.wizard.UpdateWizardNext());
        }
        EXPECT_EQ(c.next, la.state());
        EXPECT_EQ(c.output, la.wizard.m_LevelAssistOutput.value);
        EXPECT_EQ(c.output == 0 ? 1 : 0, la.wizard.LevelAssistNewResults);
        EXPECT_EQ(-2.0, la.gain("LowLeft"));
        EXPECT_EQ(0.0, la.wizard.LowLeftOutputTrim);
    }
}

TEST_F(LevelMatch, AnOutputWithoutABandOfItsOwnIsChirpedOverTheWholeRange)
{
    struct Case {
        int32_t crossover;
        int32_t output;
        const char* playing;
    };
    // Low outputs carry a band of their own only in configurations 2 and 4.
    for (const Case& c : {Case{0, 5, "LowLeft"}, Case{3, 6, "LowRight"}, Case{4, 0, ""}}) {
        SCOPED_TRACE("configuration " + std::to_string(c.crossover) + ", output " + std::to_string(c.output));
        setCrossover(c.crossover);
        setOutput(c.output);
        la.enter(CWizardState::MatchReference);
        EXPECT_EQ("20-12000", band());
        EXPECT_EQ(c.playing, la.playing());
    }
}

TEST_F(LevelMatch, OnlyKnownOutputsAdvance)
{
    // These are the values just outside outputs 1 to 7. Advancing from them changes nothing,
    // whereas advancing from the last real output sets the output to 0 and reports new results.
    for (const int32_t output : {0, 8}) {
        setOutput(output);
        la.wizard.LevelAssistNewResults = 0;
        {
            std::lock_guard<std::mutex> hold(globalLock);
            la.wizard.MoveToNextMatchChannel();
        }
        EXPECT_EQ(output, la.wizard.m_LevelAssistOutput.value);
        EXPECT_EQ(0, la.wizard.LevelAssistNewResults);
    }
}

TEST_F(LevelMatch, PreviousExitAndCancelStopTheChirpAndLeaveOnlyOnceTheBlockIsIdle)
{
    setCrossover(0);
    for (const State measuring : {CWizardState::GetReference, CWizardState::MatchReference}) {
        for (const LeavingEvent& event : leavingEvents()) {
            SCOPED_TRACE(std::to_string(measuring) + " " + event.name);
            la.blockState(0);
            la.enter(CWizardState::Inactive);
            setOutput(4);
            la.enter(measuring);
            // The first tick starts the chirp and the second sees it running, so the event arrives
            // in the middle of a measurement the step itself began.
            la.tick();
            la.blockState(1);
            la.tick();
            la.expectStopThenLeave(event);
        }
    }
}

TEST_F(LevelMatch, CompletionMutesEveryOutputAndGoesOnAfterOneSecond)
{
    struct Case {
        int32_t tunoraChoice;
        State next;
    };
    // The wait ends on tick 21, at 1050 ms, the first one past a full second. The Tunora choice
    // then decides whether that section runs or is left.
    for (const Case& c : {Case{0, CWizardState::RunningTunora}, Case{1, CWizardState::ExitTunora}}) {
        SCOPED_TRACE("Tunora choice " + std::to_string(c.tunoraChoice));
        la.wizard.UpdateTunoraChoice(c.tunoraChoice);
        la.setAllOutputs(0.0, 0.0);
        la.enter(CWizardState::LevelAssistComplete);
        EXPECT_EQ("", la.playing());
        EXPECT_EQ(21, la.tickUntilMoved(30));
        EXPECT_EQ(c.next, la.state());
    }
}

TEST(LevelMatchWithoutCrossover, TheChirpCoversTheWholeRangeUpTo12kHz)
{
    // The rig is built without the crossover, so there is no band to read and the chirp falls back
    // to 20 Hz to 12 kHz. The fixture's setup does not apply here, so the block is made idle by
    // hand.
    LevelAssistRig la(kWithGains | kWithLevelAssist);
    la.blockState(0);
    la.wizard.m_CrossoverConfig.value = 0;
    la.enter(CWizardState::GetReference);
    EXPECT_EQ(20.0f, la.dsp("Low Boundary Freq"));
    EXPECT_EQ(12000.0f, la.dsp("High Boundary Freq"));
    EXPECT_EQ("HighLeft", la.playing());
}

TEST(LevelMatchWithoutBlock, TheGuardEndsEachMeasurementAfter15Seconds)
{
    // Without the level-assist block no chirp can run or be judged, so the guard alone moves the
    // chart.
    LevelAssistRig la(kWithGains | kWithCrossover);
    la.wizard.m_CrossoverConfig.value = 0;
    la.enter(CWizardState::GetReference);
    EXPECT_EQ("HighLeft", la.playing());
    EXPECT_EQ(301, la.tickUntilMoved(400));
    EXPECT_EQ(CWizardState::MatchReference, la.state());
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ(0, la.tick());
    // At exactly 15000 ms the guard has not yet fired; it takes the next tick.
    EXPECT_EQ(15000u, la.wizard.duration);
    // No evaluation: the output stays, and the chart measures it again.
    EXPECT_EQ(1, la.tick());
    // The state is the same before and after, so the duration back at zero is what shows that the
    // step was entered again.
    EXPECT_EQ(0u, la.wizard.duration);
    EXPECT_EQ(CWizardState::MatchReference, la.state());
    // Only a judged chirp advances the output, so matching still stands on 3, the output the
    // reference step chose.
    EXPECT_EQ(3, la.wizard.m_LevelAssistOutput.value);
}

} // namespace
} // namespace levelassisttest
} // namespace OV2
