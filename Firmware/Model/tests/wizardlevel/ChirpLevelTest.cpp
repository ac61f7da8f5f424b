// The chirp-level stage of level assist: the wizard raises the test tone
// step by step until the microphone hears it 22 dB above the quietest room
// noise, and reports a missing microphone, clipping and noise on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wizardlevel/LevelAssistRig.h"

namespace OV2 {
namespace levelassisttest {
namespace {

using State = CWizardState::eCWizardStateState;

// Ticks of 50 ms before the first evaluation of a chirp: more than 1400 ms.
constexpr int kChirpTicksToEvaluate = 29;

// Drives the search through the numbers the wizard and the block exchange. Block states are 0
// idle, 1 running and 2 finished; commands are 1 start, 2 stop, 3 acknowledge and 4 keep the found
// level. The tests judge the wizard by the order of commands and chirp gains in the rig's log, so
// a helper that sends more or fewer of them shifts the expected lists.
class ChirpLevel : public ::testing::Test {
protected:
    // Enters the search with the block idle and every outcome flag raised,
    // so the entry's reset shows.
    void enterSearch()
    {
        // The entry starts a chirp on an idle block but sends a stop or an acknowledge to a busy
        // one, so the state must be 0 before the search is entered.
        la.blockState(0);
        for (auto* flag : {&la.wizard.m_NoMic, &la.wizard.m_Clip, &la.wizard.m_SignalNotHeard, &la.wizard.m_HighNoise,
                           &la.wizard.m_TooMuchNoise, &la.wizard.m_SignalNotEnough})
            flag->value = 1;
        la.enter(CWizardState::SetChirpLevel);
    }
    // Plays one chirp as the block does (running, finished until
    // acknowledged, idle) and lets the wizard judge it.
    void chirp(float noise, float signal, float clip = 0.0f)
    {
        la.blockState(1);
        la.tick();
        // The readings are in place before the block reports finished, so they are there on
        // whichever tick the wizard takes them.
        la.readings(noise, signal, clip);
        la.blockState(2);
        la.tick();
        la.blockState(0);
        // Two ticks are already made, so n from 2 to 28 adds 27 more. The 29th tick, at 1450 ms,
        // is the one that judges. The next chirp starts on it and the time counts from 0 again, so
        // calls of this helper can follow one another directly.
        for (int n = 2; n < kChirpTicksToEvaluate; ++n)
            la.tick();
    }

