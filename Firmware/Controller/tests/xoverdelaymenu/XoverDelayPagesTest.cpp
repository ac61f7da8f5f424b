// The crossover band page and the delay page against the recording fake
// model console: the bump each row sends for a turn (the speed rule on the
// frequencies and the length, steps for the gain, the value aspect for the
// types, the polarity and the switch), the graph bands each layout fills
// and marks, the delay graph's outputs and their positions in percent, and
// the rows as read off the LCD.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/blocks/CrossoverEditor.h"
#include "menus/blocks/DelayEditor.h"
#include "menus/framework/EditorNew.h"
#include "menus/wizard/WizardConfigParams.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/xoverdelaymenu/XoverDelayRig.h"

using ControllerTest::eventually;
using XoverDelayTest::StateGuard;
using XoverDelayTest::XoverPath;

namespace {

class XoverDelayPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XoverDelayTest::UnbindXoverDelayMenus();
        XoverDelayTest::AddCrossoverVariables(rig.fake);
        XoverDelayTest::AddDelayVariables(rig.fake);
        // The first configuration done initializes both menus.
        xover.ConfigurationDone();
        delay.ConfigurationDone();
    }
    void TearDown() override { XoverDelayTest::UnbindXoverDelayMenus(); }

    // A configuration done of the chain's layout, as the mode runs it: the
    // menus' configurations, then both menus configured; then every value in.
    bool ConfigureFor(int layout)
    {
        {
            StateGuard guard(getStateMutex());
            CrossoverConfig.value = static_cast<unsigned int>(layout);
            CrossoverMenu::MapCrossoverConfig();
            DelayMenu::MapCrossoverConfig();
        }
        xover.ConfigurationDone();
        delay.ConfigurationDone();
        return eventually([] {
            StateGuard guard(getStateMutex());
            for (unsigned int sn = 0; sn < kCrossoverSectionCount; ++sn) {
                CrossoverSection const& section = kCrossoverSections[sn];
                const float n = static_cast<float>(sn + 1);
                if (section.highPassFreq->GetValue() != 100.0f * n || section.lowPassFreq->GetValue() != 1000.0f * n ||
                    section.gain->GetValue() != -n || section.highPassType->Display().empty() ||
                    section.lowPassType->Display().empty() || section.polarity->Display().empty() ||
                    section.polarity->Display(static_cast<eCrossoverPolarity>(1)) != "INVERTED")
                    return false;
            }
            for (unsigned int cn = 0; cn < kDelayChannelCount; ++cn) {
                DelayChannel const& channel = kDelayChannels[cn];
                if (channel.enable->Display() != "ON" || channel.length->GetValue() != static_cast<int>(cn + 1))
                    return false;
                if (cn != kPreDelay &&
                    channel.length->proxy.GetValue(Junctra::SV_ASPECT_NORMALISED, false).toDouble() != 10.0 * (cn + 1))
                    return false;
            }
            return true;
        });
    }
    static CrossoverEditor* XoverPage() { return dynamic_cast<CrossoverEditor*>(_CrossoverMenu.TopEditor()); }
    static DelayEditor* DelayPage() { return dynamic_cast<DelayEditor*>(_DelayMenu.TopEditor()); }
    template <class F> static auto Locked(F&& f)
    {
        StateGuard guard(getStateMutex());
        return f();
    }

    XoverDelayTest::XoverConsoleRig rig;
    XoverDelayTest::XoverDelayStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CCrossoverMenu> xover{_CrossoverMenu, handler};
    BlockMenuTest::BlockMenuDriver<CDelayMenu> delay{_DelayMenu, handler};
};

