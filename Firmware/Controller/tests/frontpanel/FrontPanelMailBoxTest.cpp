#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "frontpanel/Encoder.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/FrontPanelMailBox.h"
#include "frontpanel/Keyboard.h"
#include "frontpanel/TickCount.h"
#include "objects/ObjectOutput.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/frontpanel/PanelTestSupport.h"
#include "threads/BoardDelay.h"

namespace {

using Platform::board;
using Platform::SimulatedPanel;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

constexpr int kTimerInterrupt = 17;

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Keeps the framework's diagnostic lines while it lives. The driver's threads
// report to it, so the driver goes first.
class DiagnosticCapture : public OV2::ObjectOutputHandler {
public:
    explicit DiagnosticCapture(std::unique_ptr<FrontPanelMailBox>& reporter) : driver(reporter)
    {
        OV2::ObjectOutput::setHandler(this);
    }
    ~DiagnosticCapture() override
    {
        driver.reset();
        OV2::ObjectOutput::setHandler(nullptr);
    }
    void handleText(OV2::ObjectOutputType, uint32_t, const std::string& text) override
    {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(text);
    }
    bool saw(const std::string& part)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::unique_ptr<FrontPanelMailBox>& driver;
    std::mutex lock;
    std::vector<std::string> lines;
};

// However a test with a listener of its own ends (an ASSERT that returns
// early too), the driver stops before that listener goes: the send thread may
// be in the listener's call. A listener held at a gate is let go first, or
// the stop would wait for it.
class DriverStopsFirst {
public:
    explicit DriverStopsFirst(std::unique_ptr<FrontPanelMailBox>& driver, std::function<void()> letGo = {})
        : m_driver(driver), m_letGo(std::move(letGo))
    {
    }
    ~DriverStopsFirst()
    {
        if (m_letGo)
            m_letGo();
        m_driver.reset();
    }
    DriverStopsFirst(const DriverStopsFirst&) = delete;
    DriverStopsFirst& operator=(const DriverStopsFirst&) = delete;

private:
    std::unique_ptr<FrontPanelMailBox>& m_driver;
    std::function<void()> m_letGo;
};

// The machines of one driver, fresh for each test, reading the board's timer.
struct Machines {
    FrontPanel parser;
    Keyboard keyboard{parser, mapTickTimer()};
    Encoder encoder{parser, mapTickTimer()};
    FrontPanelMailBox::Machines refs() { return {parser, keyboard, encoder}; }
};

Bytes framed(uint8_t command, const Bytes& data)
{
    Bytes frame = {command};
    uint8_t checksum = command;
    for (uint8_t b : data) {
        frame.push_back(b);
        checksum = static_cast<uint8_t>(checksum ^ b);
    }
    frame.push_back(checksum);
    frame.insert(frame.end(), 13, 0x00);
    return frame;
}

const Bytes kStartupQueries = [] {
    Bytes bytes = {0x80, 0xBF, 0x81};
    const Bytes query = framed(0x82, {0x00});
    bytes.insert(bytes.end(), query.begin(), query.end());
    return bytes;
}();

class FrontPanelLink : public testing::Test {
protected:
    void SetUp() override
    {
        board().reset();
        board().timerBlock().setManualTicks(true);
        Platform::setBoardDelayHook([this](std::chrono::microseconds wait) {
            std::lock_guard<std::mutex> guard(delayLock);
            delays.push_back(wait);
        });
    }
    void TearDown() override
    {
        driver.reset();
        Platform::setBoardDelayHook(nullptr);
        Platform::resetHostSettings();
        board().reset();
    }

    // Starts the driver on the simulated panel and waits until the start-up
    // queries are answered and the scan thread waits for its tick.
    void start()
    {
        driver = std::make_unique<FrontPanelMailBox>(panel.devicePath(), machines.refs());
        ASSERT_TRUE(driver->isStarted());
        ASSERT_TRUE(panel.waitForReceived([](const Bytes& got) { return got.size() >= kStartupQueries.size(); }, 5000ms));
        ASSERT_TRUE(waitUntil([&] {
            return machines.parser.key_data_available() != 0 && machines.parser.encoder_data_available() != 0;
        }));
        ASSERT_TRUE(board().timerBlock().waitForTickWaiter(5000ms));
    }
    void ticks(unsigned n) { ASSERT_TRUE(board().timerBlock().advanceTicks(n)); }
    // Waits until the driver has the key image the panel shows now.
    void keyImageArrives(const std::function<void()>& change)
    {
        change();
        ASSERT_TRUE(waitUntil([&] { return machines.parser.key_data_available() != 0; }));
    }

    std::mutex delayLock;
    std::vector<std::chrono::microseconds> delays;
    SimulatedPanel panel;
    Machines machines;
    RecordingPanelListener listener;
    std::unique_ptr<FrontPanelMailBox> driver;
};

TEST_F(FrontPanelLink, ProgramsTheTimerAndSendsTheStartupQueries)
{
    start();
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {0xC4, 0x2A},     {0x84, 0x07},     {0x80, 0x01},    {0x80, 0x04},  {0xA8, 0xFFFFF},
        {0x44, 0x468006}, {0x40, 0x01},     {0x5C, 0},       {0x54, 0x8000}, {0x40, 0x04},
        {0x68, 0xFFFFF},  {0x04, 0x46C001}, {0x00, 0x01},    {0x1C, 33334}, {0x14, 16667},
        {0x00, 0x04},     {0x28, 0xFFFFF},  {0x24, 0x10},    {0x2C, 0x10},  {0xC4, 0x3A},
    };
    EXPECT_EQ(expected, board().timerBlock().writes());
    {
        std::lock_guard<std::mutex> guard(delayLock);
        EXPECT_EQ(std::vector<std::chrono::microseconds>{10000us}, delays);
    }
    const Bytes received = panel.bytesReceived();
    EXPECT_EQ(kStartupQueries, Bytes(received.begin(), received.begin() + kStartupQueries.size()));
    EXPECT_TRUE(waitUntil([&] { return machines.parser.firmwareVersion() == 0x12 && machines.parser.alive() == 1; }));
}

