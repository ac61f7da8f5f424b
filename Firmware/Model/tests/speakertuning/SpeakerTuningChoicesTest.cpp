// The wizard's choices: the choice store read and written as text, and the
// crossover layout they give.
#include <gtest/gtest.h>

#include "exceptions/Exceptions.h"
#include "tests/speakertuning/ChoiceTree.h"
#include "tests/speakertuning/SpeakerTuningRig.h"

namespace OV2 {
namespace {

using SpeakerTuningChoiceStore = SpeakerTuningRig;

// The same text goes in and comes out, while the SVs hold what their laws make of it. Mono is
// stored as 0 in SV 1 and Bridged as 1 in SV 20; the cabinet record is a string in SV 3 and passes
// unchanged.
TEST_F(SpeakerTuningChoiceStore, ChoicesAreWrittenAndReadAsTextThroughTheLaws)
{
    vellSpeakerTuning& tuning = applier();
    PyxObject& store = nodeObject("SetupWizardCurrentChoices");
    tuning.setCurrentChoiceSV("InputMixing", "Mono");
    tuning.setCurrentChoiceSV("LowAmplifierBridgeMode", "Bridged");
    tuning.setCurrentChoiceSV("MainSpeaker", "<Cabinet Brand = 'Tessik'/>");
    EXPECT_EQ(0, store.getSvValue<uint8_t>(1));
    EXPECT_EQ(1, store.getSvValue<uint8_t>(20));
    EXPECT_EQ("<Cabinet Brand = 'Tessik'/>", store.getSvValue<PyxString>(3));

    PyxString value = "before";
    tuning.getCurrentChoiceSV("InputMixing", value);
    EXPECT_EQ("Mono", value);
    tuning.getCurrentChoiceSV("LowAmplifierBridgeMode", value);
    EXPECT_EQ("Bridged", value);
    tuning.getCurrentChoiceSV("MainSpeaker", value);
    EXPECT_EQ("<Cabinet Brand = 'Tessik'/>", value);
    // The stored choices are not the current ones.
    EXPECT_EQ(1, nodeObject("SetupWizardStoredChoices").getSvValue<uint8_t>(1));

    // With a store present, an unknown name is an error for the writer and for the reader. The
    // next test shows that the same name passes quietly when there is no store to look it up in.
    EXPECT_THROW(tuning.setCurrentChoiceSV("NoSuchChoice", "x"), BadSVException);
    EXPECT_THROW(tuning.getCurrentChoiceSV("NoSuchChoice", value), BadSVException);
}

TEST_F(SpeakerTuningChoiceStore, WithoutAStoreWritesDoNothingAndReadsLeaveTheValue)
{
    // The node has no object of that name.
    rig->node().findVD(0, Admin)->removeChildPO(nodeObject("SetupWizardCurrentChoices").getObjectId());
    PyxString value = "kept";
    applier().setCurrentChoiceSV("InputMixing", "Mono");
    applier().getCurrentChoiceSV("InputMixing", value);
    EXPECT_EQ("kept", value);
    // The missing store ends the call before the name is looked up, so even an unknown name does
    // not throw.
    EXPECT_NO_THROW(applier().setCurrentChoiceSV("NoSuchChoice", "x"));
    // The write must not fall back to the other store, whose value is still 1; Mono would have
    // made it 0.
    EXPECT_EQ(1, nodeObject("SetupWizardStoredChoices").getSvValue<uint8_t>(1));

    // A wizard in no node at all.
    tuner.setCurrentChoiceSV("InputMixing", "Mono");
    tuner.getCurrentChoiceSV("InputMixing", value);
    EXPECT_EQ("kept", value);
}

TEST(SpeakerTuningCrossover, LayoutFromModesAndSubUse)
{
    // Passive mains give 0 alone, 1 with a mono sub and 2 with stereo subs; two-way mains give 2,
    // 3 and 4. Layout 2 thus occurs twice, and the sub count tells the two apart. The texts are
    // compared exactly: other than "No", even "no" or an empty text means that a sub is used, and
    // other than "Stereo", even "stereo" means mono.
    struct Case {
        const char* mainMode;
        const char* usingSub;
        const char* subMode;
        XOverType crossover;
        int32_t subs;
    } cases[] = {
        {"Passive", "No", "Stereo", 0, 0}, {"Passive", "No", "Mono", 0, 0}, {"Passive", "Yes", "Stereo", 2, 2},
        {"Passive", "Yes", "Mono", 1, 1},  {"Passive", "", "stereo", 1, 1}, {"2Way", "No", "Stereo", 2, 0},
        {"2Way", "No", "Mono", 2, 0},      {"2Way", "Yes", "Stereo", 4, 2}, {"2Way", "yes", "Mono", 3, 1},
        {"2Way", "no", "Stereo", 4, 2},    {"Passive", "Yes", "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mainMode) + "/" + c.usingSub + "/" + c.subMode);
        ChoiceTree tree;
        vellSpeakerTuning& tuning = tree.wizard->getSpeakerTuning();
        tree.set("UsingSubSpeaker", c.usingSub);
        Speaker main;
        main.mode = c.mainMode;
        Speaker sub;
        sub.mode = c.subMode;
        // No layout or sub count in the table is 9, so a field that the call left alone would fail
        // the comparison, even where the right value is 0.
        tuning.crossoverType = 9;
        tuning.subMode = 9;
        tuning.setCrossoverType(main, sub);
        EXPECT_EQ(c.crossover, tuning.crossoverType);
        EXPECT_EQ(c.subs, tuning.subMode);
    }
}

TEST(SpeakerTuningCrossover, AnotherMainModeKeepsTheLayout)
{
    ChoiceTree tree;
    vellSpeakerTuning& tuning = tree.wizard->getSpeakerTuning();
    tree.set("UsingSubSpeaker", "No");
    Speaker sub;
    sub.mode = "Stereo";
    // The modes differ from the known ones by case, by content or by being empty. Without a sub, a
    // recognised mode would have given 0 or 2, so the 4 shows that the layout was not derived.
    for (const char* mode : {"", "passive", "2way", "3Way"}) {
        SCOPED_TRACE(mode);
        Speaker main;
        main.mode = mode;
        tuning.setCrossoverType(main, sub);
        EXPECT_EQ(4, tuning.crossoverType) << "as built";
        EXPECT_EQ(2, tuning.subMode);
    }
    // This moves the layout from 4 to 2 and the sub count from 2 to 0. An unknown mode after it
    // then shows that the last values are kept, not set back to the starting ones.
    Speaker twoWay;
    twoWay.mode = "2Way";
    tuning.setCrossoverType(twoWay, sub);
    Speaker other;
    other.mode = "Active";
    tuning.setCrossoverType(other, sub);
    EXPECT_EQ(2, tuning.crossoverType) << "as last derived";
    EXPECT_EQ(0, tuning.subMode);
}

} // namespace
} // namespace OV2
