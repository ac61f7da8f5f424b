#ifndef PLATFORM_SIMTUNORABLOCK_H
#define PLATFORM_SIMTUNORABLOCK_H

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "sim/SimChirpMeasure.h"

namespace Platform {

class SimRoom;

// The DSP's Tunora room-equalisation block as the simulated DSP runs it.
//
// A measurement sweeps the band from "Start Frequency" to "Stop Frequency"
// at the chirp gain, the left chirp from output port 0 and the right one from
// port 1; the block measures for the sweep's time, is then finished until
// the host acknowledges, and then holds the result ("Noise Floor", "Left
// Signal Level" and "Right Signal Level" with the noise under each, "SNR" of
// both chirps over the noise, "Clip") until the host accepts it (it joins the
// average room response) or discards it. A calculation takes the average
// response of the accepted measurements, less the microphone's own response
// ("Mic Response Curve") and the target ("Target Curve"), and places eight
// bell filters against what stands out: the largest peak first (a cut of up
// to 15 dB), dips only where no peak is left (a boost of up to 6 dB, and
// all the filters together lift no frequency by more than 6 dB, however deep
// the dip); filters left over are flat. Its results ("Frequency", "Gain", "Q", one per column,
// and the "Room Response" of 672 points over the sweep, index 0 at its low
// end) stay until a reset.
//
// States ("Current State"): 0 idle, 1 measuring, 2 finished, 3 result ready,
// 4 calculating, 5 calculation done. Commands ("Tunora Command"): 1 start, 2
// stop, 3 acknowledge, 4 accept, 5 discard, 6 calculate, 7 reset. A command
// the state does not take is ignored. No thread: the state follows from the
// time of the start when it is read.
class SimTunoraBlock {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kSweep{1500};
    static constexpr std::chrono::milliseconds kCalculation{1000};
    static constexpr int kPoints = 672;
    static constexpr int kFilters = 8;
    enum State { kIdle = 0, kMeasuring = 1, kFinished = 2, kResult = 3, kCalculating = 4, kDone = 5 };

    // What the microphone input hears of amplitude 1 of the chirp of an
    // output port (0 left, 1 right) at a frequency.
    using Heard = std::function<double(int port, double hz)>;

    void set(const std::string& param, int column, float value, Clock::time_point now, SimRoom& room,
             const Heard& heard);
    // A meter's or a result param's reading at a column; none for a name the
    // block does not report.
    std::optional<float> reading(const std::string& name, int column, Clock::time_point now) const;

    int state(Clock::time_point now) const;
    bool playing(Clock::time_point now) const { return state(now) == kMeasuring; }
    double lowHz() const { return m_startHz; }
    double highHz() const { return m_stopHz; }
    double gainDb() const { return m_gainDb; }

    struct Filter {
        double hz = 1000.0;
        double gainDb = 0.0;
        double q = 1.0;
    };
    const std::array<Filter, kFilters>& filters() const { return m_filters; }

private:
    using Curve = std::array<double, kPoints>;

    void command(int code, Clock::time_point now, SimRoom& room, const Heard& heard);
    void measure(SimRoom& room, const Heard& heard);
    void calculate();
    Curve averageResponse() const;

    double m_startHz = 40.0;
    double m_stopHz = 12000.0;
    double m_gainDb = kSimFloorDb;
    Curve m_target{};
    Curve m_microphone{};

    State m_held = kIdle; // the state when no timed one runs
    bool m_timed = false; // a sweep or a calculation runs from m_start
    Clock::time_point m_start;

    double m_noiseDb = kSimFloorDb;
    double m_leftDb = kSimFloorDb;
    double m_rightDb = kSimFloorDb;
    double m_snrDb = 0.0;
    bool m_clip = false;
    Curve m_measured{};
    double m_measuredLowHz = 40.0;
    double m_measuredHighHz = 12000.0;

    Curve m_sum{};
    int m_accepted = 0;
    std::array<Filter, kFilters> m_filters{};
};

} // namespace Platform

#endif
