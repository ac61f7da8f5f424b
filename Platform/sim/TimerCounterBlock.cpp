#include "sim/TimerCounterBlock.h"

#include "interrupts/InterruptController.h"

namespace Platform {

TimerCounterBlock::TimerCounterBlock(InterruptController& interrupts) : m_interrupts(interrupts) {}

TimerCounterBlock::~TimerCounterBlock() { stopHostTicks(); }

uint32_t TimerCounterBlock::read(uint32_t offset)
{
    std::lock_guard<std::mutex> guard(m_lock);
    switch (offset) {
    case kTimerCh0Status: {
        const uint32_t status = m_status;
        m_status = 0;
        return status;
    }
    case kTimerCh1Counter: return m_count.load() & 0xFFFF;
    case kTimerCh2Counter: return m_count.load() >> 16;
    default: {
        const auto found = m_registers.find(offset);
        return found == m_registers.end() ? 0 : found->second;
    }
    }
}

void TimerCounterBlock::write(uint32_t offset, uint32_t value)
{
    bool start = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_writes.emplace_back(offset, value);
        m_registers[offset] = value;
        if (offset == kTimerCh0Control) {
            if (value & kTimerClockEnable)
                m_ch0Enabled = true;
            start = m_ch0Enabled && (value & kTimerSoftwareTrigger) != 0 && !m_manual;
        }
    }
    if (start)
        startHostTicks();
}

void TimerCounterBlock::setManualTicks(bool manual)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_manual = manual;
    }
    if (manual)
        stopHostTicks();
}

void TimerCounterBlock::tick()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_count.fetch_add(1);
        m_status |= kTimerRcCompare;
    }
    m_interrupts.raise(kTimerInterrupt);
}

bool TimerCounterBlock::advanceTicks(unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        tick();
        if (m_interrupts.hasAttachment(kTimerInterrupt) &&
            !m_interrupts.waitForIdleWaiter(kTimerInterrupt, std::chrono::seconds(5)))
            return false;
    }
    return true;
}

bool TimerCounterBlock::waitForTickWaiter(std::chrono::milliseconds timeout)
{
    return m_interrupts.waitForIdleWaiter(kTimerInterrupt, timeout);
}

void TimerCounterBlock::presetCount(uint32_t ticks) { m_count.store(ticks); }

uint32_t TimerCounterBlock::count() const { return m_count.load(); }

std::vector<std::pair<uint32_t, uint32_t>> TimerCounterBlock::writes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_writes;
}

bool TimerCounterBlock::ticking() const
{
    std::lock_guard<std::mutex> guard(m_threadLock);
    return m_thread.joinable();
}

void TimerCounterBlock::reset()
{
    stopHostTicks();
    std::lock_guard<std::mutex> guard(m_lock);
    m_registers.clear();
    m_writes.clear();
    m_status = 0;
    m_count.store(0);
    m_ch0Enabled = false;
    m_manual = false;
}

void TimerCounterBlock::startHostTicks()
{
    std::lock_guard<std::mutex> guard(m_threadLock);
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_thread = std::thread([this] { hostTicks(); });
}

void TimerCounterBlock::stopHostTicks()
{
    std::thread ending;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        m_stop = true;
        m_stopSignal.notify_all();
        ending = std::move(m_thread);
    }
    if (ending.joinable())
        ending.join();
}

void TimerCounterBlock::hostTicks()
{
    constexpr std::chrono::microseconds kPeriod(2000);
    auto next = std::chrono::steady_clock::now() + kPeriod;
    std::unique_lock<std::mutex> guard(m_threadLock);
    while (!m_stop) {
        if (m_stopSignal.wait_until(guard, next, [this] { return m_stop; }))
            break;
        guard.unlock();
        tick();
        guard.lock();
        next += kPeriod;
        const auto now = std::chrono::steady_clock::now();
        if (next < now - 10 * kPeriod)
            next = now; // a stalled host does not catch up in a burst
    }
}

} // namespace Platform
