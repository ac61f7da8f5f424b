// The sub-harmonic menu: initialize (the seven records, the one page),
// reconfig (the four settings), OnEntry and OnExit (the three meters bound
// for the visit only, never twice), the page's rows, turns and keys, and
// its meters drawn from the model's levels (0 dB, full scale, while
// unbound).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/blocks/SubHEditor.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/fenrixmenu/FenrixMenuTestRig.h"
#include "tests/support/LcdTextReader.h"

using ControllerTest::eventually;
using FenrixMenuTest::SentLine;
using FenrixMenuTest::StateGuard;
using FenrixMenuTest::SubHPath;

namespace {

// These names cover the meters that are bound only between entry and exit. The loops over them
// expect no console line before the first entry and no "lc" line at any visit.
const char* const kSubHMeterNames[] = {"SubSynthLevel", "LowerBandLevel", "UpperBandLevel"};
// The settings are subscribed once, at configuration, and stay bound after the page is left. The
// order here differs from the page's rows, where 36-56 comes before 24-36.
const char* const kSubHSettingNames[] = {"SubharmonicSynth", "Subharmonics", "Synthesis Level 24-36Hz",
                                         "Synthesis Level 36-56Hz"};

// The menu, its records and their proxies are globals shared by the tests of the program, so the
// fixture unbinds them both before and after a test. Otherwise a binding left by one test would
// show up as a value or a subscription in the next.
class SubHTest : public ::testing::Test {
protected:
    void SetUp() override { FenrixMenuTest::UnbindFenrixAndSubH(); }
    void TearDown() override { FenrixMenuTest::UnbindFenrixAndSubH(); }
    // The cast's result is dereferenced unchecked, so the menu must already have a SubHEditor on
    // top. That is why the first test asserts the editor count before it calls this.
    static SubHEditor& Page() { return *dynamic_cast<SubHEditor*>(_SubHMenu.TopEditor()); }

    FenrixMenuTest::FenrixStoringHandler handler;
    // Declared after the handler because it is constructed with it; members are built in
    // declaration order and destroyed in reverse.
    BlockMenuTest::BlockMenuDriver<CSubHMenu> driver{_SubHMenu, handler};
};

TEST_F(SubHTest, InitializeFillsTheRecordsAndOpensThePage)
{
    // Held to the end of the test, since the checks below read the shared records directly.
    StateGuard guard(getStateMutex());
    _SubHMenu.initialize(&handler);
    EXPECT_EQ(&handler, _SubHMenu.ModeHandler());
    EXPECT_EQ(&MenuSubH, _SubHMenu.GetRootMenu());
    EXPECT_EQ(&MenuSubH, SubHMenu::GetRootMenu());
    EXPECT_EQ("SUBHARMONIC SYNTH MENU", MenuSubH.text());
    ASSERT_EQ(1u, _SubHMenu.EditorCount());
    EXPECT_FALSE(Page().IsActive());
    EXPECT_EQ(4, Page().RowCount());
    struct SubHSettingCase {
        CSubHMenuParam<int>* record;
        const char* label;
        const char* format;
        int max;
    };
    // The table's order is part of the check: entry i must be the very record at index i of the
    // menu's list, compared by address. A new row needs an entry at the same place here.
    const SubHSettingCase settings[] = {
        {&SubharmonicsEnable, "SUBHARMONIC SYNTH", "%s", 1},
        {&SubharmonicsLevel, "SUBHARMONICS", "%d%%", 100},
        {&SubharmonicsLevel3656, "36-56 HZ LEVEL", "%d%%", 100},
        {&SubharmonicsLevel2436, "24-36 HZ LEVEL", "%d%%", 100},
    };
    for (unsigned int i = 0; i < kSubHRows; ++i) {
        SubHSettingCase const& c = settings[i];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(static_cast<void*>(c.record), MenuSubHParamList[i]) << "the list's order";
        EXPECT_EQ(c.label, c.record->label);
        EXPECT_EQ(c.format, c.record->format);
        EXPECT_EQ(0, c.record->value);
        EXPECT_EQ(c.max, c.record->max);
        EXPECT_EQ(0, c.record->min);
        EXPECT_EQ(1, c.record->step);
    }
    struct SubHMeterRecordCase {
        CSubHMenuParam<float>* record;
        const char* label;
    };
    const SubHMeterRecordCase meters[] = {{&SubharmonicsSubSynthLevel, "SubSynthLevel"},
                                          {&SubharmonicsLowerBandLevel, "LowerBandLevel"},
                                          {&SubharmonicsUpperBandLevel, "UpperBandLevel"}};
    for (SubHMeterRecordCase const& c : meters) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.label, c.record->label);
        EXPECT_EQ("%0.1f", c.record->format);
        EXPECT_EQ(-120.0f, c.record->value);
        EXPECT_EQ(0.0f, c.record->max);
        EXPECT_EQ(-120.0f, c.record->min);
        // The stored value starts at the minimum, -120, yet GetValue() gives 0 while no state
        // variable is bound. The two are separate readings, and an unbound meter therefore shows
        // full scale.
        EXPECT_EQ(0.0f, c.record->GetValue()) << "unbound";
    }
}

