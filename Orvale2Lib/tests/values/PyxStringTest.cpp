/*
 * Pins how text moves between code points and UTF-8 bytes, and what the string class does to bytes
 * it is given. Encoding and decoding are checked from tables at the edges of each sequence length
 * and on malformed input, where a question mark may stand in. The string tests then show that
 * bytes are kept as they come, valid or not, and the stream tests that reading leaves the source
 * text alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/PyxString.h"
#include "text/PyxStringStreams.h"

namespace OV2 {
namespace {

// Built byte by byte so that a zero byte is kept; a string made from a plain literal would end
// there.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

struct EncodeCase {
    uint32_t codePoint;
    std::string expected;
    bool ok;
};

TEST(Utf8, EncodesOneCodePoint)
{
    // The pairs 7F and 80, 7FF and 800, FFFF and 10000 sit on either side of a change in length. A
    // lone surrogate such as D800 is encoded as three bytes and counts as success; 110000, past
    // the last code point, gives a question mark and false.
    const EncodeCase cases[] = {
        {0x41, bytes({0x41}), true},
        {0x7F, bytes({0x7F}), true},
        {0x80, bytes({0xC2, 0x80}), true},
        {0x7FF, bytes({0xDF, 0xBF}), true},
        {0x800, bytes({0xE0, 0xA0, 0x80}), true},
        {0xFFFF, bytes({0xEF, 0xBF, 0xBF}), true},
        {0x10000, bytes({0xF0, 0x90, 0x80, 0x80}), true},
        {0xE9, bytes({0xC3, 0xA9}), true},
        {0x20AC, bytes({0xE2, 0x82, 0xAC}), true},
        {0x1F600, bytes({0xF0, 0x9F, 0x98, 0x80}), true},
        {0xD800, bytes({0xED, 0xA0, 0x80}), true},
        {0x10FFFF, bytes({0xF4, 0x8F, 0xBF, 0xBF}), true},
        {0x110000, "?", false},
    };
    for (const auto& c : cases) {
        // The x already there must survive, since this form appends.
        std::string out = "x";
        EXPECT_EQ(c.ok, toUTF8(c.codePoint, out)) << std::hex << c.codePoint;
        EXPECT_EQ("x" + c.expected, out) << std::hex << c.codePoint;
    }
}

TEST(Utf8, CountingFormReplacesOutputAndCountsClean)
{
    const char32_t chars[] = {0x41, 0x110000, 0x42};
    std::string out = "old";
    // Three characters are written but two are counted: the replaced one is left out of the count.
    EXPECT_EQ(2u, toUTF8(chars, 3, out));
    EXPECT_EQ(bytes({0x41, 0x3F, 0x42}), out);
}

TEST(Utf8, SurrogatePairsAreNotJoined)
{
    const PyxString s(PyxWString{0xD83D, 0xDE00});
    // Three bytes for each half; a joined pair would be the four bytes F0 9F 98 80.
    EXPECT_EQ(bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), s);
    EXPECT_EQ(bytes({0x61, 0xC3, 0xA9}), PyxString(U"a\u00e9"));
    EXPECT_EQ(bytes({0x61, 0xC3, 0xA9}), convertString(PyxWString{0x61, 0xE9}));
}

struct DecodeCase {
    std::string input;
    PyxWString expected;
};

TEST(Utf8, DecodesWithReplacement)
{
    // A C3 cut off by the end or by an ASCII byte leaves a question mark, but E2 82 cut off by a
    // new lead byte leaves nothing. Range is not checked: F4 90 80 80 decodes to 110000.
    const DecodeCase cases[] = {
        {bytes({0x41, 0xC3}), {0x41, 0x3F}},
        {bytes({0xC3, 0x41}), {0x3F, 0x41}},
        {bytes({0x80}), {0x3F}},
        {bytes({0xFF}), {0x3F}},
        {bytes({0xE2, 0x82, 0xC3, 0xA9}), {0xE9}},
        {bytes({0xC0, 0x80}), {0x0}},
        {bytes({0xF4, 0x90, 0x80, 0x80}), {0x110000}},
        {bytes({0xE2, 0x82, 0xAC}), {0x20AC}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, convertWString(c.input));

    PyxWString out = U"stale";
    fromUTF8(reinterpret_cast<const uint8_t*>("ab"), 2, out);
    EXPECT_EQ(U"ab", out);
}

TEST(PyxString, CaseMappingTouchesAsciiOnly)
{
    PyxString s(bytes({0xC3, 0x89, 0x43, 0x4F, 0x4C, 0x45}));
    s.toLower();
    EXPECT_EQ(bytes({0xC3, 0x89, 0x63, 0x6F, 0x6C, 0x65}), s);

    PyxString all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    PyxString upper = all;
    upper.toUpper();
    for (int b = 0; b < 256; ++b) {
        // Only a to z move, by 32: 97 becomes 65. Bytes from 128 up stay, so no UTF-8 sequence is
        // altered.
        const int expected = (b >= 'a' && b <= 'z') ? b - 32 : b;
        EXPECT_EQ(expected, static_cast<unsigned char>(upper[b])) << b;
    }
}

TEST(PyxString, KeepsInvalidBytesAndZeroBytes)
{
    const std::string raw = bytes({0xFF, 0x00, 0xC3});
    const PyxString s(raw);
    EXPECT_EQ(3u, s.size());
    EXPECT_EQ(raw, s);
}

TEST(PyxStringStreams, ExtractsNumbersThenCharacters)
{
    const PyxString text("  12 x");
    PyxStringIStream in(text);
    int number = 0;
    char c = 0;
    in >> number >> c;
    EXPECT_EQ(12, number);
    EXPECT_EQ('x', c);
    in >> c;
    // Nothing follows the x, so this read fails and sets the end flag.
    EXPECT_TRUE(in.eof());
    EXPECT_EQ("  12 x", text);

    PyxStringOStream out;
    out << "a" << 5;
    EXPECT_EQ("a5", PyxString(out.str()));
}

} // namespace
} // namespace OV2
