// The sales banner on a clock of the test's own: the idle wait, the show's
// scenes with their LEDs and meter sweep, interruption and the LED picture's
// restore, read from the LCD frame and the recording front panel.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/PublishedFakes.h"
#include "tests/widgets/ManualBannerClock.h"
#include "ui/DisplayUI.h"
#include "widgets/LongTextScene.h"
#include "widgets/PelkoSalesBanner.h"
#include "widgets/TextScene.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using ControllerTest::ManualBannerClock;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

LcdFrame BannerFlushed()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

// The words of large text on the screen, row after row, one blank between
// two words (lines break at blanks, and centred lines start anywhere).
std::string BannerScreenText()
{
    std::string joined;
    for (LcdTextReader::Row const& row : LcdTextReader(BannerFlushed()).Rows(Font7x13Font)) {
        std::istringstream words(row.Text());
        std::string word;
        while (words >> word) {
            joined += (joined.empty() ? "" : " ") + word;
        }
    }
    return joined;
}

std::vector<std::string> BannerMeterCalls(ControllerTest::CallLog& log)
{
    std::vector<std::string> meters;
    for (std::string const& call : log.all()) {
        if (call.rfind("setMeter ", 0) == 0) {
            meters.push_back(call);
        }
    }
    return meters;
}

std::vector<bool> BannerLedsWithUtility()
{
    std::vector<bool> bits(LED_UTILITY + 1, false);
    bits[LED_UTILITY] = true;
    return bits;
}

// A banner on the whole LCD with the recording panel behind its DisplayUI;
// the callback counts the redraws it is asked for.
class SalesBannerTest : public ::testing::Test {
protected:
    SalesBannerTest() : screen(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63)) {}

    void SetUp() override
    {
        LcdSingletonRig::Get().ClearScreen();
        display.setBlinkRepeatHoldTime(2, 4, false);
    }

    std::unique_ptr<PelkoSalesBanner> MakeBanner(std::function<void()> extra = nullptr)
    {
        return std::make_unique<PelkoSalesBanner>(
            &screen,
            [this, extra] {
                ++redraws;
                if (extra) {
                    extra();
                }
            },
            &display, clock);
    }

    // Waits until the banner thread blocks again and returns how long for.
    milliseconds NextSleep()
    {
        milliseconds length{0};
        EXPECT_TRUE(clock->AwaitSleep(length)) << "the banner thread never blocked";
        return length;
    }

    ControllerTest::PublishedFakes fakes;
    DisplayUI display;
    window screen;
    std::shared_ptr<ManualBannerClock> clock = std::make_shared<ManualBannerClock>();
    std::atomic<int> redraws{0};
};

} // namespace

TEST_F(SalesBannerTest, StartNowShowsSceneZeroBlinksItsLedSweepsTheMetersThenMovesOn)
{
    auto banner = MakeBanner();
    EXPECT_FALSE(banner->Running());
    banner->Enable(true, true);
    EXPECT_EQ(milliseconds(seconds(10)), NextSleep());
    EXPECT_TRUE(banner->Running());
    EXPECT_EQ(1, redraws.load());

    fakes.panel->log.clear();
    banner->Draw();
    EXPECT_EQ("All New Setup Wizard", BannerScreenText());
    EXPECT_TRUE(ControllerTest::eventually([&] { return fakes.panel->log.count("ledOnOff 0 1") > 0; }));

    // The 0 s start, then the sweep: up in 10 ms steps, 50 ms at the top,
    // down in 10 ms steps, then the scene time.
    std::vector<milliseconds> waits{milliseconds(0)};
    waits.insert(waits.end(), 7, milliseconds(10));
    waits.push_back(milliseconds(50));
    waits.insert(waits.end(), 7, milliseconds(10));
    waits.push_back(seconds(10));
    EXPECT_EQ(waits, clock->Waits());

    clock->Advance(seconds(10));
    EXPECT_EQ(milliseconds(seconds(10)), NextSleep());
    EXPECT_EQ(2, redraws.load());
    EXPECT_EQ(1u, banner->CurrentScene());
    banner->Draw();
    EXPECT_EQ("All New Tunora\x81", BannerScreenText());
}

TEST_F(SalesBannerTest, EachSweepRaisesMetersZeroToSevenAndLowersThemBackToZero)
{
    auto banner = MakeBanner();
    banner->Enable(true, true);
    NextSleep();
    std::vector<std::string> expected;
    for (int meter = 0; meter <= 7; ++meter) {
        expected.push_back("setMeter " + std::to_string(meter) + " 6");
    }
    for (int meter = 7; meter >= 0; --meter) {
        expected.push_back("setMeter " + std::to_string(meter) + " 0");
    }
    EXPECT_EQ(expected, BannerMeterCalls(fakes.panel->log));
    // Each change is flushed on its own.
    EXPECT_EQ(16u, fakes.panel->log.count("flush"));
}

