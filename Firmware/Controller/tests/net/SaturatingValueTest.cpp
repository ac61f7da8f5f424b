// Raw values the model reports become the raw data type by saturating.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "net/SaturatingValue.h"

using Junctra::reportedValue;

// Runs a table of type and text pairs through reportedValue and compares each result with the
// expected value, first by its type and then by its content. Each failure prints the text that
// caused it.
TEST(ReportedValue, IntegersSaturateAndOtherTypesReadTheirText)
{
    struct Case {
        OV2::PyxDataType type;
        const char* text;
        OV2::PyxValue expected;
    };
    // An integer out of range stops at the nearer limit, so "300" as an unsigned byte gives 255
    // and "-5" gives 0. Fractions are cut toward zero ("-12.7" gives -12), and "nan" or "junk"
    // gives 0. The row ending in 5807 needs exact integer parsing: read as a double it would round
    // to the minimum, one lower.
    const Case cases[] = {
        {OV2::PyxUByte, "300", OV2::PyxValue(uint8_t(255))},
        {OV2::PyxUByte, "-5", OV2::PyxValue(uint8_t(0))},
        {OV2::PyxUByte, "42", OV2::PyxValue(uint8_t(42))},
        {OV2::PyxByte, "-200", OV2::PyxValue(int8_t(-128))},
        {OV2::PyxWord, "40000", OV2::PyxValue(int16_t(32767))},
        {OV2::PyxUWord, "65535", OV2::PyxValue(uint16_t(65535))},
        {OV2::PyxLong, "nan", OV2::PyxValue(int32_t(0))},
        {OV2::PyxLong, "-3000000000", OV2::PyxValue(int32_t(INT32_MIN))},
        {OV2::PyxULong, "99999999999", OV2::PyxValue(uint32_t(UINT32_MAX))},
        {OV2::PyxLong64, "1e30", OV2::PyxValue(int64_t(INT64_MAX))},
        {OV2::PyxLong64, "-9223372036854775807", OV2::PyxValue(int64_t(-9223372036854775807LL))},
        {OV2::PyxULong64, "18446744073709551615", OV2::PyxValue(uint64_t(UINT64_MAX))},
        {OV2::PyxLong, "12.7", OV2::PyxValue(int32_t(12))},
        {OV2::PyxLong, "-12.7", OV2::PyxValue(int32_t(-12))},
        {OV2::PyxLong, "junk", OV2::PyxValue(int32_t(0))},
        {OV2::PyxFloat32, "1.5", OV2::PyxValue(1.5f)},
        {OV2::PyxStringType, "text as is", OV2::PyxValue(OV2::PyxString("text as is"))},
    };
    for (const Case& c : cases) {
        const OV2::PyxValue got = reportedValue(c.type, c.text);
        EXPECT_EQ(c.expected.getPyxDataType(), got.getPyxDataType()) << c.text;
        EXPECT_EQ(c.expected, got) << c.text << " gave " << got.toString();
    }
}
