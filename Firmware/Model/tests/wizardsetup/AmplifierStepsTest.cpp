// The amplifier pages: what each step writes into the choices and the chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "tests/wizardsetup/WizardSetupRig.h"

namespace OV2 {
namespace wizardsetup {
namespace {

using Names = std::vector<PyxString>;
using Variables = std::vector<int32_t>;

// Runs the handlers of the amplifier, sensitivity and level pages and checks the choices, page
// variables and error state they leave. Entering an amplifier page remembers the current
// amplifier; Next compares it with the choice and sets a changed flag, which the level page later
// reads and clears. Entering and leaving a sensitivity page work as a similar pair around the
// sensitivity. The tests therefore call the handlers in page order and change a choice between
// entry and exit. SetUp only stores amplifier files; start() brings up the rig and scans them.
class AmplifierStepsTest : public WizardSetupTest {
protected:
    void SetUp() override
    {
        WizardSetupTest::SetUp();
        storeStudioAmps();
    }

    // Kept apart from SetUp so a test can add or remove amplifier files first: the lists reflect
    // the files present at the scan.
    void start()
    {
        startRig();
        rescan();
    }

    std::string s2 = ampText("Brisk", "Studio", "S2");
    std::string s1 = ampText("Brisk", "Studio", "S1");
    // The fallback record: an unlisted choice is replaced by it as long as the list holds it.
    std::string custom = ampText("Custom", "Custom", "Custom");
};

// --- Amplifier page entry ---------------------------------------------------------------

TEST_F(AmplifierStepsTest, PageEntryOffersTheAmplifierListAndRemembersTheChoice)
{
    start();
    const Names list = probe->getWizardInfo().ampList;
    ASSERT_EQ(list.size(), 5u);
    setChoice("HighAmplifier", s2);
    setChoice("MidAmplifier", s1);
    setChoice("LowAmplifier", s2);
    probe->onEntry_SelectHighAmplifier();
    probe->onEntry_SelectMidAmplifier();
    probe->onEntry_SelectLowAmplifier();
    for (const char* band : {"High", "Mid", "Low"}) {
        SCOPED_TRACE(band);
        EXPECT_EQ(offered(std::string(band) + "Amplifier"), list);
    }
    EXPECT_EQ(probe->previousHighAmplifier.Model, "S2");
    EXPECT_EQ(probe->previousMidAmplifier.Model, "S1");
    EXPECT_EQ(probe->previousLowAmplifier.Model, "S2");
    EXPECT_EQ(choice("HighAmplifier"), s2);
    EXPECT_EQ(probe->Error(), 0);
}

TEST_F(AmplifierStepsTest, PageEntryKeepsTheRememberedAmplifierWhenTheChoiceIsNoRecord)
{
    start();
    setChoice("HighAmplifier", s1);
    probe->onEntry_SelectHighAmplifier();
    // The text breaks off before the element closes, so no record can be parsed from it, although
    // it names S2. The remembered record must still be S1 after this entry.
    setChoice("HighAmplifier", "<AmplifierInfo Brand='Brisk' Model='S2'");
    probe->onEntry_SelectHighAmplifier();
    EXPECT_EQ(probe->previousHighAmplifier.Model, "S1");
    // Not a record the list holds: the user's own amplifier takes its place.
    EXPECT_EQ(choice("HighAmplifier"), custom);
}

// One choice before verifyAmplifier and the text it must hold afterwards; the two are equal when
// the list holds the amplifier.
struct VerifyCase {
    const char* name;
    std::string chosen;
    std::string expected;
};

TEST_F(AmplifierStepsTest, AnAmplifierTheListNoLongerHoldsBecomesTheUsersOwn)
{
    start();
    // Brand, series and model must all match exactly, including letter case: S2 in series Stage
    // and s2 in Studio both count as unlisted. Error stays 0 because the fallback is available.
    const VerifyCase cases[] = {
        {"listed", s1, s1},
        {"listed Custom", custom, custom},
        {"no longer listed", ampText("Brisk", "Studio", "S9"), custom},
        {"same brand and model, other series", ampText("Brisk", "Stage", "S2"), custom},
        {"letter case differs", ampText("Brisk", "Studio", "s2"), custom},
        {"not a record", "Brisk S2", custom},
    };
    for (const VerifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        setChoice("MidAmplifier", c.chosen);
        probe->verifyAmplifier("MidAmplifier");
        EXPECT_EQ(choice("MidAmplifier"), c.expected);
        EXPECT_EQ(probe->Error(), 0);
    }
}

TEST_F(AmplifierStepsTest, OnlyAnAmplifierCustomInBrandSeriesAndModelIsTheUsersOwn)
{
    std::filesystem::remove(amps + "/Custom_Custom_Custom_2026_01_01_10_00.xml");
    start();
    const std::string gone = ampText("Brisk", "Studio", "S9");
    // Each row has Custom in just two of the three fields, so none may serve as the fallback.
    const char* const partlyCustom[][3] = {
        {"Custom", "Other", "Custom"}, {"Custom", "Custom", "Other"}, {"Other", "Custom", "Custom"}};
    for (const auto& amp : partlyCustom) {
        SCOPED_TRACE(std::string(amp[0]) + " " + amp[1] + " " + amp[2]);
        // The folder is emptied for each row, so the list holds just the one partly custom
        // amplifier after the rescan.
        std::filesystem::remove_all(amps);
        std::filesystem::create_directories(amps);
        storeAmp(amp[0], amp[1], amp[2], "");
        rescan();
        // The previous row left the error at 1; without this reset the check below would pass on
        // that old value.
        probe->UpdateError(0);
        setChoice("HighAmplifier", gone);
        probe->verifyAmplifier("HighAmplifier");
        EXPECT_EQ(choice("HighAmplifier"), gone);
        EXPECT_EQ(probe->Error(), 1);
    }
}

TEST_F(AmplifierStepsTest, WithoutTheUsersOwnAmplifierAnUnlistedOneIsAnError)
{
    // Must happen before start(), or the scan would still list the fallback.
    std::filesystem::remove(amps + "/Custom_Custom_Custom_2026_01_01_10_00.xml");
    start();
    const std::string gone = ampText("Brisk", "Studio", "S9");
    setChoice("LowAmplifier", gone);
    probe->onEntry_SelectLowAmplifier();
    EXPECT_EQ(choice("LowAmplifier"), gone);
    EXPECT_EQ(wizardText(VellWizard::kLastLoadStatus), "Error: Brisk Studio S9 was not found and not defaulted");
    EXPECT_EQ(probe->Error(), 1);

    setChoice("LowAmplifier", "not a record");
    probe->verifyAmplifier("LowAmplifier");
    // Brand, series and model are empty for text that is no record, but the spaces between them
    // stay, which gives four spaces after the colon.
    EXPECT_EQ(wizardText(VellWizard::kLastLoadStatus), "Error:    was not found and not defaulted");
}

// --- Amplifier choice (Next) -------------------------------------------------------------

struct ChoiceCase {
    const char* name;
    std::string amplifier;
    // Custom, UsingKelvo, Adjust
    Variables variables;
    // A new amplifier without sensitivity entries has no first one to select.
    bool throws;
};

TEST_F(AmplifierStepsTest, TheChosenAmplifierPicksTheFollowingPages)
{
    // Two entries in the Kelvo series show that the series decides before the entry count:
    // UsingKelvo is 1 and Adjust stays 0, whereas S2 with two entries gets Adjust 1.
    storeAmp("Brisk", "Kelvo", "K4",
             setting("Sensitivity='1V'", "<Data Selection='0'/>") +
                 setting("Sensitivity='2V'", "<Data Selection='0'/>"));
    start();
    const ChoiceCase cases[] = {
        {"two entries", s2, {0, 0, 1}, false},
        {"one entry", s1, {0, 0, 0}, false},
        {"no entries", ampText("Brisk", "Studio", "S0"), {0, 0, 0}, true},
        {"Kelvo series with two entries", ampText("Brisk", "Kelvo", "K4"), {0, 1, 0}, false},
        {"Custom brand", custom, {1, 0, 0}, false},
        {"Custom brand wins over the Kelvo series", ampText("Custom", "Kelvo", "K4"), {1, 0, 0}, false},
    };
    using Next = int (WizardProbe::*)();
    const std::pair<const char*, Next> bands[] = {{"High", &WizardProbe::SelectHighAmplifier_WizardNext},
                                                  {"Mid", &WizardProbe::SelectMidAmplifier_WizardNext},
                                                  {"Low", &WizardProbe::SelectLowAmplifier_WizardNext}};
    for (const auto& band : bands) {
        for (const ChoiceCase& c : cases) {
            SCOPED_TRACE(std::string(band.first) + ": " + c.name);
            // Puts the variables into a known state, so no row passes on what the row before it
            // wrote.
            probe->raiseAmplifierVariables();
            setChoice(std::string(band.first) + "Amplifier", c.amplifier);
            if (c.throws)
                EXPECT_THROW((probe->*band.second)(), std::out_of_range);
            else
                EXPECT_EQ((probe->*band.second)(), 1);
            // Checked after the throwing row as well: the variables are already written when
            // selecting the first sensitivity fails.
            EXPECT_EQ(probe->bandVariables(band.first), c.variables);
        }
    }
}

TEST_F(AmplifierStepsTest, OnlyTheLowChoiceClearsTheBridgeQuestionAndACustomLowAmplifierRunsStereo)
{
    start();
    setChoice("LowAmplifierBridgeMode", "Bridged");
    probe->raiseAmplifierVariables();
    setChoice("HighAmplifier", custom);
    probe->SelectHighAmplifier_WizardNext();
    // Still raised: the High handler leaves the bridge question alone even for a Custom amplifier.
    EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 1);
    EXPECT_EQ(choice("LowAmplifierBridgeMode"), "Bridged");

