#include "sim/TimerCounterBlock.h"

#include "interrupts/InterruptController.h"

namespace Platform {

TimerCounterBlock::TimerCounterBlock(InterruptController& interrupts) : m_interrupts(interrupts) {}

TimerCounterBlock::~TimerCounterBlock() { stopHostTicks(); }

namespace {

constexpr std::chrono::microseconds kHostTickPeriod(2000);

} // namespace

uint32_t TimerCounterBlock::read(uint32_t offset)
{
    std::lock_guard<std::mutex> guard(m_lock);
    catchUpLocked();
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
        if (m_writes.size() > kWriteHistory)
            m_writes.pop_front();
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

uint32_t TimerCounterBlock::count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    catchUpLocked();
    return m_count.load();
}

std::vector<std::pair<uint32_t, uint32_t>> TimerCounterBlock::writes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_writes.begin(), m_writes.end()};
}

bool TimerCounterBlock::ticking() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_hostTicking;
}

void TimerCounterBlock::reset()
{
    stopHostTicks();
    std::lock_guard<std::mutex> guard(m_lock);
    m_registers.clear();
    m_writes.clear();
    m_status = 0;
    m_lineDue = false;
    m_count.store(0);
    m_ch0Enabled = false;
    m_manual = false;
}

bool TimerCounterBlock::catchUpLocked() const
{
    if (!m_hostTicking)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextTick)
        return false;
    if (now - m_nextTick > 10 * kHostTickPeriod) {
        // A stalled host does not catch up in a burst: one tick for the gap.
        m_count.fetch_add(1);
        m_nextTick = now + kHostTickPeriod;
    } else {
        while (m_nextTick <= now) {
            m_count.fetch_add(1);
            m_nextTick += kHostTickPeriod;
        }
    }
    m_status |= kTimerRcCompare;
    m_lineDue = true;
    return true;
}

void TimerCounterBlock::startHostTicks()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_hostTicking)
            return;
        m_hostTicking = true;
        m_nextTick = std::chrono::steady_clock::now() + kHostTickPeriod;
    }
    InterruptController::Schedule schedule;
    schedule.due = [this] {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_nextTick;
    };
    schedule.fire = [this] {
        // Every tick raises the line, also one that a read of the count
        // brought in first.
        std::lock_guard<std::mutex> guard(m_lock);
        catchUpLocked();
        const bool raised = m_lineDue;
        m_lineDue = false;
        return raised;
    };
    m_interrupts.setSchedule(kTimerInterrupt, std::move(schedule));
}

void TimerCounterBlock::stopHostTicks()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_hostTicking)
            return;
        catchUpLocked(); // the count keeps the ticks that came
        m_hostTicking = false;
        m_lineDue = false;
    }
    m_interrupts.setSchedule(kTimerInterrupt, {});
}

} // namespace Platform
