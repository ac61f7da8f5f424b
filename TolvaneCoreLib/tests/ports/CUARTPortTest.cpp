/*
 * Runs CUARTPort on a pseudo-terminal, so no serial device is needed. The two directions differ:
 * each block written gets a four-byte length in front, lowest byte first, while received bytes go
 * to the listener as they are, with no length taken off. The tests also cover writing, closing and
 * opening in unusual orders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

#include "serial/CUARTPort.h"
#include "tests/ports/RecordingListener.h"
#include "tests/servers/LoopbackClient.h"

namespace {

// A pseudo-terminal: the port opens the terminal side, the test plays the
// device at the controlling side.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // The terminal side can be opened only after grantpt and unlockpt have succeeded. If a
        // step fails, path() stays empty.
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            terminalPath = ptsname(master);
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
    const char* path() const { return terminalPath.c_str(); }

    std::string read(std::size_t count)
    {
        std::string got;
        char buffer[512];
        // Each wait is bounded, so missing bytes give a short string and a failed comparison, not
        // a hang. Bytes beyond count are left for the next read.
        while (got.size() < count && waitReadable(5000)) {
            const ssize_t n = ::read(master, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    bool waitReadable(int milliseconds)
    {
        pollfd p{master, POLLIN, 0};
        // A hang-up without data, which Linux reports once the terminal side is closed, does not
        // count as readable.
        return ::poll(&p, 1, milliseconds) == 1 && (p.revents & POLLIN) != 0;
    }
    void write(const std::string& bytes)
    {
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(master, bytes.data(), bytes.size()));
    }

private:
    int master = -1;
    std::string terminalPath;
};

TEST(CUARTPort, WritesOneLengthPrefixedBlockPerWrite)
{
    PseudoTerminal line;
    CUARTPort port;
    ASSERT_TRUE(port.Open(line.path()));
    port.Write("abc", 3);
    // The explicit size 7 keeps the zero bytes in the string. The literal is split because a, b
    // and c are hex digits and would otherwise be read as part of the last escape.
    EXPECT_EQ(std::string("\x03\x00\x00\x00"
                          "abc",
                          7),
              line.read(7));

    const std::string block = everyByteValue();
    port.Write(block.data(), block.size());
    // 300 is 0x012C, so the length goes out as 2C 01 00 00.
    EXPECT_EQ(std::string("\x2C\x01\x00\x00", 4) + block, line.read(4 + block.size()));

    port.Write("", 0);
    EXPECT_FALSE(line.waitReadable(50)) << "a write of nothing sends not even a length";
}

TEST(CUARTPort, DeliversReceivedBytesAsTheyCameInChunksOfAtMost128)
{
    PseudoTerminal line;
    RecordingListener listener;
    CUARTPort port;
    port.SetListener(&listener);
    ASSERT_TRUE(port.Open(line.path()));
    // The first four bytes look like a length of 5, but have to arrive as plain data.
    const std::string bytes = std::string("\x05\x00\x00\x00", 4) + everyByteValue();
    line.write(bytes);
    EXPECT_TRUE(eventually([&] { return listener.received().size() >= bytes.size(); }));
    EXPECT_EQ(bytes, listener.received());
    EXPECT_LE(listener.largest(), 128u);
}

TEST(CUARTPort, ClosedPortSendsNothingAndCanOpenAgain)
{
    PseudoTerminal line;
    RecordingListener listener;
    CUARTPort port;
    port.SetListener(&listener);
    port.Write("x", 1); // before Open: nothing, no error
    ASSERT_TRUE(port.Open(line.path()));
    EXPECT_FALSE(port.Open(line.path())) << "already open";
    port.Close();
    port.Write("y", 1);
    EXPECT_FALSE(line.waitReadable(50));
    port.Close(); // a second Close does nothing

    ASSERT_TRUE(port.Open(line.path()));
    line.write("z");
    // The listener set before the first Open still serves after the port was closed and opened
    // again.
    EXPECT_TRUE(eventually([&] { return listener.received() == "z"; }));
}

TEST(CUARTPort, MissingDeviceIsNotOpened)
{
    CUARTPort port;
    EXPECT_FALSE(port.Open("/nonexistent/serial-device"));
    port.Write("x", 1);
}

} // namespace
