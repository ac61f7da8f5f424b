#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "laws/DorrelTextControlLaws.h"
#include "laws/LawConversions.h"
#include "tests/laws/LawTestSupport.h"

namespace OV2 {
namespace {

using LawConversions::fromUnsignedBits;

// What the text laws print must not depend on the caller: try a plain
// format, the law-format flag D, odd limits and both out-value flags.
void expectPrints(const ControlLaw<int32_t>& law, int32_t value, const std::string& text)
{
    const ControlLawStringFormat useLaw = test::lawFormat();
    const ControlLawStringFormat exponent(3, StringFormat::FLAG_EXPONENT, UnitsFormatter::Kilo);
    EXPECT_EQ(text, law.toString(value, 0, -1, false, false, ControlLawStringFormat())) << value;
    EXPECT_EQ(text, law.toString(value, value, value, true, true, useLaw)) << value;
    EXPECT_EQ(text, law.toString(value, 5, 7, true, false, exponent)) << value;
}

TEST(DorrelTimeSpanControlLaw, PrintsMinutesAndHours)
{
    const DorrelTimeSpanControlLaw law;
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "00:00"},
        {59, "00:59"},
        {60, "01:00"},
        {65, "01:05"},
        {3599, "59:59"},
        {3600, "01:00:00"},
        {3661, "01:01:01"},
        {360000, "100:00:00"},
        // 2^31 seconds and more count as unsigned like everywhere else in the law.
        {INT32_MIN, "596523:14:08"},
        {-1, "1193046:28:15"},
    };
    for (const auto& c : cases)
        expectPrints(law, c.value, c.text);
}

TEST(DorrelTimeSpanControlLaw, ReadsSecondsMinutesAndHours)
{
    const DorrelTimeSpanControlLaw law;
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"90", 90},
        {"1:30", 90},
        {"1:00:00", 3600},
        {"01:01:01", 3661},
        {" 2 : 30", 2}, // the ":" must follow the number directly
        {"5:", 300},    // a missing field counts 0
        {"1:2:", 3720},
        {"5:x:3", 300},
        {"", 0},
        {"abc", 0},
        {"1:2:3:4", 3723},
        {"1:75", 135}, // fields are not range-checked
        {"100:00:00", 360000},
        {"1193046:28:15", -1},
        // A negative span or one beyond 32 bits is held at the ends.
        {"-5", 0},
        {"1:-61", 0},
        {"1193046:28:16", -1},
        {"99999999999999999999", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, law.fromString(c.text)) << c.text;
}

TEST(DorrelTimeSpanControlLaw, EveryPrintedSpanReadsBack)
{
    const DorrelTimeSpanControlLaw law;
    for (const int32_t value : {0, 1, 59, 60, 3599, 3600, 86399, 360000, INT32_MAX, INT32_MIN, -1}) {
        EXPECT_EQ(value, law.fromString(law.toString(value, 0, -1, false, false, ControlLawStringFormat()))) << value;
    }
}

TEST(DorrelIPAddressControlLaw, PrintsDottedBytes)
{
    const DorrelIPAddressControlLaw law;
    expectPrints(law, fromUnsignedBits(0xC0A80114u), "192.168.1.20");
    expectPrints(law, 0, "0.0.0.0");
    expectPrints(law, -1, "255.255.255.255");
    expectPrints(law, 0x0A000001, "10.0.0.1");
}

TEST(DorrelIPAddressControlLaw, ReadsFourFields)
{
    const DorrelIPAddressControlLaw law;
    const struct {
        const char* text;
        uint32_t address;
    } cases[] = {
        {"10.0.0.1", 0x0A000001u},
        {"192.168.1.20", 0xC0A80114u},
        {"10.1", 0x0A010101u},  // the last field read repeats
        {"10.1.", 0x0A010000u}, // an empty last field repeats as 0
        {"", 0u},
        {"1.2.3.4.5", 0x01020304u},
        {" 7.8.9.10", 0x0708090Au},
        {"1.x.3.4", 0x01000304u},
        // A field beyond a byte is held at 0..255 rather than wrapped.
        {"192.168.1.300", 0xC0A801FFu},
        {"-1.0.0.0", 0x00000000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromUnsignedBits(c.address), law.fromString(c.text)) << c.text;
}

// The short form is kept as the unit reads it: "10.1" is not 10.0.0.1.
TEST(DorrelIPAddressControlLaw, ShortFormReadsDifferentlyFromItsPrintedForm)
{
    const DorrelIPAddressControlLaw law;
    const int32_t read = law.fromString("10.1");
    EXPECT_EQ("10.1.1.1", law.toString(read, 0, -1, false, false, ControlLawStringFormat()));
}

TEST(DorrelIPAddressControlLaw, EveryPrintedAddressReadsBack)
{
    const DorrelIPAddressControlLaw law;
    for (const uint32_t address : {0u, 1u, 0x0A000001u, 0x7F000001u, 0x80000000u, 0xC0A80114u, 0xFFFFFFFFu}) {
        const int32_t value = fromUnsignedBits(address);
        EXPECT_EQ(value, law.fromString(law.toString(value, 0, -1, false, false, ControlLawStringFormat()))) << address;
    }
}

TEST(DorrelHexControlLaw, PrintsWithAMinimumNumberOfDigits)
{
    const DorrelHexControlLaw hex(0);
    const DorrelHexControlLaw hex8(8);
    const DorrelHexControlLaw hex2(2);
    const struct {
        const DorrelHexControlLaw* law;
        int32_t value;
        const char* text;
    } cases[] = {
        {&hex, 255, "0xff"}, {&hex8, 255, "0x000000ff"}, {&hex, -1, "0xffffffff"},          {&hex8, -1, "0xffffffff"},
        {&hex, 0, "0x0"},    {&hex8, 0, "0x00000000"},   {&hex8, 0x12345678, "0x12345678"}, {&hex2, 0xABC, "0xabc"},
        {&hex2, 5, "0x05"},
    };
    for (const auto& c : cases)
        expectPrints(*c.law, c.value, c.text);
    EXPECT_EQ(8u, hex8.getDigitCount());
}

TEST(DorrelHexControlLaw, ReadsHexadecimalDigits)
{
    const DorrelHexControlLaw law(8);
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"0x1F", 31u},
        {"0X1F", 31u},
        {"1F", 31u},
        {"1f", 31u},
        {"0x", 0u},
        {"zz", 0u},
        {"", 0u},
        {"100000000", 0u}, // 33 bits
        {"ffffffff", 0xFFFFFFFFu},
        {"0x  2a", 42u},
        {"12g4", 0x12u},
        {"+10", 16u},
        // A negative number does not fit an unsigned value: 0, not wrapped.
        {"-1", 0u},
        {"-ff", 0u},
        {"0x-1", 0u},
        {"-0", 0u},
        // The prefix is skipped only at the very first character.
        {" 0x1F", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromUnsignedBits(c.value), law.fromString(c.text)) << c.text;
}

