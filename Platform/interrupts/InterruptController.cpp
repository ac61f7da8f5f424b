#include "interrupts/InterruptController.h"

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
        m_changed.wait(guard);
    }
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
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& entry : m_attachments) {
        if (entry.second.irq == irq) {
            entry.second.pending = true;
        }
    }
    m_changed.notify_all();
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
