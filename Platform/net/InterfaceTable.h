#ifndef PLATFORM_INTERFACETABLE_H
#define PLATFORM_INTERFACETABLE_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// One entry of the host's interface-address list, in list order: either the
// link-level (MAC) address of an interface or one of its IPv4 addresses.
struct InterfaceEntry {
    enum class Family { Link, IPv4 };
    std::string name;
    Family family = Family::IPv4;
    bool up = false;
    bool running = false;
    std::array<uint8_t, 6> mac{};     // Link entries
    std::array<uint8_t, 4> address{}; // IPv4 entries, first byte first
    std::array<uint8_t, 4> netmask{}; // IPv4 entries
    bool linkActive = false;          // the interface's media reports a live link
};

// The host's interface list (getifaddrs: AF_PACKET entries give the MAC,
// IFF_LOWER_UP the link), or the fake table a test set.
std::vector<InterfaceEntry> interfaceTable();
// Tests replace the host's list; nullopt restores it.
void setFakeInterfaceTable(std::optional<std::vector<InterfaceEntry>> table);

} // namespace Platform

#endif
