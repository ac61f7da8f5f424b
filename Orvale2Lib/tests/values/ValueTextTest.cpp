/*
 * Pins the text forms of the value types in both directions, and the small format language that
 * steers float output. Numbers go out through toString under a StringFormat and come back through
 * fromString. Reading follows one of two policies by target type: some integer targets clamp and
 * turn bad text into 0, while the others keep their old value when the text cannot be read or does
 * not fit. The last two tests cover StringFormat's own text form, whose flag values the float
 * cases use directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "values/PyxPayloads.h"
#include "values/ValueText.h"

namespace OV2 {
namespace {

// In flags, 1 is the "Z" of the text form, which trims trailing zeros in fixed notation, and 2 is
// "e", the exponent form.
StringFormat format(int32_t precision, uint32_t flags) { return StringFormat(precision, flags); }

struct FloatCase {
    double value;
    StringFormat format;
    const char* expected;
};

TEST(ValueText, FloatTextUnderFormats)
{
    const StringFormat def;
    // Trimming stops at the decimal point, so 100 keeps its zeros. With flags 3 the exponent form
    // is not trimmed: 1500 stays "1.500e+03". A tiny negative rounds to zero digits but keeps its
    // sign, giving "-0".
    const FloatCase cases[] = {
        {1.5, def, "1.5"},
        {2.0, def, "2"},
        {0.1, def, "0.1"},
        {100.0, def, "100"},
        {0.0, def, "0"},
        {-0.25, def, "-0.25"},
        {1234567.891, def, "1234567.891"},
        {-0.0000001, def, "-0"},
        {2.0, format(2, 0), "2.00"},
        {100.0, format(0, 1), "100"},
        {1500.0, format(3, 3), "1.500e+03"},
        {std::numeric_limits<double>::infinity(), def, "inf"},
        // A negative precision (".-1f" is a valid format text) counts as
        // none given: six digits, as printf has it.
        {1.5, format(-1, 0), "1.500000"},
        {1.5, format(-3, 2), "1.500000e+00"},
        {1.25, format(-1, 1), "1.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, toString(c.value, c.format)) << c.value;
}

// Past 19 characters the fixed form would have to be cut; the exponent form
// keeps the magnitude instead.
TEST(ValueText, LongNumbersKeepTheirMagnitude)
{
    EXPECT_EQ("1e+19", toString(1e19));
    EXPECT_EQ("-1e+18", toString(-1e18));
    // The length is judged before zeros are trimmed: 1e15 has 16 digits plus ".000000", 23
    // characters, and switches form. 123456789012.5 makes exactly 19 and stays fixed.
    EXPECT_EQ("1e+15", toString(1e15));
    EXPECT_EQ("3.4e+38", toString(3.4e38f));
    EXPECT_EQ("123456789012.5", toString(123456789012.5));
    // The requested precision carries over to the exponent form.
    const PyxString text = toString(1e19, format(2, 0));
    EXPECT_EQ("1.00e+19", text);
    double back = 0;
    fromString(back, toString(-1.2345e30));
    EXPECT_DOUBLE_EQ(-1.2345e30, back);
    // A wild precision from a console format stays bounded.
    EXPECT_LE(toString(1.0 / 3.0, format(1000000, 0)).size(), 64u);
}

TEST(ValueText, IntegerAndOtherTexts)
{
    EXPECT_EQ("-128", toString(int8_t(-128)));
    EXPECT_EQ("255", toString(uint8_t(255)));
    EXPECT_EQ("-32768", toString(int16_t(-32768)));
    EXPECT_EQ("4294967295", toString(uint32_t(4294967295u)));
    EXPECT_EQ("-9223372036854775808", toString(std::numeric_limits<int64_t>::min()));
    EXPECT_EQ("18446744073709551615", toString(std::numeric_limits<uint64_t>::max()));
    // Percent and units values ignore the format given: two decimals would have made "50.00", the
    // exponent form "5.000e-01".
    EXPECT_EQ("50", toString(PyxPercent(50.0), format(2, 0)));
    EXPECT_EQ("0.5", toString(PyxUnits(0.5), format(3, 2)));
    EXPECT_EQ("7", toString(PyxError(7)));
    EXPECT_EQ("as is", toString(PyxString("as is")));
    PyxString appended("x=");
    // The overload with an output string appends and leaves the existing text in place.
    toString(0.5f, appended, StringFormat());
    EXPECT_EQ("x=0.5", appended);
}

TEST(ValueText, AtolRowsReadLeadingNumbersAndClamp)
{
    // These targets are always overwritten: "abc" replaces the 9 by 0, and "-1" clamps to 0 for an
    // unsigned type.
    int32_t l = 9;
    fromString(l, PyxString("12abc"));
    EXPECT_EQ(12, l);
    fromString(l, PyxString("abc"));
    EXPECT_EQ(0, l);
    uint8_t ub = 0;
    fromString(ub, PyxString("300"));
    EXPECT_EQ(255, ub);
    int8_t b = 0;
    fromString(b, PyxString("300"));
    EXPECT_EQ(127, b);
    uint16_t uw = 5;
    fromString(uw, PyxString("-1"));
    EXPECT_EQ(0, uw);
    int16_t w = 0;
    fromString(w, PyxString(" -123"));
    EXPECT_EQ(-123, w);
}

TEST(ValueText, MinusZeroIsZeroForUnsignedTypesButOtherNegativesAreRefused)
{
    struct Case {
        const char* text;
        bool reads;
    };
    // "- 0" is refused because a blank may precede the sign but not separate it from the digits.
    const Case cases[] = {{"-0", true}, {" -00", true}, {"+0", true}, {"-1", false}, {"-01", false}, {"- 0", false}};
    for (const Case& c : cases) {
        uint64_t parsed = 9;
        EXPECT_EQ(c.reads, parseUnsigned(c.text, UINT32_MAX, parsed)) << c.text;
        // A refused text must leave the 7 that each target below starts with.
        const uint64_t expected = c.reads ? 0 : 7;
        uint32_t ul = 7;
        fromString(ul, PyxString(c.text));
        EXPECT_EQ(expected, ul) << "ULong " << c.text;
        uint64_t ull = 7;
        fromString(ull, PyxString(c.text));
        EXPECT_EQ(expected, ull) << "ULong64 " << c.text;
        PyxError error(7);
        fromString(error, PyxString(c.text));
        EXPECT_EQ(expected, error.code) << "Error " << c.text;
    }
}

TEST(ValueText, ExtractionRowsKeepOldValueOnBadText)
{
    uint32_t ul = 7;
    fromString(ul, PyxString("abc"));
    EXPECT_EQ(7u, ul);
    fromString(ul, PyxString("-1"));
    EXPECT_EQ(7u, ul);
    // This is one more than the largest uint32_t; it is refused, not clamped as for the smaller
    // types.
    fromString(ul, PyxString("4294967296"));
    EXPECT_EQ(7u, ul);
    // Trailing text does not spoil a number that was already read.
    fromString(ul, PyxString(" 42x"));
    EXPECT_EQ(42u, ul);
    int64_t ll = 1;
    fromString(ll, PyxString("-9223372036854775808"));
    EXPECT_EQ(std::numeric_limits<int64_t>::min(), ll);
    // Out of range, so the minimum read just before must survive.
    fromString(ll, PyxString("99999999999999999999"));
    EXPECT_EQ(std::numeric_limits<int64_t>::min(), ll);
    uint64_t ull = 3;
    fromString(ull, PyxString("18446744073709551615"));
    EXPECT_EQ(std::numeric_limits<uint64_t>::max(), ull);
    float f = 1;
    // 1e39 fits a double but not a float, whose limit is about 3.4e38, so the old 1 stays.
    fromString(f, PyxString("1e39"));
    EXPECT_EQ(1.0f, f);
    // The exponent belongs to the number and reading stops at the "d": 2.5e1 is 25.
    fromString(f, PyxString("2.5e1dB"));
    EXPECT_EQ(25.0f, f);
    double d = 2;
    fromString(d, PyxString("x"));
    EXPECT_EQ(2.0, d);
    PyxError e(4);
    fromString(e, PyxString("12"));
    EXPECT_EQ(12u, e.code);
    PyxUnits u(1);
    fromString(u, PyxString("-3.5"));
    EXPECT_EQ(-3.5, u.value);
}

struct FormatCase {
    const char* text;
    int32_t precision;
    uint32_t flags;
};

TEST(StringFormat, ParsesItsTextForm)
{
    // Blanks are skipped, and "Z" counts only after a notation letter: "fZ" gives 1, but "Z" alone
    // gives 0.
    const FormatCase cases[] = {
        {".3eZ", 3, 3}, {".2f", 2, 0}, {"fZ", 9, 1}, {"Z", 9, 0},        {".x", 9, 0},
        {".3", 3, 0},   {"e", 9, 2},   {"", 9, 0},   {" . 4 f Z", 4, 1},
    };
    for (const auto& c : cases) {
        // The odd starting values show what parsing replaces: the precision 9 survives when the
        // text has no digits, while the flags are reset every time.
        StringFormat f(9, 0xFFFF);
        f.fromString(PyxString(c.text));
        EXPECT_EQ(c.precision, f.getPrecision()) << c.text;
        EXPECT_EQ(c.flags, f.getFlags()) << c.text;
    }
}

TEST(StringFormat, WritesItsTextForm)
{
    EXPECT_EQ(".6fZ", StringFormat().toString());
    EXPECT_EQ(".3e", StringFormat(3, 2).toString());
    // Starts with both fields unlike the default, so the round trip must set each of them.
    StringFormat back(1, 0);
    back.fromString(StringFormat().toString());
    EXPECT_EQ(6, back.getPrecision());
    EXPECT_EQ(1u, back.getFlags());
}

} // namespace
} // namespace OV2
