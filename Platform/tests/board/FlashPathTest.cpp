/*
 * Checks how unit paths become host paths and where each host setting takes its value from. A
 * value given by a setter comes first, then a valid environment variable, then the unit's own
 * value. The variables are read again at each call, so a test can change one and see the effect at
 * once. The fixture's reset drops the setters' values but leaves the environment alone, so the
 * tests clear the variables they use themselves.
 */
#include <gtest/gtest.h>

#include "flash/FlashPath.h"
#include "settings/HostSettings.h"
#include "tests/board/BoardFixture.h"

namespace Platform {
namespace {

using FlashPathTest = test::BoardTest;

TEST_F(FlashPathTest, MapsOnlyPathsUnderTheFlashRoot)
{
    setFlashRoot("/tmp/unit");
    struct Case {
        const char* unitPath;
        const char* hostPath;
    };
    // The root must match as a whole folder name at the start of the path: "/mnt/nandfsX/file"
    // begins with the same letters, yet comes back unchanged. A closing slash is kept.
    const Case cases[] = {
        {"/mnt/nandfs/usr/PelkoDsp.ldr", "/tmp/unit/usr/PelkoDsp.ldr"},
        {"/mnt/nandfs", "/tmp/unit"},
        {"/mnt/nandfs/", "/tmp/unit/"},
        {"/mnt/nandfsX/file", "/mnt/nandfsX/file"},
        {"/dev/spi0", "/dev/spi0"},
        {"relative/mnt/nandfs", "relative/mnt/nandfs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hostPath, flashPath(c.unitPath)) << c.unitPath;
    }
}

TEST_F(FlashPathTest, UnitValuesHoldWithoutOverrides)
{
    ::unsetenv("PELKO_FLASH_ROOT");
    ::unsetenv("PELKO_NET_INTERFACE");
    ::unsetenv("PELKO_SPI_ACK_TIMEOUT_MS");
    EXPECT_EQ("/mnt/nandfs/version.txt", flashPath("/mnt/nandfs/version.txt"));
    EXPECT_EQ("emac0", networkInterfaceName());
    EXPECT_EQ(3000u, spiAcknowledgeTimeoutMs());

    ::setenv("PELKO_FLASH_ROOT", "/srv/flash", 1);
    ::setenv("PELKO_SPI_ACK_TIMEOUT_MS", "oops", 1); // not a number: the unit's value
    EXPECT_EQ("/srv/flash/version.txt", flashPath("/mnt/nandfs/version.txt"));
    EXPECT_EQ(3000u, spiAcknowledgeTimeoutMs());
    ::setenv("PELKO_SPI_ACK_TIMEOUT_MS", "250", 1);
    EXPECT_EQ(250u, spiAcknowledgeTimeoutMs());
    ::unsetenv("PELKO_FLASH_ROOT");
    ::unsetenv("PELKO_SPI_ACK_TIMEOUT_MS");
}

TEST_F(FlashPathTest, ChannelAndPageTimesComeFromOverrideEnvironmentOrUnit)
{
    // The reader and setter are held as function pointers, so that one loop takes all three
    // settings through the same steps.
    struct Setting {
        const char* variable;
        unsigned (*read)();
        void (*set)(unsigned);
        unsigned unitValue;
    };
    const Setting settings[] = {
        {"PELKO_IPC_SEND_TIMEOUT_MS", ipcSendTimeoutMs, setIpcSendTimeoutMs, 10000},
        {"PELKO_IPC_RETRY_DELAY_MS", ipcRetryDelayMs, setIpcRetryDelayMs, 100},
        {"PELKO_PAGE_KEY_HOLD_MS", pageKeyHoldMs, setPageKeyHoldMs, 5000},
    };
    for (const auto& s : settings) {
        ::unsetenv(s.variable);
        EXPECT_EQ(s.unitValue, s.read()) << s.variable;
        // Out of range or not a number: the unit's value.
        for (const char* bad : {"0", "-1", "600001", "99999999999999999999", "5s", "x"}) {
            ::setenv(s.variable, bad, 1);
            // The range runs from 1 to 600000, so 600001 is one too many; the twenty nines do not
            // fit in 64 bits, and "5s" has text left after its number.
            EXPECT_EQ(s.unitValue, s.read()) << s.variable << "=" << bad;
        }
        // The range's two edges.
        ::setenv(s.variable, "600000", 1);
        EXPECT_EQ(600000u, s.read()) << s.variable;
        ::setenv(s.variable, "1", 1);
        EXPECT_EQ(1u, s.read()) << s.variable;
        ::setenv(s.variable, "40", 1);
        EXPECT_EQ(40u, s.read()) << s.variable;
        // The variable still holds 40 here, so reading 7 shows that the setter wins, and reading
        // 40 after the reset shows that only the setter's value was dropped.
        s.set(7);
        EXPECT_EQ(7u, s.read()) << s.variable;
        resetHostSettings();
        EXPECT_EQ(40u, s.read()) << s.variable;
        ::unsetenv(s.variable);
    }
}

TEST_F(FlashPathTest, DspcmdPortAndBootTimeoutKeepTheUnitsValuesUnlessSetInRange)
{
    ::unsetenv("PELKO_DSPCMD_PORT");
    ::unsetenv("PELKO_DSP_BOOT_TIMEOUT_MS");
    EXPECT_EQ(19274, dspcmdPort());
    EXPECT_EQ(5000u, dspBootTimeoutMs());
    struct Case {
        const char* port;
        int expected;
    };
    // Port 0 is accepted, unlike a boot time-out of 0. 65535 is the highest port, so 65536 falls
    // back to the unit's 19274, as do a number with trailing text and an empty variable.
    const Case cases[] = {{"0", 0},      {"20001", 20001}, {"65535", 65535}, {"65536", 19274},
                          {"-1", 19274}, {"12x", 19274},   {"", 19274}};
    for (const auto& c : cases) {
        ::setenv("PELKO_DSPCMD_PORT", c.port, 1);
        EXPECT_EQ(c.expected, dspcmdPort()) << c.port;
    }
    ::setenv("PELKO_DSP_BOOT_TIMEOUT_MS", "0", 1); // no wait at all is no sane boot time-out
    EXPECT_EQ(5000u, dspBootTimeoutMs());
    // The variables now hold an empty text and "0", both of which give the unit's values, so the 0
    // and 20 read below can only come from the setters.
    setDspcmdPort(0);
    setDspBootTimeoutMs(20);
    EXPECT_EQ(0, dspcmdPort());
    EXPECT_EQ(20u, dspBootTimeoutMs());
    ::unsetenv("PELKO_DSPCMD_PORT");
    ::unsetenv("PELKO_DSP_BOOT_TIMEOUT_MS");
}

TEST_F(FlashPathTest, ConsolePortKeepsTheUnitsValueUnlessSetInRange)
{
    ::unsetenv("PELKO_CONSOLE_PORT");
    EXPECT_EQ(19272, consolePort());
    const struct {
        const char* port;
        int expected;
    } cases[] = {{"0", 0}, {"20002", 20002}, {"65536", 19272}, {"-1", 19272}, {"x", 19272}};
    for (const auto& c : cases) {
        ::setenv("PELKO_CONSOLE_PORT", c.port, 1);
        EXPECT_EQ(c.expected, consolePort()) << c.port;
    }
    // Zero counts as a set value, not as unset: it is returned although the variable, still "x",
    // would give 19272.
    setConsolePort(0);
    EXPECT_EQ(0, consolePort());
    // Without this reset the setter's 0 would still hold, and the last check would not see the
    // unit's port.
    resetHostSettings();
    ::unsetenv("PELKO_CONSOLE_PORT");
    EXPECT_EQ(19272, consolePort());
}

} // namespace
} // namespace Platform
