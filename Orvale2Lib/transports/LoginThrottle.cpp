#include "transports/LoginThrottle.h"

namespace OV2 {

namespace {

// The entry shared by the addresses past MAX_ADDRESSES.
const char* const kOtherAddresses = "*";
// How soon a caller that may not wait asks again while another login of its
// address is being checked (a check takes a line's time).
constexpr std::chrono::milliseconds CHECK_RETRY(10);
// How often a waiter looks at its abandoned condition without being woken.
constexpr std::chrono::milliseconds POLL(100);

} // namespace

LoginThrottle::LoginThrottle(Clock::duration wait_) : wait(wait_) {}

void LoginThrottle::setWait(Clock::duration wait_)
{
    std::lock_guard<std::mutex> lock(mutex);
    wait = wait_;
}

const std::string& LoginThrottle::keyLocked(const std::string& address)
{
    auto found = entries.find(address);
    if (found != entries.end())
        return found->first;
    if (entries.size() >= MAX_ADDRESSES)
        pruneLocked(Clock::now());
    const std::string& key = entries.size() >= MAX_ADDRESSES ? std::string(kOtherAddresses) : address;
    return entries.emplace(key, Entry()).first->first;
}

void LoginThrottle::pruneLocked(Clock::time_point now)
{
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->second.checking && it->second.refusedUntil <= now)
            it = entries.erase(it);
        else
            ++it;
    }
}

bool LoginThrottle::begin(const std::string& address, const std::function<bool()>& abandoned, std::string& key)
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (abandoned())
            return false;
        // Looked up again at every turn: the entry may have been forgotten.
        const std::string& found = keyLocked(address);
        Entry& entry = entries[found];
        const Clock::time_point now = Clock::now();
        if (!entry.checking && entry.refusedUntil <= now) {
            entry.checking = true;
            key = found;
            return true;
        }
        const Clock::time_point until = entry.checking ? now + POLL : std::min(entry.refusedUntil, now + POLL);
        changed.wait_until(lock, until);
    }
}

bool LoginThrottle::tryBegin(const std::string& address, Clock::time_point& retryAt, std::string& key)
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::string& found = keyLocked(address);
    Entry& entry = entries[found];
    const Clock::time_point now = Clock::now();
    if (entry.checking) {
        retryAt = now + CHECK_RETRY;
        return false;
    }
    if (entry.refusedUntil > now) {
        retryAt = entry.refusedUntil;
        return false;
    }
    entry.checking = true;
    key = found;
    return true;
}

LoginThrottle::Clock::time_point LoginThrottle::end(const std::string& key, bool refused)
{
    Clock::time_point answerAt = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Never forgotten while being checked.
        Entry& entry = entries[key];
        entry.checking = false;
        if (refused) {
            answerAt += wait;
            entry.refusedUntil = answerAt;
        } else if (entries.size() > 1) {
            pruneLocked(answerAt);
        }
    }
    changed.notify_all();
    return answerAt;
}

bool LoginThrottle::waitUntil(Clock::time_point time, const std::function<bool()>& abandoned)
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (abandoned())
            return false;
        const Clock::time_point now = Clock::now();
        if (now >= time)
            return true;
        changed.wait_until(lock, std::min(time, now + POLL));
    }
}

void LoginThrottle::interrupt()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
    }
    changed.notify_all();
}

size_t LoginThrottle::addressCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return entries.size();
}

} // namespace OV2
