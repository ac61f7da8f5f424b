// Whether the Low amplifier may run bridged into the chosen sub speaker.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/wizardsetup/WizardSetupRig.h"

namespace OV2 {
namespace wizardsetup {
namespace {

// Sets up a main speaker, a sub and three band amplifiers and checks whether the Low amplifier may
// be bridged. SetUp stores one speaker series per sub impedance and one amplifier per combination
// of bridge ratings, then starts the rig and scans. choose() fills in the choices for one series
// and amplifier and raises the bridge question with the mode at Bridged. A check or page entry
// that refuses bridging then shows up as the question at 0 and the mode at Stereo.
class BridgingTest : public WizardSetupTest {
protected:
    void SetUp() override
    {
        WizardSetupTest::SetUp();
        // One pair file per sub impedance: main "M" and sub "S" of the series.
        for (const char* impedance : {"3.9", "4", "6", "8", "12"}) {
            std::string series = std::string("Imp") + impedance;
            // The dot is dropped, so 3.9 gives the series Imp39, the name the cases use.
            series.erase(std::remove(series.begin(), series.end(), '.'), series.end());
            store(
                tunings, "Tessik_" + series + "_Pair_2026_01_01_10_00.xml",
                tuning(series, 2,
                       cabinet("2Way", series, "M", input("Type='HF'", "") + input("Type='LF'", ""), 2) +
                           cabinet("Subwoofer", series, "S",
                                   input(std::string("Type='Sub' Impedance='") + impedance + "' Sensitivity='98'", ""),
                                   1)));
        }
        const std::pair<const char*, const char*> bridges[] = {{"B8", "Bridge8Ohms='True'"},
                                                               {"B4", "Bridge4Ohms='True'"},
                                                               {"B48", "Bridge4Ohms='True' Bridge8Ohms='True'"},
                                                               {"BN", ""}};
        for (const auto& amp : bridges)
            storeAmp("Brisk", "Bridge", amp.first,
                     setting(std::string("Sensitivity='1V' SuggestedSelection='0' ") + amp.second,
                             "<Data Selection='0' Gain='20' MaxInput='10'/>"));
        storeAmp("Custom", "Custom", "Custom", setting("Sensitivity='1V'", "<Data Selection='0'/>"));
        startRig();
        rescan();
    }

    // Choices that resolve: two-way mains of the series with stereo subs,
    // every band driven by the amplifier.
    void choose(const std::string& series, const std::string& amp)
    {
        setChoice("MainSpeaker", cabinetText("Tessik", series, "M", false));
        setChoice("MainSpeakerMode", "2Way");
        setChoice("UsingSubSpeaker", "Yes");
        setChoice("SubSpeaker", cabinetText("Tessik", series, "S", false, "Subwoofer"));
        setChoice("SubSpeakerMode", "Stereo");
        for (const std::string band : {"High", "Mid", "Low"}) {
            setChoice(band + "Amplifier", ampText("Brisk", "Bridge", amp));
            // The default sensitivity is selected first; the entry it points at carries the bridge
            // ratings and the levels.
            probe->updateAmpSensitivitySV(band, true);
            probe->updateAmpLevelSV(band, true);
        }
        setChoice("LowAmplifierBridgeMode", "Bridged");
        // Starts from allowed, so a refusal has to change both values to be seen.
        probe->SetSetupLowAmpBridgeModeValue(1);
    }
};

struct BridgeCase {
    const char* series;
    const char* amp;
    bool allowed;
};

TEST_F(BridgingTest, TheSubsImpedanceAndTheAmplifiersBridgeRatingsDecide)
{
    // Bridging is allowed in these rows when the sub's impedance reaches at least one of the
    // amplifier's ratings: 12 ohms passes a 4 ohm rating and 6 passes B48 through its 4 ohm one,
    // while 6 fails an 8 ohm rating and 3.9 fails both. BN has no rating and fails even at 8.
    const BridgeCase cases[] = {
        {"Imp8", "B8", true},  {"Imp6", "B8", false}, {"Imp4", "B4", true}, {"Imp39", "B48", false},
        {"Imp8", "BN", false}, {"Imp12", "B4", true}, {"Imp6", "B4", true}, {"Imp8", "B48", true},
        {"Imp4", "B8", false}, {"Imp6", "B48", true},
    };
    for (const BridgeCase& c : cases) {
        SCOPED_TRACE(std::string(c.series) + " " + c.amp);
        choose(c.series, c.amp);
        probe->checkLowAmpBridging();
        EXPECT_EQ(probe->SetupLowAmpBridgeMode(), c.allowed ? 1 : 0);
        EXPECT_EQ(choice("LowAmplifierBridgeMode"), c.allowed ? "Bridged" : "Stereo");
        EXPECT_EQ(probe->Error(), 0);
    }
}

TEST_F(BridgingTest, APoweredSubNoSubsOrTheUsersOwnAmplifierRunStereo)
{
    // Each row overrides a single choice, given as SV name and value. Imp8 with B48 is otherwise
    // allowed, so the overridden choice alone turns the answer to Stereo.
    const std::pair<const char*, std::pair<const char*, std::string>> cases[] = {
        {"powered sub", {"SubSpeaker", cabinetText("Tessik", "Imp8", "S", true, "Subwoofer")}},
        {"no subs", {"UsingSubSpeaker", "No"}},
        {"the user's own amplifier", {"LowAmplifier", ampText("Custom", "Custom", "Custom")}},
        {"no amplifier record", {"LowAmplifier", "<AmplifierInfo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The choices are filled in again, because the row before has replaced one of them.
        choose("Imp8", "B48");
        setChoice(c.second.first, c.second.second);
        probe->checkLowAmpBridging();
        EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 0);
        EXPECT_EQ(choice("LowAmplifierBridgeMode"), "Stereo");
    }
}

TEST_F(BridgingTest, TheLowLevelPagesAskTheBridgeQuestion)
{
    using Page = void (WizardProbe::*)();
    for (Page page :
         {&WizardProbe::onEntry_SelectLowAmplifierLevel, &WizardProbe::onEntry_SelectLowAmplifierSensitivityKelvo}) {
        choose("Imp8", "B8");
        // The question was raised by choose(); lowering it shows that the page itself puts it back
        // to 1.
        probe->SetSetupLowAmpBridgeModeValue(0);
        (probe->*page)();
        EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 1);
        choose("Imp6", "B8");
        (probe->*page)();
        EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 0);
        EXPECT_EQ(choice("LowAmplifierBridgeMode"), "Stereo");
    }
    // The other bands' level pages do not.
    choose("Imp6", "B8");
    // Imp6 with B8 would be refused, so a Mid or High page that ran the check would leave 0 and
    // Stereo.
    probe->onEntry_SelectMidAmplifierLevel();
    probe->onEntry_SelectHighAmplifierLevel();
    EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 1);
    EXPECT_EQ(choice("LowAmplifierBridgeMode"), "Bridged");
}

} // namespace
} // namespace wizardsetup
} // namespace OV2
