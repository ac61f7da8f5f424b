/*
 * Pins the text form of both block kinds in each direction: bytes written as decimal numbers, and
 * text parsed back through a small grammar of casts and repetitions. Parse cases are tables of
 * text and expected bytes, run on a block that already holds something, so leftovers of the old
 * content would show. The two kinds differ in grammar and in the size they accept, hence a table
 * for each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "text/PyxStringStreams.h"
#include "values/BlockText.h"
#include "values/StringFormat.h"

namespace OV2 {
namespace {

using Bytes = std::vector<uint8_t>;

struct GrammarCase {
    const char* text;
    Bytes expected;
};

TEST(BlockText, DecimalTextForm)
{
    PyxBlock b;
    EXPECT_EQ("", toString(b, StringFormat()));
    b.push_back(0);
    b.push_back(10);
    b.push_back(255);
    EXPECT_EQ("0 10 255", toString(b, StringFormat()));
    EXPECT_EQ((Bytes{0x41, 0x42, 0x43}), PyxBlock::fromString("ABC").bytes());

    // The framework's text stream takes the same form, for both block kinds.
    PyxBigBlock big;
    big.push_back(7);
    big.push_back(8);
    PyxStringOStream one, two, none;
    one << b;
    two << big;
    none << PyxBlock();
    EXPECT_EQ("0 10 255", one.str());
    EXPECT_EQ("7 8", two.str());
    EXPECT_EQ("", none.str());
}

TEST(BlockText, BlockGrammar)
{
    const GrammarCase cases[] = {
        {"1 2 3", {1, 2, 3}},
        {"-1 255", {0xFF, 0xFF}},
        {"(Word)1000", {0x03, 0xE8}},
        {"(Long)-2", {0xFF, 0xFF, 0xFF, 0xFE}},
        {"(ULong64)1", {0, 0, 0, 0, 0, 0, 0, 1}},
        {"(Float32)1.5", {0x3F, 0xC0, 0, 0}},
        {"(Float64)1.5", {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},
        {"7[3]", {7, 7, 7}},
        {"7 [ 3 ]", {7, 7, 7}},
        {"7[0]", {}},
        {"(UWord)1[2]", {0, 1, 0, 1}},
        {"(Word16)5", {0, 5}},
        {"(UWord16)5", {0, 5}},
        {"( Word)5", {5}},
        {"(word)5", {5}},
        {"(Long64)5", {0, 0, 0, 0, 0, 0, 0, 5}},
        {"(Long)5", {0, 0, 0, 5}},
        {"1 2 x 3", {1, 2}},
        {"4[2", {}},
        {"", {}},
        // Numbers that do not fit the item end the parse instead of wrapping.
        {"1 300 2", {1}},
        {"(Word)70000", {}},
        {"(ULong)-1", {}},
    };
    for (const auto& c : cases) {
        PyxBlock b = PyxBlock::fromString("stale");
        fromString(b, PyxString(c.text));
        EXPECT_EQ(c.expected, b.bytes()) << c.text;
    }
}

TEST(BlockText, RepetitionIsBounded)
{
    PyxBlock b;
    fromString(b, PyxString("1 0[4294967295]"));
    EXPECT_EQ((Bytes{1}), b.bytes());
    // The cast covers its own item only: 32767 words make 65534 bytes and the plain 2 adds one,
    // 65535 in all. One word more, 32768, would need 65536, and the whole item is dropped.
    fromString(b, PyxString("(Word)1[32767] 2"));
    EXPECT_EQ(65535u, b.size());
    fromString(b, PyxString("(Word)1[32768]"));
    EXPECT_TRUE(b.empty());

    PyxBigBlock big;
    fromString(big, PyxString("9 0[4294967295]"));
    EXPECT_EQ((Bytes{9}), big.bytes());
    fromString(big, PyxString("0[100000]"));
    EXPECT_EQ(100000u, big.size());
}

TEST(BlockText, BigBlockGrammar)
{
    // Narrower than the PyxBlock grammar: a space before the bracket ends the parse after the 7,
    // one inside it drops the item, and a cast yields nothing.
    const GrammarCase cases[] = {
        {"1 2 3", {1, 2, 3}}, {"7[3]", {7, 7, 7}}, {"7 [3]", {7}}, {"7[3 ]", {}}, {"(Word)1000", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        PyxBigBlock b;
        b.push_back(99);
        fromString(b, PyxString(c.text));
        EXPECT_EQ(c.expected, b.bytes()) << c.text;
    }
}

} // namespace
} // namespace OV2
