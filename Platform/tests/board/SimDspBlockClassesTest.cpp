/*
 * Checks which params and meters simDspClassMembers gives the signal and measurement block
 * classes, and how the properties shape them. flatten turns the returned tree of members into
 * lines of text, so one table can hold kind, nesting, name, size and order together. Whole lists
 * are compared, so adding, dropping or reordering a member of a class in the table needs the same
 * change here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sim/SimDspCatalogue.h"

namespace Platform {
namespace {

// The members of a block as "param Name RxC", "meter Name RxC", with
// sub-module members behind their module's name and a "/".
std::vector<std::string> flatten(const std::vector<SimMemberSpec>& members)
{
    std::vector<std::string> out;
    // A std::function rather than auto, because the lambda calls itself and has to capture its own
    // name.
    std::function<void(const std::vector<SimMemberSpec>&, const std::string&)> walk =
        [&](const std::vector<SimMemberSpec>& ms, const std::string& prefix) {
            for (const SimMemberSpec& m : ms) {
                // A module gives no line of its own, just a longer prefix: Frequency inside Sine
                // comes out as "param Sine/Frequency 1x1". A module without members would leave no
                // trace in the list.
                if (m.kind == SimMemberSpec::Kind::Module) {
                    walk(m.children, prefix + m.name + "/");
                    continue;
                }
                out.push_back(std::string(m.kind == SimMemberSpec::Kind::Param ? "param " : "meter ") + prefix +
                              m.name + " " + std::to_string(m.rows) + "x" + std::to_string(m.columns));
            }
        };
    walk(members, "");
    return out;
}

// The crossover, delay, sub-harmonic, generator, measurement, level-meter and
// analyser classes: the names the model's blocks look up, shaped by the
// properties the blocks send.
TEST(SimDspCatalogue, BuildsTheSignalAndMeasurementBlockClasses)
{
    struct Case {
        const char* dspClass;
        std::map<std::string, double> properties;
        std::vector<std::string> members;
    };
    // Properties change sizes, not names: three channels make Delay Time 1x3 while Bypass stays
    // 1x1, and eight bands make the CTunora filter params 1x8. The second CRealTimeAnalyzer case
    // sends no properties and must get the same 31 bands as the first.
    const Case cases[] = {
        {"CCrossoverElement", {{"type", 2}}, {"param Frequency 1x1", "param Slope 1x1", "param Bypass 1x1"}},
        {"CDelay", {{"channels", 3}, {"maxDelayTimeMs", 500}}, {"param Bypass 1x1", "param Delay Time 1x3"}},
        {"CSubSynth",
         {{"channels", 2}},
         {"param Bypass 1x2", "param Subharmonics 1x2", "param Synthesis Level 24-36Hz 1x2",
          "param Synthesis Level 36-56Hz 1x2", "meter Subsynth Level 1x2", "meter Lower Band Level 1x2",
          "meter Upper Band Level 1x2"}},
        {"CSignalGenerator",
         {{"channels", 1}, {"ramptime", 1}},
         {"param Signal Type 1x1", "param Amplitude 1x1", "param Sine/Sine Level 1x1", "param Sine/Frequency 1x1",
          "param Noise/Noise Level 1x1", "param Noise/Noise Type 1x1"}},
        {"CTunora",
         {{"channels", 1}, {"bands", 8}},
         {"param Tunora Command 1x1", "param Chirp Gain 1x1", "param Start Frequency 1x1", "param Stop Frequency 1x1",
          "param Frequency 1x8", "param Gain 1x8", "param Q 1x8", "param Room Response 1x672",
          "param Target Curve 1x672", "param Mic Response Curve 1x672", "meter Current State 1x1",
          "meter Noise Floor 1x1", "meter Left Signal Level 1x1", "meter Right Signal Level 1x1", "meter SNR 1x1",
          "meter Clip 1x1"}},
        {"CLevelAssist",
         {{"channels", 1}},
         {"param Level Assist Command 1x1", "param Low Boundary Freq 1x1", "param High Boundary Freq 1x1",
          "param Chirp Gain 1x1", "param Target Curve 1x672", "meter Current State 1x1", "meter Adjust Amount 1x1",
          "meter Reference Level 1x1", "meter Noise Floor 1x1", "meter Signal Level 1x1", "meter SNR 1x1",
          "meter Clip 1x1", "meter Single Speaker Adjust Amount 1x1"}},
        {"CLevelMeter",
         {{"min", -100}, {"max", 30}},
         {"param db Leak Per Second 1x1", "param Peak Hold Time 1x1", "meter Level 1x1"}},
        {"CRealTimeAnalyzer", {{"bands", 31}}, {"param Averaging Time 1x1", "meter Level 1x31"}},
        {"CRealTimeAnalyzer", {}, {"param Averaging Time 1x1", "meter Level 1x31"}},
    };
    for (const Case& c : cases) {
        std::vector<SimMemberSpec> members;
        ASSERT_TRUE(simDspClassMembers(c.dspClass, c.properties, members)) << c.dspClass;
        EXPECT_EQ(c.members, flatten(members)) << c.dspClass;
    }
    // A known name with one letter more must not match, and the output must stay empty on refusal.
    std::vector<SimMemberSpec> none;
    EXPECT_FALSE(simDspClassMembers("CTunoraX", {}, none));
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace Platform
