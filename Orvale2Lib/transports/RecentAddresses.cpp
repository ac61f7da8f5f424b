/*
 * Pairs a time-ordered list with a hash map of iterators into it, changed together, so no lookup
 * or removal scans.
 */
#include "transports/RecentAddresses.h"

#include <iterator>

namespace OV2 {

RecentAddresses::RecentAddresses(size_t capacity_) : capacity(capacity_ > 0 ? capacity_ : 1) {}

void RecentAddresses::note(const std::string& address, Clock::time_point at, Clock::time_point since)
{
    const auto found = byAddress.find(address);
    if (found != byAddress.end()) {
        noted.erase(found->second);
        byAddress.erase(found);
    }
    while (!noted.empty() && (noted.front().second < since || noted.size() >= capacity)) {
        // Comes before pop_front, which destroys the string used as the key here.
        byAddress.erase(noted.front().first);
        noted.pop_front();
    }
    // Times come in order from one clock, so the newest goes last.
    noted.emplace_back(address, at);
    byAddress.emplace(address, std::prev(noted.end()));
}

bool RecentAddresses::contains(const std::string& address, Clock::time_point since) const
{
    const auto found = byAddress.find(address);
    // Only note drops old entries, so one found here may still predate since.
    return found != byAddress.end() && found->second->second >= since;
}

} // namespace OV2
