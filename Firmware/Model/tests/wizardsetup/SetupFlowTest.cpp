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

namespace OV2 {
namespace wizardsetup {
namespace {

// Choices that resolve: two-way mains G2 (its HF input 4.5 dB down) with
// stereo subs GS, every band on the Brisk Studio S1.
class SetupApplyTest : public WizardSetupTest {
protected:
    void SetUp() override
    {
        WizardSetupTest::SetUp();
        store(
            tunings, "Tessik_Gamma_Pair_2026_01_01_10_00.xml",
            tuning(
                "Gamma", 2,
                cabinet("2Way", "Gamma", "G2", input("Type='HF'", "<Gain Level='-4.5'/>") + input("Type='LF'", ""), 2) +
                    cabinet("Subwoofer", "Gamma", "GS", input("Type='Sub' Impedance='8' Sensitivity='98'", ""), 1)));
        storeStudioAmps();
        startRig();
        rescan();
        setChoice("MainSpeaker", cabinetText("Tessik", "Gamma", "G2", false));
        setChoice("MainSpeakerMode", "2Way");
        setChoice("UsingSubSpeaker", "Yes");
        setChoice("SubSpeaker", cabinetText("Tessik", "Gamma", "GS", false, "Subwoofer"));
        setChoice("SubSpeakerMode", "Stereo");
        for (const std::string band : {"High", "Mid", "Low"}) {
            setChoice(band + "Amplifier", ampText("Brisk", "Studio", "S1"));
            probe->updateAmpSensitivitySV(band, true);
            probe->updateAmpLevelSV(band, true);
        }
    }

    // A speaker the tuning files do not hold.
    void chooseMissingSpeaker() { setChoice("MainSpeaker", cabinetText("Tessik", "Gamma", "G7", false)); }

    std::string crossover(const std::string& sv)
    {
        return rig->rig.get(*rig->rig.privateConsole, objecttest::ProductRig::svPath("Crossover", sv));
    }
    std::string storedChoice(const std::string& name)
    {
        return setupchoices::read(*stored->findSV(stored->findSV(name, Admin, true), Admin));
    }
};

TEST_F(SetupApplyTest, TheCheckingPagesPassOnTheirFirstTickAndShowChoicesThatDoNotResolve)
{
    using Timer = int (WizardProbe::*)(unsigned long);
    const std::pair<const char*, Timer> pages[] = {
        {"current settings", &WizardProbe::ConfirmCurrentSettings_WizardTimer},
        {"input", &WizardProbe::StartInput_WizardTimer},
        {"GEQ", &WizardProbe::StartGEQ_WizardTimer},
        {"speakers", &WizardProbe::StartSpeaker_WizardTimer},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.first);
        setChoice("MainSpeaker", cabinetText("Tessik", "Gamma", "G2", false));
        probe->UpdateError(0);
        EXPECT_EQ((probe->*page.second)(50), 1);
        EXPECT_EQ(probe->Error(), 0);

        chooseMissingSpeaker();
        EXPECT_EQ((probe->*page.second)(50), 1);
        EXPECT_EQ(probe->Error(), 1);
        EXPECT_EQ(wizardText(VellWizard::kLastLoadStatus), "Missing speaker : Tessik Gamma G7");
    }
    // The compressor's start page checks on entry.
    probe->UpdateError(0);
    probe->onEntry_StartCompressor();
    EXPECT_EQ(probe->Error(), 1);
}

TEST_F(SetupApplyTest, StartingNewWritesTheDefaultChoicesOnTheFirstTick)
{
    setChoice("InputMixing", "Mono");
    setChoice("UsingSubSpeaker", "Yes");
    EXPECT_EQ(probe->ConfirmStartNew_WizardTimer(50), 1);
    EXPECT_EQ(choice("InputMixing"), "Stereo");
    EXPECT_EQ(choice("UsingSubSpeaker"), "No");
    // The first amplifier in the database's order, with its lists filled.
    EXPECT_EQ(choice("HighAmplifier"), ampText("Ambrel", "Kelvo", "K2"));
    EXPECT_EQ(offered("HighAmplifierSensitivity"), (std::vector<PyxString>{"+4 dBu", "+9 dBu"}));
    EXPECT_EQ(choice("HighAmplifierSensitivity"), "+4 dBu");
    EXPECT_EQ(offered("LowAmplifierLevel"), (std::vector<PyxString>{"0"}));
}

TEST_F(SetupApplyTest, TheApplyPromptStartsWithYes)
{
    probe->findSV(VellWizard::kWizardChoice, Admin)->setValueFromString("No", Admin, true);
    probe->SetChoiceValue(0);
    probe->onEntry_PromptApplySetup();
    EXPECT_EQ(wizardText(VellWizard::kWizardChoice), "Yes");
}

TEST_F(SetupApplyTest, AfterAWholeOrSpeakerRunTheTuningIsLoadedAfterASectionRunOnlyTheChain)
{
    const std::string untouched = "0.0dB";
    struct Run {
        const char* name;
        void (WizardProbe::*start)();
        bool tuningLoaded;
    };
    const Run runs[] = {
        {"GEQ section", &WizardProbe::onEntry_StartGEQ, false},
        {"speaker section", &WizardProbe::onEntry_StartSpeaker, true},
        {"input section", &WizardProbe::onEntry_StartInput, false},
        {"whole setup", &WizardProbe::onEntry_StartSetupWizard, true},
        {"compressor section", &WizardProbe::onEntry_StartCompressor, false},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        (probe->*run.start)();
        setChoice("SubSpeakerMode", std::string(run.name) == "whole setup" ? "Mono" : "Stereo");
        EXPECT_EQ(probe->SetupApply_WizardTimer(50), 1);
        EXPECT_EQ(probe->Error(), 0) << wizardText(VellWizard::kLastLoadStatus);
        // Either way the applied choices are kept as the stored ones.
        EXPECT_EQ(storedChoice("SubSpeakerMode"), choice("SubSpeakerMode"));
        EXPECT_EQ(storedChoice("MainSpeaker"), choice("MainSpeaker"));
        if (run.tuningLoaded)
            EXPECT_NE(crossover("Band_1_Gain"), crossover("Band_2_Gain"));
        else
            EXPECT_EQ(crossover("Band_1_Gain"), crossover("Band_2_Gain"));
        // Back to the shipped gains for the next run.
        rig->rig.set(*rig->rig.privateConsole, objecttest::ProductRig::svPath("Crossover", "Band_1_Gain"),
                     crossover("Band_2_Gain"));
    }

    chooseMissingSpeaker();
    probe->SetupApply_WizardTimer(50);
    EXPECT_EQ(probe->Error(), 1);
    EXPECT_EQ(storedChoice("MainSpeaker"), cabinetText("Tessik", "Gamma", "G2", false));
}

} // namespace
} // namespace wizardsetup
} // namespace OV2
