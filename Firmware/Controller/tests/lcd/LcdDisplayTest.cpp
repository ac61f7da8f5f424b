/*
 * Drives LcdDisplay on a simulated board and compares what the simulated panel receives with what
 * TCP viewers of the LCD mirror receive. For each test the fixture builds the board, a delay hook,
 * the panel and the display, and takes the display down first. Drawing goes into a drawing buffer;
 * a flush copies it to an output buffer, sends the whole 1024-byte frame to the panel and hands
 * the same frame to the viewers. Start sends one blank frame of its own, so the frame counts
 * expected in the tests are one higher than the number of flushes.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "board/Hal.h"
#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/BoardLines.h"
#include "sim/SimulatedLcd.h"
#include "tests/support/HeldPort.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/support/Watchdog.h"
#include "threads/BoardDelay.h"
#include "window/window.h"

namespace {

using Platform::board;
using Platform::SimulatedLcd;
using Bytes = std::vector<uint8_t>;

// One delay seen by the hook: its length, and the level of the reset line when the delay was asked
// for, which tells the reset pulse from the recovery after it.
struct Wait {
    std::chrono::microseconds duration;
    bool resetHigh;
};

// The argument is a bit mask of port A levels; with several lines in it, one high line is enough
// for true.
bool LineHigh(uint32_t line) { return (board().pioA().pinLevels() & line) != 0; }

// Built from a length and a fill byte, because a string made from a plain literal would stop at
// the first zero byte.
std::string Blank() { return std::string(CLcdDisplayFormat::kFrameBytes, '\0'); }

// Viewers deliver frames as strings, so the panel's frame takes the same type and one comparison
// covers both, zero bytes included.
std::string AsText(SimulatedLcd::Frame const& frame) { return std::string(frame.begin(), frame.end()); }

// The display is made but not started, so a test can first make the SPI device fail or choose
// another mirror port.
class LcdDisplayTest : public testing::Test {
protected:
    // The hook is set before the display exists, so no delay of Start is missed, and the panel is
    // made first so that it is on the bus for the first byte. Mirror port 0 lets the system pick a
    // free port, which keeps test runs side by side from colliding.
    void SetUp() override
    {
        board().reset();
        Hal startup; // the controller's start-up makes the LCD lines outputs
        Platform::setBoardDelayHook([this](std::chrono::microseconds d) {
            std::lock_guard<std::mutex> lock(waitsMutex);
            waits.push_back({d, LineHigh(Platform::BoardLine::kLcdReset)});
        });
        Platform::setLcdMirrorPort(0);
        sim = std::make_unique<SimulatedLcd>();
        lcd = std::make_unique<LcdDisplay>();
    }
    // The display goes first, while the panel and the board it drives are still there. The hook
    // captures this fixture and writes to its members, so it has to be gone before they are.
    // Resetting the settings and the board keeps a chosen port or a forced SPI failure out of the
    // next test.
    void TearDown() override
    {
        lcd.reset();
        sim.reset();
        Platform::setBoardDelayHook(nullptr);
        Platform::resetHostSettings();
        board().reset();
    }
    // Draws one pixel and flushes, as a screen does.
    void DrawAndFlush(int x, int y, unsigned long colour)
    {
        lcd->SetBit(x, y, colour, window_types::DRAW_NORMAL);
        // The corners are inclusive, so (x, y, x, y) marks the single pixel; the flush still sends
        // the whole frame.
        lcd->InvalidateRectangle(rectangle(x, y, x, y));
        lcd->FlushIfNeeded();
    }

    // True when a pixel of the area is on in the LCD's last frame.
    bool AnyInk(int left, int top, int right, int bottom) const
    {
        // Both bounds are inclusive. The panel is read, not the drawing buffer, so drawing that
        // was not flushed does not count.
        for (int x = left; x <= right; ++x) {
            for (int y = top; y <= bottom; ++y) {
                if (sim->pixel(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }

    std::mutex waitsMutex;
    std::vector<Wait> waits;
    std::unique_ptr<SimulatedLcd> sim;
    std::unique_ptr<LcdDisplay> lcd;
};

TEST_F(LcdDisplayTest, StartResetsInitialisesAndClearsTheLcd)
{
    EXPECT_TRUE(lcd->Start());

    ASSERT_EQ(2u, waits.size());
    EXPECT_FALSE(waits[0].resetHigh); // the reset pulse
    EXPECT_TRUE(waits[1].resetHigh);  // the controller's recovery
    EXPECT_LT(waits[0].duration, waits[1].duration);
    EXPECT_EQ(1, sim->resetPulses());

    // Each inner list is one command write, compared in order: eight writes carry nine bytes,
    // since 0x81 and its value 0x20 go out together.
    const std::vector<Bytes> init = {{0xA2}, {0xA0}, {0xC8}, {0x25}, {0x81, 0x20}, {0x2F}, {0xA7}, {0xAF}};
    EXPECT_EQ(init, sim->commandWrites());
    // Checked byte by byte: A0 low marks a command, and reset high shows that none was sent inside
    // the reset pulse.
    for (SimulatedLcd::Command const& command : sim->commands()) {
        EXPECT_FALSE(command.a0);
        EXPECT_TRUE(command.reset);
    }
    EXPECT_FALSE(LineHigh(Platform::BoardLine::kLcdA0)); // left in the command state
    EXPECT_EQ(0x20, sim->contrast());

    EXPECT_EQ(1, sim->configurations());
    EXPECT_EQ(0x1108u, board().spi().lastConfig("/dev/spi1", 3).mode);
    EXPECT_EQ(10000000u, board().spi().lastConfig("/dev/spi1", 3).clockRate);

    EXPECT_EQ(1, sim->frames()); // the clear
    EXPECT_EQ(Blank(), AsText(sim->lastFrame()));
    EXPECT_GT(lcd->GetMirrorPort(), 0);

    // A second Start reports success but sends neither a frame nor an initialisation write, so a
    // picture already on the panel is not wiped.
    EXPECT_TRUE(lcd->Start()); // once only
    EXPECT_EQ(1, sim->frames());
    EXPECT_EQ(init.size(), sim->commandWrites().size());
}

TEST_F(LcdDisplayTest, ContrastKeepsTheLowSixBitsAndLeavesA0High)
{
    lcd->Start();
    // The byte sent is the value & 0x3F: 200 is 0xC8 and leaves 0x08, while 0x40 wraps to 0
    // instead of being held at 0x3F.
    const struct {
        unsigned char value;
        uint8_t sent;
    } cases[] = {{200, 0x08}, {0x3F, 0x3F}, {0x40, 0x00}, {0xFF, 0x3F}, {0, 0}, {20, 20}};
    for (auto const& c : cases) {
        lcd->SetLcdContrast(c.value);
        const std::vector<SimulatedLcd::Command> commands = sim->commands();
        ASSERT_GE(commands.size(), 2u);
        // The two newest bytes are the command 0x81 and its value, both sent with A0 low. A0 is
        // high afterwards, unlike after Start, which leaves it low.
        EXPECT_EQ((SimulatedLcd::Command{0x81, false, true}), commands[commands.size() - 2]) << int(c.value);
        EXPECT_EQ((SimulatedLcd::Command{c.sent, false, true}), commands.back()) << int(c.value);
        EXPECT_EQ(c.sent, sim->contrast());
        EXPECT_TRUE(LineHigh(Platform::BoardLine::kLcdA0));
    }
    DrawAndFlush(5, 9, 1); // frames still come with A0 high
    EXPECT_TRUE(sim->pixel(5, 9));
}

TEST_F(LcdDisplayTest, ClearAndFillSendWholeFramesWithoutTouchingTheBuffers)
{
    lcd->Start();
    // This pixel is only in the drawing buffer while FillLcd and ClearLcd send their frames, and
    // it has to survive both.
    lcd->SetBit(5, 9, 1, window_types::DRAW_NORMAL);
    lcd->FillLcd();
    EXPECT_EQ(std::string(1024, '\xFF'), AsText(sim->lastFrame()));
    lcd->ClearLcd();
    EXPECT_EQ(Blank(), AsText(sim->lastFrame()));
    // Marking pixel (0, 0) alone is enough to bring out (5, 9), because a flush sends the whole
    // frame.
    lcd->InvalidateRectangle(rectangle(0, 0, 0, 0));
    lcd->FlushIfNeeded();
    EXPECT_TRUE(sim->pixel(5, 9));
    // One frame each for the clear in Start, FillLcd, ClearLcd and the flush.
    EXPECT_EQ(4, sim->frames());
}

TEST_F(LcdDisplayTest, WithoutTheSpiDeviceTheLcdGetsNothingButTheMirrorRuns)
{
    // Set before Start, which is where the device is opened. Start still returns true: a panel
    // that can't be reached is reported on stderr, and the mirror serves alone.
    board().spi().failOpen("/dev/spi1", EBUSY);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(lcd->Start());
    EXPECT_EQ("SPI open failed, spi1_fd = -1 errno = " + std::to_string(EBUSY) + "\n",
              testing::internal::GetCapturedStderr());
    EXPECT_TRUE(sim->commands().empty());
    EXPECT_EQ(0, sim->configurations());

    LoopbackClient viewer(lcd->GetMirrorPort());
    EXPECT_EQ(Blank(), viewer.receive(1024));
    DrawAndFlush(127, 63, 1);
    const std::string frame = viewer.receive(1024);
    ASSERT_EQ(1024u, frame.size());
    // A pixel lies in byte (y / 8) * 128 + x at bit y % 8. For (127, 63) that is byte 7 * 128 +
    // 127 = 1023 and bit 7, hence 0x80.
    EXPECT_EQ('\x80', frame[1023]);
    EXPECT_EQ(0, sim->frames());
}

TEST_F(LcdDisplayTest, AFailedConfigurationIsReportedAndTheLcdStillStarts)
{
    // Here the device opens and only its configuration fails, so the panel still gets the eight
    // command writes and the clearing frame.
    board().spi().failConfigure("/dev/spi1", 3, EINVAL);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(lcd->Start());
    EXPECT_EQ("spi_setcfg failed.\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(8u, sim->commandWrites().size());
    EXPECT_EQ(1, sim->frames());
}

// Only a configuration that really fails is reported: with the LCD on the
// bus nothing is printed; with no device at its chip select the line comes.
TEST_F(LcdDisplayTest, TheConfigurationIsReportedOnlyWhenItFails)
{
    struct Case {
        bool deviceThere;
        const char* printed;
    };
    const Case cases[] = {{true, ""}, {false, "spi_setcfg failed.\n"}};
    for (const Case& c : cases) {
        // The old display is destroyed before its panel, as in TearDown. In the second case no
        // panel is left, so the configuration fails without a failure being injected.
        lcd.reset();
        if (!c.deviceThere) {
            sim.reset();
        }
        lcd = std::make_unique<LcdDisplay>();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(lcd->Start());
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStderr()) << c.deviceThere;
    }
}

TEST_F(LcdDisplayTest, AMirrorPortInUseIsReportedAndTheLcdStillStarts)
{
    // Bound with port 0, this socket gets a port from the system, and getsockname then tells
    // which. It stays open and listening during Start, so the display finds that port taken.
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(0, ::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, ::listen(holder, 1));
    socklen_t length = sizeof address;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    Platform::setLcdMirrorPort(port);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(lcd->Start());
    const std::string messages = testing::internal::GetCapturedStderr();
    ::close(holder);
    EXPECT_NE(std::string::npos, messages.find("LCD mirror: TCP port " + std::to_string(port) + " cannot be opened"))
        << messages;
    // Port 0 after Start means that no mirror is being served; the panel gets its full start-up
    // and later drawing all the same.
    EXPECT_EQ(0, lcd->GetMirrorPort());
    EXPECT_EQ(8u, sim->commandWrites().size());
    DrawAndFlush(0, 0, 1);
    EXPECT_TRUE(sim->pixel(0, 0));
}

// A mirror port of 0 is the system's choice, which the controller prints so
// that a viewer can find it; a port that was given is not printed.
TEST_F(LcdDisplayTest, TheMirrorPortTheSystemChoseIsPrinted)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(lcd->Start());
    const std::string chosen = testing::internal::GetCapturedStdout();
    const int port = lcd->GetMirrorPort();
    ASSERT_GT(port, 0);
    EXPECT_EQ("LCD mirror: TCP port " + std::to_string(port) + "\n", chosen);
    LoopbackClient viewer(port);
    EXPECT_EQ(Blank(), viewer.receive(1024));

    // A port given: the LCD serves on it and prints nothing. The port stays
    // held until then, so no other program takes it in the meantime.
    const ControllerTest::HeldPort held;
    const int given = held.port();
    Platform::setLcdMirrorPort(given);
    LcdDisplay second;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(second.Start());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(given, second.GetMirrorPort());
}

// A window draws text and a picture; the LCD and a viewer get the same frame.
TEST_F(LcdDisplayTest, WindowDrawingReachesTheLcdAndEveryViewerAlike)
{
    lcd->Start();
    LoopbackClient early(lcd->GetMirrorPort());
    EXPECT_EQ(Blank(), early.receive(1024)); // nothing flushed yet

    // With inclusive corners this window covers the whole panel of 128 by 64 pixels.
    window w(*lcd, rectangle(0, 0, 127, 63));
    w.SetFont(Font5x8Font);
    w.PutString(2, 2, "Pelko");
    w.DrawMonoBmp(100, 40, BitMapsFont, BMP_ARROW_UP);
    w.InvalidateAndFlush();

    // This viewer joined before the flush and already took its blank frame, so the next 1024 bytes
    // are the flushed frame.
    const std::string frame = early.receive(1024);
    EXPECT_EQ(AsText(sim->lastFrame()), frame);
    EXPECT_EQ(2, sim->frames());
    EXPECT_TRUE(AnyInk(2, 2, 40, 12));     // the text
    EXPECT_TRUE(AnyInk(100, 40, 106, 44)); // the arrow
    EXPECT_FALSE(AnyInk(50, 20, 90, 63));  // nothing else

    LoopbackClient late(lcd->GetMirrorPort());
    EXPECT_EQ(frame, late.receive(1024)); // the last flushed frame at once
    w.Clear();
    w.InvalidateAndFlush();
    EXPECT_EQ(Blank(), early.receive(1024));
    EXPECT_EQ(Blank(), late.receive(1024));
    EXPECT_EQ(Blank(), AsText(sim->lastFrame()));
}

TEST_F(LcdDisplayTest, DrawingIntoBothBuffersShowsToANewViewerBeforeTheNextFlush)
{
    lcd->Start();
    // Pixel (5, 9) goes into both the drawing and the output buffer, (6, 9) into the drawing
    // buffer alone. A joining viewer is handed the output buffer, so it sees the first pixel and
    // not the second.
    lcd->SetBit(5, 9, 1, window_types::DRAW_BOTH_BUFFERS);
    lcd->SetBit(6, 9, 1, window_types::DRAW_NORMAL);
    LoopbackClient viewer(lcd->GetMirrorPort());
    std::string frame = viewer.receive(1024);
    ASSERT_EQ(1024u, frame.size());
    // Pixel (5, 9) is byte (9 / 8) * 128 + 5 = 133 at bit 9 % 8 = 1, hence 0x02; pixel (6, 9) is
    // the byte after it.
    EXPECT_EQ('\x02', frame[133]);
    EXPECT_EQ('\0', frame[134]);
    // The panel has neither pixel yet, since it gets a frame only by a flush.
    EXPECT_FALSE(sim->pixel(5, 9));

    lcd->SetBit(5, 9, 0, window_types::DRAW_NORMAL); // the flush overwrites the output buffer
    lcd->InvalidateRectangle(rectangle(0, 0, 0, 0));
    lcd->FlushIfNeeded();
    frame = viewer.receive(1024);
    EXPECT_EQ('\0', frame[133]);
    EXPECT_EQ('\x02', frame[134]);
}

TEST_F(LcdDisplayTest, ViewerThatNeverReadsNeitherStallsFlushesNorStays)
{
    lcd->Start();
    LoopbackClient stalled(lcd->GetMirrorPort(), 4096);
    // Bytes waiting show that this viewer is being served. Without this wait it could join late
    // and miss the flood of frames that has to fill its queue.
    ASSERT_TRUE(eventually([&] { return stalled.hasPendingBytes(); })); // it has joined
    LoopbackClient reader(lcd->GetMirrorPort());
    // Taken before the counting starts, so readBytes covers flushed frames only.
    EXPECT_EQ(Blank(), reader.receive(1024));

    constexpr int kFlushes = 20000; // megabytes more than any socket buffer takes
    constexpr long kFrame = 1024;
    // Advanced by the reading task and watched by the flushing task, which paces itself by it,
    // hence atomic.
    std::atomic<long> readBytes{0};
    auto received = std::async(std::launch::async, [&] {
        std::string last;
        while (readBytes < kFlushes * kFrame) {
            const std::string chunk = reader.receive(kFrame);
            // A chunk of another size ends the loop, so a lost frame shows up as a wrong total
            // below instead of endless reading.
            if (chunk.size() != kFrame) {
                break;
            }
            last = chunk;
            readBytes += kFrame;
        }
        return last;
    });
    auto flushes = std::async(std::launch::async, [&] {
        // At i = 100 the flush waits until 84 frames have been read; up to i = 16 there is no
        // wait. Past the deadline the pacing stops, so a reader that falls silent can't hold this
        // loop for ever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        for (int i = 0; i < kFlushes; ++i) {
            // Keeps within reach of the reading viewer, as a screen's pace
            // would; the stalled one falls behind without bound.
            while (readBytes < (i - 16) * kFrame && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
            // As 128 is even, the colour follows the column: even columns are drawn off, odd ones
            // on. The last flush, i = 19999, turns on column 31.
            DrawAndFlush(i % 128, 0, static_cast<unsigned long>(i & 1));
        }
    });
    // The limit lies 5 seconds beyond the pacing deadline, so waiting for the reader alone does
    // not use it up.
    const bool finished = flushes.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(finished);
    if (!finished) {
        stalled.close(); // lets a blocked flush return, so the test ends
    }
    flushes.get();
    EXPECT_EQ(kFlushes + 1, sim->frames());

    // The viewer that reads got every frame, the last one as the LCD did.
    const std::string last = received.get();
    EXPECT_EQ(kFlushes * kFrame, readBytes);
    EXPECT_EQ(AsText(sim->lastFrame()), last);

    bool closed = false;
    stalled.receiveUntilClosed(closed);
    EXPECT_TRUE(closed); // it was dropped once its queue was full
    reader.close();

    // Drawing and mirroring go on for the viewers that read.
    LoopbackClient next(lcd->GetMirrorPort());
    EXPECT_EQ(AsText(sim->lastFrame()), next.receive(1024));
    DrawAndFlush(5, 9, 1);
    const std::string frame = next.receive(1024);
    ASSERT_EQ(1024u, frame.size());
    // Only bit 1 is looked at; the other bits of this byte belong to the rows 8 and 10 to 15.
    EXPECT_EQ('\x02', frame[133] & 0x02);
}

TEST_F(LcdDisplayTest, ViewersThatLeaveOrTalkChangeNothing)
{
    lcd->Start();
    {
        // The end of the block closes this connection, after the viewer has sent bytes that the
        // mirror has no use for.
        LoopbackClient gone(lcd->GetMirrorPort());
        EXPECT_EQ(Blank(), gone.receive(1024));
        gone.send("ignored");
    }
    LoopbackClient stays(lcd->GetMirrorPort());
    stays.send(std::string(300, 'x'));
    EXPECT_EQ(Blank(), stays.receive(1024));
    // Each flush adds one pixel, so every frame differs from the one before. A lost or doubled
    // frame would put this viewer out of step with the panel and fail the comparison.
    for (int i = 0; i < 50; ++i) {
        DrawAndFlush(i, 1, 1);
        const std::string frame = stays.receive(1024);
        ASSERT_EQ(1024u, frame.size());
        EXPECT_EQ(AsText(sim->lastFrame()), frame);
    }
}

// Viewers that connect and leave at once, while another thread flushes: each
// is started (and handed a frame), then reaped; drawing never stops.
TEST_F(LcdDisplayTest, ViewersComingAndGoingDuringFlushesLeaveDrawingAlone)
{
    lcd->Start();
    std::atomic<bool> done{false};
    std::atomic<int> flushed{0};
    auto flushes = std::async(std::launch::async, [&] {
        for (int i = 0; !done; ++i) {
            DrawAndFlush(i % 128, 2, static_cast<unsigned long>(i & 1));
            ++flushed;
            std::this_thread::sleep_for(std::chrono::milliseconds(5)); // a screen's pace
        }
    });
    for (int i = 0; i < 40; ++i) {
        LoopbackClient brief(lcd->GetMirrorPort());
        // Half of the viewers read their first frame and half leave without reading anything.
        if (i % 2 == 0) {
            EXPECT_EQ(1024u, brief.receive(1024).size());
        }
    }
    done = true;
    // The task has to be over before the two counts are compared, or one more flush could fall
    // between reading them.
    MustBeDoneWithin(flushes, std::chrono::seconds(10), "the flushes beside the brief viewers");
    EXPECT_EQ(flushed + 1, sim->frames());

    LoopbackClient last(lcd->GetMirrorPort());
    EXPECT_EQ(AsText(sim->lastFrame()), last.receive(1024));
}

TEST_F(LcdDisplayTest, AFlushWaitsForTheFigureBeingDrawn)
{
    lcd->Start();
    window w(*lcd, rectangle(0, 0, 127, 63));
    // The test thread holds the window's lock, so the flush asked for in the other thread has to
    // stay pending.
    w.Lock();
    auto flush = std::async(std::launch::async, [&] { w.InvalidateAndFlush(); });
    EXPECT_EQ(std::future_status::timeout, flush.wait_for(std::chrono::milliseconds(20)));
    // Drawn after the flush was asked for but before the lock is released. Both ends of the line
    // on the panel show that the frame was sent with the figure finished.
    w.LineDraw(0, 0, 127, 63);
    w.Unlock();
    MustBeDoneWithin(flush, std::chrono::seconds(5), "the flush after the figure");
    EXPECT_TRUE(sim->pixel(0, 0));
    EXPECT_TRUE(sim->pixel(127, 63));
}

TEST(LcdDisplaySingleton, OneDisplayForTheProcess)
{
    EXPECT_EQ(&LcdDisplay::getInstance(), &LcdDisplay::getInstance());
}

} // namespace
