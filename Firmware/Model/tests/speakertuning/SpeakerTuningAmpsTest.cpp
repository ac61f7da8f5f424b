// Amplifier gain matching: the selected data entry and the gain shifts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "speakertuning/SpeakerTuningException.h"
#include "tests/speakertuning/SpeakerTuningFixture.h"

namespace OV2 {
namespace {

using SpeakerTuningAmps = SpeakerTuningFixture;

// Builds one sensitivity setting holding a single data entry. The entry's selection is the text
// that an amplifier's level is matched against, and its gain and maximum input are what the
// lookups return.
AmpSpecs sensitivitySetting(const char* sensitivity, const char* maxInput, const char* selection, float gain, float max)
{
    AmpSpecs s;
    s.Sensitivity = sensitivity;
    s.MaxAnalogInput = maxInput;
    AmpData d;
    d.Selection = selection;
    d.Gain = gain;
    d.MaxInput = max;
    s.Data.push_back(d);
    return s;
}

// Each row asks the gain and the maximum input of the same amplifier and data, so both lookups
// must choose the same entry. Where no entry fits, they fall back to a gain of 0 and a maximum
// input of 20.
TEST_F(SpeakerTuningAmps, DataEntrySelection)
{
    AmplifierData one;
    // With a single setting the sensitivity is ignored, but the level must still equal the
    // selection: "-3" finds 23 and 11, while "0" gets the fallback even with the right
    // sensitivity.
    one.Specifications = {sensitivitySetting("1.4V", "", "-3", 23, 11)};
    AmplifierData two;
    two.Specifications = {sensitivitySetting("0.775V", "+4 dBu", "0", 26, 8),
                          sensitivitySetting("1.4V", "+9 dBu", "0", 21, 12)};
    // Same settings as above with only the series changed, so the differing results for "1.4V" and
    // "+9 dBu" come from the series in the data alone.
    AmplifierData kelvo = two;
    kelvo.Series = "Kelvo";
    AmplifierData unnamed;
    // Two settings are needed here, since a single one would be taken whatever its name and would
    // not show that empty matches empty.
    unnamed.Specifications = {sensitivitySetting("", "", "0", 24, 5), sensitivitySetting("X", "", "0", 25, 6)};
    struct Case {
        const char* name;
        AmplifierData* data;
        const char* sensitivity;
        const char* level;
        float gain;
        float maxInput;
    } cases[] = {
        {"one sensitivity setting, any sensitivity", &one, "whatever", "-3", 23, 11},
        {"one sensitivity setting, no level", &one, "1.4V", "0", 0, 20},
        {"by sensitivity", &two, "1.4V", "0", 21, 12},
        {"names that match nothing", &two, "2V", "0", 0, 20},
        {"Kelvo by maximum input", &kelvo, "+9 dBu", "0", 21, 12},
        {"Kelvo not by sensitivity", &kelvo, "1.4V", "0", 0, 20},
        {"other series not by maximum input", &two, "+9 dBu", "0", 0, 20},
        {"empty name, empty sensitivity", &unnamed, "", "0", 24, 5},
        {"case matters", &two, "1.4v", "0", 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Amp a = amp("B", "S", "M", c.sensitivity, c.level);
        EXPECT_FLOAT_EQ(tuner.getAmpGain(a, *c.data), c.gain);
        EXPECT_FLOAT_EQ(getAmpMaxInput(a, *c.data), c.maxInput);
    }
}

TEST_F(SpeakerTuningAmps, TwoWayMainsAloneTakeTheLowAmplifierAsReference)
{
    storeTwoWayMain();
    storeAmplifiers();
    // The amplifiers and the tuning must be stored before this call, which builds the lists that
    // the searches below rely on.
    wizard.getWizardInfo().buildInfo();
    tuner.crossoverType = 2;
    tuner.subMode = 0;
    tuner.mainSpeaker = speaker("Alpha", "A12", "2Way", "Main");
    ASSERT_TRUE(tuner.findTuningFile(tuner.mainSpeaker, tuner.subSpeaker, tuner.mainTuningFile, tuner.subTuningFile));
    ASSERT_TRUE(tuner.compileTuning());
    // Pins the compiled starting gain, because the amplifier shift is added to it and does not
    // replace it.
    ASSERT_FLOAT_EQ(tuner.mainCabinet.Inputs[0].Gain, -3.0f);
    tuner.highAmp = amp("Ambrel", "Pro", "P26", "0.775V");
    tuner.lowAmp = amp("Kelvo", "Kelvo", "K32", "+4 dBu", "0", 1); // bridged, but there is no sub
    ASSERT_TRUE(tuner.doAmpMath());
    // The low amplifier's 32 less the high one's 26 is a shift of 6, and -3 + 6 = 3. The bridge
    // takes nothing off here.
    EXPECT_FLOAT_EQ(tuner.mainCabinet.Inputs[0].Gain, 3.0f);
    EXPECT_EQ(tuner.highAmpData.Model, "P26"); // left for the limiter thresholds
    EXPECT_EQ(tuner.lowAmpData.Model, "K32");
}

// With two-way mains and subs the mid amplifier is the reference: the main shifts by mid less
// high, the sub by mid less low. With full range mains the high amplifier is the reference, and
// only the sub shifts. A bridged low amplifier takes 6 more off the sub: 32 - 30 - 6 = -4.
TEST_F(SpeakerTuningAmps, GainShiftsByLayout)
{
    storeAmplifiers();
    wizard.getWizardInfo().buildInfo();
    const Amp p26 = amp("Ambrel", "Pro", "P26", "0.775V");
    const Amp k32 = amp("Kelvo", "Kelvo", "K32", "+4 dBu");
    const Amp p30 = amp("Ambrel", "Pro", "P30", "0.775V");
    const Amp custom = amp("Custom", "Custom", "Custom", "");
    struct Case {
        const char* name;
        int crossover, subMode;
        Amp high, mid, low;
        int lowBridged;
        float main, sub; // starting from 0 and 0
    } cases[] = {
        {"full range with a sub", 1, 1, p26, custom, p30, 0, 0, 26 - 30},
        {"full range, stereo subs", 2, 2, p26, custom, p30, 0, 0, 26 - 30},
        {"two-way with subs", 4, 2, p26, k32, p30, 0, 32 - 26, 32 - 30},
        {"two-way with a mono sub, bridged", 3, 1, p26, k32, p30, 1, 32 - 26, 32 - 30 - 6},
        {"custom mid: no shift, the bridge still counts", 4, 2, p26, custom, p30, 1, 0, -6},
        {"custom high: only the sub", 3, 1, custom, k32, p30, 0, 0, 32 - 30},
        {"custom low with two-way mains alone", 2, 0, p26, custom, custom, 1, 0, 0},
        {"full range alone", 0, 0, p26, k32, p30, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tuner.crossoverType = c.crossover;
        tuner.subMode = c.subMode;
        tuner.highAmp = c.high;
        tuner.midAmp = c.mid;
        tuner.lowAmp = c.low;
        // Set after the copy above, as the rows share the same amplifiers and differ in the
        // bridge.
        tuner.lowAmp.bridged = c.lowBridged;
        // Fresh cabinets for each row, or the shifts of one row would add to those of the next.
        tuner.mainCabinet.Inputs.assign(1, CabinetInput());
        tuner.subCabinet.Inputs.assign(1, CabinetInput());
        ASSERT_TRUE(tuner.doAmpMath());
        EXPECT_FLOAT_EQ(tuner.mainCabinet.Inputs[0].Gain, c.main);
        EXPECT_FLOAT_EQ(tuner.subCabinet.Inputs[0].Gain, c.sub);
    }
}

TEST_F(SpeakerTuningAmps, UnreadableAmplifierDataNamesTheAmplifier)
{
    storeAmplifiers();
    wizard.getWizardInfo().buildInfo();
    // The amplifier stays listed while its file no longer parses, which is what separates this
    // error from an unlisted amplifier.
    writeFile(amps + "/Kelvo_Kelvo_K32_2026_01_01_10_00.xml", "<AmplifierData"); // broken after the scan
    tuner.crossoverType = 4;
    tuner.subMode = 2;
    tuner.highAmp = amp("Ambrel", "Pro", "P26", "0.775V");
    tuner.midAmp = amp("Kelvo", "Kelvo", "K32", "+4 dBu");
    tuner.lowAmp = amp("Ambrel", "Pro", "P30", "0.775V");
    tuner.mainCabinet.Inputs.assign(1, CabinetInput());
    tuner.subCabinet.Inputs.assign(1, CabinetInput());
    // Caught by hand rather than with EXPECT_THROW, so that the message can be compared too.
    try {
        tuner.doAmpMath();
        ADD_FAILURE() << "no error";
    } catch (const MissingAmplifierDataException& error) {
        EXPECT_STREQ(error.what(), "Missing amp : Kelvo Kelvo K32");
    }
    // The error comes before any shift is applied, so the gain is still the 0 it started from.
    EXPECT_FLOAT_EQ(tuner.mainCabinet.Inputs[0].Gain, 0.0f);
    EXPECT_TRUE(tuner.lowAmpData.Model.empty()); // not loaded after the failure

    // An amplifier the database does not list is no error.
    tuner.midAmp = amp("Ambrel", "Pro", "Unknown", "");
    EXPECT_TRUE(tuner.doAmpMath());
    // A compiled cabinet without inputs is a range error.
    tuner.subCabinet.Inputs.clear();
    // The layout has subs, so the sub's first input is needed even though the unlisted mid
    // amplifier gives no gain to match.
    EXPECT_THROW(tuner.doAmpMath(), std::out_of_range);
}

} // namespace
} // namespace OV2