    // GoogleTest builds a new fixture for each test, but loops inside a test share this rig and
    // have to put the state and the log back themselves.
    LevelAssistRig la;
};

TEST_F(ChirpLevel, EntryResetsTheSearchPlaysEveryOutputAndStartsTheFirstChirpOverTheSystemBand)
{
    struct Case {
        int32_t crossover;
        const char* low; // crossover SV of the lower edge; null for 20 Hz
        double lowOutputs;
    };
    const std::vector<Case> cases = {{0, "Band_1_HPFrequency", 0.0},
                                     {1, "MonoSub_HPFrequency", -6.0},
                                     {2, "Band_2_HPFrequency", 0.0},
                                     {3, "MonoSub_HPFrequency", -6.0},
                                     {4, "Band_3_HPFrequency", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("crossover configuration " + std::to_string(c.crossover));
        // Muted outputs at a gain of 4 dB differ from what the entry sets, so a value it failed to
        // write would show. The other starting values below are chosen the same way.
        la.setAllOutputs(1.0, 4.0);
        la.wizard.m_CrossoverConfig.value = c.crossover;
        la.wizard.m_SweepsDone.value = 5;
        la.wizard.m_SweepLevel.value = -20.5f;
        la.wizard.NoiseFloorReference = -70.0;
        la.wizard.levelFound = 1;
        la.wizard.measurementCancelled = 1;
        la.choose(1);
        // The last round left the command at 1. Writing 1 again would be no change and would not
        // reach the DSP, so the start expected below would be missing from the log.
        la.resetCommand();
        la.forgetSent();
        enterSearch();

        EXPECT_EQ(CWizardState::SetChirpLevel, la.state());
        for (const int32_t flag :
             {la.wizard.m_NoMic.value, la.wizard.m_Clip.value, la.wizard.m_SignalNotHeard.value,
              la.wizard.m_HighNoise.value, la.wizard.m_TooMuchNoise.value, la.wizard.m_SignalNotEnough.value})
            EXPECT_EQ(0, flag);
        EXPECT_EQ("No", la.wizardText(VellWizard::kWizardChoice));
        EXPECT_EQ(0, la.wizard.m_Choice.value);
        EXPECT_EQ(0, la.wizard.m_SweepsDone.value);
        EXPECT_EQ(-59.0f, la.wizard.m_SweepLevel.value);
        EXPECT_EQ(-120.0, la.wizard.NoiseFloorReference);
        EXPECT_EQ(0, la.wizard.levelFound);
        EXPECT_EQ(0, la.wizard.measurementCancelled);
        EXPECT_EQ(0u, la.wizard.duration);

        // The test muted all six outputs; the entry opens them whatever the crossover
        // configuration.
        EXPECT_EQ("HighLeft HighRight MidLeft MidRight LowLeft LowRight", la.playing());
        for (const char* output : {"HighLeft", "HighRight", "MidLeft", "MidRight"})
            EXPECT_EQ(0.0, la.gain(output)) << output;
        // The low outputs go to -6 dB in the two configurations whose lower edge is the mono
        // sub's, and to 0 dB in the others.
        EXPECT_EQ(c.lowOutputs, la.gain("LowLeft"));
        EXPECT_EQ(c.lowOutputs, la.gain("LowRight"));

        // The band runs from the lower edge of the configuration's lowest band to the upper edge
        // of Band_1. With the rig's edges, configuration 2 gives 400 to 16000 Hz and configuration
        // 3 gives 30 to 16000 Hz.
        EXPECT_FLOAT_EQ(static_cast<float>(la.units(kCrossoverObject, c.low)), la.dsp("Low Boundary Freq"));
        EXPECT_FLOAT_EQ(static_cast<float>(la.units(kCrossoverObject, "Band_1_LPFrequency")),
                        la.dsp("High Boundary Freq"));
        EXPECT_EQ(-59.0f, la.dsp("Chirp Gain"));
        EXPECT_EQ(std::vector<float>{1.0f}, la.commands());
    }
}

TEST_F(ChirpLevel, EntryStopsABusyBlockInsteadOfStartingAChirp)
{
    for (const BusyBlock& c : busyBlocks()) {
        SCOPED_TRACE("block state " + std::to_string(c.state));
        la.enter(CWizardState::Inactive);
        la.wizard.m_SweepsDone.value = 3;
        la.forgetSent();
        la.blockState(c.state);
        la.enter(CWizardState::SetChirpLevel);
        // A running chirp gets the stop (2) and a finished one the acknowledge (3). No start (1)
        // may be sent beside it, while the counters are reset as on an idle block.
        EXPECT_EQ(std::vector<float>{c.command}, la.commands());
        EXPECT_EQ(static_cast<int32_t>(c.state), la.wizard.m_LevelAssistState.value);
        EXPECT_EQ(0, la.wizard.m_SweepsDone.value);
        EXPECT_EQ(-59.0f, la.wizard.m_SweepLevel.value);
        // The entry lets the search go on once the block is idle again.
        EXPECT_EQ(0, la.wizard.measurementCancelled);
    }
}

TEST_F(ChirpLevel, AChirpIsJudgedOnlyMoreThan1400MsAfterItsStart)
{
    enterSearch();
    la.blockState(1);
    EXPECT_EQ(0, la.tick());
    la.readings(-60.0f, -50.0f);
    la.blockState(2);
    EXPECT_EQ(0, la.tick());
    la.blockState(0);
    // Ticks 3 to 28 bring the time to exactly 1400 ms, which must not be enough; the tick after
    // the loop makes it 1450 ms.
    for (int n = 3; n < kChirpTicksToEvaluate; ++n)
        EXPECT_EQ(0, la.tick());
    EXPECT_EQ(0, la.wizard.m_SweepsDone.value);
    EXPECT_EQ(0, la.tick());
    EXPECT_EQ(1, la.wizard.m_SweepsDone.value);
    // Not heard well enough: the next chirp, 5.5 dB louder, starts at once.
    EXPECT_EQ((std::vector<float>{-59.0f, -53.5f}), la.sent("Chirp Gain"));
    // Start, acknowledge, then the start of the second chirp. The acknowledge went out on the
    // second tick, long before the chirp was judged.
    EXPECT_EQ((std::vector<float>{1.0f, 3.0f, 1.0f}), la.commands());
    EXPECT_EQ(0u, la.wizard.duration);
}

TEST_F(ChirpLevel, ABusyBlockIsFollowedAndAFinishedChirpAcknowledged)
{
    enterSearch();
    la.blockState(1);
    // 40 ticks are 2000 ms, well past the 1400 ms limit, yet nothing is judged while the block is
    // still running.
    for (int n = 0; n < 40; ++n)
        EXPECT_EQ(0, la.tick());
    EXPECT_EQ(1, la.wizard.m_LevelAssistState.value);
    la.blockState(2);
    EXPECT_EQ(0, la.tick());
    EXPECT_EQ(2, la.wizard.m_LevelAssistState.value);
    EXPECT_EQ((std::vector<float>{1.0f, 3.0f}), la.commands());
    EXPECT_EQ(0, la.wizard.m_SweepsDone.value);
    EXPECT_EQ(CWizardState::SetChirpLevel, la.state());
}

TEST_F(ChirpLevel, AChirpHeard22DbAboveTheNoiseKeepsItsLevelAndGoesOn2500MsLater)
{
    enterSearch();
    // 21.9 dB: one more chirp; exactly 22 dB: found.
    chirp(-60.0f, -38.1f);
    EXPECT_EQ(0, la.wizard.levelFound);
    chirp(-60.0f, -38.0f);
    EXPECT_EQ(1, la.wizard.levelFound);
    // The second chirp ends in the keep command (4) instead of another start.
    EXPECT_EQ((std::vector<float>{1.0f, 3.0f, 1.0f, 3.0f, 4.0f}), la.commands());
    // The level stays at the one the successful chirp was played with: one step of 5.5 dB above
    // -59 dB.
    EXPECT_EQ(-53.5f, la.wizard.m_SweepLevel.value);

    // 2500 ms is not enough; the next tick moves on with no outcome.
    for (int n = 0; n < 50; ++n)
        ASSERT_EQ(0, la.tick());
    EXPECT_EQ(1, la.tick());
    EXPECT_EQ(CWizardState::GetReference, la.state());
    EXPECT_EQ(0, la.wizard.m_NoMic.value + la.wizard.m_Clip.value + la.wizard.m_TooMuchNoise.value);
    EXPECT_EQ(5u, la.commands().size());
}

TEST_F(ChirpLevel, InATunoraOnlyRunTheFoundLevelLeadsToTheMeasurementPrompt)
{
    la.wizard.UpdateTunoraChoice(2);
    enterSearch();
    chirp(-60.0f, -30.0f);
    // The same wait as on the way to the reference: 50 ticks make 2500 ms and the 51st moves on.
    // Only the target state differs.
    EXPECT_EQ(51, la.tickUntilMoved(60));
    EXPECT_EQ(CWizardState::PromptTunoraMeasurements, la.state());
}

TEST_F(ChirpLevel, EightChirpsWithoutTheMarginEndInOneOutcomeChosenByTheLastMarginAndTheNoiseRise)
{
    // The margin is the last signal minus the quietest noise of the whole search, and the rise is
    // the last noise minus that same reference. For the last case that is -47.5 + 60 = 12.5 dB and
    // -51.5 + 60 = 8.5 dB. A margin of exactly 12 dB and a rise of exactly 8 dB still fall on the
    // lower side.
    struct Case {
        const char* name;
        float lastNoise;
        float lastSignal;
        State prompt;
    };
    // The quietest noise is -60 dB (seven chirps); the eighth decides.
    const std::vector<Case> cases = {
        {"margin 12 dB, steady noise", -60.0f, -48.0f, CWizardState::SetChirpLevelSignalNotHeard},
        {"margin 12 dB, noise up 8 dB", -52.0f, -48.0f, CWizardState::SetChirpLevelSignalNotHeard},
        {"margin 12 dB, noise up 8.5 dB", -51.5f, -48.0f, CWizardState::SetChirpLevelTooMuchNoise},
        {"margin 12.5 dB, steady noise", -60.0f, -47.5f, CWizardState::SetChirpLevelSignalNotEnough},
        {"margin 12.5 dB, noise up 8.5 dB", -51.5f, -47.5f, CWizardState::SetChirpLevelHighNoise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        la.enter(CWizardState::Inactive);
        la.forgetSent();
        enterSearch();
        for (int n = 0; n < 7; ++n) {
            // A margin of 15 dB is too little to end the search, and would mean "signal not
            // enough" if it counted at the end. The cases that end otherwise show that the eighth
            // chirp alone decides.
            chirp(-60.0f, -45.0f);
            ASSERT_EQ(CWizardState::SetChirpLevel, la.state());
        }
        EXPECT_EQ(7, la.wizard.m_SweepsDone.value);
        chirp(c.lastNoise, c.lastSignal);
        EXPECT_EQ(c.prompt, la.state());
        EXPECT_EQ(8, la.wizard.m_SweepsDone.value);
        // The entry cleared the flags that enterSearch raised, so a sum of 1 means that exactly
        // one outcome was set.
        EXPECT_EQ(1, la.wizard.m_SignalNotHeard.value + la.wizard.m_TooMuchNoise.value +
                         la.wizard.m_SignalNotEnough.value + la.wizard.m_HighNoise.value);
        EXPECT_EQ(-60.0, la.wizard.NoiseFloorReference);
        // Eight chirps, -59 dB up to -20.5 dB; the level never reaches 0 dB.
        EXPECT_EQ((std::vector<float>{-59.0f, -53.5f, -48.0f, -42.5f, -37.0f, -31.5f, -26.0f, -20.5f}),
                  la.sent("Chirp Gain"));
        std::vector<float> commands{1.0f};
        // Seven pairs of acknowledge and next start follow the first start. The eighth chirp is
        // acknowledged too, but no ninth one starts.
        for (int n = 1; n < 8; ++n)
            commands.insert(commands.end(), {3.0f, 1.0f});
        commands.push_back(3.0f);
        EXPECT_EQ(commands, la.commands());
    }
}

TEST_F(ChirpLevel, TheQuietestNoiseSeenIsTheReference)
{
    enterSearch();
    // The entry's -120 dB stands for no reading yet: the first noise replaces it although it is
    // louder. Taken as a real reading, it would stay the quietest for good.
    chirp(-50.0f, -40.0f);
    EXPECT_EQ(-50.0, la.wizard.NoiseFloorReference);
    chirp(-62.0f, -50.0f);
    EXPECT_EQ(-62.0, la.wizard.NoiseFloorReference);
    // A louder room later does not raise it, and the margin counts from it:
    // -40 is 22 dB above -62.
    chirp(-45.0f, -40.0f);
    EXPECT_EQ(-62.0, la.wizard.NoiseFloorReference);
    EXPECT_EQ(1, la.wizard.levelFound);
}

TEST_F(ChirpLevel, MicrophoneClipAndNoiseAreCheckedInThatOrderBeforeTheMargin)
{
    struct Case {
        const char* name;
        float noise;
        float signal;
        float clip;
        State prompt;
    };
    // The first three cases would also meet a later check, which proves the order. A noise of -20
    // dB is too loud as well, but the clip wins; at -24.5 dB the signal is 24.5 dB above the
    // noise, enough to be found, but the noise wins. The last case has exactly the 22 dB it needs.
    const std::vector<Case> cases = {
        {"no microphone, also clipped", -80.5f, -10.0f, 1.0f, CWizardState::SetChirpLevelNoMic},
        {"clipped in a loud room", -20.0f, 0.0f, 1.0f, CWizardState::SetChirpLevelClip},
        {"room noise above -25 dB", -24.5f, 0.0f, 0.0f, CWizardState::SetChirpLevelTooMuchNoise},
        // Just not: -80 dB is a microphone, -25 dB not too loud, 0.99 no clip.
        {"at the limits", -80.0f, -30.0f, 0.99f, CWizardState::GetReference},
        {"noise at -25 dB", -25.0f, -3.0f, 0.0f, CWizardState::GetReference},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        la.enter(CWizardState::Inactive);
        enterSearch();
        chirp(c.noise, c.signal, c.clip);
        // The warning prompts appear on the tick that judges the chirp, but a found level is held
        // for 2500 ms before the chart moves on, so this case needs 51 more ticks.
        if (c.prompt == CWizardState::GetReference)
            la.tickUntilMoved(60);
        EXPECT_EQ(c.prompt, la.state());
    }
}

TEST_F(ChirpLevel, ABlockBusyFor15SecondsIsStoppedAndTheSearchEnds)
{
    enterSearch();
    la.blockState(1);
    // 300 ticks make exactly 15000 ms, and the guard acts only beyond that. On tick 301 it sends
    // the stop and leaves at once, without waiting for the block to become idle.
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ(0, la.tick()) << n;
    EXPECT_EQ(std::vector<float>{1.0f}, la.commands());
    EXPECT_EQ(1, la.tick());
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f}), la.commands());
    // No outcome flag: the chart goes on to the reference.
    EXPECT_EQ(CWizardState::GetReference, la.state());
}

TEST_F(ChirpLevel, PreviousExitAndCancelStopTheChirpAndLeaveOnlyOnceTheBlockIsIdle)
{
    for (const LeavingEvent& event : leavingEvents()) {
        SCOPED_TRACE(event.name);
        la.enter(CWizardState::Inactive);
        enterSearch();
        la.blockState(1);
        // This tick brings the running state into the wizard. The rig's check then clears the log,
        // so the stop has to be the only command in it.
        la.tick();
        la.expectStopThenLeave(event);
        EXPECT_EQ(1, la.wizard.measurementCancelled);
    }
}

TEST_F(ChirpLevel, AnEventOnAnIdleBlockLeavesAtOnce)
{
    enterSearch();
    la.tick();
    la.forgetSent();
    {
        std::lock_guard<std::mutex> hold(globalLock);
        la.wizard.UpdateWizardCancel();
    }
    EXPECT_EQ(CWizardState::MicPosition1, la.state());
    // Nothing to stop on an idle block.
    EXPECT_EQ(std::vector<float>{}, la.commands());
}

TEST_F(ChirpLevel, AfterACancelNoFurtherChirpStartsButTheSearchStillEnds)
{
    enterSearch();
    {
        // A direct call into the wizard needs the model lock, which the rig's own tick and enter
        // take themselves. The braces release it before the ticks below, because a std::mutex must
        // not be locked twice by the same thread.
        std::lock_guard<std::mutex> hold(globalLock);
        la.wizard.LevelAssistCancel();
    }
    // The idle block is judged on every tick from 1400 ms on.
    la.readings(-60.0f, -45.0f);
    // With no new chirp the time is not set back, so after the 29th tick each further tick counts
    // as one more sweep: 29 + 6 ticks give 7 sweeps, and the next tick gives the eighth, which
    // ends the search.
    for (int n = 0; n < kChirpTicksToEvaluate + 6; ++n)
        la.tick();
    EXPECT_EQ(7, la.wizard.m_SweepsDone.value);
    la.tick();
    EXPECT_EQ(std::vector<float>{1.0f}, la.commands());
    EXPECT_EQ(8, la.wizard.m_SweepsDone.value);
    EXPECT_EQ(CWizardState::SetChirpLevelSignalNotEnough, la.state());
}

TEST_F(ChirpLevel, TheLevelNeverRisesAbove0Db)
{
    enterSearch();
    // Set after the entry, which would put the level back to -59 dB. The next step would be -3 +
    // 5.5 = 2.5 dB, so it is held at 0.
    la.wizard.m_SweepLevel.value = -3.0f;
    chirp(-60.0f, -45.0f);
    EXPECT_EQ(0.0f, la.wizard.m_SweepLevel.value);
    EXPECT_EQ(0.0f, la.dsp("Chirp Gain"));
}

TEST_F(ChirpLevel, ABlockStateOutsideTheKnownOnesIsOnlyWaitedFor)
{
    enterSearch();
    la.forgetSent();
    // These readings have a margin of 15 dB and would count as a sweep on an idle block, so a
    // count of 0 shows that the unknown state kept them from being judged.
    la.readings(-60.0f, -45.0f);
    la.blockState(3);
    EXPECT_EQ(301, la.tickUntilMoved(400));
    // Never judged, never acknowledged; the guard ends the search.
    EXPECT_EQ(0, la.wizard.m_SweepsDone.value);
    // Unlike a running block, this one gets no stop when the guard ends the search.
    EXPECT_EQ(std::vector<float>{}, la.commands());
    EXPECT_EQ(CWizardState::GetReference, la.state());
}

TEST_F(ChirpLevel, TheWarningPromptsKeepTheLevelOnTheirOwnChoice)
{
    struct Case {
        State prompt;
        int32_t choice;
        bool accepts;
        State next;
    };
    const std::vector<Case> cases = {
        {CWizardState::SetChirpLevelSignalNotEnough, 1, true, CWizardState::GetReference},
        {CWizardState::SetChirpLevelSignalNotEnough, 0, false, CWizardState::SetChirpLevel},
        {CWizardState::SetChirpLevelHighNoise, 0, true, CWizardState::SetChirpLevel},
        {CWizardState::SetChirpLevelHighNoise, 1, false, CWizardState::GetReference},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.prompt) + " choice " + std::to_string(c.choice));
        la.blockState(0);
        la.enter(c.prompt);
        la.choose(c.choice);
        la.forgetSent();
        {
            std::lock_guard<std::mutex> hold(globalLock);
            EXPECT_EQ(1, la.wizard.UpdateWizardNext());
        }
        EXPECT_EQ(c.next, la.state());
        const std::vector<float> commands = la.commands();
        // Only the first command is compared, because an answer that leads back to the search lets
        // its entry send a command of its own afterwards. The check for an empty list comes first,
        // as front() on an empty vector is undefined.
        EXPECT_EQ(c.accepts, !commands.empty() && commands.front() == 4.0f);
    }
}

