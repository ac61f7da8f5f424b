// The login throttle's lines: one per address, served in the order the
// logins came, each waiter woken only when its own turn may have come.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ThreadWakeUps.h"
#include "threads/ThreadName.h"
#include "transports/LoginThrottle.h"

namespace OV2::test {
namespace {

using namespace std::chrono_literals;
using Clock = LoginThrottle::Clock;

// Waits until another thread makes the condition true.
template <class Condition> bool comesTrue(Condition condition, std::chrono::milliseconds limit = 30s)
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

const std::function<bool()> neverAbandoned = [] { return false; };

// A thread that waits in the line of an address's logins and, once its
// login may be checked, hands the check's key to checked.
class LineWaiter {
public:
    using Checked = std::function<void(const std::string& key)>;

    LineWaiter(LoginThrottle& throttle_, std::string address_, Checked checked, const char* name = "line-waiter")
        : throttle(throttle_), address(std::move(address_)), thread([this, checked, name] {
              Platform::nameThread(name);
              std::string key;
              if (throttle.begin(address, [this] { return givenUp.load(); }, key)) {
                  began = true;
                  checked(key);
              }
              done = true;
          })
    {
    }
    ~LineWaiter()
    {
        giveUp();
        thread.join();
    }
    LineWaiter(const LineWaiter&) = delete;
    LineWaiter& operator=(const LineWaiter&) = delete;

    void giveUp()
    {
        givenUp = true;
        throttle.interrupt(address);
    }

    LoginThrottle& throttle;
    const std::string address;
    std::atomic<bool> givenUp{false};
    std::atomic<bool> began{false};
    std::atomic<bool> done{false};

private:
    std::thread thread;
};

// Twelve logins of one address come while one is being checked: eleven
// threads, and a ticket of a caller that does not block (as a datagram's)
// seventh. Each is checked in its turn, the ticket's holder is woken for
// its own, and those behind it wait for it.
TEST(LoginThrottle, TheLoginsOfOneAddressAreCheckedInTheOrderTheyCame)
{
    LoginThrottle throttle(1h);
    const std::string address = "10.0.0.1";
    std::string running;
    ASSERT_TRUE(throttle.begin(address, neverAbandoned, running));

    std::mutex orderMutex;
    std::vector<int> order;
    const auto checkedAs = [&](int number) {
        return [&, number](const std::string& key) {
            {
                std::lock_guard<std::mutex> lock(orderMutex);
                order.push_back(number);
            }
            throttle.end(key, false);
        };
    };
    const auto checkedSoFar = [&] {
        std::lock_guard<std::mutex> lock(orderMutex);
        return order;
    };
    const int ticketNumber = 7;
    LoginThrottle::Ticket ticket;
    std::atomic<int> wakes{0};
    const LoginThrottle::Wake wake = [&wakes] { ++wakes; };
    Clock::time_point retryAt;
    std::string key;
    std::vector<std::unique_ptr<LineWaiter>> waiters;
    for (int number = 1; number <= 12; ++number) {
        if (number == ticketNumber) {
            ASSERT_FALSE(throttle.tryBegin(address, ticket, wake, retryAt, key));
            EXPECT_EQ(Clock::time_point::max(), retryAt) << "not first: it waits to be woken";
        } else {
            waiters.push_back(std::make_unique<LineWaiter>(throttle, address, checkedAs(number)));
        }
        ASSERT_TRUE(comesTrue([&] { return throttle.lineLength(address) == static_cast<size_t>(number); })) << number;
    }

    throttle.end(running, false);
    ASSERT_TRUE(comesTrue([&] { return wakes.load() > 0; }));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), checkedSoFar());
    EXPECT_EQ(6u, throttle.lineLength(address)) << "the ticket and those behind it";
    ASSERT_TRUE(throttle.tryBegin(address, ticket, wake, retryAt, key));
    checkedAs(ticketNumber)(key);
    ASSERT_TRUE(comesTrue([&] { return checkedSoFar().size() == 12; }));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), checkedSoFar());
}

