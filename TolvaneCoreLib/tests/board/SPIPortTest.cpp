#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "ports/IPortListener.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/BoardLines.h"
#include "sim/SimulatedDsp.h"
#include "spi/CSPIPort.h"
#include "threads/ThreadPriority.h"

namespace {

using Platform::board;
using Platform::SimulatedDsp;
using Bytes = std::vector<uint8_t>;
using Event = SimulatedDsp::Event;

class CollectingListener : public IPortListener {
public:
    void OnDataReceived(char const* data, unsigned long count) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_frames.emplace_back(data, data + count);
        m_changed.notify_all();
    }
    bool waitFor(std::size_t frames, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, timeout, [&] { return m_frames.size() >= frames; });
    }
    std::vector<Bytes> frames()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_frames;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Bytes> m_frames;
};

SimulatedDsp::Options runningDsp()
{
    SimulatedDsp::Options options;
    options.running = true;
    return options;
}

// A running DSP on "/dev/spi0" chip select 1 and the port open on it.
class SPIPortTest : public ::testing::Test {
protected:
    SPIPortTest() : dsp((board().reset(), runningDsp())) {}
    void SetUp() override
    {
        Platform::resetHostSettings();
        dsp.setFrameHandler([this](const Bytes& frame) {
            std::lock_guard<std::mutex> guard(lock);
            received.push_back(frame);
            return answer(frame);
        });
        port.SetListener(&listener);
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(1, port.Open("/dev/spi0", 1));
    }
    void TearDown() override
    {
        port.Close();
        const std::string rest = ::testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::cout << rest; // the failure messages were captured too
        }
        Platform::resetHostSettings();
    }
    std::string output()
    {
        std::string text = ::testing::internal::GetCapturedStdout();
        ::testing::internal::CaptureStdout();
        // The process's first priority request says once that priorities are off.
        const std::string notice = Platform::kPrioritiesOffNotice;
        if (text.compare(0, notice.size(), notice) == 0) {
            text.erase(0, notice.size());
        }
        const std::string banner = "Entered PortA_BIntThread";
        if (text.compare(0, banner.size(), banner) == 0) {
            text.erase(0, text.find('\n') + 1);
        }
        return text;
    }
    void write(const Bytes& bytes) { port.Write(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

    // The DSP answers n bytes with 129 - n bytes, each the frame's first byte plus its index.
    static Bytes answer(const Bytes& frame)
    {
        Bytes out(129 - frame.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<uint8_t>(frame[0] + i);
        }
        return out;
    }

    SimulatedDsp dsp;
    CSPIPort port;
    CollectingListener listener;
    std::mutex lock;
    std::vector<Bytes> received;
};

TEST_F(SPIPortTest, FramesOfEveryLengthCrossBothWaysBackToBack)
{
    std::vector<Bytes> sent;
    for (std::size_t n = 1; n <= 128; ++n) {
        Bytes frame(n);
        for (std::size_t i = 0; i < n; ++i) {
            frame[i] = static_cast<uint8_t>(n * 7 + i);
        }
        sent.push_back(frame);
        write(frame);
    }
    ASSERT_TRUE(listener.waitFor(128));
    ASSERT_TRUE(dsp.waitUntilQuiet(std::chrono::seconds(5)));
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(sent, received);
    }
    const auto frames = listener.frames();
    ASSERT_EQ(128u, frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(answer(sent[i]), frames[i]) << "frame " << i + 1;
    }

    // Every exchange shows the five edges with the port's reads between them.
    const std::vector<Event> exchange{Event::Up, Event::Down,        Event::LengthRead,
                                      Event::Up, Event::PayloadRead, Event::Down};
    std::vector<Event> handshake;
    int framesIn = 0;
    for (Event e : dsp.events()) {
        if (e == Event::FrameIn) {
            ++framesIn;
        } else {
            handshake.push_back(e);
        }
    }
    EXPECT_EQ(128, framesIn);
    ASSERT_EQ(128 * exchange.size(), handshake.size());
    for (std::size_t i = 0; i < handshake.size(); ++i) {
        ASSERT_EQ(exchange[i % exchange.size()], handshake[i]) << "event " << i;
    }
    EXPECT_EQ(0, dsp.protocolErrors());
    EXPECT_EQ("", output());
}

// The writer only queues its frame: were it to drive the handshake line
// itself, the receive thread it wakes (at a higher priority) would overtake
// it and the two would take turns for every edge.
TEST_F(SPIPortTest, EveryEdgeIsDrivenByTheReceiveThread)
{
    std::mutex edgesLock;
    std::vector<std::thread::id> edgeThreads;
    const int watcher = board().pioA().addWatcher([&](uint32_t changed, uint32_t) {
        if ((changed & Platform::BoardLine::kDspHandshake) != 0) {
            std::lock_guard<std::mutex> guard(edgesLock);
            edgeThreads.push_back(std::this_thread::get_id());
        }
    });
    const std::size_t frames = 20;
    for (std::size_t i = 0; i < frames; ++i) {
        write({static_cast<uint8_t>(i)});
    }
    ASSERT_TRUE(listener.waitFor(frames));
    ASSERT_TRUE(dsp.waitUntilQuiet(std::chrono::seconds(5)));
    board().pioA().removeWatcher(watcher);
    std::lock_guard<std::mutex> guard(edgesLock);
    ASSERT_EQ(4 * frames, edgeThreads.size());
    for (std::size_t i = 0; i < edgeThreads.size(); ++i) {
        EXPECT_NE(std::this_thread::get_id(), edgeThreads[i]) << "edge " << i;
        EXPECT_EQ(edgeThreads[0], edgeThreads[i]) << "edge " << i;
    }
}