TEST_F(ChirpLevel, TheMicrophonePageShowsTheLevelAndItsNextPlaysEveryOutputAndStopsABusyBlock)
{
    la.wizard.m_SweepLevel.value = -37.0f;
    la.wizard.m_SweepsDone.value = 4;
    la.blockState(2);
    la.enter(CWizardState::MicPosition1);
    EXPECT_EQ(0, la.wizard.m_SweepsDone.value);
    EXPECT_EQ(-37.0f, la.dsp("Chirp Gain"));
    EXPECT_EQ(2, la.wizard.m_LevelAssistState.value);

    la.setAllOutputs(1.0, 0.0);
    la.blockState(1);
    la.forgetSent();
    {
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_EQ(1, la.wizard.MicPosition1_WizardNext());
    }
    EXPECT_EQ("HighLeft HighRight MidLeft MidRight LowLeft LowRight", la.playing());
    // Next on a busy block drops the level from -37 dB to the start level, so the search begins
    // again from the bottom.
    EXPECT_EQ(-59.0f, la.wizard.m_SweepLevel.value);
    EXPECT_EQ(std::vector<float>{-59.0f}, la.sent("Chirp Gain"));
    EXPECT_EQ(std::vector<float>{2.0f}, la.commands());
    // No tick ran since the block went from 2 to 1, so Next itself has read the state.
    EXPECT_EQ(1, la.wizard.m_LevelAssistState.value);

    // An idle block keeps the level.
    la.wizard.m_SweepLevel.value = -31.5f;
    la.blockState(0);
    la.forgetSent();
    {
        std::lock_guard<std::mutex> hold(globalLock);
        la.wizard.MicPosition1_WizardNext();
    }
    EXPECT_EQ(-31.5f, la.wizard.m_SweepLevel.value);
    EXPECT_EQ(std::vector<float>{}, la.commands());
    EXPECT_EQ(0, la.wizard.m_LevelAssistState.value);
}

