#include "board/NetworkIdentity.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "net/InterfaceTable.h"
#include "settings/HostSettings.h"

namespace {

constexpr const char* kNoAddress = "xxx.xxx.xxx.xxx";

bool upAndRunningIpv4(const Platform::InterfaceEntry& e)
{
    return e.family == Platform::InterfaceEntry::Family::IPv4 && e.up && e.running;
}

void dotted(const std::array<uint8_t, 4>& bytes, char* text)
{
    std::snprintf(text, 16, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace

int ethernet_macaddr(unsigned char* mac)
{
    const std::string name = Platform::networkInterfaceName();
    for (const auto& e : Platform::interfaceTable()) {
        if (e.family == Platform::InterfaceEntry::Family::Link && e.name == name) {
            std::memcpy(mac, e.mac.data(), 6);
            return 1;
        }
    }
    return 0;
}

namespace {

// Writes the field of the last up-and-running IPv4 entry in list order (or
// "xxx.xxx.xxx.xxx"); returns whether one such entry reports an active link.
int lastRunningIpv4(char* text, std::array<uint8_t, 4> Platform::InterfaceEntry::*field)
{
    std::strcpy(text, kNoAddress);
    int linkActive = 0;
    for (const auto& e : Platform::interfaceTable()) {
        if (upAndRunningIpv4(e)) {
            dotted(e.*field, text);
            linkActive = linkActive | (e.linkActive ? 1 : 0);
        }
    }
    return linkActive;
}

} // namespace

int ethernet_ipaddr(char* text) { return lastRunningIpv4(text, &Platform::InterfaceEntry::address); }

int ethernet_netmask(char* text) { return lastRunningIpv4(text, &Platform::InterfaceEntry::netmask); }
