// The LCD test against the simulated LCD: the command line, the LCD's
// start-up, the frame-buffer fills, and the frames each test sends, compared
// with the same screens drawn by the library's generic raster.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Hal.h"
#include "display/CDisplayFormat.h"
#include "display/Display.h"
#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "pictures/BitMapsFont.h"
#include "program/LcdTest.h"
#include "screens/BootWindow.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/BoardLines.h"
#include "sim/SimulatedLcd.h"
#include "tests/support/TestDisplay.h"
#include "threads/BoardDelay.h"
#include "window/window.h"

namespace {

using Platform::board;
using Platform::SimulatedLcd;
using Frame = SimulatedLcd::Frame;
using Lcdprobe::LcdTestArguments;

// Copies the raster's 1024 bytes (128 columns by 64 rows, eight rows to a byte) into the
// simulator's frame type, so that both sides of a comparison are plain arrays.
Frame frameOf(TestDisplay const& d)
{
    Frame f{};
    std::copy(d.Frame(), d.Frame() + 1024, f.begin());
    return f;
}

// Each byte holds eight rows of one column, the topmost in bit 0. Point (5, 10) is therefore byte
// 1 * 128 + 5 = 133, bit 2. Nothing is range-checked: x must be 0 to 127 and y 0 to 63.
bool lit(Frame const& f, int x, int y)
{
    return ((f[static_cast<std::size_t>((y / 8) * 128 + x)] >> (y % 8)) & 1) != 0;
}

Frame inverse(Frame f)
{
    for (auto& b : f) {
        // The complement is computed as an int, so the cast is needed to get back to eight bits.
        b = static_cast<unsigned char>(~b);
    }
    return f;
}

// The rows probe values that a narrowing to one byte would turn into valid ones: 276 would become
// 20, 256 would become 0 and 300 would become 44.
TEST(LcdTestArguments, ReadsTheNumbersWithoutWrappingThem)
{
    struct Case {
        std::vector<const char*> args;
        bool usage;
        bool outOfRange;
        int test;
        int clock;
        int bitmap;
    };
    // Every index past 3, and a negative one, ends up as kOtherTest. A bitmap of 300 or -1 ends up
    // as kNoBitmap, while 64 is still passed on as it is.
    const int other = LcdTestArguments::kOtherTest;
    const int none = LcdTestArguments::kNoBitmap;
    const Case cases[] = {
        {{}, true, false, 0, 10, 0},
        {{"0"}, false, false, 0, 10, 0},
        {{"3"}, false, false, 3, 10, 0},
        {{"1", "20", "2"}, false, false, 1, 20, 2},
        {{"2", "1"}, false, false, 2, 1, 0},
        {{"0", "0"}, false, true, 0, 0, 0},
        {{"0", "21"}, false, true, 0, 21, 0},
        {{"0", "276"}, false, true, 0, 0, 0}, // not 20
        {{"0", "-1"}, false, true, 0, 0, 0},
        {{"0", "99999999999"}, false, true, 0, 0, 0},
        {{"0", "10MHz"}, false, false, 0, 10, 0}, // the leading number, as atoi reads it
        {{"abc"}, false, false, 0, 10, 0},
        {{"255"}, false, false, other, 10, 0},
        {{"256"}, false, false, other, 10, 0}, // not 0
        {{"-1"}, false, false, other, 10, 0},
        {{"0", "5", "63"}, false, false, 0, 5, 63},
        {{"0", "5", "64"}, false, false, 0, 5, 64},
        {{"0", "5", "300"}, false, false, 0, 5, none}, // not 44
        {{"0", "5", "-1"}, false, false, 0, 5, none},
        {{"1", "5", "2", "9"}, false, false, 1, 5, 2},
    };
    for (const Case& c : cases) {
        // The program's own name takes argv[0], so the case's first argument is argv[1], as in a
        // real start.
        std::vector<const char*> argv{"Lcdprobe"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string label;
        for (const char* a : c.args) {
            label += std::string(a) + " ";
        }
        const LcdTestArguments args = Lcdprobe::ReadLcdTestArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(c.usage, args.usage) << label;
        EXPECT_EQ(c.outOfRange, args.outOfRange) << label;
        EXPECT_EQ(c.test, args.testIndex) << label;
        // In an out-of-range row the clock column is only a filler and is not compared. The test
        // index and the bitmap are compared in those rows too.
        if (!c.outOfRange) {
            EXPECT_EQ(c.clock, args.clockMhz) << label;
        }
        EXPECT_EQ(c.bitmap, args.bitmap) << label;
    }
}

TEST(LcdprobePictures, ThreeOfItsOwn64StandApartFromTheLibrarysTable)
{
    // An ASSERT, because the loop below indexes the glyphs and the later tests rely on 3 to 63
    // being entries without a picture.
    ASSERT_EQ(64u, Lcdprobe::BitMapsFont.glyphCount);
    for (unsigned i = 0; i < Lcdprobe::BitMapsFont.glyphCount; ++i) {
        const sGlyph& g = Lcdprobe::BitMapsFont.glyphs[i];
        EXPECT_EQ(i < 3 ? 128u : 0u, g.width) << i;
        EXPECT_EQ(i < 3 ? 64u : 0u, g.height) << i;
    }
    EXPECT_EQ(256u, ::BitMapsFont.glyphCount); // the library's pictures, in the same program
    EXPECT_NE(::BitMapsFont.glyphs, Lcdprobe::BitMapsFont.glyphs);
}

// A buffer pair on the test raster, with guard bytes around each buffer.
struct FormatRig {
    // The format gets the address of element 1, so elements 0 and 1025 lie just outside its 1024
    // bytes. They start at zero, and a write past either end shows up there.
    unsigned char draw[1024 + 2] = {};
    unsigned char send[1024 + 2] = {};
    // Opens the inherited constructor and privateSetBit to the tests. Flush does nothing because
    // these tests look at the buffers and not at what is sent.
    struct Format : Lcdprobe::CDisplayFormat {
        using CDisplayFormat::CDisplayFormat;
        using CDisplayFormat::privateSetBit;
        void Flush(rectangle const&) override {}
    } format{draw + 1, send + 1};
};

// Both edges of a rectangle belong to it: {5, 3, 9, 5} covers columns 5 to 9 and rows 3 to 5,
// which is mask 0x38 in five bytes of page 0. {10, 7, 20, 8} crosses a page border, so it needs
// 0x80 in page 0 and 0x01 in page 1.
TEST(LcdprobeDisplayFormat, FillsExactlyTheRectangleOnTheDisplayAPageAtATime)
{
    const rectangle cases[] = {
        {0, 0, 127, 63}, {31, 31, 96, 32},   {5, 3, 9, 5},     {0, 8, 127, 15}, {10, 7, 20, 8},
        {-5, -5, 3, 2},  {120, 60, 200, 90}, {40, 20, 30, 25}, {3, 9, 3, 9},
    };
    for (const rectangle& r : cases) {
        for (unsigned long colour : {1ul, 0ul}) {
            FormatRig rig;
            TestDisplay expected;
            // Clearing would leave no trace on a buffer that is already zero, so for colour 0 both
            // rasters are lit first.
            if (colour == 0) {
                rig.format.Fill(1, window::DRAW_NORMAL);
                expected.Fill(1, window::DRAW_NORMAL);
            }
            rig.format.Fill(colour, r, window::DRAW_NORMAL);
            // The expected picture is set point by point within the display. {-5, -5, 3, 2}
            // becomes columns 0 to 3 and rows 0 to 2, and {40, 20, 30, 25}, whose left edge is
            // beyond its right one, sets nothing.
            for (int y = std::max(r.top, 0); y <= std::min(r.bottom, 63); ++y) {
                for (int x = std::max(r.left, 0); x <= std::min(r.right, 127); ++x) {
                    expected.SetBit(x, y, colour, window::DRAW_NORMAL);
                }
            }
            const std::string label = std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
                                      std::to_string(r.right) + "," + std::to_string(r.bottom) + " colour " +
                                      std::to_string(colour);
            EXPECT_TRUE(std::equal(rig.draw + 1, rig.draw + 1025, expected.Frame())) << label;
            EXPECT_EQ(0, rig.draw[0]) << label;
            EXPECT_EQ(0, rig.draw[1025]) << label;
            EXPECT_EQ(0, std::count(rig.send, rig.send + 1026, 0xFF)) << label; // never the send buffer
        }
    }
}

// Row 10 is page 1, bit 2, hence 0x04 at offset 128 + 5; the extra 1 in each index skips the guard
// byte.
TEST(LcdprobeDisplayFormat, SetsPointsOnTheDisplayOnlyAndInTheSendBufferWithMethodOne)
{
    FormatRig rig;
    rig.format.privateSetBit(5, 10, 1, window::DRAW_NORMAL);
    EXPECT_EQ(0x04, rig.draw[1 + 128 + 5]);
    EXPECT_EQ(0, rig.send[1 + 128 + 5]);
    rig.format.privateSetBit(127, 63, 1, window::DRAW_BOTH_BUFFERS);
    EXPECT_EQ(0x80, rig.draw[1 + 1023]);
    EXPECT_EQ(0x80, rig.send[1 + 1023]);
    // Without a column check, (128, 0) would land in byte 128, the start of page 1. Without a row
    // check, (0, 64) would land in byte 1024, the guard.
    rig.format.privateSetBit(128, 0, 1, window::DRAW_BOTH_BUFFERS);
    rig.format.privateSetBit(0, 64, 1, window::DRAW_BOTH_BUFFERS);
    EXPECT_EQ(0, rig.draw[1025]);
    EXPECT_EQ(0, rig.send[1025]);
    // The two valid points account for two non-zero bytes. A third would mean that (128, 0) had
    // wrapped into the next page, which the guard bytes cannot show.
    EXPECT_EQ(2, std::count_if(rig.draw, rig.draw + 1026, [](unsigned char b) { return b != 0; }));
    rig.format.privateSetBit(5, 10, 0, window::DRAW_BOTH_BUFFERS);
    EXPECT_EQ(0, rig.draw[1 + 128 + 5]);

    rig.format.Fill(1, window::DRAW_NORMAL);
    EXPECT_EQ(1024, std::count(rig.draw + 1, rig.draw + 1025, 0xFF));
    // The send buffer still holds just the 0x80 of point (127, 63), so a normal fill has not
    // reached it.
    EXPECT_EQ(1, std::count(rig.send, rig.send + 1026, 0x80));
    rig.format.Fill(1, window::DRAW_BOTH_BUFFERS);
    EXPECT_EQ(1024, std::count(rig.send + 1, rig.send + 1025, 0xFF));
    EXPECT_EQ(0, rig.send[0]);
    EXPECT_EQ(0, rig.send[1025]);
}

// The board with the LCD and the unit's settings; the program's pauses are
// recorded (never slept), and the frame on the LCD at each pause is kept.
class LcdTestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::resetHostSettings();
        freshBoard();
        // The hook reads lcd when a pause happens, so it follows the LCD that a later freshBoard
        // puts in place.
        Platform::setBoardDelayHook([this](std::chrono::microseconds d) {
            // Whole milliseconds: a pause shorter than one is recorded as 0.
            pauses.push_back(static_cast<unsigned>(d.count() / 1000));
            // Pushed together with the pause, because framesAt pairs the two vectors by index.
            shown.push_back(lcd->lastFrame());
        });
    }
    void TearDown() override
    {
        // The hook holds this fixture's address, so it has to be gone before the fixture is.
        Platform::setBoardDelayHook(nullptr);
        lcd.reset();
        board().reset();
    }

