// The wizard's chain rebuild on the product's files and the simulated DSP:
// what each set of chain types puts into the configuration string and the
// "Preset" VD, which settings survive a rebuild, what the DSP receives and in
// which order, and what a failing load leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "dsp/ITolvaneClient.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/Node.h"
#include "objects/ObjectCallback.h"
#include "objects/PEQ.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"
#include "tests/support/ProductRig.h"
#include "tests/support/WizardRig.h"
#include "wizard/VellWizard.h"

namespace OV2 {
namespace objecttest {
namespace {

using Clock = std::chrono::steady_clock;

// Forwards to the real DSP client and keeps the order of the calls, and when
// the DSP was connected and unmuted.
class RecordingClient : public OV2Tolvane::ITolvaneClient {
public:
    // Holds a reference, not a copy, so the real client must outlive the recorder.
    explicit RecordingClient(OV2Tolvane::ITolvaneClient& client) : real(client) {}
    void clearDAs() override
    {
        calls.push_back("clearDAs");
        real.clearDAs();
    }
    // The name is recorded before the requested failure, so a failed connect still shows in calls.
    // connectedAt is taken only once the real connect has returned; a failed one leaves the old
    // time.
    void connect() override
    {
        calls.push_back("connect");
        failIfAsked("connect");
        real.connect();
        connectedAt = Clock::now();
    }
    void disconnect() override
    {
        calls.push_back("disconnect");
        real.disconnect();
    }
    // A requested failure is thrown before the call is forwarded, so the real client does not see
    // a compile that fails.
    void compile(Node& node) override
    {
        calls.push_back("compile");
        failIfAsked("compile");
        real.compile(node);
    }
    // Recorded under its own name, so an expected sequence with "compile" also proves that the
    // whole node was compiled and not a single VD. This overload cannot be made to fail.
    void compile(VD& vd) override
    {
        calls.push_back("compile VD");
        real.compile(vd);
    }
    // On and off get separate entries, because the tests check that the DSP is muted before the
    // compile and opened again as the last step.
    void mute(bool on) override
    {
        calls.push_back(on ? "mute" : "unmute");
        real.mute(on);
        if (!on)
            unmutedAt = Clock::now();
    }
    // Forwarded without a record, so the expected call sequences do not have to mention it.
    void setEnabled(bool enabled) override { real.setEnabled(enabled); }

    // The next call of that name fails, once, as a DSP that does not answer.
    void failIfAsked(const std::string& call)
    {
        if (failAt == call) {
            // Cleared before the throw, so the same call succeeds when the recovery makes it
            // again. Without this the previous chain could not be compiled or connected either.
            failAt.clear();
            // AFailedChainWriteIsReportedInTheLoadStatusAndKeepsTheChain compares the load status
            // with this exact text; change both together.
            throw OV2Exception("Cannot locate tolvane parameter : OA/test");
        }
    }

    OV2Tolvane::ITolvaneClient& real;
    std::string failAt;
    // Grows until a test clears it. Tests that compare the sequence of a second load must clear it
    // after the first.
    std::vector<std::string> calls;
    Clock::time_point connectedAt;
    Clock::time_point unmutedAt;
};

// Every value the preset store's Enable SV takes.
class EnableWatch : public ObjectCallback {
public:
    void onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress&) override
    {
        // The store reports changes of its other SVs through the same callback; without the filter
        // they would mix with the Enable values.
        if (sv.getName() == "Enable")
            values.push_back(sv.getValueAsString(Admin, ControlLawStringFormat(), false));
    }
    std::vector<std::string> values;
};

// Reaches the statechart's chain variables, which only the chart's own
// family sees.
struct ChartVariables : CWizardState {
    // The pointer to member is formed through the derived struct, which is what C++ demands for
    // protected members, but it has the type of the class that declares the member. It can
    // therefore be applied to the wizard's own chart, without a cast to ChartVariables.
    static int32_t crossoverConfig(const CWizardState& chart)
    {
        return (chart.*(&ChartVariables::m_CrossoverConfig)).value;
    }
    static int32_t geqConfig(const CWizardState& chart) { return (chart.*(&ChartVariables::m_GEQConfig)).value; }
};

// Reaches the wizard's measurement-chain hook, which only its family sees.
struct WizardHooks : VellWizard {
    // Works like ChartVariables, here with a pointer to a member function that is called on the
    // real wizard.
    static int measurementChain(VellWizard& wizard, int32_t loaded)
    {
        return (wizard.*(&WizardHooks::update_TunoraConfigLoaded))(loaded);
    }
};

// Filled by position, in the order the wizard's own calls use: {1, 1, 4, 2, 2, 2} is input 1, GEQ
// 1, crossover 4 and PEQ type 2 for High, Mid and Low.
struct Types {
    InputType input;
    GEQType geq;
    XOverType crossover;
    PEQType high, mid, low;
};

class WizardChain : public ::testing::Test {
protected:
    // The product's classes without its node class, whose password SV would
    // replace the rig user's password with the design's empty default.
    WizardChain() : rig(&wizardtest::WizardRig::registerClasses, nullptr), recorder(rig.client)
    {
        // The pointer is static and shared by all wizards. It is set only after the rig is built,
        // so the recorder starts empty and holds just the calls the test itself causes.
        VellWizard::_tolvaneClient = &recorder;
    }
    // Runs before the members are destroyed, so the static pointer does not outlive the recorder
    // it points to.
    ~WizardChain() override { VellWizard::_tolvaneClient = nullptr; }