// Adds a fake console that holds the sub-harmonic variables, so a test can read the lines the menu
// sends and push changes back.
class SubHBoundTest : public SubHTest {
protected:
    void SetUp() override
    {
        SubHTest::SetUp();
        // The variables must exist on the fake before ConfigurationDone(), which brings on the
        // settings' subscriptions; the wait after it then sees their values arrive.
        FenrixMenuTest::AddSubHVariables(rig.fake);
        driver.ConfigurationDone();
        // The mutex is taken inside the polled check, so it is free between polls. A fatal failure
        // here keeps the test body from running against settings that have not arrived.
        ASSERT_TRUE(eventually([] {
            StateGuard guard(getStateMutex());
            return SubharmonicsLevel3656.GetValue() == 20 && SubharmonicsEnable.Display() == "ON";
        }));
    }
    // Sends a last line and waits for it; then every set and bump since the
    // last clear, in order, without it.
    std::vector<std::string> SentSoFar()
    {
        {
            // The set to 41 is a marker: once it has reached the fake, whatever was sent before it
            // is there too, so an empty result really means nothing was sent. It leaves
            // Subharmonics at 41, and a test's own set to 41 would be filtered out with it.
            StateGuard guard(getStateMutex());
            SubharmonicsLevel.SetValue(41, SV_ASPECT_OWN);
        }
        const std::string last = SentLine("set", SubHPath("Subharmonics"), "f", "41");
        EXPECT_TRUE(rig.fake.waitForLine(last));
        std::vector<std::string> found;
        for (std::string const& line : rig.fake.lines())
            if ((line.rfind("set ", 0) == 0 || line.rfind("bump ", 0) == 0) && line != last)
                found.push_back(line);
        // Clearing makes the next call report only what was sent after this one.
        rig.fake.clearLines();
        return found;
    }
    // The lines that name the state variable, by their first word.
    std::vector<std::string> WordsFor(std::string const& sv)
    {
        std::vector<std::string> words;
        // The path must be followed by a backslash (something below the variable) or by the
        // closing quote, so a longer name that merely begins the same way does not match.
        for (std::string const& line : rig.fake.lines())
            if (line.find("\"" + SubHPath(sv) + "\\") != std::string::npos ||
                line.find("\"" + SubHPath(sv) + "\"") != std::string::npos)
                words.push_back(line.substr(0, line.find(' ')));
        return words;
    }
    // Callers hold the state mutex, as the registration changes on entry and exit.
    static bool Bound(CSVParam<float>& proxy) { return proxy.registration.getSV() != nullptr; }

    FenrixMenuTest::FenrixConsoleRig rig;
};