    // The board at power-on with the LCD; the unit's start-up makes the LCD
    // lines outputs.
    void freshBoard()
    {
        // The old LCD is released before the board is reset. Leaving that to the last line would
        // construct the new LCD while the old one still existed.
        lcd.reset();
        board().reset();
        Hal startup;
        lcd.reset(new SimulatedLcd);
    }

    // The program with its arguments for the given rounds of the test loop.
    int run(std::vector<const char*> args, int rounds)
    {
        args.insert(args.begin(), "Lcdprobe");
        ::testing::internal::CaptureStderr();
        // The function answers true exactly as many times as rounds says, then false. With rounds
        // 0 the first question already gets false, which leaves only the start-up.
        const int status =
            Lcdprobe::runLcdTest(static_cast<int>(args.size()), args.data(), [&rounds] { return rounds-- > 0; });
        // Each run replaces the text, so printed holds what the latest run wrote to stderr.
        printed = ::testing::internal::GetCapturedStderr();
        return status;
    }

    // Frames kept at pauses of the given length, after the start-up's.
    std::vector<Frame> framesAt(unsigned ms) const
    {
        // Picks by length alone, which works because the screen pause (500 ms) and the rectangle
        // pause (50 ms) differ.
        std::vector<Frame> out;
        for (std::size_t i = 0; i < pauses.size(); ++i) {
            if (pauses[i] == ms) {
                out.push_back(shown[i]);
            }
        }
        return out;
    }