TEST_F(FrontPanelLink, LedOperationsChangeOnlyTheirBits)
{
    struct Case {
        const char* name;
        std::function<void(FrontPanelMailBox&)> change;
        std::array<unsigned char, 12> image;
    };
    const std::array<unsigned char, 12> wizardOn = {0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3};
    const std::vector<Case> cases = {
        {"LED 0 lights both bits of every odd byte", [](FrontPanelMailBox& d) { d.ledOnOff(LED_WIZARD, LED_ON); },
         wizardOn},
        {"state 2 is off",
         [](FrontPanelMailBox& d) {
             d.ledOnOff(LED_WIZARD, LED_ON);
             d.ledOnOff(LED_WIZARD, static_cast<LED_STATE>(2));
         },
         {}},
        {"clip right and mute high right",
         [](FrontPanelMailBox& d) {
             d.ledOnOff(LED_CLIP_R, LED_ON);
             d.ledOnOff(LED_MUTE_HIGH_R, LED_ON);
             d.ledOnOff(LED_RTA, LED_ON);
         },
         {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0x80, 0, 0x04}},
        {"meter 3 keeps bits 0 and 1 of its byte",
         [](FrontPanelMailBox& d) {
             d.dualLedOnOff(DLED_LOW_R, DLED_YELLOW);
             d.setMeter(METER_LOW_R, METER_6);
             d.setMeter(METER_LOW_R, METER_4);
         },
         {0xF3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"meter 8 and meter state 12 change nothing",
         [](FrontPanelMailBox& d) {
             d.setMeter(static_cast<METER_ID>(8), METER_4);
             d.setMeter(METER_INPUT_L, static_cast<METER_STATE>(12));
         },
         {}},
        {"segment 6 alone on input right", [](FrontPanelMailBox& d) { d.setMeter(METER_INPUT_R, METER_SEG_6); },
         {0, 0, 0, 0, 0, 0, 0, 0x04, 0, 0, 0, 0}},
        {"dual LED 0 yellow, then state 4 changes nothing",
         [](FrontPanelMailBox& d) {
             d.dualLedOnOff(DLED_LOW_L, DLED_YELLOW);
             d.dualLedOnOff(DLED_LOW_L, static_cast<DLED_STATE>(4));
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0}},
        {"red, then green",
         [](FrontPanelMailBox& d) {
             d.dualLedOnOff(DLED_HIGH_R, DLED_RED);
             d.dualLedOnOff(DLED_MID_L, DLED_RED);
             d.dualLedOnOff(DLED_MID_L, DLED_GREEN);
         },
         {0, 0, 0x02, 0, 0, 0, 0, 0, 0x01, 0, 0, 0}},
        {"all LEDs off keeps dual LEDs and meters",
         [](FrontPanelMailBox& d) {
             for (int led = 0; led < kNumberOfLeds; ++led)
                 d.ledOnOff(static_cast<LED_ID>(led), LED_ON);
             d.dualLedOnOff(DLED_HIGH_L, DLED_GREEN);
             d.setMeter(METER_INPUT_L, METER_1);
             d.allLedsOff();
         },
         {0, 0, 0, 0, 0, 0x80, 0x02, 0, 0, 0, 0, 0}},
        {"all dual LEDs off keeps meters and LEDs",
         [](FrontPanelMailBox& d) {
             for (int led = 0; led < kNumberOfDualLeds; ++led)
                 d.dualLedOnOff(static_cast<DLED_ID>(led), DLED_YELLOW);
             d.setMeter(METER_HIGH_R, METER_2);
             d.ledOnOff(LED_WIZARD, LED_ON);
             d.allDualLedsOff();
         },
         {0, 3, 0, 3, 0, 3, 0, 3, 0xC0, 3, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontPanelMailBox inert("/nonexistent/ser3", machines.refs());
        c.change(inert);
        EXPECT_EQ(c.image, inert.ledImage());
    }
}

TEST_F(FrontPanelLink, FramesGoOutWholeAndTheSimulatedPanelKeepsTheImage)
{
    start();
    panel.clearReceived();
    driver->flush();
    ASSERT_TRUE(panel.waitForLedFrames(1, 5000ms));
    EXPECT_EQ(framed(0x87, Bytes(12, 0x00)), panel.bytesReceived()) << "the fresh flush frame";

    driver->ledOnOff(LED_STORE, LED_ON);
    driver->dualLedOnOff(DLED_MID_R, DLED_GREEN);
    driver->setMeter(METER_MID_R, METER_5);
    driver->flush();
    ASSERT_TRUE(panel.waitForLedFrames(2, 5000ms));
    const std::array<unsigned char, 12> mine = driver->ledImage();
    const std::array<uint8_t, 12> theirs = panel.ledImage();
    EXPECT_TRUE(std::equal(mine.begin(), mine.end(), theirs.begin()));
    EXPECT_EQ(0u, panel.badFrames());

    struct WriteCase {
        const char* name;
        unsigned char n;
        std::size_t bytesOnTheLine;
    };
    const std::vector<WriteCase> writes = {{"encoder query", 1, 16}, {"no data: nothing", 0, 0},
                                           {"the largest frame", 113, 128}, {"too large: nothing", 114, 0}};
    const unsigned char command = 0x82;
    const Bytes data(114, 0x00);
    for (const WriteCase& w : writes) {
        SCOPED_TRACE(w.name);
        panel.clearReceived();
        driver->Write(&command, data.data(), w.n);
        driver->flush(); // a marker that ends what the write sent
        ASSERT_TRUE(panel.waitForReceived([](const Bytes& got) { return got.size() >= 27; }, 5000ms));
        ASSERT_TRUE(panel.waitForReceived(
            [&](const Bytes& got) { return got.size() >= w.bytesOnTheLine + 27; }, 5000ms));
        const Bytes got = panel.bytesReceived();
        EXPECT_EQ(w.bytesOnTheLine + 27, got.size());
        if (w.n == 1) {
            EXPECT_EQ(framed(0x82, {0x00}), Bytes(got.begin(), got.begin() + 16));
        }
    }
}

TEST_F(FrontPanelLink, ChangeNotificationsBringOneQueryEach)
{
    start();
    ticks(1); // the start-up key image taken: a key change is asked for at once
    struct Case {
        const char* name;
        Bytes notification;
        Bytes query;
    };
    const Bytes encoderQuery = framed(0x82, {0x00});
    const std::vector<Case> cases = {
        {"key changed", {0x84}, {0x81}},
        {"encoder 0 changed", {0x85, 0x00, 0x85}, encoderQuery},
        {"encoder 3 changed: no such encoder, no query", {0x85, 0x03, 0x86}, {}},
        {"bad checksum: no query", {0x85, 0x00, 0x84}, {}},
    };
    // An encoder notification after each case is the marker: the I/O thread
    // handles bytes in order and asks for a count at once, so whatever the
    // case asks for comes before the marker's query. (A key notification
    // would not do: its query waits while a key image waits for its tick,
    // and the image the first case asks for comes at any time.)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.clearReceived();
        Bytes bytes = c.notification;
        bytes.insert(bytes.end(), {0x85, 0x00, 0x85});
        panel.sendRaw(bytes);
        Bytes expected = c.query;
        expected.insert(expected.end(), encoderQuery.begin(), encoderQuery.end());
        ASSERT_TRUE(panel.waitForReceived(
            [&](const Bytes& got) {
                return got.size() >= expected.size() &&
                       std::equal(encoderQuery.rbegin(), encoderQuery.rend(), got.rbegin());
            },
            5000ms));
        EXPECT_EQ(expected, panel.bytesReceived());
    }
    // The I/O thread clears the marker's bit once its query is written.
    EXPECT_TRUE(waitUntil([&] { return machines.parser.encoder_changed() == 0; })) << "every changed bit is cleared";
}

// The parser holds one key image: a change announced while the previous image
// still waits for its tick is asked for once that tick took it, so that a
// press and its release read before a tick do not vanish together.
TEST_F(FrontPanelLink, AKeyChangeIsAskedForOnceTheTickTookTheImageBefore)
{
    start();
    driver->SetFrontPanelMailBoxListener(&listener);
    ticks(1); // the start-up image and count taken
    ASSERT_TRUE(listener.waitForEncoders(1));
    keyImageArrives([&] { panel.press(KEY_GEQ); }); // the image waits for its tick
    panel.clearReceived();
    // The encoder notification after it is the marker: its query comes once
    // the key notification has been handled.
    panel.sendRaw({0x84, 0x85, 0x00, 0x85});
    ASSERT_TRUE(panel.waitForReceived([](const Bytes& got) { return got.size() >= 16; }, 5000ms));
    EXPECT_EQ(framed(0x82, {0x00}), panel.bytesReceived()) << "no key query while an image waits";
    ASSERT_TRUE(waitUntil([&] { return machines.parser.encoder_data_available() != 0; })); // the marker's count
    panel.clearReceived();
    ticks(1);
    ASSERT_TRUE(panel.waitForReceived([](const Bytes& got) { return !got.empty(); }, 5000ms));
    EXPECT_EQ(Bytes{0x81}, panel.bytesReceived()) << "once the tick took the image, it is asked for once";

    // A release and the next press, both read before a tick: both reach the
    // listener. The encoder count after the press is the marker: its reply
    // comes on the line after any key image asked for before it.
    ASSERT_TRUE(waitUntil([&] { return machines.parser.key_data_available() != 0; }));
    ticks(1);
    panel.release(KEY_GEQ);
    ASSERT_TRUE(waitUntil([&] { return machines.parser.key_data_available() != 0; }));
    panel.press(KEY_GEQ);
    panel.sendRaw({0x85, 0x00, 0x85});
    ASSERT_TRUE(waitUntil([&] { return machines.parser.encoder_data_available() != 0; }));
    ticks(1);
    ASSERT_TRUE(waitUntil([&] { return machines.parser.key_data_available() != 0; }));
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(3));
    const std::vector<KeyEventRecord> events = listener.keyEvents();
    ASSERT_EQ(3u, events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(KEY_GEQ, events[i].key) << i;
    EXPECT_EQ(KEY_PRESS, events[0].state);
    EXPECT_EQ(KEY_RELEASE, events[1].state);
    EXPECT_EQ(KEY_PRESS, events[2].state);
}

// A listener that takes encoder events only once the gate opens.
class GatedPanelListener : public RecordingPanelListener {
public:
    void FrontPanelOnEncoderChange(ENCODER_ID encoder, int steps, unsigned long deltaTime) override
    {
        entered.store(true);
        gate.wait();
        RecordingPanelListener::FrontPanelOnEncoderChange(encoder, steps, deltaTime);
    }
    void open()
    {
        if (!opened.exchange(true))
            opening.set_value();
    }
    std::promise<void> opening;
    std::shared_future<void> gate = opening.get_future().share();
    std::atomic<bool> entered{false};
    std::atomic<bool> opened{false};
};

// A listener that holds encoder events while its gate is closed and keeps
// every event in one list, in the order they came.
class GatePanelListener : public IFrontPanelDriver::IFrontPanelListener {
public:
    virtual ~GatePanelListener() = default;
    void FrontPanelOnKeyChange(KEY_ID key, KEY_STATE state, unsigned long) override
    {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back("key " + std::to_string(key) + " " + std::to_string(state));
        changed.notify_all();
    }
    void FrontPanelOnEncoderChange(ENCODER_ID, int steps, unsigned long) override
    {
        std::unique_lock<std::mutex> guard(lock);
        holding = !open;
        changed.notify_all();
        // Bounded, so that a case that fails with the gate closed ends
        // rather than leaving the send thread held for the driver's end.
        changed.wait_for(guard, std::chrono::seconds(60), [this] { return open; });
        holding = false;
        events.push_back("steps " + std::to_string(steps));
        changed.notify_all();
    }
    void setOpen(bool value)
    {
        std::lock_guard<std::mutex> guard(lock);
        open = value;
        changed.notify_all();
    }
    // Waits until an encoder event waits at the closed gate.
    bool waitHolding()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(60), [&] { return holding; });
    }
    bool waitFor(const std::string& event)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(60),
                                [&] { return std::find(events.begin(), events.end(), event) != events.end(); });
    }
    bool saw(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(lock);
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    std::vector<std::string> seen()
    {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> events;
    bool open = true;
    bool holding = false;
};

std::string keyEvent(KEY_ID key, KEY_STATE state) { return "key " + std::to_string(key) + " " + std::to_string(state); }

// With a listener, a key change is asked for only once the listener has
// taken what the machines hold: the key machine keeps one event per key, so
// a press it has not taken would give way to its release, and steps counted
// before a key change would come after it.
TEST_F(FrontPanelLink, AKeyChangeIsAskedForOnceTheListenerTookWhatTheMachinesHold)
{
    GatePanelListener gate;
    const DriverStopsFirst stopping(driver, [&] { gate.setOpen(true); });
    start();
    driver->SetFrontPanelMailBoxListener(&gate);
    ticks(1); // the start-up image and count taken
    ASSERT_TRUE(gate.waitFor("steps 0"));
    auto countArrives = [&](int steps) {
        panel.turn(steps);
        ASSERT_TRUE(waitUntil([&] { return machines.parser.encoder_data_available() != 0; }, 60000ms));
    };
    // The send thread waits in the listener with a turn's step.
    auto holdTheSendThread = [&] {
        gate.setOpen(false);
        countArrives(1);
        ticks(1);
        ASSERT_TRUE(gate.waitHolding());
    };
    struct Case {
        const char* name;
        std::function<void()> leaveWaiting; // something the listener has not taken
        std::string before;                 // its event
        KEY_ID key;
        KEY_STATE change;
    };
    const std::vector<Case> cases = {
        {"a press not taken, then its release",
         [&] {
             holdTheSendThread();
             keyImageArrives([&] { panel.press(KEY_GEQ); });
             ticks(1);
         },
         keyEvent(KEY_GEQ, KEY_PRESS), KEY_GEQ, KEY_RELEASE},
        {"steps not taken, then a press",
         [&] {
             holdTheSendThread();
             countArrives(2);
             ticks(1);
         },
         "steps 2", KEY_LIMITER, KEY_PRESS},
        {"a count no tick took, then a press", [&] { countArrives(3); }, "steps 3", KEY_FENRIX, KEY_PRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leaveWaiting();
        panel.clearReceived();
        if (c.change == KEY_PRESS)
            panel.press(c.key);
        else
            panel.release(c.key);
        // The encoder notification after it is the marker: its query goes
        // at once, once the key notification has been handled.
        panel.sendRaw({0x85, 0x00, 0x85});
        ASSERT_TRUE(panel.waitForReceived([](const Bytes& got) { return got.size() >= 16; }, 60000ms));
        EXPECT_EQ(framed(0x82, {0x00}), panel.bytesReceived()) << "no key query while something waits";

        // Let go, with the ticks going on: what waits and the marker's count
        // are taken and delivered, then the key image is asked for and taken.
        gate.setOpen(true);
        const std::string after = keyEvent(c.key, c.change);
        ASSERT_TRUE(waitUntil([&] { return board().timerBlock().advanceTicks(1) && gate.saw(after); }, 60000ms));
        const std::vector<std::string> events = gate.seen();
        const auto first = std::find(events.begin(), events.end(), c.before);
        EXPECT_LT(first, std::find(events.begin(), events.end(), after)) << ::testing::PrintToString(events);
    }
}

// The program's start waits so for the keys held at power-up to reach the
// idle handler before it starts a mode.
TEST_F(FrontPanelLink, WaitingForDeliveryEndsOnceWhatTheMachinesHoldReachedTheListener)
{
    GatedPanelListener gated;
    const DriverStopsFirst stopping(driver, [&] { gated.open(); });
    panel.holdAtPowerUp(KEY_RTA);
    start();
    driver->SetFrontPanelMailBoxListener(&gated);
    EXPECT_TRUE(driver->waitForDelivery(0ms)) << "the machines hold nothing before a tick";
    ticks(1); // RTA and the start-up count recorded; the send thread hands them out
    ASSERT_TRUE(waitUntil([&] { return gated.entered.load(); }));
    EXPECT_FALSE(driver->waitForDelivery(50ms)) << "the listener has not taken the count yet";
    auto waiting = std::async(std::launch::async, [&] { return driver->waitForDelivery(60000ms); });
    gated.open();
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(60s));
    EXPECT_TRUE(waiting.get());
    // Both delivered before the wait ended.
    ASSERT_EQ(1u, gated.keyEvents().size());
    EXPECT_EQ(KEY_RTA, gated.keyEvents()[0].key);
    EXPECT_EQ(KEY_PRESS, gated.keyEvents()[0].state);
    EXPECT_EQ(1u, gated.encoderEvents().size());
}

TEST_F(FrontPanelLink, KeyHeldAtPowerUpIsAPressThenHeldExactly500TicksLater)
{
    panel.holdAtPowerUp(KEY_STORE);
    start();
    driver->SetFrontPanelMailBoxListener(&listener);
    board().timerBlock().presetCount(0xFFFFFF00u); // the hold spans the wrap of channel 1
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(1));
    EXPECT_EQ((KeyEventRecord{KEY_STORE, KEY_PRESS, 0xFFFFFF01u}), listener.keyEvents()[0]);
    EXPECT_EQ(KEY_PRESS, driver->getKeyState(KEY_STORE));
    ticks(499);
    EXPECT_EQ(KEY_PRESS, driver->getKeyState(KEY_STORE));
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(2));
    EXPECT_EQ((KeyEventRecord{KEY_STORE, KEY_HELD, 0}), listener.keyEvents()[1]);
    EXPECT_EQ(500u, driver->getHoldTime(KEY_STORE));
    driver->setRepeatTime(KEY_STORE, 7);
    EXPECT_EQ(7u, driver->getRepeatTime(KEY_STORE));
    driver->setHoldTime(KEY_STORE, 9);
    EXPECT_EQ(9u, driver->getHoldTime(KEY_STORE));
}

