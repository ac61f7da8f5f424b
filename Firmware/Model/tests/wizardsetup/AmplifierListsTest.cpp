// A band's sensitivity and level lists follow its chosen amplifier.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "exceptions/Exceptions.h"
#include "tests/wizardsetup/WizardSetupRig.h"

namespace OV2 {
namespace wizardsetup {
namespace {

using Names = std::vector<PyxString>;

// Refreshes a band's sensitivity and level lists through the wizard probe and compares the offered
// names, the highest index and the selected choice. The sensitivity list comes from the band's
// amplifier record, and the level list from the sensitivity selected in it, so the tests refresh
// sensitivity before level. The boolean argument decides whether a refresh also selects a default
// or leaves the choice as it is. SetUp stores the amplifiers before it starts the rig and scans.
class AmplifierListsTest : public WizardSetupTest {
protected:
    void SetUp() override
    {
        WizardSetupTest::SetUp();
        storeStudioAmps();
        startRig();
        rescan();
    }
};

struct SensitivityCase {
    const char* name;
    std::string amplifier;
    Names sensitivities;
    // The levels of the first sensitivity and the one it suggests.
    Names levels;
    // Given as the level's text, not its index: S2 suggests -6, the second of its three levels.
    const char* suggested;
};

TEST_F(AmplifierListsTest, DefaultsOfferTheAmplifiersEntriesAndSelectTheFirstAndItsSuggestedLevel)
{
    const SensitivityCase cases[] = {
        {"two entries", ampText("Brisk", "Studio", "S2"), {"0.775V", "1.4V"}, {"0", "-6", "-12"}, "-6"},
        {"one entry", ampText("Brisk", "Studio", "S1"), {"1V"}, {"0"}, "0"},
        {"entries named by their maximum input", ampText("Ambrel", "Kelvo", "K2"), {"+4 dBu", "+9 dBu"}, {"0"}, "0"},
    };
    for (const std::string band : {"High", "Mid", "Low"}) {
        for (const SensitivityCase& c : cases) {
            SCOPED_TRACE(band + ": " + c.name);
            setChoice(band + "Amplifier", c.amplifier);
            // Sensitivity goes first, because the level refresh reads the sensitivity selected
            // here.
            probe->updateAmpSensitivitySV(band, true);
            probe->updateAmpLevelSV(band, true);
            EXPECT_EQ(offered(band + "AmplifierSensitivity"), c.sensitivities);
            // The maximum is the last valid index, so two names give 1 and a single name gives 0.
            EXPECT_EQ(maximum(band + "AmplifierSensitivity"), c.sensitivities.size() - 1);
            EXPECT_EQ(choice(band + "AmplifierSensitivity"), c.sensitivities.front());
            EXPECT_EQ(offered(band + "AmplifierLevel"), c.levels);
            EXPECT_EQ(maximum(band + "AmplifierLevel"), c.levels.size() - 1);
            EXPECT_EQ(choice(band + "AmplifierLevel"), c.suggested);
        }
    }
}

TEST_F(AmplifierListsTest, WithoutDefaultsTheListsChangeAndTheChoicesStay)
{
    setChoice("HighAmplifier", ampText("Brisk", "Studio", "S2"));
    probe->updateAmpSensitivitySV("High", true);
    probe->updateAmpLevelSV("High", true);
    // Both choices differ from the defaults, 0.775V and -6, so a refresh that selected anything
    // would show.
    setChoice("HighAmplifierSensitivity", "1.4V");
    setChoice("HighAmplifierLevel", "0");

    probe->updateAmpSensitivitySV("High", false);
    probe->updateAmpLevelSV("High", false);
    EXPECT_EQ(choice("HighAmplifierSensitivity"), "1.4V");
    EXPECT_EQ(offered("HighAmplifierLevel"), (Names{"0", "-3"}));
    EXPECT_EQ(maximum("HighAmplifierLevel"), 1u);
    EXPECT_EQ(choice("HighAmplifierLevel"), "0");

    // Defaults for the level alone: the suggestion of the chosen sensitivity.
    probe->updateAmpLevelSV("High", true);
    EXPECT_EQ(choice("HighAmplifierLevel"), "-3");
}

TEST_F(AmplifierListsTest, AnAmplifierWithoutEntriesOffersNothingAndHasNoDefault)
{
    setChoice("MidAmplifier", ampText("Brisk", "Studio", "S2"));
    probe->updateAmpSensitivitySV("Mid", true);
    for (const std::string& amplifier : {ampText("Brisk", "Studio", "S0"), ampText("Nobody", "Known", "X1")}) {
        SCOPED_TRACE(amplifier);
        setChoice("MidAmplifier", amplifier);
        // No default is asked for here, so the empty list can be checked before the call that
        // throws for lack of a first entry.
        probe->updateAmpSensitivitySV("Mid", false);
        EXPECT_TRUE(offered("MidAmplifierSensitivity").empty());
        EXPECT_EQ(maximum("MidAmplifierSensitivity"), 0u);
        EXPECT_THROW(probe->updateAmpSensitivitySV("Mid", true), std::out_of_range);
    }
}

TEST_F(AmplifierListsTest, AnAmplifierTextThatIsNoRecordChangesNothing)
{
    setChoice("LowAmplifier", ampText("Brisk", "Studio", "S2"));
    probe->updateAmpSensitivitySV("Low", true);
    probe->updateAmpLevelSV("Low", true);
    setChoice("LowAmplifierSensitivity", "1.4V");
    // The levels of 1.4V must be offered before -3 is chosen, as 0.775V has only 0, -6 and -12.
    probe->updateAmpLevelSV("Low", false);
    setChoice("LowAmplifierLevel", "-3");

    // The element is left unclosed, so it does not parse. Even with defaults requested, the
    // refreshes leave lists and choices alone.
    setChoice("LowAmplifier", "<AmplifierInfo Brand='Brisk'");
    probe->updateAmpSensitivitySV("Low", true);
    probe->updateAmpLevelSV("Low", true);
    EXPECT_EQ(offered("LowAmplifierSensitivity"), (Names{"0.775V", "1.4V"}));
    EXPECT_EQ(choice("LowAmplifierSensitivity"), "1.4V");
    EXPECT_EQ(offered("LowAmplifierLevel"), (Names{"0", "-3"}));
    EXPECT_EQ(choice("LowAmplifierLevel"), "-3");
}

TEST_F(AmplifierListsTest, ASensitivityThatNamesNoEntryOffersNoLevels)
{
    setChoice("HighAmplifier", ampText("Brisk", "Studio", "S2"));
    probe->updateAmpSensitivitySV("High", true);
    // Index 2 is beyond the two names: the text names no entry.
    dynamic_cast<SV<uint32_t>&>(choiceSV("HighAmplifierSensitivity")).setMax(5);
    // The refresh for S2 left the maximum at 1, so it was raised to put 2 in range.
    setChoice("HighAmplifierSensitivity", "2");
    probe->updateAmpLevelSV("High", true);
    EXPECT_TRUE(offered("HighAmplifierLevel").empty());
    EXPECT_EQ(maximum("HighAmplifierLevel"), 0u);
}

TEST_F(AmplifierListsTest, TheLevelsComeFromTheDataTheSensitivityRefreshLoaded)
{
    // A fresh database knows the amplifier but has not loaded its data.
    probe->getWizardInfo().ampData.clear();
    setChoice("HighAmplifier", ampText("Brisk", "Studio", "S2"));
    // The choice is written as an index, which becomes 0.775V once the names are loaded.
    setChoice("HighAmplifierSensitivity", "0");
    // A level refresh does not load amplifier data itself, so it finds no levels until the
    // sensitivity refresh has run.
    probe->updateAmpLevelSV("High", false);
    EXPECT_TRUE(offered("HighAmplifierLevel").empty());
    probe->updateAmpSensitivitySV("High", false);
    probe->updateAmpLevelSV("High", false);
    EXPECT_EQ(offered("HighAmplifierLevel"), (Names{"0", "-6", "-12"}));
}

TEST_F(AmplifierListsTest, MissingStoresAndSVsOfAnotherClassAreErrors)
{
    // "HighAmplifierSensitivityX" is no choice; "MainSpeakerMode" is no number.
    EXPECT_THROW(probe->updateAmpSensitivitySV("Nowhere", true), BadSVException);
    setChoice("HighAmplifier", ampText("Brisk", "Studio", "S2"));
    // The SV exists, so the failure is the cast to a numeric choice and not the lookup.
    EXPECT_THROW(probe->verifyAmplifier("MainSpeakerMode"), std::bad_cast);

    // A wizard outside any node has no choices beside it.
    EXPECT_THROW(wizard.updateAmpSensitivitySV("High", true), ParentPoNotSetException);

    // Done last, since the checks above need the choices that are removed here.
    rig->rig.node().findVD(0, Admin)->removeChildPO(choices->getObjectId());
    choices = nullptr;
    EXPECT_THROW(probe->updateAmpSensitivitySV("High", true), BadObjectException);
}

} // namespace
} // namespace wizardsetup
} // namespace OV2
