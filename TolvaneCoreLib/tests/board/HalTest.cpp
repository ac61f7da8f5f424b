#include <gtest/gtest.h>

#include <cstring>

#include "board/Hal.h"
#include "board/NetworkIdentity.h"
#include "net/InterfaceTable.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"

namespace {

using Platform::board;
using Platform::InterfaceEntry;

class HalTest : public ::testing::Test {
protected:
    void SetUp() override { board().reset(); }
    void TearDown() override { board().reset(); }
    static uint32_t levels() { return board().pioA().pinLevels(); }
};

TEST_F(HalTest, SettersDriveTheirLineAndNothingElse)
{
    struct Case {
        const char* name;
        void (Hal::*set)(bool);
        uint32_t line;
    };
    const Case cases[] = {
        {"codec reset A15", &Hal::setCodecReset, 0x00008000},
        {"RTA ADC reset A20", &Hal::setRtaAdcReset, 0x00100000},
        {"analog outputs A31", &Hal::setAnalogOutputMute, 0x80000000},
        {"DSP reset A19", &Hal::setDspReset, 0x00080000},
        {"LCD A0 A24", &Hal::setLcdA0CmdData, 0x01000000},
        {"LCD reset A25", &Hal::setLcdReset, 0x02000000},
    };
    Hal hal; // makes the LCD lines outputs
    for (const auto& c : cases) {
        board().pioA().driveInput(0x0000000C, true); // other lines at a known level
        const uint32_t others = levels() & ~c.line;
        (hal.*c.set)(true);
        EXPECT_EQ(c.line, levels() & c.line) << c.name;
        (hal.*c.set)(false);
        EXPECT_EQ(0u, levels() & c.line) << c.name;
        (hal.*c.set)(true);
        EXPECT_EQ(others, levels() & ~c.line) << c.name;
    }
}

TEST_F(HalTest, MuteThenPlayLeavesA31HighAndOtherLinesAlone)
{
    Hal hal;
    hal.setDspReset(true);
    hal.setAnalogOutputMute(false);
    EXPECT_EQ(0u, levels() & 0x80000000);
    hal.setAnalogOutputMute(true);
    EXPECT_EQ(0x80000000u | 0x00080000u, levels());
}

TEST_F(HalTest, GettersReadTheirInputLines)
{
    Hal hal;
    struct Case {
        const char* name;
        int (Hal::*get)();
        uint32_t line;
        int whenHigh;
    };
    const Case cases[] = {
        {"DSP reset-out A17", &Hal::getDspResetOut, 0x00020000, 1},
        {"DSP handshake A18", &Hal::getDspInt, 0x00040000, 1},
        {"OC1 switch A2, active low", &Hal::getOC1Switch, 0x00000004, 0},
        {"OC2 switch A3, active low", &Hal::getOC2Switch, 0x00000008, 0},
    };
    for (const auto& c : cases) {
        board().pioA().driveInput(0xFFFFFFFF & ~c.line, true);
        board().pioA().driveInput(c.line, true);
        EXPECT_EQ(c.whenHigh, (hal.*c.get)()) << c.name;
        board().pioA().driveInput(c.line, false);
        EXPECT_EQ(1 - c.whenHigh, (hal.*c.get)()) << c.name;
        board().pioA().driveInput(0xFFFFFFFF, false);
    }
}

class NetworkIdentityTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Platform::setFakeInterfaceTable(std::nullopt);
        Platform::resetHostSettings();
    }
    static InterfaceEntry ipv4(const char* name, std::array<uint8_t, 4> address, bool running, bool link)
    {
        InterfaceEntry e;
        e.name = name;
        e.family = InterfaceEntry::Family::IPv4;
        e.up = true;
        e.running = running;
        e.address = address;
        e.netmask = {255, 255, 255, 0};
        e.linkActive = link;
        return e;
    }
    static InterfaceEntry link(const char* name, std::array<uint8_t, 6> mac)
    {
        InterfaceEntry e;
        e.name = name;
        e.family = InterfaceEntry::Family::Link;
        e.mac = mac;
        return e;
    }
};

TEST_F(NetworkIdentityTest, MacComesFromTheConfiguredInterfaceOnly)
{
    Platform::setFakeInterfaceTable(std::vector<InterfaceEntry>{link("eth1", {1, 2, 3, 4, 5, 6}),
                                                                link("emac0", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}),
                                                                ipv4("emac0", {10, 0, 0, 2}, true, true)});
    unsigned char mac[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(1, ethernet_macaddr(mac));
    EXPECT_EQ(0, std::memcmp(mac, "\x00\x1A\x2B\x3C\x4D\x5E", 6));

    Platform::setNetworkInterfaceName("wlan0"); // not in the table: buffer untouched
    unsigned char untouched[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(0, ethernet_macaddr(untouched));
    EXPECT_EQ(0, std::memcmp(untouched, "\x09\x09\x09\x09\x09\x09", 6));
}

TEST_F(NetworkIdentityTest, AddressAndNetmaskOfTheLastRunningInterface)
{
    struct Case {
        const char* name;
        std::vector<InterfaceEntry> table;
        const char* address;
        int result;
    };
    auto down = ipv4("eth2", {192, 168, 7, 7}, false, true);
    auto loNoLink = ipv4("lo", {127, 0, 0, 1}, true, false);
    auto netmasked = ipv4("eth1", {10, 1, 2, 3}, true, false);
    netmasked.netmask = {255, 0, 0, 0};
    const Case cases[] = {
        {"no interfaces", {}, "xxx.xxx.xxx.xxx", 0},
        {"loopback without link", {loNoLink}, "127.0.0.1", 0},
        {"loopback with link", {ipv4("lo", {127, 0, 0, 1}, true, true)}, "127.0.0.1", 1},
        {"later one wins", {ipv4("eth0", {10, 0, 0, 2}, true, true), netmasked}, "10.1.2.3", 1},
        {"not running is skipped", {ipv4("eth0", {10, 0, 0, 2}, true, false), down}, "10.0.0.2", 0},
        {"link-level entries are skipped", {link("emac0", {1, 2, 3, 4, 5, 6})}, "xxx.xxx.xxx.xxx", 0},
    };
    for (const auto& c : cases) {
        Platform::setFakeInterfaceTable(c.table);
        char text[16] = "garbage";
        EXPECT_EQ(c.result, ethernet_ipaddr(text)) << c.name;
        EXPECT_STREQ(c.address, text) << c.name;
    }
    Platform::setFakeInterfaceTable(std::vector<InterfaceEntry>{ipv4("eth0", {10, 0, 0, 2}, true, true), netmasked});
    char mask[16] = {};
    ethernet_netmask(mask);
    EXPECT_STREQ("255.0.0.0", mask);
    Platform::setFakeInterfaceTable(std::vector<InterfaceEntry>{});
    ethernet_netmask(mask);
    EXPECT_STREQ("xxx.xxx.xxx.xxx", mask);
}

} // namespace