TEST_F(FrontPanelLink, ReleaseAndPressInOneTickArriveReleaseFirst)
{
    panel.holdAtPowerUp(KEY_SELECT);
    start();
    driver->SetFrontPanelMailBoxListener(&listener);
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(1));
    // Select (key 0) up and Utility (key 5) down in one image.
    keyImageArrives([&] { panel.setKeyImage(1u << 0); });
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(3));
    const uint32_t now = board().timerBlock().count();
    EXPECT_EQ((KeyEventRecord{KEY_SELECT, KEY_RELEASE, now}), listener.keyEvents()[1]);
    EXPECT_EQ((KeyEventRecord{KEY_UTILITY, KEY_PRESS, now}), listener.keyEvents()[2]);
}

TEST_F(FrontPanelLink, ATurnArrivesAsStepsWithTheTicksSinceThePreviousCount)
{
    start();
    driver->SetFrontPanelMailBoxListener(&listener);
    ticks(1); // the start-up count of 0
    ASSERT_TRUE(listener.waitForEncoders(1)); // else the next count could join it
    board().timerBlock().presetCount(1000);
    panel.turn(2);
    ASSERT_TRUE(waitUntil([&] { return machines.parser.encoder_data_available() != 0; }));
    ticks(1);
    ASSERT_TRUE(listener.waitForEncoders(2));
    ticks(40);
    panel.turn(3);
    ASSERT_TRUE(waitUntil([&] { return machines.parser.encoder_data_available() != 0; }));
    ticks(1);
    ASSERT_TRUE(listener.waitForEncoders(3));
    const std::vector<EncoderEventRecord> events = listener.encoderEvents();
    EXPECT_EQ((EncoderEventRecord{ENCODER_MAIN, 0, 1}), events[0]) << "the start-up count";
    EXPECT_EQ((EncoderEventRecord{ENCODER_MAIN, 2, 1000}), events[1]);
    EXPECT_EQ((EncoderEventRecord{ENCODER_MAIN, 3, 41}), events[2]);
}

