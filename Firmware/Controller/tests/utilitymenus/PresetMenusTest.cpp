// The preset store and recall screens with the main mode's preset bindings
// on the recording fake model console: what the lists show and highlight,
// where the encoder stops, and the exact lines a store or recall sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/presets/PresetRecallEditor.h"
#include "menus/presets/PresetRecallMenu.h"
#include "menus/presets/PresetStoreEditor.h"
#include "menus/presets/PresetStoreMenu.h"
#include "menus/presets/StaticPresetNameGenerator.h"
#include "lcd/LcdDisplay.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/utilitymenus/UtilityMenusRig.h"

using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using UtilityMenusTest::FlushModelLines;
using UtilityMenusTest::LockState;
using UtilityMenusTest::MainModeRig;
using UtilityMenusTest::ModelRig;
using UtilityMenusTest::TypeText;

namespace {

const std::string kStorePath = "\\\\Storage\\Presets\\SV\\Store";
const std::string kRecallPath = "\\\\Storage\\Presets\\SV\\Recall";

std::string NameLine(unsigned int n, std::string const& name)
{
    return "set \"\\\\Storage\\Presets\\SV\\Name_" + std::to_string(n) + "\\$\" \"" + name + "\"\n";
}
std::string RequestLine(std::string const& path, unsigned int n)
{
    return "set \"" + path + "\\f\" \"" + std::to_string(n) + "\"\n";
}

// The preset lines received since the last clear, in order.
std::vector<std::string> PresetLines()
{
    EXPECT_TRUE(FlushModelLines());
    return ModelRig::Get().LinesOf("\\\\Storage\\Presets");
}

// The list rows of a preset screen (x 10 on, below the title): the text of
// each, the highlighted one marked with '[' and ']'. (Glyph pieces the
// reader also takes for a row of text hold no ": ".)
std::vector<std::string> ListRows(window& w)
{
    w.InvalidateAndFlush();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    std::vector<std::string> rows;
    for (const auto& row : reader.Rows(Font5x8Font, rectangle(10, 8, 127, 63)))
        if (row.Text().find(": ") != std::string::npos)
            rows.push_back(row.Marked());
    return rows;
}

class PresetMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LcdSingletonRig::Get();
        MainModeRig::Get();
        ModelRig::Get().fake.clearLines();
    }
    void TearDown() override
    {
        auto lock = LockState();
        _PresetStoreMenu.OnExit();
        _PresetRecallMenu.OnExit();
    }
    PresetStoreEditor& OpenStore(unsigned int current)
    {
        MainModeRig::Get().SetCurrentPreset(current);
        auto lock = LockState();
        _PresetStoreMenu.initialize(&MainModeRig::Get().Mode());
        _PresetStoreMenu.OnEntry();
        return static_cast<PresetStoreEditor&>(*_PresetStoreMenu.Top());
    }
    PresetRecallEditor& OpenRecall(unsigned int current)
    {
        MainModeRig::Get().SetCurrentPreset(current);
        auto lock = LockState();
        _PresetRecallMenu.initialize(&MainModeRig::Get().Mode());
        _PresetRecallMenu.OnEntry();
        return static_cast<PresetRecallEditor&>(*_PresetRecallMenu.Top());
    }
};

TEST_F(PresetMenusTest, PresetRowTexts)
{
    MainModeRig::Get().SetPresetName(7, "");
    MainModeRig::Get().SetPresetName(8, std::string(40, 'W'));
    auto lock = LockState();
    window w(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false);
    w.SetFont(Font5x8Font);
    EXPECT_EQ("7: ", StaticPresetNameGenerator(7, 0, &w, 118));
    EXPECT_EQ("9: Preset 9", StaticPresetNameGenerator(9, 0, &w, 118));
    EXPECT_EQ("8: " + std::string(40, 'W'), StaticPresetNameGenerator(8, 0, nullptr, 118)) << "no window: unshortened";
    const std::string shortened = StaticPresetNameGenerator(8, 0, &w, 118);
    EXPECT_NE(std::string::npos, shortened.find('\x80')) << shortened;
    unsigned width = 0;
    unsigned height = 0;
    w.MeasureString(width, height, shortened.c_str());
    EXPECT_LE(width, 118u);
    lock.unlock();
    MainModeRig::Get().SetPresetName(7, "Preset 7");
    MainModeRig::Get().SetPresetName(8, "Preset 8");
}

