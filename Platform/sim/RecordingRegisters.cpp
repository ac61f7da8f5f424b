/*
 * Keeps the last value of each offset in a map and the recent writes in a bounded queue, both
 * under one mutex.
 */
#include "sim/RecordingRegisters.h"

namespace Platform {

uint32_t RecordingRegisters::read(uint32_t offset)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_registers.find(offset);
    // Looked up with find, so reading an unwritten offset adds no entry.
    return found == m_registers.end() ? 0 : found->second;
}

void RecordingRegisters::write(uint32_t offset, uint32_t value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_registers[offset] = value;
    // Repeats are recorded too; the 4097th write pushes out the first.
    m_writes.emplace_back(offset, value);
    if (m_writes.size() > kWriteHistory)
        m_writes.pop_front();
}

std::vector<std::pair<uint32_t, uint32_t>> RecordingRegisters::writes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_writes.begin(), m_writes.end()};
}

void RecordingRegisters::reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_registers.clear();
    m_writes.clear();
}

} // namespace Platform
