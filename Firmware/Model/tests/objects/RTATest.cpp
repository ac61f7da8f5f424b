// The analyser object on the product's class files over the simulated DSP:
// the averaging rate and the 31-band level text.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "addresses/InternalAddress.h"
#include "addresses/LocalSVAddress.h"
#include "devices/DAParameterBase.h"
#include "dsp/DATolvane.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxInterface.h"
#include "objects/PyxObjectSettings.h"
#include "objects/RTA.h"
#include "statevars/SVBase.h"
#include "tests/support/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

// Counts the level texts the object publishes.
class LevelTextWatch : public ObjectCallback {
public:
    void onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress&) override
    {
        // The callback runs for the object's other state variables too, so changes such as those
        // of the rate or the gain must be left out of the count.
        if (sv.getId() == RTA::SV_ALL_METERS)
            ++published;
    }
    int published = 0;
};

class RTATest : public ::testing::Test {
protected:
    RTATest()
        : rig([] { registerClass<RTA>(RTA::CLASS_ID, RTA::CLASS_NAME); },
              [](ConfigVDInstance& preset) { preset.createChild(100, RTA::CLASS_ID, "RTA", PyxObjectSettings()); })
    {
        // Registered in the constructor body, when both members exist. Start-up changes of the
        // object are therefore not counted.
        rta().addCallback(&watch);
    }
    // Members are destroyed in reverse order, so watch goes before rig. The object has to let go
    // of the pointer here, while both are still alive.
    ~RTATest() override { rta().removeCallback(&watch); }

    RTA& rta() { return dynamic_cast<RTA&>(rig.object("RTA")); }
    DeviceAbstraction& da() { return *rta().findDeviceAbstraction(RTA::DA_ID_LEVELS); }
    PyxString levelText() { return rta().getSvValue<PyxString>(RTA::SV_ALL_METERS); }
    // What the console's asynchronous get does: a sensor read of the text.
    void requestLevels()
    {
        // This only starts the read. The bands arrive later, through readBand or a tick of the
        // rig, so a test can look at the state in between.
        const LocalSVAddress address(rta().getLocalAddress(), RTA::SV_ALL_METERS);
        rig.device.getPyxInterface()->startSVSensorRead(address, Admin);
    }
    // The DSP client reads one band, as its tick does.
    void readBand(uint32_t band)
    {
        // The index takes the column first and the row second, so the band is the first argument
        // here, while the rig's calls take the row before the column.
        dynamic_cast<OV2Tolvane::DATolvane&>(da()).readSensor(RTA::PARAMETER_LEVELS, DAParameterIndex(band, 0));
    }
    void setDspLevel(uint32_t band, float level)
    {
        rig.setDspValue("RTA", RTA::DA_ID_LEVELS, "Level", level, 0, static_cast<int32_t>(band));
    }
    // Counts the set requests logged since the log was last cleared; a test clears it first to
    // look at one write alone.
    int dspSets() const
    {
        int sets = 0;
        for (const dsptest::Request& request : rig.browser.log)
            sets += request.kind == 'S' ? 1 : 0;
        return sets;
    }

    ProductRig rig;
    LevelTextWatch watch;
};

TEST_F(RTATest, RateSetsTheAveragingTimeOnlyWhenItChanges)
{
    // The start-up push set the default rate.
    EXPECT_FLOAT_EQ(350.0f, rig.dspValue("RTA", RTA::DA_ID_LEVELS, "Averaging Time"));
    const std::string rate = ProductRig::svPath("RTA", "Rate");
    // Going to "Fast" first proves that the later 350 comes from writing "Slow" and is not left
    // over from start-up.
    rig.set(*rig.user, rate, "Fast");
    EXPECT_FLOAT_EQ(25.0f, rig.dspValue("RTA", RTA::DA_ID_LEVELS, "Averaging Time"));
    rig.set(*rig.user, rate, "Slow");
    EXPECT_FLOAT_EQ(350.0f, rig.dspValue("RTA", RTA::DA_ID_LEVELS, "Averaging Time"));

    // From here the log holds only what the repeated "Slow" causes, which must be no DSP set at
    // all.
    rig.browser.log.clear();
    rig.set(*rig.user, rate, "Slow");
    EXPECT_EQ("Slow", rig.get(*rig.user, rate));
    EXPECT_EQ(0, dspSets());
}

