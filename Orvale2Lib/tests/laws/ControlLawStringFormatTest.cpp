/*
 * Pins down the text form of a display format: how a precision, a set of flag bits and a unit
 * scale are written as a string such as ".6fZU[A]" and read back from one. Parsing is lenient
 * where writing is strict, so the tests compare both the parsed fields and the rewritten text.
 * Scales outside the known table are covered too, as they can reach the writer through a cast.
 */
#include <gtest/gtest.h>

#include "laws/ControlLawStringFormat.h"

namespace OV2 {
namespace {

constexpr uint32_t Z = StringFormat::FLAG_STRIP_ZEROS;
constexpr uint32_t E = StringFormat::FLAG_EXPONENT;
constexpr uint32_t U = ControlLawStringFormat::FLAG_SHOW_UNITS;
constexpr uint32_t D = ControlLawStringFormat::FLAG_USE_LAW_FORMAT;

TEST(ControlLawStringFormat, NewFormatIsSixDigitsStrippedWithUnitsAndAutoScale)
{
    const ControlLawStringFormat format;
    EXPECT_EQ(6, format.getPrecision());
    // 0x20001 is Z | U, the same two flags that the text below shows as "ZU".
    EXPECT_EQ(0x20001u, format.getFlags());
    EXPECT_EQ(UnitsFormatter::Auto, format.getScale());
    EXPECT_EQ(".6fZU[A]", format.toString());
}

struct ParseCase {
    const char* text;
    int32_t precision;
    uint32_t flags;
    UnitsFormatter::UnitsType scale;
    const char* written;
};

// Parsing clears every flag first, then reads onto a fresh format; the
// scale is no flag and keeps its value unless a token names one.
TEST(ControlLawStringFormat, ParsesItsTextForm)
{
    // The conversion letter opens the way for the rest: "D" and "[K]" without a leading f or e
    // change nothing, while "fD" sets the flag. Inside brackets the last known letter wins, so
    // "[MK]" gives Kilo. Blanks and unknown characters are skipped, and a missing "]" does no
    // harm.
    const ParseCase cases[] = {
        {".1fU[K]", 1, U, UnitsFormatter::Kilo, ".1fU[K]"},
        {".1fZU[K]", 1, Z | U, UnitsFormatter::Kilo, ".1fZU[K]"},
        {"D", 6, 0, UnitsFormatter::Auto, ".6f[A]"},
        {"fD", 6, D, UnitsFormatter::Auto, ".6fD[A]"},
        {"f[MK]", 6, 0, UnitsFormatter::Kilo, ".6f[K]"},
        {"f[ K ]", 6, 0, UnitsFormatter::Kilo, ".6f[K]"},
        {"f[x]", 6, 0, UnitsFormatter::Auto, ".6f[A]"},
        {"f[]", 6, 0, UnitsFormatter::Auto, ".6f[A]"},
        {"[K]", 6, 0, UnitsFormatter::Auto, ".6f[A]"},
        {"f[m", 6, 0, UnitsFormatter::Milli, ".6f[m]"},
        {"f[u]Z", 6, Z, UnitsFormatter::Micro, ".6fZ[u]"},
        {"f[N]", 6, 0, UnitsFormatter::Base, ".6f[N]"},
        {"f[M]", 6, 0, UnitsFormatter::Mega, ".6f[M]"},
        {"f[uA]", 6, 0, UnitsFormatter::Auto, ".6f[A]"},
        {" . 3 e Z U D [ N ] ", 3, Z | E | U | D, UnitsFormatter::Base, ".3eZUD[N]"},
        {"fUUxq]Z", 6, Z | U, UnitsFormatter::Auto, ".6fZU[A]"},
        {"", 6, 0, UnitsFormatter::Auto, ".6f[A]"},
    };
    for (const auto& c : cases) {
        // A new object for each row, or a scale named by one row would leak into the next row that
        // names none.
        ControlLawStringFormat format;
        format.fromString(c.text);
        EXPECT_EQ(c.precision, format.getPrecision()) << c.text;
        EXPECT_EQ(c.flags, format.getFlags()) << c.text;
        EXPECT_EQ(c.scale, format.getScale()) << c.text;
        EXPECT_EQ(c.written, format.toString()) << c.text;
    }
}

TEST(ControlLawStringFormat, TextRoundTripsThroughParsing)
{
    // These texts are already in written form. "f[u]Z" would not survive this test, since it comes
    // back as ".6fZ[u]".
    for (const char* text : {".6fZU[A]", ".1fU[K]", ".3eZUD[N]", ".0f[u]", ".2eD[M]"}) {
        ControlLawStringFormat format;
        format.fromString(text);
        EXPECT_EQ(text, format.toString());
    }
}

TEST(ControlLawStringFormat, WritesFlagsInFixedOrder)
{
    PyxStringOStream out;
    // writeFlags covers the flag letters and the scale token, not the precision and conversion
    // letter in front of them.
    ControlLawStringFormat(6, Z | U | D, UnitsFormatter::Base).writeFlags(out);
    EXPECT_EQ("ZUD[N]", out.str());
}

// Some clients send scale 6 ("none"): it writes no token and reads nothing
// beyond the scale table.
TEST(ControlLawStringFormat, ScaleOutsideTheTableWritesNoToken)
{
    const ControlLawStringFormat format(6, Z, static_cast<UnitsFormatter::UnitsType>(6));
    EXPECT_EQ(".6fZ", format.toString());
    // -1 probes the lower end of the table, as 6 probes the upper one.
    const ControlLawStringFormat negative(2, U, static_cast<UnitsFormatter::UnitsType>(-1));
    EXPECT_EQ(".2fU", negative.toString());
}

TEST(ControlLawStringFormat, FlagAccessorsFollowTheBits)
{
    ControlLawStringFormat format(1, D, UnitsFormatter::Kilo);
    EXPECT_TRUE(format.usesLawFormat());
    EXPECT_FALSE(format.showsUnits());
    // setFlags replaces the whole set, so D is gone afterwards rather than joined by U.
    format.setFlags(U);
    format.setScale(UnitsFormatter::Micro);
    EXPECT_FALSE(format.usesLawFormat());
    EXPECT_TRUE(format.showsUnits());
    EXPECT_EQ(UnitsFormatter::Micro, format.getScale());
}

} // namespace
} // namespace OV2