// The line the model receives for each row's turn on the high band's page
// (layout 0: the page is the root).
TEST_F(XoverDelayPagesTest, EachCrossoverRowBumpsWithItsAspect)
{
    struct XoverBumpCase {
        int row;
        int steps;
        unsigned long ticks;
        const char* line;
    };
    const XoverBumpCase cases[] = {
        {0, -3, 45, "Band_1_HPFrequency\\step\" \"-3\""}, // 15 ticks a detent: slow
        {0, -3, 33, "Band_1_HPFrequency\\step\" \"-3\""}, // 11 (unsigned division)
        {0, -3, 30, "Band_1_HPFrequency\\%\" \"-3\""},    // 10: fast
        {0, 2, 4, "Band_1_HPFrequency\\%\" \"2\""},
        {0, 0, 11, "Band_1_HPFrequency\\step\" \"0\""}, // no detent: the time itself
        {0, 0, 10, "Band_1_HPFrequency\\%\" \"0\""},
        {1, -3, 3, "Band_1_HPType\\f\" \"-3\""},
        {1, 2, 300, "Band_1_HPType\\f\" \"2\""},
        {2, 3, 3, "Band_1_Gain\\step\" \"3\""}, // fast, still steps
        {2, -1, 90, "Band_1_Gain\\step\" \"-1\""},
        {3, 1, 50, "Band_1_LPFrequency\\step\" \"1\""},
        {3, -4, 8, "Band_1_LPFrequency\\%\" \"-4\""},
        {4, 1, 2, "Band_1_LPType\\f\" \"1\""},
        {5, 1, 2, "Band_1_Polarity\\f\" \"1\""},
    };
    ASSERT_TRUE(ConfigureFor(0));
    xover.Enter();
    ASSERT_NE(nullptr, XoverPage());
    for (XoverBumpCase const& c : cases) {
        SCOPED_TRACE(c.line);
        xover.Encoder(-10, 40);
        xover.Encoder(c.row, 40);
        EXPECT_EQ(static_cast<unsigned int>(c.row), Locked([] { return XoverPage()->SelectedRow(); }));
        EXPECT_EQ(0, xover.Select());
        rig.fake.clearLines();
        xover.Encoder(c.steps, c.ticks);
        const std::string line = "bump \"" + XoverPath("Crossover", "") + c.line + "\n";
        EXPECT_TRUE(rig.fake.waitForLine(line)) << line;
        EXPECT_EQ(0, xover.Select());
    }
    // Back on the list of one page: BACK, or holding XOVER, makes the host
    // answer 1 with the page still there.
    EXPECT_EQ(1, xover.Back());
    EXPECT_EQ(1, xover.BlockKeyHeld());
    EXPECT_NE(nullptr, XoverPage());
}

