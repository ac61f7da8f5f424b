// The simulated DSP's signal path: what reaches each port of a design from a
// source, through the blocks whose settings change the level, and the
// filter shapes they use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/SimFilterShapes.h"
#include "sim/SimSignalGraph.h"

namespace Platform {
namespace {

using Port = SimSignalGraph::Port;

// Turns an amplitude ratio into decibels: 0.5 gives about -6.02. A ratio of 0 gives minus
// infinity, so the checks for silence compare the raw amplitude instead.
double db(double amplitude) { return 20.0 * std::log10(amplitude); }

TEST(SimFilterShapes, CrossoverAndBellMagnitudes)
{
    // The value is a linear magnitude and the expectation is in dB; the loop converts before
    // comparing. An octave below its corner, the second-order high-pass gives 1/sqrt(1 + 2^4) =
    // 0.2425, which is -12.30 dB.
    struct Case {
        const char* name;
        double value;
        double expectedDb;
    };
    const Case cases[] = {
        {"Butterworth 12 high-pass at its corner", simCrossoverMagnitude(true, 100, 1, 100), -3.0103},
        {"Butterworth 12 high-pass an octave below", simCrossoverMagnitude(true, 100, 1, 50), -12.3045},
        {"Butterworth 24 low-pass an octave above", simCrossoverMagnitude(false, 100, 3, 200), -24.0993},
        {"Linkwitz-Riley 24 at its corner", simCrossoverMagnitude(false, 1000, 9, 1000), -6.0206},
        {"Linkwitz-Riley 48 two octaves into its pass band", simCrossoverMagnitude(true, 100, 11, 400), -0.0000663},
        {"a shape past the last is the last", simCrossoverMagnitude(true, 100, 40, 100), -6.0206},
        {"a bell at its centre", simPeakingMagnitude(125, -9, 4, 125), -9.0},
        {"a boost at its centre", simPeakingMagnitude(2000, 6, 1, 2000), 6.0},
        {"a bell far from its centre", simPeakingMagnitude(125, -9, 4, 2000), -0.0035},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expectedDb, db(c.value), 1e-3) << c.name;
    // Compared exactly and as amplitudes: a corner at 0 Hz must give a plain 1 or 0, and 0 has no
    // finite dB value.
    EXPECT_EQ(1.0, simCrossoverMagnitude(true, 0, 3, 50)) << "a high-pass at 0 Hz passes";
    EXPECT_EQ(0.0, simCrossoverMagnitude(false, 0, 3, 50)) << "a low-pass at 0 Hz blocks";
}

// {Input}:0 -> gain (2 channels) -> mixer 2 in, 2 out -> high-pass on mixer
// out 0 -> {Output}:0; mixer out 1 -> {Output}:1 and a level meter; a PEQ
// (no level change) between the gain's channel 1 and the mixer's input 1.
class SmallDesign : public ::testing::Test {
protected:
    // A block's index is its place in the first list, and routes refer to blocks by name. The last
    // four routes are bad on purpose: two name an unknown block, one has no port and one has a
    // port that is no number.
    SmallDesign()
        : graph({{"CGain", "gain"},
                 {"CMixer", "mix"},
                 {"CCrossoverElement", "hp"},
                 {"CLevelMeter", "meter"},
                 {"CPeq", "peq"},
                 {"CSignalGenerator", "gen"}},
                {{"mix", {{"inputs", 2}, {"outputs", 2}}}, {"hp", {{"type", 0}}}},
                {"{Input}:0>gain:0", "{Input}:0>gain:1", "gain:0>mix:0", "gain:1>peq:1", "peq:1>mix:1",
                 "mix:0>hp:0", "hp:0>{Output}:0", "mix:1>{Output}:1", "mix:1>meter:0", "gen:0>gain:0",
                 "nowhere:0>mix:0", "mix:0>nowhere:0", "broken>mix:0", "mix:x>hp:0"})
    {
    }
    // A port missing from the map reads as 0.0, the same as one reached in silence. A test that
    // must tell the two apart has to look in the map itself.
    double at(const std::map<Port, double>& reached, Port port)
    {
        const auto found = reached.find(port);
        return found == reached.end() ? 0.0 : found->second;
    }
    // These repeat the order of the constructor's block list, so a block inserted or moved there
    // must be changed here too.
    const int gain = 0, mix = 1, hp = 2, meter = 3, peq = 4, gen = 5;
    SimSignalGraph graph;
};

TEST_F(SmallDesign, GainsMixersAndCrossoversSetTheLevelAndOtherBlocksPassIt)
{
    graph.set(gain, "Gain", 0, 0, -6.0f);
    graph.set(gain, "Gain", 0, 1, 0.0f);
    graph.set(mix, "Gain", 0, 0, 0.0f);  // in 0 to out 0
    graph.set(mix, "Gain", 1, 1, -3.0f); // in 1 to out 1
    graph.set(mix, "Mute", 0, 1, 1.0f);  // in 1 not to out 0
    // For the mixer the first index is the output and the second the input, so this sends input 0
    // to output 1 at -20 dB.
    graph.set(mix, "Gain", 1, 0, -20.0f);
    graph.set(hp, "Frequency", 0, 0, 100.0f);
    graph.set(hp, "Slope", 0, 0, 9.0f); // Linkwitz-Riley 24

    // 100 Hz is the high-pass's corner, where this shape halves the amplitude.
    const auto reached = graph.reach({SimSignalGraph::kModuleInputs, 0}, 100.0);
    const double viaGain0 = std::pow(10.0, -6.0 / 20);
    EXPECT_NEAR(db(viaGain0 * 0.5), db(at(reached, {SimSignalGraph::kModuleOutputs, 0})), 1e-9)
        << "out 0: -6 dB gain, the high-pass at its corner (-6 dB)";
    // Out 1 adds two paths as amplitudes: gain ch 0 through the mixer at
    // -20 dB, gain ch 1 through the PEQ at -3 dB.
    const double out1 = viaGain0 * std::pow(10.0, -20.0 / 20) + std::pow(10.0, -3.0 / 20);
    // In numbers: 0.5012 * 0.1 + 0.7079 = 0.758, or about -2.4 dB. Adding powers instead would
    // give a lower level.
    EXPECT_NEAR(db(out1), db(at(reached, {SimSignalGraph::kModuleOutputs, 1})), 1e-9);
    EXPECT_NEAR(db(out1), db(at(reached, {meter, 0})), 1e-9) << "a meter's input port";
    EXPECT_NEAR(1.0, at(reached, {gain, 1}), 1e-12) << "every block input reached";
    EXPECT_EQ(0u, reached.count({gen, 0})) << "the generator lies upstream";

    // Muting channel 0 also takes away the -20 dB path to output 1, which leaves its -3 dB path
    // alone.
    graph.set(gain, "Mute", 0, 0, 1.0f);
    graph.set(hp, "Bypass", 0, 0, 1.0f);
    const auto muted = graph.reach({SimSignalGraph::kModuleInputs, 0}, 100.0);
    EXPECT_EQ(0.0, at(muted, {SimSignalGraph::kModuleOutputs, 0})) << "channel 0 muted";
    EXPECT_NEAR(db(std::pow(10.0, -3.0 / 20)), db(at(muted, {SimSignalGraph::kModuleOutputs, 1})), 1e-9);

    graph.set(gain, "Mute", 0, 0, 0.0f);
    // 30 Hz lies far below the 100 Hz corner, where the filter would take off about 42 dB more;
    // only the gain's -6 dB may remain.
    EXPECT_NEAR(db(viaGain0), db(at(graph.reach({SimSignalGraph::kModuleInputs, 0}, 30.0),
                                    {SimSignalGraph::kModuleOutputs, 0})),
                1e-9)
        << "a bypassed crossover element passes every frequency";
    // Probed at its 1000 Hz centre, the notch takes its full 12 dB, and only from the path through
    // the PEQ: 0.0501 + 0.1778 = 0.228.
    graph.setNotches(peq, {{1000, -12, 4}});
    const double notched = viaGain0 * std::pow(10.0, -20.0 / 20) + std::pow(10.0, (-3.0 - 12.0) / 20);
    EXPECT_NEAR(db(notched),
                db(at(graph.reach({SimSignalGraph::kModuleInputs, 0}, 1000.0), {SimSignalGraph::kModuleOutputs, 1})),
                1e-9)
        << "a block that passes its ports applies its notches";
}

TEST_F(SmallDesign, RoutesNamingNoBlockAreLeftOutAndAGeneratorStartsAPath)
{
    EXPECT_EQ(6, graph.blocks());
    EXPECT_EQ(-1, graph.blockOf("nowhere"));
    EXPECT_EQ(2, graph.blockOf("hp"));
    EXPECT_EQ("CCrossoverElement", graph.className(hp));
    // The fallback differs from the stored value, so a lookup that missed would show as 1.
    EXPECT_EQ(2.0, graph.property(mix, "outputs", 1));
    EXPECT_EQ(7.0, graph.property(mix, "absent", 7));
    EXPECT_EQ(5.0f, graph.value(hp, "Frequency", 0, 0, 5.0f)) << "never set";

    // Unset settings: 0 dB, unmuted, a crossover at 0 Hz (a high-pass passes).
    const auto reached = graph.reach({gen, 0}, 1000.0);
    // The generator feeds only gain channel 0, so a single path arrives at each output and the
    // level is exactly 1. The module input feeds both channels, and its paths would add up.
    EXPECT_NEAR(1.0, at(reached, {SimSignalGraph::kModuleOutputs, 0}), 1e-12);
    EXPECT_NEAR(1.0, at(reached, {SimSignalGraph::kModuleOutputs, 1}), 1e-12);
    EXPECT_TRUE(graph.reach({meter, 0}, 1000.0).empty()) << "a meter starts nothing";
}

TEST(SimSignalGraph, ARouteBackIntoItselfEnds)
{
    // Both blocks pass the signal at full level, so nothing fades as it circles and only the depth
    // limit can end the walk.
    SimSignalGraph loop({{"CDelay", "a"}, {"CDelay", "b"}}, {}, {"{Input}:0>a:0", "a:0>b:0", "b:0>a:0"});
    const auto reached = loop.reach({SimSignalGraph::kModuleInputs, 0}, 100.0);
    // Each turn adds 1.0 at the first block's input, so a sum above 100 shows that more than 100
    // arrivals were added before the walk stopped.
    EXPECT_GT(reached.at({0, 0}), 100.0) << "every turn adds, up to the depth limit";
}

} // namespace
} // namespace Platform
