/*
 * Builds the member list of a DSP block from its class name and numeric properties. A table filled
 * on first use maps a class name to a function that appends params, meters and sub-modules;
 * simDspClassMembers looks the name up and runs that function on the caller's list. The functions
 * keep no state, so what they append depends only on the properties. Which property becomes rows
 * and which columns differs by class: CGeq puts channels in rows, while CCompressor puts them in
 * columns.
 */
#include "sim/SimDspCatalogue.h"

#include <functional>

namespace Platform {
namespace {

using Kind = SimMemberSpec::Kind;
using Properties = std::map<std::string, double>;
using Members = std::vector<SimMemberSpec>;

// Reads a property as a count. A missing name or a value below 1 gives the fallback, so with the
// fallbacks used here no dimension drops below 1. A fraction is cut off, not rounded: 2.9 gives 2.
int prop(const Properties& p, const char* name, int fallback)
{
    const auto found = p.find(name);
    return found == p.end() || found->second < 1 ? fallback : static_cast<int>(found->second);
}

// Appends one member per name, in the order given, all of one kind and shape. What the list
// already holds stays, so a builder calls this once for each shape it needs; without rows and
// columns the member is a single cell.
void add(Members& m, Kind kind, std::initializer_list<const char*> names, int rows = 1, int columns = 1)
{
    for (const char* name : names) {
        m.push_back({kind, name, rows, columns, {}});
    }
}

void peqParams(Members& m, int rows, int columns)
{
    add(m, Kind::Param, {"Bypass", "Gain", "Frequency", "Q", "Filter Type"}, rows, columns);
}

using Builder = std::function<void(const Properties&, Members&)>;

const std::map<std::string, Builder>& catalogue()
{
    // Filled once, on the first call, and shared by later calls, so the reference returned stays
    // valid between them.
    static const std::map<std::string, Builder> classes = {
        {"CCompressor",
         [](const Properties& p, Members& m) {
             const int ch = prop(p, "channels", 1);
             add(m, Kind::Param, {"Bypass", "Threshold", "Ratio", "Gain", "Glidek"}, 1, ch);
             add(m, Kind::Meter, {"Gain Reduction", "Threshold Meter", "Input Level"}, 1, ch);
         }},
        {"CLimiter",
         [](const Properties& p, Members& m) {
             const int ch = prop(p, "channels", 1);
             add(m, Kind::Param, {"Bypass", "Threshold", "Glidek"}, 1, ch);
             add(m, Kind::Meter, {"Gain Reduction", "Threshold Meter", "Input Level"}, 1, ch);
         }},
        {"CGain",
         [](const Properties& p, Members& m) {
             add(m, Kind::Param, {"Gain", "Polarity Invert", "Mute"}, 1, prop(p, "channels", 1));
         }},
        {"CMixer",
         [](const Properties& p, Members& m) {
             // Outputs are the rows and inputs the columns, one cell per crosspoint: 2 outputs and
             // 6 inputs give a "Gain" and a "Mute" of 2 by 6.
             add(m, Kind::Param, {"Gain", "Mute"}, prop(p, "outputs", 1), prop(p, "inputs", 1));
         }},
        {"CCrossoverElement",
         [](const Properties&, Members& m) {
             add(m, Kind::Param, {"Frequency", "Slope", "Bypass"});
         }},
        {"CDelay",
         [](const Properties& p, Members& m) {
             // One bypass covers the whole block, while each channel has its own delay time, hence
             // two calls with different shapes.
             add(m, Kind::Param, {"Bypass"});
             add(m, Kind::Param, {"Delay Time"}, 1, prop(p, "channels", 1));
         }},
        {"CSubSynth",
         [](const Properties& p, Members& m) {
             const int ch = prop(p, "channels", 1);
             add(m, Kind::Param, {"Bypass", "Subharmonics", "Synthesis Level 24-36Hz", "Synthesis Level 36-56Hz"}, 1,
                 ch);
             add(m, Kind::Meter, {"Subsynth Level", "Lower Band Level", "Upper Band Level"}, 1, ch);
         }},
        {"CSignalGenerator",
         [](const Properties& p, Members& m) {
             const int ch = prop(p, "channels", 1);
             add(m, Kind::Param, {"Signal Type", "Amplitude"}, 1, ch);
             // The sub-modules get their children before push_back, which copies them; a child
             // added to the local afterwards would not reach the list.
             SimMemberSpec sine{Kind::Module, "Sine", 1, 1, {}};
             add(sine.children, Kind::Param, {"Sine Level", "Frequency"}, 1, ch);
             SimMemberSpec noise{Kind::Module, "Noise", 1, 1, {}};
             add(noise.children, Kind::Param, {"Noise Level", "Noise Type"}, 1, ch);
             m.push_back(sine);
             m.push_back(noise);
         }},
        {"CGeq",
         [](const Properties& p, Members& m) {
             const int ch = prop(p, "channels", 1);
             add(m, Kind::Param, {"Bypass"}, ch, 1);
             // Channels are rows here because the columns are taken by the bands; "Bypass" keeps
             // the same row per channel with a single column.
             add(m, Kind::Param, {"Gain"}, ch, prop(p, "bands", 1));
         }},
        // One object serves every channel; the model addresses band c at (0, c).
        {"CPeq", [](const Properties& p, Members& m) { peqParams(m, prop(p, "channels", 1), prop(p, "bands", 1)); }},
        {"CPeqBand", [](const Properties& p, Members& m) { peqParams(m, 1, prop(p, "channels", 1)); }},
        {"CPeqMbyN",
         [](const Properties& p, Members& m) {
             // This class has one sub-module per channel and band instead of one matrix. With 2
             // channels and 3 bands it gives six, from "Channel 0 Band 0" to "Channel 1 Band 2",
             // each holding 1 by 1 params. Both numbers in the name count from 0.
             for (int i = 0; i < prop(p, "channels", 1); ++i) {
                 for (int j = 0; j < prop(p, "bands", 1); ++j) {
                     SimMemberSpec element{
                         Kind::Module, "Channel " + std::to_string(i) + " Band " + std::to_string(j), 1, 1, {}};
                     peqParams(element.children, 1, 1);
                     m.push_back(element);
                 }
             }
         }},
        {"CFenrix",
         [](const Properties& p, Members& m) {
             add(m, Kind::Param,
                 {"Bypass", "ContentMode", "FilterMode", "ClearAllFilters", "ClearLiveFilters", "MaxTotalFilters",
                  "MaxFixedFilters", "Sensitivity", "VirtualHighPass", "LiveLiftEnable", "LiftTime",
                  "ChannelLogicEnable", "SetFixedFilter", "NewFixedFilterFreq", "NewFixedFilterGain",
                  "NewFixedFilterQ"});
             add(m, Kind::Meter, {"NumFilters"});
             // "FilterMode" is a meter here and a param above, so a lookup needs the kind as well
             // as the name. Without a "channels" property the meters have 31 columns, more than
             // the filters of SimFenrixBlock, whose meter reads the extra columns as 0.
             add(m, Kind::Meter, {"Magnitude", "Frequency", "FilterQ", "FilterMode"}, 1, prop(p, "channels", 31));
         }},
        {"CTunora",
         [](const Properties& p, Members& m) {
             add(m, Kind::Param, {"Tunora Command", "Chirp Gain", "Start Frequency", "Stop Frequency"});
             // The filter params are a matrix of channels by bands, whereas the curves below have
             // a fixed width that no property changes.
             add(m, Kind::Param, {"Frequency", "Gain", "Q"}, prop(p, "channels", 1), prop(p, "bands", 8));
             add(m, Kind::Param, {"Room Response", "Target Curve", "Mic Response Curve"}, 1, 672);
             add(m, Kind::Meter,
                 {"Current State", "Noise Floor", "Left Signal Level", "Right Signal Level", "SNR", "Clip"});
         }},
        {"CLevelAssist",
         [](const Properties&, Members& m) {
             add(m, Kind::Param, {"Level Assist Command", "Low Boundary Freq", "High Boundary Freq", "Chirp Gain"});
             add(m, Kind::Param, {"Target Curve"}, 1, 672);
             add(m, Kind::Meter,
                 {"Current State", "Adjust Amount", "Reference Level", "Noise Floor", "Signal Level", "SNR", "Clip",
                  "Single Speaker Adjust Amount"});
         }},
        {"CLevelMeter",
         [](const Properties&, Members& m) {
             add(m, Kind::Param, {"db Leak Per Second", "Peak Hold Time"});
             add(m, Kind::Meter, {"Level"});
         }},
        {"CRealTimeAnalyzer",
         [](const Properties& p, Members& m) {
             add(m, Kind::Param, {"Averaging Time"});
             // The fallback equals SimDspAudio::kBands, the number of bands the simulated audio
             // works in.
             add(m, Kind::Meter, {"Level"}, 1, prop(p, "bands", 31));
         }},
    };
    return classes;
}

} // namespace

bool simDspClassMembers(const std::string& className, const std::map<std::string, double>& properties,
                        std::vector<SimMemberSpec>& members)
{
    const auto found = catalogue().find(className);
    if (found == catalogue().end()) {
        // An unknown class leaves the caller's list untouched.
        return false;
    }
    // The builder appends and does not clear, so a caller that wants this block's members alone
    // passes an empty list.
    found->second(properties, members);
    return true;
}

} // namespace Platform