// The response graph's three bands by layout: graph band 0 is always band
// 1 and graph band 1 band 2; graph band 2 is the mono sub, band 2 again or
// band 3. The page's own band is bold. The types and polarity reach the
// graph one up (the model's first type, "BW 6", is the graph's code 1).
TEST_F(XoverDelayPagesTest, TheGraphBandsFollowTheLayout)
{
    struct XoverGraphCase {
        int layout;
        sMenuItem* item;
        int bold;
        float thirdHighPass; // identifies the section in graph band 2
    };
    // Section s (0 Sub, 1 Band3, 2 Band2, 3 Band1) has its high pass at
    // 100 * (s + 1) Hz.
    const XoverGraphCase cases[] = {
        {4, &MenuMidBand, 1, 200.0f},  {4, &MenuLowBand3, 2, 200.0f}, {3, &MenuMonoSub, 2, 100.0f},
        {2, &MenuLowBand2, 2, 300.0f}, {1, &MenuMonoSub, 2, 100.0f},  {0, &MenuHighBand, 0, 200.0f},
    };
    for (XoverGraphCase const& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(ConfigureFor(c.layout));
        StateGuard guard(getStateMutex());
        std::unique_ptr<IEditor> editor(c.item->factory(&_CrossoverMenu));
        CrossoverEditor* page = dynamic_cast<CrossoverEditor*>(editor.get());
        ASSERT_NE(nullptr, page);
        page->Draw();
        std::vector<FrequencyGraph::BandInfo> const& bands = page->Graph().GetBands();
        ASSERT_EQ(3u, bands.size());
        EXPECT_EQ(c.bold, page->Graph().GetSelectedBand());
        EXPECT_EQ(400.0f, bands[0].highFrequency);
        EXPECT_EQ(4000.0f, bands[0].lowFrequency);
        EXPECT_EQ(-4.0f, bands[0].gain);
        EXPECT_EQ(4, static_cast<int>(bands[0].highCutoffSlopeType)); // "BW 24", index 3
        EXPECT_EQ(8, static_cast<int>(bands[0].lowCutoffSlopeType));  // index 7
        EXPECT_EQ(2, static_cast<int>(bands[0].polarity));            // index 1
        EXPECT_EQ(300.0f, bands[1].highFrequency);
        EXPECT_EQ(-3.0f, bands[1].gain);
        EXPECT_EQ(1, static_cast<int>(bands[1].polarity));
        EXPECT_EQ(c.thirdHighPass, bands[2].highFrequency);
        EXPECT_EQ(c.thirdHighPass * 10.0f, bands[2].lowFrequency);
        EXPECT_EQ(-c.thirdHighPass / 100.0f, bands[2].gain);
        EXPECT_EQ(static_cast<int>(c.thirdHighPass / 100.0f), static_cast<int>(bands[2].highCutoffSlopeType));
    }
}

// The page as drawn: title, tab, three rows with the model's texts, the
// selected label on its bar and, editing, the value on its bar.
TEST_F(XoverDelayPagesTest, TheBandPageShowsTheModelsTexts)
{
    ASSERT_TRUE(ConfigureFor(1));
    xover.Enter();
    EXPECT_EQ(0, xover.Select()); // the high band from the list
    ASSERT_NE(nullptr, XoverPage());
    ControllerTest::LcdFrame frame = xover.Draw();
    {
        const ControllerTest::LcdTextReader reader(frame);
        EXPECT_EQ("CROSSOVER MENU", reader.ReadAt(0, 0, Font5x8Font).text);
        const auto tab = reader.Find("HIGH", Font3x5Font);
        ASSERT_TRUE(tab.has_value());
        EXPECT_EQ(126, tab->right);
        EXPECT_TRUE(tab->inverted.front());
    }
    EXPECT_EQ((std::vector<std::string>{"[HP FREQUENCY]|400Hz", "HP TYPE|BW 24", "GAIN|-4dB"}),
              XoverDelayTest::XoverPageRows(frame, 90));
    xover.Encoder(5, 40);
    EXPECT_EQ(0, xover.Select());
    EXPECT_EQ((std::vector<std::string>{"LP FREQUENCY|4000Hz", "LP TYPE|BW 48", "POLARITY|[INVERTED]"}),
              XoverDelayTest::XoverPageRows(xover.Draw(), 90));
    // The menu key goes on to the first row, still editing.
    EXPECT_EQ(0, xover.BlockKeyReleased());
    EXPECT_EQ((std::vector<std::string>{"HP FREQUENCY|[400Hz]", "HP TYPE|BW 24", "GAIN|-4dB"}),
              XoverDelayTest::XoverPageRows(xover.Draw(), 90));
    // Holding XOVER opens the next band of the list.
    EXPECT_EQ(0, xover.BlockKeyHeld());
    ASSERT_NE(nullptr, XoverPage());
    EXPECT_EQ("SUB", Locked([] { return XoverPage()->TabTitle(); }));
}

