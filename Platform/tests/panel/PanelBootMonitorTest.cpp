/*
 * Tests the panel's boot monitor by feeding it bytes directly, then the whole simulated panel
 * through its device path, as a tool on the line would. Monitor commands end in "#"; after "N#" a
 * word is read back as raw bytes, after "T#" as text with a prompt. On the line, a right update
 * frame switches the panel from checksummed frames to monitor commands, and a reset leads back
 * once boot from flash is set. Settings carry over from step to step within a test, so the order
 * of the commands matters.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "serial/PanelFirmware.h"
#include "sim/panel/PanelBootMonitor.h"
#include "sim/panel/SimulatedPanel.h"

namespace {

using MonitorBytes = std::vector<uint8_t>;

// Joins what the monitor returns for each byte, so an answer counts whichever byte brings it out.
std::string monitorRun(Platform::PanelBootMonitor& monitor, const std::string& text)
{
    std::string answer;
    for (char c : text)
        answer += monitor.feed(static_cast<uint8_t>(c));
    return answer;
}

TEST(PanelBootMonitor, AnswersEachCommandInItsMode)
{
    struct MonitorCase {
        const char* command;
        std::string answer;
    };
    // One monitor runs all the cases in order: the 600 written in raw mode is read back as text
    // after "T#". The raw answer is given a length of 4 because it holds zero bytes, least
    // significant byte first.
    const MonitorCase cases[] = {
        {"#", ">"},
        {"N#", "\r"},
        {"w400e0a08,#", std::string("\x01\x00\x00\x00", 4)},
        {"W400e0a00,600#", ""},
        {"T#", "\n\r>"},
        {"w400e0a08,#", "\n\r0x00000001\n\r>"},
        {"w400e0a00,#", "\n\r0x00000600\n\r>"},
        {"W400e0a00,0#", "\n\r>"},
        {"Wzz,1#", "\n\r>"}, // not understood: nothing written
        {"#", ">"},
    };
    Platform::PanelBootMonitor monitor;
    for (const MonitorCase& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(monitorRun(monitor, c.command), c.answer);
    }
    // The history also takes the bare "#" and the command that was not understood.
    EXPECT_EQ(monitor.commands().size(), sizeof cases / sizeof cases[0]);
}

TEST(PanelBootMonitor, KeepsOnlyTheLatestCommands)
{
    Platform::PanelBootMonitor monitor;
    // Two more than the history holds, so x0 and x1 drop out and x2 becomes the oldest.
    const std::size_t total = Platform::PanelBootMonitor::kCommandHistory + 2;
    for (std::size_t i = 0; i < total; ++i)
        monitorRun(monitor, "x" + std::to_string(i) + "#"); // not understood: nothing done
    const std::vector<std::string> commands = monitor.commands();
    ASSERT_EQ(Platform::PanelBootMonitor::kCommandHistory, commands.size());
    EXPECT_EQ("x2#", commands.front());
    EXPECT_EQ("x" + std::to_string(total - 1) + "#", commands.back());
}

TEST(PanelBootMonitor, WritesPagesThroughItsLatchOnlyWithTheKey)
{
    Platform::PanelBootMonitor monitor;
    monitor.setBootFromFlash(false);
    // The word goes to the latch, not to the flash. Address 0x400104 is 4 bytes into the page at
    // flash offset 0x100, so 12345678 lands in bytes 4 to 7, lowest byte first.
    monitorRun(monitor, "N#W400104,12345678#");
    monitorRun(monitor, "W400e0a04,00000103#"); // no key: ignored
    EXPECT_EQ(monitor.flash(0x100, 256), MonitorBytes(256, 0xFF));
    monitorRun(monitor, "W400e0a04,5a000103#");
    MonitorBytes page(256, 0xFF);
    page[4] = 0x78;
    page[5] = 0x56;
    page[6] = 0x34;
    page[7] = 0x12;
    EXPECT_EQ(monitor.flash(0x100, 256), page);
    // The latch is erased by the write: the next page gets only its own words.
    monitorRun(monitor, "W400e0a04,5a000203#");
    EXPECT_EQ(monitor.flash(0x200, 256), MonitorBytes(256, 0xFF));

    EXPECT_EQ(monitorRun(monitor, "w400104,#"), std::string("\x78\x56\x34\x12", 4));
    // With the fault set, the first byte read at this address is 0x79 instead of 0x78; the other
    // three are unchanged.
    monitor.setReadFault(0x400104);
    EXPECT_EQ(monitorRun(monitor, "w400104,#"), std::string("\x79\x56\x34\x12", 4));

    EXPECT_FALSE(monitor.bootFromFlash());
    monitorRun(monitor, "W400e0a04,5a00010b#");
    EXPECT_TRUE(monitor.bootFromFlash());
    // The key alone does not reset the panel. Once a reset has been asked for, takeReset reports
    // it a single time and clears it.
    monitorRun(monitor, "W400e1400,a5000000#");
    EXPECT_FALSE(monitor.takeReset());
    monitorRun(monitor, "W400e1400,a500000d#");
    EXPECT_TRUE(monitor.takeReset());
    EXPECT_FALSE(monitor.takeReset());
}

// The tools' side of the line.
class ToolSide {
public:
    explicit ToolSide(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~ToolSide() { ::close(m_fd); }
    void send(const MonitorBytes& bytes) { ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(m_fd, bytes.data(), bytes.size())); }
    void send(const std::string& text) { send(MonitorBytes(text.begin(), text.end())); }
    // Returns once count bytes are in, or after quietMs without a new one; the limit is for each
    // wait, not for the whole call. A read may bring more than count, so comparing the result
    // exactly also catches surplus bytes that came along.
    MonitorBytes receive(std::size_t count, int quietMs = 2000)
    {
        MonitorBytes got;
        uint8_t buffer[256];
        while (got.size() < count) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, quietMs) != 1)
                break;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int m_fd;
};

// The checksum is the XOR of the bytes before it: BE, 02, 05, 06 gives BF.
MonitorBytes withChecksum(MonitorBytes bytes)
{
    uint8_t checksum = 0;
    for (uint8_t b : bytes)
        checksum = static_cast<uint8_t>(checksum ^ b);
    bytes.push_back(checksum);
    return bytes;
}

MonitorBytes updateFrame(bool rightConfirmation)
{
    MonitorBytes frame{0xBD};
    frame.insert(frame.end(), Platform::kPanelUpdateConfirmation.begin(), Platform::kPanelUpdateConfirmation.end());
    // Changed before the checksum is added, so the frame is sound and only the confirmation is
    // wrong.
    if (!rightConfirmation)
        frame[7] ^= 0x01;
    return withChecksum(frame);
}

TEST(SimulatedPanel, EchoesDataTestsAndRefusesBadLengths)
{
    Platform::SimulatedPanel panel;
    ToolSide line(panel.devicePath());
    line.send(withChecksum({0xBE, 2, 5, 6}));
    EXPECT_EQ(line.receive(5), withChecksum({0xFE, 2, 5, 6}));
    line.send(withChecksum({0xBE, 0}));
    line.send(withChecksum({0xBE, 16}));
    // This request gets a one-byte reply. As the first byte back is C0, neither bad frame was
    // answered before it.
    line.send(MonitorBytes{0x80});
    EXPECT_EQ(line.receive(1), MonitorBytes{0xC0}); // the bad lengths got no echo
    EXPECT_EQ(panel.dataTestFrames(), 1u);
    EXPECT_EQ(panel.badFrames(), 2u);
}

TEST(SimulatedPanel, UpdateFrameHandsTheLineToTheBootMonitorUntilAResetBootsTheFlash)
{
    Platform::SimulatedPanel panel;
    panel.setVersion(3);
    ToolSide line(panel.devicePath());
    line.send(updateFrame(false));
    line.send(MonitorBytes{0x80});
    EXPECT_EQ(line.receive(1), MonitorBytes{0xC0});
    EXPECT_FALSE(panel.inBootMonitor());

    line.send(updateFrame(true));
    EXPECT_EQ(line.receive(1), MonitorBytes{0xFD});
    EXPECT_TRUE(panel.inBootMonitor());
    line.send("#");
    EXPECT_EQ(line.receive(1), MonitorBytes{'>'});

    // Without the boot-from-flash bit a reset comes back to the monitor.
    panel.setBootFromFlash(false);
    // Unlike the version 3 set above, so the version reply at the end shows that the panel booted
    // from this flash content.
    panel.setFlash(Platform::kPanelImageVersionOffset, {0x42});
    line.send("W400e1400,a500000d#");
    line.send("#");
    EXPECT_EQ(line.receive(1), MonitorBytes{'>'});
    EXPECT_TRUE(panel.inBootMonitor());

    const std::string reset = "W400e1400,a500000d#";
    line.send("W400e0a04,5a00010b#" + reset);
    // The panel takes a read whole under its lock: once the reset's last byte
    // is in, the reset is done.
    ASSERT_TRUE(panel.waitForReceived(
        [&reset](const MonitorBytes& bytes) {
            // The size test comes first because stepping back by the reset's length in a shorter
            // buffer would pass its beginning.
            return bytes.size() >= reset.size() + 20 &&
                   std::string(bytes.end() - static_cast<std::ptrdiff_t>(reset.size()), bytes.end()) == reset;
        },
        std::chrono::seconds(5)));
    // A version request in frame form, which gets its framed reply only once the panel has left
    // the monitor.
    line.send(MonitorBytes{0xBF});
    EXPECT_EQ(line.receive(3), withChecksum({0xFF, 0x42}));
    EXPECT_FALSE(panel.inBootMonitor());
    // One reset came back to the monitor, the other booted the flash.
    EXPECT_EQ(panel.resets(), 2u);
}

TEST(SimulatedPanel, SilentBootMonitorTakesCommandsButAnswersNothing)
{
    Platform::SimulatedPanel panel;
    panel.enterBootMonitor();
    panel.setBootMonitorSilent(true);
    ToolSide line(panel.devicePath());
    line.send("#");
    // Silence is the expected result and the whole wait is spent on it, so it is shorter than the
    // default.
    EXPECT_TRUE(line.receive(1, 200).empty());
    EXPECT_EQ(panel.bootMonitorCommands(), std::vector<std::string>{"#"});
}

} // namespace
