// The setup flow's own pages: the timed start and complete pages, the start
// pages of the sections and how they choose what the apply page does.
#include <gtest/gtest.h>

#include "tests/wizardsetup/WizardSetupRig.h"

namespace OV2 {
namespace wizardsetup {
namespace {

class SetupFlowTest : public WizardSetupTest {
protected:
    void SetUp() override
    {
        WizardSetupTest::SetUp();
        startRig();
    }
};

TEST_F(SetupFlowTest, TimedPagesPassOnceMoreThanASecondHasGathered)
{
    using Entry = void (WizardProbe::*)();
    using Timer = int (WizardProbe::*)(unsigned long);
    const std::pair<Entry, Timer> pages[] = {
        {&WizardProbe::onEntry_StartSetupWizard, &WizardProbe::StartSetupWizard_WizardTimer},
        {&WizardProbe::onEntry_SetupComplete, &WizardProbe::SetupComplete_WizardTimer},
    };
    for (const auto& page : pages) {
        WizardProbe::setupDuration = 300;
        (probe->*page.first)();
        // Twenty ticks make exactly a second: not yet.
        for (int tick = 1; tick <= 20; ++tick)
            ASSERT_EQ((probe->*page.second)(50), 0) << tick;
        EXPECT_EQ((probe->*page.second)(50), 1);
        EXPECT_EQ(WizardProbe::setupDuration, 0u);

        EXPECT_EQ((probe->*page.second)(999), 0);
        (probe->*page.first)();
        EXPECT_EQ((probe->*page.second)(999), 0);
        EXPECT_EQ((probe->*page.second)(2), 1);
    }
}

struct StartCase {
    const char* name;
    void (WizardProbe::*entry)();
    int applyMode;
    bool resetsDuration;
    int32_t inputOnly;
    int32_t geqOnly;
};

TEST_F(SetupFlowTest, TheStartPagePassedLastDecidesWhatTheApplyPageDoes)
{
    const StartCase cases[] = {
        {"whole setup", &WizardProbe::onEntry_StartSetupWizard, 1, true, 0, 0},
        {"input", &WizardProbe::onEntry_StartInput, 0, true, 1, 0},
        {"speakers", &WizardProbe::onEntry_StartSpeaker, 1, true, 0, 0},
        {"GEQ", &WizardProbe::onEntry_StartGEQ, 0, true, 0, 1},
        {"speakers again", &WizardProbe::onEntry_StartSpeaker, 1, true, 0, 0},
        {"compressor", &WizardProbe::onEntry_StartCompressor, 0, false, 0, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        probe->SetInputOnlyValue(0);
        probe->SetGEQOnlyValue(0);
        WizardProbe::applyMode = 1 - c.applyMode;
        WizardProbe::setupDuration = 700;
        (probe->*c.entry)();
        EXPECT_EQ(WizardProbe::applyMode, c.applyMode);
        EXPECT_EQ(WizardProbe::setupDuration, c.resetsDuration ? 0u : 700u);
        EXPECT_EQ(probe->InputOnly(), c.inputOnly);
        EXPECT_EQ(probe->GEQOnly(), c.geqOnly);
    }
    // The confirm pages start their own count too.
    for (auto entry : {&WizardProbe::onEntry_ConfirmStartNew, &WizardProbe::onEntry_ConfirmCurrentSettings}) {
        WizardProbe::setupDuration = 700;
        (probe->*entry)();
        EXPECT_EQ(WizardProbe::setupDuration, 0u);
    }
}

} // namespace
} // namespace wizardsetup
} // namespace OV2
