#ifndef OV2_LOGINTHROTTLE_H
#define OV2_LOGINTHROTTLE_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>

namespace OV2 {

// Keeps password guessing slow: the logins of one peer address, over any
// number of connections and datagrams, are checked one at a time and in the
// order they came, and a refused one is answered only a wait after its
// check, before which no other login of that address is checked. A login
// that succeeds is answered at once and leaves no wait behind. Nobody waits
// while holding the model lock: the transports wait here, between the lines
// they run.
//
// Each address keeps its own line of waiters, and only the first of them is
// woken when its turn may have come: a refused login of one address wakes no
// waiter of another, and a waiter sleeps until its own time.
//
// A login is checked between begin (or tryBegin) and end. Every member may be
// called from any thread.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;
    // Addresses followed at once, at most; past them (addresses that a
    // sender of datagrams may make up), the others share one entry.
    static constexpr size_t MAX_ADDRESSES = 4096;

    // A place in the line of an address's logins, for a caller that does not
    // block (see tryBegin). Empty until tryBegin gives it a place.
    struct Ticket {
        uint64_t id = 0;
        std::string key;
    };
    // Tells a ticket's holder that its turn may have come. Called with the
    // throttle's lock held: it only hands the news on.
    using Wake = std::function<void()>;

    explicit LoginThrottle(Clock::duration wait);
    LoginThrottle(const LoginThrottle&) = delete;
    LoginThrottle& operator=(const LoginThrottle&) = delete;

    void setWait(Clock::duration wait);

    // Waits in the address's line until a login of it may be checked, and
    // marks it being checked under key, which end is given. False when
    // abandoned became true meanwhile (looked at whenever interrupt is
    // called for the address): nothing is then marked.
    bool begin(const std::string& address, const std::function<bool()>& abandoned, std::string& key);
    // The same without waiting: the first call takes a place in the line for
    // the ticket (unless the login may be checked at once), later calls with
    // the ticket keep it. False while it is not the ticket's turn, with the
    // time to ask again: Clock::time_point::max() until wake is called.
    bool tryBegin(const std::string& address, Ticket& ticket, const Wake& wake, Clock::time_point& retryAt,
                  std::string& key);
    // Gives the ticket's place up (an empty ticket has none).
    void leave(Ticket& ticket);
    // Ends the check begun under the key; returns when its answer may go:
    // now for a login that succeeded, a wait from now for a refused one.
    Clock::time_point end(const std::string& key, bool refused);
    // Waits, after the check under key, until the time, or until abandoned
    // is true; false in that case.
    bool waitUntil(const std::string& key, Clock::time_point time, const std::function<bool()>& abandoned);
    // Wakes the waiters of the address to look at their abandoned condition.
    void interrupt(const std::string& address);

    // Whether a refused login of the address holds its logins back now (or
    // one is being checked or waits): the address is guessing.
    bool isHeldBack(const std::string& address);

    // Addresses followed now, and the callers in the line of an address's
    // logins (for tests).
    size_t addressCount();
    size_t lineLength(const std::string& address);

private:
    // One caller in an address's line: a blocked thread, or a ticket's holder.
    struct Place {
        std::condition_variable* sleeper = nullptr;
        uint64_t ticket = 0;
        Wake wake;
    };
    struct Entry {
        bool checking = false;
        // No login of the address is checked before this time.
        Clock::time_point refusedUntil;
        // Callers waiting for their check, in the order they came.
        std::list<Place> line;
        // Threads waiting for their answer's time.
        std::list<std::condition_variable*> answering;
    };

    // With mutex held: the key of the address's entry, which exists.
    const std::string& keyLocked(const std::string& address);
    // With mutex held: forgets the addresses that hold nobody back.
    void pruneLocked(Clock::time_point now);
    // With mutex held: the first of the line may have its turn now.
    static void wakeFirstLocked(Entry& entry);
    static void wakeAllLocked(Entry& entry);
    static bool mayCheckNow(const Entry& entry, Clock::time_point now);

    std::mutex mutex;
    Clock::duration wait;
    std::map<std::string, Entry> entries;
    uint64_t lastTicket = 0;
};

} // namespace OV2

#endif