    setChoice("LowAmplifier", s2);
    // For a listed amplifier the question is cleared but the mode stays Bridged; the Custom one
    // below also resets the mode to Stereo.
    probe->SelectLowAmplifier_WizardNext();
    EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 0);
    EXPECT_EQ(choice("LowAmplifierBridgeMode"), "Bridged");

    setChoice("LowAmplifier", custom);
    probe->SelectLowAmplifier_WizardNext();
    EXPECT_EQ(choice("LowAmplifierBridgeMode"), "Stereo");
}

TEST_F(AmplifierStepsTest, TheSameAmplifierKeepsTheUsersSensitivityAnotherStartsAtItsFirst)
{
    start();
    setChoice("HighAmplifier", s2);
    probe->onEntry_SelectHighAmplifier();
    probe->SelectHighAmplifier_WizardNext();
    EXPECT_EQ(probe->highAmplifierChanged, 0);
    setChoice("HighAmplifierSensitivity", "1.4V");

    // Back on the page, the same amplifier again.
    probe->onEntry_SelectHighAmplifier();
    probe->SelectHighAmplifier_WizardNext();
    EXPECT_EQ(probe->highAmplifierChanged, 0);
    EXPECT_EQ(choice("HighAmplifierSensitivity"), "1.4V");

    // Another amplifier: its first sensitivity at once.
    probe->onEntry_SelectHighAmplifier();
    // The choice changes after entry, so the remembered S2 differs from S1 when Next compares
    // them.
    setChoice("HighAmplifier", s1);
    probe->SelectHighAmplifier_WizardNext();
    EXPECT_EQ(probe->highAmplifierChanged, 1);
    EXPECT_EQ(offered("HighAmplifierSensitivity"), (Names{"1V"}));
    EXPECT_EQ(choice("HighAmplifierSensitivity"), "1V");

    // Only a difference in the series counts too.
    probe->previousHighAmplifier.Series = "Stage";
    probe->SelectHighAmplifier_WizardNext();
    EXPECT_EQ(probe->highAmplifierChanged, 1);
}

// --- Sensitivity and level pages ------------------------------------------------------------

TEST_F(AmplifierStepsTest, LeavingTheSensitivityPageWithAnotherSensitivitySuggestsItsLevel)
{
    start();
    setChoice("HighAmplifier", s2);
    probe->updateAmpSensitivitySV("High", true);

    using Page = void (WizardProbe::*)();
    const std::pair<Page, Page> pages[] = {
        {&WizardProbe::onEntry_SelectHighAmplifierSensitivity, &WizardProbe::onExit_SelectHighAmplifierSensitivity},
        {&WizardProbe::onEntry_SelectHighAmplifierMaxAnalogInputKelvo,
         &WizardProbe::onExit_SelectHighAmplifierMaxAnalogInputKelvo}};
    for (const auto& page : pages) {
        setChoice("HighAmplifierSensitivity", "0.775V");
        // Brings back 0, -6 and -12. The first round ends on the list of 1.4V, which has no -12 to
        // choose.
        probe->updateAmpLevelSV("High", false);
        setChoice("HighAmplifierLevel", "-12");
        (probe->*page.first)();
        EXPECT_EQ(probe->previousHighSensitivity, "0.775V");
        // Unchanged: the user's level stays.
        (probe->*page.second)();
        EXPECT_EQ(choice("HighAmplifierLevel"), "-12");

        (probe->*page.first)();
        // Changed between entry and exit, so exit sees 1.4V against the remembered 0.775V and
        // refreshes the levels with the suggested -3.
        setChoice("HighAmplifierSensitivity", "1.4V");
        (probe->*page.second)();
        EXPECT_EQ(offered("HighAmplifierLevel"), (Names{"0", "-3"}));
        EXPECT_EQ(choice("HighAmplifierLevel"), "-3");
    }
}

TEST_F(AmplifierStepsTest, TheLevelPageSuggestsALevelOnlyForAChangedAmplifierAndClearsTheFlag)
{
    start();
    using Page = void (WizardProbe::*)();
    const std::pair<const char*, Page> pages[] = {
        {"High", &WizardProbe::onEntry_SelectHighAmplifierLevel},
        {"High", &WizardProbe::onEntry_SelectHighAmplifierSensitivityKelvo},
        {"Mid", &WizardProbe::onEntry_SelectMidAmplifierLevel},
    };
    for (const auto& page : pages) {
        const std::string band = page.first;
        SCOPED_TRACE(band);
        int32_t& changed = band == "High" ? probe->highAmplifierChanged : probe->midAmplifierChanged;
        setChoice(band + "Amplifier", s2);
        probe->updateAmpSensitivitySV(band, true);
        probe->updateAmpLevelSV(band, false);
        // The value -12 is neither the first level nor the suggested -6, so either kind of
        // overwrite would show.
        setChoice(band + "AmplifierLevel", "-12");

        changed = 0;
        (probe->*page.second)();
        EXPECT_EQ(choice(band + "AmplifierLevel"), "-12");
        EXPECT_EQ(offered(band + "AmplifierLevel"), (Names{"0", "-6", "-12"}));

        changed = 1;
        (probe->*page.second)();
        EXPECT_EQ(choice(band + "AmplifierLevel"), "-6");
        // The page uses the flag up, so entering it again would keep whatever level the user picks
        // next.
        EXPECT_EQ(changed, 0);
    }
}

// --- Powered speakers ----------------------------------------------------------------------

class PoweredAmplifierTest : public AmplifierStepsTest {
protected:
    // The powered amplifiers are stored before start(), which scans them together with the studio
    // ones. The last argument of storeAmp marks a record as powered.
    void SetUp() override
    {
        AmplifierStepsTest::SetUp();
        storeAmp("Tessik", "Alpha", "PA12",
                 setting("Sensitivity='0dBu' SuggestedSelection='0'", "<Data Selection='0'/>") +
                     setting("Sensitivity='+4dBu' SuggestedSelection='0'", "<Data Selection='0'/>"),
                 true);
        storeAmp("Tessik", "Alpha", "PS18",
                 setting("Sensitivity='0dBu' SuggestedSelection='0'", "<Data Selection='0'/>") +
                     setting("Sensitivity='+6dBu' SuggestedSelection='0'", "<Data Selection='0'/>"),
                 true);
        start();
    }

