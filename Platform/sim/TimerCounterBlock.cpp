/*
 * Keeps a 32-bit tick count and presents it as timer registers. Ticks come one at a time from
 * advanceTicks, or from the host's clock, where catchUpLocked turns the time passed into ticks
 * whenever a register or the count is read or the interrupt schedule fires. That schedule, set by
 * startHostTicks, decides whether a host tick raises the line. Its callbacks take m_lock, so the
 * interrupt controller is called only after the lock is released.
 */
#include "sim/TimerCounterBlock.h"

#include "interrupts/InterruptController.h"

namespace Platform {

TimerCounterBlock::TimerCounterBlock(InterruptController& interrupts) : m_interrupts(interrupts) {}

// The schedule's callbacks hold this object's address, so the schedule must be withdrawn before
// the object goes.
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
        // Clearing the status leaves m_lineDue alone, so a poll that comes first does not swallow
        // the interrupt.
        const uint32_t status = m_status;
        m_status = 0;
        return status;
    }
    // A count of 0x00012345 reads as 0x2345 here and 0x0001 in channel 2. Each read catches up
    // anew, so a wrap can fall between the two.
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
            // The enable is remembered until reset, so 0x01 and 0x04 may come in separate writes
            // or as 0x05 at once; 0x04 with no enable before it starts nothing.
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
        // Leaving manual mode starts no ticks by itself; that takes another trigger write.
        m_manual = manual;
    }
    if (manual)
        stopHostTicks();
}

bool TimerCounterBlock::tick()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_count.fetch_add(1);
        m_status |= kTimerRcCompare;
        // The count and the status have moved already; only the interrupt is held back. The check
        // is asked anew at each manual tick, without m_heldBack.
        if (quietLocked())
            return false;
        ++m_raised;
    }
    m_interrupts.raise(kTimerInterrupt);
    return true;
}

bool TimerCounterBlock::advanceTicks(unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        if (!tick())
            continue; // held back: nobody to wait for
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

// Host ticks already due but not yet counted are added on top later. From a preset of 0xFFFF one
// tick gives 0x10000, so channel 1 reads 0 and channel 2 reads 1.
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

uint64_t TimerCounterBlock::raisedTicks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_raised;
}

void TimerCounterBlock::setQuietCheck(std::function<bool(uint32_t)> quiet)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quiet = std::move(quiet);
        m_heldBack = false; // a new check starts awake
    }
    m_interrupts.scheduleChanged();
}

void TimerCounterBlock::wakeFromQuiet()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_heldBack)
            return;
        // The ticks that passed while asleep stay held back: the next tick
        // is the first that may see what the byte brought.
        catchUpLocked();
        m_lineDue = false;
        m_heldBack = false;
    }
    // While ticks were held back, due answered time_point::max(), so the controller has to ask
    // again.
    m_interrupts.scheduleChanged();
}

bool TimerCounterBlock::quietLocked() const { return m_quiet && m_quiet(m_count.load()); }

void TimerCounterBlock::reset()
{
    // Comes before the lock because it takes m_lock itself, and before the clearing because it may
    // still add ticks to the count.
    stopHostTicks();
    std::lock_guard<std::mutex> guard(m_lock);
    m_registers.clear();
    m_writes.clear();
    m_status = 0;
    m_lineDue = false;
    m_count.store(0);
    m_ch0Enabled = false;
    m_manual = false;
    m_quiet = nullptr;
    m_heldBack = false;
    m_raised = 0;
}

// With the next tick due at 10 ms and the clock at 15 ms, 5 / 2 + 1 = 3 ticks are counted (10, 12
// and 14 ms) and the next is due at 16 ms. Moving m_nextTick by whole periods keeps the beat from
// drifting with late calls.
bool TimerCounterBlock::catchUpLocked() const
{
    if (!m_hostTicking)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextTick)
        return false;
    // Every tick of the clock counts, however long nobody looked.
    const auto came = (now - m_nextTick) / kHostTickPeriod + 1;
    m_count.fetch_add(static_cast<uint32_t>(came));
    m_nextTick += came * kHostTickPeriod;
    m_status |= kTimerRcCompare;
    m_lineDue = true;
    return true;
}

void TimerCounterBlock::startHostTicks()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A further trigger leaves the running beat as it is.
        if (m_hostTicking)
            return;
        m_hostTicking = true;
        m_nextTick = std::chrono::steady_clock::now() + kHostTickPeriod;
    }
    InterruptController::Schedule schedule;
    schedule.due = [this] {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_heldBack ? std::chrono::steady_clock::time_point::max() : m_nextTick;
    };
    schedule.fire = [this] {
        // Every tick raises the line, also one that a read of the count
        // brought in first, unless the panel is quiet: then the line stays
        // down until a byte comes.
        std::lock_guard<std::mutex> guard(m_lock);
        catchUpLocked();
        if (!m_lineDue)
            return false;
        // Taken down whatever follows, so several ticks caught up together raise the line once and
        // a held-back tick is not raised later.
        m_lineDue = false;
        if (m_heldBack)
            return false;
        if (quietLocked()) {
            // From here on due answers time_point::max(), so the waiting thread is no longer woken
            // for each tick.
            m_heldBack = true;
            return false;
        }
        ++m_raised;
        return true;
    };
    m_interrupts.setSchedule(kTimerInterrupt, std::move(schedule));
}

void TimerCounterBlock::stopHostTicks()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_hostTicking)
            return;
        // Must run before m_hostTicking is cleared, since catchUpLocked does nothing after that.
        catchUpLocked(); // the count keeps the ticks that came
        m_hostTicking = false;
        m_lineDue = false;
        m_heldBack = false;
    }
    m_interrupts.setSchedule(kTimerInterrupt, {});
}

} // namespace Platform
