/*
 * Builds the set of laws one at a time and registers each under a fixed id and name. Every law
 * starts in a unique_ptr, gets its marks, names, format and validators through the small helpers,
 * and is then handed over by add, which gives up ownership. All configuration therefore has to
 * come before the add call, because the local pointer is empty afterwards. The step behaviour
 * comes from the law class chosen here and the snapping from the validator added here, so the two
 * must be picked as a matching pair.
 */
#include "laws/vellControlLaws.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "laws/ControlLaw.h"
#include "laws/ControlLawFactory.h"
#include "laws/StandardFormatters.h"
#include "laws/vellDelayControlLaw.h"
#include "laws/vellLongTimeControlLaw.h"
#include "laws/vellStepControlLaws.h"
#include "laws/vellValidators.h"

namespace OV2 {

namespace {

using Out = OutValue<float>;

// 3.4e38 as a float, just below the largest float.
constexpr float FLOAT_LIMIT = 3.4e38f;
// One sample at 48 kHz, in seconds.
constexpr double SAMPLE_SECONDS = 1.0 / 48000.0;

// The array behind a namespace-scope initializer_list lives as long as the list itself, so passing
// these lists by value copies only a view and leaves nothing dangling.
const std::initializer_list<double> crossoverMarks = {16, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200};
const std::initializer_list<double> peqMarks = {20, 1000, 5000, 22000, 100, 2000, 10000, 50, 500, 200};
const std::initializer_list<double> fenrixMarks = {20, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200};
const std::initializer_list<double> gainMarks = {0, -50, 50, -20, 20, -10, 10};

void addMarks(ControlLaw<float>& law, std::initializer_list<double> units)
{
    ControlLaw<float>::UnitsMarkStream marks(&law);
    for (double u : units)
        marks << u;
}

// Names go in by list order, so reordering a list changes which name is added first; the callers
// pass three names for a range of 0 to 2.
void addEnums(ControlLawBase& law, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        law.addEnum(name);
}

void setPrecision(ControlLawBase& law, int32_t precision) { law.getFormat().setPrecision(precision); }

// One decimal with trailing zeros kept: '3.0dB'.
void setOneFixedDecimal(ControlLawBase& law)
{
    // This has to be a reference: the edits below must reach the law's own format and not a copy.
    // Only the strip-zeros bit is cleared, and the other flags keep their state.
    ControlLawStringFormat& format = law.getFormat();
    format.setPrecision(1);
    format.setFlags(format.getFlags() & ~StringFormat::FLAG_STRIP_ZEROS);
}

// The unique_ptr is released into the factory call, so from here on nothing in this code deletes
// the law.
template <class Law> void add(uint16_t id, const char* name, std::unique_ptr<Law> law)
{
    ControlLawFactory::addControlLaw(id, law.release(), name);
}

// A frequency law whose legal range stops short of the scale's ends: values
// in the gaps go to the nearer end of the scale, where the range check turns
// them into the minimum or maximum (or an out value), then onto the grid.
void addFrequencyValidators(ControlLaw<float>& law, float lowest, float highest)
{
    // Both ends of a gap are excluded. With limits 16 and 20000 those two values stay, while 15.95
    // becomes 0 and 20050 becomes 3.4e38. The snap is added after both gap validators.
    law.addValidator(new IllegalRange<float>(0.0f, lowest, IllegalRange<float>::ToLow));
    law.addValidator(new IllegalRange<float>(highest, FLOAT_LIMIT, IllegalRange<float>::ToHigh));
    law.addValidator(new SnapvellFrequencyUnits<float>());
}

} // namespace

void add_vellControlLaws()
{
    auto meter = std::make_unique<ControlLaw<uint8_t>>(noUnits(), 0, 2);
    addEnums(*meter, {"Under", "Knee", "Over"});
    add(2505, "vellSorvikLimiterThresholdMeterControlLaw", std::move(meter));

    auto peqType = std::make_unique<ControlLaw<float>>(noUnits(), 0.0f, 2.0f);
    addEnums(*peqType, {"Off", "On", "Maybe"});
    // The enum is held as a float, so a value between two names, such as 1.4, is rounded to a
    // whole unit.
    peqType->addValidator(new SnapvellFloatTypeUnits<float>());
    add(2707, "vellTunoraPeqType", std::move(peqType));

    auto delay = std::make_unique<vellDelayControlLaw>();
    // The grid is given in seconds, the law's units, and not in stored steps. A stored 10 is 100
    // microseconds or 4.8 samples; it snaps to 5 samples, stored as about 10.417.
    delay->addValidator(new SnapUnits<float>(SAMPLE_SECONDS));
    add(2700, "vellDelay", std::move(delay));

    // The maximum of 100 carries the text "Inf:1"; it is the same number that the law's step and
    // the ratio validator use for an infinite ratio.
    auto ratio = std::make_unique<vellRatioControlLaw>(ratioFormatter(), 1.0f, 100.0f, Out(), Out(100.0f, "Inf:1"));
    setPrecision(*ratio, 1);
    ratio->addValidator(new SnapvellRatioUnits<float>());
    add(2701, "vellRatio", std::move(ratio));

    // The scale reaches one grid step beyond the legal 16 to 20000 at both ends: a step of 0.1
    // down from 16 or of 100 up from 20000 arrives at the values that read "Out".
    auto crossover = std::make_unique<vellLogControlLaw<float>>(hzFormatter(), 15.9f, 20100.0f, Out(15.9f, "Out"),
                                                                Out(20100.0f, "Out"));
    addMarks(*crossover, crossoverMarks);
    setPrecision(*crossover, 2);
    addFrequencyValidators(*crossover, 16.0f, 20000.0f);
    add(2702, "vellCrossOverFrequency", std::move(crossover));

    auto peqFrequency = std::make_unique<vellLogControlLaw<float>>(hzFormatter(), 20.0f, 22000.0f);
    addMarks(*peqFrequency, peqMarks);
    setPrecision(*peqFrequency, 2);
    // The legal limits equal the law's own range here, so the two gaps catch only values outside
    // 20 to 22000.
    addFrequencyValidators(*peqFrequency, 20.0f, 22000.0f);
    add(2706, "vellPeqFrequency", std::move(peqFrequency));

    auto fenrixFrequency =
        std::make_unique<vellLogControlLaw<float>>(hzFormatter(), 0.0f, 20000.0f, Out(0.0f, "-"), Out());
    addMarks(*fenrixFrequency, fenrixMarks);
    setPrecision(*fenrixFrequency, 0);
    fenrixFrequency->getFormat().setScale(UnitsFormatter::Base);
    add(2708, "vellFenrixFrequency", std::move(fenrixFrequency));

    auto fenrixGain = std::make_unique<ControlLaw<float>>(dBFormatter(), -200.0f, 0.0f, Out(), Out(0.0f, "-"));
    setOneFixedDecimal(*fenrixGain);
    add(2709, "vellFenrixGain", std::move(fenrixGain));

    auto fenrixQ = std::make_unique<ControlLaw<float>>(noUnits(), 0.0f, 200.0f, Out(0.0f, "-"), Out());
    setOneFixedDecimal(*fenrixQ);
    add(2710, "vellFenrixQ", std::move(fenrixQ));

    auto linearGain = std::make_unique<vellControlLaw<float>>(dBFormatter(), -200.0f, 200.0f);
    addMarks(*linearGain, gainMarks);
    setOneFixedDecimal(*linearGain);
    // This grid has to stay equal to the law's own step of 0.1, or typed values and stepped values
    // would land on different points.
    linearGain->addValidator(new SnapUnits<float>(0.1));
    add(2703, "vellLinearGain", std::move(linearGain));

    auto filterQ = std::make_unique<vellQControlLaw<float>>(noUnits(), 0.1f, 16.0f);
    setPrecision(*filterQ, 3);
    filterQ->addValidator(new SnapvellQUnits<float>());
    add(2704, "vellFilterQ", std::move(filterQ));

    auto filterSlope = std::make_unique<vellSlopeControlLaw<float>>(noUnits(), 3.0f, 15.0f);
    setPrecision(*filterSlope, 3);
    filterSlope->addValidator(new SnapvellSlopeUnits<float>());
    add(2705, "vellFilterSlope", std::move(filterSlope));

    // No snapping validator is added, because this law's validateValue puts the value on its grid
    // itself.
    auto longTime = std::make_unique<vellLongTimeControlLaw>();
    setPrecision(*longTime, 1);
    add(2711, "vellLongTime", std::move(longTime));
}

} // namespace OV2
