#ifndef OV2_LOGINTHROTTLE_H
#define OV2_LOGINTHROTTLE_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace OV2 {

// Keeps password guessing slow: the logins of one peer address, over any
// number of connections and datagrams, are checked one at a time, and a
// refused one is answered only a wait after its check, before which no other
// login of that address is checked. A login that succeeds is answered at once
// and leaves no wait behind. Nobody waits while holding the model lock: the
// transports wait here, between the lines they run.
//
// A login is checked between begin (or tryBegin) and end. Every member may be
// called from any thread.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;
    // Addresses followed at once, at most; past them (addresses that a
    // sender of datagrams may make up), the others share one entry.
    static constexpr size_t MAX_ADDRESSES = 4096;

    explicit LoginThrottle(Clock::duration wait);
    LoginThrottle(const LoginThrottle&) = delete;
    LoginThrottle& operator=(const LoginThrottle&) = delete;

    void setWait(Clock::duration wait);

    // Waits until a login of the address may be checked, and marks it being
    // checked under key, which end is given. False when abandoned became
    // true meanwhile (looked at whenever interrupt is called): nothing is
    // then marked.
    bool begin(const std::string& address, const std::function<bool()>& abandoned, std::string& key);
    // The same without waiting: false, with the time to ask again, when a
    // login of the address may not be checked yet.
    bool tryBegin(const std::string& address, Clock::time_point& retryAt, std::string& key);
    // Ends the check begun under the key; returns when its answer may go:
    // now for a login that succeeded, a wait from now for a refused one.
    Clock::time_point end(const std::string& key, bool refused);
    // Waits until the time, or until abandoned is true; false in that case.
    bool waitUntil(Clock::time_point time, const std::function<bool()>& abandoned);
    // Wakes every waiter to look at its abandoned condition.
    void interrupt();

    // Addresses followed now (for tests).
    size_t addressCount();

private:
    struct Entry {
        bool checking = false;
        // No login of the address is checked before this time.
        Clock::time_point refusedUntil;
    };

    // With mutex held: the key of the address's entry, which exists.
    const std::string& keyLocked(const std::string& address);
    // With mutex held: forgets the addresses that hold nobody back.
    void pruneLocked(Clock::time_point now);

    std::mutex mutex;
    std::condition_variable changed;
    Clock::duration wait;
    std::map<std::string, Entry> entries;
};

} // namespace OV2

#endif
