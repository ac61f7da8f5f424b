#ifndef PLATFORM_TESTS_JOINEDTHREAD_H
#define PLATFORM_TESTS_JOINEDTHREAD_H

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

namespace Platform {
namespace test {

// A test's thread that is joined however the test ends, also when what it
// waits for never comes. Its way out ends the wait it may be stuck in (an
// interrupt detached, a panel stopped): join() gives the thread a while to
// end by itself first; the destructor (a check that returned early) takes
// the way out at once if it has not ended.
class JoinedThread {
public:
    JoinedThread(std::function<void()> body, std::function<void()> wayOut)
        : m_wayOut(std::move(wayOut)), m_thread([this, run = std::move(body)] {
              run();
              m_ended.set_value();
          })
    {
    }
    ~JoinedThread() { join(std::chrono::milliseconds(0)); }
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;

    bool endedWithin(std::chrono::milliseconds timeout) const
    {
        return m_done.wait_for(timeout) == std::future_status::ready;
    }
    // Joins; true when the thread ended by itself within the timeout, before
    // any way out.
    bool join(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        if (!m_thread.joinable())
            return m_byItself;
        m_byItself = endedWithin(timeout);
        if (!m_byItself)
            m_wayOut();
        m_thread.join();
        return m_byItself;
    }

private:
    std::function<void()> m_wayOut;
    std::promise<void> m_ended;
    std::shared_future<void> m_done = m_ended.get_future().share();
    bool m_byItself = false;
    std::thread m_thread;
};

} // namespace test
} // namespace Platform

#endif