    // The wizard sits in VD 0, while the chain it builds goes into VD 1, which preset() returns.
    // The cast to a reference throws if the object found is of another class.
    VellWizard& wizard()
    {
        return dynamic_cast<VellWizard&>(*rig.node().findVD(0, Admin)->findChildObject("Wizard", Admin, true));
    }
    VD& preset() { return *rig.node().findVD(1, Admin); }
    bool has(const std::string& name) { return preset().hasProcessingObject(name, Admin, true); }
    // The measurement flag comes last here, so that it can default to false, but first in the
    // wizard's own call.
    void reconfigure(const Types& t, bool measurement = false)
    {
        wizard().reconfigure(measurement, t.input, t.geq, t.crossover, t.high, t.mid, t.low);
    }
    // The other way into a rebuild, without a measurement flag. The autosave and failure tests use
    // it because they look at what surrounds the load as well as at the chain.
    void change(const Types& t) { wizard().setupWizardConfigChange(t.input, t.geq, t.crossover, t.high, t.mid, t.low); }
    // Looks in the codec's description of the chain and gives null for an unknown name; has() asks
    // the VD for the object that was really built.
    ConfigObject* entry(const std::string& name) { return wizard().getConfigHelper().pcFindPoFromName(name); }
    // A missing object and a missing property give different words, so a failed expectation tells
    // which of the two it was.
    std::string property(const std::string& object, const std::string& name)
    {
        ConfigObject* found = entry(object);
        if (found == nullptr)
            return "no object";
        const auto value = found->properties.find(name);
        return value == found->properties.end() ? "absent" : value->second.toString();
    }
    // Goes by path with the rig user's rights and returns the SV's text; number() goes straight to
    // the object as Admin and returns units.
    std::string get(const std::string& object, const std::string& sv)
    {
        return rig.get(*rig.user, ProductRig::svPath(object, sv));
    }
    std::string set(const std::string& object, const std::string& sv, const std::string& value)
    {
        return rig.set(*rig.user, ProductRig::svPath(object, sv), value);
    }
    std::string wizardSV(uint16_t id)
    {
        return wizard().findSV(id, Admin)->getValueAsString(Admin, ControlLawStringFormat(), false);
    }
    // An SV's value in units (Admin's view of the object).
    float number(const std::string& object, const std::string& sv)
    {
        PyxObject& owner = rig.object(object);
        // The inner findSV resolves the name, the outer one fetches the SV with the result. The
        // cast to float lets tests compare exactly with values such as -4.5f and with those of the
        // DSP.
        return static_cast<float>(owner.findSV(owner.findSV(sv, Admin, true), Admin)->getValueAsUnits(Admin, false));
    }
    // The ids the tests expect combine the place along the chain, in hundreds, with the row: 1003
    // is the PEQ place in row 3, 1205 the delay place in row 5. Settings are carried over by this
    // position, not by name.
    uint32_t objectId(const std::string& name) { return preset().findChildObject(name, Admin, true)->getObjectId(); }