    std::unique_ptr<SimulatedLcd> lcd;
    // In milliseconds, and collected over all runs of a test: one that counts the pauses of a
    // single run has to clear this first.
    std::vector<unsigned> pauses;
    std::vector<Frame> shown;
    std::string printed;
};

TEST_F(LcdTestTest, WithoutArgumentsPrintsTheUsageAndLeavesTheLcdAlone)
{
    EXPECT_EQ(0, run({}, 1));
    EXPECT_EQ("usage is Lcdprobe testIndex ClockRateMhz bitmap\n"
              " testIndex 0: Scrolls through some test screens\n"
              " testIndex 1: Draws bitmap and inverse as fast as possible\n"
              " testIndex 2: Clear and then Fill as fast as possible\n"
              " testIndex 3: Draws bitmap and continues to flush as fast as possible\n"
              " ClockRateMhz : 1-20 valid 1-20Mhz SPI clock transfer rate\n"
              " bitmap 0: Checkerboard\n"
              " bitmap 1: Smaller Checkerboard\n"
              " bitmap 2: Ovals\n",
              printed);
    EXPECT_TRUE(lcd->commands().empty());
    // The values just outside 1 to 20 on both sides, and 276, whose low byte is the valid 20. Even
    // then the status is 0, and the LCD gets neither a command nor a frame.
    for (const char* clock : {"0", "21", "276"}) {
        EXPECT_EQ(0, run({"0", clock}, 1));
        EXPECT_EQ("Clock Rate is out of range\n", printed) << clock;
        EXPECT_TRUE(lcd->commands().empty()) << clock;
        EXPECT_EQ(0, lcd->frames()) << clock;
    }
}