TEST_F(FrontPanelLink, ALargeTurnArrivesInClampedCountsThatAddUp)
{
    start();
    driver->SetFrontPanelMailBoxListener(&listener);
    ticks(1);
    ASSERT_TRUE(listener.waitForEncoders(1));
    panel.turn(-300);
    int total = 0;
    ASSERT_TRUE(waitUntil([&] {
        ticks(1);
        total = 0;
        for (const EncoderEventRecord& e : listener.encoderEvents())
            total += e.steps;
        return total == -300;
    }));
}

TEST_F(FrontPanelLink, EventsWaitForTheListenerAndASlowListenerLosesNoTick)
{
    panel.holdAtPowerUp(KEY_RECALL);
    start();
    ticks(3);
    EXPECT_TRUE(listener.keyEvents().empty()) << "no listener: nothing delivered";
    EXPECT_EQ(KEY_PRESS, driver->getKeyState(KEY_RECALL));

    // The listener blocks on the press until the test lets it go; ticks go
    // on meanwhile, so the held event comes 500 ticks after the press.
    std::mutex gate;
    std::unique_lock<std::mutex> closed(gate);
    struct BlockingListener : RecordingPanelListener {
        std::mutex* gate = nullptr;
        void FrontPanelOnKeyChange(KEY_ID key, KEY_STATE state, unsigned long timeStamp) override
        {
            RecordingPanelListener::FrontPanelOnKeyChange(key, state, timeStamp);
            std::lock_guard<std::mutex> wait(*gate);
        }
    } blocking;
    blocking.gate = &gate;
    const DriverStopsFirst stopping(driver, [&] {
        if (closed.owns_lock())
            closed.unlock();
    });
    driver->SetFrontPanelMailBoxListener(&blocking);
    ticks(1);
    ASSERT_TRUE(blocking.waitForKeys(1));
    EXPECT_EQ(KEY_PRESS, blocking.keyEvents()[0].state);
    ticks(496); // the press came with tick 1: this is tick 500
    EXPECT_EQ(KEY_PRESS, driver->getKeyState(KEY_RECALL));
    ticks(1);
    EXPECT_EQ(KEY_HELD, driver->getKeyState(KEY_RECALL));
    closed.unlock();
    ASSERT_TRUE(blocking.waitForKeys(2));
    EXPECT_EQ((KeyEventRecord{KEY_RECALL, KEY_HELD, 0}), blocking.keyEvents()[1]);
}

