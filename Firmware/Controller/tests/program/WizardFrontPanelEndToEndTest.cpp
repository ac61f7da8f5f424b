// The setup wizard on the whole unit, walked from the front panel (see
// WizardPanelWalk.h): the Tunora exit, the error page of choices that do not
// resolve, and a run of all wizards on the simulated DSP in a room, whose
// measurements give the level assist, Tunora and Fenrix their results.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/WizardPanelWalk.h"

namespace {

using ControllerTest::Highlighted;
using ControllerTest::LcdTextReader;
using ControllerTest::Shows;
using ControllerTest::ShowsAll;
using ControllerTest::Upper;
using std::chrono::seconds;

class WizardFrontPanel : public ControllerTest::WizardPanelWalk {
protected:
    const std::string kWizard = WizardPanelWalk::kWizard;
    const std::string kChoices = WizardPanelWalk::kChoices;
};

TEST_F(WizardFrontPanel, HoldingWizardOnTheTunoraChoiceExitsThroughTheTunoraExitAndClosesTheFlowEditor)
{
    StartUnit();
    ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
    ASSERT_TRUE(TurnTo("RUN Tunora/LEVEL ASSIST")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");
    ASSERT_TRUE(Page(45, {"Select", "wizard", "option."}).has_value()) << LastTexts() << Joined(ReportedStates());

    relay->clearLines();
    EXPECT_TRUE(Press(KEY_WIZARD, [&] {
        return relay->waitForLine("set \"" + kWizard + "WizardEvent\\f\" \"3\"\n", std::chrono::seconds(30));
    })) << Read("controller.log");
    EXPECT_TRUE(ModelStateBecomes(0)) << model.log();
    EXPECT_TRUE(Within(seconds(30), [&] {
        return InOrder({45, 44, 0}, ReportedStates());
    })) << Joined(ReportedStates());
    // The flow editor is gone: the list it was opened from is back, on the
    // row that opened it.
    EXPECT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                    return reader.Find("WIZARD MENU", Font5x8Font) && Highlighted(reader) == "RUN Tunora/LEVEL ASSIST";
                }).has_value())
        << LastTexts();
}

TEST_F(WizardFrontPanel, WithoutSpeakerTuningsCurrentSettingsLeadToTheErrorPageAndSelectEndsTheWizard)
{
    // The flash root's speaker-tuning files are gone: the current choices
    // cannot be resolved.
    for (const auto& entry : std::filesystem::directory_iterator(root + "/pelkoftp/SpeakerTunings"))
        std::filesystem::remove(entry.path());
    StartUnit();
    ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
    ASSERT_TRUE(TurnTo("RUN SETUP WIZARD")) << LastTexts();
    ASSERT_TRUE(PressShowing(KEY_SELECT, {"RUN ALL SETUP", "RUN INPUT SETUP"})) << LastTexts();
    ASSERT_EQ("RUN ALL SETUP", Highlighted(LcdTextReader(viewer.lastFrame())));
    ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");
    ASSERT_TRUE(Page(3, {"Choose", "CURRENT SETTINGS", "NEW SETTINGS"}).has_value())
        << LastTexts() << Joined(ReportedStates());
    EXPECT_EQ("Setup", ModelValue(kWizard + "WizardRunAll"));
    ASSERT_TRUE(TurnTo("CURRENT SETTINGS", -1)) << LastTexts();
    ASSERT_TRUE(SelectLeaving(3)) << model.log();

    // The model's error state: its message, upper-cased, and the prompt.
    ASSERT_TRUE(ModelStateBecomes(1)) << model.log();
    const std::string status = ModelValue(kWizard + "LastLoadStatus");
    ASSERT_NE(std::string::npos, status.find("Missing speaker")) << status;
    std::vector<std::string> words{"PRESS SELECT"};
    std::istringstream split(Upper(status));
    for (std::string word; split >> word;)
        words.push_back(word);
    ASSERT_TRUE(FrameWhere([&](const LcdTextReader& reader) { return ShowsAll(reader, words); }).has_value())
        << status << "\n"
        << LastTexts();
    EXPECT_FALSE(Shows(LcdTextReader(viewer.lastFrame()), "Missing")) << "the message is shown in capitals";

    // SELECT ends the wizard; the list that started it is back.
    ASSERT_TRUE(SelectLeaving(1));
    EXPECT_TRUE(ModelStateBecomes(0)) << model.log();
    EXPECT_TRUE(StatesReportedInOrder({2, 3, 5, 1, 0})) << Joined(ReportedStates());
    EXPECT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                    return reader.Find("RUN SETUP WIZARD", Font5x8Font) && Highlighted(reader) == "RUN ALL SETUP";
                }).has_value())
        << LastTexts();
}

