/*
 * Feeds single lines to tokenise and compares the words it appends to a vector. The table test
 * starts each case from an empty vector through split, and the last test starts from one that
 * already holds a word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Tokenise.h"

namespace {

using Words = std::vector<std::string>;

struct TokeniseCase {
    const char* name;
    // A std::string rather than a C string, so that a line can hold a NUL; the case that does so
    // passes its length of 6 explicitly.
    std::string line;
    Words expected;
};

Words split(const std::string& line)
{
    Words words;
    tokenise(line, words);
    return words;
}

TEST(Tokenise, SplitsLinesAsTheConsoleReadsThem)
{
    // A quote right behind a word ends that word and becomes the first character of the next, yet
    // it still groups: ab"c d" gives ab and "c d with its space.
    const TokeniseCase cases[] = {
        {"empty line", "", {}},
        {"white space only", " \t\r\a\b\v\f ", {}},
        {"one word", "getid", {"getid"}},
        {"tab and carriage return separate", "a\tb\rc", {"a", "b", "c"}},
        {"line end ignored", "param x get\r\n", {"param", "x", "get"}},
        {"double-quoted word", "module \"a b/c\" params", {"module", "a b/c", "params"}},
        {"single-quoted word", "module 'a b/c' params", {"module", "a b/c", "params"}},
        {"single quote inside double", "\"it's\"", {"it's"}},
        {"double quote inside single", "'say \"hi\"'", {"say \"hi\""}},
        {"empty quotes give an empty word", "\"\" x", {"", "x"}},
        {"quote after a word keeps the quote", "ab\"c d\"", {"ab", "\"c d"}},
        {"single quote after a word keeps it", "ab'c d'", {"ab", "'c d"}},
        {"closing quote ends the word", "\"ab\"cd", {"ab", "cd"}},
        {"unterminated quote dropped", "x \"abc", {"x"}},
        {"unterminated single quote dropped", "x 'abc", {"x"}},
        {"line feed ends the line", "a\nb", {"a"}},
        {"line feed inside quotes drops the word", "x \"a\nb\" c", {"x"}},
        {"backslash is a word character", "a\\ b", {"a\\", "b"}},
        {"NUL and high bytes are word characters",
         std::string("a\0b \xC3\xA9", 6),
         {std::string("a\0b", 3), "\xC3\xA9"}},
    };
    for (const TokeniseCase& c : cases)
        EXPECT_EQ(c.expected, split(c.line)) << c.name;
}

TEST(Tokenise, AppendsBehindWordsAlreadyThere)
{
    Words words{"first"};
    tokenise("a b", words);
    EXPECT_EQ((Words{"first", "a", "b"}), words);
}

} // namespace
