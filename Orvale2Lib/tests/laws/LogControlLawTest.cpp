/*
 * Checks a control law whose slider position follows the logarithm of the value, so equal
 * distances stand for equal ratios. A position is log(value/min) divided by log(max/min), and
 * fromNormalized inverts this. The caller's limits are first narrowed to the law's range, and out
 * values take the two end positions. Much of the file covers ranges where a logarithm doesn't
 * exist, such as ends that are zero, negative or equal, and NaN input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "laws/LogControlLaw.h"
#include "laws/StandardFormatters.h"

namespace OV2 {
namespace {

constexpr double kLogNaN = std::numeric_limits<double>::quiet_NaN();

TEST(LogControlLaw, PositionFollowsTheLogarithmOfTheUnits)
{
    const LogControlLaw<float> law(hzFormatter(), 0.0f, 96000.0f);
    // 20 to 20000 spans three decades, so 200, one decade up, lies at 1/3, and 200000, four
    // decades up, at 4/3. 632.46 is the square root of 20 * 20000, the middle of the scale.
    const struct {
        float value;
        float min;
        float max;
        double position;
    } cases[] = {
        {632.46f, 20.0f, 20000.0f, 0.5},      {20.0f, 20.0f, 20000.0f, 0.0},           {20000.0f, 20.0f, 20000.0f, 1.0},
        {200.0f, 20.0f, 20000.0f, 1.0 / 3.0}, {200000.0f, 20.0f, 20000.0f, 4.0 / 3.0}, // not limited
        {100.0f, 10.0f, 1000.0f, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.position, law.toNormalized(c.value, c.min, c.max), 1e-5) << c.value;

    EXPECT_NEAR(632.46, law.fromNormalized(0.5, 20.0f, 20000.0f, 0.0f), 0.01);
    EXPECT_NEAR(200.0, law.fromNormalized(1.0 / 3.0, 20.0f, 20000.0f, 0.0f), 0.001);
}

TEST(LogControlLaw, CallerLimitsAreNarrowedToTheLawsRange)
{
    const LogControlLaw<float> law(hzFormatter(), 10.0f, 1000.0f);
    EXPECT_NEAR(0.0, law.toNormalized(10.0f, 1.0f, 1000.0f), 1e-9);
    // The caller's minimum of 1 is raised to 10, which puts 100 halfway along two decades. Without
    // the narrowing it would lie at 2/3 of three decades.
    EXPECT_NEAR(0.5, law.toNormalized(100.0f, 1.0f, 1000.0f), 1e-9);
    EXPECT_NEAR(0.5, law.toNormalized(100.0f, 10.0f, 5000.0f), 1e-9);
    EXPECT_NEAR(10.0, law.fromNormalized(0.0, 1.0f, 1000.0f, 0.0f), 1e-4);
    EXPECT_NEAR(1000.0, law.fromNormalized(1.0, 1.0f, 1e9f, 0.0f), 1e-3);
}

TEST(LogControlLaw, OutValuesSitAtTheEnds)
{
    const LogControlLaw<float> law(hzFormatter(), 20.0f, 20000.0f, OutValue<float>(15.9f, "Off"),
                                   OutValue<float>(30000.0f, "Thru"));
    // The out value holds position 0 whatever minimum the caller gives, even 1, which is below the
    // out value itself.
    for (float min : {20.0f, 100.0f, 1.0f})
        EXPECT_EQ(0.0, law.toNormalized(15.9f, min, 20000.0f)) << min;
    EXPECT_EQ(1.0, law.toNormalized(30000.0f, 20.0f, 100.0f));
    EXPECT_EQ(15.9f, law.fromNormalized(0.0, 20.0f, 20000.0f, 0.0f));
    EXPECT_EQ(15.9f, law.fromNormalized(-1.0, 20.0f, 20000.0f, 0.0f));
    // A NaN position must end somewhere definite, and it goes to the minimum side.
    EXPECT_EQ(15.9f, law.fromNormalized(kLogNaN, 20.0f, 20000.0f, 0.0f));
    EXPECT_EQ(30000.0f, law.fromNormalized(1.0, 20.0f, 20000.0f, 0.0f));
    EXPECT_EQ(30000.0f, law.fromNormalized(1.5, 20.0f, 20000.0f, 0.0f));

    const LogControlLaw<float> plain(hzFormatter(), 20.0f, 20000.0f);
    // Without out values, positions beyond 0 and 1 are limited to the ends. The opposite direction
    // isn't limited, as the 4/3 in the first test shows.
    EXPECT_NEAR(20.0, plain.fromNormalized(-1.0, 20.0f, 20000.0f, 0.0f), 1e-4);
    EXPECT_NEAR(20000.0, plain.fromNormalized(1.5, 20.0f, 20000.0f, 0.0f), 0.01);
}

// A lower end of 0 has no logarithm: the scale starts five decades below the
// upper end, position 0 stays the lower end itself, and nothing is kLogNaN.
TEST(LogControlLaw, LowerEndAtZeroWorksOnAPositiveFloor)
{
    const LogControlLaw<float> law(hzFormatter(), 0.0f, 96000.0f);
    EXPECT_EQ(0.0, law.toNormalized(0.0f, 0.0f, 96000.0f));
    // The floor is 96000 / 100000 = 0.96. On that scale 960 is three of five decades up, which
    // gives the 0.6 tested below.
    EXPECT_NEAR(0.0, law.toNormalized(0.96f, 0.0f, 96000.0f), 1e-6);
    // Between the lower end and the floor the value is still inside the
    // range: it sits at the bottom, never below it.
    for (float below : {0.001f, 0.1f, 0.5f, 0.95f})
        EXPECT_EQ(0.0, law.toNormalized(below, 0.0f, 96000.0f)) << below;
    EXPECT_EQ(0.0, law.toNormalized(0.5f, -50.0f, 96000.0f));
    EXPECT_NEAR(0.6, law.toNormalized(960.0f, 0.0f, 96000.0f), 1e-6);
    EXPECT_NEAR(1.0, law.toNormalized(96000.0f, -50.0f, 96000.0f), 1e-9);
    // Position 0 returns the true lower end, not the floor of 0.96; otherwise 0 could never be
    // reached from the slider.
    EXPECT_EQ(0.0f, law.fromNormalized(0.0, 0.0f, 96000.0f, 5.0f));
    EXPECT_NEAR(960.0, law.fromNormalized(0.6, 0.0f, 96000.0f, 5.0f), 1e-2);
    EXPECT_NEAR(96000.0, law.fromNormalized(1.0, 0.0f, 96000.0f, 5.0f), 1e-1);

    // Walks the whole scale and back. The first step above the bottom is 0.96 * 10^0.05, about
    // 1.08, so from there on values lie above the floor and must return to their position.
    for (int i = 0; i <= 100; ++i) {
        const double position = i / 100.0;
        const float value = law.fromNormalized(position, 0.0f, 96000.0f, 0.0f);
        EXPECT_FALSE(std::isnan(value)) << position;
        const double back = law.toNormalized(value, 0.0f, 96000.0f);
        EXPECT_TRUE(std::isfinite(back)) << position;
        if (i > 0) {
            EXPECT_NEAR(position, back, 1e-4) << position;
        }
    }
    EXPECT_FALSE(std::isnan(law.fromNormalized(kLogNaN, 0.0f, 96000.0f, 0.0f)));
    EXPECT_TRUE(std::isfinite(law.toNormalized(std::numeric_limits<float>::quiet_NaN(), 0.0f, 96000.0f)));
}

TEST(LogControlLaw, DegenerateRangesGiveFiniteResults)
{
    // The law reaches down to -100 so that the negative limits used below aren't narrowed away.
    const LogControlLaw<float> law(hzFormatter(), -100.0f, 96000.0f);
    // Equal ends.
    EXPECT_EQ(0.0, law.toNormalized(500.0f, 440.0f, 440.0f));
    // With equal ends log(max/min) is 0 and can't be divided by, so any position has to give the
    // one value there is.
    EXPECT_NEAR(440.0, law.fromNormalized(0.7, 440.0f, 440.0f, 0.0f), 1e-3);
    EXPECT_EQ(0.0, law.toNormalized(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(0.0f, law.fromNormalized(0.5, 0.0f, 0.0f, 3.0f));
    // No positive end at all: the mapping is linear.
    EXPECT_NEAR(0.5, law.toNormalized(-50.5f, -100.0f, -1.0f), 1e-6);
    // The linear middle of -100 and -1 is -50.5.
    EXPECT_NEAR(-50.5, law.fromNormalized(0.5, -100.0f, -1.0f, 0.0f), 1e-4);
    // A value below a positive lower end lies at position 0.
    EXPECT_EQ(0.0, law.toNormalized(-5.0f, 20.0f, 20000.0f));
}

TEST(LogControlLaw, RangeCheckRejectsNaN)
{
    const LogControlLaw<float> law(hzFormatter(), 0.0f, 96000.0f);
    float value = std::numeric_limits<float>::quiet_NaN();
    // NaN fails both "below minimum" and "above maximum", so a plain range check would let it
    // pass. It has to be replaced by the caller's minimum and reported as a change through the
    // return value.
    EXPECT_TRUE(law.rangeCheckValue(20.0f, 20000.0f, false, false, value));
    EXPECT_EQ(20.0f, value);
    EXPECT_EQ(0.0f, law.fromUnits(kLogNaN));
}

TEST(LogControlLaw, EverythingElseIsTheTypedLaw)
{
    const LogControlLaw<float> law(hzFormatter(), 0.0f, 96000.0f);
    EXPECT_EQ(PyxFloat32, law.getPyxDataType());
    EXPECT_EQ(1500.0f, law.fromString("1.5 kHz"));
    EXPECT_EQ("1.5kHz", law.toString(1500.0f, 0.0f, 96000.0f, false, false, ControlLawStringFormat()));
    float value = 99.0f;
    // The step works on the value, not on the logarithmic position: one step takes 99 to 100,
    // written back through the last argument.
    law.step(1, 0.0f, 96000.0f, false, false, value);
    EXPECT_EQ(100.0f, value);
}

} // namespace
} // namespace OV2
