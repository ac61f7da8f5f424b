// The level-assist pages answered as an installer answers them: in the
// built-in room every output plays at 0 dB, so a tuning whose high band
// lies lower asks to turn an amplifier up. The test turns that amplifier's
// knob through the panel simulator's key lines ("amp HighL +6"), and TRY
// AGAIN or TEST AGAIN measures the new level (see WizardPanelWalk.h and
// PanelKeyLines.h). Keys through the panel and key lines only; a console
// reads the model's values and never writes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/program/WizardPanelWalk.h"
#include "tests/room/PanelKeyLines.h"

namespace {

using ControllerTest::LcdFrame;
using ControllerTest::LcdTextReader;
using std::chrono::seconds;

class RoomAmpKnob : public ControllerTest::WizardPanelWalk {
protected:
    RoomAmpKnob() : WizardPanelWalk("ampknob") {}
    const std::string kWizard = WizardPanelWalk::kWizard;
    const std::string kChoices = WizardPanelWalk::kChoices;

    // The unit in the built-in room (an empty room file), with the knob file
    // named for the model and for the panel simulator's key lines.
    void StartInTheBuiltInRoom()
    {
        model.setEnvironment("PELKO_SIM_AMP_KNOBS", root + "/amp-knobs.txt");
        keyLines = std::make_unique<ControllerTest::PanelKeyLines>(model.environment({{"PELKO_PANEL_SIM_PORT", "0"}}),
                                                                   root + "/key-lines.log");
        ASSERT_TRUE(keyLines->Connected()) << keyLines->Log();
        StartUnitInRoom("");
    }

    // RUN ALL WIZARDS with new settings, the main speaker in its mode and
    // the sub as given (none when empty), the amplifiers as chosen, applied.
    void WalkSetup(const std::string& main, const std::string& mode, const std::string& sub)
    {
        ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
        ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");
        ASSERT_TRUE(Page(3, {"CURRENT SETTINGS", "NEW SETTINGS"}).has_value()) << LastTexts();
        ASSERT_TRUE(TurnTo("NEW SETTINGS")) << LastTexts();
        ASSERT_TRUE(SelectLeaving(3));
        ASSERT_TRUE(Page(7, {"MONO", "STEREO"}).has_value()) << LastTexts() << Joined(ReportedStates());
        ASSERT_TRUE(SelectLeaving(7));
        ASSERT_TRUE(Page(9, {"Select GEQ"}).has_value()) << LastTexts();
        ASSERT_TRUE(SelectLeaving(9));
        ASSERT_TRUE(ChooseSpeaker(13, "Corvane", main));
        ASSERT_TRUE(Page(14, {"Select main", "mode."}).has_value()) << LastTexts();
        ASSERT_TRUE(TurnUntil(kChoices + "MainSpeakerMode", mode)) << LastTexts();
        ASSERT_TRUE(SelectLeaving(14));
        ASSERT_TRUE(Page(15, {"subs?"}).has_value()) << LastTexts();
        ASSERT_TRUE(TurnUntil(kChoices + "UsingSubSpeaker", sub.empty() ? "No" : "Yes")) << LastTexts();
        ASSERT_TRUE(SelectLeaving(15));
        if (!sub.empty()) {
            ASSERT_TRUE(ChooseSpeaker(16, "Corvane", sub));
            ASSERT_TRUE(Page(17, {"STEREO"}).has_value()) << LastTexts();
            ASSERT_TRUE(SelectLeaving(17));
        }
        ASSERT_TRUE(AcceptAmplifierPages());
        ASSERT_TRUE(Page(39, {"Apply", "YES"}).has_value()) << LastTexts();
        ASSERT_TRUE(TurnTo("YES")) << LastTexts();
        ASSERT_TRUE(SelectLeaving(39));
        ASSERT_TRUE(Page(41, {"Setup complete..."}).has_value()) << LastTexts() << model.log();
        // The RTA microphone is there: the level assist starts.
        ASSERT_TRUE(Page(42, {"Do you have", "YES", "NO"}).has_value()) << LastTexts() << Joined(ReportedStates());
        ASSERT_TRUE(TurnTo("YES")) << LastTexts();
        ASSERT_TRUE(SelectLeaving(42));
        ASSERT_TRUE(Page(49, {"Connect RTA", "PRESS SELECT"}).has_value()) << LastTexts();
        ASSERT_TRUE(SelectLeaving(49));
    }

    // The words of the page on the screen, its title and sentence lines
    // joined by blanks.
    std::string PageWords()
    {
        std::string words;
        for (const auto& row : LcdTextReader(Settled()).Rows(Font7x13Font))
            words += (words.empty() ? "" : " ") + row.Text();
        return words;
    }