TEST_F(LcdTestTest, StartsTheLcdAtTheClockAskedForAndClearsIt)
{
    // No round is run, so everything checked up to the contrast call comes from the start-up
    // alone.
    EXPECT_EQ(0, run({"2", "20"}, 0));
    EXPECT_EQ("cfg.clock_rate = 20000000 \n", printed);
    const Platform::SpiConfig config = board().spi().lastConfig("/dev/spi1", 3);
    EXPECT_EQ(0x1108u, config.mode);
    EXPECT_EQ(20000000u, config.clockRate);
    // The grouping counts as well as the bytes: 0x81 and its value 0x20 have to arrive in one
    // write.
    const std::vector<std::vector<uint8_t>> writes = {{0xA2}, {0xA0}, {0xC8}, {0x25}, {0x81, 0x20}, {0x2F}, {0xAF}};
    EXPECT_EQ(writes, lcd->commandWrites());
    // Command bytes are taken with A0 low, and none may be sent while the LCD is held in reset.
    for (const auto& command : lcd->commands()) {
        EXPECT_FALSE(command.a0);
        EXPECT_TRUE(command.reset);
    }
    EXPECT_EQ(1, lcd->resetPulses());
    EXPECT_EQ(1, lcd->frames());
    EXPECT_EQ(Frame{}, lcd->lastFrame());
    EXPECT_EQ(0, lcd->refused());

    Lcdprobe::Display::getInstance()->SetLcdContrast(0x7F);
    // Of the 0x7F asked for, 0x3F reaches the LCD, in the same write as 0x81.
    EXPECT_EQ((std::vector<uint8_t>{0x81, 0x3F}), lcd->commandWrites().back());
    EXPECT_EQ(0x3F, lcd->contrast());
    // A0 is high again after the command, ready for the display data that follows.
    EXPECT_NE(0u, board().pioA().pinLevels() & Platform::BoardLine::kLcdA0);
    Lcdprobe::Display::getInstance()->FillLcd();
    Frame full;
    full.fill(0xFF);
    // FillLcd sends its frame itself; no flush is called here.
    EXPECT_EQ(full, lcd->lastFrame());
}