TEST_F(FrontPanelLink, AReplacedListenerIsCalledNoMoreOnceTheReplacementReturns)
{
    panel.holdAtPowerUp(KEY_RECALL);
    start();
    // The listener blocks on the press until the test lets it go, and notes
    // whether the replacement had already returned while it was still being
    // called: the program destroys its listener right after replacing it.
    std::mutex gate;
    std::unique_lock<std::mutex> closed(gate);
    std::atomic<bool> replaced{false};
    struct BlockingListener : RecordingPanelListener {
        std::mutex* gate = nullptr;
        std::atomic<bool>* replaced = nullptr;
        std::atomic<bool> calledAfterReplacement{false};
        void FrontPanelOnKeyChange(KEY_ID key, KEY_STATE state, unsigned long timeStamp) override
        {
            RecordingPanelListener::FrontPanelOnKeyChange(key, state, timeStamp);
            std::lock_guard<std::mutex> wait(*gate);
            if (replaced->load())
                calledAfterReplacement = true;
        }
    } blocking;
    blocking.gate = &gate;
    blocking.replaced = &replaced;
    const DriverStopsFirst stopping(driver, [&] {
        if (closed.owns_lock())
            closed.unlock();
    });
    driver->SetFrontPanelMailBoxListener(&blocking);
    ticks(1);
    ASSERT_TRUE(blocking.waitForKeys(1));
    std::thread replacing([&] {
        driver->SetFrontPanelMailBoxListener(nullptr);
        replaced = true;
    });
    // Long enough for a replacement that does not wait to have returned.
    EXPECT_FALSE(waitUntil([&] { return replaced.load(); }, std::chrono::milliseconds(500)))
        << "returned while the listener was still being called";
    closed.unlock();
    replacing.join();
    EXPECT_FALSE(blocking.calledAfterReplacement.load());
    EXPECT_TRUE(replaced.load());
}