TEST_F(SalesBannerTest, TheTwelveScenesShowTheirTextsAndLedsAndWrapToTheFirst)
{
    struct SceneCase {
        std::string text;
        int led;
    };
    // Texts that do not fit the screen show the lines that do.
    SceneCase const scenes[] = {
        {"All New Setup Wizard", 0},
        {"All New Tunora\x81", 6},
        {"All New Fenrix\x81 (Fenrix)", 7},
        {"Mobile Control (Android\x82, iOS\x82, Mac\x82, Windows\x82)", -1},
        {"vell Compression", 8},
        {"Graphic EQ", 4},
        {"8-Band Parametric EQ (adjusted when using the Tunora\x81) Input", 6},
        {"Subharmonic Synthesis", 10},
        {"Crossover (supports full range, 2-way, and 3-way systems)", 5},
        {"8-Band Parametric EQs (used for speaker tunings) Output", 6},
        {"vell Limiting", 11},
        {"Driver Alignment Delays", 9},
    };
    auto banner = MakeBanner();
    ASSERT_EQ(12u, banner->SceneCount());
    banner->Enable(true, true);
    NextSleep();
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, banner->CurrentScene());
        fakes.panel->log.clear();
        banner->Draw();
        EXPECT_EQ(scenes[i].text, BannerScreenText());
        EXPECT_EQ(1u, fakes.panel->log.count("allLedsOff"));
        if (scenes[i].led >= 0) {
            std::string const on = "ledOnOff " + std::to_string(scenes[i].led) + " 1";
            EXPECT_TRUE(ControllerTest::eventually([&] { return fakes.panel->log.count(on) > 0; }));
        }
        clock->Advance(seconds(10));
        NextSleep();
    }
    EXPECT_EQ(0u, banner->CurrentScene());
    EXPECT_EQ(13, redraws.load());
}

TEST_F(SalesBannerTest, InterruptDuringTheShowRestoresTheLedsAndRestartsTheIdleWait)
{
    struct InterruptCase {
        bool restartFromFirst;
        std::size_t sceneOfNextShow;
    };
    InterruptCase const cases[] = {{true, 0}, {false, 1}};
    for (InterruptCase const& c : cases) {
        SCOPED_TRACE(c.restartFromFirst);
        display.setLedState(BannerLedsWithUtility());
        auto banner = MakeBanner();
        banner->Enable(true, true);
        NextSleep();
        banner->Draw(); // the scene's LED picture replaces the user's
        clock->Advance(seconds(10));
        NextSleep();
        ASSERT_EQ(1u, banner->CurrentScene());

        int const before = redraws.load();
        banner->Interrupt(c.restartFromFirst);
        EXPECT_FALSE(banner->Running());
        EXPECT_EQ(before + 1, redraws.load()); // the owner redraws its own screen
        EXPECT_EQ(BannerLedsWithUtility(), display.getLedState());
        EXPECT_EQ(c.sceneOfNextShow, banner->CurrentScene());

        // The next show comes after a whole idle minute.
        EXPECT_EQ(milliseconds(seconds(60)), NextSleep());
        clock->Advance(seconds(59));
        EXPECT_FALSE(banner->Running());
        clock->Advance(seconds(1));
        NextSleep();
        EXPECT_TRUE(banner->Running());
        EXPECT_EQ(c.sceneOfNextShow, banner->CurrentScene());
    }
}

TEST_F(SalesBannerTest, InterruptDuringTheIdleWaitChangesNoLedAndStartsTheMinuteAgain)
{
    auto banner = MakeBanner();
    banner->Enable(true, false);
    EXPECT_EQ(milliseconds(seconds(60)), NextSleep());
    clock->Advance(seconds(40));
    banner->Draw(); // nothing to draw while idle
    banner->Interrupt(false);
    EXPECT_EQ(milliseconds(seconds(60)), NextSleep());
    clock->Advance(seconds(40));
    EXPECT_FALSE(banner->Running());
    EXPECT_EQ(0, redraws.load());
    EXPECT_TRUE(fakes.panel->log.all().empty());
    clock->Advance(seconds(20));
    NextSleep();
    EXPECT_TRUE(banner->Running());
}

