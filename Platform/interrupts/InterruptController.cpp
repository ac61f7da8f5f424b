#include "interrupts/InterruptController.h"

#include <vector>

#include "sim/Board.h"

namespace Platform {

int InterruptController::attach(int irq)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_refuse) {
        return -1;
    }
    const int id = m_nextId++;
    m_attachments[id].irq = irq;
    return id;
}

int InterruptController::wait(int id)
{
    std::unique_lock<std::mutex> guard(m_lock);
    auto found = m_attachments.find(id);
    if (found == m_attachments.end()) {
        return -1;
    }
    found->second.waiting = true;
    found->second.hooksDue = true; // coming back to wait: the peers may go on
    m_changed.notify_all();
    for (;;) {
        found = m_attachments.find(id);
        if (found == m_attachments.end()) {
            return -1;
        }
        Attachment& a = found->second;
        if (a.pending && !a.masked) {
            a.pending = false;
            a.masked = true; // delivered: masked until the thread unmasks it
            a.waiting = false;
            m_changed.notify_all();
            return 0;
        }
        if (a.hooksDue && !a.pending) {
            // Cleared first: new work announced while the hooks run is seen
            // on the next pass, a hook that found nothing to do is not asked
            // again until there is.
            a.hooksDue = false;
            runIdleHooks(guard, a.irq);
            continue;
        }
        const auto scheduled = m_schedules.find(a.irq);
        if (scheduled == m_schedules.end()) {
            m_changed.wait(guard);
            continue;
        }
        // A scheduled line is raised by its waiter once it is due.
        if (scheduled->second.fire()) {
            raiseLocked(a.irq);
            continue;
        }
        const auto due = scheduled->second.due();
        if (due == std::chrono::steady_clock::time_point::max())
            m_changed.wait(guard);
        else
            m_changed.wait_until(guard, due);
    }
}

void InterruptController::runIdleHooksSoon(int irq)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& entry : m_attachments) {
            if (entry.second.irq == irq) {
                entry.second.hooksDue = true;
            }
        }
    }
    // Outside the lock: the woken thread takes it first thing.
    m_changed.notify_all();
}

void InterruptController::setSchedule(int irq, Schedule schedule)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (schedule.due && schedule.fire)
        m_schedules[irq] = std::move(schedule);
    else
        m_schedules.erase(irq);
    m_changed.notify_all();
}

void InterruptController::scheduleChanged()
{
    // Taken and let go before the wake-up: a waiter that asked due() before
    // the change is waiting by now, one that has not asked yet sees it.
    { std::lock_guard<std::mutex> guard(m_lock); }
    m_changed.notify_all();
}

// The hooks are called through pointers into the map, not copies: no hook
// is removed while a call runs (removeIdleHook waits for m_hookCalls to
// drop to 0 before it erases), and adding one moves no other. The list of
// pointers is kept per thread so that a wait allocates nothing.
void InterruptController::runIdleHooks(std::unique_lock<std::mutex>& guard, int irq)
{
    thread_local std::vector<const std::function<void()>*> hooks;
    hooks.clear();
    for (const auto& entry : m_idleHooks) {
        if (entry.second.irq == irq) {
            hooks.push_back(&entry.second.hook);
        }
    }
    if (hooks.empty()) {
        return;
    }
    ++m_hookCalls;
    guard.unlock();
    for (const auto* hook : hooks) {
        (*hook)();
    }
    guard.lock();
    --m_hookCalls;
    m_changed.notify_all();
}

bool InterruptController::hasIdleWaiter(int irq)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return idleWaiterLocked(irq);
}

int InterruptController::addIdleHook(int irq, std::function<void()> hook)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_idleHooks[m_nextHook] = IdleHook{irq, std::move(hook)};
    return m_nextHook++;
}

void InterruptController::removeIdleHook(int token)
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [this] { return m_hookCalls == 0; });
    m_idleHooks.erase(token);
}

int InterruptController::unmask(int irq, int id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_attachments.find(id);
    if (found == m_attachments.end() || found->second.irq != irq) {
        return -1;
    }
    found->second.masked = false;
    m_changed.notify_all();
    return 0;
}

int InterruptController::detach(int id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const bool known = m_attachments.erase(id) > 0;
    m_changed.notify_all();
    return known ? 0 : -1;
}

void InterruptController::raise(int irq)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        markPendingLocked(irq);
    }
    // Outside the lock: the woken thread takes it first thing.
    m_changed.notify_all();
}

void InterruptController::raiseLocked(int irq)
{
    markPendingLocked(irq);
    m_changed.notify_all();
}

void InterruptController::markPendingLocked(int irq)
{
    for (auto& entry : m_attachments) {
        if (entry.second.irq == irq) {
            entry.second.pending = true;
        }
    }
}

bool InterruptController::idleWaiterLocked(int irq) const
{
    for (const auto& entry : m_attachments) {
        if (entry.second.irq == irq && entry.second.waiting && !entry.second.pending) {
            return true;
        }
    }
    return false;
}

bool InterruptController::waitForIdleWaiter(int irq, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, timeout, [&] { return idleWaiterLocked(irq); });
}

bool InterruptController::hasAttachment(int irq) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& entry : m_attachments) {
        if (entry.second.irq == irq)
            return true;
    }
    return false;
}

void InterruptController::refuseAttach(bool refuse)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_refuse = refuse;
}

void InterruptController::reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_attachments.clear();
    m_refuse = false;
    m_changed.notify_all();
}

int InterruptAttachEvent(int irq) { return board().interrupts().attach(irq); }
int InterruptWait(int id) { return board().interrupts().wait(id); }
int InterruptUnmask(int irq, int id) { return board().interrupts().unmask(irq, id); }
int InterruptDetach(int id) { return board().interrupts().detach(id); }

} // namespace Platform