TEST(DorrelHexControlLaw, EveryPrintedNumberReadsBack)
{
    const DorrelHexControlLaw hex(0);
    const DorrelHexControlLaw hex8(8);
    for (const int32_t value : {0, 1, 255, 0x12345678, INT32_MAX, INT32_MIN, -1}) {
        EXPECT_EQ(value, hex.fromString(hex.toString(value, 0, -1, false, false, ControlLawStringFormat())));
        EXPECT_EQ(value, hex8.fromString(hex8.toString(value, 0, -1, false, false, ControlLawStringFormat())));
    }
}

TEST(DorrelRealTimeClockControlLaw, PrintsTheDateInUtc)
{
    const DorrelRealTimeClockControlLaw law;
    expectPrints(law, 0, "Thursday, January 01, 1970 00:00:00");
    expectPrints(law, 1000000000, "Sunday, September 09, 2001 01:46:40");
    expectPrints(law, INT32_MAX, "Tuesday, January 19, 2038 03:14:07");
    // The value counts as unsigned: the clock goes on past 2038.
    expectPrints(law, INT32_MIN, "Tuesday, January 19, 2038 03:14:08");
    expectPrints(law, -1, "Sunday, February 07, 2106 06:28:15");
}

TEST(DorrelRealTimeClockControlLaw, ReadsOnlyALeadingNumberOfSeconds)
{
    const DorrelRealTimeClockControlLaw law;
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"1000000000", 1000000000},
        {"  42 s", 42},
        {"", 0},
        {"abc", 0},
        {"99999999999", INT32_MAX}, // held at the signed 32-bit range
        {"-5", 0},                  // no date before 1970: held at the start
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, law.fromString(c.text)) << c.text;
}

// The printed date starts with the day's name, so it reads back as 0 (1970).
TEST(DorrelRealTimeClockControlLaw, PrintedDateDoesNotReadBack)
{
    const DorrelRealTimeClockControlLaw law;
    const PyxString printed = law.toString(1000000000, 0, -1, false, false, ControlLawStringFormat());
    EXPECT_EQ(0, law.fromString(printed));
}

// Everything but the text is the unsigned law's.
TEST(DorrelTextControlLaws, RangeAndUnitsAreUnsigned)
{
    const DorrelTimeSpanControlLaw span;
    const DorrelIPAddressControlLaw address;
    const DorrelHexControlLaw hex(8);
    const DorrelRealTimeClockControlLaw clock;
    for (const DorrelUnsignedControlLaw* law :
         std::initializer_list<const DorrelUnsignedControlLaw*>{&span, &address, &hex, &clock}) {
        EXPECT_EQ(0, law->getMin());
        EXPECT_EQ(-1, law->getMax());
        EXPECT_FALSE(law->hasMinOut());
        EXPECT_FALSE(law->hasMaxOut());
        EXPECT_EQ(4294967295.0, law->toUnits(-1));
        int32_t value = INT32_MIN;
        EXPECT_FALSE(law->rangeCheckValue(0, -1, false, false, value));
        int32_t stepped = -1;
        law->step(1, 0, -1, false, false, stepped);
        EXPECT_EQ(-1, stepped);
    }
}

} // namespace
} // namespace OV2

namespace OV2 {
namespace {

// Each text law answers for its own grammar whether a text reads as anything.
TEST(DorrelTextControlLaws, TellWhichTextsTheyRead)
{
    const DorrelTimeSpanControlLaw span;
    const DorrelIPAddressControlLaw ip;
    const DorrelHexControlLaw hex(4);
    const DorrelRealTimeClockControlLaw clock;
    const struct {
        const ControlLaw<int32_t>* law;
        const char* text;
        bool reads;
    } cases[] = {
        {&span, "2:05", true},   {&span, " 7", true}, {&span, "two", false}, {&span, "", false},
        {&ip, "10.0.0.1", true}, {&ip, "x.1", false}, {&hex, "0xff", true},  {&hex, "FF", true},
        {&hex, "0x", false},     {&hex, "zz", false}, {&clock, "42", true},  {&clock, "Monday", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reads, c.law->readsText(c.text)) << c.text;
}

} // namespace
} // namespace OV2