// A listener that hands the keys to another from inside its own call (a mode
// that gives way to the next on a key): the replacement returns at once, as
// the call it would wait for is its own, and the next event reaches the new
// listener.
TEST_F(FrontPanelLink, AListenerThatReplacesItselfFromItsOwnCallGoesOnAtOnce)
{
    panel.holdAtPowerUp(KEY_RECALL);
    start();
    struct HandingOver : RecordingPanelListener {
        FrontPanelMailBox* driver = nullptr;
        IFrontPanelListener* next = nullptr;
        std::atomic<bool> returned{false};
        void FrontPanelOnKeyChange(KEY_ID key, KEY_STATE state, unsigned long timeStamp) override
        {
            RecordingPanelListener::FrontPanelOnKeyChange(key, state, timeStamp);
            driver->SetFrontPanelMailBoxListener(next);
            returned = true;
        }
    } first;
    first.driver = driver.get();
    first.next = &listener;
    const DriverStopsFirst stopping(driver);
    driver->SetFrontPanelMailBoxListener(&first);
    ticks(1);
    ASSERT_TRUE(first.waitForKeys(1));
    ASSERT_TRUE(waitUntil([&] { return first.returned.load(); }, 60000ms))
        << "the replacement waited for the call it was made from";
    keyImageArrives([&] { panel.release(KEY_RECALL); });
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(1)) << "the next event did not reach the new listener";
    EXPECT_EQ(KEY_RECALL, listener.keyEvents()[0].key);
    EXPECT_EQ(KEY_RELEASE, listener.keyEvents()[0].state);
    EXPECT_EQ(1u, first.keyEvents().size());
}

// The times one press of a key reports, each counted from the tick before it.
struct PressTimes {
    unsigned long press = 0;   // the press's time stamp after the count before the press
    unsigned held = 0;         // ticks from the press's tick to the held event
    unsigned long release = 0; // the release's time stamp after the press's
    bool operator==(const PressTimes& o) const { return press == o.press && held == o.held && release == o.release; }
};

std::vector<KeyEventRecord> eventsOf(RecordingPanelListener& listener, KEY_ID key)
{
    std::vector<KeyEventRecord> mine;
    for (const KeyEventRecord& event : listener.keyEvents()) {
        if (event.key == key)
            mine.push_back(event);
    }
    return mine;
}

bool waitForEventsOf(RecordingPanelListener& listener, KEY_ID key, std::size_t count)
{
    return waitUntil([&] { return eventsOf(listener, key).size() >= count; });
}

TEST_F(FrontPanelLink, APressAfterALongIdleReportsTheSameTimesAsOneAfterABusyPeriod)
{
    start();
    driver->SetFrontPanelMailBoxListener(&listener);
    ticks(1);
    ASSERT_TRUE(listener.waitForEncoders(1)); // the start-up count
    Platform::TimerCounterBlock& timer = board().timerBlock();

    // Presses the key, holds it until its held event and lets it go.
    auto pressHoldAndRelease = [&](KEY_ID key, PressTimes& times) {
        const std::size_t seen = eventsOf(listener, key).size();
        const uint32_t before = timer.count();
        keyImageArrives([&] { panel.press(key); });
        ticks(1);
        ASSERT_TRUE(waitForEventsOf(listener, key, seen + 1));
        const KeyEventRecord press = eventsOf(listener, key)[seen];
        ASSERT_EQ(KEY_PRESS, press.state);
        times.press = press.timeStamp - before;
        while (driver->getKeyState(key) != KEY_HELD && times.held < 2000) {
            ticks(1);
            ++times.held;
        }
        ASSERT_TRUE(waitForEventsOf(listener, key, seen + 2));
        EXPECT_EQ((KeyEventRecord{key, KEY_HELD, 0}), eventsOf(listener, key)[seen + 1]);
        ticks(7);
        keyImageArrives([&] { panel.release(key); });
        ticks(1);
        ASSERT_TRUE(waitForEventsOf(listener, key, seen + 3));
        const KeyEventRecord release = eventsOf(listener, key)[seen + 2];
        ASSERT_EQ(KEY_RELEASE, release.state);
        times.release = release.timeStamp - press.timeStamp;
    };

    // A long idle: every key up and nothing waiting, so the tick holds its
    // interrupt back while the count goes on.
    ticks(FrontPanelMailBox::kReplyWaitTicks); // the start-up replies are in
    uint64_t raised = timer.raisedTicks();
    const uint32_t idleFrom = timer.count();
    ticks(100000);
    EXPECT_EQ(idleFrom + 100000, timer.count());
    EXPECT_EQ(raised, timer.raisedTicks()) << "an idle panel's tick wakes nobody";
    PressTimes afterIdle;
    pressHoldAndRelease(KEY_STORE, afterIdle);

    // A busy period: a key held down keeps the tick running.
    keyImageArrives([&] { panel.press(KEY_BACK); });
    raised = timer.raisedTicks();
    ticks(700);
    EXPECT_EQ(raised + 700, timer.raisedTicks());
    PressTimes whileBusy;
    pressHoldAndRelease(KEY_STORE, whileBusy);

    EXPECT_EQ(afterIdle, whileBusy);
    EXPECT_EQ((PressTimes{1, 500, 508}), afterIdle);
}

