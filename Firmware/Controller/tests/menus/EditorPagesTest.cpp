// The pages built on the framework: the name generators, the slider page of
// a menu parameter, the chooser list, the state-variable page and the
// message box's word wrap, read back from the simulated LCD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/framework/CMenuParam.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMessageBox.h"
#include "menus/framework/GenericParameterChooser.h"
#include "menus/framework/GenericParameterEditor.h"
#include "menus/framework/GenericSvEditor.h"
#include "menus/framework/NameGenerators.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"

using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using MenuTest::TestHost;

namespace {

TEST(NameGeneratorsTest, EveryWordAndTheErrorPastTheLast)
{
    struct GeneratorCase {
        const char* name;
        std::string (*generator)(unsigned int);
        std::vector<std::string> words;
    };
    const GeneratorCase cases[] = {
        {"crossover", StaticCrossoverConfigGenerator, {"2X2", "2X3", "2X4", "2X5", "2X6"}},
        {"input", StaticInputConfigGenerator, {"MONO", "STEREO"}},
        {"geq", StaticGEQConfigGenerator, {"STEREO", "DUAL MONO"}},
        {"lock-out", StaticFrontPanelLockoutTypeGenerator,
         {"SYSTEM UNLOCKED", "SYSTEM LOCKED", "LOCKED WITH FENRIX CLEAR", "LOCKED WITH FENRIX AND MUTES"}},
        {"mutes power-up", StaticMutesPowerupTypeGenerator, {"CURRENT", "MUTE ALL"}},
        {"preset power-up", StaticPresetPowerupTypeGenerator, {"CURRENT", "STORED"}},
    };
    for (const GeneratorCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(c.words[i], c.generator(i));
        // The word count is also the first index past the table. For the five crossover words that
        // is 5, so a sixth word in the generator fails here until this table lists it too.
        // 0xFFFFFFFF is what -1 becomes as an unsigned int.
        EXPECT_EQ("Error", c.generator(static_cast<unsigned>(c.words.size())));
        EXPECT_EQ("Error", c.generator(0xFFFFFFFFu));
    }
    EXPECT_EQ("OFF", StaticOffOnGenerator(false));
    EXPECT_EQ("ON", StaticOffOnGenerator(true));
    EXPECT_EQ("TIME OUT : ", StaticNameGenerator("TIME OUT : "));
}

// A local int parameter that records every bump it is given.
class BumpRecordingParam : public CMenuParam<int> {
public:
    using CMenuParam<int>::Display;
    // The delta is noted before the base class applies its limits, so bumps holds what the page
    // asked for and value holds what came of it.
    void BumpValue(int delta, Junctra::SV_ASPECT_TYPE aspect) override
    {
        bumps.push_back(delta);
        CMenuParam<int>::BumpValue(delta, aspect);
    }
    // Answers a settable text whatever the value is, so a test can tell the parameter's own text
    // from one made out of the number.
    std::string Display() override { return displayText; }
    std::vector<int> bumps;
    std::string displayText = "Error";
};

// The text rows of a full-screen page in a font, inverted ones in [ ].
std::vector<std::string> PageRows(window& w, sFont const& font, rectangle const& area)
{
    // The reader works on the last frame that reached the simulated LCD, so the window has to be
    // flushed before the reader is built.
    w.InvalidateAndFlush();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    std::vector<std::string> rows;
    for (const LcdTextReader::Row& row : reader.Rows(font, area))
        rows.push_back(row.Inverted() ? "[" + row.Text() + "]" : row.Text());
    return rows;
}

TEST(ParameterEditorTest, KeysLeaveTheValueAndTheEncoderBumpsOnce)
{
    LcdSingletonRig::Get();
    TestHost host;
    BumpRecordingParam param;
    param.label = "TIME OUT";
    param.min = 0;
    param.max = 10;
    param.value = 5;
    // The unique_ptr owns the page, which keeps using param through the pointer it is given. Host
    // and param are declared first and so are destroyed after the page.
    std::unique_ptr<IEditor> page(EditorNew2<GenericParameterEditor<BumpRecordingParam>, BumpRecordingParam*>(&host, &param));
    EXPECT_EQ(IEditor::eEditorRcCancel, page->BackKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcClose, page->SelectKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcNone, page->SelectKeyHeld());
    EXPECT_EQ(IEditor::eEditorRcNone, page->MenuKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcNext, page->MenuKeyHeld());
    // Five key calls have gone by and the value is untouched: the keys only answer with a result
    // code for the host to act on.
    EXPECT_EQ(5, param.value);
    // The second argument, 10 and then 5000, does not scale the step: both calls pass on a plain
    // -3. The value goes from 5 to 2, and then 2 - 3 = -1 is held at the minimum of 0.
    EXPECT_EQ(0, page->MainEncoder(-3, 10));
    EXPECT_EQ(0, page->MainEncoder(-3, 5000));
    EXPECT_EQ((std::vector<int>{-3, -3}), param.bumps);
    EXPECT_EQ(0, param.value);

    // The value text is the parameter's own, not upper-cased.
    auto& editor = static_cast<GenericParameterEditor<BumpRecordingParam>&>(*page);
    editor.Draw();
    editor.Window().InvalidateAndFlush();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    EXPECT_TRUE(reader.Find("TIME OUT", Font7x13Font).has_value());
    EXPECT_TRUE(reader.Find("Error", Font7x13Font).has_value());
}

struct ChooserCase {
    const char* what;
    int max;
    int rows;
    std::vector<int> values; // drawn one after the other
    // Index of the entry expected in the first visible row after the last draw. With entry 4
    // selected in four rows it is 4 - 4 + 1 = 1.
    unsigned top;
    std::vector<std::string> shown;
};

std::string ChooserTestGenerator(unsigned int i)
{
    // Entry 3 answers with the word the name generators use for a bad index. The chooser must
    // still list it as an ordinary row and go on to entry 4, so the length of the list comes from
    // the parameter's max and not from the text.
    return i == 3 ? "Error" : "entry " + std::to_string(i);
}

TEST(ParameterChooserTest, TheSelectionStaysVisibleAndEntriesShowInUpperCase)
{
    LcdSingletonRig::Get();
    const std::vector<ChooserCase> cases = {
        {"two entries, two rows", 1, 2, {1, 0}, 0, {"[ENTRY 0]", "ENTRY 1"}},
        {"entry 4 of five in four rows", 4, 4, {4}, 1, {"ENTRY 1", "ENTRY 2", "ERROR", "[ENTRY 4]"}},
        {"back to entry 0", 4, 4, {4, 0}, 0, {"[ENTRY 0]", "ENTRY 1", "ENTRY 2", "ERROR"}},
        {"more rows than entries", 1, 4, {0}, 0, {"[ENTRY 0]", "ENTRY 1"}},
    };
    for (const ChooserCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        BumpRecordingParam param;
        param.label = "MUTES";
        param.max = c.max;
        GenericParameterChooser<BumpRecordingParam> chooser(&host, &param, ChooserTestGenerator, c.rows);
        // One chooser draws all values in turn, because the scroll position carries over from draw
        // to draw. Drawing 4 moves the top to 1, and drawing 0 after it must bring the top back to
        // 0.
        for (int v : c.values) {
            param.value = v;
            chooser.Draw();
        }
        EXPECT_EQ(c.top, chooser.TopIndex());
        // The area leaves out the top 14 pixel lines and the left 8 columns; the label MUTES is
        // not among the rows expected.
        EXPECT_EQ(c.shown, PageRows(chooser.Window(), Font5x8Font, rectangle(8, 14, 127, 63)));
    }
}

TEST(ParameterChooserTest, TheEncoderBumpsTheParameter)
{
    TestHost host;
    BumpRecordingParam param;
    param.max = 1;
    GenericParameterChooser<BumpRecordingParam> chooser(&host, &param, StaticMutesPowerupTypeGenerator, 2);
    chooser.MainEncoder(1, 0);
    chooser.MainEncoder(1, 0);
    // Both turns reach the parameter, though the second finds it at its max of 1 already: limiting
    // the value is the parameter's work, not the chooser's.
    EXPECT_EQ((std::vector<int>{1, 1}), param.bumps);
    EXPECT_EQ(1, param.value);
    // The float is used as an index into the generator, so 1.0f gives its second word.
    EXPECT_EQ("MUTE ALL", chooser.GetValueText(1.0f));
}

TEST(GenericSvEditorTest, ThreeLinesAndItsResults)
{
    LcdSingletonRig::Get();
    TestHost host;
    GenericSvEditor page(&host, "UPPER", "LOWER");
    EXPECT_EQ(IEditor::eEditorRcClose, page.BackKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcClose, page.SelectKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcNext, page.MenuKeyHeld());
    page.Draw();
    // The area is the whole LCD, so a fourth row of text would fail the comparison too. The middle
    // line is the page's own; the outer two come from the constructor.
    EXPECT_EQ((std::vector<std::string>{"UPPER", "Generic SV Editor", "LOWER"}),
              PageRows(page.Window(), Font5x8Font, rectangle(0, 0, 127, 63)));
}

struct WrapCase {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
    // Number of places the text can be scrolled to with three lines visible: five lines give 5 - 3
    // + 1 = 3, and three lines or fewer give 1.
    int positions;
};

TEST(GenericMessageBoxTest, WordWrapAndScrolling)
{
    LcdSingletonRig::Get();
    const std::string wide(30, 'W');
    const std::vector<WrapCase> cases = {
        {"one short line", "  SHORT TEXT  ", {"SHORT TEXT"}, 1},
        {"two newlines give an empty line", "ONE\n\nTWO", {"ONE", "", "TWO"}, 1},
        {"wrapped at the width", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AGAIN",
         {"THE QUICK BROWN FOX", "JUMPS OVER THE LAZY", "DOG AGAIN"}, 1},
        {"a word wider than the screen stands alone", "A B " + wide + " C", {"A B", wide, "C"}, 1},
        {"five lines", "1\n2\n3\n4\n5", {"1", "2", "3", "4", "5"}, 3},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        GenericMessageBox box(&host, "TITLE", c.text);
        EXPECT_EQ(c.lines, box.Lines());
        EXPECT_EQ(c.positions, box.ScrollPositions());
        // Ten steps overshoot every case, so the position must stop at the last one: 2 for the
        // five lines, 0 for a text that fits. The turn back by ten must stop at 0 in the same way.
        box.MainEncoder(10, 0);
        EXPECT_EQ(c.positions - 1, box.ScrollPosition());
        box.MainEncoder(-10, 0);
        EXPECT_EQ(0, box.ScrollPosition());
    }
}

TEST(GenericMessageBoxTest, ThreeLinesShowAndTheMenuKeyScrolls)
{
    LcdSingletonRig::Get();
    TestHost host;
    GenericMessageBox box(&host, "NOTE", "L1\nL2\nL3\nL4\nL5");
    EXPECT_EQ(IEditor::eEditorRcCancel, box.BackKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcClose, box.SelectKeyPressed());
    // One press moves the text by one line, from L1 to L3 down to L2 to L4. BACK and SELECT before
    // it only answered a result code and did not scroll.
    box.MenuKeyPressed();
    box.Draw();
    EXPECT_EQ((std::vector<std::string>{"L2", "L3", "L4"}), PageRows(box.Window(), Font5x8Font, rectangle(8, 8, 127, 63)));
}

} // namespace
