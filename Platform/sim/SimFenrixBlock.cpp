/*
 * Keeps the suppressor's filter table and plays out a ring-out on it. set takes the host's params
 * and decides when a ring-out starts or ends, ring places the filters due by a given time, and
 * meter and notches report the table. Since meter places nothing itself, ring has to run first for
 * a reading to be up to date.
 */
#include "sim/SimFenrixBlock.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Platform {

void SimFenrixBlock::set(const std::string& param, float value, Clock::time_point now)
{
    // Taken before the param changes anything, so that the end of this method can see the switch
    // into listening.
    const bool wasListening = listening();
    const bool on = value >= 0.5f;
    if (param == "Bypass") {
        m_bypass = on;
    } else if (param == "FilterMode") {
        m_filterMode = static_cast<int>(std::lround(value));
    } else if (param == "ClearAllFilters") {
        if (on) {
            for (Filter& filter : m_filters)
                filter = Filter();
            // Arms the next ring-out. A clear while already listening starts none: the block must
            // leave that state and enter it again.
            m_cleared = true;
            m_ringing = false;
        }
    } else if (param == "ClearLiveFilters") {
        if (on)
            for (Filter& filter : m_filters)
                if (filter.mode == 2)
                    filter = Filter();
    } else if (param == "MaxFixedFilters") {
        m_maxFixed = static_cast<int>(std::lround(value));
    } else if (param == "SetFixedFilter") {
        // Acts on the rising edge only, so writing 1 twice places one filter; a 0 in between
        // allows the next.
        if (on && !m_setFixed)
            place(m_newHz, m_newGainDb, m_newQ);
        m_setFixed = on;
    } else if (param == "NewFixedFilterFreq") {
        m_newHz = value;
    } else if (param == "NewFixedFilterGain") {
        m_newGainDb = value;
    } else if (param == "NewFixedFilterQ") {
        m_newQ = value;
    }
    if (!listening()) {
        m_ringing = false;
    } else if (!wasListening && m_cleared) {
        // Starting uses up the clear, so switching bypass on and off again does not start a second
        // ring-out.
        m_ringing = true;
        m_cleared = false;
        m_ringStart = now;
        m_rang.clear();
    }
}

bool SimFenrixBlock::listening() const { return !m_bypass && m_filterMode == 0; }

// A negative mode counts every filter in use, whatever its mode.
int SimFenrixBlock::count(int mode) const
{
    return static_cast<int>(std::count_if(std::begin(m_filters), std::end(m_filters), [mode](const Filter& f) {
        return mode < 0 ? f.mode != 0 : f.mode == mode;
    }));
}

// With no free column the filter is dropped without notice.
void SimFenrixBlock::place(double hz, double gainDb, double q)
{
    for (Filter& filter : m_filters) {
        if (filter.mode == 0) {
            filter = {hz, gainDb, q, 1};
            return;
        }
    }
}

void SimFenrixBlock::ring(Clock::time_point now, const SimRoomSettings& room, const LoopGain& loopGain)
{
    if (!m_ringing)
        return;
    const double seconds = std::chrono::duration<double>(now - m_ringStart).count();
    const double raise = std::min(room.raiseDbPerSecond * seconds, room.raiseTopDb);
    m_rang.resize(room.feedback.size(), false);
    std::vector<std::size_t> order(room.feedback.size());
    std::iota(order.begin(), order.end(), 0);
    // Lower thresholds come first, so they get the columns when several frequencies pass between
    // two reads. Only the indices are sorted, because m_rang follows the room's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return room.feedback[a].db < room.feedback[b].db; });
    for (std::size_t i : order) {
        const SimRoomSettings::Point& feedback = room.feedback[i];
        // At 2 dB per second, 3 s give a raise of 6 dB; with a loop gain of -10 dB the system is
        // at -4 dB, and a threshold of -5 dB rings.
        if (m_rang[i] || raise + loopGain(feedback.hz) < feedback.db)
            continue;
        // Marked even when no filter can be placed, so a frequency that found the table full gets
        // none later.
        m_rang[i] = true;
        if (count(1) < m_maxFixed && count(-1) < kFilters)
            place(feedback.hz, kNotchDb, kNotchQ);
    }
}

std::optional<float> SimFenrixBlock::meter(const std::string& name, int column) const
{
    if (name == "NumFilters")
        return static_cast<float>(count(-1));
    // A column outside the table reads as an empty filter, all zeros.
    const Filter filter = column >= 0 && column < kFilters ? m_filters[column] : Filter();
    if (name == "Magnitude")
        return static_cast<float>(filter.gainDb);
    if (name == "Frequency")
        return static_cast<float>(filter.hz);
    if (name == "FilterQ")
        return static_cast<float>(filter.q);
    if (name == "FilterMode")
        return static_cast<float>(filter.mode);
    return std::nullopt;
}

std::vector<SimSignalGraph::Notch> SimFenrixBlock::notches() const
{
    std::vector<SimSignalGraph::Notch> notches;
    if (m_bypass)
        return notches;
    for (const Filter& filter : m_filters)
        if (filter.mode != 0)
            notches.push_back({filter.hz, filter.gainDb, filter.q});
    return notches;
}

} // namespace Platform
