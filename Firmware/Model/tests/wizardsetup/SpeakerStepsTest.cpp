// The speaker pages and the question whether subs are used: what they write
// into the choices and the chart's variables.
#include <gtest/gtest.h>

#include "tests/wizardsetup/WizardSetupRig.h"

namespace OV2 {
namespace wizardsetup {
namespace {

using Names = std::vector<PyxString>;

class SpeakerStepsTest : public WizardSetupTest {
protected:
    static std::string cabinetOf(const std::string& type, const std::string& model, unsigned inputs, bool powered)
    {
        std::string body;
        for (unsigned i = 0; i < inputs; ++i)
            body += input("Type='In" + std::to_string(i) + "' Impedance='8'", "");
        return "<Cabinet Type='" + type + "' Brand='Tessik' Series='Gamma' Model='" + model + "' InputCount='" +
               std::to_string(inputs) + "' Powered='" + (powered ? "True" : "False") + "'>" + body + "</Cabinet>";
    }

    void SetUp() override
    {
        WizardSetupTest::SetUp();
        // G1 one input, G2 two inputs, P1 and P2 powered two-input mains,
        // GS a sub, PS a powered sub.
        store(tunings, "Tessik_Gamma_Set_2026_01_01_10_00.xml",
              tuning("Gamma", 6,
                     cabinetOf("Passive", "G1", 1, false) + cabinetOf("2Way", "G2", 2, false) +
                         cabinetOf("2Way", "P1", 2, true) + cabinetOf("2Way", "P2", 2, true) +
                         cabinetOf("Subwoofer", "GS", 1, false) + cabinetOf("Subwoofer", "PS", 1, true)));
        startRig();
        rescan();
    }

