/*
 * Checks the Tunora and level-assist blocks, which send settings and curves to DSP params and
 * fetch results, state and levels back from params or meters. Reads are started in two ways:
 * directly through readSensor, which updates the element before it returns, or by marking an
 * element with startSensorRead and letting timerTick fetch it. Curves go both ways, so a read that
 * changes one also causes a set. The fixtures put values into the server, trigger a read or a set,
 * and compare browser.log with the block's elements; one test goes through OATolvaneClient to see
 * what its connect pushes.
 */
#include <gmock/gmock.h>

#include <set>

#include "DspTestRig.h"
#include "dsp/DATolvaneLevelAssist.h"
#include "dsp/DATolvaneTunora.h"
#include "dsp/OATolvaneClient.h"

namespace dsptest {
namespace {

using OV2::DAParameterBase;
using OV2Tolvane::DATolvane;
using OV2Tolvane::DATolvaneLevelAssist;
using OV2Tolvane::DATolvaneTunora;

constexpr uint32_t kTunora = DATolvaneTunora::kClassId;
constexpr uint32_t kAssist = DATolvaneLevelAssist::kClassId;

// One read of a table: DA parameter n at a column, the DSP param ('P') or
// meter ('G') it must come from, and the DSP's value.
struct MeasurementRead {
    uint32_t n;
    uint32_t column;
    char kind;
    const char* dspName;
    float reading;
};

class Measurement : public DspRig {
protected:
    // Reads each element directly, as the setup wizard does, and checks the
    // one DSP read and the value the element holds right after the call.
    void checkReads(DATolvane& block, uint32_t classId, const char* label, const std::vector<MeasurementRead>& cases)
    {
        for (const MeasurementRead& c : cases) {
            const std::string what = std::to_string(c.n) + " " + c.dspName;
            const uint32_t node = handle(label, c.dspName);
            // The DA column is the DSP column too, and the DSP row is 0 throughout.
            server.setValue(node, 0, static_cast<int32_t>(c.column), c.reading);
            browser.log.clear();
            block.readSensor(pid(classId, c.n), DAParameterIndex(c.column, 0));
            // Fatal, because the next line takes the first entry of the log.
            ASSERT_FALSE(browser.log.empty()) << what;
            // Just the first request is checked, since the read of a curve can be followed by a
            // set that sends the changed value back.
            const Request r = browser.log[0];
            EXPECT_EQ(c.kind, r.kind) << what;
            EXPECT_EQ(node, r.handle) << what;
            EXPECT_EQ(0, r.row) << what;
            EXPECT_EQ(static_cast<int32_t>(c.column), r.column) << what;
            EXPECT_EQ(c.reading,
                      block.getParameterBase(pid(classId, c.n))->getValueAsDouble(DAParameterIndex(c.column, 0)))
                << what;
        }
    }
};

// A Tunora DA type: settings of one element, computed filters of 8 columns,
// curves of 16 points, state and levels of one element; what comes from the
// DSP is a sensor.
std::unique_ptr<OV2::DeviceAbstractionInterface> tunoraType()
{
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(kTunora, "Tunora");
    for (uint32_t n : {1, 2, 6, 7}) {
        addParameter<float>(*type, pid(kTunora, n), "Setting", 0, 1, 1, -100.0f, 20000.0f);
    }
    for (uint32_t n : {3, 4, 5}) {
        addParameter<float>(*type, pid(kTunora, n), "Filter", kSensor, 8, 1, -100.0f, 20000.0f);
    }
    for (uint32_t n = 8; n <= 13; ++n) {
        addParameter<float>(*type, pid(kTunora, n), "Meter", kSensor, 1, 1, -200.0f, 200.0f);
    }
    addParameter<float>(*type, pid(kTunora, 14), "p_RoomResponseMeter", kSensor, 16, 1, -100.0f, 100.0f);
    // The two curves carry no sensor flag, so their changes are sent to the DSP, yet readSensor
    // can fetch them as well.
    addParameter<float>(*type, pid(kTunora, 15), "p_TargetCurve", 0, 16, 1, -100.0f, 100.0f);
    addParameter<float>(*type, pid(kTunora, 16), "p_MicResponse", 0, 16, 1, -100.0f, 100.0f);
    // Flagged as a sensor but with no DSP node behind it, which lets a test show that the flag
    // alone does not make a parameter readable.
    addParameter<float>(*type, pid(kTunora, 17), "Other", kSensor, 1, 1, -100.0f, 100.0f);
    return type;
}

class Tunora : public Measurement {
protected:
    // The initialiser of tunora dereferences type, and members are built in the order of their
    // declaration, so type must stay declared above tunora.
    Tunora() : type(tunoraType()), tunora(1, "Tunora", *type, nullptr)
    {
        tunora.setParentPO(&parent);
        tunora.setInstanceProperty("channels", OV2::PyxValue(int32_t{2}));
        tunora.setInstanceProperty("bands", OV2::PyxValue(int32_t{8}));
    }
    void connectIt()
    {
        // The download has to come first, because connect looks up the params and meters of the
        // module it creates.
        download(tunora, "Tun01000001");
        tunora.connect(&browser);
    }
    std::unique_ptr<OV2::DeviceAbstractionInterface> type;
    DATolvaneTunora tunora;
};

TEST_F(Tunora, SendsSettingsAndCurvesToTheirDspParamsAtTheElementsColumn)
{
    EXPECT_EQ("CTunora", download(tunora, "Tun01000001"));
    EXPECT_EQ((std::map<std::string, double>{{"bands", 8}, {"channels", 2}}), properties("Tun01000001"));
    tunora.connect(&browser);
    // Settings are single elements and go to (0, 0). A curve element keeps its column: column 5 of
    // parameter 15 arrives at Target Curve (0, 5).
    checkSets(tunora, kTunora, "Tun01000001",
              {{1, 0, 0, 6, "Tunora Command", 0, 0},
               {2, 0, 0, -20, "Chirp Gain", 0, 0},
               {6, 0, 0, 20, "Start Frequency", 0, 0},
               {7, 0, 0, 16000, "Stop Frequency", 0, 0},
               {15, 5, 0, -3.5, "Target Curve", 0, 5},
               {16, 15, 0, 1.25, "Mic Response Curve", 0, 15}});
    // What only comes from the DSP is never sent.
    browser.log.clear();
    tunora.setParameterFromDouble(pid(kTunora, 4), 3.0, DAParameterIndex(2, 0));
    tunora.setParameterFromDouble(pid(kTunora, 14), 3.0, DAParameterIndex(2, 0));
    tunora.setParameterFromDouble(pid(kTunora, 9), 3.0, DAParameterIndex(0, 0));
    EXPECT_TRUE(sets().empty());
}

TEST_F(Tunora, ReadsResultsFromParamsAndStateFromMetersAtOnce)
{
    connectIt();
    // The sensor flag does not tell where a value comes from: sensors 3, 4, 5 and 14 are read from
    // DSP params, sensors 8 to 13 from meters, and the unflagged curves 15 and 16 from params.
    checkReads(tunora, kTunora, "Tun01000001",
               {{4, 3, 'P', "Gain", 2.5f},
                {3, 7, 'P', "Frequency", 1000.0f},
                {5, 0, 'P', "Q", 1.5f},
                {14, 9, 'P', "Room Response", -20.0f},
                {15, 2, 'P', "Target Curve", 0.0f},
                {16, 4, 'P', "Mic Response Curve", 0.0f},
                {8, 0, 'G', "Current State", 3.0f},
                {9, 0, 'G', "Noise Floor", -60.0f},
                {10, 0, 'G', "Left Signal Level", -10.0f},
                {11, 0, 'G', "Right Signal Level", -11.0f},
                {12, 0, 'G', "SNR", 40.0f},
                {13, 0, 'G', "Clip", 1.0f}});
}

TEST_F(Tunora, ReadsNothingForSettingsUnknownIdsOrWhileUnconnected)
{
    download(tunora, "Tun01000001");
    const int before = server.totalRequests();
    // A read without a connection returns quietly instead of throwing, so callers need not check
    // first.
    tunora.readSensor(pid(kTunora, 4), DAParameterIndex(0, 0)); // not connected
    tunora.connect(&browser);
    browser.log.clear();
    tunora.readSensor(pid(kTunora, 1), DAParameterIndex(0, 0));  // a setting
    tunora.readSensor(pid(kTunora, 17), DAParameterIndex(0, 0)); // outside the table
    EXPECT_TRUE(browser.log.empty());
    tunora.disconnect();
    // Parameter 8 is readable while connected, so the empty log is due to the disconnect and not
    // to the choice of parameter.
    tunora.readSensor(pid(kTunora, 8), DAParameterIndex(0, 0));
    EXPECT_TRUE(browser.log.empty());
    EXPECT_GT(server.totalRequests(), before); // only connect's look-ups
}

// The fetched value changes the element, and a changed curve element is sent to the DSP and
// reported to the parent like one set by a caller. The DSP then gets back the -4 it already holds,
// so the next read finds no change and the exchange ends after one round.
TEST_F(Tunora, AReadOfACurveThatChangesItSendsTheValueBackOnce)
{
    connectIt();
    const uint32_t target = handle("Tun01000001", "Target Curve");
    server.setValue(target, 0, 6, -4.0f);
    browser.log.clear();
    parent.reports.clear();
    tunora.readSensor(pid(kTunora, 15), DAParameterIndex(6, 0));
    ASSERT_EQ(1u, sets().size());
    EXPECT_EQ(target, sets()[0].handle);
    EXPECT_EQ(6, sets()[0].column);
    EXPECT_EQ(-4.0f, sets()[0].value);
    EXPECT_EQ(1u, parent.reports.size());
    // The same reading again changes nothing and sends nothing.
    browser.log.clear();
    tunora.readSensor(pid(kTunora, 15), DAParameterIndex(6, 0));
    EXPECT_TRUE(sets().empty());
}

TEST_F(Tunora, ATickReadsTheMarkedSensorElements)
{
    connectIt();
    server.setValue(handle("Tun01000001", "Room Response"), 0, 11, -8.0f);
    server.setValue(handle("Tun01000001", "Current State"), 0, 0, 2.0f);
    // Marked in the order 14, 8, but the tick serves them by parameter number. It reads just these
    // two elements, unlike a Fenrix block, whose tick follows its own cursor and gains no reads
    // from marks.
    tunora.startSensorRead(pid(kTunora, 14), DAParameterIndex(11, 0));
    tunora.startSensorRead(pid(kTunora, 8), DAParameterIndex(0, 0));
    browser.log.clear();
    tunora.timerTick(50);
    ASSERT_EQ(2u, browser.log.size());
    EXPECT_EQ('G', browser.log[0].kind); // parameter 8 before 14
    EXPECT_EQ('P', browser.log[1].kind);
    EXPECT_EQ(2.0, tunora.getParameterAsDouble(pid(kTunora, 8), DAParameterIndex(0, 0)));
    EXPECT_EQ(-8.0f, tunora.getParameter<float>(pid(kTunora, 14)).getValue(DAParameterIndex(11, 0)));
}

TEST_F(Tunora, AFailedReadOrAnElementOutsideTheParameterChangesNothing)
{
    connectIt();
    // Gives the element a known value first, so that finding 1.5 after the failed read proves that
    // nothing was written over it.
    tunora.getParameter<float>(pid(kTunora, 4)).setValue(1.5f, DAParameterIndex(2, 0));
    server.failReads(handle("Tun01000001", "Gain"));
    checkFailedRead(tunora, pid(kTunora, 4), DAParameterIndex(2, 0),
                    "Cannot read tolvane parameter : OA/Tun01000001/Gain (0, 2)");
    EXPECT_EQ(1.5f, tunora.getParameter<float>(pid(kTunora, 4)).getValue(DAParameterIndex(2, 0)));

    browser.log.clear();
    // The parameter has columns 0 to 15 and row 0, so (16, 0) and (0, 1) lie just past its two
    // edges. A caller gets an exception here, not a silent skip.
    EXPECT_THROW(tunora.readSensor(pid(kTunora, 14), DAParameterIndex(16, 0)), OV2::BadDAParameterIndexException);
    EXPECT_THROW(tunora.readSensor(pid(kTunora, 14), DAParameterIndex(0, 1)), OV2::BadDAParameterIndexException);
    EXPECT_TRUE(browser.log.empty()); // refused before the DSP was asked
}

TEST_F(Tunora, CompilesOneChannelAndOneBandByDefault)
{
    // A second block is needed, because the fixture has already set channels to 2 and bands to 8
    // on its own.
    DATolvaneTunora bare(2, "Tunora", *type, nullptr);
    EXPECT_EQ("CTunora", download(bare, "Tun01000002"));
    EXPECT_EQ((std::map<std::string, double>{{"bands", 1}, {"channels", 1}}), properties("Tun01000002"));
    // The map above is sorted by name and cannot show an order; this list does, with channels sent
    // before bands.
    EXPECT_THAT(sentProperties(), ::testing::ElementsAre("Tun01000002 channels 2", "Tun01000002 bands 2"));
}

TEST_F(Measurement, TheClientsConnectPushesWhatGoesToTheDspAndNothingElse)
{
    OV2Tolvane::OATolvaneClient client(&browser);
    // release() gives up the test's ownership of the type, while the block created from it is held
    // by the test's own pointer. Declared after the client, that block is destroyed before it.
    client.addInterface(tunoraType().release());
    std::unique_ptr<OV2::DeviceAbstraction> tunora(client.CreateDeviceAbstraction(kTunora, 1, "Tun", nullptr));
    tunora->setParentPO(&parent);
    // There is no connection yet, so the value waits in the block until the client's connect
    // pushes it; it turns up below at Target Curve (0, 3).
    tunora->setParameterFromDouble(pid(kTunora, 15), -2.0, DAParameterIndex(3, 0));
    downloadDesign({{client.getBlockDAs().at(0), "Tun00000000"}});
    client.connect();
    // Four settings and two curves of 16 points; the results, the state and
    // the levels stay where the DSP has them.
    EXPECT_EQ(4u + 16u + 16u, sets().size());
    // Reduces the 36 sets to their distinct targets. The count alone could hide a sensor sent in
    // place of a setting; the six handles rule that out.
    std::set<uint32_t> sent;
    for (const Request& r : sets()) {
        sent.insert(r.handle);
    }
    EXPECT_EQ((std::set<uint32_t>{handle("Tun00000000", "Tunora Command"), handle("Tun00000000", "Chirp Gain"),
                                  handle("Tun00000000", "Start Frequency"), handle("Tun00000000", "Stop Frequency"),
                                  handle("Tun00000000", "Target Curve"), handle("Tun00000000", "Mic Response Curve")}),
              sent);
    EXPECT_EQ(-2.0f, server.value(handle("Tun00000000", "Target Curve"), 0, 3));
    client.clearDAs();
    client.shutdown();
}

// A level-assist DA type: settings and state of one element, a target curve
// of 16 points that goes both ways.
std::unique_ptr<OV2::DeviceAbstractionInterface> assistType()
{
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(kAssist, "LevelAssist");
    for (uint32_t n = 1; n <= 4; ++n) {
        // Settings have no sensor flag, which marks them as values the block sends; parameters 5
        // to 12 below are flagged and come from meters.
        addParameter<float>(*type, pid(kAssist, n), "Setting", 0, 1, 1, -100.0f, 20000.0f);
    }
    for (uint32_t n = 5; n <= 12; ++n) {
        addParameter<float>(*type, pid(kAssist, n), "Meter", kSensor, 1, 1, -200.0f, 200.0f);
    }
    addParameter<float>(*type, pid(kAssist, 13), "p_TargetCurve", 0, 16, 1, -100.0f, 100.0f);
    return type;
}

TEST_F(Measurement, LevelAssistSendsSettingsAndReadsItsMeters)
{
    auto type = assistType();
    DATolvaneLevelAssist assist(1, "Assist", *type, nullptr);
    assist.setParentPO(&parent);
    EXPECT_EQ("CLevelAssist", download(assist, "LA01000001"));
    // No property was set on this block, so channels = 1 is its default.
    EXPECT_EQ((std::map<std::string, double>{{"channels", 1}}), properties("LA01000001"));
    assist.connect(&browser);
    // Parameter 13 is used in both directions: column 9 is sent here, and checkReads below fetches
    // column 3 from the same DSP param.
    checkSets(assist, kAssist, "LA01000001",
              {{1, 0, 0, 2, "Level Assist Command", 0, 0},
               {2, 0, 0, 100, "Low Boundary Freq", 0, 0},
               {3, 0, 0, 8000, "High Boundary Freq", 0, 0},
               {4, 0, 0, -12, "Chirp Gain", 0, 0},
               {13, 9, 0, 2.5, "Target Curve", 0, 9}});
    checkReads(assist, kAssist, "LA01000001",
               {{5, 0, 'G', "Current State", 4.0f},
                {6, 0, 'G', "Adjust Amount", -3.0f},
                {7, 0, 'G', "Reference Level", -20.0f},
                {8, 0, 'G', "Noise Floor", -70.0f},
                {9, 0, 'G', "Signal Level", -15.0f},
                {10, 0, 'G', "SNR", 55.0f},
                {11, 0, 'G', "Clip", 0.0f},
                {12, 0, 'G', "Single Speaker Adjust Amount", 1.5f},
                {13, 3, 'P', "Target Curve", -1.0f}});
    browser.log.clear();
    assist.readSensor(pid(kAssist, 1), DAParameterIndex(0, 0)); // a setting
    EXPECT_TRUE(browser.log.empty());
}

// The block is first downloaded as usual and then compiled again at the path of a hand-made module
// that has its four setting params and eight meters but no Target Curve. That leaves one name for
// connect to fail on.
TEST_F(Measurement, LevelAssistLooksTheTargetCurveUpLast)
{
    auto type = assistType();
    DATolvaneLevelAssist assist(1, "Assist", *type, nullptr);
    assist.setParentPO(&parent);
    download(assist, "LA01000001");
    // A level-assist module without its target curve.
    const uint32_t bare = server.addModule(server.find("OA"), "Bare");
    for (const char* name : {"Level Assist Command", "Low Boundary Freq", "High Boundary Freq", "Chirp Gain"}) {
        server.addParam(bare, name, -100, 20000);
    }
    for (const char* name : {"Current State", "Adjust Amount", "Reference Level", "Noise Floor", "Signal Level", "SNR",
                             "Clip", "Single Speaker Adjust Amount"}) {
        server.addMeter(bare, name);
    }
    compileAt(assist, "OA/Bare");
    EXPECT_EQ("Cannot locate tolvane parameter : OA/Bare/Target Curve",
              messageOf<OV2::OV2Exception>([&] { assist.connect(&browser); }));
    // Everything before it was resolved.
    server.setValue(server.find("OA/Bare/Clip"), 0, 0, 1.0f);
    // Although connect threw, the block still reads Clip: the browser and the nodes found before
    // the error stay in use, so a failed connect does not leave the block unconnected.
    assist.readSensor(pid(kAssist, 11), DAParameterIndex(0, 0));
    EXPECT_EQ(1.0, assist.getParameterBase(pid(kAssist, 11))->getValueAsDouble(DAParameterIndex(0, 0)));
}

} // namespace
} // namespace dsptest
