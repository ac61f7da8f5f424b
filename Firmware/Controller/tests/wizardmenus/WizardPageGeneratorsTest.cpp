// The wizard page generators against the wizard's variables on the fake
// model console: each reads the parameters at the call, so the tables are
// walked by changing the model's values.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardPageGenerators.h"
#include "modes/StateMutex.h"
#include "tests/wizardmenus/WizardTestRig.h"

namespace WizardPageGeneratorsTest {

using ControllerTest::eventually;
using StateGuard = std::lock_guard<std::recursive_mutex>;
using WizardTest::ChoicesPath;
using WizardTest::WizardPath;

// Plain numbers can be put in the expected vectors and are printed readably when a comparison
// fails.
int Stack(SpeakerStackWidget::eSpeakerStackConfig c) { return static_cast<int>(c); }
unsigned Picture(eBitMapIndex p) { return static_cast<unsigned>(p); }

// GoogleTest builds a new fixture for each test, so each one starts with its own rig and no values
// from the test before. The helpers change the model and return once the parameters follow; only
// then do the tests call the generators.
class WizardGenerators : public ::testing::Test {
protected:
    // Sets a wizard variable in the model and waits until its parameter reads it.
    template <class Read> void Set(std::string const& path, int value, Read read)
    {
        rig.proxies.fake.pushChange(path, std::to_string(value));
        // The mutex is taken anew for each poll and released between polls, so the change can come
        // in meanwhile. A value that is already there passes at once. On a timeout the assertion
        // leaves only this helper: the failure is recorded, but the calling test goes on.
        ASSERT_TRUE(eventually([&] {
            StateGuard guard(getStateMutex());
            // The parameters have different value types, so both sides are compared as int.
            return static_cast<int>(read()) == value;
        })) << path;
    }
    // Sets main mode, use of a sub and sub mode, one after the other. The stack generators combine
    // these three, so they should be called only when this has returned. GoogleTest does not call
    // it by itself, as it would SetUp.
    void SetUp3(int m, int u, int s)
    {
        Set(ChoicesPath("MainSpeakerMode"), m, [] { return MainSpeakerMode.GetValue(); });
        Set(ChoicesPath("UsingSubSpeaker"), u, [] { return UsingSubSpeaker.GetValue(); });
        Set(ChoicesPath("SubSpeakerMode"), s, [] { return SubSpeakerMode.GetValue(); });
    }
    // Chooses the output under test, which the level-check generators read from the parameter
    // instead of taking an argument.
    void Output(int v)
    {
        Set(WizardPath("LevelAssistOutput"), v, [] { return LevelAssistOutput.GetValue(); });
    }

