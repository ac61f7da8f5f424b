/*
 * Exercises the two text directions of a control law: printing a value for display and reading a
 * typed text back into a value. Printing tries enumeration names first, then out-value texts at
 * the ends of the range, then a number scaled and named by the units formatter. Reading takes a
 * number and one unit word, may then look for an out-value text, and otherwise limits the result
 * to the law's range. Types not handled as numbers, such as 64-bit integers, strings and blocks,
 * bypass these steps in both directions. The last test covers the separate question of whether a
 * text can be read at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "laws/ControlLaw.h"
#include "laws/StandardFormatters.h"
#include "values/PyxBlock.h"

namespace OV2 {
namespace {

ControlLawStringFormat parsed(const char* text)
{
    ControlLawStringFormat format;
    format.fromString(text);
    return format;
}

// Prints units with a law over a wide range, the identity mapping and no
// out values, so only the scale and format choices matter.
PyxString unitsText(const UnitsFormatter& formatter, double units, const ControlLawStringFormat& format)
{
    const ControlLaw<double> law(formatter, -1e12, 1e12);
    return law.toString(units, -1e12, 1e12, false, false, format);
}

// One number printed through one formatter. The name labels a failure, as several rows share the
// same units.
struct ScaleCase {
    const char* name;
    const UnitsFormatter* formatter;
    const char* format; // nullptr: a fresh format
    double units;
    const char* expected;
};

TEST(ControlLawText, NumbersTakeAScaleAndItsUnitName)
{
    // The arguments are base, kilo, mega, milli and micro names; an empty one makes that scale
    // unavailable. Automatic scaling must then stay with the nearest available scale: 2000000
    // prints as 2000kx for want of a mega name, and 0.0005 as 0.5mx for want of a micro name.
    static const UnitsFormatter kiloOnly("x", "kx", "", "", "");
    static const UnitsFormatter milliOnly("x", "", "", "mx", "");
    // Automatic scaling goes by magnitude, so -1500 becomes -1.5k just as 1500 becomes 1.5k, and
    // zero stays in the base unit. A forced scale is kept even when it suits the number badly: 5
    // Hz in kilo is 0.005kHz. Without flag U the number is still divided, so 1500 prints as a bare
    // "1.5".
    const ScaleCase cases[] = {
        {"hz kilo", &hzFormatter(), nullptr, 1500, "1.5kHz"},
        {"hz base", &hzFormatter(), nullptr, 440, "440Hz"},
        {"hz mega", &hzFormatter(), nullptr, 2000000, "2MHz"},
        {"hz fraction", &hzFormatter(), nullptr, 0.5, "0.5Hz"},
        {"hz zero", &hzFormatter(), nullptr, 0, "0Hz"},
        {"hz negative kilo", &hzFormatter(), nullptr, -1500, "-1.5kHz"},
        {"seconds milli", &secondsFormatter(), nullptr, 0.5, "500ms"},
        {"seconds micro", &secondsFormatter(), nullptr, 0.0005, "500us"},
        {"seconds no kilo", &secondsFormatter(), nullptr, 1500, "1500s"},
        {"unsupported scale acts as auto", &hzFormatter(), ".6fZU[m]", 1500, "1.5kHz"},
        {"forced base", &hzFormatter(), ".6fZU[N]", 1500000, "1500000Hz"},
        {"forced kilo", &hzFormatter(), ".6fZU[K]", 5, "0.005kHz"},
        {"no unit name", &hzFormatter(), ".6fZ[A]", 1500, "1.5"},
        {"kilo name only", &kiloOnly, nullptr, 2000000, "2000kx"},
        {"milli name only", &milliOnly, nullptr, 0.0005, "0.5mx"},
        {"zero has no prefix", &milliOnly, nullptr, 0, "0x"},
        {"no units at all", &noUnits(), nullptr, 1500, "1500"},
        {"precision kept zeros", &dBFormatter(), ".1fU", 5, "5.0dB"},
        {"exponent", &hzFormatter(), ".2eU[N]", 1500, "1.50e+03Hz"},
    };
    for (const auto& c : cases) {
        // nullptr can't be replaced by an empty text here: parsing "" clears the flags, which
        // would drop the unit names and keep the trailing zeros.
        const ControlLawStringFormat format = c.format ? parsed(c.format) : ControlLawStringFormat();
        EXPECT_EQ(c.expected, unitsText(*c.formatter, c.units, format)) << c.name;
    }
}

// Scale 6 ("none") and other values outside the table behave as auto and
// never index past the formatter's entries.
TEST(ControlLawText, ScalesOutsideTheTableActAsAuto)
{
    for (int scale : {6, 7, -1}) {
        const ControlLawStringFormat format(6, 0x20001, static_cast<UnitsFormatter::UnitsType>(scale));
        EXPECT_EQ("1.5kHz", unitsText(hzFormatter(), 1500, format)) << scale;
    }
}

TEST(ControlLawText, LawFormatReplacesAGivenFormatWithFlagD)
{
    // Not const, because the law's own format is changed through the reference that getFormat
    // returns.
    ControlLaw<double> law(hzFormatter(), 0, 1e6);
    law.getFormat().setPrecision(2);
    law.getFormat().setFlags(StringFormat::FLAG_STRIP_ZEROS | ControlLawStringFormat::FLAG_SHOW_UNITS);
    // Precision, exponent, Z, U and scale of the given format play no part.
    const ControlLawStringFormat given(9, 0x10002, UnitsFormatter::Mega);
    // 0x10002 holds D and the exponent flag. D hands over to the law's format: 1234.5678 is
    // divided by 1000 and cut to two decimals, giving 1.23kHz, where the given format asked for
    // nine digits in mega.
    EXPECT_EQ("1.23kHz", law.toString(1234.5678, 0, 1e6, false, false, given));
    // 0x20002 is the exponent flag and U without D, so now the given format rules with seven
    // digits in base units, and the law's precision of 2 is ignored.
    EXPECT_EQ("1.2345678e+03Hz",
              law.toString(1234.5678, 0, 1e6, false, false, ControlLawStringFormat(7, 0x20002, UnitsFormatter::Base)));
}

TEST(ControlLawText, EnumerationNamesReplaceNumbersInsideTheList)
{
    // The minimum out value equals the law's minimum, so -5 reaches "Bottom" through the out-value
    // step, having no name as a negative number.
    ControlLaw<float> law(noUnits(), -5.0f, 10.0f, OutValue<float>(-5.0f, "Bottom"));
    law.addEnum("Off");
    law.addEnum("On");
    const ControlLawStringFormat format;
    // The sign must be looked at before the number is cut to an index: -0.5 truncates to 0 and
    // would otherwise print "Off". NaN must be kept away from the index as well, since converting
    // it to an integer is undefined in C++.
    const struct {
        float value;
        bool useMinOut;
        const char* expected;
    } cases[] = {
        {0.0f, false, "Off"},    {1.7f, false, "On"}, // truncated index
        {0.99f, false, "Off"},   {2.0f, false, "2"},  // past the list
        {-0.5f, false, "-0.5"},                       // negative units name nothing
        {-5.0f, true, "Bottom"}, {std::numeric_limits<float>::quiet_NaN(), false, "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, law.toString(c.value, -5.0f, 10.0f, c.useMinOut, false, format)) << c.value;

    // Names come before out values: index 0 names the minimum even though it
    // is also the minimum out value's place.
    ControlLaw<int32_t> named(noUnits(), 0, 10, OutValue<int32_t>(0, "None"));
    named.setEnums({"Zero", "One"});
    EXPECT_EQ("Zero", named.toString(0, 0, 10, true, false, format));

    ControlLaw<int32_t> emptyList(noUnits(), 0, 10);
    // With an empty list even index 0 is past the end, so the number is printed.
    emptyList.setEnums({});
    EXPECT_EQ("0", emptyList.toString(0, 0, 10, false, false, format));
}

// The minimum and maximum here are the caller's limits, which the law narrows to its own range
// before comparing.
struct OutTextCase {
    const char* name;
    int32_t value;
    int32_t min;
    int32_t max;
    bool useMinOut;
    bool useMaxOut;
    const char* expected;
};

TEST(ControlLawText, OutValueTextsAtTheEndsOfTheNarrowedRange)
{
    // The out values lie just outside the law's range of 0 to 100. They are shown in place of the
    // end values, so 0 can print "Off" although the out value itself is -1.
    const ControlLaw<int32_t> law(noUnits(), 0, 100, OutValue<int32_t>(-1, "Off"), OutValue<int32_t>(101, "Max"));
    // The value is compared with the narrowed ends, not tested for equality with the out value. A
    // caller minimum of -50 is raised to 0, so 5 prints as a number and 0 as "Off". A caller
    // minimum of 20 stays, so 10 lies below it and prints "Off". With limits crossed at 50 and 40,
    // the value 45 meets both conditions and the minimum is tried first.
    const OutTextCase cases[] = {
        {"at minimum", 0, 0, 100, true, true, "Off"},
        {"at minimum, flag clear", 0, 0, 100, false, true, "0"},
        {"the out value itself", -1, 0, 100, true, false, "Off"},
        {"caller minimum raised to the law's", 5, -50, 100, true, false, "5"},
        {"caller minimum below, at law minimum", 0, -50, 100, true, false, "Off"},
        {"caller minimum above the law's", 10, 20, 100, true, false, "Off"},
        {"at maximum", 100, 0, 100, true, true, "Max"},
        {"at maximum, flag clear", 100, 0, 100, true, false, "100"},
        {"caller maximum above the law's", 100, 0, 500, false, true, "Max"},
        {"both apply, minimum wins", 45, 50, 40, true, true, "Off"},
        {"inside", 50, 0, 100, true, true, "50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, law.toString(c.value, c.min, c.max, c.useMinOut, c.useMaxOut, ControlLawStringFormat()))
            << c.name;

    // The caller's flags merely permit out values. A law that has none prints the number even with
    // both flags set.
    const ControlLaw<int32_t> plain(noUnits(), 0, 100);
    EXPECT_EQ("0", plain.toString(0, 0, 100, true, true, ControlLawStringFormat()));
}

TEST(ControlLawText, TaggedValuesOfAnotherTypeShowTheirOwnText)
{
    // A tagged value passes through the law when its type matches the law's own. The int32 750 is
    // doubled by the mapping to 1500 units and prints as 1.5kHz; the float 1.5 gets neither
    // mapping nor unit.
    ControlLaw<int32_t> law(hzFormatter(), 0, 100000);
    law.setLinearMappingMC(2.0, 0.0);
    const ControlLawStringFormat format;
    EXPECT_EQ("1.5", law.toString(PyxValue(1.5f), 0, 100000, false, false, format));
    EXPECT_EQ("abc", law.toString(PyxValue(PyxString("abc")), 0, 100000, false, false, format));
    EXPECT_EQ("1.5kHz", law.toString(PyxValue(int32_t(750)), 0, 100000, false, false, format));
}

TEST(ControlLawText, TypesThatAreNoNumbersUsePlainText)
{
    // The law is given units, a mapping, out values and a name so that the test can show none of
    // them is used. Through the mapping 0 would become 1 unit, yet it prints as "0", and 5 prints
    // as "5" although it equals the out value "Five".
    ControlLaw<int64_t> wide(hzFormatter(), -100, 100, OutValue<int64_t>(5, "Five"), OutValue<int64_t>(6, "Six"));
    wide.setLinearMappingMC(2.0, 1.0);
    wide.addEnum("A");
    const ControlLawStringFormat format;
    EXPECT_EQ("5", wide.toString(5, -100, 100, true, true, format));
    EXPECT_EQ("0", wide.toString(0, -100, 100, true, true, format));
    EXPECT_EQ(123, wide.fromString("123"));
    // The out text isn't looked up for this type, so there is no number to read and the result is
    // 0.
    EXPECT_EQ(0, wide.fromString("Five"));
    // The lowest int64 is built by subtraction because its digits without the sign don't fit a
    // long long literal.
    EXPECT_EQ(-9223372036854775807LL - 1, wide.fromString("-9223372036854775808"));

    // UINT64_MAX can't be held exactly by a double, which would round it to 2 to the power of 64.
    // Matching every digit both ways shows that no double lies on the path.
    const ControlLaw<uint64_t> unsignedWide(noUnits(), 0, UINT64_MAX);
    EXPECT_EQ("18446744073709551615", unsignedWide.toString(UINT64_MAX, 0, UINT64_MAX, false, false, format));
    EXPECT_EQ(UINT64_MAX, unsignedWide.fromString("18446744073709551615"));

    const ControlLaw<PyxString> text(noUnits(), PyxString(), PyxString());
    EXPECT_EQ("1.5 kHz", text.toString(PyxString("1.5 kHz"), PyxString(), PyxString(), true, true, format));
    // Strings pass through untouched, blanks at both ends included. A trimming step shared with
    // the number types would break this.
    EXPECT_EQ(" as is ", text.fromString(" as is "));

    const ControlLaw<PyxBlock> block(noUnits(), PyxBlock(), PyxBlock());
    PyxBlock bytes;
    for (uint8_t b : {1, 2, 255})
        bytes.push_back(b);
    // Blocks are written as decimal bytes with a blank between them, and the same form reads back
    // to an equal block.
    EXPECT_EQ("1 2 255", block.toString(bytes, PyxBlock(), PyxBlock(), false, false, format));
    EXPECT_EQ(bytes, block.fromString("1 2 255"));

    const ControlLaw<PyxBigBlock> big(noUnits(), PyxBigBlock(), PyxBigBlock());
    EXPECT_EQ(3u, big.fromString("7 8 9").size());
}

// Numbers never lose their magnitude: past 19 characters the exponent form
// is written, and it reads back.
TEST(ControlLawText, LargeNumbersKeepTheirMagnitude)
{
    const ControlLaw<double> law(noUnits(), -1.7e308, 1.7e308);
    const ControlLawStringFormat format;
    // 1e19 has 20 digits in plain notation, one more than the limit, while 123456789012345 fits
    // with its 15.
    for (double v : {1e300, -1.7e308, 1e19, 123456789012345.0}) {
        const PyxString text = law.toString(v, -1.7e308, 1.7e308, false, false, format);
        EXPECT_LE(text.size(), 19u) << text;
        // The ratio is compared because the values span hundreds of decades, where no single
        // absolute tolerance would mean anything.
        EXPECT_NEAR(1.0, law.fromString(text) / v, 1e-6) << text;
    }
    // The nearest float to 3.4e38 differs from it beyond the sixth decimal of the mantissa, so it
    // is written as 3.400000 and the zeros are stripped.
    const ControlLaw<float> single(percentFormatter(), -3.4e38f, 3.4e38f);
    const PyxString text = single.toString(3.4e38f, -3.4e38f, 3.4e38f, false, false, format);
    EXPECT_EQ("3.4e+38%", text);
}

struct UnitParseCase {
    const char* text;
    double expected;
};

TEST(ControlLawText, ReadsANumberWithAnOptionalUnitWord)
{
    const ControlLaw<double> hz(hzFormatter(), -1e9, 1e9);
    // One word after the number is looked at, so "more" in the fourth row is ignored. An unknown
    // word such as "kilohertz" or "L" leaves the number in base units. 1e400 overflows a double
    // and counts as no number, which gives 0 whatever unit follows.
    const UnitParseCase hzCases[] = {
        {"1.5kHz", 1500},       {"1.5 KHz", 1500}, {"1.5 k", 1500},    {"  1.5   kHz more", 1500},
        {"1.5 kilohertz", 1.5}, {"2 m", 2000000},  {"2 MHz", 2000000}, {"440", 440},
        {"440 Hz", 440},        {"-3 k", -3000},   {"xyz", 0},         {"", 0},
        {"1e400 kHz", 0},       {"50L", 50},
    };
    for (const auto& c : hzCases)
        EXPECT_DOUBLE_EQ(c.expected, hz.fromString(c.text)) << "'" << c.text << "'";

    const ControlLaw<double> seconds(secondsFormatter(), -1e9, 1e9);
    const UnitParseCase secondCases[] = {
        {"2 m", 0.002}, {"500ms", 0.5}, {"500 us", 0.0005}, {"3 s", 3}, {"3", 3},
    };
    for (const auto& c : secondCases)
        EXPECT_DOUBLE_EQ(c.expected, seconds.fromString(c.text)) << "'" << c.text << "'";
}

TEST(ControlLawText, ReadingClampsToTheLawsRange)
{
    const ControlLaw<int32_t> law(hzFormatter(), 0, 96000);
    // Limiting comes after the unit is applied: 1 MHz is 1000000, which is then cut to 96000.
    // Limiting the bare 1 first would let the scaled result leave the range.
    EXPECT_EQ(96000, law.fromString("1 MHz"));
    EXPECT_EQ(0, law.fromString("-5"));
    EXPECT_EQ(2, law.fromString("2.4"));
    EXPECT_EQ(1500, law.fromString("1.5 kHz"));
}

TEST(ControlLawText, UnsignedLawsReadMinusZeroAsZero)
{
    // Both widths are tested because 64-bit laws read their text on another path than the smaller
    // types.
    const ControlLaw<uint32_t> ulong(noUnits(), 0, UINT32_MAX);
    const ControlLaw<uint64_t> ulong64(noUnits(), 0, UINT64_MAX);
    EXPECT_TRUE(ulong.readsText("-0"));
    EXPECT_EQ(0u, ulong.fromString("-0"));
    EXPECT_TRUE(ulong64.readsText("-0"));
    EXPECT_EQ(0u, ulong64.fromString("-0"));
    // A minus sign alone can't decide: "-0" has an unsigned value, "-1" has none.
    EXPECT_FALSE(ulong64.readsText("-1"));
}

TEST(ControlLawText, OutValueTextsAreFoundAnywhereUnlessAPrefixWordWasRead)
{
    // The minimum out text is deliberately the same as the formatter's base word, which makes the
    // order of the reading steps visible.
    const ControlLaw<float> law(hzFormatter(), 0.0f, 96000.0f, OutValue<float>(-1.0f, "Hz"),
                                OutValue<float>(1e6f, "Max"));
    // The search is for a part of the text, so "5 Maxi" finds "Max", while "5 Hertz" doesn't
    // contain "Hz" and stays 5. An out value is returned as it is: 1e6 lies above the law's
    // maximum of 96000 and isn't limited.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"5 Hz", -1.0f},    // base word: out texts are tried
        {"5 kHz", 5000.0f}, // kilo word: never compared
        {"Max", 1e6f},      {"1 Max", 1e6f}, {"5 Maxi", 1e6f}, {"5", 5.0f}, {"5 Hertz", 5.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, law.fromString(c.text)) << c.text;

    const ControlLaw<int32_t> off(noUnits(), 0, 100, OutValue<int32_t>(-1, "Off"));
    EXPECT_EQ(-1, off.fromString("Off"));
    // The out text wins over a number that was read successfully and lies within the range.
    EXPECT_EQ(-1, off.fromString("1 Off"));
    EXPECT_EQ(0, off.fromString("xyz"));
    EXPECT_EQ(0, off.fromString("1e400 kHz"));
    // The comparison respects case, so "off" is neither an out text nor a number and reads as 0.
    EXPECT_EQ(0, off.fromString("off"));

    // An empty out text matches every text that reaches the out-value step.
    const ControlLaw<float> empty(hzFormatter(), 0.0f, 96000.0f, OutValue<float>(-1.0f, ""));
    EXPECT_EQ(-1.0f, empty.fromString("5"));
    EXPECT_EQ(5000.0f, empty.fromString("5 kHz"));
}

TEST(ControlLawText, UnitWordsAreCutToNineteenCharacters)
{
    // The kilo word has 19 letters and the mega word has the same 19 plus a "t". A typed word is
    // cut to 19 letters before the lookup, so the full mega word is found as kilo and gives 2000,
    // not 2000000.
    const UnitsFormatter longWords("x", "abcdefghijklmnopqrs", "abcdefghijklmnopqrst", "", "");
    const ControlLaw<double> law(longWords, -1e9, 1e9);
    EXPECT_DOUBLE_EQ(2000.0, law.fromString("2 abcdefghijklmnopqrsXYZ"));
    EXPECT_DOUBLE_EQ(2000.0, law.fromString("2 abcdefghijklmnopqrst"));
}

TEST(ControlLawText, ScaleMarksFromTextAndFromUnits)
{
    ControlLaw<float> law(hzFormatter(), 0.0f, 96000.0f);
    law.addSuggestedScaleMarkFromString("1.5kHz");
    // Unreadable text isn't skipped: it adds a mark at 0, the second entry expected below.
    law.addSuggestedScaleMarkFromString("nonsense");
    // The stream adds its marks to the law it points to. Each number is taken as units and limited
    // to the range, so 200000 becomes 96000 and -5 becomes 0.
    ControlLaw<float>::UnitsMarkStream(&law) << 20 << 200000 << -5;
    // Marks stay in the order they were added, neither sorted nor freed of duplicates: 0 appears
    // twice.
    const std::vector<PyxValue> expected = {PyxValue(1500.0f), PyxValue(0.0f), PyxValue(20.0f), PyxValue(96000.0f),
                                            PyxValue(0.0f)};
    EXPECT_EQ(expected, law.getSuggestedScaleMarks());

    ControlLaw<int8_t> small(noUnits(), 0, 10);
    small.addSuggestedScaleMarkFromString("3");
    // ASSERT stops the test here, as the next line would index an empty list.
    ASSERT_EQ(1u, small.getSuggestedScaleMarks().size());
    EXPECT_EQ(PyxValue(int8_t(3)), small.getSuggestedScaleMarks()[0]);
}

TEST(ControlLawText, TextRoundTripsForEveryNumericalType)
{
    const ControlLawStringFormat format;
    const ControlLaw<uint8_t> ubyte(noUnits(), 0, 255);
    EXPECT_EQ(200, ubyte.fromString(ubyte.toString(200, 0, 255, false, false, format)));
    const ControlLaw<int16_t> word(noUnits(), -32768, 32767);
    EXPECT_EQ(-32768, word.fromString(word.toString(-32768, -32768, 32767, false, false, format)));
    const ControlLaw<uint32_t> ulong(noUnits(), 0, UINT32_MAX);
    // 4294967295 is beyond a signed 32-bit integer, so this fails if either direction passes
    // through one.
    EXPECT_EQ(UINT32_MAX, ulong.fromString(ulong.toString(UINT32_MAX, 0, UINT32_MAX, false, false, format)));
    // Error codes and percentages are wrapper types that are still treated as numbers; the results
    // are compared through their inner fields.
    const ControlLaw<PyxError> error(noUnits(), PyxError(0), PyxError(1000));
    EXPECT_EQ(17u,
              error.fromString(error.toString(PyxError(17), PyxError(0), PyxError(1000), false, false, format)).code);
    const ControlLaw<PyxPercent> percent(percentFormatter(), PyxPercent(0), PyxPercent(100));
    EXPECT_EQ("12.5%", percent.toString(PyxPercent(12.5), PyxPercent(0), PyxPercent(100), false, false, format));
    EXPECT_EQ(12.5, percent.fromString("12.5%").value);
}

} // namespace
} // namespace OV2

namespace OV2 {
namespace {

// A state variable refuses text its law reads as nothing; the law tells which.
TEST(ControlLawReadsText, NumbersOutTextsAndTheirAbsence)
{
    const ControlLaw<int32_t> law(noUnits(), 0, 100, OutValue<int32_t>(-1, "Off"), OutValue<int32_t>(101, "Max"));
    const ControlLaw<int64_t> wide(noUnits(), INT64_MIN, INT64_MAX);
    const ControlLaw<PyxString> text(noUnits(), PyxString(), PyxString());
    // The two flags are the answers of the 32-bit law, which has out texts, and of the 64-bit law,
    // which has none. Range plays no part: -3.5 is below the first law's minimum and still counts
    // as read. The 20-digit number fits a double but not an int64, so the answers differ there.
    const struct {
        const char* text;
        bool numeric, wideReads;
    } cases[] = {
        {"12", true, true},
        {" -3.5dB", true, true},
        {"Off", true, false},
        {"1 Max", true, true},
        {"abc", false, false},
        {"", false, false},
        {"1e400", false, false},
        {"99999999999999999999", true, false},
        {"-9223372036854775808", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.numeric, law.readsText(c.text)) << c.text;
        EXPECT_EQ(c.wideReads, wide.readsText(c.text)) << c.text;
        // A string law accepts any of these texts, the empty one included, since each is a valid
        // value as it stands.
        EXPECT_TRUE(text.readsText(c.text)) << c.text;
    }
}

} // namespace
} // namespace OV2
