/*
 * Presents one stored delay as a time and as two distances. The two member laws share the stored
 * value and its range with the main law and differ in their linear factor, so toString passes the
 * same number to all three, and fromString hands the text to the law whose unit word it carries.
 */
#include "laws/vellDelayControlLaw.h"

#include <cstdint>

#include "laws/StandardFormatters.h"
#include "laws/vellGrids.h"

namespace OV2 {

namespace {

constexpr double FEET_PER_SECOND = 1127.0;
constexpr double METRES_PER_SECOND = 343.0;
constexpr int32_t TEXT_PRECISION = 2;
constexpr uint32_t TEXT_FLAGS = StringFormat::FLAG_STRIP_ZEROS | ControlLawStringFormat::FLAG_SHOW_UNITS;

} // namespace

vellFeetControlLaw::vellFeetControlLaw() : ControlLaw<float>(feetFormatter(), 0.0f, vellDelayControlLaw::MAX_VALUE) {}

vellFeetControlLaw::~vellFeetControlLaw() = default;

vellMetresControlLaw::vellMetresControlLaw()
    : ControlLaw<float>(metresFormatter(), 0.0f, vellDelayControlLaw::MAX_VALUE)
{
}

vellMetresControlLaw::~vellMetresControlLaw() = default;

vellDelayControlLaw::vellDelayControlLaw() : ControlLaw<float>(secondsFormatter(), 0.0f, MAX_VALUE)
{
    // The ranges in units stay 0..10000 as the typed laws computed them.
    setLinearMappingMC(SECONDS_PER_STEP, 0.0);
    // One millisecond is stored as 100, which gives 100 * 0.01127 = 1.127 feet and, below, 100 *
    // 0.00343 = 0.343 metres.
    m_feet.setLinearMappingMC(FEET_PER_SECOND * SECONDS_PER_STEP, 0.0);
    m_metres.setLinearMappingMC(METRES_PER_SECOND * SECONDS_PER_STEP, 0.0);
}

vellDelayControlLaw::~vellDelayControlLaw() = default;

void vellDelayControlLaw::step(int steps, const float& min, const float& max, bool, bool, float& value) const
{
    // Works on the stored value, where a sample is about 2.083: two steps up from 0 give about
    // 2.083 and then 4.167. The range only caps the number of steps.
    vellStepBy(steps, vellStepLimit(value, min, max, SAMPLE_STEP), value,
               [](float v, int direction) { return vellStepInDouble(v, SAMPLE_STEP, direction); });
}

PyxString vellDelayControlLaw::toString(const float& value, const float& min, const float& max, bool useMinOut,
                                        bool useMaxOut, const ControlLawStringFormat&) const
{
    const ControlLawStringFormat time(TEXT_PRECISION, TEXT_FLAGS, UnitsFormatter::Milli);
    const ControlLawStringFormat distance(TEXT_PRECISION, TEXT_FLAGS, UnitsFormatter::Base);
    // The qualified call bypasses this override; an unqualified one would call itself without end.
    return ControlLaw<float>::toString(value, min, max, useMinOut, useMaxOut, time) + "/" +
           m_feet.toString(value, min, max, useMinOut, useMaxOut, distance) + "/" +
           m_metres.toString(value, min, max, useMinOut, useMaxOut, distance);
}

float vellDelayControlLaw::fromString(const PyxString& text) const
{
    double number = 0.0;
    PyxString word;
    // Only the unit word matters here. The number is dropped, and the chosen law parses the whole
    // text again with its own mapping.
    readNumberAndUnitWord(text, number, word);
    if (m_feet.getUnitsFormatter().isUnits(word))
        return m_feet.fromString(text);
    if (m_metres.getUnitsFormatter().isUnits(word))
        return m_metres.fromString(text);
    return ControlLaw<float>::fromString(text);
}

} // namespace OV2