TEST_F(SubHBoundTest, TheMetersAreBoundForTheVisitOnly)
{
    for (const char* sv : kSubHSettingNames) {
        const std::vector<std::string> words = WordsFor(sv);
        EXPECT_EQ(1, std::count(words.begin(), words.end(), "sub")) << sv;
        EXPECT_EQ(1, std::count(words.begin(), words.end(), "lc")) << sv << ": the list";
    }
    for (const char* sv : kSubHMeterNames)
        EXPECT_TRUE(WordsFor(sv).empty()) << sv << " before the first entry";

    // The second visit shows that leaving released the meters in a state from which they can be
    // bound again.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // The visit before left the model at -30, so the level is put back to -24 for the same
        // expectations to hold both times.
        rig.fake.pushChange(SubHPath("SubSynthLevel"), "-24");
        rig.fake.clearLines();
        handler.Forget();
        driver.Enter();
        EXPECT_TRUE(eventually([] {
            StateGuard guard(getStateMutex());
            return SubharmonicsSubSynthLevel.GetValue() == -24.0f && SubharmonicsUpperBandLevel.GetValue() == -6.0f &&
                   SubharmonicsLowerBandLevel.GetValue() == -12.0f;
        }));
        for (const char* sv : kSubHMeterNames) {
            const std::vector<std::string> words = WordsFor(sv);
            EXPECT_EQ(0, std::count(words.begin(), words.end(), "lc")) << sv << ": a meter has no list";
            EXPECT_FALSE(words.empty()) << sv;
        }
        {
            StateGuard guard(getStateMutex());
            EXPECT_TRUE(Bound(svSubharmonicsSubSynthLevel));
            EXPECT_TRUE(Page().IsActive());
        }
        rig.fake.pushChange(SubHPath("SubSynthLevel"), "-30");
        // Polled: every answer is reported, changed or not.
        EXPECT_TRUE(eventually([&] { return handler.CountOf("synthmeter -30") >= 1; }));
        driver.Exit();
        // Taken only after Exit() and released at the end of the pass, before the next visit
        // begins.
        StateGuard guard(getStateMutex());
        EXPECT_FALSE(Bound(svSubharmonicsSubSynthLevel));
        EXPECT_FALSE(Bound(svSubharmonicsLowerBandLevel));
        EXPECT_FALSE(Bound(svSubharmonicsUpperBandLevel));
        EXPECT_NE(nullptr, svSubharmonicsLevel.registration.getSV()) << "the settings stay";
        EXPECT_FALSE(Page().IsActive());
        EXPECT_EQ(0.0f, SubharmonicsSubSynthLevel.GetValue());
    }
    // After leaving, a meter's change reaches nobody.
    handler.Forget();
    rig.fake.pushChange(SubHPath("SubSynthLevel"), "-3");
    // The setting is still bound, so its report serves as the marker: it was pushed after the
    // meter's -3, and once it arrives a report of -3 would have arrived as well.
    rig.fake.pushChange(SubHPath("Subharmonics"), "55");
    ASSERT_TRUE(eventually([&] { return handler.CountOf("amount 55") == 1; }));
    EXPECT_EQ(0u, handler.CountOf("synthmeter -3"));
}

TEST_F(SubHBoundTest, OnEntryCopiesTheSettingsAndTheMeters)
{
    {
        StateGuard guard(getStateMutex());
        // 99 is a legal level that differs from the model's 40, so reading 40 after entry proves
        // the record was overwritten.
        SubharmonicsLevel.value = 99;
    }
    driver.Enter();
    StateGuard guard(getStateMutex());
    EXPECT_EQ(1, SubharmonicsEnable.value);
    EXPECT_EQ(40, SubharmonicsLevel.value);
    EXPECT_EQ(30, SubharmonicsLevel2436.value);
    EXPECT_EQ(20, SubharmonicsLevel3656.value);
}

