// The input meters on the product's class file and the simulated DSP: level
// reads through the bindings, clip flags from the level readings, and no
// meter read ever counting as a settings change.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "objects/DeviceAbstraction.h"
#include "objects/ObjectCallback.h"
#include "objects/PyxObjectSettings.h"
#include "objects/vellPelkoInputMeters.h"
#include "statevars/SVBase.h"
#include "tests/support/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

// Puts one meter object into a product rig and plays the DSP's part: a test writes a channel's
// Level on the simulated block, and the sensor read that follows brings it into the object. Checks
// then look at the text the read returns or at the state variable the object holds. The two
// Channel constants tie each side's device abstraction to its state variables.
const char* const kMeters = "InputMeters";

struct Channel {
    const char* name;
    uint32_t da;
    const char* levelSv;
    const char* clipSv;
    uint16_t clipId;
};
// da and clipId hold the same number here but serve different lookups: da finds the device
// abstraction, clipId the state variable.
const Channel kLeft{"left", 2, "LeftInput", "LeftInputClip", 2};
const Channel kRight{"right", 3, "RightInput", "RightInputClip", 3};

// Counts the object's own reports of one SV, sensors included.
class SvReports : public ObjectCallback {
public:
    explicit SvReports(uint16_t svId) : m_svId(svId) {}
    void onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress&) override
    {
        // Only the id is compared, so a report counts even when the value is the same as before.
        count += sv.getId() == m_svId ? 1 : 0;
    }
    int count = 0;

private:
    uint16_t m_svId;
};

class InputMeters : public ::testing::Test {
protected:
    InputMeters()
        : rig([] { registerClass<vellPelkoInputMeters>(vellPelkoInputMeters::CLASS_ID, "vellTarvoxPelkoInputMeters"); },
              [](ConfigVDInstance& preset) {
                  preset.createChild(50, vellPelkoInputMeters::CLASS_ID, kMeters, PyxObjectSettings());
              })
    {
    }

    PyxObject& meters() { return rig.object(kMeters); }
    // The level goes first: writing it on the DSP leaves the flag as it was until a sensor is
    // read.
    std::string readClip(const Channel& c, float dspLevel)
    {
        rig.setDspValue(kMeters, c.da, "Level", dspLevel);
        return rig.readSensor(*rig.user, kMeters, c.clipSv);
    }
    // Takes the flag as stored, without a DSP read, so it shows what earlier reads left.
    int8_t clip(const Channel& c) { return meters().getSvValue<int8_t>(c.clipId); }

    ProductRig rig;
};

TEST_F(InputMeters, TheClassIsTheProductsOwn) { EXPECT_NE(nullptr, dynamic_cast<vellPelkoInputMeters*>(&meters())); }

TEST_F(InputMeters, LevelsReadFromTheDspThroughTheBindings)
{
    for (const Channel& c : {kLeft, kRight}) {
        rig.setDspValue(kMeters, c.da, "Level", -12.5f);
        rig.readSensor(*rig.user, kMeters, c.levelSv);
        EXPECT_EQ(-12.5f, meters().getSvValue<float>(meters().findSV(c.levelSv, Admin, true))) << c.name;
    }
    EXPECT_EQ(0, rig.settings.changes);
}

TEST_F(InputMeters, ClipFlagIsSetAboveMinusOneOnly)
{
    struct Case {
        float level;
        const char* flag;
    };
    // The cases run in order on one rig, so -1.0 after 0.0 also shows a set flag being cleared.
    const Case cases[] = {{-30.0f, "0"}, {-1.0f, "0"}, {-0.9f, "1"},   {0.0f, "1"},
                          {-1.0f, "0"},  {6.0f, "1"},  {-1.0001f, "0"}};
    for (const Channel& c : {kLeft, kRight}) {
        for (const Case& k : cases)
            EXPECT_EQ(k.flag, readClip(c, k.level)) << c.name << " " << k.level;
    }
    // Meter flags are sensors: reading them never marks the settings dirty.
    EXPECT_EQ(0, rig.settings.changes);
}

TEST_F(InputMeters, EachChannelsReportSetsOnlyItsOwnFlag)
{
    // The right channel clips on the DSP but is not read yet, so its flag must still be 0 after
    // the left one's read.
    rig.setDspValue(kMeters, kRight.da, "Level", 3.0f);
    EXPECT_EQ("1", readClip(kLeft, 0.0f));
    EXPECT_EQ(0, clip(kRight));
    EXPECT_EQ("0", readClip(kRight, -20.0f));
    EXPECT_EQ(1, clip(kLeft));
}

TEST_F(InputMeters, TheLevelReadSetsTheFlagToo)
{
    rig.setDspValue(kMeters, kLeft.da, "Level", 1.0f);
    rig.readSensor(*rig.user, kMeters, kLeft.levelSv);
    EXPECT_EQ(1, clip(kLeft));
}

TEST_F(InputMeters, EveryReportSetsTheFlagAgain)
{
    SvReports reports(kLeft.clipId);
    meters().addCallback(&reports);
    // Two equal levels and one clipping level give three reports, though the flag changes only
    // once.
    readClip(kLeft, -10.0f);
    readClip(kLeft, -10.0f);
    readClip(kLeft, 2.0f);
    // The rig outlives this local object, so the callback has to be taken off before the test
    // returns.
    meters().removeCallback(&reports);
    EXPECT_EQ(3, reports.count);
}

TEST_F(InputMeters, OtherParametersOfTheMeterChangeNoFlag)
{
    readClip(kLeft, 0.0f); // the DA now holds a clipping level
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // Clears the flag by hand while the DSP still holds 0.0. Both that level and the 10.0
        // written below lie above -1, so taking the leak parameter for a level report would set
        // the flag again.
        meters().setSvValue<int8_t>(kLeft.clipId, 0, Admin);
        DeviceAbstraction& da = *meters().findDeviceAbstraction(kLeft.da);
        da.setParameterFromDouble("db Leak Per Second", 10.0, DAParameterIndex(0, 0));
    }
    EXPECT_EQ(0, clip(kLeft));
}

} // namespace
} // namespace objecttest
} // namespace OV2