// The delay page: the switch bumps by the detents at the value aspect,
// the length by the speed rule.
TEST_F(XoverDelayPagesTest, EachDelayRowBumpsWithItsAspect)
{
    struct DelayBumpCase {
        int row;
        int steps;
        unsigned long ticks;
        const char* line;
    };
    const DelayBumpCase cases[] = {
        {0, 1, 2, "Delay\\f\" \"1\""},        {0, -1, 400, "Delay\\f\" \"-1\""},
        {1, 2, 40, "Amount\\step\" \"2\""},   // 20 ticks a detent
        {1, 2, 20, "Amount\\%\" \"2\""},      // 10
        {1, -2, 23, "Amount\\step\" \"-2\""}, // 11 (unsigned division)
        {1, 0, 11, "Amount\\step\" \"0\""},   {1, 0, 10, "Amount\\%\" \"0\""},
    };
    ASSERT_TRUE(ConfigureFor(4));
    delay.Enter();
    delay.Encoder(1, 40); // "HIGH OUTPUT DELAY MENU"
    EXPECT_EQ(0, delay.Select());
    ASSERT_NE(nullptr, DelayPage());
    EXPECT_EQ("HIGH", Locked([] { return DelayPage()->TabTitle(); }));
    for (DelayBumpCase const& c : cases) {
        SCOPED_TRACE(c.line);
        delay.Encoder(-5, 40);
        delay.Encoder(c.row, 40);
        EXPECT_EQ(0, delay.Select());
        rig.fake.clearLines();
        delay.Encoder(c.steps, c.ticks);
        const std::string line = "bump \"" + XoverPath("High Outputs Delay", "") + c.line + "\n";
        EXPECT_TRUE(rig.fake.waitForLine(line)) << line;
        EXPECT_EQ(0, delay.Select());
    }
    // The encoder stops at the last row; the menu key wraps.
    delay.Encoder(5, 40);
    EXPECT_EQ(1u, Locked([] { return DelayPage()->SelectedRow(); }));
    EXPECT_EQ(0, delay.BlockKeyReleased());
    EXPECT_EQ(0u, Locked([] { return DelayPage()->SelectedRow(); }));
    // Holding DELAY opens the next delay of the list.
    EXPECT_EQ(0, delay.BlockKeyHeld());
    ASSERT_NE(nullptr, DelayPage());
    EXPECT_EQ("MID", Locked([] { return DelayPage()->TabTitle(); }));
    EXPECT_EQ(2u, _DelayMenu.EditorCount());
}

// The outputs the graph shows follow the layout as it was when the page was
// made; each speaker stands at its output's length in percent; the page's
// own output is marked (the input marks none).
TEST_F(XoverDelayPagesTest, TheDelayGraphShowsTheLayoutsOutputsAtTheirPercent)
{
    struct DelayGraphCase {
        int layout;
        sMenuItem* item;
        DelayGraph::Band marked;
        std::vector<std::string> rows;
    };
    const DelayGraphCase cases[] = {
        {4, &MenuLowDelay, DelayGraph::BAND_LOW, {"[DELAY]|ON", "LENGTH|1 ms", "|"}},
        {3, &MenuMidDelay, DelayGraph::BAND_MID, {"[DELAY]|ON", "LENGTH|2 ms", "|"}},
        {2, &MenuHighDelay, DelayGraph::BAND_HIGH, {"[DELAY]|ON", "LENGTH|3 ms", "|"}},
        {0, &MenuPreDelay, DelayGraph::BAND_NONE, {"[DELAY]|ON", "LENGTH|4 ms", "|"}},
    };
    for (DelayGraphCase const& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(ConfigureFor(c.layout));
        StateGuard guard(getStateMutex());
        // Every delay binding takes the list, the number and the text; the
        // output lengths also their percent, which the graph reads.
        for (DelayChannel const& channel : kDelayChannels) {
            SCOPED_TRACE(channel.object);
            for (CSVParam<int>* proxy : {&channel.enable->proxy, &channel.length->proxy})
                for (Junctra::SV_ASPECT_TYPE aspect :
                     {Junctra::SV_ASPECT_ENUMS, Junctra::SV_ASPECT_UNITS, Junctra::SV_ASPECT_TEXT})
                    EXPECT_TRUE(proxy->registration.isSubscribed(aspect)) << aspect;
            EXPECT_EQ(&channel != &kDelayChannels[kPreDelay],
                      channel.length->proxy.registration.isSubscribed(Junctra::SV_ASPECT_NORMALISED));
            EXPECT_FALSE(channel.enable->proxy.registration.isSubscribed(Junctra::SV_ASPECT_NORMALISED));
        }
        std::unique_ptr<IEditor> editor(c.item->factory(&_DelayMenu));
        DelayEditor* page = dynamic_cast<DelayEditor*>(editor.get());
        ASSERT_NE(nullptr, page);
        ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
        page->Draw();
        LcdDisplay& lcd = LcdDisplay::getInstance();
        lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
        lcd.FlushIfNeeded();
        EXPECT_EQ(c.rows, XoverDelayTest::XoverPageRows(ControllerTest::LcdSingletonRig::Get().LastFrame(), 41));
        DelayGraph const& graph = page->Graph();
        EXPECT_EQ(c.marked, graph.GetSelectedBand());
        EXPECT_EQ(30.0f, graph.GetDelay(DelayGraph::BAND_HIGH));
        EXPECT_EQ(20.0f, graph.GetDelay(DelayGraph::BAND_MID));
        EXPECT_EQ(10.0f, graph.GetDelay(DelayGraph::BAND_LOW));
    }
}

