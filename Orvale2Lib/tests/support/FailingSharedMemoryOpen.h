#ifndef OV2_TESTS_FAILINGSHAREDMEMORYOPEN_H
#define OV2_TESTS_FAILINGSHAREDMEMORYOPEN_H

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <vector>

#include "shm/SharedMemory.h"

namespace OV2::test {

// While it lives, the opens of shared-memory names that hold the text and are
// of the kind (a look at a name, or a creation) fail with the error, as many
// times as armed; every other open goes to the system. Armed with no
// failures, it only counts the opens of its kind.
class FailingSharedMemoryOpen {
public:
    enum class Kind { Look, Create };

    FailingSharedMemoryOpen(std::string text, Kind kind, int error = EMFILE)
        : m_state(std::make_shared<State>(std::move(text), kind, error))
    {
        // The state goes with the hook: a thread that took the hook just
        // before it was removed still finds it.
        Platform::setSharedMemoryOpenHook(
            [state = m_state](const char* name, int flags, mode_t mode) { return state->open(name, flags, mode); });
    }
    FailingSharedMemoryOpen(const FailingSharedMemoryOpen&) = delete;
    FailingSharedMemoryOpen& operator=(const FailingSharedMemoryOpen&) = delete;
    ~FailingSharedMemoryOpen() { Platform::setSharedMemoryOpenHook(nullptr); }

    // The next count opens of the kind fail.
    void arm(int count) { m_state->left = count; }
    int failed() const { return m_state->failed; }
    int seen() const { return m_state->seen; }
    // When each failure was given, in order.
    std::vector<std::chrono::steady_clock::time_point> failureTimes() const
    {
        std::lock_guard<std::mutex> guard(m_state->timesLock);
        return m_state->times;
    }

private:
    struct State {
        State(std::string text_, Kind kind_, int error_) : text(std::move(text_)), kind(kind_), error(error_) {}

        int open(const char* name, int flags, mode_t mode)
        {
            if (std::string(name).find(text) != std::string::npos && isOfKind(flags)) {
                ++seen;
                int before = left.load();
                while (before > 0 && !left.compare_exchange_weak(before, before - 1)) {
                }
                if (before > 0) {
                    {
                        std::lock_guard<std::mutex> guard(timesLock);
                        times.push_back(std::chrono::steady_clock::now());
                    }
                    ++failed;
                    errno = error;
                    return -1;
                }
            }
            return ::shm_open(name, flags, mode);
        }

        bool isOfKind(int flags) const
        {
            const bool creates = (flags & O_CREAT) != 0;
            const bool looks = (flags & O_ACCMODE) == O_RDONLY && !creates;
            return kind == Kind::Create ? creates : looks;
        }

        const std::string text;
        const Kind kind;
        const int error;
        std::atomic<int> left{0};
        std::atomic<int> failed{0};
        std::atomic<int> seen{0};
        mutable std::mutex timesLock;
        std::vector<std::chrono::steady_clock::time_point> times;
    };

    std::shared_ptr<State> m_state;
};

} // namespace OV2::test

#endif
