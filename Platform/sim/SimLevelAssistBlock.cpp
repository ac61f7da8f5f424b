/*
 * Runs the block as a small state machine driven by the host's commands and the clock. A start
 * takes the whole measurement at once and stores it; state then derives running or finished from
 * the time passed, and meter computes its values from the stored reading.
 */
#include "sim/SimLevelAssistBlock.h"

#include <cmath>

#include "sim/SimRoom.h"

namespace Platform {

void SimLevelAssistBlock::set(const std::string& param, float value, Clock::time_point now, SimRoom& room,
                              const Heard& heard)
{
    if (param == "Level Assist Command")
        command(static_cast<int>(std::lround(value)), now, room, heard);
    else if (param == "Low Boundary Freq")
        m_lowHz = value;
    else if (param == "High Boundary Freq")
        m_highHz = value;
    else if (param == "Chirp Gain")
        m_gainDb = value;
}

void SimLevelAssistBlock::command(int code, Clock::time_point now, SimRoom& room, const Heard& heard)
{
    switch (code) {
    case 1:
        // A finished chirp must be acknowledged before the next start, not just played out.
        if (state(now) != kIdle)
            return;
        m_started = true;
        m_acknowledged = false;
        m_start = now;
        // Kept apart from m_gainDb, which the host may change while the readings still belong to
        // this chirp.
        m_chirpGainDb = m_gainDb;
        m_reading = simMeasureChirp(room, m_lowHz, m_highHz, m_gainDb, heard);
        return;
    case 2:
        // Only a stop during the chirp discards the reading; after it, stop just acknowledges.
        if (state(now) == kRunning)
            m_reading = SimChirpReading();
        m_acknowledged = true;
        return;
    case 3:
        if (state(now) == kFinished)
            m_acknowledged = true;
        return;
    case 4:
        // Needs the idle state, so the order is start, acknowledge, accept.
        if (state(now) == kIdle && m_started)
            m_reference = m_reading.signalDb;
        return;
    case 5:
        m_started = false;
        m_acknowledged = true;
        m_reading = SimChirpReading();
        m_reference.reset();
        return;
    default: return;
    }
}

int SimLevelAssistBlock::state(Clock::time_point now) const
{
    // The acknowledgement outranks the clock; otherwise 999 ms is running and 1000 ms finished.
    if (m_acknowledged)
        return kIdle;
    return now - m_start < kChirp ? kRunning : kFinished;
}

std::optional<float> SimLevelAssistBlock::meter(const std::string& name, Clock::time_point now) const
{
    const SimChirpReading& r = m_reading;
    double value = 0;
    if (name == "Current State")
        value = state(now);
    else if (name == "Noise Floor")
        value = r.noiseDb;
    else if (name == "Signal Level")
        value = r.signalDb;
    else if (name == "SNR")
        value = r.signalDb - r.noiseDb;
    else if (name == "Clip")
        value = r.clip ? 1.0 : 0.0;
    else if (name == "Single Speaker Adjust Amount")
        value = m_started ? m_chirpGainDb - r.signalDb : 0.0;
    else if (name == "Reference Level")
        value = m_reference.value_or(kSimFloorDb);
    else if (name == "Adjust Amount")
        value = m_reference && m_started ? *m_reference - r.signalDb : 0.0;
    else
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace Platform
