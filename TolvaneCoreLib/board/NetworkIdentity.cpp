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

int ethernet_ipaddr(char* text)
{
    std::strcpy(text, kNoAddress);
    int result = 0;
    for (const auto& e : Platform::interfaceTable()) {
        if (upAndRunningIpv4(e)) {
            dotted(e.address, text);
            if (e.linkActive) {
                result = 1;
            }
        }
    }
    return result;
}

int ethernet_netmask(char* text)
{
    std::strcpy(text, kNoAddress);
    int found = 0;
    for (const auto& e : Platform::interfaceTable()) {
        if (upAndRunningIpv4(e)) {
            dotted(e.netmask, text);
            found = 1;
        }
    }
    return found;
}
