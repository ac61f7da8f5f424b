/*
 * Exercises the part of a control law that does not depend on its value type: the clamp for
 * normalised positions, the linear mapping, the format, out values, enumeration names and scale
 * marks. Laws are built locally in each test that needs one, so no state passes between tests. One
 * test reads a typed law through a ControlLawBase reference, which shows that this state is
 * reachable without knowing the value type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "laws/ControlLaw.h"
#include "laws/StandardFormatters.h"

namespace OV2 {
namespace {

TEST(ControlLawBase, NormalisedPositionsAreLimitedToZeroToOne)
{
    // NaN compares false with both limits, so simple range comparisons could pass it on; the last
    // row requires it to end at 0.0.
    const struct {
        double in;
        double out;
    } cases[] = {
        {-0.5, 0.0},
        {0.0, 0.0},
        {0.25, 0.25},
        {1.0, 1.0},
        {1.5, 1.0},
        {-std::numeric_limits<double>::infinity(), 0.0},
        {std::numeric_limits<double>::infinity(), 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, ControlLawBase::rangeCheckNormalized(c.in)) << c.in;
}

TEST(ControlLawBase, FreshLawHasIdentityMappingAndDefaultFormat)
{
    const ControlLaw<int32_t> law(hzFormatter(), 0, 100);
    const ControlLawBase& base = law;
    EXPECT_EQ(1.0, base.getLinearScale());
    EXPECT_EQ(0.0, base.getLinearOffset());
    EXPECT_TRUE(base.getSuggestedScaleMarks().empty());
    EXPECT_TRUE(base.getEnums().empty());
    EXPECT_FALSE(base.areEnumsSet());
    EXPECT_EQ(6, base.getFormat().getPrecision());
    EXPECT_EQ(0x20001u, base.getFormat().getFlags());
    EXPECT_EQ(UnitsFormatter::Auto, base.getFormat().getScale());
    EXPECT_EQ("kHz", base.getUnitsFormatter().format(UnitsFormatter::Kilo, false));
    EXPECT_FALSE(base.hasMinOut());
    EXPECT_FALSE(base.hasMaxOut());
}

TEST(ControlLawBase, OutValuePresenceIsReported)
{
    const ControlLaw<int32_t> minOnly(noUnits(), 0, 10, OutValue<int32_t>(-1, "Off"));
    EXPECT_TRUE(minOnly.hasMinOut());
    EXPECT_FALSE(minOnly.hasMaxOut());
    EXPECT_EQ("Off", minOnly.getMinOutValue().getText());

    // A default-constructed OutValue counts as absent, so it can hold the minimum's place when
    // only the maximum has one.
    const ControlLaw<int32_t> maxOnly(noUnits(), 0, 10, OutValue<int32_t>(), OutValue<int32_t>(11, "Max"));
    EXPECT_FALSE(maxOnly.hasMinOut());
    EXPECT_TRUE(maxOnly.hasMaxOut());
    EXPECT_EQ(11, maxOnly.getMaxOut().getValue());
}

TEST(ControlLawBase, EnumerationNamesAccumulate)
{
    ControlLaw<int8_t> law(noUnits(), 0, 3);
    law.addEnum("Off");
    law.addEnum("Off");
    EXPECT_EQ((std::vector<PyxString>{"Off", "Off"}), law.getEnums());
    EXPECT_TRUE(law.areEnumsSet());

    law.setEnums({"A", "B", "C"});
    EXPECT_EQ((std::vector<PyxString>{"A", "B", "C"}), law.getEnums());

    ControlLaw<int8_t> empty(noUnits(), 0, 3);
    // Setting an empty list still counts as setting enums, so areEnumsSet() cannot be replaced by
    // a test for a non-empty list.
    empty.setEnums({});
    EXPECT_TRUE(empty.getEnums().empty());
    EXPECT_TRUE(empty.areEnumsSet());
}

TEST(ControlLawBase, ScaleMarksKeepOrderAndDuplicates)
{
    ControlLaw<int32_t> law(noUnits(), 0, 100);
    law.addSuggestedScaleMarks({});
    EXPECT_TRUE(law.getSuggestedScaleMarks().empty());

    law.addSuggestedScaleMarks({PyxValue(int32_t(5))});
    law.addSuggestedScaleMarks({PyxValue(int32_t(1)), PyxValue(int32_t(5))});
    const std::vector<PyxValue> expected = {PyxValue(int32_t(5)), PyxValue(int32_t(1)), PyxValue(int32_t(5))};
    EXPECT_EQ(expected, law.getSuggestedScaleMarks());
}

TEST(ControlLawBase, LinearMappingMCSetsScaleAndOffsetOnly)
{
    ControlLaw<int32_t> law(noUnits(), 0, 100);
    // A value of 100 becomes 100 * 0.5 - 3 = 47 units, while the units limits stay at 0 and 100.
    law.setLinearMappingMC(0.5, -3.0);
    EXPECT_EQ(0.5, law.getLinearScale());
    EXPECT_EQ(-3.0, law.getLinearOffset());
    EXPECT_EQ(0.0, law.getMinUnits());
    EXPECT_EQ(100.0, law.getMaxUnits());
    EXPECT_EQ(47.0, law.toUnits(100));
}

} // namespace
} // namespace OV2
