/*
 * Models a parallel I/O controller as set, clear and status registers over 32-bit masks, one bit
 * per line. A register write or a peer's driveInput changes the masks under the lock, and
 * applyLocked works out which pin levels moved. notify then raises the interrupt and calls the
 * watchers after the lock is released. Watchers thus hear of changed levels, not of writes.
 */
#include "pio/PioController.h"

#include "sim/Board.h"

namespace Platform {

PioController::PioController(int irq) : m_irq(irq) {}

// Example: outputs 0b0011, output data 0b0101 and input levels 0b1010 give 0b0001 | 0b1000 =
// 0b1001. Data set for an input line stays stored and shows once the line becomes an output. The
// caller holds m_lock.
uint32_t PioController::pinLevelsLocked() const { return (m_outputData & m_outputs) | (m_inputLevels & ~m_outputs); }

uint32_t PioController::read(uint32_t offset)
{
    std::lock_guard<std::mutex> guard(m_lock);
    switch (offset) {
    case kPioPsr: return m_pioEnabled;
    case kPioOsr: return m_outputs;
    case kPioOdsr: return m_outputData;
    case kPioPdsr: return pinLevelsLocked();
    case kPioImr: return m_interruptMask;
    case kPioIsr: {
        const uint32_t status = m_status;
        // Reading consumes the status: a second read gives 0 unless a line has changed in between.
        m_status = 0;
        return status;
    }
    default: return 0; // write-only or unmodelled registers read as 0
    }
}

// Call it under the same hold of the lock in which before was read, or another thread's change
// would be counted as this one's. The status bit is latched for a masked line too; the mask
// decides only about raising.
void PioController::applyLocked(uint32_t before, uint32_t& changed, bool& raise)
{
    changed = before ^ pinLevelsLocked();
    m_status |= changed;
    raise = (changed & m_interruptMask) != 0;
}

void PioController::write(uint32_t offset, uint32_t value)
{
    uint32_t changed = 0;
    bool raise = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Taken ahead of the switch because turning a line into an input or output can move its
        // level too.
        const uint32_t before = pinLevelsLocked();
        switch (offset) {
        case kPioPer: m_pioEnabled |= value; break;
        case kPioPdr: m_pioEnabled &= ~value; break;
        case kPioOer: m_outputs |= value; break;
        case kPioOdr: m_outputs &= ~value; break;
        case kPioSodr: m_outputData |= value; break;
        case kPioCodr: m_outputData &= ~value; break;
        case kPioIer: m_interruptMask |= value; break;
        case kPioIdr: m_interruptMask &= ~value; break;
        default: break; // read-only registers ignore writes
        }
        applyLocked(before, changed, raise);
        // A change latched while its line was masked raises the interrupt once the line is
        // enabled, although this write moves no level.
        raise = raise || ((offset == kPioIer) && (m_status & m_interruptMask) != 0);
    }
    notify(changed, raise);
}

void PioController::driveInput(uint32_t mask, bool high)
{
    uint32_t changed = 0;
    bool raise = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const uint32_t before = pinLevelsLocked();
        m_inputLevels = high ? (m_inputLevels | mask) : (m_inputLevels & ~mask);
        applyLocked(before, changed, raise);
    }
    notify(changed, raise);
}

// Takes the lock itself, so callers must have released it: std::mutex is not recursive.
void PioController::notify(uint32_t changed, bool raise)
{
    if (raise) {
        board().interrupts().raise(m_irq);
    }
    if (changed == 0) {
        return;
    }
    std::shared_ptr<const WatcherList> watchers;
    uint32_t levels = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        watchers = m_watchers; // a snapshot: the list is replaced, never changed
        levels = pinLevelsLocked();
    }
    for (const auto& entry : *watchers) {
        entry.second(changed, levels);
    }
}

uint32_t PioController::pinLevels() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return pinLevelsLocked();
}

uint32_t PioController::outputLines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_outputs;
}

int PioController::addWatcher(Watcher watcher)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A notify in progress keeps its own list, so a copy is extended and swapped in.
    auto list = std::make_shared<WatcherList>(*m_watchers);
    list->emplace_back(m_nextToken, std::move(watcher));
    m_watchers = std::move(list);
    return m_nextToken++;
}

void PioController::removeWatcher(int token)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // An unknown token leaves the current list in place.
    auto list = std::make_shared<WatcherList>(*m_watchers);
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->first == token) {
            list->erase(it);
            m_watchers = std::move(list);
            return;
        }
    }
}

// Does not call notify: watchers stay registered but are not told of levels that change here.
void PioController::reset(uint32_t outputs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pioEnabled = 0;
    m_outputs = outputs;
    m_outputData = 0;
    m_inputLevels = 0;
    m_interruptMask = 0;
    m_status = 0;
}

} // namespace Platform
