/*
 * Tests the table that links unit words to scales. Comma-separated lists fill it, one list per
 * scale: each piece becomes a word that can be looked up, and the first piece of a scale becomes
 * its display name. Reading goes from word to scale through getType and isUnits, printing from
 * scale to name through supportsType and format. An unknown word yields the base scale, so getType
 * alone can't tell it from a real base word.
 */
#include <gtest/gtest.h>

#include "laws/StandardFormatters.h"
#include "laws/UnitsFormatter.h"

namespace OV2 {
namespace {

using UT = UnitsFormatter::UnitsType;

// The isAlias field separates a true base word from the fallback: "Hz" and "HZ" both give Base,
// but just the first is known.
struct TypeCase {
    const UnitsFormatter* formatter;
    const char* word;
    UT expected;
    bool isAlias;
};

TEST(UnitsFormatter, UnitWordsSelectTheirScale)
{
    // Words are compared byte for byte, case and blanks included. " octave" with its leading blank
    // is known and "octave" is not. The same letter can differ between formatters: "M" is mega for
    // hertz and the base unit for metres.
    const TypeCase cases[] = {
        {&hzFormatter(), "kHz", UnitsFormatter::Kilo, true},
        {&hzFormatter(), "K", UnitsFormatter::Kilo, true},
        {&hzFormatter(), "k", UnitsFormatter::Kilo, true},
        {&hzFormatter(), "MHz", UnitsFormatter::Mega, true},
        {&hzFormatter(), "M", UnitsFormatter::Mega, true},
        {&hzFormatter(), "m", UnitsFormatter::Mega, true},
        {&hzFormatter(), "Hz", UnitsFormatter::Base, true},
        {&hzFormatter(), "HZ", UnitsFormatter::Base, false},
        {&secondsFormatter(), "m", UnitsFormatter::Milli, true},
        {&secondsFormatter(), "ms", UnitsFormatter::Milli, true},
        {&secondsFormatter(), "u", UnitsFormatter::Micro, true},
        {&metresFormatter(), "M", UnitsFormatter::Base, true},
        {&octaveFormatter(), "octave", UnitsFormatter::Base, false},
        {&octaveFormatter(), " octave", UnitsFormatter::Base, true},
        {&octaveFormatter(), " Ocatave", UnitsFormatter::Base, true},
        {&degreesFormatter(), " degrees", UnitsFormatter::Base, true},
        {&degreesFormatter(), "degrees", UnitsFormatter::Base, false},
        {&noUnits(), "Hz", UnitsFormatter::Base, false},
        {&noUnits(), "", UnitsFormatter::Base, false},
        {&dBFormatter(), "", UnitsFormatter::Base, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, c.formatter->getType(c.word)) << "'" << c.word << "'";
        EXPECT_EQ(c.isAlias, c.formatter->isUnits(c.word)) << "'" << c.word << "'";
    }
}

// Describes a standard formatter by its names alone; whether a scale is supported follows from the
// name being empty or not.
struct NamesCase {
    const char* formatter;
    const UnitsFormatter* units;
    // Display names for mega, kilo, base, milli, micro; empty = not supported.
    const char* names[5];
};

TEST(UnitsFormatter, StandardFormattersShowTheirFirstAlias)
{
    const NamesCase cases[] = {
        {"noUnits", &noUnits(), {"", "", "", "", ""}},
        {"hz", &hzFormatter(), {"MHz", "kHz", "Hz", "", ""}},
        {"dB", &dBFormatter(), {"", "", "dB", "", ""}},
        {"dBu", &dBuFormatter(), {"", "", "dBu", "", ""}},
        {"seconds", &secondsFormatter(), {"", "", "s", "ms", "us"}},
        {"ratio", &ratioFormatter(), {"", "", ":1", "", ""}},
        {"percent", &percentFormatter(), {"", "", "%", "", ""}},
        {"metres", &metresFormatter(), {"", "", "m", "", ""}},
        {"feet", &feetFormatter(), {"", "", "ft", "", ""}},
        {"octave", &octaveFormatter(), {"", "", "Oct", "", ""}},
        {"slope", &slopeFormatter(), {"", "", "dB/Oct", "", ""}},
        {"degrees", &degreesFormatter(), {"", "", "Degrees", "", ""}},
        {"dbSpeed", &dbSpeedFormatter(), {"", "", "dB/s", "", ""}},
    };
    for (const auto& c : cases) {
        for (int scale = 0; scale < 5; ++scale) {
            // The loop number is cast straight to a scale, so the names in each row must stay in
            // the order of the enum's values.
            const UT type = static_cast<UT>(scale);
            // Held as a std::string so that it is compared by content and its emptiness can serve
            // as the second expectation.
            const std::string expected = c.names[scale];
            EXPECT_EQ(expected, c.units->format(type, false)) << c.formatter << " scale " << scale;
            EXPECT_EQ(!expected.empty(), c.units->supportsType(type)) << c.formatter << " scale " << scale;
        }
        // Auto asks for a scale to be chosen and isn't one itself, so it has no name in any
        // formatter.
        EXPECT_FALSE(c.units->supportsType(UnitsFormatter::Auto)) << c.formatter;
        EXPECT_EQ("", c.units->format(UnitsFormatter::Auto, true)) << c.formatter;
    }
}

TEST(UnitsFormatter, ScalesOutsideTheTableAreNeverSupported)
{
    // -1 tests the lower bound and 6 the first value past the table. Both functions need the
    // check, as the number would otherwise be used as an index.
    for (int scale : {-1, 6, 7, 1000}) {
        const UT type = static_cast<UT>(scale);
        EXPECT_FALSE(hzFormatter().supportsType(type)) << scale;
        EXPECT_EQ("", hzFormatter().format(type, false)) << scale;
    }
}

TEST(UnitsFormatter, TokenisingSkipsEmptyPiecesAndKeepsBytes)
{
    UnitsFormatter formatter;
    // The pieces are "dB", "", "dB" and "". Storing the empty ones would make a missing unit word
    // count as a known unit.
    formatter.tokeniseUnits("dB,,dB,", UnitsFormatter::Base);
    EXPECT_TRUE(formatter.isUnits("dB"));
    EXPECT_FALSE(formatter.isUnits(""));
    EXPECT_FALSE(formatter.isUnits("dB,"));
    EXPECT_EQ("dB", formatter.format(UnitsFormatter::Base, false));

    // The pieces are "", "x " and " y". Blanks around a comma belong to the word, so "x" alone
    // isn't found, and the empty first piece doesn't take the place of the display name.
    formatter.tokeniseUnits(",x , y", UnitsFormatter::Milli);
    EXPECT_TRUE(formatter.isUnits("x "));
    EXPECT_TRUE(formatter.isUnits(" y"));
    EXPECT_FALSE(formatter.isUnits("x"));
    EXPECT_EQ("x ", formatter.format(UnitsFormatter::Milli, false));
}

TEST(UnitsFormatter, LaterListsTakeOverSharedWordsButNotDisplayNames)
{
    // Base first, then kilo, mega, milli, micro.
    const UnitsFormatter formatter("u,base", "k", "u", "", "u");
    // "u" is listed for base, mega and micro. The lists are read in that order and the last one
    // owns the word, while each scale keeps "u" as its own display name. Changing the reading
    // order would change what a typed "u" means.
    EXPECT_EQ(UnitsFormatter::Micro, formatter.getType("u"));
    EXPECT_EQ("u", formatter.format(UnitsFormatter::Base, false));
    EXPECT_EQ("u", formatter.format(UnitsFormatter::Mega, false));
    EXPECT_TRUE(formatter.supportsType(UnitsFormatter::Micro));

    // A second list for a supported scale adds aliases but keeps the name.
    UnitsFormatter one("a,b");
    // A list can be added to a scale after construction, which extends the words it accepts.
    one.tokeniseUnits("c", UnitsFormatter::Base);
    EXPECT_EQ("a", one.format(UnitsFormatter::Base, false));
    EXPECT_TRUE(one.isUnits("c"));
}

TEST(UnitsFormatter, EmptyFormatterKnowsNothing)
{
    const UnitsFormatter empty;
    for (int scale = 0; scale < UnitsFormatter::NUM_UNITS_TYPES; ++scale) {
        EXPECT_FALSE(empty.supportsType(static_cast<UT>(scale)));
        EXPECT_EQ("", empty.format(static_cast<UT>(scale), false));
    }
    // Even an empty table answers Base, so a caller that must know whether the word exists has to
    // ask isUnits.
    EXPECT_EQ(UnitsFormatter::Base, empty.getType("kHz"));
    EXPECT_FALSE(empty.isUnits("kHz"));
}

TEST(UnitsFormatter, CopiesAreIndependentAndComplete)
{
    UnitsFormatter copy(secondsFormatter());
    EXPECT_EQ(UnitsFormatter::Milli, copy.getType("ms"));
    EXPECT_EQ("us", copy.format(UnitsFormatter::Micro, false));
    // The copy needs a table of its own. If it shared one, adding "ks" would give the standard
    // seconds formatter a kilo scale, and 1500 seconds would start to print as 1.5ks elsewhere.
    copy.tokeniseUnits("ks", UnitsFormatter::Kilo);
    EXPECT_TRUE(copy.supportsType(UnitsFormatter::Kilo));
    EXPECT_FALSE(secondsFormatter().supportsType(UnitsFormatter::Kilo));
}

} // namespace
} // namespace OV2