// Past the wait for a query's reply, only what waits keeps the tick running:
// a key image or an encoder count in the parser, or events that wait for the
// listener.
TEST_F(FrontPanelLink, WhatWaitsForTheMachinesOrTheListenerKeepsTheTickRunning)
{
    start();
    ticks(1); // the start-up count waits for the listener
    ticks(FrontPanelMailBox::kReplyWaitTicks);
    Platform::TimerCounterBlock& timer = board().timerBlock();
    const uint64_t raised = timer.raisedTicks();
    ticks(5);
    EXPECT_EQ(raised + 5, timer.raisedTicks()) << "an event waits for the listener";
    driver->SetFrontPanelMailBoxListener(&listener);
    ticks(1);
    ASSERT_TRUE(listener.waitForEncoders(1));

    // Replies that come long after any query (as a late one would).
    ticks(FrontPanelMailBox::kReplyWaitTicks);
    panel.sendRaw({0xC1, 0x10, 0x00, 0x00, 0xD1}); // Compressor (bit 4) down
    ASSERT_TRUE(waitUntil([&] { return machines.parser.key_data_available() != 0; }));
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(1)) << "a waiting key image";
    EXPECT_EQ((KeyEventRecord{KEY_COMPRESSOR, KEY_PRESS, timer.count()}), listener.keyEvents()[0]);
    panel.sendRaw({0xC1, 0x00, 0x00, 0x00, 0xC1});
    ASSERT_TRUE(waitUntil([&] { return machines.parser.key_data_available() != 0; }));
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(2));
    ticks(FrontPanelMailBox::kReplyWaitTicks);
    panel.sendRaw({0xC2, 0x00, 0x03, 0xC1});
    ASSERT_TRUE(waitUntil([&] { return machines.parser.encoder_data_available() != 0; }));
    ticks(1);
    ASSERT_TRUE(listener.waitForEncoders(2)) << "a waiting encoder count";
    EXPECT_EQ(3, listener.encoderEvents()[1].steps);

    // A query's reply is due for a while: the tick runs until then, even
    // with a panel that never answers, and then sleeps.
    panel.setSilent(true);
    const unsigned char keys = FrontPanelMailBox::_getKeysPressedCmd;
    driver->Write(&keys);
    const uint64_t beforeQuery = timer.raisedTicks();
    ticks(2 * FrontPanelMailBox::kReplyWaitTicks);
    EXPECT_EQ(beforeQuery + FrontPanelMailBox::kReplyWaitTicks - 1, timer.raisedTicks());
}

// With the host's clock: the idle panel's tick sleeps, a byte on the line
// wakes it, and the press then reports the clock's tick count.
TEST_F(FrontPanelLink, AQuietPanelsTickSleepsUntilAByteComesOnTheLine)
{
    board().timerBlock().reset(); // real 2 ms ticks
    Platform::TimerCounterBlock& timer = board().timerBlock();
    driver = std::make_unique<FrontPanelMailBox>(panel.devicePath(), machines.refs());
    driver->SetFrontPanelMailBoxListener(&listener);
    driver->setHoldTime(KEY_GEQ, 50);
    ASSERT_TRUE(listener.waitForEncoders(1)); // the start-up count
    // True once no tick has been raised for 100 ticks of the count.
    auto sleeps = [&] {
        uint64_t raised = timer.raisedTicks();
        uint32_t since = timer.count();
        return waitUntil(
            [&] {
                if (timer.raisedTicks() != raised) {
                    raised = timer.raisedTicks();
                    since = timer.count();
                }
                return timer.count() - since >= 100;
            },
            20000ms);
    };
    ASSERT_TRUE(sleeps()) << "the idle panel's tick sleeps";

    const uint32_t before = timer.count();
    panel.press(KEY_GEQ);
    ASSERT_TRUE(listener.waitForKeys(1)) << "a byte on the line wakes the tick";
    const uint32_t after = timer.count();
    const KeyEventRecord press = listener.keyEvents()[0];
    EXPECT_EQ(KEY_PRESS, press.state);
    EXPECT_GT(press.timeStamp, before);
    EXPECT_LE(press.timeStamp, after);
    ASSERT_TRUE(listener.waitForKeys(2));
    EXPECT_EQ(KEY_HELD, listener.keyEvents()[1].state);
    EXPECT_GE(timer.count() - press.timeStamp, 50u) << "held no earlier than its hold time";
    panel.release(KEY_GEQ);
    ASSERT_TRUE(listener.waitForKeys(3));
    EXPECT_EQ(KEY_RELEASE, listener.keyEvents()[2].state);
    EXPECT_TRUE(sleeps()) << "and sleeps again once the key is up";
}

