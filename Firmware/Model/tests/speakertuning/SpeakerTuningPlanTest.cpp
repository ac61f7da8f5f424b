// The plan read from the choices: which texts the applier tells apart, the
// fall-backs for unreadable records, and a failing resolution.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/speakertuning/ChoiceTree.h"
#include "tests/speakertuning/SpeakerTuningFixture.h"

namespace OV2 {
namespace {

// Each test starts from choices that resolve, changes a few of them, runs preprocess() and reads
// the plan from the tuner. The wizard under test is the one in the tree, so tests go through
// plan() and not through the inherited tuner, which belongs to a different wizard.
class SpeakerTuningPlan : public SpeakerTuningFixture {
protected:
    void SetUp() override
    {
        SpeakerTuningFixture::SetUp();
        storeTwoWayMain();
        // Runs after the file is stored, so that the information built includes the A12. The base
        // SetUp() comes first because storing needs its folders.
        tree.wizard->getWizardInfo().buildInfo();
        // Choices that resolve: the two-way A12 alone, "Custom" amplifiers.
        tree.set("MainSpeaker", cabinetRecord("2Way", "Alpha", "A12"));
        tree.set("MainSpeakerMode", "2Way");
        tree.set("UsingSubSpeaker", "No");
    }

    // Returns the same tuner on each call, so sentinels written through it before preprocess() can
    // be checked afterwards.
    vellSpeakerTuning& plan() { return tree.wizard->getSpeakerTuning(); }

