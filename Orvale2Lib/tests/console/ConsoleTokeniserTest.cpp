// The console's tokeniser, path splitter and argument quoting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Console.h"
#include "exceptions/Exceptions.h"

namespace OV2::test {
namespace {

// Runs the tokeniser and copies each token out as its own string. The tokens only point into the
// line, so the copies are made while the caller's line is still alive, and the result can outlive
// it.
std::vector<std::string> tokeniserTokens(const PyxString& line)
{
    std::vector<ConsoleString> tokens;
    Console::tokenise(line, tokens);
    std::vector<std::string> out;
    for (const ConsoleString& token : tokens)
        out.push_back(token.toString());
    return out;
}

TEST(ConsoleTokeniser, Table)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        // A std::string rather than a char pointer, so that the NUL row can give its length of 5
        // and keep the bytes after the zero.
        std::string line;
        V expected;
    };
    // A quoted token counts only once its quote is closed on the same line, otherwise it is
    // dropped while the tokens before it stay. A quote also ends a word without a space: abc"def"
    // splits after abc, and the second token keeps its opening quote. In don't stop, the
    // apostrophe ends don and the rest never finds a closing quote.
    const Case cases[] = {
        {"empty", "", V{}},
        {"whitespace only", " \t\r\v\f\a\b", V{}},
        {"words", "set a b\n", V{"set", "a", "b"}},
        {"double quotes keep spaces", "set \"\\\\V\\Amp Out\\SV\\Gain\" \"-3 dB\"\n",
         V{"set", "\\\\V\\Amp Out\\SV\\Gain", "-3 dB"}},
        {"empty double quotes", "set a \"\"\n", V{"set", "a", ""}},
        {"single quotes group", "set 'a b' 'say \"hi\"'", V{"set", "a b", "say \"hi\""}},
        {"apostrophe inside double quotes", "x \"it's\"", V{"x", "it's"}},
        {"unterminated quote dropped", "set a \"b c", V{"set", "a"}},
        {"line feed inside quote drops it", "set a \"b\nc\"", V{"set", "a"}},
        {"text after line feed ignored", "get a\nset b c\n", V{"get", "a"}},
        {"CR LF like LF", "get a\r\n", V{"get", "a"}},
        {"CR inside a line is whitespace", "get\ra", V{"get", "a"}},
        {"quote after word keeps opening quote", "abc\"def\" g", V{"abc", "\"def", "g"}},
        {"apostrophe in word drops the rest", "don't stop", V{"don"}},
        {"high bytes are word bytes", "set \xC3\xA9t\xE9 \x80\xFF", V{"set", "\xC3\xA9t\xE9", "\x80\xFF"}},
        {"NUL is a word byte", std::string("a\0b c", 5), V{std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, tokeniserTokens(c.line)) << c.name;
}

TEST(ConsoleTokeniser, TokensAreViewsOnTheLine)
{
    // Needs a name and must outlive the tokens, because they hold its address.
    const PyxString line("get \"\\\\V\" f");
    std::vector<ConsoleString> tokens;
    Console::tokenise(line, tokens);
    ASSERT_EQ(3u, tokens.size());
    EXPECT_EQ(&line, tokens[1].text);
    // The opening quote sits at index 4, so the view starts at 5 and covers the three characters
    // up to the closing quote at 8.
    EXPECT_EQ(5u, tokens[1].start);
    EXPECT_EQ(3u, tokens[1].length);
    EXPECT_TRUE(tokens[1] == PyxString("\\\\V"));
    EXPECT_FALSE(tokens[1] == PyxString("\\\\V\\"));
    // A view without a line differs even from an empty string, and getString then leaves its
    // target as it was.
    EXPECT_FALSE(ConsoleString() == PyxString());
    PyxString unchanged("keep");
    ConsoleString().getString(unchanged);
    EXPECT_EQ("keep", unchanged);
    // A view past the end of its line is clamped.
    EXPECT_TRUE(ConsoleString(&line, 10, 99) == PyxString("f"));
}

TEST(ConsolePathParts, Table)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* path;
        V expected;
    };
    // A leading double backslash is kept as a part of its own. Further in, it yields an empty part
    // between its neighbours, while a single trailing backslash adds none.
    const Case cases[] = {
        {"\\\\", V{"\\\\"}},
        {"\\\\V\\Amp", V{"\\\\", "V", "Amp"}},
        {"Amp\\SV", V{"Amp", "SV"}},
        {"a\\\\b", V{"a", "", "b"}},
        {"a\\", V{"a"}},
        {"..\\..\\x", V{"..", "..", "x"}},
        {"", V{}},
    };
    for (const Case& c : cases) {
        const PyxString line(c.path);
        std::vector<ConsoleString> parts;
        std::vector<std::string> got;
        Console::splitPath(ConsoleString(&line, 0, static_cast<uint32_t>(line.size())), parts);
        for (const ConsoleString& part : parts)
            got.push_back(part.toString());
        EXPECT_EQ(c.expected, got) << c.path;
    }
}

TEST(ConsoleQuoting, Table)
{
    struct Case {
        const char* value;
        const char* quoted; // null: refused
    };
    // Double quotes are the normal form and single quotes serve values that contain a double
    // quote. A value with both kinds, or with a line break, has no form that would survive the
    // tokeniser.
    const Case cases[] = {
        {"-3", "\"-3\""},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"it's", "\"it's\""},
        {"say \"hi\"", "'say \"hi\"'"},
        {"both ' and \"", nullptr},
        {"line\nfeed", nullptr},
        {"carriage\rreturn", nullptr},
    };
    for (const Case& c : cases) {
        if (c.quoted == nullptr) {
            EXPECT_THROW(Console::quoteArgument(c.value), ConsoleException) << c.value;
            // A refused value has no quoted text to compare, and c.quoted is null here.
            continue;
        }
        const PyxString quoted = Console::quoteArgument(c.value);
        EXPECT_EQ(c.quoted, quoted);
        // The quoted value comes back from the tokeniser as one token, unchanged.
        EXPECT_EQ(std::vector<std::string>({"set", "p", c.value}), tokeniserTokens("set p " + quoted + "\n")) << c.value;
    }
}

} // namespace
} // namespace OV2::test