// While an address waits for an hour after a refusal, refused logins of
// another address come and go: the first waiter sleeps until its time, the
// others until the one before them is done, and none of them is woken.
TEST(LoginThrottle, ARefusalWakesNoWaiterOfAnotherAddress)
{
    LoginThrottle throttle(1h);
    const std::string held = "10.0.0.1";
    std::string key;
    ASSERT_TRUE(throttle.begin(held, neverAbandoned, key));
    throttle.end(key, true);
    std::vector<std::unique_ptr<LineWaiter>> waiters;
    for (size_t i = 1; i <= 4; ++i) {
        waiters.push_back(std::make_unique<LineWaiter>(throttle, held, [](const std::string&) {}, "held-waiter"));
        ASSERT_TRUE(comesTrue([&] { return throttle.lineLength(held) == i; }));
    }
    const long before = Platform::test::wakeUpsOfThread("held-waiter");
    ASSERT_GE(before, 0);

    throttle.setWait(0ms);
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(throttle.begin("10.0.0.2", neverAbandoned, key)) << i;
        throttle.end(key, true);
    }
    // Long enough for a waiter that looks at the time now and then to show.
    std::this_thread::sleep_for(1s);
    EXPECT_LE(Platform::test::wakeUpsOfThread("held-waiter") - before, 2);
    for (const auto& waiter : waiters)
        EXPECT_FALSE(waiter->began);
}

// The first of a line that gives up (a console that ends, a datagram that
// is dropped) hands the turn on to the next.
TEST(LoginThrottle, TheFirstOfALineThatGivesUpHandsTheTurnOn)
{
    for (const bool ticketFirst : {false, true}) {
        SCOPED_TRACE(ticketFirst ? "a ticket leaves" : "a waiting thread gives up");
        LoginThrottle throttle(200ms);
        const std::string address = "10.0.0.1";
        std::string key;
        ASSERT_TRUE(throttle.begin(address, neverAbandoned, key));
        throttle.end(key, true);
        LoginThrottle::Ticket ticket;
        std::unique_ptr<LineWaiter> first;
        if (ticketFirst) {
            Clock::time_point retryAt;
            ASSERT_FALSE(throttle.tryBegin(address, ticket, [] {}, retryAt, key));
        } else {
            first = std::make_unique<LineWaiter>(throttle, address, [](const std::string&) {});
        }
        ASSERT_TRUE(comesTrue([&] { return throttle.lineLength(address) == 1; }));
        LineWaiter next(throttle, address, [&throttle](const std::string& checked) { throttle.end(checked, false); });
        ASSERT_TRUE(comesTrue([&] { return throttle.lineLength(address) == 2; }));

        if (ticketFirst) {
            throttle.leave(ticket);
        } else {
            first->giveUp();
            ASSERT_TRUE(comesTrue([&] { return first->done.load(); }));
            EXPECT_FALSE(first->began);
        }
        EXPECT_TRUE(comesTrue([&] { return next.began.load(); }));
    }
}

// A login that comes once the refusal wait has passed, while the first of
// the line (a datagram's ticket whose holder has not asked again yet) has not
// taken its turn, waits behind it, whether it blocks or holds a ticket.
TEST(LoginThrottle, ALoginAfterTheWaitStillWaitsForTheFirstOfTheLine)
{
    for (const bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "a connection's login" : "a datagram's login");
        LoginThrottle throttle(100ms);
        const std::string address = "10.0.0.1";
        std::string key;
        ASSERT_TRUE(throttle.begin(address, neverAbandoned, key));
        throttle.end(key, true);
        LoginThrottle::Ticket first;
        Clock::time_point retryAt;
        ASSERT_FALSE(throttle.tryBegin(address, first, [] {}, retryAt, key));
        std::this_thread::sleep_until(retryAt + 10ms);

        std::unique_ptr<LineWaiter> late;
        LoginThrottle::Ticket lateTicket;
        if (blocking) {
            late = std::make_unique<LineWaiter>(throttle, address,
                                                [&throttle](const std::string& checked) { throttle.end(checked, false); });
            ASSERT_TRUE(comesTrue([&] { return throttle.lineLength(address) == 2 || late->began; }));
            EXPECT_FALSE(late->began) << "checked ahead of the first of the line";
        } else {
            EXPECT_FALSE(throttle.tryBegin(address, lateTicket, [] {}, retryAt, key))
                << "checked ahead of the first of the line";
            EXPECT_EQ(Clock::time_point::max(), retryAt) << "not first: it waits to be woken";
        }
        ASSERT_EQ(2u, throttle.lineLength(address));

        ASSERT_TRUE(throttle.tryBegin(address, first, [] {}, retryAt, key)) << "the first's turn";
        throttle.end(key, false);
        if (blocking) {
            EXPECT_TRUE(comesTrue([&] { return late->began.load(); }));
        } else {
            ASSERT_TRUE(throttle.tryBegin(address, lateTicket, [] {}, retryAt, key));
            throttle.end(key, false);
        }
    }
}