    ChoiceTree tree;
};

TEST_F(SpeakerTuningPlan, ChoiceTextsTheApplierTellsApart)
{
    // The getter lets one table check different fields. Rows share one tree, so a text set by an
    // earlier row stays: the GEQSetup rows run with InputMixing still empty.
    struct Case {
        const char* choice;
        const char* text;
        std::function<int32_t(vellSpeakerTuning&)> field;
        int32_t expected; // -1: the sentinel stays
    } cases[] = {
        {"InputMixing", "Mono", [](vellSpeakerTuning& t) { return t.inputType; }, 0},
        {"InputMixing", "Stereo", [](vellSpeakerTuning& t) { return t.inputType; }, 1},
        {"InputMixing", "mono", [](vellSpeakerTuning& t) { return t.inputType; }, -1},
        {"InputMixing", "", [](vellSpeakerTuning& t) { return t.inputType; }, -1},
        {"GEQSetup", "Dual Mono", [](vellSpeakerTuning& t) { return t.geqType; }, 0},
        {"GEQSetup", "Stereo Linked", [](vellSpeakerTuning& t) { return t.geqType; }, 1},
        {"GEQSetup", "Stereo", [](vellSpeakerTuning& t) { return t.geqType; }, -1},
        {"LowAmplifierBridgeMode", "Bridged", [](vellSpeakerTuning& t) { return t.lowAmp.bridged; }, 1},
        {"LowAmplifierBridgeMode", "Stereo", [](vellSpeakerTuning& t) { return t.lowAmp.bridged; }, 0},
        {"LowAmplifierBridgeMode", "bridged", [](vellSpeakerTuning& t) { return t.lowAmp.bridged; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " \"" + c.text + "\"");
        tree.set(c.choice, c.text);
        // The sentinels show whether preprocess() wrote a field. The text "mono" leaves inputType
        // at -1, so matching is case-sensitive and an unknown text writes nothing. The bridge flag
        // differs: "Stereo" and "bridged" both give 0, not -1.
        plan().inputType = -1;
        plan().geqType = -1;
        plan().lowAmp.bridged = -1;
        // Holds for the unknown texts too: they do not make preprocess() fail.
        ASSERT_TRUE(plan().preprocess()) << tree.message();
        EXPECT_EQ(c.expected, c.field(plan()));
        // Only the Low amplifier's bridge flag comes from the choices.
        EXPECT_EQ(1, plan().highAmp.bridged);
        EXPECT_EQ(1, plan().midAmp.bridged);
    }
}

TEST_F(SpeakerTuningPlan, AmplifiersFromTheirRecordsOrCustom)
{
    // Three kinds of record: a readable one for High, a text that is no record for Mid and an
    // empty one for Low. The last two both end as "Custom".
    tree.set("HighAmplifier", ampRecord("Ambrel", "Pro", "P26"));
    tree.set("HighAmplifierLevel", "-6");
    tree.set("HighAmplifierSensitivity", "0.775V");
    tree.set("MidAmplifier", "not a record");
    tree.set("MidAmplifierLevel", "0");
    tree.set("LowAmplifier", "");
    ASSERT_TRUE(plan().preprocess()) << tree.message();
    const Amp& high = plan().highAmp;
    EXPECT_EQ("Ambrel", high.brand);
    EXPECT_EQ("Pro", high.series);
    EXPECT_EQ("P26", high.model);
    EXPECT_EQ("-6", high.level);
    EXPECT_EQ("0.775V", high.sensitivity);
    for (const Amp* amp : {&plan().midAmp, &plan().lowAmp}) {
        EXPECT_EQ("Custom", amp->brand);
        EXPECT_EQ("Custom", amp->series);
        EXPECT_EQ("Custom", amp->model);
    }
    // The level is taken from its own choice even when the amplifier falls back to "Custom".
    EXPECT_EQ("0", plan().midAmp.level);
    EXPECT_EQ("", plan().lowAmp.level);
    EXPECT_EQ("20 dBu", high.inputText);
}

TEST_F(SpeakerTuningPlan, TheChosenSpeakersMakeThePlan)
{
    ASSERT_TRUE(plan().preprocess()) << tree.message();
    EXPECT_EQ("Tessik", plan().mainSpeaker.brand);
    EXPECT_EQ("Alpha", plan().mainSpeaker.series);
    EXPECT_EQ("A12", plan().mainSpeaker.model);
    EXPECT_EQ("2Way", plan().mainSpeaker.mode);
    EXPECT_EQ("Main", plan().mainSpeaker.role);
    // With "2Way" and no sub, the crossover type is 2 and the sub mode 0.
    EXPECT_EQ(2, plan().crossoverType);
    EXPECT_EQ(0, plan().subMode);
    // Without a sub there is no second file to find, so both names are the same.
    EXPECT_EQ(plan().mainTuningFile, plan().subTuningFile);
    ASSERT_EQ(2u, plan().mainCabinet.Inputs.size());
    EXPECT_EQ("A12", plan().mainCabinet.Model);
}

TEST_F(SpeakerTuningPlan, UnreadableSpeakerRecordsFallBackToTheBuiltInSpeakers)
{
    // One record is empty and the other is cut off; both count as unreadable. The main falls back
    // to the V12, for which no file is stored, so preprocess() fails. The sub's fields are filled
    // all the same, although UsingSubSpeaker is "No", and its mode still comes from the choice.
    tree.set("MainSpeaker", "");
    tree.set("SubSpeaker", "<Cabinet");
    tree.set("SubSpeakerMode", "Mono");
    EXPECT_FALSE(plan().preprocess());
    EXPECT_EQ("Missing speaker : Tessik Vanta V12", tree.message());
    EXPECT_EQ("Tessik", plan().subSpeaker.brand);
    EXPECT_EQ("Vanta", plan().subSpeaker.series);
    EXPECT_EQ("V18S", plan().subSpeaker.model);
    EXPECT_EQ("Mono", plan().subSpeaker.mode);
    EXPECT_EQ("Sub", plan().subSpeaker.role);
}

TEST_F(SpeakerTuningPlan, AFailingResolutionNamesTheSpeakerAndKeepsWhatWasRead)
{
    // The message names the main speaker in each case, even when the sub or the mode is what finds
    // no match: the stored file has A12 alone, with cabinet type 2Way.
    struct Case {
        const char* name;
        std::function<void(ChoiceTree&)> choose;
        const char* message;
    } cases[] = {
        {"main without a file", [](ChoiceTree& t) { t.set("MainSpeaker", cabinetRecord("2Way", "Alpha", "Z99")); },
         "Missing speaker : Tessik Alpha Z99"},
        {"main only in a single file, with a sub",
         [](ChoiceTree& t) {
             t.set("UsingSubSpeaker", "Yes");
             t.set("SubSpeaker", cabinetRecord("Subwoofer", "Alpha", "S15"));
         },
         "Missing speaker : Tessik Alpha A12"},
        {"mode that no file has", [](ChoiceTree& t) { t.set("MainSpeakerMode", "Passive"); },
         "Missing speaker : Tessik Alpha A12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps one case's choices and results out of the next. The file
        // from SetUp() is still stored, so only the information has to be built again.
        ChoiceTree tree2;
        tree2.wizard->getWizardInfo().buildInfo();
        tree2.set("MainSpeaker", cabinetRecord("2Way", "Alpha", "A12"));
        tree2.set("MainSpeakerMode", "2Way");
        tree2.set("UsingSubSpeaker", "No");
        tree2.set("InputMixing", "Mono");
        c.choose(tree2);
        vellSpeakerTuning& failing = tree2.wizard->getSpeakerTuning();
        EXPECT_FALSE(failing.preprocess());
        EXPECT_EQ(c.message, tree2.message());
        EXPECT_EQ(0, failing.inputType) << "read before the failure";
        // A plan that resolves has two inputs here, so an empty list shows that the failure came
        // before the cabinet was filled.
        EXPECT_TRUE(failing.mainCabinet.Inputs.empty()) << "nothing compiled";
    }
}

} // namespace
} // namespace OV2