    std::string pa12 = ampText("Tessik", "Alpha", "PA12", true);
    std::string ps18 = ampText("Tessik", "Alpha", "PS18", true);
};

TEST_F(PoweredAmplifierTest, APoweredSpeakerBringsItsOwnAmplifier)
{
    // The powered records form a separate list in the wizard info; a powered page offers one entry
    // of it, the one with the speaker's brand, series and model.
    ASSERT_EQ(probe->getWizardInfo().poweredAmpList, (Names{pa12, ps18}));
    setChoice("MainSpeaker", cabinetText("Tessik", "Alpha", "PA12", true));
    setChoice("SubSpeaker", cabinetText("Tessik", "Alpha", "PS18", true, "Subwoofer"));
    setChoice("HighAmplifier", s2);
    setChoice("LowAmplifier", s2);
    probe->raiseAmplifierVariables();
    // The flags differ between the bands: with 1, High goes to its first sensitivity; with 0, Low
    // keeps the one chosen.
    probe->highAmplifierChanged = 1;
    probe->lowAmplifierChanged = 0;
    setChoice("HighAmplifierSensitivity", "1");
    // Index 1 survives the change of list: it comes out as +6dBu once the two names of PS18 are
    // offered.
    setChoice("LowAmplifierSensitivity", "1");

    // Another main speaker: its amplifier's first sensitivity.
    probe->onEntry_PoweredHighAmplifier();
    EXPECT_EQ(choice("HighAmplifier"), pa12);
    EXPECT_EQ(offered("HighAmplifier"), (Names{pa12}));
    EXPECT_EQ(offered("HighAmplifierSensitivity"), (Names{"0dBu", "+4dBu"}));
    EXPECT_EQ(choice("HighAmplifierSensitivity"), "0dBu");
    EXPECT_EQ(probe->bandVariables("High"), (Variables{0, 0, 0}));
    // The High page leaves the bridge question raised; it is the Low page that clears it further
    // down.
    EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 1);

