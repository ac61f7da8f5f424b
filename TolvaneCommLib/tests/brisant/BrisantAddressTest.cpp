/*
 * Builds addresses from numbers, pointers, hexadecimal text and raw bytes, then checks their wire
 * bytes, text form, order and size. Most checks read an address through wire(), which also
 * confirms that the serialized length equals GetSize().
 */
#include <gtest/gtest.h>

#include <map>

#include "brisant/BrisantAddress.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer has the maximum size, so any address fits. Converting to uint8_t makes bytes above
// 0x7F compare equal even where char is signed.
Bytes wire(const CBrisantAddress& a)
{
    char out[CBrisantAddress::kMaxSize];
    const unsigned int n = a.Serialize(out);
    EXPECT_EQ(n, a.GetSize());
    return Bytes(out, out + n);
}

TEST(BrisantAddress, ValueForm)
{
    struct Case {
        unsigned int value;
        Bytes bytes;
        const char* text;
    };
    // A value is split into groups of 7 bits, highest first, so five bytes hold 32 bits and the
    // first carries only the top 4, at most 0x0F. 0x12345678 gives 1, 0x11, 0x51, 0x2C and 0x78.
    const Case cases[] = {
        {1, {0, 0, 0, 0, 1}, "0000000001"},
        {4294967295u, {0x0F, 0x7F, 0x7F, 0x7F, 0x7F}, "0f7f7f7f7f"},
        {0, {0, 0, 0, 0, 0}, "0000000000"},
        {0x12345678, {0x01, 0x11, 0x51, 0x2C, 0x78}, "0111512c78"},
    };
    for (const auto& c : cases) {
        const CBrisantAddress a(c.value);
        EXPECT_EQ(c.bytes, wire(a)) << c.value;
        EXPECT_STREQ(c.text, a.GetString().c_str()) << c.value;
        EXPECT_EQ(c.value, a.GetUint()) << c.value;
        EXPECT_EQ(c.value, CBrisantAddress(a.GetString()).GetUint()) << c.value;
    }
    // GetUint reads the first five wire bytes of a longer address; a shorter one gives 0.
    const char seven[] = {0, 0, 0, 0, 2, 0x33, 0x44};
    EXPECT_EQ(2u, CBrisantAddress(seven, 7).GetUint());
    EXPECT_EQ(0u, CBrisantAddress(seven, 4).GetUint());
    const int local = 0;
    // A made-up pointer value; it is only compared, not dereferenced.
    const void* small = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x1234));
    EXPECT_EQ(small, CBrisantAddress(small).GetPtr());
    (void)local;
}

TEST(BrisantAddress, TextForm)
{
    struct Case {
        const char* text;
        Bytes bytes;
        const char* back;
    };
    // Two digits make a byte. A single digit left at the end is dropped, a character that is no
    // hex digit counts as 0, and output is lower case. Twelve bytes are accepted; the thirteen
    // further down leave the address empty and write a message.
    const Case cases[] = {
        {"0A1b", {0x0A, 0x1B}, "0a1b"},
        {"0A1", {0x0A}, "0a"},
        {"", {}, ""},
        {"zz7f", {0x00, 0x7F}, "007f"},
        {"000102030405060708090a0b", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "000102030405060708090a0b"},
    };
    for (const auto& c : cases) {
        const CBrisantAddress a{Tolvane::String(c.text)};
        EXPECT_EQ(c.bytes, wire(a)) << c.text;
        EXPECT_STREQ(c.back, a.GetString().c_str()) << c.text;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(0u, CBrisantAddress(Tolvane::String("000102030405060708090a0b0c")).GetSize()); // 13 bytes
    EXPECT_NE("", testing::internal::GetCapturedStderr());
}

TEST(BrisantAddress, BytesWithBit7AreReportedAndKept)
{
    const char bytes[] = {0x01, static_cast<char>(0x85)};
    testing::internal::CaptureStderr();
    const CBrisantAddress a(bytes, 2);
    // The byte is printed as a sign-extended int, so 0x85 in a signed char shows as ffffff85.
    EXPECT_EQ("InitFromBytes: 01, ffffff85, \n", testing::internal::GetCapturedStderr());
    EXPECT_EQ((Bytes{0x01, 0x85}), wire(a));
}

TEST(BrisantAddress, OrderAndEquality)
{
    const char ab[] = {0x7F, 0x7F};
    const char abc[] = {0x00, 0x00, 0x00};
    const char ac[] = {0x7F, 0x7E};
    const char ba[] = {0x01, 0x7F};
    const CBrisantAddress two(ab, 2), three(abc, 3), lower(ac, 2), firstByteLess(ba, 2);
    EXPECT_TRUE(two < three); // shorter first, whatever the bytes
    EXPECT_FALSE(three < two);
    EXPECT_TRUE(lower < two);
    EXPECT_TRUE(firstByteLess < lower); // the first wire byte decides
    EXPECT_FALSE(two < two);
    EXPECT_TRUE(two == CBrisantAddress(ab, 2));
    EXPECT_TRUE(two != lower);
    EXPECT_TRUE(CBrisantAddress() == CBrisantAddress(Tolvane::String("")));
    EXPECT_EQ(0u, CBrisantAddress().GetSize());
    EXPECT_STREQ("", CBrisantAddress().GetString().c_str());

    // Entered in descending order; the map sorts them as lower, two, three, so the values read 1,
    // 2, 3.
    std::map<CBrisantAddress, int> map{{three, 3}, {two, 2}, {lower, 1}};
    EXPECT_EQ(1, map.begin()->second);
    EXPECT_EQ(3, map.rbegin()->second);
}

TEST(BrisantAddress, CharsRequiredAndNibbles)
{
    // The count is 8 * n / 7 rounded up: 4 bytes are 32 bits and need 5 characters, while 7 bytes
    // are 56 bits and fit 8 exactly.
    const unsigned int table[] = {0, 2, 3, 4, 5, 6, 7, 8, 10};
    for (unsigned int n = 0; n < 9; ++n) {
        EXPECT_EQ(table[n], CBrisantAddress::GetCharsRequired(n)) << n;
    }
    EXPECT_EQ(11u, CBrisantAddress::GetCharsRequired(9));
    EXPECT_EQ(19u, CBrisantAddress::GetCharsRequired(16));
    EXPECT_EQ(5u, CBrisantAddress::GetCharsRequired(4));
    EXPECT_EQ('f', CBrisantAddress::NibbleToAscii(15));
    EXPECT_EQ(11, CBrisantAddress::AsciiToNibble('B'));
    EXPECT_EQ(0, CBrisantAddress::AsciiToNibble('g'));
}

} // namespace
