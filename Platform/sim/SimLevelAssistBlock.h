#ifndef PLATFORM_SIMLEVELASSISTBLOCK_H
#define PLATFORM_SIMLEVELASSISTBLOCK_H

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "sim/SimChirpMeasure.h"

namespace Platform {

class SimRoom;

// The DSP's level-assist block as the simulated DSP runs it. A start plays
// one chirp from both output ports between the boundary frequencies at the
// chirp gain; the block is running for the chirp's time, then finished until
// the host acknowledges, then idle. What the microphone input heard of the
// chirp stays on the meters until the next one:
//     "Noise Floor", "Signal Level" (the chirp with the noise under it),
//     "SNR" (the two apart), "Clip" (1 when the input clipped),
//     "Single Speaker Adjust Amount" (the gain that brings the heard level
//     up to the chirp's own level: a speaker and room of 0 dB need none),
//     "Reference Level" (the level an accept kept) and "Adjust Amount" (the
//     gain that brings the heard level to that reference).
// Commands ("Level Assist Command"): 1 start, 2 stop (idle at once, nothing
// kept), 3 acknowledge, 4 accept (the last level becomes the reference), 5
// reset (no reference, no readings). A start while a chirp runs is ignored.
// No thread: the state follows from the time of the start when it is read.
class SimLevelAssistBlock {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kChirp{1000};
    enum State { kIdle = 0, kRunning = 1, kFinished = 2 };

    // What the microphone input hears of amplitude 1 of the chirp at a frequency.
    using Heard = std::function<double(double hz)>;

    // A param the host set ("Level Assist Command", "Low Boundary Freq",
    // "High Boundary Freq", "Chirp Gain"); others are not the block's concern.
    void set(const std::string& param, float value, Clock::time_point now, SimRoom& room, const Heard& heard);
    // A meter's reading; none for a name the block does not report.
    std::optional<float> meter(const std::string& name, Clock::time_point now) const;

    int state(Clock::time_point now) const;
    // While a chirp plays: its band and gain.
    bool playing(Clock::time_point now) const { return state(now) == kRunning; }
    double lowHz() const { return m_lowHz; }
    double highHz() const { return m_highHz; }
    double gainDb() const { return m_gainDb; }

private:
    void command(int code, Clock::time_point now, SimRoom& room, const Heard& heard);

    double m_lowHz = 20.0;
    double m_highHz = 20000.0;
    double m_gainDb = kSimFloorDb;
    bool m_started = false;
    bool m_acknowledged = true;
    Clock::time_point m_start;
    double m_chirpGainDb = kSimFloorDb; // of the chirp the readings come from
    SimChirpReading m_reading;
    std::optional<double> m_reference;
};

} // namespace Platform

#endif