// Past MAX_ADDRESSES a new address's logins wait in the entry the others
// past it share: one waiting there through an hour's refusal wait ends
// promptly when its connection goes.
TEST(LoginThrottle, AWaiterInTheSharedEntryEndsWhenItsConnectionGoes)
{
    LoginThrottle throttle(1h);
    std::string key;
    for (size_t i = 0; i < LoginThrottle::MAX_ADDRESSES; ++i) {
        const std::string address = "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        ASSERT_TRUE(throttle.begin(address, neverAbandoned, key)) << address;
        throttle.end(key, true);
    }
    ASSERT_TRUE(throttle.begin("192.168.0.1", neverAbandoned, key));
    throttle.end(key, true);
    const std::string shared = key;
    ASSERT_EQ(LoginThrottle::MAX_ADDRESSES + 1, throttle.addressCount());

    const std::string address = "192.168.0.2";
    LineWaiter waiter(throttle, address, [](const std::string&) {});
    ASSERT_TRUE(comesTrue([&] { return throttle.lineLength(shared) == 1; }));
    waiter.giveUp();
    EXPECT_TRUE(comesTrue([&] { return waiter.done.load(); })) << "still waiting after its connection went";
    EXPECT_FALSE(waiter.began);
    // Ends the wait however the check above went.
    throttle.interrupt(shared);
}

// Past MAX_ADDRESSES the new addresses share one entry and so one wait: a
// right login from a new address then waits its turn behind the logins of
// the other new addresses. A ticket keeps its place while the table is
// pruned.
TEST(LoginThrottle, AddressesPastTheBoundShareOneWait)
{
    LoginThrottle throttle(50ms);
    Clock::time_point retryAt;
    std::string key;
    // A datagram's login waits first in its line, its time come, when the
    // table fills.
    const std::string waiting = "10.1.0.1";
    ASSERT_TRUE(throttle.begin(waiting, neverAbandoned, key));
    throttle.end(key, true);
    LoginThrottle::Ticket ticket;
    ASSERT_FALSE(throttle.tryBegin(waiting, ticket, [] {}, retryAt, key));
    std::this_thread::sleep_until(retryAt);

    throttle.setWait(1h);
    for (size_t i = 1; i < LoginThrottle::MAX_ADDRESSES; ++i) {
        const std::string address = "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        LoginThrottle::Ticket unused;
        ASSERT_TRUE(throttle.tryBegin(address, unused, nullptr, retryAt, key)) << address;
        throttle.end(key, true);
        LoginThrottle::Ticket refused;
        ASSERT_FALSE(throttle.tryBegin(address, refused, nullptr, retryAt, key)) << address;
        throttle.leave(refused);
    }
    // Past the bound the first new address is checked, and refused ...
    LoginThrottle::Ticket unused;
    ASSERT_TRUE(throttle.tryBegin("192.168.0.1", unused, nullptr, retryAt, key));
    throttle.end(key, true);
    // ... and every other new one waits for the same turn.
    const auto now = Clock::now();
    LoginThrottle::Ticket shared;
    EXPECT_FALSE(throttle.tryBegin("192.168.0.2", shared, nullptr, retryAt, key));
    EXPECT_GT(retryAt, now + std::chrono::minutes(59));
    throttle.leave(shared);
    EXPECT_EQ(LoginThrottle::MAX_ADDRESSES + 1, throttle.addressCount());

    ASSERT_TRUE(throttle.tryBegin(waiting, ticket, [] {}, retryAt, key)) << "the ticket's place was kept";
    throttle.end(key, false);
}

} // namespace
} // namespace OV2::test
