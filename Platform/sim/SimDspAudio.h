#ifndef PLATFORM_SIMDSPAUDIO_H
#define PLATFORM_SIMDSPAUDIO_H

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/SimBrisantServer.h"
#include "sim/SimFenrixBlock.h"
#include "sim/SimLevelAssistBlock.h"
#include "sim/SimRoom.h"
#include "sim/SimSignalGraph.h"
#include "sim/SimTunoraBlock.h"

namespace Platform {

// What the simulated DSP's blocks make of sound, in a room (SimRoom.h): the
// audio behind its Brisant server, a stand-in only. The unit's output
// connectors 1 to 6 (the design's module outputs 0 to 5) play into the room;
// the measurement microphone is its third input (module input 2); the line
// inputs (module inputs 0 and 1) are silent.
//
// Sources: the signal generator's noise ("Signal Type" 2, at "Amplitude"
// plus "Noise/Noise Level" dB, pink for "Noise/Noise Type" 1, else white),
// the chirps of the level-assist and Tunora blocks while they play, and the
// microphone: the room's background noise and what the room brings from the
// outputs (nothing while the root's "Mute" is set). Their levels along the
// signal path (SimSignalGraph.h), on the 31 third-octave bands of the
// analyser, give the readings of the level meters ("Level", broadband), the
// analyser ("Level", one column per band), the sub-harmonic synthesiser
// (the input's levels from 24 to 36 Hz and from 36 to 56 Hz, and both
// together unless bypassed) and the compressor and limiter ("Input Level";
// "Gain Reduction" and "Threshold Meter": 0 under the threshold, 1 within
// 3 dB below it, 2 over it). Nothing playing, every level reads the floor
// (-120 dB) but what the microphone hears of the room's noise.
//
// The level-assist, Tunora and Fenrix blocks run as SimLevelAssistBlock,
// SimTunoraBlock and SimFenrixBlock say. Nothing runs between requests: a
// state or level is worked out when the host reads it, so the audio adds no
// thread and no work while nothing is read.
class SimDspAudio : public SimBrisantServer::Audio {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    static constexpr int kBands = 31;
    static constexpr int kMicrophoneInput = 2;

    // The room file (empty: the built-in room), the clock to read and the
    // file of the amplifier knobs (empty: every knob at 0 dB).
    explicit SimDspAudio(const std::string& roomFile, Now now = &Clock::now,
                         const std::string& knobFile = std::string());

    void designApplied(uint32_t module, const SimBrisantServer::Download& design) override;
    bool follows(uint32_t node, uint32_t module, int block, const std::string& member, bool meter) override;
    void set(uint32_t node, int32_t row, int32_t column, float value) override;
    std::optional<float> read(uint32_t node, int32_t row, int32_t column) override;

    // The analyser's band centres, Hz.
    static const std::array<double, kBands>& bandCentres();

private:
    enum class What { Store, RootMute, LevelAssist, Tunora, Fenrix, Level, Analyser, SubSynth, Dynamics };
    struct Followed {
        uint32_t module = 0;
        int block = -1;
        std::string member;
        bool meter = false;
        What what = What::Store;
    };
    using Bands = std::array<double, kBands>; // power, linear
    // A signal that enters the design at ports of a block, in band powers.
    struct Source {
        std::vector<SimSignalGraph::Port> ports;
        Bands bands{};
    };
    struct Design {
        SimSignalGraph graph;
        std::map<int, SimLevelAssistBlock> levelAssist;
        std::map<int, SimTunoraBlock> tunora;
        std::map<int, SimFenrixBlock> fenrix;
        // Band powers at every port reached, for the settings and sources of
        // the moment they were worked out.
        std::map<SimSignalGraph::Port, Bands> levels;
        std::vector<double> levelsKey;
        bool levelsKnown = false;
    };

    What whatOf(const std::string& className, const std::string& member, bool meter) const;
    // The amplitude at the microphone from amplitude 1 at the ports, together.
    double pickup(const Design& design, const std::vector<SimSignalGraph::Port>& ports, double hz) const;
    // What a measuring block's input hears of its own chirp from the ports.
    double heard(const Design& design, int block, const std::vector<int>& ports, double hz) const;
    // The generators' noise and the measuring blocks' chirps playing now.
    std::vector<Source> sourcesOf(const Design& design, Clock::time_point now) const;
    // The sources' powers at every port they reach, with the microphone's
    // (the room's noise and what the room brings of them) at its.
    std::map<SimSignalGraph::Port, Bands> spread(const Design& design, const std::vector<Source>& sources) const;
    const std::map<SimSignalGraph::Port, Bands>& levels(Design& design, Clock::time_point now);
    std::optional<float> meterOf(Design& design, const Followed& followed, int32_t column, Clock::time_point now);
    void ring(Design& design, int block, Clock::time_point now);

    Now m_now;
    SimRoom m_room;
    bool m_muted = false;
    std::uint64_t m_version = 0;
    std::map<uint32_t, Design> m_designs;
    std::unordered_map<uint32_t, Followed> m_followed;
};

} // namespace Platform

#endif
