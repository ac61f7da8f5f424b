// The list screen on the simulated LCD: highlight movement and scrolling,
// the inverted row read back from the frame, SELECT opening the item on the
// host, BACK and the held menu key, and the menu key walking a list from
// inside its items (result 4).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMenuEditor.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"

using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using MenuTest::Journal;
using MenuTest::RecordingEditor;
using MenuTest::TestHost;

namespace {

// A tree of count leaves named "ITEM n", each opening a recording editor
// named "leaf n" that answers with leafRc.
struct ListTree {
    // Shared with every leaf that is opened, so a test can read or clear what the leaves write.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // The list gets a bare pointer to these elements. The vector must not grow once a factory is
    // made, and the tree must outlive the host, which is why tests declare it first.
    std::vector<sMenuItem> items;
    // Counts how often the text of row 0 is asked for, which shows whether a row out of view is
    // left alone.
    int drawsOfItem0 = 0;

    // The item functions hold this tree's address, so the tree must stay where it was built and
    // must not be copied or moved.
    ListTree(unsigned count, int leafRc)
    {
        for (unsigned i = 0; i < count; ++i) {
            const std::string text = "ITEM " + std::to_string(i);
            items.push_back({[this, text, i] {
                                 drawsOfItem0 += i == 0 ? 1 : 0;
                                 return text;
                             },
                             [this, i, leafRc](IEditor::IEditorHost* h) {
                                 // The number is captured by value, since the loop variable is
                                 // long gone when the item is opened.
                                 return EditorNew4<RecordingEditor, std::shared_ptr<Journal>, std::string, int>(
                                     h, journal, "leaf " + std::to_string(i), leafRc);
                             }});
        }
    }
    std::function<IEditor*(IEditor::IEditorHost*)> ListFactory(unsigned char rows)
    {
        // Everything but the host is fixed at this moment, including the item pointer and count,
        // so the items have to be complete before the call.
        return std::bind(EditorNew5<GenericMenuEditor, std::string, sMenuItem*, unsigned int, unsigned char>,
                         std::placeholders::_1, std::string("LIST"), items.data(),
                         static_cast<unsigned>(items.size()), rows);
    }
};

// The rows of the list as the LCD shows them, the highlighted one in [ ].
std::vector<std::string> ShownRows(GenericMenuEditor& list)
{
    // Drawing alone does not reach the frame that is read below. The window has to be flushed
    // first, or an older picture would be compared.
    list.Draw();
    list.Window().InvalidateAndFlush();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    std::vector<std::string> shown;
    // Only the area from 8, 8 to 127, 63 is read, so anything above or left of the rows stays out
    // of the result.
    for (const LcdTextReader::Row& row : reader.Rows(Font3x5Font, rectangle(8, 8, 127, 63)))
        shown.push_back(row.Inverted() ? "[" + row.Text() + "]" : row.Text());
    return shown;
}

// One action together with the highlight, the first visible row and the rows expected after it.
// Each step starts from the state the one before it left.
struct ScrollStep {
    const char* what;
    std::function<void(GenericMenuEditor&)> act;
    int current;
    int top;
    std::vector<std::string> shown;
};

TEST(GenericMenuEditorTest, HighlightAndScrollingShowOnTheLcd)
{
    // Called for its effect alone, so that the simulated LCD is in place before an editor is made.
    LcdSingletonRig::Get();
    ListTree tree(10, 0);
    TestHost host;
    host.initialize(tree.ListFactory(4));
    // The cast holds because the factory just used makes a GenericMenuEditor.
    auto& list = static_cast<GenericMenuEditor&>(*host.stack.Top());
    // The list scrolls no further than it must. With four rows, item 6 becomes the bottom row and
    // the top is 6 - 3 = 3; item 9 gives 6. The encoder stops at either end, while the menu key
    // wraps from the last item to the first.
    const std::vector<ScrollStep> steps = {
        {"opened", [](GenericMenuEditor&) {}, 0, 0, {"[ITEM 0]", "ITEM 1", "ITEM 2", "ITEM 3"}},
        {"encoder to item 6", [](GenericMenuEditor& l) { l.MainEncoder(6, 0); }, 6, 3,
         {"ITEM 3", "ITEM 4", "ITEM 5", "[ITEM 6]"}},
        {"encoder +100 stops at the last", [](GenericMenuEditor& l) { l.MainEncoder(100, 0); }, 9, 6,
         {"ITEM 6", "ITEM 7", "ITEM 8", "[ITEM 9]"}},
        {"menu key wraps to the first", [](GenericMenuEditor& l) { l.MenuKeyPressed(); }, 0, 0,
         {"[ITEM 0]", "ITEM 1", "ITEM 2", "ITEM 3"}},
        {"encoder -5 stops at the first", [](GenericMenuEditor& l) { l.MainEncoder(-5, 0); }, 0, 0,
         {"[ITEM 0]", "ITEM 1", "ITEM 2", "ITEM 3"}},
        {"menu key moves down", [](GenericMenuEditor& l) { l.MenuKeyPressed(); }, 1, 0,
         {"ITEM 0", "[ITEM 1]", "ITEM 2", "ITEM 3"}},
        {"encoder up past the top row scrolls up", [](GenericMenuEditor& l) {
             // From item 1, +7 gives item 8 with top row 5. Then -4 gives item 4, which lies above
             // row 5, so the top follows it to 4.
             l.MainEncoder(7, 0);
             l.MainEncoder(-4, 0);
         },
         4, 4, {"[ITEM 4]", "ITEM 5", "ITEM 6", "ITEM 7"}},
    };
    for (const ScrollStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(list);
        EXPECT_EQ(s.current, list.Current());
        EXPECT_EQ(s.top, list.TopRow());
        EXPECT_EQ(s.shown, ShownRows(list));
    }
}

// A row too long for its line keeps its label there and shows its value
// on the line below, from the row's left, both in its highlight; the rows
// after it follow; rows that fit stay as they were.
TEST(GenericMenuEditorTest, ARowTooLongForItsLineShowsItsValueOnTheLineBelow)
{
    LcdSingletonRig::Get();
    // The items have no function to open them, so this list is only drawn and SELECT must not be
    // sent to it.
    std::vector<sMenuItem> items = {
        {[] { return std::string("LEVEL ASSIST AUTO TRIM : CHECK ONLY"); }, nullptr},
        {[] { return std::string("MIC RESPONSE : MERLUX"); }, nullptr},
        {[] { return std::string("A ROW WITHOUT ANY VALUE THAT IS TOO LONG"); }, nullptr},
    };
    TestHost host;
    // Seven rows leave room for the five lines that the three items take up.
    host.initialize(std::bind(EditorNew5<GenericMenuEditor, std::string, sMenuItem*, unsigned int, unsigned char>,
                              std::placeholders::_1, std::string("LIST"), items.data(), 3u,
                              static_cast<unsigned char>(7)));
    auto& list = static_cast<GenericMenuEditor&>(*host.stack.Top());
    // The returned rows are not needed. The call draws the list and brings it to the frame.
    ShownRows(list);
    const ControllerTest::LcdFrame frame = LcdSingletonRig::Get().LastFrame();
    const LcdTextReader reader(frame);
    // Lines are 8 pixels apart. Item 0 takes y 8 and 16, which pushes item 1 to 24 and item 2 to
    // 32. Without a colon to split at, item 2 breaks between words and goes on at 40.
    struct Placed {
        const char* text;
        int x, y;
        bool inverted;
    } const placed[] = {
        {"LEVEL ASSIST AUTO TRIM :", 10, 8, true},
        {"CHECK ONLY", 10, 16, true},
        {"MIC RESPONSE : MERLUX", 10, 24, false},
        {"A ROW WITHOUT ANY VALUE THAT", 10, 32, false},
        {"IS TOO LONG", 10, 40, false},
    };
    for (Placed const& p : placed) {
        const auto run = reader.Find(p.text, Font3x5Font);
        // An ASSERT, because run is dereferenced in the checks that follow.
        ASSERT_TRUE(run.has_value()) << p.text;
        EXPECT_EQ(p.x, run->x) << p.text;
        EXPECT_EQ(p.y, run->y) << p.text;
        EXPECT_EQ(p.inverted, run->AllInverted()) << p.text;
    }
    // The highlight covers both lines and the row between them.
    for (int y = 8; y <= 22; ++y)
        EXPECT_FALSE(frame.Pixel(8, y)) << y;
    // Highlighted pixels read as false. Two lines of 8 give a block from y 8 to 22, and y 23 is
    // the gap before the next row. Column 8 lies left of the text, which starts at 10, so no
    // letter disturbs the check.
    EXPECT_TRUE(frame.Pixel(8, 23));
}

TEST(GenericMenuEditorTest, DrawLeavesTheWindowColoursAndCallsOnlyVisibleRows)
{
    LcdSingletonRig::Get();
    ListTree tree(10, 0);
    TestHost host;
    host.initialize(tree.ListFactory(4));
    auto& list = static_cast<GenericMenuEditor&>(*host.stack.Top());
    // Two different values, so colours left swapped after the highlighted row was drawn would show
    // up.
    list.Window().foreground = 7;
    list.Window().background = 3;
    // Puts items 3 to 6 in view, so item 0 is scrolled out.
    list.MainEncoder(6, 0);
    // Reset after the move, so only the requests made by the one Draw below are counted.
    tree.drawsOfItem0 = 0;
    list.Draw();
    EXPECT_EQ(7ul, list.Window().foreground);
    EXPECT_EQ(3ul, list.Window().background);
    EXPECT_EQ(0, tree.drawsOfItem0) << "item 0 is not visible, its text is not asked for";
}

TEST(GenericMenuEditorTest, SevenItemsInSevenRowsNeverScroll)
{
    ListTree tree(7, 0);
    TestHost host;
    host.initialize(tree.ListFactory(7));
    auto& list = static_cast<GenericMenuEditor&>(*host.stack.Top());
    for (int press = 1; press <= 7; ++press) {
        list.MenuKeyPressed();
        EXPECT_EQ(0, list.TopRow());
        // The seventh press gives 7 % 7 = 0, the wrap back to the first item.
        EXPECT_EQ(press % 7, list.Current());
    }
}

TEST(GenericMenuEditorTest, KeysOfTheListThroughItsHost)
{
    ListTree tree(3, 0);
    TestHost host;
    host.initialize(tree.ListFactory(4));
    host.OnEntry();
    auto* list = static_cast<GenericMenuEditor*>(host.stack.Top());
    // Asked directly, the list only answers with a code. It is the host that acts on it, so the
    // stack does not change here.
    EXPECT_EQ(IEditor::eEditorRcClose, list->BackKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcNext, list->MenuKeyHeld());
    EXPECT_EQ(IEditor::eEditorRcNone, list->SelectKeyHeld());

    // One step moves the highlight to item 1, so SELECT has to open leaf 1 and not the first one.
    host.OnMainEncoder(1, 0);
    // The host answers 0 while the screen goes on and 1 once it is done, as the last BACK below
    // shows.
    EXPECT_EQ(0, host.OnSelectKeyPressed());
    ASSERT_EQ(2u, host.stack.Size());
    auto* leaf = static_cast<RecordingEditor*>(host.stack.Top());
    EXPECT_EQ("leaf 1", leaf->name);
    EXPECT_TRUE(leaf->IsActive());

    // BACK on the sub-screen: the list is on top again and keeps its highlight.
    leaf->rc = IEditor::eEditorRcClose;
    // The leaf now answers with Close, which makes the host take it off the stack.
    EXPECT_EQ(0, host.OnBackKeyPressed());
    EXPECT_EQ(list, host.stack.Top());
    EXPECT_EQ(1, list->Current());
    // BACK on the list, the only editor: the screen is done, the list stays.
    EXPECT_EQ(1, host.OnBackKeyPressed());
    EXPECT_EQ(list, host.stack.Top());
}

TEST(GenericMenuEditorTest, HoldingTheMenuKeyInsideItemsWalksTheListWithWrapAround)
{
    // The leaves answer with Next, which tells the host to move the list on and open the following
    // item in place of the current one.
    ListTree tree(3, IEditor::eEditorRcNext);
    TestHost host;
    host.initialize(tree.ListFactory(4));
    host.OnEntry();
    auto* list = static_cast<GenericMenuEditor*>(host.stack.Top());
    // Starting at the last item makes the very first step wrap, from leaf 2 to leaf 0.
    list->MainEncoder(2, 0);
    host.OnSelectKeyPressed();
    const std::vector<std::string> expected = {"leaf 0", "leaf 1", "leaf 2", "leaf 0"};
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, host.OnMenuKeyHeld());
        // A size of 2 shows that the old leaf was replaced and not buried under the new one.
        ASSERT_EQ(2u, host.stack.Size());
        // Fetched anew in each pass, since the leaf on top is a different object every time.
        auto* leaf = static_cast<RecordingEditor*>(host.stack.Top());
        EXPECT_EQ(name, leaf->name);
        EXPECT_TRUE(leaf->IsActive());
    }
}

