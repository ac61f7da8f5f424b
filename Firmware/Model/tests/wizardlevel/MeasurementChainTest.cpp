// Level assist from end to end on the chain the wizard itself builds for a
// room measurement: the controller starts the section and answers over the
// console, the model's device tick drives the steps, and the test plays the
// level-assist block on the simulated DSP.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "tests/wizardlevel/LevelAssistRig.h"

namespace OV2 {
namespace levelassisttest {
namespace {

class MeasurementChain : public ::testing::Test {
protected:
    MeasurementChain() : la(0)
    {
        VellWizard::_tolvaneClient = &la.rig.client;
        std::lock_guard<std::mutex> hold(globalLock);
        // Level assist only, on the measuring chain of the shipped
        // three-way crossover.
        la.wizard.UpdateTunoraChoice(1);
        la.wizard.UpdateTunoraConfigLoaded(1);
    }
    ~MeasurementChain() override { VellWizard::_tolvaneClient = nullptr; }

    void write(const std::string& sv, const std::string& value)
    {
        const std::string reply = la.wizardRig.set(sv, value);
        ASSERT_EQ(std::string::npos, reply.find("error")) << reply;
    }
    std::string published() { return la.wizardRig.get("WizardState"); }
    // Device ticks until the published state changes; gives the new one.
    std::string tickUntilPublishedMoves(int most)
    {
        const std::string from = published();
        for (int n = 0; n < most && published() == from; ++n)
            la.wizardRig.tick();
        return published();
    }
    // One chirp of the block, judged by the wizard on its ticks.
    void playChirp(float adjust, float single)
    {
        la.blockState(0);
        la.wizardRig.tick();
        la.blockState(1);
        la.wizardRig.tick();
        la.readings(-60.0f, -35.0f);
        la.meter("Adjust Amount", adjust);
        la.meter("Single Speaker Adjust Amount", single);
        la.blockState(2);
        la.wizardRig.tick();
        la.blockState(0);
    }

    LevelAssistRig la;
};

TEST_F(MeasurementChain, TheWholeLevelAssistRunsOnTheWizardsOwnChain)
{
    ASSERT_EQ(4, la.wizard.m_CrossoverConfig.value);
    write("WizardState", "46");
    EXPECT_EQ("49", tickUntilPublishedMoves(30));

    // Microphone placed: every output plays and the search starts.
    la.blockState(0);
    write("WizardEvent", "Next");
    EXPECT_EQ("50", published());
    EXPECT_EQ("HighLeft HighRight MidLeft MidRight LowLeft LowRight", la.playing());
    EXPECT_EQ(1.0f, la.dsp("Level Assist Command"));
    playChirp(0.0f, 0.0f);
    EXPECT_EQ("57", tickUntilPublishedMoves(100));
    EXPECT_EQ(-59.0f, la.dsp("Chirp Gain"));

    // The mid left output is the reference; then every other output.
    EXPECT_EQ("MidLeft", la.playing());
    playChirp(0.0f, 1.0f);
    EXPECT_EQ("65", tickUntilPublishedMoves(100));
    const char* const matched[] = {"MidRight", "HighLeft", "HighRight", "LowLeft", "LowRight"};
    float adjust = -2.0f;
    for (const char* output : matched) {
        SCOPED_TRACE(output);
        EXPECT_EQ(output, la.playing());
        playChirp(adjust, 0.0f);
        for (int n = 0; n < 60 && la.state() == CWizardState::MatchReference && la.playing() == output; ++n)
            la.wizardRig.tick();
        // Trimmed to the reference, on the model and on the DSP's gain block.
        EXPECT_EQ(adjust, la.gain(output));
        adjust += 1.0f;
    }
    EXPECT_EQ(CWizardState::LevelAssistComplete, la.state());
    EXPECT_EQ(1, la.wizard.LevelAssistNewResults);
    EXPECT_EQ("0", la.wizardRig.get("LevelAssistOutput"));
    EXPECT_EQ(2.0f, la.rig.dspValue(kGainsObject, 6, "Gain"));
    EXPECT_EQ(-2.0, la.wizard.MidRightOutputTrim);
    EXPECT_EQ(2.0, la.wizard.LowRightOutputTrim);
}

TEST_F(MeasurementChain, ACancelFromTheControllerWaitsForTheBlockToStop)
{
    write("WizardState", "50");
    la.blockState(1);
    la.wizardRig.tick();
    write("WizardEvent", "Cancel");
    EXPECT_EQ("Idle", la.wizardRig.get("WizardEvent"));
    EXPECT_EQ(2.0f, la.dsp("Level Assist Command"));
    la.wizardRig.tick();
    EXPECT_EQ("50", published());
    la.blockState(0);
    EXPECT_EQ("49", tickUntilPublishedMoves(1));
}

} // namespace
} // namespace levelassisttest
} // namespace OV2
