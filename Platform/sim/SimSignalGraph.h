#ifndef PLATFORM_SIMSIGNALGRAPH_H
#define PLATFORM_SIMSIGNALGRAPH_H

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The signal path of a design the simulated DSP runs: its blocks (class and
// label, their POSpec properties and the settings they were sent), the
// routes between their ports, and what reaches each port from a source at
// one frequency.
//
// Levels are amplitudes at one frequency, without phase: two paths of one
// source add as amplitudes. Every block passes each input port to the output
// port of the same number unchanged, except the blocks whose settings the
// room measurements depend on: gains ("CGain": gain and mute per channel),
// mixers ("CMixer": gain and mute per output and input), crossover elements
// ("CCrossoverElement": the high-pass or low-pass of its "type" property, by
// frequency and slope, unless bypassed) and the notches a block was given
// (the feedback suppressor's filters). Equalisers, dynamics and delays leave
// the level as it is. Meters, analysers and the measuring blocks end a path;
// generators and the measuring blocks start one.
class SimSignalGraph {
public:
    // A port of a block, or of the module itself: its inputs are where
    // signals come in ({Input}), its outputs where they leave ({Output}).
    struct Port {
        int block = 0;
        int port = 0;
        bool operator<(const Port& other) const
        {
            return block != other.block ? block < other.block : port < other.port;
        }
        bool operator==(const Port& other) const { return block == other.block && port == other.port; }
    };
    static constexpr int kModuleInputs = -1;
    static constexpr int kModuleOutputs = -2;

    struct Notch {
        double hz = 0;
        double gainDb = 0;
        double q = 1;
    };

    SimSignalGraph() = default;
    // Blocks as (class, label); properties by label; routes as
    // "source:port>destination:port", the module's own ports named
    // "{Input}" and "{Output}". Routes that name no block are left out.
    SimSignalGraph(const std::vector<std::pair<std::string, std::string>>& blocks,
                   const std::map<std::string, std::map<std::string, double>>& properties,
                   const std::vector<std::string>& routes);

    int blocks() const { return static_cast<int>(m_blocks.size()); }
    // The block's index by label; -1 when none.
    int blockOf(const std::string& label) const;
    const std::string& className(int block) const { return m_blocks.at(block).className; }
    double property(int block, const std::string& name, double fallback) const;

    // A setting the block was sent (member name, DSP row and column), and
    // the value it holds: what it was sent, else the fallback.
    void set(int block, const std::string& member, int row, int column, float value);
    float value(int block, const std::string& member, int row, int column, float fallback = 0) const;
    // The notch filters a block applies to every channel (replaces its list).
    void setNotches(int block, std::vector<Notch> notches);

    // What reaches every port downstream of the source (a block's output
    // port, or a module input) from amplitude 1 there at the frequency: each
    // block input port reached and each module output, summed over paths.
    std::map<Port, double> reach(Port source, double hz) const;

private:
    struct Block {
        std::string className;
        std::string label;
        std::map<std::string, double> properties;
        std::map<std::string, std::map<std::pair<int, int>, float>> values;
        std::vector<Notch> notches;
    };

    // The output ports an input port feeds, with their gains at hz.
    std::vector<std::pair<int, double>> through(int block, int input, double hz) const;
    void follow(Port from, double amplitude, double hz, int depth, std::map<Port, double>& reached) const;
    double gainOf(int block, const char* gain, const char* mute, int row, int column) const;

    std::vector<Block> m_blocks;
    std::map<std::string, int> m_byLabel;
    std::map<Port, std::vector<Port>> m_routes; // source to destinations
};

} // namespace Platform

#endif