TEST_F(SalesBannerTest, InterruptDuringTheMeterSweepEndsItAtOnce)
{
    // No wait passes by itself: the thread stops in the sweep's first step,
    // and the interruption must not wait for the clock to move.
    clock = std::make_shared<ManualBannerClock>(milliseconds(0));
    display.setLedState(BannerLedsWithUtility());
    auto banner = MakeBanner();
    banner->Enable(true, true);
    EXPECT_EQ(milliseconds(10), NextSleep());
    EXPECT_EQ(std::vector<std::string>{"setMeter 0 6"}, BannerMeterCalls(fakes.panel->log));
    banner->Interrupt(true);
    EXPECT_FALSE(banner->Running());
    EXPECT_EQ(std::vector<std::string>{"setMeter 0 6"}, BannerMeterCalls(fakes.panel->log));
    EXPECT_EQ(BannerLedsWithUtility(), display.getLedState());
}

TEST_F(SalesBannerTest, EnablingTwiceRunsOneThreadAndDisablingTwiceDoesNothing)
{
    auto banner = MakeBanner();
    banner->Enable(true, true);
    banner->Enable(true, true);
    NextSleep();
    banner->Enable(false);
    banner->Enable(false);
    EXPECT_FALSE(banner->Running());
    banner->Interrupt(true); // disabled: stays disabled
    clock->Advance(seconds(120));
    EXPECT_EQ(2, redraws.load()); // the show's first scene and its end
}

TEST_F(SalesBannerTest, TheBannerThreadCannotStopItself)
{
    std::error_code code;
    PelkoSalesBanner* self = nullptr;
    auto banner = MakeBanner([&] {
        if (redraws.load() == 1) {
            try {
                self->Enable(false);
            } catch (std::system_error const& error) {
                code = error.code();
            }
        }
    });
    self = banner.get();
    banner->Enable(true, true);
    NextSleep();
    EXPECT_EQ(std::errc::resource_deadlock_would_occur, code);
    // The failed call changed nothing: the show goes on.
    EXPECT_TRUE(banner->Running());
}

TEST_F(SalesBannerTest, AnErrorInTheShowEndsItAndStillRestoresTheLeds)
{
    display.setLedState(BannerLedsWithUtility());
    auto banner = MakeBanner([&] {
        if (redraws.load() == 2) {
            throw std::runtime_error("redraw failed");
        }
    });
    banner->Enable(true, true);
    NextSleep();
    banner->Draw();
    ASSERT_NE(BannerLedsWithUtility(), display.getLedState());
    clock->Advance(seconds(10));
    EXPECT_TRUE(ControllerTest::eventually([&] { return redraws.load() == 3; }));
    EXPECT_TRUE(ControllerTest::eventually([&] { return display.getLedState() == BannerLedsWithUtility(); }));
    EXPECT_FALSE(banner->Running());
}

TEST_F(SalesBannerTest, TextSceneColourChoosesTheTextPolarity)
{
    struct PolarityCase {
        unsigned long colour;
        sFont const* font; // none: the window's own (Font5x8Font)
        LcdTextReader::Polarity polarity; // in frame bits
        bool groundLit;
    };
    PolarityCase const cases[] = {
        {0, &Font5x8Font, LcdTextReader::Normal, true},    // light text on a dark screen
        {1, &Font5x8Font, LcdTextReader::Inverted, false}, // dark text on a light screen
        {1, nullptr, LcdTextReader::Inverted, false},
    };
    SalesBanner banner(&screen, nullptr, nullptr, clock);
    for (PolarityCase const& c : cases) {
        SCOPED_TRACE(c.colour);
        screen.SetFont(Font5x8Font);
        TextScene scene(&banner, c.colour, LED_WIZARD);
        scene.AddString("Hi", rectangle(4, 6, 60, 20), c.font, window::JUSTIFY_LEFT);
        screen.foreground = 7;
        screen.background = 9;
        scene.Draw();
        EXPECT_EQ(7ul, screen.foreground);
        EXPECT_EQ(9ul, screen.background);
        LcdFrame const frame = BannerFlushed();
        EXPECT_EQ("Hi", LcdTextReader(frame).ReadAt(4, 6, Font5x8Font, c.polarity).text);
        EXPECT_EQ(c.groundLit, frame.Pixel(100, 50));
    }
}

