#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "strings/MemStats.h"
#include "strings/TolvaneString.h"

namespace Tolvane {
namespace {

TEST(TolvaneString, DecimalRendering)
{
    struct Case {
        const char* name;
        String text;
        const char* expected;
    };
    const Case cases[] = {
        {"minimum pads with zeros", String(12345u, 8), "00012345"},
        {"negative int", String(-7, 1), "-7"},
        {"zero with one digit", String(0u, 1), "0"},
        {"zero with three digits", String(0, 3), "000"},
        {"minimum capped at ten", String(5u, 15), "0000000005"},
        {"largest unsigned", String(4294967295u, 1), "4294967295"},
        {"smallest int", String(std::numeric_limits<int>::min(), 1), "-2147483648"},
        {"minimum below the digits", String(123456, 2), "123456"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.expected, c.text.c_str()) << c.name;
    }
}

TEST(TolvaneString, FloatRendering)
{
    struct Case {
        const char* name;
        String text;
        const char* expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"drops trailing zeros", String(1.5f), "1.5"},
        {"whole number has no point", String(2.0f), "2"},
        {"small negative", String(-0.00001f), "-0.00001"},
        {"zero", String(0.0f), "0"},
        {"fixed three", String(1.5f, 3), "1.500"},
        {"half goes up", String(0.25f, 1), "0.3"},
        {"negative rounding to zero keeps its sign", String(-0.4f, 0), "-0"},
        {"fixed zero decimals", String(2.5f, 0), "3"},
        {"decimals capped at ten", String(1.0f, 12), "1.0000000000"},
        {"just below 2^32", String(4294967040.0f, 1), "4294967040.0"},
        {"2^32 in full", String(4294967296.0f), "4294967296"},
        {"large with fixed decimals", String(-1e10f, 2), "-10000000000.00"},
        {"largest float", String(std::numeric_limits<float>::max(), 0), "340282346638528859811704183484516925440"},
        {"not a number", String(std::nanf("")), "nan"},
        {"infinity", String(inf, 2), "inf"},
        {"minus infinity", String(-inf), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.expected, c.text.c_str()) << c.name;
    }
}

TEST(TolvaneString, SearchAndPieces)
{
    const String abc("a/b/c");
    EXPECT_EQ(String::npos, abc.find('x'));
    EXPECT_EQ(0xFFFFFFFFu, String().find('a'));
    EXPECT_EQ(1u, abc.find('/'));
    EXPECT_EQ(3u, abc.rfind('/'));
    EXPECT_EQ(String::npos, String().rfind('/'));

    struct Case {
        const char* name;
        const char* needle;
        unsigned int start;
        unsigned int expected;
    };
    const Case cases[] = {
        {"from the start", "/c", 0, 3},
        {"from a later start", "/", 2, 3},
        {"start at the end", "c", 5, String::npos},
        {"needle longer than the rest", "b/c", 3, String::npos},
        {"empty needle at start", "", 2, 2},
        {"not there", "cc", 0, String::npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, abc.find(String(c.needle), c.start)) << c.name;
    }

    EXPECT_STREQ("b/c", abc.substr(2).c_str());
    EXPECT_STREQ("b", abc.substr(2, 1).c_str());
    EXPECT_STREQ("c", abc.substr(4, 100).c_str()); // clipped to the text
    EXPECT_STREQ("", abc.substr(9).c_str());
    EXPECT_STREQ("", abc.substr(9, 2).c_str());
}

std::vector<std::string> split(const char* text, const char* separator)
{
    SinglyLinkedList<String> list;
    list.Append(String("stale"));
    String(text).Split(String(separator), list);
    std::vector<std::string> out;
    for (auto* node = list.GetHead(); node != nullptr; node = node->next) {
        out.push_back(node->element.c_str());
    }
    EXPECT_EQ(static_cast<int>(out.size()), list.GetCount());
    return out;
}

TEST(TolvaneString, SplitTable)
{
    using V = std::vector<std::string>;
    EXPECT_EQ((V{"a", "b"}), split("a,b", ","));
    EXPECT_EQ((V{"a", "", "b"}), split("a,,b", ","));
    EXPECT_EQ((V{"a", ""}), split("a,", ","));
    EXPECT_EQ((V{"", "a"}), split(",a", ","));
    EXPECT_EQ((V{""}), split("", ","));
    EXPECT_EQ((V{"x"}), split("x", "xx"));
    EXPECT_EQ((V{"a,b"}), split("a,b", ""));
    EXPECT_EQ((V{"Pelko Root", "Gain", "x"}), split("Pelko Root//Gain//x", "//"));
}

TEST(TolvaneString, JoinsAndConcatenations)
{
    SinglyLinkedList<String> list;
    EXPECT_STREQ("", String(list, String("/")).c_str());
    list.Append(String("a"));
    list.Append(String("b"));
    EXPECT_STREQ("a/b", String(list, String("/")).c_str());
    EXPECT_STREQ("x, y", String(std::vector<String>{String("x"), String("y")}, String(", ")).c_str());
    EXPECT_STREQ("", String(std::vector<String>{}, String(",")).c_str());

    EXPECT_STREQ("ab", String(String("a"), "b").c_str());
    EXPECT_STREQ("ab", String("a", String("b")).c_str());
    EXPECT_STREQ("ab", String("a", "b").c_str());
    EXPECT_STREQ("abc", String(String("a"), String("b"), String("c")).c_str());
    const String cut("abc", 2);
    EXPECT_STREQ("ab", cut.c_str());
    const String stopped("a\0bc", 4); // stops at the 0 byte, keeps the length
    EXPECT_STREQ("a", stopped.c_str());
    EXPECT_EQ(4u, stopped.length());

    std::ostringstream os;
    os.width(5);
    os.fill('.');
    os << String("ab");
    EXPECT_EQ("...ab", os.str());
}

TEST(TolvaneString, NamesUnitsAndOrder)
{
    struct Case {
        const char* text;
        bool legal;
    };
    const Case cases[] = {{"gain2", true}, {"gain*2", false}, {"", false},    {"a/b", false}, {"{x}", false},
                          {"a#", false},   {"a$", false},     {"a&b", false}, {"<a>", false}, {"Input Gain", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.legal, String(c.text).IsLegalName()) << c.text;
    }
    const std::string sixtyFour(64, 'n');
    EXPECT_FALSE(String(sixtyFour.c_str()).IsLegalName());
    EXPECT_TRUE(String(sixtyFour.substr(1).c_str()).IsLegalName());
    EXPECT_FALSE(String(sixtyFour.c_str()).IsLegalUnits());
    EXPECT_TRUE(String("").IsLegalUnits());
    EXPECT_STREQ("/*<>&$#{}", String::IllegalNameCharacters().c_str());

    EXPECT_TRUE(String("abc") < String("abd"));
    EXPECT_FALSE(String("abc") < String("abc"));
    EXPECT_TRUE("abc" == String("abc"));
    EXPECT_FALSE("ab" == String("abc"));
    EXPECT_TRUE(String("x").value() != String("y").value());
    EXPECT_TRUE(String("x").value() == String("x").value());
}

TEST(TolvaneString, ValuesAreSharedAndFreedWithTheLastReference)
{
    const MemStatsTable before = GetMemStats();
    {
        String a("shared text");
        String b(a);
        EXPECT_EQ(a.c_str(), b.c_str()); // one value
        String c("other");
        c = a;
        const String& same = c;
        c = same; // self-assignment keeps the value
        EXPECT_STREQ("shared text", c.c_str());
        const MemStatsTable during = GetMemStats();
        EXPECT_EQ(before[kAllocStringVal].outstanding + 1, during[kAllocStringVal].outstanding);
        EXPECT_EQ(before[kAllocStringText].outstanding + 1, during[kAllocStringText].outstanding);
        EXPECT_EQ(before[kAllocStringText].total + 12 + 6, during[kAllocStringText].total);
    }
    const MemStatsTable after = GetMemStats();
    EXPECT_EQ(before[kAllocStringVal].outstanding, after[kAllocStringVal].outstanding);
    EXPECT_EQ(before[kAllocStringText].outstanding, after[kAllocStringText].outstanding);

    // The empty value is shared and never freed.
    String e1, e2;
    EXPECT_EQ(e1.c_str(), e2.c_str());
    EXPECT_EQ(after[kAllocStringVal].outstanding, GetMemStats()[kAllocStringVal].outstanding);
}

TEST(MemStats, CountsPerTypeWithUnknownTypesUnderZero)
{
    const MemStatsTable before = GetMemStats();
    void* p = smalloc(1000, static_cast<eAllocType>(40));
    MemStatsTable now = GetMemStats();
    EXPECT_EQ(before[0].outstanding + 1, now[0].outstanding);
    EXPECT_EQ(before[0].total + 1000, now[0].total);
    EXPECT_GE(now[0].largest, 1000u);
    sfree(p, static_cast<eAllocType>(40));
    now = GetMemStats();
    EXPECT_EQ(before[0].outstanding, now[0].outstanding);
    EXPECT_EQ(before[0].total + 1000, now[0].total); // totals never shrink

    int* array = new (kAllocArray) int[4];
    EXPECT_EQ(before[kAllocArray].outstanding + 1, GetMemStats()[kAllocArray].outstanding);
    operator delete[](array, kAllocArray);
    incrementAllocType(24, kAllocStringVectors);
    EXPECT_EQ(before[kAllocStringVectors].outstanding + 1, GetMemStats()[kAllocStringVectors].outstanding);
    decrementAllocType(kAllocStringVectors);
    EXPECT_EQ(before[kAllocStringVectors].outstanding, GetMemStats()[kAllocStringVectors].outstanding);
    EXPECT_EQ(before[kAllocArray].outstanding, GetMemStats()[kAllocArray].outstanding);
}

TEST(MemStats, ListNodesAreCounted)
{
    const int before = GetMemStats()[kAllocListNode].outstanding;
    {
        SinglyLinkedList<String> list;
        list.Append(String("a"));
        list.Append(String("b"));
        EXPECT_EQ(before + 2, GetMemStats()[kAllocListNode].outstanding);
    }
    EXPECT_EQ(before, GetMemStats()[kAllocListNode].outstanding);
}

} // namespace
} // namespace Tolvane
