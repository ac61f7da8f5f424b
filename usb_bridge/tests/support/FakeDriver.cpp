/*
 * Stands in for the USB driver and records frames instead of sending them. One mutex guards all
 * state, and one condition variable serves both the writers held at the gate and the tests waiting
 * for frames or for a held writer.
 */
#include "tests/support/FakeDriver.h"

#include <chrono>
#include <stdexcept>

int FakeDriver::Write(const unsigned char* data, unsigned long length)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // With the gate open the lock is not released before the count drops again, so waiters see a
    // positive count only while a writer is really held.
    ++m_held;
    m_changed.notify_all();
    m_changed.wait(guard, [this] { return !m_gateClosed; });
    --m_held;
    if (!m_throw.empty()) {
        // Cleared before the throw, so one write fails, its frame is not recorded and the next
        // write works again.
        const std::string text = m_throw;
        m_throw.clear();
        throw std::runtime_error(text);
    }
    m_frames.emplace_back(data, data + length);
    m_changed.notify_all();
    return m_result;
}

bool FakeDriver::waitForFrames(std::size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_frames.size() >= count; });
}

std::vector<std::vector<unsigned char>> FakeDriver::frames()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frames;
}

void FakeDriver::closeGate()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_gateClosed = true;
}

void FakeDriver::openGate()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_gateClosed = false;
    m_changed.notify_all();
}

bool FakeDriver::waitForHeldWriter(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return m_held > 0; });
}

void FakeDriver::setResult(int result)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_result = result;
}

// An empty text cancels a pending throw.
void FakeDriver::throwOnNextWrite(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_throw = text;
}
