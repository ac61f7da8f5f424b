/*
 * Turns the room file and the knob file into the figures of a simulated measurement: a linear
 * amplitude for an output at a frequency, and a noise level. refresh() is what reads the files;
 * the other calls work on what it last found. takeNoise() moves a counter on, so the order of
 * calls decides which noise level a measurement gets.
 */
#include "sim/SimRoom.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "sim/SimTextFile.h"

namespace Platform {

SimRoom::SimRoom(std::string file, std::string knobFile) : m_file(std::move(file)), m_knobFile(std::move(knobFile))
{
    refresh();
}

void SimRoom::refresh()
{
    refreshRoom();
    refreshKnobs();
}

void SimRoom::refreshKnobs()
{
    if (m_knobFile.empty())
        return;
    std::string errors;
    std::string reason;
    if (!loadSimAmpKnobs(m_knobFile, m_knobs, errors, reason)) {
        if (!m_knobsUnreadableReported)
            std::cerr << "simulated room: cannot read the amplifier knobs " << m_knobFile << " (" << reason
                      << "), every knob stands at 0 dB" << std::endl;
        m_knobsUnreadableReported = true;
        return;
    }
    // Cleared by a good read, so that a file lost a second time is reported a second time.
    m_knobsUnreadableReported = false;
    // Said once for a text, not at every measurement.
    if (!errors.empty() && errors != m_knobErrors)
        std::cerr << "amplifier knobs " << m_knobFile << ":\n" << errors << std::flush;
    m_knobErrors = errors;
}

void SimRoom::refreshRoom()
{
    if (m_file.empty())
        return;
    std::string text;
    std::string reason;
    if (!readSimTextFile(m_file, text, reason)) {
        if (!m_unreadableReported)
            std::cerr << "simulated room: cannot read " << m_file << " (" << reason << "), the built-in room stands in"
                      << std::endl;
        m_unreadableReported = true;
        // Only a room that came from the file is dropped. While the file stays unreadable, further
        // refreshes leave the noise counter running instead of starting it over.
        if (m_read) {
            m_settings = SimRoomSettings();
            m_measurements = 0;
        }
        // Makes the next readable text count as new, even if it equals the m_text kept from
        // before.
        m_read = false;
        return;
    }
    m_unreadableReported = false;
    if (m_read && text == m_text)
        return;
    std::string errors;
    m_settings = readSimRoom(text, errors);
    if (!errors.empty())
        std::cerr << "simulated room " << m_file << ":\n" << errors << std::flush;
    m_text = std::move(text);
    m_read = true;
    m_measurements = 0;
}

double SimRoom::responseDb(double hz) const
{
    const auto& points = m_settings.response;
    if (points.empty())
        return 0.0;
    if (hz <= points.front().hz)
        return points.front().db;
    if (hz >= points.back().hz)
        return points.back().db;
    // With hz strictly between the end points, the search finds a point after the first, so `above
    // - 1` exists.
    const auto above = std::upper_bound(points.begin(), points.end(), hz,
                                        [](double f, const SimRoomSettings::Point& p) { return f < p.hz; });
    const auto below = above - 1;
    const double span = std::log(above->hz / below->hz);
    // The share of the way from one point to the next on a log scale. In the built-in room 106 Hz
    // lies about halfway from 90 Hz (0 dB) to 125 Hz (9 dB) and gets about 4.5 dB.
    const double at = span > 0 ? std::log(hz / below->hz) / span : 0.0;
    return below->db + at * (above->db - below->db);
}

double SimRoom::amplitude(int output, double hz) const
{
    if (output < 0 || output >= SimRoomSettings::kOutputs)
        return 0.0;
    // Gains add up in dB before the conversion: a room gain of -26 dB and a knob at +6 dB on a
    // flat response give -20 dB, an amplitude of 0.1.
    return std::pow(10.0,
                    (m_settings.gainDb[output] + m_knobs.db[static_cast<std::size_t>(output)] + responseDb(hz)) / 20.0);
}

double SimRoom::takeNoise()
{
    // The list must not be empty, or size() - 1 would wrap; readSimRoom() replaces the built-in
    // value only with a list that has entries.
    const auto& values = m_settings.noiseDb;
    const double noise = values[std::min(m_measurements, values.size() - 1)];
    ++m_measurements;
    return noise;
}

double SimRoom::noiseDb() const
{
    const auto& values = m_settings.noiseDb;
    // The counter stands one past the value last taken; before any measurement the first value is
    // given.
    return values[std::min(m_measurements == 0 ? 0 : m_measurements - 1, values.size() - 1)];
}

} // namespace Platform
