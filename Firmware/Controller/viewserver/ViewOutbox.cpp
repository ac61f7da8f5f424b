/*
 * Each setter turns its change into one newline-ended text line and hands it to the current sink
 * while holding m_mutex, so lines leave in the order in which the callers got the lock. Without a
 * sink the change is dropped and nothing is kept for a later one. Only meters are compared with a
 * remembered state; LED and dual-LED changes go out even when they repeat.
 */
#include "viewserver/ViewOutbox.h"

#include <utility>

namespace {

// The enums arrive as plain numbers: the word "ledSetState" with id 5 and state 1 gives
// "ledSetState 5 1" and a newline.
std::shared_ptr<std::string> pairLine(const char* word, int id, int state)
{
    return std::make_shared<std::string>(std::string(word) + " " + std::to_string(id) + " " +
                                         std::to_string(state) + "\n");
}

} // namespace

std::shared_ptr<std::string> ViewOutbox::buildLEDString(LED_ID led, LED_STATE state)
{
    return pairLine("ledSetState", led, state);
}

std::shared_ptr<std::string> ViewOutbox::buildDualLEDString(DLED_ID led, DLED_STATE state)
{
    return pairLine("dualLEDSetState", led, state);
}

std::shared_ptr<std::string> ViewOutbox::buildMeterString(METER_ID meter, METER_STATE state)
{
    return pairLine("meterSetState", meter, state);
}

std::shared_ptr<std::string> ViewOutbox::buildBlankAllLEDString() { return std::make_shared<std::string>("ledBlankAll\n"); }

std::shared_ptr<std::string> ViewOutbox::buildBlankAllDualLEDString()
{
    return std::make_shared<std::string>("dualLedBlankAll\n");
}

void ViewOutbox::setViewOutbox(Sink sink)
{
    // Declared outside the inner block so that it is destroyed after the guard has released the
    // mutex.
    Sink previous;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        previous = std::exchange(m_sink, std::move(sink));
    }
    // The old sink may hold the last reference of a mailbox: let it go
    // outside the lock.
}

void ViewOutbox::setLED(LED_ID led, LED_STATE state)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The sink runs under the lock, so it must not call back into this outbox: m_mutex is not
    // recursive.
    if (m_sink)
        m_sink(*buildLEDString(led, state));
}

void ViewOutbox::setDualLED(DLED_ID led, DLED_STATE state)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_sink)
        m_sink(*buildDualLEDString(led, state));
}

void ViewOutbox::blankAllLED()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_sink)
        m_sink(*buildBlankAllLEDString());
}

void ViewOutbox::blankAllDualLED()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_sink)
        m_sink(*buildBlankAllDualLEDString());
}

void ViewOutbox::setMeterLED(METER_ID meter, METER_STATE state)
{
    const int index = static_cast<int>(meter);
    // Checked before the array is indexed with the meter.
    if (index < 0 || index >= kNumberOfMeters)
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_sink || m_lastMeterStates[index] == state)
        return;
    // Recorded only when a line is really sent, so a change made while there is no sink does not
    // suppress a later one.
    m_lastMeterStates[index] = state;
    m_sink(*buildMeterString(meter, state));
}
