/*
 * Computes how strongly a signal that leaves one port arrives at the ports behind it, at one
 * frequency. The constructor resolves the labels of the routes into block indexes; set() and
 * setNotches() then supply the values from which through() derives a block's gains. reach() starts
 * follow(), which walks the routes depth first and multiplies those gains along each path. No
 * result is kept, so a changed value counts from the next reach() on.
 */
#include "sim/SimSignalGraph.h"

#include <cmath>
#include <cstdlib>

#include "sim/SimFilterShapes.h"

namespace Platform {
namespace {

// Deeper than any design's longest path: a route back into itself ends here.
constexpr int kMaxDepth = 256;

double fromDb(double db) { return std::pow(10.0, db / 20.0); }

// "label:port"; false when there is no port number after the last colon.
bool splitEnd(const std::string& text, std::string& label, int& port)
{
    // The last colon divides, so a label may itself contain colons. An empty port is refused here
    // because strtol would read it as 0.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 >= text.size())
        return false;
    char* end = nullptr;
    const long number = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || number < 0 || number > 4096)
        return false;
    label = text.substr(0, colon);
    port = static_cast<int>(number);
    return true;
}

// Blocks at which a path ends: the amplitude at their inputs is still recorded, but through()
// passes nothing on. reach() can nevertheless start at a port of such a block, as the starting
// block is not asked for its gains.
bool isSink(const std::string& className)
{
    return className == "CLevelMeter" || className == "CRealTimeAnalyzer" || className == "CLevelAssist" ||
           className == "CTunora" || className == "CSignalGenerator";
}

} // namespace

SimSignalGraph::SimSignalGraph(const std::vector<std::pair<std::string, std::string>>& blocks,
                               const std::map<std::string, std::map<std::string, double>>& properties,
                               const std::vector<std::string>& routes)
{
    for (const auto& block : blocks) {
        Block b;
        b.className = block.first;
        b.label = block.second;
        const auto found = properties.find(block.second);
        if (found != properties.end())
            b.properties = found->second;
        // If a label occurs twice, both blocks are stored, but the label leads to the later one.
        m_byLabel[b.label] = static_cast<int>(m_blocks.size());
        m_blocks.push_back(std::move(b));
    }
    for (const std::string& route : routes) {
        // A route reads "source:port>destination:port", as in "{Input}:0>Gain 1:2". One that does
        // not read so, or names an unknown block, is skipped without notice.
        const std::size_t arrow = route.find('>');
        std::string sourceLabel, destinationLabel;
        Port source, destination;
        if (arrow == std::string::npos || !splitEnd(route.substr(0, arrow), sourceLabel, source.port) ||
            !splitEnd(route.substr(arrow + 1), destinationLabel, destination.port))
            continue;
        source.block = sourceLabel == "{Input}" ? kModuleInputs : blockOf(sourceLabel);
        destination.block = destinationLabel == "{Output}" ? kModuleOutputs : blockOf(destinationLabel);
        // The label is tested along with the index, so that the module's own input is not taken
        // for an unknown block.
        if (source.block == -1 && sourceLabel != "{Input}")
            continue;
        if (destination.block == -1)
            continue;
        // A port may feed several destinations, and each gets the full amplitude.
        m_routes[source].push_back(destination);
    }
}

int SimSignalGraph::blockOf(const std::string& label) const
{
    const auto found = m_byLabel.find(label);
    return found == m_byLabel.end() ? -1 : found->second;
}

// The fallback covers a missing property only; a block index out of range throws from at().
double SimSignalGraph::property(int block, const std::string& name, double fallback) const
{
    const auto& properties = m_blocks.at(block).properties;
    const auto found = properties.find(name);
    return found == properties.end() ? fallback : found->second;
}

void SimSignalGraph::set(int block, const std::string& member, int row, int column, float value)
{
    m_blocks.at(block).values[member][{row, column}] = value;
}

float SimSignalGraph::value(int block, const std::string& member, int row, int column, float fallback) const
{
    const auto& values = m_blocks.at(block).values;
    const auto found = values.find(member);
    if (found == values.end())
        return fallback;
    const auto element = found->second.find({row, column});
    return element == found->second.end() ? fallback : element->second;
}

void SimSignalGraph::setNotches(int block, std::vector<Notch> notches) { m_blocks.at(block).notches = std::move(notches); }

double SimSignalGraph::gainOf(int block, const char* gain, const char* mute, int row, int column) const
{
    // Any mute value other than 0 silences the path, whatever the gain says.
    if (value(block, mute, row, column) != 0.0f)
        return 0.0;
    return fromDb(value(block, gain, row, column));
}

// Gives pairs of an output port and the linear gain from `input` to it. An empty result ends the
// path at this block.
std::vector<std::pair<int, double>> SimSignalGraph::through(int block, int input, double hz) const
{
    const Block& b = m_blocks[static_cast<std::size_t>(block)];
    if (isSink(b.className))
        return {};
    if (b.className == "CGain")
        return {{input, gainOf(block, "Gain", "Mute", 0, input)}};
    if (b.className == "CMixer") {
        std::vector<std::pair<int, double>> outputs;
        const int count = static_cast<int>(property(block, "outputs", 1));
        // The mixer's values form a matrix with the output as row and the input as column, so one
        // input can reach every output.
        for (int output = 0; output < count; ++output)
            outputs.emplace_back(output, gainOf(block, "Gain", "Mute", output, input));
        return outputs;
    }
    if (b.className == "CCrossoverElement") {
        // Input and bypass alike lead to output 0; a bypassed crossover passes the signal
        // unchanged.
        if (value(block, "Bypass", 0, 0) != 0.0f)
            return {{0, 1.0}};
        const bool highPass = property(block, "type", 0) == 0;
        const int shape = static_cast<int>(std::lround(value(block, "Slope", 0, 0)));
        return {{0, simCrossoverMagnitude(highPass, value(block, "Frequency", 0, 0), shape, hz)}};
    }
    // Any other class passes an input to the output of the same number. Notches in series
    // multiply, so -6 dB and -3 dB at one frequency make -9 dB; without notches the gain is 1.
    double gain = 1.0;
    for (const Notch& notch : b.notches)
        gain *= simPeakingMagnitude(notch.hz, notch.gainDb, notch.q, hz);
    return {{input, gain}};
}

void SimSignalGraph::follow(Port from, double amplitude, double hz, int depth, std::map<Port, double>& reached) const
{
    const auto routes = m_routes.find(from);
    // The depth check is what ends a loop of routes. Until then each turn round the loop adds to
    // its ports again, so their sums include the repeated passes.
    if (routes == m_routes.end() || depth > kMaxDepth)
        return;
    for (const Port& destination : routes->second) {
        // Paths that meet add up as if in phase: 0.5 and 0.25 give 0.75. Each path is followed on
        // separately with its own share, not with the sum.
        reached[destination] += amplitude;
        if (destination.block == kModuleOutputs)
            continue;
        for (const auto& output : through(destination.block, destination.port, hz)) {
            // A silent output is not followed, so ports reached only through a mute are absent
            // from the result rather than listed with 0.
            if (output.second > 0.0)
                follow({destination.block, output.first}, amplitude * output.second, hz, depth + 1, reached);
        }
    }
}

std::map<SimSignalGraph::Port, double> SimSignalGraph::reach(Port source, double hz) const
{
    // The source port itself is not in the result unless a route leads back to it.
    std::map<Port, double> reached;
    follow(source, 1.0, hz, 0, reached);
    return reached;
}

} // namespace Platform
