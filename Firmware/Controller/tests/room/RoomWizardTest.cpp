// The setup wizard walked from the panel on the simulated DSP in a room (see
// WizardPanelWalk.h): the Corvane Arc A10 in its passive mode with the A18S
// subwoofers set up and rung out, and every outcome the level assist's and
// Tunora's pages report, each made by a room of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/WizardPanelWalk.h"

namespace {

using ControllerTest::Highlighted;
using ControllerTest::LcdTextReader;
using std::chrono::seconds;

class RoomWizard : public ControllerTest::WizardPanelWalk {
protected:
    RoomWizard() : WizardPanelWalk("roomwizard") {}
    const std::string kWizard = WizardPanelWalk::kWizard;
    const std::string kChoices = WizardPanelWalk::kChoices;
    const std::string kPresets = "\\\\Storage\\Presets\\SV\\";

    bool ModelValueBecomes(const std::string& path, const std::string& value)
    {
        return Within(seconds(60), [&] { return ModelValue(path) == value; });
    }
};

// All wizards with the A10 passive and the A18S (which once ended on
// "MISSING SPEAKER : CORVANE ARC A10" after the last page): the setup
// applies; without an RTA microphone the run goes on with Fenrix, whose
// ring-out finds the room's three feedback frequencies, fewer than the six
// fixed filters allowed, and asks whether it is done. STORE stores preset 1;
// recalled after preset 2 it comes back unchanged (its fixed filters, which
// the recall sends to the DSP, fill their bands again), until a mute key
// changes it.
TEST_F(RoomWizard, RunAllWizardsWithTheA10PassiveAndTheA18SSetsUpRingsOutAndStoresAPresetThatComesBack)
{
    StartUnitInRoom("feedback 500 3\nfeedback 1600 5\nfeedback 2500 7\nraise 10 24\n");
    ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
    ASSERT_EQ("RUN ALL WIZARDS", Highlighted(LcdTextReader(viewer.lastFrame())));
    ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");
    ASSERT_TRUE(Page(3, {"CURRENT SETTINGS", "NEW SETTINGS"}).has_value()) << LastTexts();
    ASSERT_TRUE(TurnTo("NEW SETTINGS")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(3));
    ASSERT_TRUE(Page(7, {"MONO", "STEREO"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(7));
    ASSERT_TRUE(Page(9, {"Select GEQ"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(9));

    ASSERT_TRUE(ChooseSpeaker(13, "Corvane", "Arc A10"));
    ASSERT_TRUE(Page(14, {"Select main", "mode."}).has_value()) << LastTexts();
    ASSERT_TRUE(TurnUntil(kChoices + "MainSpeakerMode", "Passive")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(14));
    ASSERT_TRUE(Page(15, {"subs?"}).has_value()) << LastTexts();
    ASSERT_TRUE(TurnUntil(kChoices + "UsingSubSpeaker", "Yes")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(15));
    ASSERT_TRUE(ChooseSpeaker(16, "Corvane", "Arc A18S"));
    ASSERT_TRUE(Page(17, {"STEREO"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(17));
    ASSERT_TRUE(AcceptAmplifierPages());
    ASSERT_TRUE(Page(39, {"Apply", "YES"}).has_value()) << LastTexts();
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(39));
    ASSERT_TRUE(Page(41, {"Setup complete..."}).has_value()) << LastTexts() << model.log();
    EXPECT_EQ("SUCCESS", ModelValue(kWizard + "LastLoadStatus"));
    const std::string main = ModelValue(kChoices + "MainSpeaker");
    EXPECT_NE(std::string::npos, main.find("Model='A10'")) << main;
    EXPECT_EQ("Passive", ModelValue(kChoices + "MainSpeakerMode"));
    EXPECT_NE(std::string::npos, ModelValue(kChoices + "SubSpeaker").find("Model='A18S'"));

    // No RTA microphone: on to Fenrix.
    ASSERT_TRUE(Page(42, {"Do you have", "YES", "NO"}).has_value()) << LastTexts();
    ASSERT_TRUE(TurnTo("NO", -1)) << LastTexts();
    ASSERT_TRUE(SelectLeaving(42));
    for (long state : {88L, 89L, 90L}) {
        ASSERT_TRUE(Page(state, {"PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
        ASSERT_TRUE(SelectLeaving(state));
    }
    ASSERT_TRUE(Page(91, {"default", "YES"}).has_value()) << LastTexts();
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(91));
    ASSERT_TRUE(Page(93, {"Fenrix", "filter"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(93));
    // Three frequencies ring; ten seconds without a fourth, the page asks.
    ASSERT_TRUE(Page(95, {"done", "YES"}).has_value()) << LastTexts() << Joined(ReportedStates());
    EXPECT_EQ("3", ModelValue(kChain + std::string("Fenrix\\SV\\NumFilters")));
    for (int band = 1; band <= 3; ++band)
        EXPECT_EQ("Fixed", ModelValue(kChain + std::string("Fenrix\\SV\\Band_") + std::to_string(band) + "_Type"));
    EXPECT_EQ("None", ModelValue(kChain + std::string("Fenrix\\SV\\Band_4_Type")));
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(95));
    ASSERT_TRUE(Page(97, {"performance", "PRESS SELECT"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(97));
    ASSERT_TRUE(Page(98, {"LIVE", "PRESS SELECT"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(98));
    ASSERT_TRUE(ModelStateBecomes(0)) << model.log();
    EXPECT_TRUE(Home()) << LastTexts();
    EXPECT_TRUE(StatesReportedInOrder(
        {2, 3, 4, 7, 9, 13, 14, 15, 16, 17, 39, 40, 41, 42, 87, 88, 89, 90, 91, 93, 94, 95, 97, 98, 99, 0}))
        << Joined(ReportedStates());

    ASSERT_TRUE(StorePresetOne());

    std::vector<std::string> filters;
    for (int band = 1; band <= 3; ++band)
        filters.push_back(ModelValue(kChain + std::string("Fenrix\\SV\\Band_") + std::to_string(band) + "_Frequency"));
    // The start of a row of the recall list (a long name is drawn cut).
    const auto row = [&](const std::string& number) {
        return (number + ": " + ModelValue(kPresets + "Name_" + number)).substr(0, 10);
    };
    const auto homeOf = [](const std::string& number) {
        return [number](const LcdTextReader& reader) { return ProgramTest::HomeHeader(reader, number, "USER"); };
    };
    ASSERT_TRUE(RecallPreset(1, row("2"), homeOf("2")));
    ASSERT_TRUE(ModelValueBecomes(kPresets + "CurrentPreset", "2"));
    ASSERT_TRUE(RecallPreset(-1, row("1"), homeOf("1")));
    const auto refilled = [&] {
        for (int band = 1; band <= 3; ++band) {
            const std::string prefix = kChain + std::string("Fenrix\\SV\\Band_") + std::to_string(band) + "_";
            if (ModelValue(prefix + "Type") != "Fixed" || ModelValue(prefix + "Frequency") != filters[band - 1])
                return false;
        }
        return true;
    };
    ASSERT_TRUE(Within(seconds(60), refilled)) << "Fenrix bands not refilled";
    EXPECT_EQ("0", ModelValue(kPresets + "Changed"));
    const LcdTextReader shown(Settled());
    EXPECT_TRUE(ProgramTest::HomeHeader(shown, "1", "USER") && !shown.Find("EDIT", Font3x5Font)) << LastTexts();

    ASSERT_TRUE(Press(KEY_MUTE_HIGH_L, [&] {
        return ModelValueBecomes(kChain + std::string("OutputGains\\SV\\HighLeftOutputMute"), "1");
    }));
    EXPECT_TRUE(ModelValueBecomes(kPresets + "Changed", "1"));
    EXPECT_TRUE(FrameShowing({"EDIT"}, Font3x5Font)) << LastTexts();
}

// Each outcome of the level assist's and Tunora's pages, one after the
// other in one run of both: before SELECT leaves a page, the room of the
// next step is written; the measuring page that SELECT returns to (TRY AGAIN,
// TEST AGAIN) measures in it. The rooms work on the shipped three-way chain:
// outputs 1 and 2 low, 3 and 4 mid (the reference is mid left), 5 and 6 high.
TEST_F(RoomWizard, EachOutcomeOfTheLevelAssistAndTunoraPagesComesFromTheRoom)
{
    struct Step {
        const char* what;
        long state;                     // the page the room before it leads to
        std::vector<std::string> texts; // on that page
        std::string nextRoom;           // written before SELECT leaves it; empty: as it is
        const char* choice;             // the choice SELECT takes ("Yes": the second row); null: TRY AGAIN
    };
    const auto everyOutput = [](const char* db) {
        std::string gains;
        for (int output = 1; output <= 6; ++output)
            gains += "gain " + std::to_string(output) + " " + db + "\n";
        return gains;
    };
    // The high outputs alone (5 and 6) at a gain: the chain's other bands
    // bring nothing.
    const auto highOnly = [](const char* db) {
        return "gain 1 -90\ngain 2 -90\ngain 3 -90\ngain 4 -90\ngain 5 " + std::string(db) + "\ngain 6 " + db + "\n";
    };
    // From the reference on, the noise lies just above what the microphone
    // hears without a signal (-80 dB): the test tone's level is found with
    // the first chirp (-59 dB), so the levels below are known.
    const std::string low = "noise -79\n";
    const std::vector<Step> steps = {
        // The test tone's level (the first room is written before the start).
        {"no microphone", 51, {"No RTA mic detected."}, "microphone clipping\n", nullptr},
        {"clipping microphone", 52, {"RTA Mic Input clip"}, "noise -20\n", nullptr},
        {"noise above -25 dB", 55, {"High background"}, everyOutput("-60"), nullptr},
        {"not heard after eight chirps",
         53,
         {"Test signal not", "detected."},
         "noise -70 -60\n" + highOnly("-38"),
         nullptr},
        {"noise up 10 dB, heard 18 dB over the first", 54, {"High background"}, highOnly("-38"), nullptr},
        {"heard 18 dB over steady noise", 56, {"Low test signal"}, low + "gain 3 -5\n", nullptr},
        // The reference, mid left.
        {"reference 5 dB low", 64, {"Adjust your left mid", "Turn up 5 dB."}, low + "gain 3 -13.5\n", nullptr},
        {"reference 12.6 dB low", 63, {"Low test signal"}, low + "gain 4 -5\n", nullptr},
        // Matching: mid right first.
        {"mid right 5 dB low",
         72,
         {"Adjust your right", "mid amp level.", "Turn up 5 dB."},
         low + "gain 4 -13.5\n",
         nullptr},
        {"mid right 12.6 dB low", 71, {"Low test signal"}, low, nullptr},
        // Tunora: the first position's measurement.
        {"the number of positions", 48, {"2 (GOOD)"}, "", nullptr},
        {"the first position", 74, {"PRESS SELECT"}, "microphone missing\n", nullptr},
        {"Tunora: no microphone", 76, {"No RTA mic detected."}, "microphone clipping\n", nullptr},
        {"Tunora: clipping microphone",
         77,
         {"RTA Mic Input clip"},
         low + "gain 1 -90\ngain 3 -90\ngain 5 -90\n",
         nullptr},
        {"Tunora: left silent",
         79,
         {"Left output not", "detected."},
         low + "gain 2 -90\ngain 4 -90\ngain 6 -90\n",
         nullptr},
        {"Tunora: right silent", 80, {"Right output", "detected."}, "noise -50\n", nullptr},
        {"Tunora: noise 29 dB above the level assist's", 82, {"High background"}, low + everyOutput("-60"), nullptr},
        {"Tunora: not heard", 78, {"Test signal not", "detected."}, low + highOnly("-13"), nullptr},
        // The weak measurement is kept: on to the second position.
        {"Tunora: heard 10 dB over the noise", 83, {"Low test signal"}, "", "Yes"}, // CONTINUE ANYWAY
    };

    StartUnitInRoom("microphone missing\n");
    ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
    ASSERT_TRUE(TurnTo("RUN Tunora/LEVEL ASSIST")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");
    ASSERT_TRUE(Page(45, {"Select", "wizard", "option."}).has_value()) << LastTexts() << Joined(ReportedStates());
    EXPECT_EQ("Level Assist & Tunora", ModelValue(kWizard + "TunoraChoice"));
    ASSERT_TRUE(SelectLeaving(45));
    ASSERT_TRUE(Page(49, {"Connect RTA", "PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(49));

    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(Page(step.state, step.texts).has_value()) << LastTexts() << Joined(ReportedStates());
        if (step.state == 64) {
            EXPECT_TRUE(GoldenPage("wizard-state-64", step.texts));
        }
        if (!step.nextRoom.empty())
            Room(step.nextRoom);
        if (step.choice != nullptr) {
            ASSERT_TRUE(TurnUntil(kWizard + "WizardChoice", step.choice)) << LastTexts();
        }
        ASSERT_TRUE(SelectLeaving(step.state)) << Joined(ReportedStates());
    }
    EXPECT_TRUE(ModelStateBecomes(74)) << Joined(ReportedStates());
}

} // namespace