    // A level page (64 or 72) that names the amplifier and asks to turn it
    // up by the dB: its knob turned so much through a key line, then SELECT
    // on TRY AGAIN or TEST AGAIN (the first row) measures again.
    testing::AssertionResult TurnAsAsked(long state, const std::string& amplifier, int db, const std::string& output)
    {
        const std::string sentence = "Turn up " + std::to_string(db) + " dB.";
        if (!Page(state, {sentence}).has_value())
            return testing::AssertionFailure() << "no page " << state << " asking \"" << sentence << "\"\n"
                                               << LastTexts() << Joined(ReportedStates());
        const std::string words = PageWords();
        if (words.find("Adjust your " + amplifier + " amp level.") == std::string::npos)
            return testing::AssertionFailure() << "page " << state << " names another amplifier: " << words;
        if (ModelValue(kWizard + "WizardChoice") != "No")
            return testing::AssertionFailure() << "not on the first row";
        const std::string knobs = keyLines->Send("amp " + output + " +" + std::to_string(db), "Amp knobs:");
        if (knobs.find(output + " +" + std::to_string(db) + " dB") == std::string::npos)
            return testing::AssertionFailure() << "the knob did not turn: " << knobs << "\n" << keyLines->Log();
        if (!SelectLeaving(state))
            return testing::AssertionFailure() << "SELECT did not leave " << state;
        return testing::AssertionSuccess();
    }

    // The level assist done and Tunora's two positions measured: the room's
    // mode near 125 Hz (built in, +9 dB) is cut by a filter of the room EQ,
    // as a console reads it.
    void TunoraCutsTheRoomsMode()
    {
        // "Level Assist complete..." stands for a second only: the model's
        // report of its state (73) shows it came.
        ASSERT_TRUE(Page(48, {"2 (GOOD)"}).has_value()) << LastTexts() << Joined(ReportedStates());
        ASSERT_TRUE(InOrder({73, 47, 48}, ReportedStates())) << Joined(ReportedStates());
        ASSERT_TRUE(SelectLeaving(48));
        for (int position = 0; position < 2; ++position) {
            SCOPED_TRACE(position);
            ASSERT_TRUE(Page(74, {"PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
            ASSERT_TRUE(SelectLeaving(74));
        }
        ASSERT_TRUE(Page(85, {"Tunora Results"}).has_value()) << LastTexts() << Joined(ReportedStates());
        EXPECT_TRUE(TunoraCutNear(125.0));
        ASSERT_TRUE(SelectLeaving(85));
        EXPECT_TRUE(ModelStateBecomes(88)) << Joined(ReportedStates());
    }

    // How often the model came into the state (a state is reported again
    // while it lasts).
    static long Visits(const std::vector<long>& states, long state)
    {
        long visits = 0;
        for (std::size_t i = 0; i < states.size(); ++i)
            visits += states[i] == state && (i == 0 || states[i - 1] != state) ? 1 : 0;
        return visits;
    }

    std::unique_ptr<ControllerTest::PanelKeyLines> keyLines;
};

// The A10 bi-amplified without subs: its high band lies 6 dB under its low
// band. The reference (left high) asks for 6 dB more; the right high, once
// the left is up, asks the same. Both knobs turned, the level assist ends,
// Tunora measures and cuts the room's mode.
TEST_F(RoomAmpKnob, TheA10TwoWayReachesTheEndOfTheLevelAssistWithBothHighKnobsTurnedUp)
{
    StartInTheBuiltInRoom();
    ASSERT_NO_FATAL_FAILURE(WalkSetup("Arc A10", "2Way", ""));
    ASSERT_TRUE(TurnAsAsked(64, "left high", 6, "HighL"));
    ASSERT_TRUE(TurnAsAsked(72, "right high", 6, "HighR"));
    ASSERT_NO_FATAL_FAILURE(TunoraCutsTheRoomsMode());
    EXPECT_TRUE(StatesReportedInOrder({41, 49, 50, 57, 64, 57, 65, 72, 65, 73, 48, 74, 75, 74, 75, 84, 85}))
        << Joined(ReportedStates());
    // The level pages each came once: the first new measurement took the knob.
    const std::vector<long> states = ReportedStates();
    EXPECT_EQ(1, Visits(states, 64)) << Joined(states);
    EXPECT_EQ(1, Visits(states, 72)) << Joined(states);
}

// The A15 bi-amplified over the A18S: the reference (left mid) and the right
// mid match; each high output asks for 4 dB more on page 72, then the lows
// match.
TEST_F(RoomAmpKnob, TheA15TwoWayWithTheA18SAnswersEachHighLevelPageWithItsKnob)
{
    StartInTheBuiltInRoom();
    ASSERT_NO_FATAL_FAILURE(WalkSetup("Arc A15", "2Way", "Arc A18S"));
    ASSERT_TRUE(TurnAsAsked(72, "left high", 4, "HighL"));
    ASSERT_TRUE(TurnAsAsked(72, "right high", 4, "HighR"));
    ASSERT_NO_FATAL_FAILURE(TunoraCutsTheRoomsMode());
    EXPECT_TRUE(StatesReportedInOrder({41, 57, 65, 72, 65, 72, 65, 73, 85})) << Joined(ReportedStates());
    const std::vector<long> states = ReportedStates();
    EXPECT_EQ(0, Visits(states, 64)) << Joined(states);
    EXPECT_EQ(2, Visits(states, 72)) << Joined(states);
}

} // namespace
