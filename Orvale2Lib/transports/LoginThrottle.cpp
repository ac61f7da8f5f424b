/*
 * Keeps one entry per address in a map under one mutex, and grants a check by setting the entry's
 * checking flag, which end clears. A caller that cannot start at once stands in the entry's line:
 * a thread in begin sleeps on its own condition, a ticket's holder in tryBegin is told through its
 * wake function. After a refusal end moves refusedUntil on, then wakes the first of the line,
 * which looks again for itself. A granted check must be ended with the key it was given, which may
 * name the shared entry and not the address.
 */
#include "transports/LoginThrottle.h"

#include <algorithm>

namespace OV2 {

namespace {

// The entry shared by the addresses past MAX_ADDRESSES.
const char* const kOtherAddresses = "*";

} // namespace

LoginThrottle::LoginThrottle(Clock::duration wait_) : wait(wait_) {}

void LoginThrottle::setWait(Clock::duration wait_)
{
    // Refusals already made keep their time; only later ones use the new wait.
    std::lock_guard<std::mutex> lock(mutex);
    wait = wait_;
}

const std::string& LoginThrottle::keyLocked(const std::string& address)
{
    auto found = entries.find(address);
    if (found != entries.end())
        return found->first;
    // Entries are dropped here only when the table is full. If none can go, a new address gets the
    // shared entry, which may be the 4097th; for the next such address emplace returns it
    // unchanged.
    if (entries.size() >= MAX_ADDRESSES)
        pruneLocked(Clock::now());
    const std::string& key = entries.size() >= MAX_ADDRESSES ? std::string(kOtherAddresses) : address;
    return entries.emplace(key, Entry()).first->first;
}

void LoginThrottle::pruneLocked(Clock::time_point now)
{
    for (auto it = entries.begin(); it != entries.end();) {
        const Entry& entry = it->second;
        // An entry that still holds logins back or keeps their order must stay.
        if (!entry.checking && entry.refusedUntil <= now && entry.line.empty())
            it = entries.erase(it);
        else
            ++it;
    }
}

bool LoginThrottle::mayCheckNow(const Entry& entry, Clock::time_point now)
{
    return !entry.checking && entry.refusedUntil <= now;
}

void LoginThrottle::wakeFirstLocked(Entry& entry)
{
    if (entry.line.empty() || entry.checking)
        return;
    Place& first = entry.line.front();
    if (first.sleeper != nullptr)
        first.sleeper->notify_one();
    else if (first.wake)
        first.wake();
}

void LoginThrottle::wakeAllLocked(Entry& entry)
{
    // Ticket holders have no abandoned condition to look at, so they are passed over.
    for (Place& place : entry.line) {
        if (place.sleeper != nullptr)
            place.sleeper->notify_one();
    }
    for (std::condition_variable* sleeper : entry.answering)
        sleeper->notify_one();
}

bool LoginThrottle::begin(const std::string& address, const std::function<bool()>& abandoned, std::string& key)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (abandoned())
        return false;
    const std::string& found = keyLocked(address);
    // Not forgotten while its line holds this caller.
    Entry& entry = entries[found];
    // The line must be empty too, or a newcomer would overtake those waiting when the time has
    // just passed.
    if (entry.line.empty() && mayCheckNow(entry, Clock::now())) {
        entry.checking = true;
        key = found;
        return true;
    }
    std::condition_variable sleeper;
    const auto place = entry.line.insert(entry.line.end(), Place{&sleeper, 0, nullptr});
    for (;;) {
        if (abandoned()) {
            const bool first = place == entry.line.begin();
            entry.line.erase(place);
            // The next one sleeps without a deadline until it is in front, so it must be told that
            // it now is.
            if (first)
                wakeFirstLocked(entry);
            return false;
        }
        if (place != entry.line.begin() || entry.checking) {
            // Woken by the check before it, or by the one in front leaving.
            sleeper.wait(lock);
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (entry.refusedUntil <= now) {
            entry.line.erase(place);
            entry.checking = true;
            key = found;
            return true;
        }
        // Only the first in line sleeps until a time: after a refusal at 10 s with a wait of 3 s
        // it wakes at 13 s, and looks again because a wake-up may come early.
        sleeper.wait_until(lock, entry.refusedUntil);
    }
}

bool LoginThrottle::tryBegin(const std::string& address, Ticket& ticket, const Wake& wake, Clock::time_point& retryAt,
                             std::string& key)
{
    std::lock_guard<std::mutex> lock(mutex);
    const Clock::time_point now = Clock::now();
    if (ticket.id == 0) {
        const std::string& found = keyLocked(address);
        Entry& entry = entries[found];
        if (entry.line.empty() && mayCheckNow(entry, now)) {
            entry.checking = true;
            key = found;
            return true;
        }
        // The first id is 1: 0 means an empty ticket, and the places of blocked threads carry 0
        // too.
        ticket.id = ++lastTicket;
        ticket.key = found;
        entry.line.push_back(Place{nullptr, ticket.id, wake});
        // Alone in line with no check running, the ticket has no end or leave before it that would
        // call wake, so the caller gets the time itself.
        retryAt = entry.line.size() == 1 && !entry.checking ? entry.refusedUntil : Clock::time_point::max();
        return false;
    }
    // Not forgotten while its line holds the ticket.
    Entry& entry = entries[ticket.key];
    if (entry.line.front().ticket != ticket.id || entry.checking) {
        retryAt = Clock::time_point::max();
        return false;
    }
    if (entry.refusedUntil > now) {
        retryAt = entry.refusedUntil;
        return false;
    }
    entry.line.pop_front();
    entry.checking = true;
    key = ticket.key;
    // Emptied, so a later leave does nothing and the next tryBegin starts anew.
    ticket = Ticket();
    return true;
}

void LoginThrottle::leave(Ticket& ticket)
{
    if (ticket.id == 0)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    Entry& entry = entries[ticket.key];
    const auto place = std::find_if(entry.line.begin(), entry.line.end(),
                                    [&ticket](const Place& candidate) { return candidate.ticket == ticket.id; });
    if (place != entry.line.end()) {
        const bool first = place == entry.line.begin();
        entry.line.erase(place);
        if (first)
            wakeFirstLocked(entry);
    }
    ticket = Ticket();
}

LoginThrottle::Clock::time_point LoginThrottle::end(const std::string& key, bool refused)
{
    // Read before locking, so time spent on getting the mutex counts towards the wait.
    Clock::time_point answerAt = Clock::now();
    std::lock_guard<std::mutex> lock(mutex);
    // Never forgotten while being checked.
    Entry& entry = entries[key];
    // Cleared before wakeFirstLocked, which does nothing while a check runs.
    entry.checking = false;
    if (refused) {
        answerAt += wait;
        entry.refusedUntil = answerAt;
    }
    // The next of the line learns its time (at once after a success).
    wakeFirstLocked(entry);
    if (!refused && entries.size() > 1)
        pruneLocked(answerAt);
    return answerAt;
}

bool LoginThrottle::waitUntil(const std::string& key, Clock::time_point time, const std::function<bool()>& abandoned)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (abandoned())
        return false;
    if (Clock::now() >= time)
        return true;
    // Listed where interrupt finds it. The entry may be forgotten once the
    // time has passed, before this thread runs again: looked up anew then.
    std::condition_variable sleeper;
    entries[key].answering.push_back(&sleeper);
    bool reached = true;
    for (;;) {
        // Looked at before the time, so the result is false when both have come.
        if (abandoned()) {
            reached = false;
            break;
        }
        if (Clock::now() >= time)
            break;
        sleeper.wait_until(lock, time);
    }
    const auto found = entries.find(key);
    // The pointer must leave the list before sleeper is destroyed, or interrupt would notify a
    // dead condition.
    if (found != entries.end())
        found->second.answering.remove(&sleeper);
    return reached;
}

void LoginThrottle::interrupt(const std::string& address)
{
    std::lock_guard<std::mutex> lock(mutex);
    // A waiter of the address may stand in the shared entry, if the table
    // was full when it came.
    for (const std::string& key : {address, std::string(kOtherAddresses)}) {
        auto found = entries.find(key);
        if (found != entries.end())
            wakeAllLocked(found->second);
    }
}

bool LoginThrottle::isHeldBack(const std::string& address)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto found = entries.find(address);
    // With a full table an unknown address is judged by the shared entry, and none is added for
    // it.
    if (found == entries.end() && entries.size() >= MAX_ADDRESSES)
        found = entries.find(kOtherAddresses);
    if (found == entries.end())
        return false;
    const Entry& entry = found->second;
    return entry.checking || !entry.line.empty() || entry.refusedUntil > Clock::now();
}

size_t LoginThrottle::addressCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return entries.size();
}

size_t LoginThrottle::lineLength(const std::string& address)
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = entries.find(address);
    return found == entries.end() ? 0 : found->second.line.size();
}

} // namespace OV2