TEST_F(SubHBoundTest, RowsTurnsAndKeys)
{
    driver.Enter();
    {
        const ControllerTest::LcdTextReader reader(driver.Draw());
        EXPECT_EQ("SUBHARMONIC SYNTH MENU", reader.ReadAt(0, 0, Font5x8Font).text);
        std::vector<std::string> rows;
        // Three of the four rows fit on the page, with labels from x 10 and values from x 90.
        // Brackets mark the selected row; the 24-36 row is still below the window.
        for (int y : {8, 16, 24})
            rows.push_back(BlockMenuTest::MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 89) + "|" +
                           BlockMenuTest::MarkedBefore(reader.ReadAt(90, y, Font3x5Font), 128));
        EXPECT_EQ((std::vector<std::string>{"[SUBHARMONIC SYNTH]|ON", "SUBHARMONICS|40%", "36-56 HZ LEVEL|20%"}), rows);
        for (const char* caption : {"LEVEL", "36-56", "24-36"})
            EXPECT_TRUE(reader.Find(caption, Font3x5Font).has_value()) << caption;
    }
    struct SubHMoveCase {
        int steps; // 0: the sub-harmonic key
        unsigned int row;
        int top;
    };
    // Turns stop at the ends while the key wraps. From row 0, 3 steps reach row 3 and the window's
    // top moves to 1 to show rows 1 to 3; 5 more change nothing; the key goes round to row 0 and
    // top 0.
    const SubHMoveCase moves[] = {{3, 3, 1}, {5, 3, 1}, {0, 0, 0}, {-2, 0, 0}, {0, 1, 0}, {2, 3, 1}};
    for (SubHMoveCase const& c : moves) {
        const int result = c.steps == 0 ? driver.BlockKeyReleased() : driver.Encoder(c.steps, 40);
        EXPECT_EQ(c.steps == 0 ? 0 : 1, result) << "the host answers 1 for the encoder";
        StateGuard guard(getStateMutex());
        EXPECT_EQ(c.row, Page().SelectedRow()) << c.steps;
        EXPECT_EQ(c.top, Page().TopRow()) << c.steps;
    }
    // Moving the selection while browsing must not touch the model.
    EXPECT_TRUE(SentSoFar().empty());

    // Editing: each row's bump, the menu key moving on in editing.
    driver.Encoder(-5, 40);
    EXPECT_EQ(0, driver.Select());
    struct SubHTurnCase {
        int steps;
        std::string sent;
    };
    // In row order, because the key pressed after a turn moves to the next row and stays in
    // editing. The switch is bumped in "f", the levels in "%", by the number of steps turned.
    const SubHTurnCase turns[] = {
        {-1, SentLine("bump", SubHPath("SubharmonicSynth"), "f", "-1")},
        {5, SentLine("bump", SubHPath("Subharmonics"), "%", "5")},
        {-2, SentLine("bump", SubHPath("Synthesis Level 36-56Hz"), "%", "-2")},
        {3, SentLine("bump", SubHPath("Synthesis Level 24-36Hz"), "%", "3")},
    };
    for (SubHTurnCase const& c : turns) {
        EXPECT_EQ(1, driver.Encoder(c.steps, 40));
        // Comparing the whole list also rules out a second bump or an extra set for the same turn.
        EXPECT_EQ(std::vector<std::string>{c.sent}, SentSoFar());
        EXPECT_EQ(0, driver.BlockKeyReleased());
    }
    // BACK ends editing, then leaves; holding the key gives 4; SELECT never
    // leaves.
    EXPECT_EQ(0, driver.Back());
    EXPECT_EQ(BlockRowListPage::Browsing, Page().CurrentMode());
    // The page itself answers 4 to a held key, while the same key through the driver gives 1.
    EXPECT_EQ(4, [] {
        StateGuard guard(getStateMutex());
        return static_cast<int>(Page().MenuKeyHeld());
    }());
    EXPECT_EQ(1, driver.BlockKeyHeld()) << "the page is alone on its host";
    EXPECT_EQ(0, driver.Select());
    EXPECT_EQ(0, driver.Select());
    // Back answers 0 from editing and 1 from browsing, so the 1 here also shows that the two
    // selects before it went into editing and out again.
    EXPECT_EQ(1, driver.Back());
}

TEST_F(SubHBoundTest, TheMetersFollowTheModelsLevels)
{
    // Unbound before the first entry: 0 dB, full scale.
    driver.Draw();
    {
        StateGuard guard(getStateMutex());
        EXPECT_EQ(0.0f, Page().SynthesisMeter().GetValue());
        // Full scale is 94 pixels, which from x 30 ends at x 124, the last column scanned below.
        EXPECT_EQ(94, Page().SynthesisMeter().DecibelsToPixels(0.0f));
    }
    driver.Enter();
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        return SubharmonicsSubSynthLevel.GetValue() == -24.0f && SubharmonicsLowerBandLevel.GetValue() == -12.0f &&
               SubharmonicsUpperBandLevel.GetValue() == -6.0f;
    }));
    // Drawn only after the three levels have arrived; an earlier frame could still show the
    // unbound, full-scale bars.
    const ControllerTest::LcdFrame frame = driver.Draw();
    StateGuard guard(getStateMutex());
    EXPECT_EQ(-24.0f, Page().SynthesisMeter().GetValue());
    EXPECT_EQ(-12.0f, Page().LowerBandMeter().GetValue());
    EXPECT_EQ(-6.0f, Page().UpperBandMeter().GetValue());
    EXPECT_EQ(40, Page().SynthesisMeter().DecibelsToPixels(-24.0f));
    // The "LEVEL" bar runs from x 30 to 40 pixels on, and no further.
    const bool ground = frame.Pixel(127, 36);
    // Keeps the last column that differs from the background, or -1 if none does. At -24 dB the
    // bar is 40 pixels long, so the expected end is 30 + 40 = 70; the background sample at x 127
    // lies beyond even a full bar.
    int end = -1;
    for (int x = 30; x <= 124; ++x)
        if (frame.Pixel(x, 36) != ground)
            end = x;
    EXPECT_EQ(30 + 40, end);
    EXPECT_NE(ground, frame.Pixel(30, 36));
}

} // namespace
