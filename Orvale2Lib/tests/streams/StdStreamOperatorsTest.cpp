/*
 * Checks the stream operators for eight-bit integers, payload types, strings and blocks by passing
 * them through standard string streams. Insertion has to honour the stream's own formatting, such
 * as base, precision and field width. Extraction reports bad input in two ways, by setting the
 * fail state or by throwing OV2Exception, and the tests pin which input leads to which and what
 * the target holds afterwards.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "exceptions/OV2Exception.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/StdStreamOperators.h"

namespace OV2 {
namespace {

template <class T> std::string inserted(const T& v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

TEST(StdStreamOperators, InsertionWritesNumbers)
{
    // Standard streams treat eight-bit integers as characters and would print the letter A here.
    EXPECT_EQ("65", inserted(uint8_t(65)));
    EXPECT_EQ("-1", inserted(int8_t(-1)));
    EXPECT_EQ("255", inserted(uint8_t(255)));
    EXPECT_EQ("4294967295", inserted(PyxError(0xFFFFFFFF)));
    EXPECT_EQ("50", inserted(PyxPercent(50.0)));
    // The stream's default precision of six significant digits rounds the value.
    EXPECT_EQ("1.23457", inserted(PyxUnits(1.234567)));

    PyxBlock block;
    EXPECT_EQ("", inserted(block));
    for (uint8_t b : {1, 2, 255})
        block.push_back(b);
    EXPECT_EQ("1,2,255", inserted(block));
    std::ostringstream hex;
    hex << std::hex << block;
    EXPECT_EQ("1,2,ff", hex.str());
}

TEST(StdStreamOperators, StringIsPaddedToTheFieldWidth)
{
    std::ostringstream os;
    // A field width serves one insertion and then resets, so "abc" gets three blanks and "d" none.
    os << std::setw(6) << PyxString("abc") << PyxString("d");
    EXPECT_EQ("   abcd", os.str());
    std::ostringstream left;
    left << std::left << std::setfill('.') << std::setw(5) << PyxString("ab") << "|";
    EXPECT_EQ("ab...|", left.str());
}

TEST(StdStreamOperators, EightBitExtractionChecksTheRange)
{
    struct Case {
        const char* text;
        bool isSigned;
        bool throws;
        int stored; // the value after extraction, starting from 42
        bool streamGood;
    };
    // Extraction goes through a 16-bit value. Text that does not fit 16 bits sets the fail state,
    // while text that fits 16 bits but not 8 throws: 70000 fails, 300 throws. Standard unsigned
    // extraction would turn -65535 into 1, which is why a minus sign needs its own check.
    const Case cases[] = {
        {"127", true, false, 127, true},
        {"-128", true, false, -128, true},
        {"128", true, true, 42, true},
        {"-129", true, true, 42, true},
        {"255", false, false, 255, true},
        {"300", false, true, 42, true},
        {"70000", false, false, 42, false}, // the 16-bit extraction fails first
        {"x", false, false, 42, false},
        {"x", true, false, 42, false},
        // A minus sign never wraps into an unsigned value.
        {"-1", false, true, 42, true},
        {"-255", false, true, 42, true},
        {"-65535", false, true, 42, true},
        {"-70000", false, false, 42, false},
        {"-0", false, false, 0, true},
        {"", false, false, 42, false},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        int stored = 0;
        try {
            if (c.isSigned) {
                int8_t v = 42;
                in >> v;
                stored = v;
            } else {
                uint8_t v = 42;
                in >> v;
                stored = v;
            }
            // Reached when nothing was thrown, so a row that expects a throw fails here.
            EXPECT_FALSE(c.throws) << c.text;
            EXPECT_EQ(c.stored, stored) << c.text;
            // Tests fail() and not good(), since reading a number up to the end of the text sets
            // the end-of-file bit.
            EXPECT_EQ(c.streamGood, !in.fail()) << c.text;
        } catch (const OV2Exception& e) {
            EXPECT_TRUE(c.throws) << c.text;
            EXPECT_EQ(std::string("Could not convert \"") + c.text + "\" to target type", e.what());
        }
    }
}

TEST(StdStreamOperators, PayloadExtraction)
{
    std::istringstream in("7 12.5 -3 nope");
    PyxError error;
    PyxPercent percent;
    PyxUnits units;
    in >> error >> percent >> units;
    EXPECT_EQ(7u, error.code);
    EXPECT_EQ(12.5, percent.value);
    EXPECT_EQ(-3.0, units.value);
    in >> units;
    EXPECT_TRUE(in.fail());
    // Standard extraction into a double stores 0 when parsing fails; the payload keeps its earlier
    // value instead.
    EXPECT_EQ(-3.0, units.value);

    // An error code is unsigned: a negative number fails instead of wrapping.
    std::istringstream negative("  -1");
    negative >> error;
    EXPECT_TRUE(negative.fail());
    EXPECT_EQ(7u, error.code);
}

TEST(StdStreamOperators, BlockExtractionReadsOneLineAndStaysGood)
{
    std::istringstream in("1 2 3\n4");
    PyxBlock block;
    in >> block;
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), block.bytes());
    // The line end was consumed along with the line, so the next getline starts at "4".
    EXPECT_TRUE(in.good());
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ("4", rest);

    struct Case {
        const char* text;
        std::vector<uint8_t> expected;
    };
    // Parsing stops at text it cannot use, so "x 5" is dropped after the word 1000, which is
    // 0x03E8. A number in brackets repeats the value before it: 2[3] gives 2, 2, 2.
    const Case cases[] = {
        {"(Word)1000 x 5", {0x03, 0xE8}},
        {"", {}},
        {"7[4294967295]", {}},
        {"1 2[3]", {1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        std::istringstream one(c.text);
        // Old content shows that extraction replaces the block and does not append, even for empty
        // text.
        PyxBlock b = PyxBlock::fromString("stale");
        one >> b;
        EXPECT_EQ(c.expected, b.bytes()) << c.text;
        EXPECT_TRUE(one.good()) << c.text;
    }
}

} // namespace
} // namespace OV2
