// The real wizard object driven as the controller drives it: state and event
// writes over the console, from the speaker section's start page through the
// amplifier pages to the apply prompt.
#include <gtest/gtest.h>

#include "tests/wizardsetup/WizardSetupRig.h"

namespace OV2 {
namespace wizardsetup {
namespace {

class SetupDriveTest : public WizardSetupTest {
protected:
    static std::string cabinetOf(const std::string& type, const std::string& model, unsigned inputs)
    {
        std::string body;
        for (unsigned i = 0; i < inputs; ++i)
            body += input("Type='In" + std::to_string(i) + "' Impedance='8' Sensitivity='98'", "");
        return "<Cabinet Type='" + type + "' Brand='Tessik' Series='Gamma' Model='" + model + "' InputCount='" +
               std::to_string(inputs) + "'>" + body + "</Cabinet>";
    }

    void SetUp() override
    {
        WizardSetupTest::SetUp();
        store(tunings, "Tessik_Gamma_Pair_2026_01_01_10_00.xml",
              tuning("Gamma", 2, cabinetOf("2Way", "G2", 2) + cabinetOf("Subwoofer", "GS", 1)));
        storeStudioAmps();
        startRig();
    }

    std::string setWizard(const std::string& sv, const std::string& value) { return rig->set(sv, value); }
    std::string wizard(const std::string& sv) { return rig->get(sv); }
    std::string state() { return wizard("WizardState"); }
    void next() { setWizard("WizardEvent", "Next"); }
};

TEST_F(SetupDriveTest, FromTheSpeakerStartPageThroughTheAmplifierPagesToTheApplyPrompt)
{
    setChoice("MainSpeaker", cabinetText("Tessik", "Gamma", "G2", false));
    setChoice("MainSpeakerMode", "2Way");
    setChoice("UsingSubSpeaker", "Yes");
    setChoice("SubSpeaker", cabinetText("Tessik", "Gamma", "GS", false, "Subwoofer"));
    setChoice("SubSpeakerMode", "Stereo");
    setChoice("HighAmplifier", ampText("Brisk", "Studio", "S2"));
    setChoice("MidAmplifier", ampText("Brisk", "Studio", "S1"));
    setChoice("LowAmplifier", ampText("Ambrel", "Kelvo", "K2"));

    setWizard("WizardRunAll", "Setup");
    setWizard("WizardState", "12");
    EXPECT_EQ(WizardProbe::applyMode, 1);
    // The start page checks the choices on its first tick and passes.
    rig->tick();
    ASSERT_EQ(state(), "13") << wizard("LastLoadStatus");
    EXPECT_EQ(offered("MainSpeaker"), probe->getWizardInfo().mainSpeakerList);

    // Two inputs: the mode page follows.
    next();
    ASSERT_EQ(state(), "14");
    next();
    ASSERT_EQ(state(), "15");
    next();
    ASSERT_EQ(state(), "16");
    next();
    ASSERT_EQ(state(), "17");
    next();
    // Mains without their own amplifier: the High amplifier page.
    ASSERT_EQ(state(), "18");
    EXPECT_EQ(offered("HighAmplifier"), probe->getWizardInfo().ampList);

    // Two sensitivity entries: the sensitivity page; another sensitivity
    // brings its suggested level.
    next();
    ASSERT_EQ(state(), "20");
    setChoice("HighAmplifierSensitivity", "1.4V");
    next();
    ASSERT_EQ(state(), "21");
    EXPECT_EQ(choice("HighAmplifierLevel"), "-3");

    // Subs with two-way mains: the Mid band; one entry skips its sensitivity page.
    next();
    ASSERT_EQ(state(), "25");
    next();
    ASSERT_EQ(state(), "27");
    EXPECT_EQ(choice("MidAmplifierSensitivity"), "1V");

    // The Low band's Kelvo amplifier has its own pages.
    next();
    ASSERT_EQ(state(), "31");
    next();
    ASSERT_EQ(state(), "35");
    next();
    ASSERT_EQ(state(), "36");
    setChoice("LowAmplifierSensitivity", "+9 dBu");
    next();
    ASSERT_EQ(state(), "37");
    // K2 cannot bridge: no bridge page.
    EXPECT_EQ(choice("LowAmplifierBridgeMode"), "Stereo");
    setWizard("WizardChoice", "No");
    next();
    ASSERT_EQ(state(), "39");
    EXPECT_EQ(wizard("WizardChoice"), "Yes");

    // Back from the prompt: the last amplifier page shown.
    setWizard("WizardEvent", "Previous");
    EXPECT_EQ(state(), "37");
    EXPECT_EQ(probe->Error(), 0);
}

} // namespace
} // namespace wizardsetup
} // namespace OV2
