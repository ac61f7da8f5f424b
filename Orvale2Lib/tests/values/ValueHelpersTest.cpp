/*
 * Checks how the ValueHelpers functions classify types, convert between doubles and the
 * framework's value types, turn decibels into factors and back, name type codes and read a leading
 * integer from text. Each test stands alone. Where a conversion must overwrite its target or must
 * leave it alone, the target starts with a value that tells the two outcomes apart. One death test
 * needs the sanitizer build and is skipped elsewhere.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "values/ValueHelpers.h"

namespace OV2 {
namespace {

TEST(ValueHelpers, TypeCodesAndNumericalTypes)
{
    EXPECT_EQ(PyxByte, getPyxDataType(int8_t()));
    EXPECT_EQ(PyxULong64, getPyxDataType(uint64_t()));
    EXPECT_EQ(PyxStringType, getPyxDataType("text"));
    EXPECT_EQ(PyxStringType, getPyxDataType(PyxString()));
    EXPECT_EQ(PyxBigBlockType, getPyxDataType(PyxBigBlock()));
    EXPECT_EQ(PyxErrorType, getPyxDataType(PyxError()));

    // Numerical here is not the same as arithmetic: both 64-bit integers are excluded, while the
    // wrappers PyxError and PyxUnits count.
    EXPECT_TRUE(isNumericalType(int8_t()));
    EXPECT_TRUE(isNumericalType(double()));
    EXPECT_TRUE(isNumericalType(PyxError()));
    EXPECT_TRUE(isNumericalType(PyxUnits()));
    EXPECT_FALSE(isNumericalType(int64_t()));
    EXPECT_FALSE(isNumericalType(uint64_t()));
    EXPECT_FALSE(isNumericalType(PyxString()));
    EXPECT_FALSE(isNumericalType(PyxBlock()));
}

TEST(ValueHelpers, RoundsHalfAwayFromZero)
{
    const std::pair<double, double> cases[] = {{1.5, 2.0}, {-1.5, -2.0}, {2.49, 2.0}, {-0.4, 0.0}, {0.0, 0.0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(out, round(in)) << in;

    int32_t l = 0;
    // The negative halves matter: floor(x + 0.5) would turn -2.5 into -2, whereas the rule here
    // gives -3.
    const std::pair<double, int32_t> ints[] = {{0.5, 1}, {-0.5, -1}, {-0.49, 0}, {2.5, 3}, {-2.5, -3}};
    for (const auto& [in, out] : ints) {
        fromDouble(in, l);
        EXPECT_EQ(out, l) << in;
    }
}

// Out-of-range numbers saturate: a number never wraps into another value.
TEST(ValueHelpers, IntegerTargetsSaturate)
{
    uint8_t ub = 0;
    fromDouble(300.0, ub);
    EXPECT_EQ(255, ub);
    fromDouble(-3.0, ub);
    EXPECT_EQ(0, ub);
    int8_t b = 0;
    fromDouble(-1000.0, b);
    EXPECT_EQ(-128, b);
    int16_t w = 0;
    fromDouble(1e9, w);
    EXPECT_EQ(32767, w);
    // Starts at 5 so that the 0 expected for NaN must have been written by the call.
    int32_t l = 5;
    fromDouble(std::nan(""), l);
    EXPECT_EQ(0, l);
    fromDouble(1e300, l);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), l);
    uint32_t ul = 0;
    fromDouble(-1.0, ul);
    EXPECT_EQ(0u, ul);
    int64_t ll = 0;
    fromDouble(1e300, ll);
    EXPECT_EQ(std::numeric_limits<int64_t>::max(), ll);
    fromDouble(-1e300, ll);
    EXPECT_EQ(std::numeric_limits<int64_t>::min(), ll);
    uint64_t ull = 0;
    // The largest uint64_t has no exact double, so the limit check cannot rely on comparing with
    // an exact upper bound.
    fromDouble(std::numeric_limits<double>::infinity(), ull);
    EXPECT_EQ(std::numeric_limits<uint64_t>::max(), ull);
}

// The sanitizer build stops at a float converted to an integer that cannot
// hold it, so every conversion the tests reach without saturating shows.
TEST(ValueHelpersDeathTest, TheSanitizerBuildCatchesAnUnsaturatedConversion)
{
#ifndef PELKO_SANITIZED
    GTEST_SKIP() << "only the sanitizer build checks conversions";
#else
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    struct Conversion {
        const char* name;
        double value;
    };
    const Conversion conversions[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"above the range", 1e20},
        {"below the range", -1.0},
    };
    for (const Conversion& c : conversions) {
        // The volatile variables keep the compiler from folding the conversion away, so it really
        // happens at run time inside the death statement.
        EXPECT_DEATH(
            {
                volatile double value = c.value;
                volatile uint32_t converted = static_cast<uint32_t>(value);
                (void)converted;
            },
            "outside the range of representable values")
            << c.name;
        uint32_t saturated = 7;
        fromDouble(c.value, saturated); // the framework's own conversion holds
        // NaN > 0 is false, so NaN shares the expected 0 with the negative case.
        EXPECT_EQ(c.value > 0 ? UINT32_MAX : 0u, saturated) << c.name;
    }
#endif
}

TEST(ValueHelpers, OtherTargets)
{
    PyxError e;
    // An error code drops the fraction instead of rounding: 3.99 gives 3, not 4.
    fromDouble(3.99, e);
    EXPECT_EQ(3u, e.code);
    fromDouble(-2.0, e);
    EXPECT_EQ(0u, e.code);
    float f = 0;
    fromDouble(1e300, f);
    EXPECT_TRUE(std::isinf(f));
    fromDouble(-1e300, f);
    EXPECT_TRUE(std::isinf(f) && f < 0);
    // The excess of one part in 1e9 is below half a float step at FLT_MAX, so rounding to nearest
    // lands on FLT_MAX, not on infinity.
    fromDouble(static_cast<double>(FLT_MAX) * (1 + 1e-9), f);
    EXPECT_EQ(FLT_MAX, f);
    fromDouble(0.1, f);
    EXPECT_EQ(0.1f, f);
    PyxString s("keep");
    // A string is no target for a number and keeps its text; in the other direction it reads as 0
    // even when it holds digits.
    fromDouble(5.0, s);
    EXPECT_EQ("keep", s);
    EXPECT_EQ(0.0, toDouble(PyxString("12")));
    EXPECT_EQ(4294967295.0, toDouble(PyxError(0xFFFFFFFF)));
}

TEST(ValueHelpers, Decibels)
{
    EXPECT_DOUBLE_EQ(1.0, fromDbs(0));
    EXPECT_DOUBLE_EQ(10.0, fromDbs(20));
    EXPECT_DOUBLE_EQ(0.1, fromDbs(-20));
    EXPECT_DOUBLE_EQ(20.0, toDbs(10));
    EXPECT_DOUBLE_EQ(0.0, toDbs(1));
    // Zero has no finite decibel value; the test accepts an infinity of either sign.
    EXPECT_TRUE(std::isinf(toDbs(0)));
}

TEST(ValueHelpers, TypeNames)
{
    EXPECT_STREQ("BigBlock", getDataTypeName(PyxBigBlockType));
    EXPECT_STREQ("Float32", getDataTypeName(PyxFloat32));
    EXPECT_STREQ("Error", getDataTypeName(PyxErrorType));
    // Codes without a type still yield a printable name.
    EXPECT_STREQ("UNKNOWN", getDataTypeName(static_cast<PyxDataType>(13)));
    EXPECT_STREQ("UNKNOWN", getDataTypeName(static_cast<PyxDataType>(124)));
}

TEST(ValueHelpers, Atol32ClampsToThirtyTwoBits)
{
    EXPECT_EQ(12, atol32("  12abc"));
    EXPECT_EQ(-7, atol32("-7"));
    EXPECT_EQ(0, atol32("abc"));
    EXPECT_EQ(2147483647, atol32("99999999999"));
    // This input overflows 64 bits too, so the clamp must hold beyond any wider intermediate
    // integer. The expected value is a subtraction because 2147483648 does not fit a 32-bit int.
    EXPECT_EQ(-2147483647 - 1, atol32("-99999999999999999999999"));
}

} // namespace
} // namespace OV2