// Rows past a band's or a delay's list, and a page without a list, show
// and edit nothing; below a "DONE" row, row r edits list entry r - 1.
TEST_F(XoverDelayPagesTest, RowsWithoutARecordShowAndEditNothing)
{
    struct XoverSparePageCase {
        const char* name;
        bool crossover;
        void** list;
        int rows;
        bool withDone;
        int editRow;
        const char* line; // what the edit sends; "" nothing
    };
    const XoverSparePageCase cases[] = {
        {"crossover past its list", true, MenuHighBandParamList, 8, false, 7, ""},
        {"crossover without a list", true, nullptr, 6, false, 2, ""},
        {"crossover under DONE", true, MenuHighBandParamList, 6, true, 3, "Band_1_Gain\\step\" \"1\""},
        {"delay past its list", false, MenuHighDelayParamList, 3, false, 2, ""},
        {"delay without a list", false, nullptr, 2, false, 1, ""},
        {"delay under DONE", false, MenuHighDelayParamList, 2, true, 1, "Delay\\f\" \"1\""},
    };
    ASSERT_TRUE(ConfigureFor(4));
    float sentinel = -10.0f;
    for (XoverSparePageCase const& c : cases) {
        sentinel += 1.0f;
        SCOPED_TRACE(c.name);
        std::unique_lock<std::recursive_mutex> guard(getStateMutex());
        std::unique_ptr<IEditor> editor(c.crossover ? EditorNew6<CrossoverEditor, char const*, void**, int, int, bool>(
                                                          &_CrossoverMenu, "T", c.list, c.rows, 0, c.withDone)
                                                    : EditorNew6<DelayEditor, char const*, void**, int, int, bool>(
                                                          &_DelayMenu, "T", c.list, c.rows, 2, c.withDone));
        BlockRowListPage* page = dynamic_cast<BlockRowListPage*>(editor.get());
        ASSERT_NE(nullptr, page);
        page->MainEncoder(-10, 40);
        page->MainEncoder(c.editRow, 40);
        ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
        page->Draw();
        LcdDisplay& lcd = LcdDisplay::getInstance();
        lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
        lcd.FlushIfNeeded();
        const std::vector<std::string> rows =
            XoverDelayTest::XoverPageRows(ControllerTest::LcdSingletonRig::Get().LastFrame(), c.crossover ? 90 : 41);
        if (std::string(c.line).empty()) {
            EXPECT_EQ("|", rows[2 < c.editRow ? 2 : c.editRow]);
        }
        EXPECT_EQ(0, page->SelectKeyPressed());
        rig.fake.clearLines();
        page->MainEncoder(1, 40);
        if (std::string(c.line).empty()) {
            // The sentinel set goes after anything the edit would have sent.
            SubGain.SetValue(sentinel, Junctra::SV_ASPECT_UNITS);
        }
        // The model's answers come in on the console input thread, which
        // takes the state mutex.
        guard.unlock();
        const std::string prefix = "bump \"" + XoverPath(c.crossover ? "Crossover" : "High Outputs Delay", "");
        const std::string expected = std::string(c.line).empty()
                                         ? "set \"" + XoverPath("Crossover", "MonoSub_Gain\\f") + "\" \"" +
                                               std::to_string(static_cast<int>(sentinel)) + "\"\n"
                                         : prefix + c.line + "\n";
        EXPECT_TRUE(rig.fake.waitForLine(expected)) << expected;
        EXPECT_EQ(std::vector<std::string>{expected}, XoverDelayTest::XoverEditLines(rig.fake));
    }
}