TEST_F(FrontPanelLink, ABadReplyIsDroppedAndTheNextChangeBringsTheKeys)
{
    start();
    driver->SetFrontPanelMailBoxListener(&listener);
    ticks(1); // the start-up image taken: the next change is asked for at once
    panel.corruptNextChecksum();
    panel.press(KEY_PEQ);
    ASSERT_TRUE(panel.waitForReceived([](const Bytes& got) { return got.size() > kStartupQueries.size(); }, 5000ms));
    ticks(1); // whether the bad reply is in or not, it gives no key image
    ASSERT_TRUE(listener.waitForEncoders(1)); // the start-up count: nothing else is delivered
    EXPECT_EQ(KEY_RELEASE, driver->getKeyState(KEY_PEQ));
    keyImageArrives([&] { panel.press(KEY_LIMITER); });
    ticks(1);
    ASSERT_TRUE(listener.waitForKeys(2));
    EXPECT_EQ(KEY_PEQ, listener.keyEvents()[0].key);
    EXPECT_EQ(KEY_LIMITER, listener.keyEvents()[1].key);
}

TEST_F(FrontPanelLink, StopsItsThreadsBeforeItGoes)
{
    board().timerBlock().reset(); // real 2 ms ticks
    driver = std::make_unique<FrontPanelMailBox>(panel.devicePath(), machines.refs());
    driver->SetFrontPanelMailBoxListener(&listener);
    ASSERT_TRUE(board().timerBlock().waitForTickWaiter(5000ms));
    panel.press(KEY_GEQ);
    ASSERT_TRUE(listener.waitForKeys(1));
    panel.turn(5);
    driver.reset(); // while ticks, replies and deliveries go on
    EXPECT_FALSE(board().interrupts().hasAttachment(kTimerInterrupt)) << "the scan thread has let go of its tick";
    const std::size_t delivered = listener.keyEvents().size() + listener.encoderEvents().size();
    panel.release(KEY_GEQ);
    ASSERT_TRUE(board().timerBlock().advanceTicks(3));
    EXPECT_EQ(delivered, listener.keyEvents().size() + listener.encoderEvents().size())
        << "nothing reaches the listener once the driver is gone";
}

TEST_F(FrontPanelLink, AMissingPortLeavesTheDriverInert)
{
    testing::internal::CaptureStdout();
    FrontPanelMailBox inert("/nonexistent/ser3");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("no serial Port found: /nonexistent/ser3\n"));
    EXPECT_FALSE(inert.isStarted());
    EXPECT_FALSE(board().interrupts().hasAttachment(kTimerInterrupt)) << "no scan thread";
    EXPECT_EQ(KEY_RELEASE, inert.getKeyState(KEY_STORE));
    EXPECT_EQ(0u, inert.getHoldTime(KEY_STORE));
    EXPECT_EQ(0u, inert.getRepeatTime(KEY_STORE));
    inert.setHoldTime(KEY_STORE, 5);
    inert.ledOnOff(LED_STORE, LED_ON);
    inert.flush(); // nothing to send it on
    EXPECT_EQ(0x10, inert.ledImage()[1]);
}

TEST_F(FrontPanelLink, TheUnitsLineMapsToTheHostSetting)
{
    testing::internal::CaptureStdout();
    { FrontPanelMailBox unset("/dev/ser3", machines.refs()); }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("no serial Port found: /dev/ser3\n"));

    Platform::setPanelSerialDevice(panel.devicePath());
    driver = std::make_unique<FrontPanelMailBox>("/dev/ser3", machines.refs());
    EXPECT_TRUE(driver->isStarted());
    EXPECT_TRUE(panel.waitForReceived([](const Bytes& got) { return got.size() >= kStartupQueries.size(); }, 5000ms));
}

TEST_F(FrontPanelLink, WithoutATimerNoScanThreadRunsButLedsStillWork)
{
    DiagnosticCapture diagnostics(driver);
    board().failMapping(0xF8008000);
    testing::internal::CaptureStdout();
    driver = std::make_unique<FrontPanelMailBox>(panel.devicePath(), machines.refs());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("failed to map address 0xf8008000\n"));
    EXPECT_TRUE(diagnostics.saw("keys and the encoder are not scanned"));
    EXPECT_FALSE(driver->isStarted());
    EXPECT_FALSE(board().interrupts().hasAttachment(kTimerInterrupt));
    driver->ledOnOff(LED_DELAY, LED_ON);
    driver->flush();
    ASSERT_TRUE(panel.waitForLedFrames(1, 5000ms));
    EXPECT_EQ(0x40, panel.ledImage()[3]);
}

TEST_F(FrontPanelLink, AFailedInterruptAttachEndsTheProgramWithAFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            board().interrupts().refuseAttach(true);
            FrontPanelMailBox failing(panel.devicePath(), machines.refs());
            std::this_thread::sleep_for(10s);
        },
        testing::ExitedWithCode(1), "");
}

// A pseudo-terminal whose far side never reads, or goes away.
struct DeadLine {
    int master = -1;
    std::string path;
    DeadLine()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        path = ptsname(master);
    }
    ~DeadLine()
    {
        if (master >= 0)
            ::close(master);
    }
};

TEST_F(FrontPanelLink, AWriteTheLineDoesNotTakeIsReportedAndDropped)
{
    DiagnosticCapture diagnostics(driver);
    Platform::setPanelWriteTimeoutMs(20);
    DeadLine line;
    driver = std::make_unique<FrontPanelMailBox>(line.path, machines.refs());
    // Fill the line until a frame does not fit; each flush returns.
    for (int i = 0; i < 100000 && !diagnostics.saw("took nothing for 20 ms"); ++i)
        driver->flush();
    EXPECT_TRUE(diagnostics.saw("took nothing for 20 ms"));
}

TEST_F(FrontPanelLink, ALineThatGoesAwayIsReported)
{
    DiagnosticCapture diagnostics(driver);
    auto line = std::make_unique<DeadLine>();
    driver = std::make_unique<FrontPanelMailBox>(line->path, machines.refs());
    line.reset();
    EXPECT_TRUE(waitUntil([&] { return diagnostics.saw("reading the serial line ended"); }));
    driver->flush();
    EXPECT_TRUE(diagnostics.saw("writing the serial line failed"));
}

} // namespace
