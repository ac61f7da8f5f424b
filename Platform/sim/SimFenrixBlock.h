#ifndef PLATFORM_SIMFENRIXBLOCK_H
#define PLATFORM_SIMFENRIXBLOCK_H

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/SimRoomFile.h"
#include "sim/SimSignalGraph.h"

namespace Platform {

// The DSP's Fenrix feedback suppressor as the simulated DSP runs it: up to
// twelve notch filters, fixed or live, reported per column ("Magnitude",
// "Frequency", "FilterQ", "FilterMode": 0 none, 1 fixed, 2 live) with their
// count ("NumFilters").
//
// A ring-out: once the host has cleared all filters ("ClearAllFilters") and
// then switches the suppressor on ("Bypass" 0) in fixed mode ("FilterMode"
// 0), or on into fixed mode, the room's user raises the mixer's outputs at the room's rate up to its
// top. Each of the room's feedback frequencies rings once the system gain at
// it (the raise plus the gain from the unit's line inputs through the unit
// and the room to the microphone) passes its threshold, and the suppressor
// places a fixed filter on it while it holds fewer fixed filters than
// "MaxFixedFilters"; a frequency rings once. Bypass or live mode ends the
// ring-out. A fixed filter the host sets ("SetFixedFilter" rising to 1 with
// the "NewFixedFilter..." values) takes the first free column. No thread: the
// raise follows from the time of the switch-on when a meter is read.
class SimFenrixBlock {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFilters = 12;
    static constexpr double kNotchDb = -9.0;
    static constexpr double kNotchQ = 10.0;

    // The system gain at a frequency without the raise, dB.
    using LoopGain = std::function<double(double hz)>;

    void set(const std::string& param, float value, Clock::time_point now);
    // Places the filters of the feedback that rang by now.
    void ring(Clock::time_point now, const SimRoomSettings& room, const LoopGain& loopGain);
    std::optional<float> meter(const std::string& name, int column) const;

    bool ringing() const { return m_ringing; }
    bool bypassed() const { return m_bypass; }
    // The filters in use, as notches of the signal path (none while bypassed).
    std::vector<SimSignalGraph::Notch> notches() const;

private:
    struct Filter {
        double hz = 0;
        double gainDb = 0;
        double q = 0;
        int mode = 0;
    };
    void place(double hz, double gainDb, double q);
    // On in fixed mode: a ring-out may run.
    bool listening() const;
    int count(int mode) const;

    Filter m_filters[kFilters];
    bool m_bypass = true;
    int m_filterMode = 0;
    int m_maxFixed = 6;
    bool m_setFixed = false;
    double m_newHz = 1000.0;
    double m_newGainDb = 0.0;
    double m_newQ = 1.0;

    bool m_cleared = false; // all filters cleared since the last ring-out began
    bool m_ringing = false;
    Clock::time_point m_ringStart;
    std::vector<bool> m_rang;
};

} // namespace Platform

#endif
