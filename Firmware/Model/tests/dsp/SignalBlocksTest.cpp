/*
 * Checks how the crossover, delay, sub-harmonic and signal generator blocks turn a parameter
 * element into a DSP name, position and value. Each block is built from a type description,
 * downloaded with its properties and connected, after which sets go out as writes and sensor ticks
 * bring readings back. The blocks differ in what they do with the element's index: some drop it,
 * some use the column as the channel, and some send element (0, 0) whichever element was set.
 * Error paths cover overflowing values, failed reads, an unconnected block and a missing
 * sub-module.
 */
#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "DspTestRig.h"
#include "dsp/DATolvaneDelay.h"
#include "dsp/DATolvaneSignalGen.h"
#include "dsp/DATolvaneSubSynth.h"
#include "dsp/DATolvaneXOverElement.h"

namespace dsptest {
namespace {

using OV2::DAParameterBase;
using OV2Tolvane::DATolvaneDelay;
using OV2Tolvane::DATolvaneSignalGen;
using OV2Tolvane::DATolvaneSubSynth;
using OV2Tolvane::DATolvaneXOverElement;

constexpr uint32_t kXOver = DATolvaneXOverElement::kClassId;
constexpr uint32_t kDelay = DATolvaneDelay::kClassId;
constexpr uint32_t kSub = DATolvaneSubSynth::kClassId;
constexpr uint32_t kGen = DATolvaneSignalGen::kClassId;

class SignalBlocks : public DspRig {};

TEST_F(SignalBlocks, CrossoverSendsEveryElementToTheSingleDspValue)
{
    // The type has three columns and two rows, but the DSP side has one value per setting, so (0,
    // 0) is expected even for element (2, 1).
    OV2::DeviceAbstractionInterface type(kXOver, "XOver");
    addParameter<float>(type, pid(kXOver, 1), "Frequency", 0, 3, 2, 10.0f, 20000.0f);
    // An integer and a byte parameter stand beside the float one, so sending is checked from each
    // of these stored types.
    addParameter<int32_t>(type, pid(kXOver, 2), "Slope", 0, 3, 2, 0, 48);
    addParameter<uint8_t>(type, pid(kXOver, 3), "Bypass", 0, 3, 2, 0, 1);
    addParameter<float>(type, pid(kXOver, 4), "Other", 0, 1, 1, 0.0f, 9.0f);
    DATolvaneXOverElement xover(1, "XOver", type, nullptr);
    xover.setParentPO(&parent);
    EXPECT_EQ("CCrossoverElement", download(xover, "XOver01000001"));
    EXPECT_EQ((std::map<std::string, double>{{"type", 0}}), properties("XOver01000001"));
    xover.connect(&browser);
    checkSets(xover, kXOver, "XOver01000001",
              {{1, 2, 1, 1200.0, "Frequency", 0, 0}, {2, 0, 0, 24, "Slope", 0, 0}, {3, 1, 1, 1, "Bypass", 0, 0}});

    browser.log.clear();
    parent.reports.clear();
    // Parameter 4 is in the type but has no DSP name bound to it. The change stays local and is
    // still reported to the parent.
    xover.setParameterFromDouble(pid(kXOver, 4), 3.0, DAParameterIndex(0, 0));
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(1u, parent.reports.size());

    // The property is cut to an integer, 2.7 to 2, and is looked for after a second download.
    xover.setInstanceProperty("type", OV2::PyxValue(2.7));
    download(xover, "XOver01000001");
    EXPECT_EQ((std::map<std::string, double>{{"type", 2}}), properties("XOver01000001"));
}

TEST_F(SignalBlocks, DelaySendsMillisecondsPerChannelAndTheFirstBypassElement)
{
    OV2::DeviceAbstractionInterface type(kDelay, "Delay");
    addParameter<uint8_t>(type, pid(kDelay, 1), "Bypass", 0, 2, 1, 0, 1);
    // The parameter holds seconds and the DSP takes milliseconds, so 0.0125 goes out as 12.5. The
    // column picks the DSP channel.
    addParameter<float>(type, pid(kDelay, 2), "Delay Time", 0, 2, 2, 0.0f, 1.0f);
    DATolvaneDelay delay(1, "Delay", type, nullptr);
    delay.setParentPO(&parent);
    // Only channels is set here; maxDelayTimeMs is left alone so that its default of 1.0 shows up
    // in the properties.
    delay.setInstanceProperty("channels", OV2::PyxValue(int32_t{2}));
    EXPECT_EQ("CDelay", download(delay, "Delay01000001"));
    EXPECT_EQ((std::map<std::string, double>{{"channels", 2}, {"maxDelayTimeMs", 1.0}}), properties("Delay01000001"));
    // ElementsAre fixes the order as well: channels has to be sent before maxDelayTimeMs.
    EXPECT_THAT(sentProperties(), ::testing::ElementsAre("Delay01000001 channels 2", "Delay01000001 maxDelayTimeMs 3"));
    delay.connect(&browser);
    // Where a row ends with an extra number, that is the value expected on the DSP instead of the
    // one set. The two bypass rows depend on their order: column 1 is set while element (0, 0) is
    // still 0, so 0 goes out, and then (0, 0) itself is set to 1. Swapped, the column 1 row would
    // send 1.
    checkSets(delay, kDelay, "Delay01000001",
              {{2, 1, 0, 0.0125, "Delay Time", 0, 1, 12.5},
               {2, 0, 1, 0.5, "Delay Time", 0, 0, 500.0}, // the row is dropped
               {1, 1, 0, 1, "Bypass", 0, 0, 0.0},         // element (0, 0) goes, not the one set
               {1, 0, 0, 1, "Bypass", 0, 0}});

    // An integer is accepted for this property too, although its default is a floating value.
    delay.setInstanceProperty("maxDelayTimeMs", OV2::PyxValue(int32_t{250}));
    download(delay, "Delay01000001");
    EXPECT_EQ(250.0, properties("Delay01000001")["maxDelayTimeMs"]);
}

TEST_F(SignalBlocks, ValuesBeyondTheFloatRangeGoAsTheLargestFloat)
{
    OV2::DeviceAbstractionInterface type(kDelay, "Delay");
    // The parameter is a double with limits of 1e300 so that it can hold values no float can. The
    // results here are finite limits, unlike LawConversions::toFloat, which goes to infinity.
    addParameter<double>(type, pid(kDelay, 2), "Delay Time", 0, 1, 1, -1e300, 1e300);
    DATolvaneDelay delay(1, "Delay", type, nullptr);
    delay.setParentPO(&parent);
    delay.setInstanceProperty("maxDelayTimeMs", OV2::PyxValue(-1e40));
    download(delay, "Delay01000001");
    EXPECT_EQ(-std::numeric_limits<float>::max(), properties("Delay01000001")["maxDelayTimeMs"]);
    delay.connect(&browser);
    // 1e36 seconds would fit a float; the factor of 1000 takes it to 1e39, past the float maximum
    // of about 3.4e38. The clamp therefore has to act on the milliseconds, not on the seconds.
    delay.setParameterFromDouble(pid(kDelay, 2), 1e36, DAParameterIndex(0, 0));
    delay.setParameterFromDouble(pid(kDelay, 2), -1e300, DAParameterIndex(0, 0));
    // ASSERT stops the test here if a write is absent, because the next lines index the list.
    ASSERT_EQ(2u, sets().size());
    EXPECT_EQ(std::numeric_limits<float>::max(), sets()[0].value);
    EXPECT_EQ(-std::numeric_limits<float>::max(), sets()[1].value);
}

// Prepares the block for the tests below but leaves download and connect to them, since one test
// needs it in the unconnected state.
class SubSynth : public SignalBlocks {
protected:
    SubSynth() : type(kSub, "SubSynth")
    {
        addParameter<uint8_t>(type, pid(kSub, 1), "Bypass", 0, 2, 1, 0, 1);
        addParameter<int32_t>(type, pid(kSub, 2), "Subharmonics", 0, 2, 1, 0, 4);
        addParameter<float>(type, pid(kSub, 3), "Low", 0, 2, 1, -60.0f, 12.0f);
        addParameter<float>(type, pid(kSub, 4), "High", 0, 2, 1, -60.0f, 12.0f);
        // The three sensors share one name, so the block has to tell them apart by id. Each
        // belongs to a different DSP meter and has two columns and two rows.
        for (uint32_t n = 5; n <= 7; ++n) {
            addParameter<float>(type, pid(kSub, n), "Level", kSensor, 2, 2, -100.0f, 20.0f);
        }
        sub = std::make_unique<DATolvaneSubSynth>(1, "Sub", type, nullptr);
        sub->setParentPO(&parent);
        // Set before any test downloads the block, so that the first download already carries two
        // channels.
        sub->setInstanceProperty("channels", OV2::PyxValue(int32_t{2}));
    }
    float stored(uint32_t n, uint32_t column, uint32_t row)
    {
        return sub->getParameter<float>(pid(kSub, n)).getValue(DAParameterIndex(column, row));
    }
    // Declared before sub because members are built in this order and destroyed in reverse: the
    // description exists when the block is made from it and outlasts the block.
    OV2::DeviceAbstractionInterface type;
    std::unique_ptr<DATolvaneSubSynth> sub;
};

TEST_F(SubSynth, SendsBypassFromTheFirstElementAndLevelsPerChannel)
{
    EXPECT_EQ("CSubSynth", download(*sub, "Sub01000001"));
    EXPECT_EQ((std::map<std::string, double>{{"channels", 2}}), properties("Sub01000001"));
    sub->connect(&browser);
    // The bypass row for column 1 comes first, while element (0, 0) is still 0, so 0 is expected
    // on the DSP. The other settings keep their column as the channel: column 1 goes to DSP
    // position (0, 1).
    checkSets(*sub, kSub, "Sub01000001",
              {{1, 1, 0, 1, "Bypass", 0, 0, 0.0},
               {1, 0, 0, 1, "Bypass", 0, 0},
               {2, 1, 0, 3, "Subharmonics", 0, 1},
               {3, 0, 0, -6.5, "Synthesis Level 24-36Hz", 0, 0},
               {4, 1, 0, -3.0, "Synthesis Level 36-56Hz", 0, 1}});
    // A sensor set from outside is not sent.
    browser.log.clear();
    // The value lies inside the sensor's range of -100 to 20, so it is not a range limit that
    // keeps it from being sent.
    sub->setParameterFromDouble(pid(kSub, 5), -3.0, DAParameterIndex(0, 0));
    EXPECT_TRUE(sets().empty());
}

TEST_F(SubSynth, ReadsEachBandLevelOfTheElementsChannel)
{
    download(*sub, "Sub01000001");
    sub->connect(&browser);
    struct Case {
        uint32_t n;
        uint32_t column, row;
        const char* meter;
        float reading;
    };
    // The last row repeats the second with the same reading. Its stored value does not change, so
    // its single report shows that unchanged readings are passed on too.
    const Case cases[] = {{5, 0, 0, "Subsynth Level", -12.5f},
                          {6, 1, 0, "Lower Band Level", -20.25f},
                          {7, 1, 1, "Upper Band Level", 4.0f}, // row 1 is read from DSP row 0
                          {6, 1, 0, "Lower Band Level", -20.25f}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.n) + " " + c.meter;
        const uint32_t meter = handle("Sub01000001", c.meter);
        server.setValue(meter, 0, static_cast<int32_t>(c.column), c.reading);
        // Both records are emptied for each case, after the meter's handle was looked up, so that
        // the counts of one below belong to this tick.
        browser.log.clear();
        parent.reports.clear();
        sub->startSensorRead(pid(kSub, c.n), DAParameterIndex(c.column, c.row));
        sub->timerTick(50);
        // The checks that follow index the log, so an empty one has to end the test here.
        ASSERT_EQ(1u, browser.log.size()) << what;
        EXPECT_EQ('G', browser.log[0].kind) << what;
        EXPECT_EQ(meter, browser.log[0].handle) << what;
        EXPECT_EQ(0, browser.log[0].row) << what;
        EXPECT_EQ(static_cast<int32_t>(c.column), browser.log[0].column) << what;
        EXPECT_EQ(c.reading, stored(c.n, c.column, c.row)) << what;
        // A sensor reading is told to the object, changed or not.
        EXPECT_EQ(1u, parent.reports.size()) << what;
    }
}

TEST_F(SubSynth, AFailedReadKeepsTheLevelAndIsReported)
{
    download(*sub, "Sub01000001");
    sub->connect(&browser);
    // A local value of -7 makes it visible whether the failed read touched the element. The
    // message below names the same element as row 0, column 1.
    sub->getParameter<float>(pid(kSub, 6)).setValue(-7.0f, DAParameterIndex(1, 0));
    server.failReads(handle("Sub01000001", "Lower Band Level"));
    checkFailedRead(*sub, pid(kSub, 6), DAParameterIndex(1, 0),
                    "Cannot read tolvane meter : OA/Sub01000001/Lower Band Level (0, 1)");
    EXPECT_EQ(-7.0f, stored(6, 1, 0));
}

TEST_F(SubSynth, UnconnectedItNeitherSendsNorReads)
{
    download(*sub, "Sub01000001");
    // Taken after the download, so that requests made by the download are not put down to connect.
    const int before = server.totalRequests();
    sub->setParameterFromDouble(pid(kSub, 2), 2, DAParameterIndex(0, 0));
    sub->readSensor(pid(kSub, 5), DAParameterIndex(0, 0));
    sub->connect(&browser);
    sub->disconnect();
    // A second baseline is needed because connect makes requests of its own. What follows
    // disconnect must add nothing to it.
    const int afterConnect = server.totalRequests();
    sub->setParameterFromDouble(pid(kSub, 3), -1, DAParameterIndex(0, 0));
    sub->readSensor(pid(kSub, 7), DAParameterIndex(0, 0));
    EXPECT_GT(afterConnect, before); // connect looked its names up
    EXPECT_EQ(afterConnect, server.totalRequests());
    // The two sets are reported although neither was sent; the two refused reads report nothing.
    EXPECT_EQ(2u, parent.reports.size());
}

TEST_F(SignalBlocks, SignalGeneratorSendsTheFirstElementOfItsAndItsSourcesParams)
{
    OV2::DeviceAbstractionInterface type(kGen, "SignalGen");
    // All six parameters carry the same name, so the DSP names expected below can come only from
    // the ids.
    for (uint32_t n = 1; n <= 6; ++n) {
        addParameter<float>(type, pid(kGen, n), "P", 0, 2, 1, -100.0f, 20000.0f);
    }
    DATolvaneSignalGen gen(1, "Gen", type, nullptr);
    gen.setParentPO(&parent);
    EXPECT_EQ("CSignalGenerator", download(gen, "Gen01000001"));
    // The order is part of the check: channels goes out before ramptime.
    EXPECT_THAT(sentProperties(), ::testing::ElementsAre("Gen01000001 channels 2", "Gen01000001 ramptime 3"));
    EXPECT_EQ((std::map<std::string, double>{{"channels", 1}, {"ramptime", 1.0}}), properties("Gen01000001"));
    gen.connect(&browser);
    // Amplitude is set in column 1 first, while element (0, 0) is still 0, which is why 0 is
    // expected on the DSP. Parameters 3 to 6 belong to the sources and are named with their
    // sub-module before the slash.
    checkSets(gen, kGen, "Gen01000001",
              {{2, 1, 0, 0.5, "Amplitude", 0, 0, 0.0}, // element (0, 0) goes, not the one set
               {2, 0, 0, 0.75, "Amplitude", 0, 0},
               {1, 0, 0, 2, "Signal Type", 0, 0},
               {3, 0, 0, -6, "Sine/Sine Level", 0, 0},
               {4, 0, 0, 1000, "Sine/Frequency", 0, 0},
               {5, 0, 0, -12, "Noise/Noise Level", 0, 0},
               {6, 0, 0, 1, "Noise/Noise Type", 0, 0}});

    gen.setInstanceProperty("channels", OV2::PyxValue(int32_t{2}));
    gen.setInstanceProperty("ramptime", OV2::PyxValue(0.25));
    download(gen, "Gen01000001");
    EXPECT_EQ((std::map<std::string, double>{{"channels", 2}, {"ramptime", 0.25}}), properties("Gen01000001"));
}

// Every param of the connect walks its whole module path on the DSP again,
// its own sub-module included.
TEST_F(SignalBlocks, SignalGeneratorConnectWalksTheModulePathOfEveryParam)
{
    // The type has no parameters, yet connect has to look up the six DSP names and must not throw.
    // The analyser, by contrast, refuses a type that lacks its sensor.
    OV2::DeviceAbstractionInterface type(kGen, "SignalGen");
    DATolvaneSignalGen gen(1, "Gen", type, nullptr);
    download(gen, "Gen01000001");
    // Cleared between download and connect, so that the list holds just what connect asks for.
    port.lookUps.clear();
    gen.connect(&browser);
    // Module steps are listed with 0x8C and the final parameter step with 0x8D. Signal Type takes
    // three entries; Sine/Sine Level takes four: OA, Gen01000001, Sine, Sine Level. Two plain and
    // four nested names make 2 * 3 + 4 * 4 = 22 entries. A look-up that remembered a module
    // between parameters would give a shorter list and fail.
    const std::vector<std::string> block = {"0x8C OA", "0x8C Gen01000001"};
    std::vector<std::string> expected;
    for (const char* param : {"Signal Type", "Amplitude", "Sine/Sine Level", "Sine/Frequency", "Noise/Noise Level",
                              "Noise/Noise Type"}) {
        expected.insert(expected.end(), block.begin(), block.end());
        const std::string path = param;
        const std::size_t slash = path.find('/');
        if (slash != std::string::npos)
            expected.push_back("0x8C " + path.substr(0, slash));
        // Without a slash the whole name is the parameter; otherwise it is the part after the
        // slash.
        expected.push_back("0x8D " + (slash == std::string::npos ? path : path.substr(slash + 1)));
    }
    EXPECT_EQ(expected, port.lookUps);
}

TEST_F(SignalBlocks, SignalGeneratorLooksItsSourcesUpInTheirSubModules)
{
    OV2::DeviceAbstractionInterface type(kGen, "SignalGen");
    DATolvaneSignalGen gen(1, "Gen", type, nullptr);
    download(gen, "Gen01000001");
    // A generator module without its "Sine" sub-module.
    const uint32_t bare = server.addModule(server.find("OA"), "Bare");
    // These are the first two names connect asks for. With them present the look-up gets as far as
    // the third, Sine/Sine Level, and fails there.
    server.addParam(bare, "Signal Type", 0, 9);
    server.addParam(bare, "Amplitude", -100, 0);
    // From here the block resolves its names under OA/Bare and no longer under its downloaded
    // module, as the path in the message shows.
    compileAt(gen, "OA/Bare");
    EXPECT_EQ("Cannot locate tolvane parameter : OA/Bare/Sine/Sine Level",
              messageOf<OV2::OV2Exception>([&] { gen.connect(&browser); }));
}

} // namespace
} // namespace dsptest