    // Must be declared before the recorder, whose constructor takes the rig's client, and is thus
    // destroyed after it.
    ProductRig rig;
    RecordingClient recorder;
};

// Where each crossover type puts the Mid and Low groups (row -1: no group).
struct CrossoverCase {
    XOverType type;
    const char* bands;
    const char* monoSub;
    int midRow;
    int lowRow;
    // Kept apart from lowRow because the two differ when there is no Mid group: for types 1 and 2
    // the Low PEQ and limiter move up to row 3, but the delay stays in row 5.
    int lowDelayRow;
    const char* lowChannels;
};

TEST_F(WizardChain, EachCrossoverTypePlacesTheOutputGroupsAndSetsTheChartVariable)
{
    // Types 3 and 4 both give three groups in the same rows. Type 3 gets there with two bands and
    // a mono sub, so its Low group has one channel; type 4 has three bands and a Low group of two
    // channels.
    const CrossoverCase cases[] = {
        {0, "1", "0", -1, -1, -1, ""}, {1, "1", "1", -1, 3, 5, "1"}, {2, "2", "0", -1, 3, 5, "2"},
        {3, "2", "1", 3, 5, 5, "1"},   {4, "3", "0", 3, 5, 5, "2"},
    };
    // The cases run on one wizard, so each one also replaces the chain before it. Going from type
    // 2 to 3, for example, moves the Low PEQ from 1003 to 1005 and puts the Mid PEQ in its old
    // place.
    for (const CrossoverCase& c : cases) {
        const std::string what = "type " + std::to_string(c.type);
        // The three PEQ types differ, so a group that gets the type of another one is noticed.
        reconfigure({1, 1, c.type, 0, 1, 2});
        EXPECT_EQ(c.type, ChartVariables::crossoverConfig(wizard())) << what;
        EXPECT_EQ(c.type, wizard().crossoverType) << what;
        EXPECT_EQ("2", property("Crossover", "NumSlots")) << what;
        EXPECT_EQ(c.bands, property("Crossover", "NumBands")) << what;
        EXPECT_EQ(c.monoSub, property("Crossover", "MonoSub")) << what;
        EXPECT_EQ(901u, objectId("Crossover")) << what;
        // The High group always, in row 1.
        EXPECT_EQ(1001u, objectId("High Outputs PEQ")) << what;
        EXPECT_EQ(1101u, objectId("High Outputs Limiter")) << what;
        EXPECT_EQ(1201u, objectId("High Outputs Delay")) << what;
        EXPECT_EQ("0", property("High Outputs PEQ", "PEQType")) << what;
        EXPECT_EQ(c.midRow >= 0, has("Mid Outputs PEQ")) << what;
        EXPECT_EQ(c.midRow >= 0, has("Mid Outputs Delay")) << what;
        // objectId dereferences the child it looks up, so it may be asked only for groups the type
        // builds.
        if (c.midRow >= 0) {
            EXPECT_EQ(1000u + c.midRow, objectId("Mid Outputs PEQ")) << what;
            EXPECT_EQ(1100u + c.midRow, objectId("Mid Outputs Limiter")) << what;
            EXPECT_EQ(1200u + c.midRow, objectId("Mid Outputs Delay")) << what;
            EXPECT_EQ("1", property("Mid Outputs PEQ", "PEQType")) << what;
        }
        EXPECT_EQ(c.lowRow >= 0, has("Low Outputs Limiter")) << what;
        if (c.lowRow >= 0) {
            EXPECT_EQ(1000u + c.lowRow, objectId("Low Outputs PEQ")) << what;
            EXPECT_EQ(1100u + c.lowRow, objectId("Low Outputs Limiter")) << what;
            EXPECT_EQ(1200u + c.lowDelayRow, objectId("Low Outputs Delay")) << what;
            EXPECT_EQ("2", property("Low Outputs PEQ", "PEQType")) << what;
            for (const char* member : {"Low Outputs PEQ", "Low Outputs Limiter", "Low Outputs Delay"})
                EXPECT_EQ(c.lowChannels, property(member, "NumChans")) << what << " " << member;
        }
        EXPECT_EQ(1301u, objectId("OutputGains")) << what;
        EXPECT_EQ(1401u, objectId("OutputMeters")) << what;
        EXPECT_EQ("SUCCESS", wizardSV(VellWizard::kLastLoadStatus)) << what;
    }
}

TEST_F(WizardChain, ACrossoverTypeOutsideTheRangeBuildsOnlyTheHighGroupAndLeavesTheChartVariable)
{
    // A valid type first, so that the chart variable holds a known 2, which the type 7 that
    // follows must leave alone.
    reconfigure({1, 1, 2, 2, 2, 2});
    reconfigure({1, 1, 7, 2, 2, 2});
    EXPECT_EQ(2, ChartVariables::crossoverConfig(wizard()));
    ASSERT_NE(nullptr, entry("Crossover"));
    // The crossover is still added, but without a single property, not even "NumSlots". That is
    // why the read-back below gives 4 although 7 was asked for and the chart variable stays at 2.
    EXPECT_TRUE(entry("Crossover")->properties.empty());
    EXPECT_TRUE(has("Crossover"));
    EXPECT_TRUE(has("High Outputs PEQ"));
    for (const char* name : {"Mid Outputs PEQ", "Low Outputs PEQ", "Low Outputs Delay"})
        EXPECT_FALSE(has(name)) << name;
    // Read back: a crossover without "NumBands" counts as three bands.
    EXPECT_EQ(4, wizard().crossoverType);
}

TEST_F(WizardChain, InputAndGraphicEQTypesPickTheInputSection)
{
    // Any input type but 1 is mono, any GEQ type but 1 two mono GEQs.
    reconfigure({5, 2, 4, 2, 2, 2});
    EXPECT_TRUE(has("MonoMixer"));
    EXPECT_FALSE(has("StereoMixer"));
    EXPECT_TRUE(has("LeftGEQ"));
    EXPECT_TRUE(has("RightGEQ"));
    EXPECT_FALSE(has("StereoGEQ"));
    EXPECT_EQ(301u, objectId("LeftGEQ"));
    EXPECT_EQ(302u, objectId("RightGEQ"));
    EXPECT_EQ("1", property("LeftGEQ", "NumChans"));
    EXPECT_EQ(0, ChartVariables::geqConfig(wizard()));
    // The 5 and the 2 passed in are not kept: the load reads the types back from the chain it
    // built, and these come out as 0.
    EXPECT_EQ(0, wizard().inputType);
    EXPECT_EQ(0, wizard().geqType);
    const ConfigSVValues monoMutes = {{"Output_1_Input_1_Mute", "0"}, {"Output_1_Input_2_Mute", "0"},
                                      {"Output_1_Input_3_Mute", "1"}, {"Output_2_Input_1_Mute", "0"},
                                      {"Output_2_Input_2_Mute", "0"}, {"Output_2_Input_3_Mute", "1"}};
    // The whole map is compared, so a mute too many fails as well as a wrong one. In the mono set
    // both outputs have the same three values; in the stereo set further down, inputs 2 and 3 are
    // swapped on output 2.
    EXPECT_EQ(monoMutes, entry("MonoMixer")->svValues);
    EXPECT_EQ("3", property("MonoMixer", "NumInputs"));

    reconfigure({1, 1, 4, 2, 2, 2});
    EXPECT_TRUE(has("StereoMixer"));
    EXPECT_TRUE(has("StereoGEQ"));
    EXPECT_FALSE(has("LeftGEQ"));
    EXPECT_EQ("2", property("StereoGEQ", "NumChans"));
    EXPECT_EQ(1, ChartVariables::geqConfig(wizard()));
    const ConfigSVValues stereoMutes = {{"Output_1_Input_1_Mute", "0"}, {"Output_1_Input_2_Mute", "0"},
                                        {"Output_1_Input_3_Mute", "1"}, {"Output_2_Input_1_Mute", "0"},
                                        {"Output_2_Input_2_Mute", "1"}, {"Output_2_Input_3_Mute", "0"}};
    EXPECT_EQ(stereoMutes, entry("StereoMixer")->svValues);
    // The built mutes reach the mixer object.
    EXPECT_EQ(get("StereoMixer", "Output_2_Input_2_Mute"), get("StereoMixer", "Output_1_Input_3_Mute"));
    // The mutes are compared with each other and not with "0" or "1", so the test does not depend
    // on the text get() returns for them.
    EXPECT_NE(get("StereoMixer", "Output_2_Input_2_Mute"), get("StereoMixer", "Output_2_Input_3_Mute"));
}

TEST_F(WizardChain, TheMeasurementChainReplacesTheInputSectionAndKeepsTheUsersTypes)
{
    // Each of these six types differs from the one the measurement chain is given next, so any
    // that is overwritten shows in the comparison at the end.
    reconfigure({0, 0, 3, 1, 0, 1});
    reconfigure({1, 1, 4, 2, 2, 2}, true);
    for (const char* name :
         {"RTA", "SignalGenerator", "InputMeters", "StereoMixer", "MonoMixer", "StereoGEQ", "LeftGEQ", "RightGEQ",
          "RoomEQ", "Fenrix", "SubharmonicSynth", "Compressor", "Back Line Delay"})
        EXPECT_FALSE(has(name)) << name;
    EXPECT_EQ(103u, objectId("Tunora"));
    EXPECT_EQ(105u, objectId("LevelAssist"));
    EXPECT_EQ(203u, objectId("Mixer"));
    EXPECT_EQ("4", property("Mixer", "NumInputs"));
    EXPECT_EQ("8", property("Tunora", "NumBands"));
    const ConfigSVValues measurementMutes = {{"Output_1_Input_1_Mute", "0"}, {"Output_1_Input_2_Mute", "1"},
                                             {"Output_1_Input_3_Mute", "0"}, {"Output_1_Input_4_Mute", "1"},
                                             {"Output_2_Input_1_Mute", "1"}, {"Output_2_Input_2_Mute", "0"},
                                             {"Output_2_Input_3_Mute", "1"}, {"Output_2_Input_4_Mute", "0"}};
    // Two outputs with four inputs give eight mutes: output 1 has "0" for inputs 1 and 3, output 2
    // for inputs 2 and 4.
    EXPECT_EQ(measurementMutes, entry("Mixer")->svValues);
    // The measurement's own crossover and output groups are built from its arguments.
    EXPECT_TRUE(has("Mid Outputs PEQ"));
    // The chart's crossover variable follows the measurement's 4, while the wizard's
    // crossoverType, checked below, must still be the user's 3.
    EXPECT_EQ(4, ChartVariables::crossoverConfig(wizard()));
    // The chart's GEQ variable and the six chain types stay the user's.
    EXPECT_EQ(0, ChartVariables::geqConfig(wizard()));
    VellWizard& w = wizard();
    EXPECT_EQ(
        (std::vector<int32_t>{0, 0, 3, 1, 0, 1}),
        (std::vector<int32_t>{w.inputType, w.geqType, w.crossoverType, w.highPeqType, w.midPeqType, w.lowPeqType}));
}

// The chain types read back from a chain the codec holds.
struct ReadBackCase {
    const char* what;
    std::vector<std::pair<const char*, int>> crossover; // properties; empty with noCrossover
    bool noCrossover;
    // No PEQ at all and a PEQ without "PEQType" are different cases: the first reads back as type
    // 2, the second as type 0.
    bool highPeq;
    std::vector<std::pair<const char*, int>> highPeqProperties;
    int crossoverType;
    int highPeqType;
};

TEST_F(WizardChain, ALoadReadsTheChainTypesBackFromTheCodec)
{
    // One band gives type 0, or 1 with a mono sub; two bands give 2, or 3 with a mono sub. With
    // three bands, five bands or no band count the result is 4, and "MonoSub" no longer matters. A
    // "PEQType" of 9 reads as 2.
    const ReadBackCase cases[] = {
        {"2 bands, mono sub", {{"NumBands", 2}, {"MonoSub", 1}}, false, false, {}, 3, 2},
        {"2 bands", {{"NumBands", 2}, {"MonoSub", 0}}, false, true, {{"PEQType", 1}}, 2, 1},
        {"1 band", {{"NumBands", 1}}, false, true, {}, 0, 0},
        {"1 band, mono sub", {{"NumBands", 1}, {"MonoSub", 1}}, false, true, {{"PEQType", 0}}, 1, 0},
        {"3 bands", {{"NumBands", 3}, {"MonoSub", 1}}, false, true, {{"PEQType", 2}}, 4, 2},
        {"5 bands", {{"NumBands", 5}}, false, true, {{"PEQType", 9}}, 4, 2},
        {"no bands", {{"MonoSub", 1}}, false, true, {{"PEQType", 1}}, 4, 1},
        {"no crossover", {}, true, true, {}, 4, 0},
    };
    VellWizardHelper& codec = wizard().getConfigHelper();
    for (const ReadBackCase& c : cases) {
        // The codec keeps its entries between cases; without this the crossover or PEQ of the
        // previous case would still be there to be read.
        codec.vClearConfiguration();
        ConfigProperties stereo = {{"NumChans", PyxValue(uint8_t(2))}, {"NumInputs", PyxValue(uint8_t(3))}};
        ConfigProperties crossover = {{"NumSlots", PyxValue(uint8_t(2))}};
        for (const auto& p : c.crossover)
            crossover[p.first] = PyxValue(static_cast<uint8_t>(p.second));
        ConfigProperties peq = {{"NumChans", PyxValue(uint8_t(2))}, {"NumBands", PyxValue(uint8_t(8))}};
        for (const auto& p : c.highPeqProperties)
            peq[p.first] = PyxValue(static_cast<uint8_t>(p.second));
        ASSERT_EQ(1, codec.addPO("TarvoxMixer", "StereoMixer", 1, 1, &stereo));
        ASSERT_EQ(1, codec.addPO("TarvoxGEQ", "LeftGEQ", 1, 2, &stereo));
        if (!c.noCrossover) {
            ASSERT_EQ(1, codec.addPO("TarvoxCrossover", "Crossover", 1, 8, &crossover));
        }
        if (c.highPeq) {
            ASSERT_EQ(1, codec.addPO("TarvoxPEQ", "High Outputs PEQ", 1, 9, &peq));
        }
        ASSERT_EQ(1, codec.addPO("vellTarvoxPelkoOutputGains", "OutputGains", 1, 12));
        // The first flag asks for the types to be read back; the end of this test loads without
        // it.
        wizard().vLoad(true, false);
        VellWizard& w = wizard();
        EXPECT_EQ(1, w.inputType) << c.what;
        EXPECT_EQ(0, w.geqType) << c.what;
        EXPECT_EQ(c.crossoverType, w.crossoverType) << c.what;
        EXPECT_EQ(c.highPeqType, w.highPeqType) << c.what;
        // Absent groups read as the current PEQ type.
        EXPECT_EQ(2, w.midPeqType) << c.what;
        EXPECT_EQ(2, w.lowPeqType) << c.what;
        EXPECT_EQ(c.highPeq, has("High Outputs PEQ")) << c.what;
    }
    // Without the flag the types stay.
    codec.vClearConfiguration();
    ASSERT_EQ(1, codec.addPO("TarvoxMixer", "MonoMixer", 1, 1));
    ASSERT_EQ(1, codec.addPO("vellTarvoxPelkoOutputGains", "OutputGains", 1, 12));
    wizard().vLoad(false, false);
    // The chain now holds a MonoMixer, which would read back as 0, so the 1 can only be the value
    // from the last case.
    EXPECT_EQ(1, wizard().inputType);
    EXPECT_TRUE(has("MonoMixer"));
}

TEST_F(WizardChain, ALoadRecompilesConnectsAndPushesTheNewChainWhileTheDSPIsMuted)
{
    // Starts with three output groups, so that the load under test has objects and wires to
    // remove.
    reconfigure({1, 1, 4, 2, 2, 2});
    recorder.calls.clear();
    reconfigure({1, 1, 0, 2, 2, 2});
    // The old chain is disconnected and cleared first, and the DSP stays muted from before the
    // compile until the new chain is connected. Exactly one compile and one connect are expected.
    EXPECT_EQ((std::vector<std::string>{"disconnect", "clearDAs", "mute", "compile", "connect", "unmute"}),
              recorder.calls);
    // At least 100 ms must pass between the end of the connect and the unmute. There is no upper
    // limit, so a slow machine does not fail the test.
    EXPECT_GE(recorder.unmutedAt - recorder.connectedAt, std::chrono::milliseconds(100));
    EXPECT_EQ(0.0f, rig.server.value(rig.server.find("Mute"), 0, 0));
    // The DSP's download holds one block per block object of the new chain,
    // and none of the objects that went.
    const auto download = rig.server.download(rig.server.find("OA"));
    EXPECT_EQ(std::string::npos, rig.dspBlock("High Outputs PEQ", 1).find("Mid"));
    bool highPeqBlock = false;
    // The download lists block names without the "OA/" that dspBlock puts in front, so it is added
    // for the comparison.
    for (const auto& block : download.blocks)
        highPeqBlock = highPeqBlock || "OA/" + block.second == rig.dspBlock("High Outputs PEQ", 1);
    EXPECT_TRUE(highPeqBlock);
    // Pushed: the new block holds the object's values, not the DSP's defaults.
    const float frequency = number("High Outputs PEQ", "Band_8_Frequency");
    // If both sides were 0, the comparison below would pass without anything having been pushed.
    // Bands count from 1 in SV names but from 0 on the DSP, so Band_8 is index 7.
    EXPECT_NE(0.0f, frequency);
    EXPECT_EQ(frequency, rig.dspValue("High Outputs PEQ", 1, "Frequency", 0, 7));
    // Connected: a change reaches the new block.
    set("High Outputs PEQ", "Band_2_Gain", "-4.5");
    EXPECT_EQ(-4.5f, rig.dspValue("High Outputs PEQ", 1, "Gain", 0, 1));
    // The old wires went with their objects: the VD holds the new chain's only.
    const std::size_t wires = preset().getWires().size();
    // Loads the same chain once more: wires left over from the old objects would make the count
    // grow.
    reconfigure({1, 1, 0, 2, 2, 2});
    EXPECT_EQ(wires, preset().getWires().size());
    EXPECT_EQ(wizardSV(VellWizard::kConfigString), wizardSV(VellWizard::kLoadedConfigString));
    PyxString text;
    wizard().getConfigHelper().getConfigString(text);
    EXPECT_EQ(text, wizardSV(VellWizard::kLoadedConfigString));
}

TEST_F(WizardChain, SettingsAreRestoredByAddressAcrossACrossoverChange)
{
    reconfigure({1, 1, 4, 2, 2, 2});
    set("Mid Outputs PEQ", "Band_1_Gain", "3");
    set("Low Outputs PEQ", "Band_1_Gain", "-5");
    set("Low Outputs PEQ", "Band_2_Gain", "6");
    set("Mid Outputs PEQ", "Band_2_Gain", "0");
    // The delay is set in units as Admin, past the user's text path, so that the test can give it
    // 0.002 directly.
    PyxObject& lowDelay = rig.object("Low Outputs Delay");
    lowDelay.findSV(lowDelay.findSV("Amount", Admin, true), Admin)->setValueFromUnits(0.002, Admin, true);
    ASSERT_FLOAT_EQ(0.002f, number("Low Outputs Delay", "Amount"));
    set("High Outputs PEQ", "Band_3_Gain", "1.5");
    const std::string builtMute = get("StereoMixer", "Output_1_Input_3_Mute");
    const std::string otherMute = get("StereoMixer", "Output_1_Input_1_Mute");
    // If the two mutes were equal, writing one over the other would change nothing and the last
    // check of this test would prove nothing.
    ASSERT_NE(builtMute, otherMute);
    set("StereoMixer", "Output_1_Input_3_Mute", otherMute);
    ASSERT_EQ(otherMute, get("StereoMixer", "Output_1_Input_3_Mute"));

    change({1, 1, 2, 2, 2, 2});
    EXPECT_FALSE(has("Mid Outputs PEQ"));
    // The Low PEQ now sits where the Mid PEQ was and takes its values; the
    // former Low PEQ's place is empty and its values are dropped.
    EXPECT_EQ(1003u, objectId("Low Outputs PEQ"));
    // The Mid PEQ had 3 and 0 in bands 1 and 2 at 1003, the Low PEQ -5 and 6 at 1005. The Low PEQ
    // now at 1003 therefore reads 3 and 0, not its own former values.
    EXPECT_EQ(3.0f, number("Low Outputs PEQ", "Band_1_Gain"));
    EXPECT_EQ(0.0f, number("Low Outputs PEQ", "Band_2_Gain"));
    EXPECT_EQ(3.0f, rig.dspValue("Low Outputs PEQ", 1, "Gain", 0, 0));
    // The Low delay is in row 5 for both crossover types, so it gets back its own value, unlike
    // the PEQ.
    EXPECT_FLOAT_EQ(0.002f, number("Low Outputs Delay", "Amount"));
    EXPECT_EQ(1.5f, number("High Outputs PEQ", "Band_3_Gain"));
    // The mixer keeps the mutes it was built with.
    EXPECT_EQ(builtMute, get("StereoMixer", "Output_1_Input_3_Mute"));
}

TEST_F(WizardChain, AChangeFromTheStereoGraphicEQGivesItsValuesToTheLeftOne)
{
    reconfigure({1, 1, 4, 2, 2, 2});
    set("StereoGEQ", "20 Hz", "4");
    set("StereoGEQ", "1.0 kHz", "-3");
    change({1, 0, 4, 2, 2, 2});
    EXPECT_EQ(4.0f, number("LeftGEQ", "20 Hz"));
    EXPECT_EQ(-3.0f, number("LeftGEQ", "1.0 kHz"));
    // The right GEQ has an id of its own, 302, and takes nothing from the stereo one; it starts
    // flat.
    EXPECT_EQ(0.0f, number("RightGEQ", "20 Hz"));
    EXPECT_EQ(0.0f, number("RightGEQ", "1.0 kHz"));
}

TEST_F(WizardChain, TheAutosaveIsSwitchedOffForTheRebuildAndOnAgain)
{
    reconfigure({1, 1, 4, 2, 2, 2});
    PyxObject& store = *rig.node().findVD(2, Admin)->findChildObject("Presets", Admin, true);
    EnableWatch watch;
    store.addCallback(&watch);
    wizard().enableCurrentPresetStorage(false);
    // The direct calls first show that the watch sees both values, so the check after the rebuild
    // rests on a watch known to work.
    EXPECT_EQ((std::vector<std::string>{"Disabled"}), watch.values);
    wizard().enableCurrentPresetStorage(true);
    EXPECT_EQ((std::vector<std::string>{"Disabled", "Enabled"}), watch.values);
    watch.values.clear();
    change({0, 1, 4, 2, 2, 2});
    // Exactly one switch off and one switch on: a rebuild that left the autosave off, or toggled
    // it twice, would fail here.
    EXPECT_EQ((std::vector<std::string>{"Disabled", "Enabled"}), watch.values);
    // The store was given the address of a local object and outlives it, so the watch must be
    // taken out before the test returns.
    store.removeCallback(&watch);
}

TEST_F(WizardChain, DefaultingAnObjectResetsOnlyThatObject)
{
    reconfigure({1, 0, 4, 2, 2, 2});
    set("High Outputs PEQ", "Band_1_Gain", "5");
    set("Low Outputs PEQ", "Band_1_Gain", "-2");
    set("LeftGEQ", "20 Hz", "6");
    wizard().defaultObjectSVs("High Outputs PEQ");
    EXPECT_EQ(0.0f, number("High Outputs PEQ", "Band_1_Gain"));
    EXPECT_EQ(0.0f, rig.dspValue("High Outputs PEQ", 1, "Gain", 0, 0));
    EXPECT_EQ(-2.0f, number("Low Outputs PEQ", "Band_1_Gain"));
    // A name the chain does not hold does nothing.
    wizard().defaultObjectSVs("StereoGEQ");
    wizard().defaultObjectSVs("");
    EXPECT_EQ(6.0f, number("LeftGEQ", "20 Hz"));
    EXPECT_EQ(-2.0f, number("Low Outputs PEQ", "Band_1_Gain"));
}

// After a failed load the unit runs the chain it had: connected, unmuted,
// with its settings, and the autosave on.
TEST_F(WizardChain, AFailingLoadPutsThePreviousChainBackConnectedAndUnmuted)
{
    PyxObject& store = *rig.node().findVD(2, Admin)->findChildObject("Presets", Admin, true);
    // Reads the store's Enable SV anew at each call, so it shows the state after the case that has
    // just run.
    const auto autosave = [&store] {
        return store.findSV(store.findSV("Enable", Admin, true), Admin)
            ->getValueAsString(Admin, ControlLawStringFormat(), false);
    };
    struct Case {
        const char* name;
        std::function<void()> failingLoad;
    };
    const Case cases[] = {
        {"a class the chain builder has no object for",
         [this] {
             ConfigObject* room = entry("RoomEQ");
             ASSERT_NE(nullptr, room);
             // Changes the codec's entry in place and loads it directly. The reconfigure at the
             // top of the loop builds the entries anew, so the next case does not meet this class
             // id.
             room->classId = 1799;
             wizard().vLoad(true, true);
         }},
        {"the DSP compile fails",
         [this] {
             // Only the first compile fails. The one that brings back the previous chain goes
             // through, because failIfAsked clears the request.
             recorder.failAt = "compile";
             change({1, 1, 2, 2, 2, 2});
         }},
        {"a block cannot connect",
         [this] {
             recorder.failAt = "connect";
             change({1, 1, 2, 2, 2, 2});
         }},
        {"the measurement chain cannot connect",
         [this] {
             recorder.failAt = "connect";
             WizardHooks::measurementChain(wizard(), 1);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from the same three-way chain, so the checks below do not depend on the
        // case before.
        reconfigure({1, 1, 4, 2, 2, 2});
        set("High Outputs PEQ", "Band_1_Gain", "5");
        const std::string loaded = wizardSV(VellWizard::kLoadedConfigString);
        // The reconfigure above leaves "SUCCESS" in the status. A text no load writes makes any
        // write during the failing load visible.
        wizard()
            .findSV(VellWizard::kLastLoadStatus, Admin)
            ->setValueFromPyxValue(PyxValue(PyxString("before")), Admin, true);
        recorder.calls.clear();

        EXPECT_THROW(c.failingLoad(), OV2Exception) << c.name;
        // Guards the back() below, which must not be called on an empty vector.
        ASSERT_FALSE(recorder.calls.empty()) << c.name;
        EXPECT_EQ("unmute", recorder.calls.back()) << c.name;
        EXPECT_EQ(0.0f, rig.server.value(rig.server.find("Mute"), 0, 0)) << c.name;
        EXPECT_EQ("Enabled", autosave()) << c.name;
        // The previous chain, with its settings, in the VD and on the DSP.
        EXPECT_TRUE(has("Mid Outputs PEQ")) << c.name;
        EXPECT_FALSE(has("Tunora")) << c.name;
        EXPECT_EQ(4, wizard().crossoverType) << c.name;
        EXPECT_EQ(loaded, wizardSV(VellWizard::kLoadedConfigString)) << c.name;
        // Checked in the VD and on the DSP, since the recovery has to restore the setting in the
        // object and also push it to the recompiled block.
        EXPECT_EQ(5.0f, number("High Outputs PEQ", "Band_1_Gain")) << c.name;
        EXPECT_EQ(5.0f, rig.dspValue("High Outputs PEQ", 1, "Gain", 0, 0)) << c.name;
        // Connected: a change reaches the DSP.
        set("Mid Outputs PEQ", "Band_2_Gain", "-4.5");
        EXPECT_EQ(-4.5f, rig.dspValue("Mid Outputs PEQ", 1, "Gain", 0, 1)) << c.name;
        // Reporting is the caller's: the load itself leaves the status alone.
        EXPECT_EQ("before", wizardSV(VellWizard::kLastLoadStatus)) << c.name;
    }
    // A later load works as ever.
    reconfigure({1, 1, 0, 2, 2, 2});
    EXPECT_FALSE(has("Mid Outputs PEQ"));
    EXPECT_EQ("SUCCESS", wizardSV(VellWizard::kLastLoadStatus));
}

TEST_F(WizardChain, AFailedChainWriteIsReportedInTheLoadStatusAndKeepsTheChain)
{
    reconfigure({1, 1, 4, 2, 2, 2});
    // Loading both chains once yields their texts; the one-way chain, loaded last, is the one
    // running when the write fails.
    const std::string threeWay = wizardSV(VellWizard::kLoadedConfigString);
    reconfigure({1, 1, 0, 2, 2, 2});
    const std::string oneWay = wizardSV(VellWizard::kLoadedConfigString);
    recorder.failAt = "connect";
    // Writing the configuration string starts a load. Unlike in the test before, no exception is
    // expected here: the write turns it into the text of the load status.
    rig.set(*rig.privateConsole, "\\\\Node\\Wizard\\SV\\ConfigString", threeWay);
    EXPECT_EQ("Cannot locate tolvane parameter : OA/test", wizardSV(VellWizard::kLastLoadStatus));
    EXPECT_FALSE(has("Mid Outputs PEQ"));
    EXPECT_EQ(oneWay, wizardSV(VellWizard::kLoadedConfigString));
    EXPECT_EQ("unmute", recorder.calls.back());
    EXPECT_EQ(0.0f, rig.server.value(rig.server.find("Mute"), 0, 0));
}

TEST_F(WizardChain, AFailingFirstLoadWithoutAPreviousChainStillConnectsAndUnmutes)
{
    // No chain loaded yet: the start-up's chain came from the design.
    wizard().findSV(VellWizard::kLoadedConfigString, Admin)->setValueFromPyxValue(PyxValue(PyxString("")), Admin, true);
    recorder.failAt = "connect";
    EXPECT_THROW(reconfigure({1, 1, 4, 2, 2, 2}), OV2Exception);
    // The second connect is the recovery's. There is only one compile, because without a previous
    // chain nothing is rebuilt and the chain just compiled is connected again. The recorder needs
    // no clearing, as this is the first load it sees.
    EXPECT_EQ((std::vector<std::string>{"disconnect", "clearDAs", "mute", "compile", "connect", "connect", "unmute"}),
              recorder.calls);
    EXPECT_EQ(0.0f, rig.server.value(rig.server.find("Mute"), 0, 0));
}

TEST_F(WizardChain, OnlyARebuildKeepsTheSettings)
{
    reconfigure({1, 1, 4, 2, 2, 2});
    set("High Outputs PEQ", "Band_1_Gain", "5");
    // The same types again: the objects are built anew, yet the gain of 5 comes back.
    reconfigure({1, 1, 4, 2, 2, 2});
    EXPECT_EQ(5.0f, number("High Outputs PEQ", "Band_1_Gain"));
    // A chain loaded from its text starts from the values it describes.
    VellWizardHelper& codec = wizard().getConfigHelper();
    PyxString text;
    codec.getConfigString(text);
    // The text is taken from the running chain while the gain is 5 and handed straight back, so
    // the chain is the same and only the way it is loaded differs. The gain is then 0, in the
    // object and on the DSP.
    codec.setConfigString(text);
    wizard().vLoad(true, false);
    EXPECT_EQ(0.0f, number("High Outputs PEQ", "Band_1_Gain"));
    EXPECT_EQ(0.0f, rig.dspValue("High Outputs PEQ", 1, "Gain", 0, 0));
}

TEST_F(WizardChain, WithoutADSPClientALoadBuildsTheChainOnly)
{
    // A null client is a valid state for the wizard: the load skips the DSP steps and still builds
    // the objects in the VD.
    VellWizard::_tolvaneClient = nullptr;
    reconfigure({1, 1, 0, 2, 2, 2});
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(has("High Outputs PEQ"));
    EXPECT_FALSE(has("Low Outputs PEQ"));
}

} // namespace
} // namespace objecttest
} // namespace OV2