TEST_F(SPIPortTest, EventHistoryKeepsOnlyTheLatestEvents)
{
    // Seven events an exchange: enough exchanges to pass the history's size.
    const std::size_t exchanges = SimulatedDsp::kEventHistory / 7 + 50;
    for (std::size_t i = 0; i < exchanges; ++i) {
        write({static_cast<uint8_t>(i)});
    }
    ASSERT_TRUE(listener.waitFor(exchanges));
    ASSERT_TRUE(dsp.waitUntilQuiet(std::chrono::seconds(5)));
    const std::vector<Event> events = dsp.events();
    ASSERT_EQ(SimulatedDsp::kEventHistory, events.size());
    // The newest are kept: the history ends with the last exchange's edges
    // and reads (a next frame may come in between, once its write is taken).
    std::vector<Event> handshake;
    for (Event e : events) {
        if (e != Event::FrameIn) {
            handshake.push_back(e);
        }
    }
    const std::vector<Event> exchange{Event::Up, Event::Down,        Event::LengthRead,
                                      Event::Up, Event::PayloadRead, Event::Down};
    ASSERT_GE(handshake.size(), exchange.size());
    EXPECT_EQ(exchange, std::vector<Event>(handshake.end() - 6, handshake.end()));
    EXPECT_EQ(0, dsp.protocolErrors());
}

TEST_F(SPIPortTest, EmptyAndOversizedWritesSendNothing)
{
    write({});
    write(Bytes(129, 1));
    CSPIPort unopened;
    unopened.Write("abc", 3);
    EXPECT_EQ("Write error: byteCount Large.\n", output());
    EXPECT_TRUE(dsp.events().empty());
}

TEST_F(SPIPortTest, DspFramesWithABadLengthNeverReachTheListener)
{
    dsp.sendFrame({1, 2, 3}, 0);
    dsp.sendFrame(Bytes(200, 4), 200);
    dsp.sendFrame({5, 6, 7, 8, 9}, 5);
    ASSERT_TRUE(listener.waitFor(1));
    ASSERT_TRUE(dsp.waitUntilQuiet(std::chrono::seconds(5)));
    EXPECT_EQ((std::vector<Bytes>{{5, 6, 7, 8, 9}}), listener.frames());
    // Each frame starts with a rising edge that has nothing pending, and the
    // payload edge of a bad frame has nothing to read.
    std::string intHigh;
    for (int i = 0; i < 5; ++i) {
        intHigh += "PortA_BIntThread error: Int High.\n";
    }
    EXPECT_EQ(intHigh, output());

    write({0x42}); // the link still works
    ASSERT_TRUE(listener.waitFor(2));
}

TEST_F(SPIPortTest, WriteDuringTheDspsFrameWaitsForItsEnd)
{
    dsp.holdFrameEnd(true);
    dsp.sendFrame({7, 7}, 2);
    ASSERT_TRUE(listener.waitFor(1)); // payload delivered, the frame not yet over
    std::thread writer([this] { write({0x11}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_TRUE(received.empty()); // held back while the read is in progress
    }
    dsp.holdFrameEnd(false);
    writer.join();
    ASSERT_TRUE(listener.waitFor(2));
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ((std::vector<Bytes>{{0x11}}), received);
}

TEST_F(SPIPortTest, UnacknowledgedWriteIsDroppedAfterTheBoundedWaitAndTheLinkRecovers)
{
    Platform::setSpiAcknowledgeTimeoutMs(1300);
    bool ignore = true;
    dsp.setFrameHandler([&](const Bytes& frame) { return ignore ? Bytes() : answer(frame); });
    write({1}); // never taken
    const auto start = std::chrono::steady_clock::now();
    write({2}); // waits, reports once after a full second, then is dropped
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1300));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ("Write error: read/write active.\nWrite error: no acknowledgement, frame dropped.\n", output());

    ignore = false;
    write({3});
    ASSERT_TRUE(listener.waitFor(1));
    EXPECT_EQ(answer({3}), listener.frames()[0]);
}

TEST_F(SPIPortTest, CloseEndsTheReceiveThreadAndLaterFramesAreNotDelivered)
{
    port.Close();
    port.Close();
    dsp.sendFrame({1, 2}, 2);
    write({1});
    EXPECT_FALSE(listener.waitFor(1, std::chrono::milliseconds(100)));
    EXPECT_EQ(1, port.Open("/dev/spi0", 1)); // and it opens again
    ASSERT_TRUE(listener.waitFor(1));
}

