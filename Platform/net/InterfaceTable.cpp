/*
 * Lists the link-level and IPv4 addresses of the host's interfaces, or a substitute list when one
 * has been set. interfaceTable looks at the substitute first and otherwise builds a new list from
 * getifaddrs at each call, so nothing of the host's state is cached. The substitute is read and
 * replaced under one lock.
 */
#include "net/InterfaceTable.h"

#include <cstring>
#include <mutex>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

namespace Platform {
namespace {

// Linux's "carrier present" interface flag; <linux/if.h> defines it but clashes
// with <net/if.h>.
constexpr unsigned kLowerUp = 0x10000;

std::mutex& tableLock()
{
    static std::mutex lock;
    return lock;
}

// Touch the returned object only while holding tableLock; the reference itself gives no
// protection.
std::optional<std::vector<InterfaceEntry>>& fakeTable()
{
    static std::optional<std::vector<InterfaceEntry>> table;
    return table;
}

std::array<uint8_t, 4> ipv4Bytes(const sockaddr* address)
{
    std::array<uint8_t, 4> bytes{};
    if (address != nullptr && address->sa_family == AF_INET) {
        std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, 4);
    }
    return bytes;
}

std::vector<InterfaceEntry> hostTable()
{
    std::vector<InterfaceEntry> table;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return table;
    }
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, and the family is read through this
        // pointer below.
        if (a->ifa_addr == nullptr) {
            continue;
        }
        InterfaceEntry entry;
        entry.name = a->ifa_name;
        entry.up = (a->ifa_flags & IFF_UP) != 0;
        entry.running = (a->ifa_flags & IFF_RUNNING) != 0;
        entry.linkActive = (a->ifa_flags & kLowerUp) != 0;
        if (a->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
            // The copy below takes six bytes, so an entry with a shorter hardware address is left
            // out.
            if (link->sll_halen < 6) {
                continue;
            }
            entry.family = InterfaceEntry::Family::Link;
            std::memcpy(entry.mac.data(), link->sll_addr, 6);
        } else if (a->ifa_addr->sa_family == AF_INET) {
            entry.family = InterfaceEntry::Family::IPv4;
            entry.address = ipv4Bytes(a->ifa_addr);
            entry.netmask = ipv4Bytes(a->ifa_netmask);
        } else {
            continue;
        }
        table.push_back(entry);
    }
    freeifaddrs(list);
    return table;
}

} // namespace

std::vector<InterfaceEntry> interfaceTable()
{
    {
        std::lock_guard<std::mutex> guard(tableLock());
        if (fakeTable()) {
            return *fakeTable();
        }
    }
    return hostTable();
}

// An empty vector is still a substitute: interfaceTable then returns no entries instead of the
// host's.
void setFakeInterfaceTable(std::optional<std::vector<InterfaceEntry>> table)
{
    std::lock_guard<std::mutex> guard(tableLock());
    fakeTable() = std::move(table);
}

} // namespace Platform