// A failed configuration does not end the test, and the clock line is still printed. A failed open
// leaves the LCD without any frame, but the program still returns 0.
TEST_F(LcdTestTest, AnSpiFailureIsReportedAndTheTestGoesOn)
{
    board().spi().failConfigure("/dev/spi1", 3, EIO);
    EXPECT_EQ(0, run({"2", "5"}, 1));
    EXPECT_EQ("spi_setcfg failed.\ncfg.clock_rate = 5000000 \n", printed);
    EXPECT_EQ(3, lcd->frames()); // the clearing frame and test 2's two
    // The new LCD counts its frames from 0, so the second failure is judged on its own.
    freshBoard();
    board().spi().failOpen("/dev/spi1", ENODEV);
    EXPECT_EQ(0, run({"2", "5"}, 1));
    EXPECT_EQ("SPI open failed, spi1_fd = -1 errno = 0\n", printed);
    EXPECT_EQ(0, lcd->frames());
}

// The expected screens of test 0, drawn on the generic raster.
std::vector<Frame> expectedTextScreens()
{
    // The rows are the upper edges of the text lines. Each font has its own spacing and therefore
    // its own number of lines.
    struct Screens {
        sFont const* font;
        std::vector<unsigned> rows;
    };
    const char* lines[] = {"ABCDEFGHIJKLMNOPQ", "RSTUVWXYZ123456789", "abcdefghijklmnopq", "rstuvwxyz!@#$%^&*("};
    const Screens fonts[] = {{&Prop10ptFont, {1, 11, 22, 33, 44, 55}},
                             {&Font7x13Font, {1, 15, 29, 43}},
                             {&Font5x8Font, {1, 9, 17, 25, 33, 41, 49, 57}}};
    // The number is the x the text is aligned to: its left end at 1, its right end at 127 or its
    // middle at 64.
    const std::pair<unsigned, window::eJustification> placements[] = {
        {1, window::JUSTIFY_LEFT}, {127, window::JUSTIFY_RIGHT}, {64, window::JUSTIFY_CENTER}};
    std::vector<Frame> frames;
    for (const Screens& s : fonts) {
        for (const auto& p : placements) {
            // A new raster for each screen, so nothing of the previous font or justification can
            // remain in the expected frame.
            TestDisplay d;
            window w(d, rectangle(0, 0, 127, 63));
            w.SetFont(*s.font);
            w.foreground = 0;
            w.background = 1;
            w.Clear();
            for (std::size_t i = 0; i < s.rows.size(); ++i) {
                // The four texts repeat when a font has more rows: the six rows of Prop10ptFont
                // show texts 0, 1, 2, 3, 0, 1.
                w.PutString(p.first, s.rows[i], lines[i % 4], p.second);
            }
            frames.push_back(frameOf(d));
        }
    }
    return frames;
}

