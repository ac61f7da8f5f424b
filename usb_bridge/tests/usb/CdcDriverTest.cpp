/*
 * Runs the driver against a simulated USB host: the client connects over a local socket, and what
 * the driver reports is recorded as text and compared. One driver and one listener serve the tests
 * of the suite, so each test has to leave the port as it found it, with no host and the state
 * suspended. A test usually attaches, which consumes the "resumed" report, acts through the client
 * or Write, waits for a number of reports and then takes them. The reports arrive on the driver's
 * own threads, which is why tests wait for a count and do not look at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "tests/support/ConnectionRig.h"
#include "tests/support/VitrelTestClient.h"
#include "threads/ThreadStart.h"
#include "usb/HostUsbDevice.h"
#include "usb/LoopraUSBCDCDriver.h"
#include "usb/UsbDeviceFramework.h"

namespace {

// Records the driver's reports as text: "suspended", "resumed" and the
// received packets.
class RecordingDriverListener : public ICDCDriverListener {
public:
    void OnDriverSuspended() override { add("suspended"); }
    void OnDriverResumed() override { add("resumed"); }
    void OnDataReceived(unsigned char* data, unsigned long length) override
    {
        add("data " + std::string(reinterpret_cast<const char*>(data), length));
    }
    // Counts the reports not yet taken, not the new ones: after two reports without a take(),
    // waitFor(3) needs just one more. It returns false when the time runs out first.
    bool waitFor(std::size_t count, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_events.size() >= count; });
    }
    // Swapping under the lock empties the record in the same step, so no report is lost between
    // the copy and the clearing, and the next waitFor() counts from zero.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::string> events;
        events.swap(m_events);
        return events;
    }

private:
    // Runs on the driver's plug thread for link reports and on its interrupt thread for packets,
    // while the test thread waits or takes; m_lock keeps the three apart.
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back(event);
        m_changed.notify_all();
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

// One started driver for the whole program (it is a process-wide singleton
// whose threads run for ever), on a socket of its own.
class CdcDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static pointer outlives a suite run, so a repeated run in the same process finds the
        // driver started and leaves it alone.
        if (driver != nullptr) {
            return; // started once for every repetition
        }
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vitrel-usb-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        folder = pattern;
        socketPath = folder + "/usb.sock";
        Platform::setUsbSocketPath(socketPath);
        // Write reads this limit on each call. 100 ms keeps the test of a withheld completion
        // short.
        Platform::setUsbWriteTimeoutMs(100);
        // Never deleted, since the driver's threads may report to it until the process ends.
        listener = new RecordingDriverListener();
        driver = LoopraUSBCDCDriver::GetInstance();
        driver->SetListener(listener);
        ASSERT_EQ(0, driver->Start());
        // Before the board goes at exit, its interrupt waiter is let go.
        std::atexit([] {
            Platform::board().interrupts().reset();
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    // Drops reports that came in after the previous test had taken its own, so that counts start
    // at zero.
    void SetUp() override { listener->take(); }
    void TearDown() override
    {
        // Done here as well as in the test, because a failed assertion can leave a test before it
        // releases the completions.
        Platform::HostUsbDevice::instance().withholdWriteCompletions(false);
        if (client.attached()) {
            client.detach();
            listener->waitFor(1);
        }
        // The wait above can be met by an older report that the test left untaken, so the state
        // itself is polled, for up to 500 times 10 ms, or 5 s. The next test relies on finding the
        // device not configured.
        for (int i = 0; i < 500 && USBD_GetState() != USBD_STATE_SUSPENDED; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Attaches and waits for the configured report.
    void attach(bool highSpeed = false)
    {
        ASSERT_TRUE(client.attach(socketPath, highSpeed));
        ASSERT_TRUE(listener->waitFor(1));
        // Compares the whole list, so a second report or a "suspended" before it fails too.
        // Callers that attach again must take the earlier reports first.
        ASSERT_EQ(std::vector<std::string>{"resumed"}, listener->take());
    }

    static std::string folder;
    static std::string socketPath;
    static RecordingDriverListener* listener;
    static LoopraUSBCDCDriver* driver;
    VitrelTestClient client;
};

std::string CdcDriverTest::folder;
std::string CdcDriverTest::socketPath;
RecordingDriverListener* CdcDriverTest::listener = nullptr;
LoopraUSBCDCDriver* CdcDriverTest::driver = nullptr;

TEST_F(CdcDriverTest, WriteBeforeTheHostConfiguresTheDeviceFails)
{
    // The first Write stops at the state check and starts no transfer, so it leaves nothing behind
    // that could hold up the second one.
    const unsigned char byte = 1;
    EXPECT_EQ(-1, driver->Write(&byte, 1));
    attach();
    EXPECT_EQ(0, driver->Write(&byte, 1));
}

TEST_F(CdcDriverTest, DescriptorsAreServedByteForByte)
{
    // Written out as plain bytes and not built from the driver's constants, so a change to those
    // constants shows up here. Two-byte values have the low byte first: 0x3A, 0x2F is 0x2F3A.
    const std::vector<unsigned char> device = {18, 1, 0, 2, 2, 0, 0, 64, 0x3A, 0x2F, 0x03, 0x06, 0, 1, 0, 1, 0, 1};
    const std::vector<unsigned char> qualifier = {10, 6, 0, 2, 2, 0, 0, 64, 1, 0};
    // Builds the 67 bytes expected for one configuration, with the fields that differ between the
    // variants as parameters. The parts add up to 9+9+5+5+4+5+7+9+7+7 = 67, and a size of 1024
    // becomes the bytes 0, 4.
    auto configuration = [](unsigned char type, unsigned char power, unsigned char protocol, unsigned char call,
                            unsigned char dataInterface, unsigned char acm, unsigned notify, unsigned bulk) {
        return std::vector<unsigned char>{
            9, type, 67, 0, 2, 1, 0, 0xC0, power,
            9, 4, 0, 0, 1, 2, 2, protocol, 0,
            5, 0x24, 0, 0x10, 0x01,
            5, 0x24, 1, call, dataInterface,
            4, 0x24, 2, acm,
            5, 0x24, 6, 0, 1,
            7, 5, 0x83, 3, static_cast<unsigned char>(notify & 0xFF), static_cast<unsigned char>(notify >> 8), 10,
            9, 4, 1, 0, 2, 0x0A, 0, 0, 0,
            7, 5, 0x01, 2, static_cast<unsigned char>(bulk & 0xFF), static_cast<unsigned char>(bulk >> 8), 0,
            7, 5, 0x82, 2, static_cast<unsigned char>(bulk & 0xFF), static_cast<unsigned char>(bulk >> 8), 0};
    };
    const std::vector<unsigned char> languages = {4, 3, 0x09, 0x04};
    const std::vector<unsigned char> product = {12, 3, 'P', 0, 'e', 0, 'l', 0, 'k', 0, 'o', 0};
    struct Case {
        bool highSpeed;
        int type;
        int index;
        std::vector<unsigned char> bytes;
    };
    // Full-speed cases come first, so the loop has to attach again just once. Type 7 describes the
    // speed not in use, hence the larger sizes at full speed and 64 at high speed. String index 2
    // does not exist and gives an empty answer.
    const Case cases[] = {
        {false, 1, 0, device},
        {false, 6, 0, qualifier},
        {false, 2, 0, configuration(2, 0x32, 1, 3, 1, 0x0F, 64, 64)},
        {false, 7, 0, configuration(7, 0, 1, 3, 1, 0x0F, 1024, 512)},
        {false, 3, 0, languages},
        {false, 3, 1, product},
        {false, 3, 2, {}},
        {true, 1, 0, device},
        {true, 2, 0, configuration(2, 0x32, 1, 3, 1, 0x0F, 1024, 512)},
        {true, 7, 0, configuration(7, 0, 0, 1, 0, 0x02, 64, 64)},
    };
    bool attachedAtHighSpeed = false;
    attach(false);
    for (const Case& c : cases) {
        if (c.highSpeed != attachedAtHighSpeed) {
            client.detach();
            ASSERT_TRUE(listener->waitFor(1));
            // Removes the "suspended" report of the detach; attach() expects "resumed" alone.
            listener->take();
            attach(c.highSpeed);
            attachedAtHighSpeed = c.highSpeed;
        }
        EXPECT_EQ(c.bytes, client.descriptor(c.type, c.index)) << "type " << c.type << " index " << c.index;
    }
}

TEST_F(CdcDriverTest, OneWriteGoesOutInPacketsOfTheEndpointsSize)
{
    struct Case {
        bool highSpeed;
        std::size_t length;
        std::vector<std::size_t> packets;
    };
    // The last packet carries the rest: 15 * 64 + 40 = 1000 at full speed and 512 + 488 = 1000 at
    // high speed.
    const Case cases[] = {
        {false, 1000, {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 40}},
        {true, 1000, {512, 488}},
    };
    for (const Case& c : cases) {
        attach(c.highSpeed);
        // The builder adds a header of 6 bytes, so 994 payload bytes make a frame of 1000.
        std::vector<unsigned char> frame = VitrelFrameBuilder(13).raw(std::vector<unsigned char>(c.length - 6, 0xA5)).frame();
        EXPECT_EQ(0, driver->Write(frame.data(), frame.size()));
        VitrelFrame received;
        ASSERT_TRUE(client.readFrame(received));
        EXPECT_EQ(13, received.type);
        EXPECT_EQ(c.length - 6, received.payload.size());
        EXPECT_EQ(c.packets, client.packetSizes());
        client.detach();
        ASSERT_TRUE(listener->waitFor(1));
        listener->take();
    }
}

TEST_F(CdcDriverTest, AWriteWithoutCompletionTimesOutAndTheNextIsRefused)
{
    attach();
    Platform::HostUsbDevice::instance().withholdWriteCompletions(true);
    const unsigned char bytes[3] = {1, 2, 3};
    // The transfer starts, but no completion comes within the 100 ms set for the suite, so Write
    // gives up with 2.
    EXPECT_EQ(2, driver->Write(bytes, 3));
    EXPECT_EQ(-1, driver->Write(bytes, 3)); // the first transfer still holds the endpoint
    Platform::HostUsbDevice::instance().withholdWriteCompletions(false);
    int result = -1; // the released completion frees the endpoint soon
    // The completion arrives on another thread at no fixed time, so the write is tried again for
    // up to about 5 s and not just once.
    for (int i = 0; i < 500 && result != 0; ++i) {
        result = driver->Write(bytes, 3);
        if (result != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(0, result);
}

TEST_F(CdcDriverTest, SuspendResumeAndLeavingAreReported)
{
    attach();
    client.suspend();
    ASSERT_TRUE(listener->waitFor(1));
    EXPECT_EQ(USBD_STATE_SUSPENDED, USBD_GetState());
    client.resume();
    // Nothing is taken between the steps, so the counts run on from 1 to 3 and the final
    // comparison sees the order of all three reports.
    ASSERT_TRUE(listener->waitFor(2));
    EXPECT_EQ(USBD_STATE_CONFIGURED, USBD_GetState());
    client.detach();
    ASSERT_TRUE(listener->waitFor(3));
    EXPECT_EQ((std::vector<std::string>{"suspended", "resumed", "suspended"}), listener->take());
}

TEST_F(CdcDriverTest, PacketsArriveOneByOneInOrderUpToTheEndpointsSize)
{
    attach();
    const std::string longest(64, 'L');
    ASSERT_TRUE(client.sendPacket({'a'}));
    ASSERT_TRUE(client.sendPacket(std::vector<unsigned char>(longest.begin(), longest.end())));
    ASSERT_TRUE(client.sendPacket(std::vector<unsigned char>(65, 'X'))); // not a full-speed packet
    ASSERT_TRUE(client.sendPacket({'b', 'c'}));
    ASSERT_TRUE(listener->waitFor(3));
    // The third report has already come; the pause gives a wrongly delivered fourth one time to
    // show up in the comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ((std::vector<std::string>{"data a", "data " + longest, "data bc"}), listener->take());
}

TEST_F(CdcDriverTest, AFailedReceiveStopsReceptionUntilTheHostConfiguresAgain)
{
    attach();
    // The driver gets a status other than 0 for this read and does not arm another, so neither "1"
    // nor "2" reaches the listener. Attaching again configures the device, which arms a new read,
    // and "3" arrives.
    Platform::HostUsbDevice::instance().failNextReceive();
    ASSERT_TRUE(client.sendPacket({'1'}));
    ASSERT_TRUE(client.sendPacket({'2'}));
    // Nothing is expected, so there is no count to wait for; a fixed pause has to do.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(listener->take().empty());
    client.detach();
    ASSERT_TRUE(listener->waitFor(1));
    listener->take();
    attach();
    ASSERT_TRUE(client.sendPacket({'3'}));
    ASSERT_TRUE(listener->waitFor(1));
    EXPECT_EQ(std::vector<std::string>{"data 3"}, listener->take());
}

// The program sets its listener after Start, when a host may have configured
// the device already: the listener set then is told of the configured link;
// one set with no host attached is told of nothing.
TEST_F(CdcDriverTest, AListenerIsToldOfAConfiguredLinkWhenItIsSetAndOfNothingElse)
{
    RecordingDriverListener first;
    driver->SetListener(&first);
    ASSERT_TRUE(client.attach(socketPath));
    ASSERT_TRUE(first.waitFor(1));
    EXPECT_EQ(std::vector<std::string>{"resumed"}, first.take()) << "the suspended link was reported";
    // The link is configured at this point, so setting the listener wakes the plug thread, which
    // reports to the listener that is current by then. It also takes `first`, a local object, out
    // of use before the test ends.
    driver->SetListener(listener);
    ASSERT_TRUE(listener->waitFor(1));
    EXPECT_EQ(std::vector<std::string>{"resumed"}, listener->take());
    EXPECT_TRUE(first.take().empty());
}

TEST_F(CdcDriverTest, StartFailsWhenARegisterWindowOrAThreadIsRefused)
{
    // Both refusals come before any thread of the driver starts.
    auto unmapped = std::make_unique<LoopraUSBCDCDriver>();
    Platform::HostUsbDevice::instance().refuseRegisterMapping(true);
    std::string output = capturedOutput([&] { EXPECT_EQ(2, unmapped->Start()); });
    Platform::HostUsbDevice::instance().refuseRegisterMapping(false);
    EXPECT_EQ("error mapping usb registers\n", output);

    auto threadless = std::make_unique<LoopraUSBCDCDriver>();
    Platform::failNextThreadStarts(1);
    // This Start gets past the mapping and initializes the serial driver again before the thread
    // is refused. It returns before it makes itself the active driver, which the checks below
    // confirm, and the last attach() shows that the link still comes up.
    output = capturedOutput([&] { EXPECT_EQ(1, threadless->Start()); });
    EXPECT_EQ("error starting usbIntrThread\n", output);
    EXPECT_EQ(driver, LoopraUSBCDCDriver::Active()) << "the running driver keeps the port";
    attach(); // and the port still works
}

} // namespace