TEST_F(RTATest, LevelTextHoldsAllBandsWithTheOffset)
{
    // The gain is added to each band before rounding to one decimal: with "-10.5", -58.3 becomes
    // -68.8 and 12.0 becomes 1.5.
    const struct {
        const char* gain;
        const char* first;
        const char* last;
    } cases[] = {{"0", "-60.0 -58.3 ", " 12.0"}, {"10", "-50.0 -48.3 ", " 22.0"}, {"-10.5", "-70.5 -68.8 ", " 1.5"}};
    // A common filler level, so that only bands 0, 1 and 30 carry the numbers checked at the two
    // ends of the text.
    for (uint32_t band = 0; band < RTA::BAND_COUNT; ++band)
        setDspLevel(band, -20.0f);
    setDspLevel(0, -60.0f);
    setDspLevel(1, -58.3f);
    setDspLevel(30, 12.0f);
    for (const auto& c : cases) {
        rig.set(*rig.user, ProductRig::svPath("RTA", "Gain"), c.gain);
        const std::string text = rig.readSensor(*rig.user, "RTA", "AllMeters");
        // With start position 0, rfind can match only at the beginning, so this is a prefix test.
        EXPECT_EQ(0u, text.rfind(c.first, 0)) << c.gain << ": " << text;
        // A suffix test. The blank that leads the expected text keeps a longer number, such as
        // -12.0, from passing as 12.0.
        EXPECT_EQ(text.size() - std::string(c.last).size(), text.rfind(c.last)) << c.gain << ": " << text;
        // 31 numbers of one decimal, single blanks, none at either end.
        EXPECT_TRUE(std::regex_match(text, std::regex("-?[0-9]+\\.[0-9]( -?[0-9]+\\.[0-9]){30}"))) << text;
    }
}

TEST_F(RTATest, LevelTextStaysBoundedAtTheExtremes)
{
    // Printed in full with one decimal, 1.0e30 alone takes 33 characters, so the size check below
    // fails unless the object limits its numbers.
    for (uint32_t band = 0; band < RTA::BAND_COUNT; ++band)
        setDspLevel(band, band % 2 == 0 ? -1.0e30f : 1.0e30f);
    rig.set(*rig.user, ProductRig::svPath("RTA", "Gain"), "-30");
    const std::string text = rig.readSensor(*rig.user, "RTA", "AllMeters");
    EXPECT_TRUE(std::regex_match(text, std::regex("-?[0-9]+\\.[0-9]( -?[0-9]+\\.[0-9]){30}"))) << text;
    // At most 19 characters for each of the 31 numbers plus the 30 blanks between them, 619 in
    // all.
    EXPECT_LE(text.size(), 31u * 19u + 30u);
}

TEST_F(RTATest, PublishesOnceWhenTheLastBandArrives)
{
    requestLevels();
    // A request starts a new round by clearing the mask, in which each band that arrives sets its
    // own bit.
    EXPECT_EQ(0u, rta().getReceivedMask());
    for (uint32_t band = 0; band < RTA::BAND_COUNT - 1; ++band)
        readBand(band);
    // With 30 of 31 bands in, nothing may be published yet, or a reader would get a text mixed
    // from two rounds.
    EXPECT_EQ(0, watch.published);
    readBand(RTA::BAND_COUNT - 1);
    EXPECT_EQ(1, watch.published);
    EXPECT_EQ(RTA::ALL_BANDS, rta().getReceivedMask());
}

TEST_F(RTATest, ASecondRequestLeavesPendingBandsAlone)
{
    requestLevels();
    // The DSP client has read 30 bands; their elements are still marked.
    for (uint32_t band = 0; band < RTA::BAND_COUNT - 1; ++band)
        readBand(band);
    requestLevels();
    // Bits 0 to 29 survive the second request and only bit 30 is open, so one more band completes
    // the round. Had the mask been cleared, that band would not be enough to publish.
    EXPECT_EQ(RTA::ALL_BANDS & ~(1u << 30), rta().getReceivedMask());
    readBand(RTA::BAND_COUNT - 1);
    EXPECT_EQ(1, watch.published);

    // Once the reads are done, the next request asks every band again.
    rig.tick();
    // Taken after the tick, so that anything the tick itself published stays out of the
    // comparison.
    const int before = watch.published;
    requestLevels();
    EXPECT_EQ(0u, rta().getReceivedMask());
    rig.tick();
    EXPECT_EQ(before + 1, watch.published);
}

TEST_F(RTATest, OtherReportsChangeNeitherMaskNorText)
{
    // The request empties the mask, so a report wrongly accepted below would show up as a set bit.
    requestLevels();
    DAParameterBase& levels = *da().getParameterBase(RTA::PARAMETER_LEVELS);
    const PyxString before = levelText();
    // The same parameter from another DA, another parameter of the DA, and a
    // column past the bands.
    rta().onParameterChange(RTA::DA_ID_LEVELS + 1, RTA::PARAMETER_LEVELS, DAParameterIndex(3, 0), levels);
    rta().onParameterChange(RTA::DA_ID_LEVELS, (110u << 16) | 3u, DAParameterIndex(3, 0), levels);
    // Band 30 is the last, so 31 is the first column outside. It would still fit a 32-bit mask,
    // whereas 40 would be too large a shift for one; both must be dropped before the mask is
    // touched.
    rta().onParameterChange(RTA::DA_ID_LEVELS, RTA::PARAMETER_LEVELS, DAParameterIndex(31, 0), levels);
    rta().onParameterChange(RTA::DA_ID_LEVELS, RTA::PARAMETER_LEVELS, DAParameterIndex(40, 0), levels);
    EXPECT_EQ(0u, rta().getReceivedMask());
    EXPECT_EQ(before, levelText());
    EXPECT_EQ(0, watch.published);
}

} // namespace
} // namespace objecttest
} // namespace OV2