TEST_F(ChirpLevel, TheRunningPageWaitsOneSecondBeforeTheMicrophonePage)
{
    la.enter(CWizardState::RunningLevelAssist);
    // The page's wait is counted in this field, so it starts from 0 here: 20 ticks make 1000 ms,
    // which is not enough, and the 21st moves on.
    la.wizard.duration = 0;
    EXPECT_EQ(21, la.tickUntilMoved(30));
    EXPECT_EQ(CWizardState::MicPosition1, la.state());
}

// Without the level-assist block the steps do what they can and the search
// ends through the 15 s guard.
TEST(ChirpLevelWithoutBlock, OutputsAreStillSetAndTheGuardEndsTheSearch)
{
    LevelAssistRig la(kWithGains | kWithCrossover);
    la.setAllOutputs(1.0, 3.0);
    la.enter(CWizardState::SetChirpLevel);
    EXPECT_EQ("HighLeft HighRight MidLeft MidRight LowLeft LowRight", la.playing());
    EXPECT_EQ(0.0, la.gain("HighLeft"));
    // The same 301 ticks as with a block that stays busy: 15 s and one tick more.
    EXPECT_EQ(301, la.tickUntilMoved(400));
    EXPECT_EQ(CWizardState::GetReference, la.state());
}

TEST(ChirpLevelWithoutCrossover, NoChirpStartsWithoutABand)
{
    LevelAssistRig la(kWithGains | kWithLevelAssist);
    // The block is idle, so the missing start comes from the missing band edges and not from a
    // busy block.
    la.blockState(0);
    la.enter(CWizardState::SetChirpLevel);
    EXPECT_EQ(std::vector<float>{}, la.commands());
    EXPECT_EQ(std::vector<float>{}, la.sent("Low Boundary Freq"));
    EXPECT_EQ("HighLeft HighRight MidLeft MidRight LowLeft LowRight", la.playing());
}

TEST(ChirpLevelWithoutOutputs, TheSearchRunsOnTheBlockAlone)
{
    // There is no gains object here, so the rig's helpers for mutes and gains have nothing to
    // read, and the start command is the sign that the search runs.
    LevelAssistRig la(kWithCrossover | kWithLevelAssist);
    la.blockState(0);
    la.enter(CWizardState::SetChirpLevel);
    EXPECT_EQ(std::vector<float>{1.0f}, la.commands());
}

} // namespace
} // namespace levelassisttest
} // namespace OV2