    static std::string main(const std::string& model, bool powered = false)
    {
        return cabinetText("Tessik", "Gamma", model, powered);
    }
    static std::string sub(const std::string& model, bool powered = false)
    {
        return cabinetText("Tessik", "Gamma", model, powered, "Subwoofer");
    }
};

TEST_F(SpeakerStepsTest, PageEntryOffersTheDatabasesListsAndRemembersTheChoice)
{
    const Names mains = probe->getWizardInfo().mainSpeakerList;
    const Names subs = probe->getWizardInfo().subSpeakerList;
    ASSERT_EQ(mains.size(), 4u);
    ASSERT_EQ(subs.size(), 2u);
    setChoice("MainSpeaker", main("G2"));
    setChoice("SubSpeaker", sub("GS"));
    probe->onEntry_SelectMainSpeaker();
    probe->onEntry_SelectSubSpeaker();
    EXPECT_EQ(offered("MainSpeaker"), mains);
    EXPECT_EQ(offered("SubSpeaker"), subs);
    EXPECT_EQ(probe->previousMainSpeaker.Model, "G2");
    EXPECT_EQ(probe->previousSubSpeaker.Model, "GS");

    // A text that is no record leaves the remembered speaker.
    setChoice("MainSpeaker", "<Cabinet Model='G1'");
    setChoice("SubSpeaker", "");
    probe->onEntry_SelectMainSpeaker();
    probe->onEntry_SelectSubSpeaker();
    EXPECT_EQ(probe->previousMainSpeaker.Model, "G2");
    EXPECT_EQ(probe->previousSubSpeaker.Model, "GS");
}

struct MainCase {
    const char* name;
    std::string speaker;
    int32_t speaker2Way;
    const char* mode;
    int32_t powered;
};

TEST_F(SpeakerStepsTest, TheMainSpeakersInputsDecideWhetherAModeIsChosen)
{
    const MainCase cases[] = {
        {"one input", main("G1"), 0, "Passive", 0},
        {"two inputs", main("G2"), 1, "2Way", 0},
        {"powered, two inputs", main("P1", true), 1, "2Way", 1},
        {"unknown speaker", cabinetText("Tessik", "Gamma", "G9", false), 0, "Passive", 0},
        {"not a record", "G2", 0, "Passive", 0},
    };
    for (const MainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The user had chosen another mode earlier.
        setChoice("MainSpeakerMode", "2Way");
        setChoice("MainSpeaker", c.speaker);
        EXPECT_EQ(probe->SelectMainSpeaker_WizardNext(), 1);
        EXPECT_EQ(probe->Speaker2Way(), c.speaker2Way);
        EXPECT_EQ(choice("MainSpeakerMode"), c.mode);
        EXPECT_EQ(probe->MainSpeakerPowered(), c.powered);
    }
}

TEST_F(SpeakerStepsTest, AnotherPoweredSpeakerBringsItsBandsAmplifierChoicesBackToDefaults)
{
    // Main speaker: High band; sub speaker: Low band.
    setChoice("MainSpeaker", main("P1", true));
    setChoice("SubSpeaker", sub("PS", true));
    probe->onEntry_SelectMainSpeaker();
    probe->onEntry_SelectSubSpeaker();

    probe->highAmplifierChanged = 1;
    probe->lowAmplifierChanged = 1;
    probe->SelectMainSpeaker_WizardNext();
    probe->SelectSubSpeaker_WizardNext();
    EXPECT_EQ(probe->highAmplifierChanged, 0);
    EXPECT_EQ(probe->lowAmplifierChanged, 0);
    EXPECT_EQ(probe->SubSpeakerPowered(), 1);

    setChoice("MainSpeaker", main("P2", true));
    probe->SelectMainSpeaker_WizardNext();
    EXPECT_EQ(probe->highAmplifierChanged, 1);
    EXPECT_EQ(probe->lowAmplifierChanged, 0);

    // A passive speaker leaves the flags to the amplifier page.
    probe->highAmplifierChanged = 0;
    setChoice("MainSpeaker", main("G2"));
    setChoice("SubSpeaker", sub("GS"));
    probe->SelectMainSpeaker_WizardNext();
    probe->SelectSubSpeaker_WizardNext();
    EXPECT_EQ(probe->highAmplifierChanged, 0);
    EXPECT_EQ(probe->lowAmplifierChanged, 0);
    EXPECT_EQ(probe->MainSpeakerPowered(), 0);
    EXPECT_EQ(probe->SubSpeakerPowered(), 0);

    setChoice("SubSpeaker", cabinetText("Tessik", "Other", "PS", true, "Subwoofer"));
    probe->SelectSubSpeaker_WizardNext();
    EXPECT_EQ(probe->lowAmplifierChanged, 1);
}

struct SubsCase {
    const char* usingSubs;
    const char* mode;
    int32_t usingSubsVariable;
    int32_t setupMid;
    int32_t setupLow;
    // SubSpeakerPowered was 1 before.
    int32_t subPowered;
    const char* bridgeMode;
};

TEST_F(SpeakerStepsTest, SubsAndTheMainSpeakersModeDecideWhichBandsGetAnAmplifier)
{
    const SubsCase cases[] = {
        {"No", "Passive", 0, 0, 0, 0, "Stereo"},
        {"No", "2Way", 0, 0, 1, 0, "Stereo"},
        {"Yes", "Passive", 1, 0, 1, 1, "Bridged"},
        {"Yes", "2Way", 1, 1, 1, 1, "Bridged"},
    };
    for (const SubsCase& c : cases) {
        SCOPED_TRACE(std::string(c.usingSubs) + " / " + c.mode);
        setChoice("UsingSubSpeaker", c.usingSubs);
        setChoice("MainSpeakerMode", c.mode);
        setChoice("LowAmplifierBridgeMode", "Bridged");
        probe->SetSubSpeakerPoweredValue(1);
        probe->raiseAmplifierVariables();
        EXPECT_EQ(probe->PromptUsingSubs_WizardNext(), 1);
        EXPECT_EQ(probe->UsingSubs(), c.usingSubsVariable);
        EXPECT_EQ(probe->SetupMidAmp(), c.setupMid);
        EXPECT_EQ(probe->SetupLowAmp(), c.setupLow);
        EXPECT_EQ(probe->SubSpeakerPowered(), c.subPowered);
        EXPECT_EQ(choice("LowAmplifierBridgeMode"), c.bridgeMode);
        for (const char* band : {"High", "Mid", "Low"})
            EXPECT_EQ(probe->bandVariables(band), (std::vector<int32_t>{0, 0, 0})) << band;
        EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 0);
    }
}

} // namespace
} // namespace wizardsetup
} // namespace OV2
