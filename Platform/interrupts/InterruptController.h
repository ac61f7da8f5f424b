#ifndef PLATFORM_INTERRUPTCONTROLLER_H
#define PLATFORM_INTERRUPTCONTROLLER_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

namespace Platform {

// The board's interrupt lines as a thread sees them through the RTOS calls
// below. An attached interrupt is masked when it is delivered and stays masked
// until the thread unmasks it; a line raised meanwhile is delivered after the
// unmask. Detaching wakes a waiting thread with a failure, so a closing port
// can end its receive thread.
class InterruptController {
public:
    // Attaches a waiter to the line; the id, or -1 when attaching is refused.
    int attach(int irq);
    // Blocks until the line is delivered (0) or the attachment is detached or
    // unknown (-1).
    int wait(int id);
    int unmask(int irq, int id);
    int detach(int id);

    // Board side: a peripheral asserts the line.
    void raise(int irq);

    // For the simulated peers: true once a thread waits on the line with
    // nothing pending, i.e. it has finished handling the last delivery.
    bool waitForIdleWaiter(int irq, std::chrono::milliseconds timeout);
    // The same, now, without waiting.
    bool hasIdleWaiter(int irq);
    // For the simulated peers: a hook run on a waiting thread each time it
    // comes back to wait on the line with nothing to deliver, before it
    // sleeps, outside the controller's lock. A peer that paces its lines by
    // its host's receive thread applies its next change from here, so that
    // thread handles it at once instead of being woken by another thread.
    // The token, for removeIdleHook, which returns once no call of the hook
    // is running (so its owner may then go).
    int addIdleHook(int irq, std::function<void()> hook);
    void removeIdleHook(int token);
    // For the simulated peers: the hooks of the line have new work. A thread
    // waiting on the line with nothing to deliver runs them again at once
    // (woken if it sleeps); one that is busy runs them when it comes back to
    // wait. The peer's next change is thus always applied by the waiting
    // thread itself, never by the thread that queued it, which may hold
    // locks of its own that the waiting thread would then wait for.
    void runIdleHooksSoon(int irq);
    // A peripheral that raises a line on a schedule of its own (the timer's
    // tick) without a thread of its own: a thread waiting on the line sleeps
    // until due() and then asks fire(), which brings the peripheral up to
    // date and says whether the line is raised. Both are called with the
    // controller's lock held and must not call back into it. Empty
    // functions remove the schedule.
    struct Schedule {
        std::function<std::chrono::steady_clock::time_point()> due;
        std::function<bool()> fire;
    };
    void setSchedule(int irq, Schedule schedule);
    // The peripheral's due() changed without a call of fire(): a waiting
    // thread asks it again. due() may give time_point::max() for "not until
    // the next change".
    void scheduleChanged();
    // True while some thread is attached to the line.
    bool hasAttachment(int irq) const;
    // Test hook: make the next attaches fail.
    void refuseAttach(bool refuse);
    // Power-on state: no attachments (waiters are woken with a failure).
    void reset();

private:
    struct Attachment {
        int irq = 0;
        bool pending = false;
        bool masked = false;
        bool waiting = false;
        bool hooksDue = false; // the idle hooks run before the thread sleeps
    };
    struct IdleHook {
        int irq = 0;
        std::function<void()> hook;
    };
    bool idleWaiterLocked(int irq) const;
    void raiseLocked(int irq);
    void markPendingLocked(int irq);
    void runIdleHooks(std::unique_lock<std::mutex>& guard, int irq);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<int, Attachment> m_attachments;
    int m_nextId = 1;
    bool m_refuse = false;
    std::map<int, IdleHook> m_idleHooks;
    std::map<int, Schedule> m_schedules;
    int m_nextHook = 1;
    int m_hookCalls = 0;
};

// The RTOS's call shapes, on the board's one interrupt controller.
int InterruptAttachEvent(int irq);
int InterruptWait(int id);
int InterruptUnmask(int irq, int id);
int InterruptDetach(int id);

} // namespace Platform

#endif