// The root lists build a page for their highlighted item as a preview,
// never activated: building and drawing every page sends nothing to the
// model (the one line seen is a sentinel set after them).
TEST_F(XoverDelayPagesTest, BuildingAndDrawingPagesSendsNothing)
{
    ASSERT_TRUE(ConfigureFor(4));
    rig.fake.clearLines();
    {
        StateGuard guard(getStateMutex());
        for (sMenuItem* item : {&MenuHighBand, &MenuMidBand, &MenuLowBand3, &MenuLowBand2, &MenuMonoSub, &MenuPreDelay,
                                &MenuHighDelay, &MenuMidDelay, &MenuLowDelay, &MenuCrossoverHML, &MenuCrossoverHMS,
                                &MenuCrossoverHL, &MenuCrossoverHS, &MenuDelayHML, &MenuDelayHL, &MenuDelayH}) {
            std::unique_ptr<IEditor> editor(item->factory(&_CrossoverMenu));
            editor->Draw();
        }
        Band3Gain.SetValue(-7.0f, Junctra::SV_ASPECT_UNITS);
    }
    const std::string sentinel = "set \"" + XoverPath("Crossover", "Band_3_Gain\\f") + "\" \"-7\"\n";
    ASSERT_TRUE(rig.fake.waitForLine(sentinel));
    EXPECT_EQ(std::vector<std::string>{sentinel}, XoverDelayTest::XoverEditLines(rig.fake));
}

// The speakers drawn: all three outputs in the three-way layouts, high and
// low in the two-way ones, the high alone in the one-way layout; read once,
// when the page is made.
TEST_F(XoverDelayPagesTest, TheDelayGraphDrawsTheOutputsOfItsLayout)
{
    std::vector<int> ink;
    for (int layout : {4, 2, 0}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(ConfigureFor(layout));
        StateGuard guard(getStateMutex());
        std::unique_ptr<IEditor> editor(MenuHighDelay.factory(&_DelayMenu));
        // A later configuration does not change a page already made.
        DelayMenuConfig.value = static_cast<eDelayMenuConfig>(0);
        ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
        editor->Draw();
        LcdDisplay& lcd = LcdDisplay::getInstance();
        lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
        lcd.FlushIfNeeded();
        ControllerTest::LcdFrame const frame = ControllerTest::LcdSingletonRig::Get().LastFrame();
        int inked = 0;
        for (int y = 33; y <= 62; ++y)
            for (int x = 2; x <= 125; ++x)
                inked += frame.Pixel(x, y) == frame.Pixel(0, 63) ? 0 : 1;
        ink.push_back(inked);
    }
    ASSERT_EQ(3u, ink.size());
    EXPECT_GT(ink[0], ink[1]);
    EXPECT_GT(ink[1], ink[2]);
    EXPECT_GT(ink[2], 0);
}

} // namespace
