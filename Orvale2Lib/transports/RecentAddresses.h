#ifndef OV2_RECENTADDRESSES_H
#define OV2_RECENTADDRESSES_H

#include <chrono>
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace OV2 {

// The peer addresses noted lately, each with the last time it was noted. At
// most a bound of them are kept: past it the one noted longest ago is
// forgotten first, so addresses that a client may make up by the thousand
// cost a fixed amount of memory. Not thread-safe: its owner's lock guards it.
class RecentAddresses {
public:
    using Clock = std::chrono::steady_clock;

    explicit RecentAddresses(size_t capacity);
    RecentAddresses(const RecentAddresses&) = delete;
    RecentAddresses& operator=(const RecentAddresses&) = delete;

    // Notes the address at the time (the latest of the times it was noted),
    // and forgets the addresses last noted before since.
    void note(const std::string& address, Clock::time_point at, Clock::time_point since);
    // Whether the address was last noted at since or later.
    bool contains(const std::string& address, Clock::time_point since) const;
    size_t size() const { return byAddress.size(); }

private:
    using Noted = std::list<std::pair<std::string, Clock::time_point>>;

    size_t capacity;
    // Oldest first.
    Noted noted;
    std::unordered_map<std::string, Noted::iterator> byAddress;
};

} // namespace OV2

#endif