TEST_F(LcdTestTest, TestZeroShowsThePictureItsInverseTheTextScreensAndTheNestedRectangles)
{
    EXPECT_EQ(0, run({"0"}, 1)) << printed;
    const std::vector<Frame> screens = framesAt(Lcdprobe::BootWindow::kScreenPauseMs);
    // The picture, its inverse and nine text screens (three fonts by three justifications).
    ASSERT_EQ(11u, screens.size());
    // The checkerboard: 8 x 8 squares, the top-left one lit.
    const std::vector<std::tuple<int, int, bool>> checker = {
        {0, 0, true}, {7, 7, true}, {8, 0, false}, {0, 8, false}, {8, 8, true}, {127, 63, true}, {120, 63, true}};
    for (const auto& p : checker) {
        EXPECT_EQ(std::get<2>(p), lit(screens[0], std::get<0>(p), std::get<1>(p)));
    }
    EXPECT_EQ(inverse(screens[0]), screens[1]);
    const std::vector<Frame> text = expectedTextScreens();
    // Screens 0 and 1 are the pictures, so text screen i is kept at 2 + i.
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(text[i], screens[2 + i]) << "text screen " << i;
    }

    const std::vector<Frame> rectangles = framesAt(Lcdprobe::BootWindow::kRectanglePauseMs);
    ASSERT_EQ(32u, rectangles.size());
    // The rectangles are drawn over the last text screen. The first one covers the whole display,
    // so nothing of the text may remain.
    TestDisplay first;
    std::copy(screens.back().begin(), screens.back().end(), first.Frame());
    first.Fill(1, rectangle(0, 0, 127, 63), window::DRAW_NORMAL);
    EXPECT_EQ(frameOf(first), rectangles[0]); // the outermost, lit
    const Frame& last = rectangles.back();
    // Rectangle e runs from (e, e) to (127 - e, 63 - e), lit when e is even. The next one starts
    // one point further in and leaves both corners alone: for e = 3, (3, 3) and (124, 60) stay
    // dark.
    for (int e = 0; e < 32; ++e) {
        // Each rectangle's top-left corner keeps its own colour.
        EXPECT_EQ(e % 2 == 0, lit(last, e, e)) << e;
        EXPECT_EQ(e % 2 == 0, lit(last, 127 - e, 63 - e)) << e;
    }
    for (int x = 31; x <= 96; ++x) {
        EXPECT_FALSE(lit(last, x, 31)) << x; // the innermost, cleared
        EXPECT_FALSE(lit(last, x, 32)) << x;
    }
    // The lower corners of rectangle 30, which spans columns 30 to 97 and rows 30 to 33. Being
    // even it is lit, and it frames the dark innermost one.
    EXPECT_TRUE(lit(last, 30, 33));
    EXPECT_TRUE(lit(last, 97, 33));
}

TEST_F(LcdTestTest, TestOneAlternatesThePictureAndItsInverseWithoutPauses)
{
    EXPECT_EQ(0, run({"1", "20", "2"}, 3));
    const std::size_t startUpPauses = pauses.size();
    EXPECT_EQ(2u, startUpPauses); // the reset pulse only
    EXPECT_EQ(7, lcd->frames());  // the clearing frame and two per round
    // Each round ends with the inverse, so the frame is turned back before the picture's points
    // are looked at.
    const Frame last = lcd->lastFrame();
    EXPECT_TRUE(lit(inverse(last), 64, 32)); // the ovals' centre, lit in the picture
    EXPECT_FALSE(lit(inverse(last), 64 + 8, 32));
    EXPECT_TRUE(lit(inverse(last), 64 + 16, 32));
    EXPECT_FALSE(lit(inverse(last), 64, 32 + 4)); // the rings are half as wide down
    EXPECT_TRUE(lit(inverse(last), 64, 32 + 8));
}