TEST(GenericMenuEditorTest, ThePreviewFollowsTheHighlightAndStaysOffTheStack)
{
    LcdSingletonRig::Get();
    ListTree tree(3, 0);
    TestHost host;
    host.initialize(std::bind(EditorNew6<GenericMenuEditorDrawChild, std::string, sMenuItem*, unsigned int,
                                         unsigned char, unsigned char>,
                              std::placeholders::_1, std::string("BANDS"), tree.items.data(), 3u,
                              static_cast<unsigned char>(2), static_cast<unsigned char>(30)));
    host.OnEntry();
    auto* list = static_cast<GenericMenuEditorDrawChild*>(host.stack.Top());
    // The preview is looked up at each call, because a reference kept from before a step would
    // point to the replaced one.
    auto name = [&] { return static_cast<RecordingEditor&>(*list->Preview()).name; };
    EXPECT_EQ("leaf 0", name());
    rectangle area;
    list->Window().GetClientRect(area);
    // The bottom edge belongs to the area, hence the + 1.
    EXPECT_EQ(16, area.bottom - area.top + 1) << "two rows of 8 pixels";
    // Kept for comparing addresses only. It must not be dereferenced after the next step.
    const IEditor* before = list->Preview().get();
    // The highlight is already at the top and cannot move, yet the preview is still made again.
    host.OnMainEncoder(-1, 0);
    EXPECT_EQ("leaf 0", name());
    EXPECT_NE(before, list->Preview().get()) << "a new preview after every step";
    host.OnMainEncoder(2, 0);
    EXPECT_EQ("leaf 2", name());
    // The highlight is on the last item, so the menu key wraps to item 0 and the preview goes with
    // it.
    host.OnMenuKeyPressed();
    EXPECT_EQ("leaf 0", name());
    EXPECT_EQ(1u, host.stack.Size());
    EXPECT_FALSE(static_cast<RecordingEditor&>(*list->Preview()).IsActive());
    // Clears the entries left by opening and moving, so the journal holds this one draw and
    // nothing else.
    tree.journal->clear();
    host.OnDraw();
    EXPECT_EQ(MenuTest::Journal{"leaf 0 draw"}, *tree.journal) << "the preview draws with the list";
}

} // namespace