TEST_F(SalesBannerTest, LongTextIsWrappedAndCentredAsABlock)
{
    SalesBanner banner(&screen, nullptr, nullptr, clock);
    screen.SetFont(Font3x5Font);
    unsigned width = 0;
    unsigned h = 0;
    screen.SetFont(Font7x13Font);
    screen.MeasureString(width, h, "x");
    screen.SetFont(Font3x5Font);

    struct BlockCase {
        char const* text;
        rectangle rect;
        window::eJustification justification;
        std::vector<std::string> lines;
        window::eJustification lineJustification;
    };
    BlockCase const cases[] = {
        {"All New Setup Wizard", rectangle(0, 0, 127, 63), window::JUSTIFY_CENTER_MIDDLE, {"All New Setup Wizard"},
         window::JUSTIFY_CENTER},
        {"8-Band Parametric EQs (used for speaker tunings) Output", rectangle(0, 0, 127, 63),
         window::JUSTIFY_CENTER_MIDDLE, {"8-Band Parametric", "EQs (used for", "speaker tunings)", "Output"},
         window::JUSTIFY_CENTER},
        {"All New Setup Wizard", rectangle(0, 10, 100, 63), window::JUSTIFY_LEFT, {"All New Setup", "Wizard"},
         window::JUSTIFY_LEFT},
        // Three lines in 20 rows: the block starts at the rectangle's top.
        {"Driver Alignment Delays", rectangle(0, 30, 80, 49), window::JUSTIFY_CENTER_MIDDLE,
         {"Driver", "Alignment", "Delays"}, window::JUSTIFY_CENTER},
    };
    for (BlockCase const& c : cases) {
        SCOPED_TRACE(c.text);
        LongTextScene scene(&banner, 1, LED_WIZARD);
        scene.AddString(c.text, c.rect, &Font7x13Font, c.justification);
        EXPECT_EQ(Font3x5Font.glyphs, screen.GetFont().glyphs);
        ASSERT_EQ(c.lines.size(), scene.Lines().size());
        long long const n = static_cast<long long>(c.lines.size());
        long long offset = 0;
        if (c.justification == window::JUSTIFY_CENTER_MIDDLE) {
            offset = std::max(0ll, (c.rect.bottom - c.rect.top + 3 - n * h - 2 * n) / 2);
        }
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            TextScene::Info const& line = scene.Lines()[i];
            EXPECT_EQ(c.lines[i], line.text);
            EXPECT_EQ(c.rect.top + offset + static_cast<long long>(i) * (h + 2), line.rect.top);
            EXPECT_EQ(c.rect.bottom, line.rect.bottom);
            EXPECT_EQ(c.lineJustification, line.justification);
            EXPECT_EQ(&Font7x13Font, line.font);
        }
    }
    // Without a font of its own the text is measured in the window's.
    unsigned small = 0;
    screen.MeasureString(width, small, "x");
    LongTextScene plain(&banner, 1, LED_WIZARD);
    plain.AddString("All New Setup Wizard", rectangle(0, 0, 127, 63), nullptr, window::JUSTIFY_CENTER_MIDDLE);
    ASSERT_EQ(1u, plain.Lines().size());
    EXPECT_EQ((63 + 3 - static_cast<int>(small) - 2) / 2, plain.Lines()[0].rect.top);
    EXPECT_EQ(nullptr, plain.Lines()[0].font);
}

TEST_F(SalesBannerTest, ABannerWithoutWindowPanelCallbackOrScenesStillRunsItsShow)
{
    SalesBanner empty(nullptr, nullptr, nullptr, clock);
    empty.AddScene(nullptr);
    EXPECT_EQ(0u, empty.SceneCount());
    empty.Enable(true, true);
    EXPECT_EQ(milliseconds(seconds(10)), NextSleep());
    EXPECT_TRUE(empty.Running());
    empty.Draw();
    clock->Advance(seconds(10));
    NextSleep();
    EXPECT_EQ(0u, empty.CurrentScene());
    empty.Interrupt(true);
    EXPECT_FALSE(empty.Running());
    EXPECT_EQ(milliseconds(seconds(60)), NextSleep());
    EXPECT_TRUE(fakes.panel->log.all().empty());

    // Without a window the scenes keep their texts unwrapped and draw only
    // their LEDs.
    PelkoSalesBanner blind(nullptr, nullptr, &display, clock);
    blind.Enable(true, true);
    EXPECT_EQ(milliseconds(seconds(10)), NextSleep());
    blind.Draw();
    EXPECT_EQ(1u, fakes.panel->log.count("allLedsOff"));

    // Scenes that belong to no banner have nothing to draw into.
    LongTextScene orphan(nullptr, 1, LED_WIZARD);
    orphan.AddString("All New Setup Wizard", rectangle(0, 0, 127, 63), &Font7x13Font, window::JUSTIFY_CENTER_MIDDLE);
    EXPECT_EQ(1u, orphan.Lines().size());
    orphan.Draw();
    EXPECT_EQ(1u, fakes.panel->log.count("allLedsOff"));
}