TEST_F(PresetMenusTest, StoreNamesThenStoresTheChosenPreset)
{
    PresetStoreEditor& editor = OpenStore(12);
    auto lock = LockState();
    {
        editor.NamingWindow().InvalidateAndFlush();
        const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
        EXPECT_EQ("Edit Name (Preset12)", reader.ReadAt(0, 0, Font5x8Font).text);
        EXPECT_TRUE(reader.Find("<STORE> - CONTINUE", Font3x5Font).has_value());
    }
    EXPECT_EQ("Preset 12", editor.NamingWindow().GetString());
    editor.NamingWindow().SetCursorPos(7);
    TypeText(editor.NamingWindow(), "AB  ");
    EXPECT_EQ(0, _PresetStoreMenu.OnMenuKeyPressed());
    EXPECT_EQ("Preset AB", editor.NewName()) << "trailing blanks go";
    _PresetStoreMenu.OnDraw();
    const std::vector<std::string> rows = ListRows(editor.ListWindow());
    ASSERT_EQ(6u, rows.size()) << ::testing::PrintToString(rows);
    EXPECT_EQ("7: Preset 7", rows.front());
    EXPECT_EQ("[12: Preset AB]", rows.back()) << "the slot previews the new name";
    lock.unlock();
    EXPECT_TRUE(PresetLines().empty()) << "nothing is sent before the store";

    lock.lock();
    EXPECT_EQ(1, _PresetStoreMenu.OnMenuKeyPressed());
    lock.unlock();
    const std::vector<std::string> expected = {NameLine(12, "Preset AB"), RequestLine(kStorePath, 12)};
    EXPECT_EQ(expected, PresetLines());
    MainModeRig::Get().SetPresetName(12, "Preset 12");
}

TEST_F(PresetMenusTest, StoreKeysByState)
{
    struct StoreKeyCase {
        const char* name;
        // 'S' STORE, 'E' SELECT, 'H' SELECT held, 'B' BACK, '+' / '-' the
        // encoder by the most steps an int holds.
        std::string keys;
        std::vector<int> results;
        bool naming;
        int selected;
        std::vector<std::string> sent;
    };
    const StoreKeyCase cases[] = {
        {"SELECT while naming never stores", "E", {0}, true, 11, {}},
        {"BACK while naming closes unstored", "B", {1}, true, 11, {}},
        {"BACK with the edit menu open closes the menu", "HB", {0, 0}, true, 11, {}},
        {"BACK in the list returns to naming", "SB", {0, 0}, true, 11, {}},
        {"SELECT in the list stores", "SE", {0, 1}, false, 11,
         {NameLine(12, "Preset 12"), RequestLine(kStorePath, 12)}},
        {"the encoder stops at 75", "S+S", {0, 1}, false, 74,
         {NameLine(75, "Preset 12"), RequestLine(kStorePath, 75)}},
        {"the encoder stops at 1", "S-S", {0, 1}, false, 0, {NameLine(1, "Preset 12"), RequestLine(kStorePath, 1)}},
    };
    for (const StoreKeyCase& c : cases) {
        PresetStoreEditor& editor = OpenStore(12);
        ModelRig::Get().fake.clearLines();
        auto lock = LockState();
        std::vector<int> results;
        for (char key : c.keys) {
            switch (key) {
            case 'S': results.push_back(_PresetStoreMenu.OnMenuKeyPressed()); break;
            case 'E': results.push_back(_PresetStoreMenu.OnSelectKeyPressed()); break;
            case 'H': results.push_back(_PresetStoreMenu.OnSelectKeyHeld()); break;
            case 'B': results.push_back(_PresetStoreMenu.OnBackKeyPressed()); break;
            case '+': _PresetStoreMenu.OnMainEncoder(std::numeric_limits<int>::max(), 0); break;
            default: _PresetStoreMenu.OnMainEncoder(std::numeric_limits<int>::min(), 0); break;
            }
        }
        EXPECT_EQ(c.results, results) << c.name;
        EXPECT_EQ(c.naming, editor.IsNaming()) << c.name;
        EXPECT_EQ(c.selected, editor.Selected()) << c.name;
        EXPECT_EQ("Preset 12", editor.NamingWindow().GetString()) << c.name;
        EXPECT_FALSE(editor.NamingWindow().IsMenuOpen()) << c.name;
        lock.unlock();
        EXPECT_EQ(c.sent, PresetLines()) << c.name;
        for (unsigned int n : {1u, 75u})
            MainModeRig::Get().SetPresetName(n, "Preset " + std::to_string(n));
    }
}

TEST_F(PresetMenusTest, AboveTheStoreRangeTheLastSlotTakesTheName)
{
    PresetStoreEditor& editor = OpenStore(80);
    auto lock = LockState();
    EXPECT_EQ("Edit Name (Preset80)", editor.NamingWindow().title);
    EXPECT_EQ("Preset 80", editor.NamingWindow().GetString());
    EXPECT_EQ(0, _PresetStoreMenu.OnMenuKeyPressed());
    _PresetStoreMenu.OnDraw();
    EXPECT_EQ("[75: Preset 80]", ListRows(editor.ListWindow()).back());
    EXPECT_EQ(1, _PresetStoreMenu.OnMenuKeyPressed());
    lock.unlock();
    const std::vector<std::string> expected = {NameLine(75, "Preset 80"), RequestLine(kStorePath, 75)};
    EXPECT_EQ(expected, PresetLines());
    MainModeRig::Get().SetPresetName(75, "Preset 75");

    // Beyond every preset there is no name to read.
    PresetStoreEditor& beyond = OpenStore(150);
    lock.lock();
    EXPECT_EQ("Edit Name (Preset150)", beyond.NamingWindow().title);
    EXPECT_EQ("", beyond.NamingWindow().GetString());
    EXPECT_EQ(74, beyond.Selected());
    lock.unlock();

    // The largest number the model could report still means the last slot.
    PresetStoreEditor& largest = OpenStore(std::numeric_limits<unsigned int>::max());
    lock.lock();
    EXPECT_EQ(74, largest.Selected());
    lock.unlock();
    PresetRecallEditor& recall = OpenRecall(std::numeric_limits<unsigned int>::max());
    lock.lock();
    EXPECT_EQ(99, recall.Selected());
}