TEST_F(LcdTestTest, PicturesBeyondTheThreeDrawNothing)
{
    struct Case {
        const char* bitmap;
        bool drawn;
    };
    // Indices 3 to 63 have entries of zero size, 64 and 255 lie past the table, and 300 is read as
    // kNoBitmap. The result has to be the same for all of them.
    const Case cases[] = {{"0", true},   {"1", true},   {"2", true},    {"3", false},
                          {"63", false}, {"64", false}, {"255", false}, {"300", false}};
    for (const Case& c : cases) {
        freshBoard();
        // The display object outlives freshBoard and keeps its buffers. Without this, the previous
        // case's picture could still be there and an index that draws nothing would appear to
        // draw.
        Lcdprobe::Display::getInstance()->Fill(0, window::DRAW_BOTH_BUFFERS);
        EXPECT_EQ(0, run({"1", "10", c.bitmap}, 1));
        EXPECT_EQ(c.drawn, lcd->lastFrame() != Frame{}) << c.bitmap;
    }
    freshBoard();
    run({"1", "10", "1"}, 1);
    // The squares are 4 by 4 here: (3, 3) is still in the lit first one, (4, 0) is in its dark
    // neighbour and (4, 4) is in the lit one diagonally below.
    const Frame small = inverse(lcd->lastFrame());
    EXPECT_TRUE(lit(small, 3, 3));
    EXPECT_FALSE(lit(small, 4, 0));
    EXPECT_TRUE(lit(small, 4, 4));
}

TEST_F(LcdTestTest, TestTwoClearsThenFillsTestThreeFlushesUntilStopped)
{
    EXPECT_EQ(0, run({"2"}, 1));
    // The clearing frame of the start-up, then the clear and the fill.
    EXPECT_EQ(3, lcd->frames());
    EXPECT_EQ(Frame{}, lcd->lastFrame()); // the fill in the foreground colour 0

    freshBoard();
    int flushes = 5;
    ::testing::internal::CaptureStderr();
    {
        Lcdprobe::Display* display = Lcdprobe::Display::getInstance();
        display->Start(10);
        // The window is built directly, so the function it gets counts this window's flushes
        // alone: five times true, then false at the sixth question.
        Lcdprobe::BootWindow test(*display, [&flushes] { return flushes-- > 0; });
        test.foreground = 0;
        test.background = 1;
        test.OnPaint(3, 0);
    }
    ::testing::internal::GetCapturedStderr();
    // One clearing frame from Start, then one frame for each true answer.
    EXPECT_EQ(1 + 5, lcd->frames());
    EXPECT_FALSE(lit(lcd->lastFrame(), 0, 0)); // the inverse checkerboard
    EXPECT_TRUE(lit(lcd->lastFrame(), 8, 0));
}

TEST_F(LcdTestTest, AnyOtherIndexGreets)
{
    // Drawn as the program draws it, dark on the window's lit background.
    Lcdprobe::Display* display = Lcdprobe::Display::getInstance();
    ::testing::internal::CaptureStderr();
    display->Start(10);
    ::testing::internal::GetCapturedStderr();
    {
        // The function never says stop, so the greeting has to end by itself.
        Lcdprobe::BootWindow test(*display, [] { return true; });
        test.SetFont(Prop10ptFont);
        test.foreground = 0;
        test.background = 1;
        test.Clear();
        test.OnPaint(4, 0);
    }
    // The same two lines on the generic raster, with the same font and colours, so that only the
    // drawing path differs.
    TestDisplay expected;
    window w(expected, rectangle(0, 0, 127, 63));
    w.SetFont(Prop10ptFont);
    w.foreground = 0;
    w.background = 1;
    w.Clear();
    w.PutString(1, 1, "Welcome To:");
    w.PutString(1, 14, "Glyphwin!");
    EXPECT_EQ(frameOf(expected), lcd->lastFrame());

    // Indices past 3, also past 255, are that screen: one frame, no pauses.
    for (const char* index : {"4", "255", "256"}) {
        freshBoard();
        // The fixture lives through the whole loop, so without this the pauses of earlier indices
        // would be counted too.
        pauses.clear();
        EXPECT_EQ(0, run({index}, 1));
        // The clearing frame and the greeting.
        EXPECT_EQ(2, lcd->frames()) << index;
        EXPECT_EQ(2u, pauses.size()) << index; // the reset pulse only
    }
}

} // namespace