    probe->onEntry_PoweredLowAmplifier();
    EXPECT_EQ(choice("LowAmplifier"), ps18);
    EXPECT_EQ(offered("LowAmplifier"), (Names{ps18}));
    // The same sub as before: the user's sensitivity stays.
    EXPECT_EQ(offered("LowAmplifierSensitivity"), (Names{"0dBu", "+6dBu"}));
    EXPECT_EQ(choice("LowAmplifierSensitivity"), "+6dBu");
    EXPECT_EQ(probe->bandVariables("Low"), (Variables{0, 0, 0}));
    EXPECT_EQ(probe->SetupLowAmpBridgeMode(), 0);
    EXPECT_EQ(probe->Error(), 0);
}

TEST_F(PoweredAmplifierTest, APoweredSpeakerWithoutAmplifierDataIsAnError)
{
    // PA15 is a powered speaker for which no amplifier file was stored, only PA12 and PS18.
    setChoice("MainSpeaker", cabinetText("Tessik", "Alpha", "PA15", true));
    setChoice("HighAmplifier", s2);
    probe->highAmplifierChanged = 1;
    probe->onEntry_PoweredHighAmplifier();
    EXPECT_EQ(wizardText(VellWizard::kLastLoadStatus), "Error: Tessik Alpha PA15 was not found.");
    EXPECT_EQ(probe->Error(), 1);
    // The failed lookup leaves the earlier amplifier in place, so the refresh below still has S2
    // to read.
    EXPECT_EQ(choice("HighAmplifier"), s2);
    // The band's sensitivity list is still refreshed.
    EXPECT_EQ(offered("HighAmplifierSensitivity"), (Names{"0.775V", "1.4V"}));
}

} // namespace
} // namespace wizardsetup
} // namespace OV2