TEST_F(PresetMenusTest, ANameTheConsoleRefusesStoresNothing)
{
    PresetStoreEditor& editor = OpenStore(12);
    auto lock = LockState();
    // A name from the model may hold a double quote; an apostrophe typed
    // beside it leaves a text no console line can quote.
    editor.NamingWindow().SetString("Say \"hi\"");
    editor.NamingWindow().SetCursorPos(8);
    TypeText(editor.NamingWindow(), "'");
    EXPECT_EQ(0, _PresetStoreMenu.OnMenuKeyPressed());
    EXPECT_EQ(0, _PresetStoreMenu.OnMenuKeyPressed()) << "the screen stays: nothing was stored";
    EXPECT_EQ(0, _PresetStoreMenu.OnSelectKeyPressed());
    lock.unlock();
    EXPECT_TRUE(PresetLines().empty());
}

TEST_F(PresetMenusTest, RecallOpensAtTheCurrentPresetAndRecallsTheHighlightedOne)
{
    PresetRecallEditor& editor = OpenRecall(37);
    auto lock = LockState();
    _PresetRecallMenu.OnDraw();
    {
        editor.Window().InvalidateAndFlush();
        const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
        EXPECT_EQ("RECALL PRESET", reader.ReadAt(0, 0, Font5x8Font).text);
    }
    const std::vector<std::string> rows = ListRows(editor.Window());
    const std::vector<std::string> expected = {"32: Preset 32", "33: Preset 33", "34: Preset 34",
                                               "35: Preset 35", "36: Preset 36", "[37: Preset 37]"};
    EXPECT_EQ(expected, rows);
    lock.unlock();

    struct RecallKeyCase {
        const char* name;
        int steps;
        char key; // 'R' RECALL, 'E' SELECT, 'B' BACK
        int result;
        std::vector<std::string> sent;
    };
    const RecallKeyCase cases[] = {
        {"RECALL", 0, 'R', 1, {RequestLine(kRecallPath, 37)}},
        {"SELECT", 2, 'E', 1, {RequestLine(kRecallPath, 39)}},
        {"BACK", 0, 'B', 1, {}},
        {"the encoder stops at 100", std::numeric_limits<int>::max(), 'R', 1, {RequestLine(kRecallPath, 100)}},
        {"the encoder stops at 1", std::numeric_limits<int>::min(), 'R', 1, {RequestLine(kRecallPath, 1)}},
    };
    for (const RecallKeyCase& c : cases) {
        OpenRecall(37);
        ModelRig::Get().fake.clearLines();
        lock.lock();
        _PresetRecallMenu.OnMainEncoder(c.steps, 0);
        const int result = c.key == 'R'   ? _PresetRecallMenu.OnMenuKeyPressed()
                           : c.key == 'E' ? _PresetRecallMenu.OnSelectKeyPressed()
                                          : _PresetRecallMenu.OnBackKeyPressed();
        lock.unlock();
        EXPECT_EQ(c.result, result) << c.name;
        EXPECT_EQ(c.sent, PresetLines()) << c.name;
    }
}

TEST_F(PresetMenusTest, RecallWithoutACurrentPresetStartsAtTheFirst)
{
    PresetRecallEditor& editor = OpenRecall(0);
    auto lock = LockState();
    EXPECT_EQ(0, editor.Selected());
    _PresetRecallMenu.OnMainEncoder(99, 0);
    _PresetRecallMenu.OnDraw();
    EXPECT_EQ("[100: Preset 100]", ListRows(editor.Window()).back());
    EXPECT_EQ(94, editor.FirstVisible());
}

TEST_F(PresetMenusTest, HostsBeforeInitializeIgnoreEverything)
{
    CPresetStoreMenu store;
    CPresetRecallMenu recall;
    auto lock = LockState();
    for (EditorHost* host : {static_cast<EditorHost*>(&store), static_cast<EditorHost*>(&recall)}) {
        host->OnEntry();
        host->OnDraw();
        EXPECT_EQ(0, host->OnMenuKeyPressed());
        EXPECT_EQ(0, host->OnSelectKeyPressed());
        EXPECT_EQ(0, host->OnBackKeyPressed());
        EXPECT_EQ(1, host->OnMainEncoder(3, 0));
        host->OnExit();
    }
    lock.unlock();
    EXPECT_TRUE(PresetLines().empty());
}

} // namespace
