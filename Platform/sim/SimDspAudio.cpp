/*
 * Gives the simulated DSP's meters values that follow from its settings, its signal graph and the
 * room. designApplied installs a module's design, follows then ties tree nodes to its blocks, set
 * passes new values on, and read computes a meter when asked. Levels are worked out as power in 31
 * third-octave bands: sourcesOf lists what is playing, spread carries it through the graph and the
 * room, and levels caches the result. m_version counts changes of settings so that the cache
 * notices them. The Level Assist, Tunora and Fenrix blocks keep state of their own and answer
 * their own readings.
 */
#include "sim/SimDspAudio.h"

#include <algorithm>
#include <cmath>

#include "sim/SimChirpMeasure.h"

namespace Platform {
namespace {

using Port = SimSignalGraph::Port;

constexpr double kBandEdge = 1.122462048309373; // 2^(1/6): half a third of an octave
constexpr double kKneeDb = 3.0;
constexpr int kModuleInputs = SimSignalGraph::kModuleInputs;
constexpr int kModuleOutputs = SimSignalGraph::kModuleOutputs;

double power(double db) { return std::pow(10.0, db / 10.0); }
// Takes a power, hence the factor 10, where simDb takes an amplitude and uses 20.
double levelDb(double linearPower)
{
    return linearPower > 0 ? std::max(10.0 * std::log10(linearPower), kSimFloorDb) : kSimFloorDb;
}

// The share of a log sweep from low to high that falls into a band.
double sweepShare(double lowHz, double highHz, double bandLow, double bandHigh)
{
    lowHz = std::max(lowHz, 1.0);
    // A sweep without width lies wholly in one band. The upper edge is excluded, so a frequency on
    // an edge is not counted in two bands.
    if (highHz <= lowHz)
        return lowHz >= bandLow && lowHz < bandHigh ? 1.0 : 0.0;
    const double from = std::max(lowHz, bandLow);
    const double to = std::min(highHz, bandHigh);
    // Time spent in a band goes with the logarithm: of a sweep from 100 to 10000 Hz, a band from
    // 100 to 1000 Hz gets half.
    return to > from ? std::log(to / from) / std::log(highHz / lowHz) : 0.0;
}

} // namespace

const std::array<double, SimDspAudio::kBands>& SimDspAudio::bandCentres()
{
    static const std::array<double, kBands> centres = {
        20,   25,   31.5, 40,   50,   63,   80,    100,   125,   160,   200,  250,  315,  400,  500,  630,
        800,  1000, 1250, 1600, 2000, 2500, 3150,  4000,  5000,  6300,  8000, 10000, 12500, 16000, 20000};
    return centres;
}

SimDspAudio::SimDspAudio(const std::string& roomFile, Now now, const std::string& knobFile)
    : m_now(std::move(now)), m_room(roomFile, knobFile)
{
}

void SimDspAudio::designApplied(uint32_t module, const SimBrisantServer::Download& design)
{
    // The followed nodes hold block numbers of the design being replaced, so they are dropped and
    // have to be registered again through follows.
    for (auto it = m_followed.begin(); it != m_followed.end();) {
        it = it->second.module == module ? m_followed.erase(it) : std::next(it);
    }
    Design& d = m_designs[module];
    d = Design();
    d.graph = SimSignalGraph(design.blocks, design.blockProperties, design.routes);
    // Indexing the maps below creates a fresh state for each such block, so nothing is carried
    // over from the previous design.
    for (int block = 0; block < d.graph.blocks(); ++block) {
        const std::string& className = d.graph.className(block);
        if (className == "CLevelAssist")
            d.levelAssist[block];
        else if (className == "CTunora")
            d.tunora[block];
        else if (className == "CFenrix")
            d.fenrix[block];
    }
    ++m_version;
}

SimDspAudio::What SimDspAudio::whatOf(const std::string& className, const std::string& member, bool meter) const
{
    // These three classes take every member, params as well as meters, so they are tested before
    // the meter flag.
    if (className == "CLevelAssist")
        return What::LevelAssist;
    if (className == "CTunora")
        return What::Tunora;
    if (className == "CFenrix")
        return What::Fenrix;
    // Params of other blocks are just stored in the graph, where the meters and the generators
    // look them up.
    if (!meter)
        return What::Store;
    if (className == "CLevelMeter" && member == "Level")
        return What::Level;
    if (className == "CRealTimeAnalyzer" && member == "Level")
        return What::Analyser;
    if (className == "CSubSynth")
        return What::SubSynth;
    if (className == "CCompressor" || className == "CLimiter")
        return What::Dynamics;
    return What::Store;
}

// True means that set and read will handle the node. A negative block stands for the root, of
// which only the Mute param is followed.
bool SimDspAudio::follows(uint32_t node, uint32_t module, int block, const std::string& member, bool meter)
{
    Followed followed;
    followed.module = module;
    followed.block = block;
    followed.member = member;
    followed.meter = meter;
    if (block < 0) {
        if (member != "Mute" || meter)
            return false;
        followed.what = What::RootMute;
    } else {
        const auto design = m_designs.find(module);
        // Needs designApplied to have run for the module; an unknown module or a block beyond the
        // graph is turned down, so later look-ups by this entry find a design.
        if (design == m_designs.end() || block >= design->second.graph.blocks())
            return false;
        followed.what = whatOf(design->second.graph.className(block), member, meter);
        if (meter && followed.what == What::Store)
            return false; // a meter of no concern keeps what the tree holds
    }
    m_followed[node] = followed;
    return true;
}

// The amplitude at the microphone when all the ports play the same signal at amplitude 1.
// Contributions are added as amplitudes: two paths of 0.5 into one output make 1.0, and paths of
// opposite sign cancel.
double SimDspAudio::pickup(const Design& design, const std::vector<Port>& ports, double hz) const
{
    if (m_muted)
        return 0.0;
    std::map<Port, double> outputs;
    for (const Port& port : ports)
        for (const auto& reached : design.graph.reach(port, hz))
            if (reached.first.block == kModuleOutputs)
                outputs[reached.first] += reached.second;
    double amplitude = 0.0;
    for (const auto& output : outputs)
        amplitude += output.second * m_room.amplitude(output.first.port, hz);
    return amplitude;
}

// The whole loop: out of the block's ports, through the room, and from the microphone input back
// to the block's input 0. With 0.5 at the microphone and a gain of 0.2 on the way back it is 0.1;
// without a route back it is 0.
double SimDspAudio::heard(const Design& design, int block, const std::vector<int>& ports, double hz) const
{
    std::vector<Port> from;
    for (int port : ports)
        from.push_back({block, port});
    const auto microphone = design.graph.reach({kModuleInputs, kMicrophoneInput}, hz);
    const auto input = microphone.find({block, 0});
    return input == microphone.end() ? 0.0 : pickup(design, from, hz) * input->second;
}

void SimDspAudio::set(uint32_t node, int32_t row, int32_t column, float value)
{
    const auto found = m_followed.find(node);
    if (found == m_followed.end())
        return;
    const Followed& f = found->second;
    ++m_version;
    // Handled before any design is looked up, because the root has none. The mute applies to every
    // module.
    if (f.what == What::RootMute) {
        m_muted = value >= 0.5f;
        return;
    }
    Design& design = m_designs[f.module];
    // The graph gets the value before the block does, so a measurement made during the block's set
    // hears the new setting.
    design.graph.set(f.block, f.member, row, column, value);
    const Clock::time_point now = m_now();
    if (f.what == What::LevelAssist) {
        // Level Assist hears both its outputs together, whereas Tunora below names the port it
        // listens to.
        const auto ear = [this, &design, &f](double hz) { return heard(design, f.block, {0, 1}, hz); };
        design.levelAssist[f.block].set(f.member, value, now, m_room, ear);
    } else if (f.what == What::Tunora) {
        const auto ear = [this, &design, &f](int port, double hz) { return heard(design, f.block, {port}, hz); };
        design.tunora[f.block].set(f.member, column, value, now, m_room, ear);
    } else if (f.what == What::Fenrix) {
        SimFenrixBlock& fenrix = design.fenrix[f.block];
        fenrix.set(f.member, value, now);
        // The room is refreshed here when ringing is on; ring itself works with the settings as
        // they then stand.
        if (fenrix.ringing())
            m_room.refresh();
        // Done after each set, since any of them may have changed the notches.
        design.graph.setNotches(f.block, fenrix.notches());
    }
}

void SimDspAudio::ring(Design& design, int block, Clock::time_point now)
{
    SimFenrixBlock& fenrix = design.fenrix[block];
    if (!fenrix.ringing())
        return;
    // The loop level from module inputs 0 and 1 to the microphone, in dB. It goes through the
    // graph and so includes the notches already placed there.
    const auto loop = [this, &design](double hz) {
        return simDb(pickup(design, {{kModuleInputs, 0}, {kModuleInputs, 1}}, hz));
    };
    const std::size_t before = fenrix.notches().size();
    fenrix.ring(now, m_room.settings(), loop);
    // A changed number of notches goes back into the graph, and the raised version makes the
    // cached levels out of date.
    if (fenrix.notches().size() != before) {
        design.graph.setNotches(block, fenrix.notches());
        ++m_version;
    }
}

std::vector<SimDspAudio::Source> SimDspAudio::sourcesOf(const Design& design, Clock::time_point now) const
{
    std::vector<Source> sources;
    const auto& centres = bandCentres();
    // Bands meet halfway between their centres on a log scale.
    const auto lowEdge = [&](int b) { return b == 0 ? centres[0] / kBandEdge : std::sqrt(centres[b - 1] * centres[b]); };
    // Uses the same root as the next band's low edge, so neighbours leave no gap: 100 and 125 Hz
    // meet at about 111.8 Hz. The outermost bands reach half a band further, down to about 17.8 Hz
    // and up to about 22449 Hz.
    const auto highEdge = [&](int b) {
        return b == kBands - 1 ? centres[b] * kBandEdge : std::sqrt(centres[b] * centres[b + 1]);
    };
    // A chirp from both output ports, spread over the bands it sweeps.
    const auto chirp = [&](int block, double lowHz, double highHz, double gainDb) {
        Source source;
        source.ports = {{block, 0}, {block, 1}};
        // The chirp's power is divided by the time it spends in each band: at -20 dB the power is
        // 0.01, and a band with half the sweep gets 0.005. Parts of a sweep outside the outermost
        // edges are left out.
        for (int b = 0; b < kBands; ++b)
            source.bands[b] = power(gainDb) * sweepShare(lowHz, highHz, lowEdge(b), highEdge(b));
        sources.push_back(source);
    };
    for (const auto& la : design.levelAssist)
        if (la.second.playing(now))
            chirp(la.first, la.second.lowHz(), la.second.highHz(), la.second.gainDb());
    for (const auto& tunora : design.tunora)
        if (tunora.second.playing(now))
            chirp(tunora.first, tunora.second.lowHz(), tunora.second.highHz(), tunora.second.gainDb());

    // The generators' noise from every channel.
    const SimSignalGraph& graph = design.graph;
    // A third-octave band is as wide in Hz as its centre is high, up to a common factor, so the
    // sum of the centres can stand for the whole width.
    double widths = 0;
    for (int b = 0; b < kBands; ++b)
        widths += centres[b];
    for (int block = 0; block < graph.blocks(); ++block) {
        if (graph.className(block) != "CSignalGenerator" || std::lround(graph.value(block, "Signal Type", 0, 0)) != 2)
            continue;
        Source source;
        // Both are in dB, so adding them multiplies the gains: -10 and -20 give -30.
        const double level = graph.value(block, "Amplitude", 0, 0) + graph.value(block, "Noise/Noise Level", 0, 0);
        const bool pink = std::lround(graph.value(block, "Noise/Noise Type", 0, 0)) == 1;
        // Pink noise has equal power in each band, 1/31 here. Otherwise the power goes by width:
        // the 20 kHz band gets 20000 / 97089.5, about 21 percent.
        for (int b = 0; b < kBands; ++b)
            source.bands[b] = power(level) * (pink ? 1.0 / kBands : centres[b] / widths);
        // At least one channel, because levels reads the first port of every source.
        const int channels = std::max(1, static_cast<int>(graph.property(block, "channels", 1)));
        for (int channel = 0; channel < channels; ++channel)
            source.ports.push_back({block, channel});
        sources.push_back(source);
    }
    return sources;
}

std::map<Port, SimDspAudio::Bands> SimDspAudio::spread(const Design& design, const std::vector<Source>& sources) const
{
    const SimSignalGraph& graph = design.graph;
    std::map<Port, Bands> levels;
    for (int b = 0; b < kBands; ++b) {
        const double hz = bandCentres()[b];
        // The room noise is split evenly over the bands, so that all 31 together give noiseDb
        // again.
        double microphone = m_room.hears() ? power(m_room.noiseDb()) / kBands : 0.0;
        for (const Source& source : sources) {
            // Ports of one source carry the same signal and add as amplitudes here; different
            // sources are unrelated and add as powers below. Two ports reaching a point with 0.5
            // each give a power of 1, two sources of power 0.25 give 0.5.
            std::map<Port, double> amplitude;
            for (const Port& port : source.ports)
                for (const auto& reached : graph.reach(port, hz))
                    amplitude[reached.first] += reached.second;
            for (const auto& reached : amplitude)
                levels[reached.first][b] += reached.second * reached.second * source.bands[b];
            const double heardThere = m_room.hears() ? pickup(design, source.ports, hz) : 0.0;
            microphone += heardThere * heardThere * source.bands[b];
        }
        // Comes after the loop over the sources, because it needs the microphone's complete power
        // in this band. What the microphone sends on to the outputs is not played into the room a
        // second time.
        for (const auto& reached : graph.reach({kModuleInputs, kMicrophoneInput}, hz))
            levels[reached.first][b] += reached.second * reached.second * microphone;
    }
    return levels;
}

const std::map<Port, SimDspAudio::Bands>& SimDspAudio::levels(Design& design, Clock::time_point now)
{
    const std::vector<Source> sources = sourcesOf(design, now);
    // What the levels depend on: the settings (by their count), the room
    // and the sources playing now.
    std::vector<double> key{static_cast<double>(m_version), m_muted ? 1.0 : 0.0, m_room.noiseDb(),
                            m_room.hears() ? 1.0 : 0.0};
    for (const Source& source : sources) {
        key.push_back(source.ports.front().block);
        key.insert(key.end(), source.bands.begin(), source.bands.end());
    }
    if (!design.levelsKnown || key != design.levelsKey) {
        design.levels = spread(design, sources);
        design.levelsKey = std::move(key);
        design.levelsKnown = true;
    }
    // The reference is to the design's own cache and holds until the levels are next worked out.
    return design.levels;
}

std::optional<float> SimDspAudio::meterOf(Design& design, const Followed& f, int32_t column, Clock::time_point now)
{
    const auto& all = levels(design, now);
    // Adds the powers of the bands first to last, both included, and converts once at the end: two
    // bands at -10 dB read about -7. A port that nothing reaches reads the floor.
    const auto total = [&](int port, int first, int last) {
        const auto found = all.find({f.block, port});
        double sum = 0.0;
        if (found != all.end())
            for (int b = first; b <= last; ++b)
                sum += found->second[b];
        return levelDb(sum);
    };
    const SimSignalGraph& graph = design.graph;
    switch (f.what) {
    case What::Level: return static_cast<float>(total(column, 0, kBands - 1));
    case What::Analyser:
        // For the analyser the column is the band, taken from port 0; for the other meters here it
        // is the port.
        return static_cast<float>(column >= 0 && column < kBands ? total(0, column, column) : kSimFloorDb);
    case What::SubSynth: {
        // 25 and 31.5 Hz: 24 to 36 Hz; 40 and 50 Hz: 36 to 56 Hz.
        if (f.member == "Lower Band Level")
            return static_cast<float>(total(column, 1, 2));
        if (f.member == "Upper Band Level")
            return static_cast<float>(total(column, 3, 4));
        const bool bypassed = graph.value(f.block, "Bypass", 0, 0) != 0.0f;
        return static_cast<float>(bypassed ? kSimFloorDb : total(column, 1, 4));
    }
    case What::Dynamics: {
        const double input = total(column, 0, kBands - 1);
        if (f.member == "Input Level")
            return static_cast<float>(input);
        const bool bypassed = graph.value(f.block, "Bypass", 0, 0) != 0.0f;
        const double threshold = graph.value(f.block, "Threshold", 0, column);
        // When bypassed this is -6, below the knee, so the threshold meter shows 0 and the gain
        // reduction is 0.
        const double over = bypassed ? -2 * kKneeDb : input - threshold;
        // 2 is above the threshold, 1 is at it or less than 3 dB below, and 0 is lower still.
        if (f.member == "Threshold Meter")
            return over > 0 ? 2.0f : over > -kKneeDb ? 1.0f : 0.0f;
        if (f.member == "Gain Reduction") {
            // A ratio of 0 marks the limiter, which takes off the whole excess. With an input of
            // -10, a threshold of -20 and a ratio of 4, the compressor takes off 10 * (1 - 1/4) =
            // 7.5 dB and the limiter 10. The minimum of 1 keeps a compressor from being taken for
            // a limiter.
            const double ratio = graph.className(f.block) == "CCompressor"
                                     ? std::max(1.0f, graph.value(f.block, "Ratio", 0, column, 1.0f))
                                     : 0.0;
            return static_cast<float>(over <= 0 ? 0.0 : ratio > 0 ? over * (1.0 - 1.0 / ratio) : over);
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<float> SimDspAudio::read(uint32_t node, int32_t, int32_t column)
{
    const auto found = m_followed.find(node);
    if (found == m_followed.end())
        return std::nullopt;
    const Followed& f = found->second;
    // Leaves before the design look-up, which would create an empty design for a module that has
    // none, as may be the case for the root.
    if (f.what == What::RootMute || f.what == What::Store)
        return std::nullopt;
    Design& design = m_designs[f.module];
    const Clock::time_point now = m_now();
    switch (f.what) {
    case What::LevelAssist:
        return f.meter ? design.levelAssist[f.block].meter(f.member, now) : std::nullopt;
    case What::Tunora: return design.tunora[f.block].reading(f.member, column, now);
    case What::Fenrix:
        if (!f.meter)
            return std::nullopt;
        // Brings the ringing up to the present first, so the meter includes notches placed by this
        // very read.
        ring(design, f.block, now);
        return design.fenrix[f.block].meter(f.member, column);
    default: return meterOf(design, f, column, now);
    }
}

} // namespace Platform