// The room of the run: a speaker per output connector (1 low left, 2 low
// right, 3 mid left, 4 mid right, 5 high left, 6 high right) with its own
// gain, within the level assist's 3 dB of the reference (mid left) once the
// tuning's band gains are added; the built-in response (a mode near 125 Hz, a
// dip near 2 kHz); eight feedback frequencies, more than the six fixed
// filters the run asks for.
const char* const kA15Room = "noise -72\n"
                             "gain 1 1.5\ngain 2 0.5\ngain 3 0\ngain 4 1\ngain 5 3\ngain 6 4.5\n"
                             "feedback 400 3\nfeedback 630 4\nfeedback 800 5\nfeedback 1000 6\n"
                             "feedback 1250 7\nfeedback 3150 8\nfeedback 4000 9\nfeedback 5000 10\n"
                             "raise 8 24\n";
const double kA15RoomGain[6] = {1.5, 0.5, 0, 1, 3, 4.5};
const char* const kOutputs[6] = {"LowLeft", "LowRight", "MidLeft", "MidRight", "HighLeft", "HighRight"};
// The crossover band each output plays in the three-band layout.
const char* const kOutputBands[6] = {"Band_3_", "Band_3_", "Band_2_", "Band_2_", "Band_1_", "Band_1_"};

// All wizards, keys and encoder only: new settings, the Corvane Arc A15
// bi-amplified with the A18S subwoofers and the amplifiers the new settings
// choose, applied; then the room measurement with the RTA microphone: the
// level assist trims each output to the reference, Tunora measures two
// positions and places its filters, and the Fenrix ring-out places the six
// fixed filters. The run ends Home, and STORE stores the result as preset 1.
TEST_F(WizardFrontPanel, RunAllWizardsWithTheA15AndTheA18SMeasuresTheRoomAndStoresAPreset)
{
    StartUnitInRoom(kA15Room);
    ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
    ASSERT_EQ("RUN ALL WIZARDS", Highlighted(LcdTextReader(viewer.lastFrame())));
    ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");

    // Start: new settings.
    ASSERT_TRUE(ModelStateBecomes(3)) << model.log();
    EXPECT_EQ("Wizards", ModelValue(kWizard + "WizardRunAll"));
    EXPECT_TRUE(GoldenPage("wizard-state-3", {"Choose", "CURRENT SETTINGS", "NEW SETTINGS"}));
    ASSERT_TRUE(TurnTo("NEW SETTINGS")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(3));

    // Input and GEQ.
    ASSERT_TRUE(Page(7, {"Select", "MONO", "STEREO"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(7));
    ASSERT_TRUE(Page(9, {"Select GEQ", "configuration."}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(9));

    // The main speaker by brand, then model, bi-amplified; the subwoofer.
    ASSERT_TRUE(ModelStateBecomes(13)) << model.log();
    EXPECT_TRUE(GoldenPage("wizard-state-13", {"Main", "brand.", "Corvane", "Tessik"}));
    ASSERT_TRUE(ChooseSpeaker(13, "Corvane", "Arc A15"));
    EXPECT_NE(std::string::npos, ModelValue(kChoices + "MainSpeaker").find("Model='A15'"));
    ASSERT_TRUE(Page(14, {"Select main", "mode."}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(TurnUntil(kChoices + "MainSpeakerMode", "2Way")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(14));
    ASSERT_TRUE(Page(15, {"subs?"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(TurnUntil(kChoices + "UsingSubSpeaker", "Yes")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(15));
    ASSERT_TRUE(ChooseSpeaker(16, "Corvane", "Arc A18S"));
    ASSERT_TRUE(Page(17, {"Select sub speaker", "STEREO"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(17));

    // The amplifiers of the three bands as chosen, then apply.
    ASSERT_TRUE(AcceptAmplifierPages());
    ASSERT_TRUE(Page(39, {"Apply", "YES"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(39));
    ASSERT_TRUE(Page(41, {"Setup complete..."}).has_value()) << LastTexts() << model.log();

    // The room measurement: the RTA microphone is there.
    ASSERT_TRUE(Page(42, {"Do you have", "YES", "NO"}).has_value())
        << LastTexts() << Joined(ReportedStates()) << model.log();
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(42));
    ASSERT_TRUE(Page(49, {"Connect RTA", "as shown.", "PRESS SELECT"}).has_value())
        << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(49));
    // The test tone's level is found, the reference (mid left) measured; each
    // output is then matched to it.
    ASSERT_TRUE(ModelStateBecomes(57)) << Joined(ReportedStates()) << model.log();
    EXPECT_TRUE(GoldenPage("wizard-state-57", {"Checking left mid", "CANCEL"}));
    ASSERT_TRUE(ModelStateBecomes(48)) << Joined(ReportedStates()) << model.log();
    EXPECT_TRUE(StatesReportedInOrder({50, 57, 65, 73, 47, 48})) << Joined(ReportedStates());
    // Tunora: two positions ("2 (Good)"), then the calculation.
    ASSERT_TRUE(Page(48, {"2 (GOOD)", "4 (BEST)"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(48));
    for (int position = 0; position < 2; ++position) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(ModelStateBecomes(74)) << Joined(ReportedStates());
        ASSERT_TRUE(Page(74, {"PRESS SELECT"}).has_value()) << LastTexts();
        ASSERT_TRUE(SelectLeaving(74));
    }
    ASSERT_TRUE(ModelStateBecomes(85)) << Joined(ReportedStates()) << model.log();
    EXPECT_TRUE(GoldenPage("wizard-state-85", {"Tunora Results", "SELECT TO CONTINUE"}));

    // The level assist trimmed every output to the reference: at the
    // microphone they all play alike (within 0.5 dB), the band gains of the
    // tuning and the room's gains included.
    double quietest = 1e9, loudest = -1e9;
    std::string levels;
    for (int output = 0; output < 6; ++output) {
        const double level = OutputLevel(kOutputs[output], kOutputBands[output]) + kA15RoomGain[output];
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
        levels += std::string(kOutputs[output]) + " " + std::to_string(level) + " ";
    }
    EXPECT_LE(loudest - quietest, 0.5) << levels;
    // Tunora cut the room's mode: a filter within a third of an octave of
    // 125 Hz lowers it.
    EXPECT_TRUE(TunoraCutNear(125.0));
    ASSERT_TRUE(SelectLeaving(85));

    // A run of all wizards goes on with Fenrix: six fixed filters by default.
    ASSERT_TRUE(Page(88, {"Perform", "PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(88));
    ASSERT_TRUE(Page(89, {"Bypass", "PRESS SELECT"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(89));
    ASSERT_TRUE(Page(90, {"Fully lower", "PRESS SELECT"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(90));
    ASSERT_TRUE(Page(91, {"default", "YES"}).has_value()) << LastTexts();
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(91));
    ASSERT_TRUE(Page(93, {"Fenrix", "filter"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(93));
    // The ring-out: the room's eight feedback frequencies ring one after the
    // other as the gain rises; the sixth fixed filter ends it by itself.
    ASSERT_TRUE(Page(96, {"Fixed filters"}).has_value()) << LastTexts() << Joined(ReportedStates());
    EXPECT_EQ("6", ModelValue(kChain + std::string("Fenrix\\SV\\NumFilters")));
    for (int band = 1; band <= 6; ++band)
        EXPECT_EQ("Fixed", ModelValue(kChain + std::string("Fenrix\\SV\\Band_") + std::to_string(band) + "_Type"))
            << band;
    ASSERT_TRUE(Page(97, {"performance", "PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(97));
    ASSERT_TRUE(ModelStateBecomes(98)) << Joined(ReportedStates());
    // The filter strip shows what the ring-out found, which varies with its
    // timing; the page around it is fixed.
    EXPECT_TRUE(GoldenPage("wizard-state-98", {"LIVE", "PRESS SELECT"}, {44, 51}));
    ASSERT_TRUE(SelectLeaving(98));
    // The run ends: the model reports it and the screen goes Home.
    ASSERT_TRUE(ModelStateBecomes(0)) << model.log();
    EXPECT_TRUE(Home()) << LastTexts();
    EXPECT_TRUE(
        StatesReportedInOrder({2,  3,  4,  7,  9,  13, 14, 15, 16, 17, 39, 40, 41, 42, 43, 46, 49, 50, 57, 65, 73,
                               47, 48, 74, 75, 74, 75, 84, 85, 86, 87, 88, 89, 90, 91, 93, 94, 96, 97, 98, 99, 0}))
        << Joined(ReportedStates());

    // Store as preset: STORE, the name as it stands, STORE into preset 1.
    // (The chart has no transition into its own store states 100 and 101:
    // only a client's jump reaches them, and the panel never makes one.)
    EXPECT_TRUE(StorePresetOne());
    EXPECT_EQ("1", ModelValue("\\\\Storage\\Presets\\SV\\CurrentPreset"));
}

} // namespace