    WizardTest::WizardRig rig;
};

TEST_F(WizardGenerators, FixedValueTextsAndPicturesWithTheirDefaults)
{
    // Each row goes through the named values and then beyond them: the three choice generators
    // know 0 and 1 and give "Error" for the rest, while the Fenrix type knows 0 to 2 and gives an
    // empty text.
    const std::vector<std::vector<std::string>> texts = {
        {StaticWizardChoiceRedoContGenerator(0), StaticWizardChoiceRedoContGenerator(1),
         StaticWizardChoiceRedoContGenerator(2), StaticWizardChoiceRedoContGenerator(9)},
        {StaticWizardChoiceRedoExitGenerator(0), StaticWizardChoiceRedoExitGenerator(1),
         StaticWizardChoiceRedoExitGenerator(2), StaticWizardChoiceRedoExitGenerator(9)},
        {StaticWizardChoiceMatchReferenceGenerator(0), StaticWizardChoiceMatchReferenceGenerator(1),
         StaticWizardChoiceMatchReferenceGenerator(2), StaticWizardChoiceMatchReferenceGenerator(9)},
        {StaticFenrixTypeGenerator(0), StaticFenrixTypeGenerator(1), StaticFenrixTypeGenerator(2),
         StaticFenrixTypeGenerator(3)},
    };
    EXPECT_EQ((std::vector<std::string>{"TRY AGAIN", "CONTINUE ANYWAY", "Error", "Error"}), texts[0]);
    EXPECT_EQ((std::vector<std::string>{"TRY AGAIN", "CANCEL", "Error", "Error"}), texts[1]);
    EXPECT_EQ((std::vector<std::string>{"TEST AGAIN", "SKIP", "Error", "Error"}), texts[2]);
    EXPECT_EQ((std::vector<std::string>{"Speech", "Music/Speech", "Music", ""}), texts[3]);

    struct Case {
        eBitMapIndex (*generator)(unsigned int);
        std::vector<unsigned> pictures; // values 0, 1, 2, 3, 1000
    };
    // The pictures fall back differently. Input mixing and GEQ treat every value tried but 0
    // alike, the bridge picture changes for 1 only, and the Fenrix type has its own picture for 0
    // and 1 and gives that of 2 for larger values.
    const std::vector<Case> cases = {
        {StaticInputMixingBitmapGenerator, {98, 99, 99, 99, 99}},
        {StaticGEQSetupBitmapGenerator, {101, 100, 100, 100, 100}},
        {StaticLowAmplifierBridgeBitmapGenerator, {102, 103, 102, 102, 102}},
        {StaticFenrixTypeBitmapGenerator, {111, 110, 109, 109, 109}},
    };
    for (Case const& c : cases) {
        std::vector<unsigned> got;
        // 3 lies just past the largest named value and 1000 far beyond it, so the fallback is
        // tried at both distances.
        for (unsigned v : {0u, 1u, 2u, 3u, 1000u})
            got.push_back(Picture(c.generator(v)));
        EXPECT_EQ(c.pictures, got);
    }
}

TEST_F(WizardGenerators, ValueTextsAreTheModelsTextsOfEachParameter)
{
    // The texts are read at once, without polling, so the rig's lists have to be in place by the
    // time the fixture is built.
    StateGuard guard(getStateMutex());
    // The rig's lists: "No", "Yes" for these; nothing for the set-up choices.
    EXPECT_EQ("YES", StaticStartFromWhatGenerator(1));
    EXPECT_EQ("NO", StaticWizardChoiceGenerator(0));
    EXPECT_EQ("YES", StaticTunoraChoiceGenerator(1));
    EXPECT_EQ("YES", StaticTunoraMeasurementsGenerator(1));
    EXPECT_EQ("EMPTY", StaticWizardChoiceGenerator(2)) << "past the list";
    EXPECT_EQ("DIFFUSE FIELD", StaticMicResponseGenerator(1));
    EXPECT_EQ("ROCK", StaticTargetCurveGenerator(1));
    // Even value 0 gives "EMPTY": the text comes from the parameter's list, and without a list
    // there is no number shown in its place.
    for (std::string const& text :
         {StaticInputMixingGenerator(0), StaticGEQSetupGenerator(0), MainSpeakerModeGenerator(0),
          UsingSubSpeakerGenerator(0), SubSpeakerModeGenerator(0), HighAmplifierSensitivityGenerator(0),
          HighAmplifierLevelGenerator(0), MidAmplifierSensitivityGenerator(0), MidAmplifierLevelGenerator(0),
          LowAmplifierSensitivityGenerator(0), LowAmplifierLevelGenerator(0), LowAmpBridgeModeGenerator(0)})
        EXPECT_EQ("EMPTY", text);
    // Parameters of other menus that the wizard does not bind.
    for (std::string const& text : {RightQuickCurveGenerator(0), LeftQuickCurveGenerator(0),
                                    StereoQuickCurveGenerator(0), PrePeqFlattenGenerator(0), PrePeqEnableGenerator(0)})
        EXPECT_EQ("EMPTY", text);
    // A fixed text that takes no value and needs nothing from the model.
    EXPECT_EQ("Setting test tone level...", SignalTestCancelGenerator());
}

TEST_F(WizardGenerators, DisplayErrorTextIsTheModelsLoadStatus)
{
    // The status arrives as free text and not as a list index, and the generator shows it in
    // capitals.
    rig.proxies.fake.pushChange(WizardPath("LastLoadStatus"), "File missing");
    EXPECT_TRUE(rig.WaitForText(DisplayErrorTextGenerator, "FILE MISSING"));
}

TEST_F(WizardGenerators, SpeakerStacksFollowTheSetUpChoices)
{
    struct Case {
        int m, u, s;
        std::vector<int> stacks;
    };
    // Per set-up: main mode 0/1 for list value 0 and 1, using sub 0/1, sub
    // mode 0/1, then high, mid and low sensitivity and the test-tone page.
    const std::vector<Case> cases = {
        {0, 0, 0, {1, 2, 1, 3, 32, 3, 5, 12, 14, 37}},  {0, 0, 1, {1, 2, 1, 3, 32, 3, 5, 12, 13, 37}},
        {0, 1, 0, {1, 2, 1, 3, 32, 3, 7, 12, 14, 36}},  {0, 1, 1, {1, 2, 1, 3, 32, 3, 6, 12, 13, 35}},
        {1, 0, 0, {1, 2, 2, 4, 33, 4, 8, 11, 34, 37}},  {1, 0, 1, {1, 2, 2, 4, 33, 4, 8, 11, 34, 37}},
        {1, 1, 0, {1, 2, 2, 4, 33, 4, 10, 11, 16, 36}}, {1, 1, 1, {1, 2, 2, 4, 33, 4, 9, 11, 15, 35}},
    };
    for (Case const& c : cases) {
        SetUp3(c.m, c.u, c.s);
        // Locked only after the three waits, then kept for all ten calls so that they see one and
        // the same set-up.
        StateGuard guard(getStateMutex());
        // The order of the calls has to match the columns of the table. Each argument is the same
        // in every case, so a difference between rows comes from the set-up alone.
        const std::vector<int> got = {Stack(MainSpeakerModeSpeakerStackGenerator(0)),
                                      Stack(MainSpeakerModeSpeakerStackGenerator(1)),
                                      Stack(UsingSubSpeakerStackGenerator(0)),
                                      Stack(UsingSubSpeakerStackGenerator(1)),
                                      Stack(SubSpeakerModeSpeakerStackGenerator(0)),
                                      Stack(SubSpeakerModeSpeakerStackGenerator(5)),
                                      Stack(HighAmplifierSensitivitySpeakerStackGenerator(7)),
                                      Stack(MidAmplifierSensitivitySpeakerStackGenerator(0)),
                                      Stack(LowAmplifierSensitivitySpeakerStackGenerator(3)),
                                      Stack(SignalTestCancelSpeakerStackGenerator())};
        EXPECT_EQ(c.stacks, got) << "M " << c.m << " U " << c.u << " S " << c.s;
    }
}

TEST_F(WizardGenerators, OutputLevelCheckTablesByTheOutputUnderTest)
{
    struct Case {
        int m, u, s;
        std::vector<int> stacks; // outputs 0 to 9
    };
    // Set-up 1, 1, 0 with output 3 gives stack 24. Outputs 1 and 2, the mid ones, have a picture
    // only when main mode and sub are both 1, and give 0 in the other rows. Outputs 0 and 8 give
    // 4, and 9 gives 0, whatever the set-up.
    const std::vector<Case> cases = {
        {1, 1, 0, {4, 18, 20, 24, 28, 29, 30, 31, 4, 0}}, {1, 1, 1, {4, 17, 19, 23, 27, 29, 30, 31, 4, 0}},
        {1, 0, 0, {4, 0, 0, 40, 41, 42, 43, 31, 4, 0}},   {0, 1, 0, {4, 0, 0, 22, 26, 29, 30, 31, 4, 0}},
        {0, 1, 1, {4, 0, 0, 21, 25, 29, 30, 31, 4, 0}},   {0, 0, 1, {4, 0, 0, 38, 39, 42, 43, 31, 4, 0}},
    };
    // Indexed by output and shared by all the cases: the texts depend on the output alone, while
    // the stacks also depend on the set-up.
    const std::vector<std::string> checks = {"error",
                                             "Checking left mid level...",
                                             "Checking right mid level...",
                                             "Checking left high level...",
                                             "Checking right high level...",
                                             "Checking left low level...",
                                             "Checking right low level...",
                                             "Checking mono low level...",
                                             "error",
                                             "error"};
    const std::vector<std::string> titles = {"error",
                                             "Adjust your left mid amp level.",
                                             "Adjust your right mid amp level.",
                                             "Adjust your left high amp level.",
                                             "Adjust your right high amp level.",
                                             "Adjust your left low amp level.",
                                             "Adjust your right low amp level.",
                                             "Adjust your left low amp level.",
                                             "error",
                                             "error"};
    for (Case const& c : cases) {
        SetUp3(c.m, c.u, c.s);
        std::vector<int> got;
        // Goes one past 8 on purpose, because the stack for 9 differs from the one for 8 although
        // both texts are "error".
        for (int output = 0; output <= 9; ++output) {
            Output(output);
            // The guard lasts for one turn of the loop, so the next output can be set and waited
            // for without holding the mutex.
            StateGuard guard(getStateMutex());
            got.push_back(Stack(OutputLevelCheckSpeakerStackGenerator()));
            EXPECT_EQ(checks[static_cast<std::size_t>(output)], OutputLevelCheckGenerator()) << output;
            EXPECT_EQ(titles[static_cast<std::size_t>(output)], ReferenceAdjustGenerator()) << output;
        }
        EXPECT_EQ(c.stacks, got) << "M " << c.m << " U " << c.u << " S " << c.s;
    }
}

TEST_F(WizardGenerators, MicrophonePositionPictureAndPrompt)
{
    struct Case {
        int position;
        unsigned picture;
        const char* text;
    };
    // Positions 1 to 4 have their own picture, 104 to 107, and their own number in the prompt. 0
    // and 5 lie on either side of that range and both fall back to position 1, so picture and
    // prompt stay in step.
    for (Case const& c : {Case{0, 104, "Start measurement for mic\nposition 1."},
                          Case{1, 104, "Start measurement for mic\nposition 1."},
                          Case{2, 105, "Start measurement for mic\nposition 2."},
                          Case{3, 106, "Start measurement for mic\nposition 3."},
                          Case{4, 107, "Start measurement for mic\nposition 4."},
                          Case{5, 104, "Start measurement for mic\nposition 1."}}) {
        Set(WizardPath("CurrentMicPosition"), c.position, [] { return CurrentMicPosition.GetValue(); });
        StateGuard guard(getStateMutex());
        EXPECT_EQ(c.picture, Picture(TunoraMicPositionBitmapGenerator())) << c.position;
        // The line break is part of the text, so the comparison also fixes where the prompt is
        // split.
        EXPECT_EQ(c.text, TunoraPromptTextGenerator()) << c.position;
    }
}

} // namespace WizardPageGeneratorsTest