// A link that goes down while the DSP is still sending (the listener has the
// payload, the frame's end has not come yet) waits for that end: taken by the
// next link's port, it would read as the start of a frame that never ends,
// and that port's writes would wait in vain.
TEST_F(SPIPortTest, CloseWaitsForTheDspsFrameToEndAndTheNextLinkStartsClean)
{
    dsp.holdFrameEnd(true);
    dsp.sendFrame({7, 7}, 2);
    ASSERT_TRUE(listener.waitFor(1)); // payload delivered, the frame not yet over
    // The rise that starts the DSP's own frame has nothing pending.
    EXPECT_EQ("PortA_BIntThread error: Int High.\n", output());
    auto closed = std::async(std::launch::async, [this] { port.Close(); });
    EXPECT_EQ(std::future_status::timeout, closed.wait_for(std::chrono::milliseconds(300)))
        << "Close did not wait for the frame's end";
    dsp.holdFrameEnd(false);
    ASSERT_EQ(std::future_status::ready, closed.wait_for(std::chrono::seconds(10)));
    const std::vector<Event> events = dsp.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Event::Down, events.back()); // the frame ended on the link it began on

    Platform::setSpiAcknowledgeTimeoutMs(500); // a write the next link holds back gives up soon
    CSPIPort next;
    next.SetListener(&listener);
    ASSERT_EQ(1, next.Open("/dev/spi0", 1));
    const Bytes frame{3};
    next.Write(reinterpret_cast<const char*>(frame.data()), frame.size());
    ASSERT_TRUE(listener.waitFor(2, std::chrono::seconds(5)));
    EXPECT_EQ(answer(frame), listener.frames()[1]);
    EXPECT_EQ(0, dsp.protocolErrors());
    next.Close();
    EXPECT_EQ("", output());
}

// A DSP that never ends its frame holds Close up for the acknowledgement
// time-out only. Its end, come late, reaches the next link as the start of a
// frame that never ends: that link's first write waits the time-out and is
// dropped, and the next one goes through.
TEST_F(SPIPortTest, AFrameThatNeverEndsDelaysCloseAndCostsTheNextLinkOneWriteAtMost)
{
    Platform::setSpiAcknowledgeTimeoutMs(300);
    dsp.holdFrameEnd(true);
    dsp.sendFrame({7, 7}, 2);
    ASSERT_TRUE(listener.waitFor(1));
    output();
    const auto start = std::chrono::steady_clock::now();
    auto closed = std::async(std::launch::async, [this] { port.Close(); });
    const bool ended = closed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    dsp.holdFrameEnd(false); // lets a close that waits on go
    ASSERT_TRUE(ended) << "Close waited past its time-out";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ("Close error: the DSP did not end its frame.\n", output());

    CSPIPort next;
    next.SetListener(&listener);
    ASSERT_EQ(1, next.Open("/dev/spi0", 1));
    ASSERT_TRUE(dsp.waitUntilQuiet(std::chrono::seconds(5))); // the late end has reached the next link
    for (uint8_t byte : {1, 2}) {
        next.Write(reinterpret_cast<const char*>(&byte), 1);
    }
    ASSERT_TRUE(listener.waitFor(2, std::chrono::seconds(5)));
    EXPECT_EQ(answer({2}), listener.frames()[1]);
    next.Close();
    EXPECT_EQ("Write error: no acknowledgement, frame dropped.\n", output());
}

// Closed from the listener, the port cannot see the frame's end (that is the
// listener's own thread): it closes at once.
TEST_F(SPIPortTest, CloseFromTheListenerDoesNotWaitForTheFramesEnd)
{
    struct ClosingListener : IPortListener {
        CSPIPort* port = nullptr;
        std::promise<void> closed;
        void OnDataReceived(char const*, unsigned long) override
        {
            port->Close();
            closed.set_value();
        }
    } closing;
    closing.port = &port;
    std::future<void> closed = closing.closed.get_future();
    port.SetListener(&closing);
    dsp.sendFrame({1}, 1);
    ASSERT_EQ(std::future_status::ready, closed.wait_for(std::chrono::seconds(10)));
    EXPECT_EQ("PortA_BIntThread error: Int High.\n", output()); // no "Close error": it did not wait
}

TEST(SPIPortOpen, FailsOnAMissingDeviceOrWithoutTheInterrupt)
{
    board().reset();
    CSPIPort port;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, port.Open("/dev/spi9", 1));
    EXPECT_NE(std::string::npos,
              ::testing::internal::GetCapturedStderr().find("SPI open failed, _spi_fd = -1 errno = "));

    board().interrupts().refuseAttach(true);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(0, port.Open("/dev/spi0", 1));
    EXPECT_NE(std::string::npos,
              ::testing::internal::GetCapturedStdout().find("PortA_BIntThread error: InterruptAttach failed.\n"));
    port.Write("a", 1); // a port that failed to open sends nothing
    board().reset();
}

} // namespace
