/*
 * Feeds lines of words to a command tree and checks the returned code, the callbacks that ran and
 * the text written to the tree's stream and to standard error. The fixture binds its handlers to
 * one Target, whose methods append a line to calls, and run() empties both records before each
 * line so that every result stands alone. The remaining tests use the parts directly: handlers
 * without a tree, word converters, number formatting, line wrapping and the help page. Expected
 * texts are compared character by character, trailing spaces included.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "args/ArgConverter.h"
#include "args/CompoundArgHandler.h"
#include "args/SoftWrap.h"
#include "args/ToString.h"
#include "args/TypedArgHandler.h"
#include "tests/console/StandardErrorCapture.h"

namespace {

using Words = std::vector<std::string>;

// The object a command tree drives: every callback records what it got.
struct Target {
    IArgHandler::Code Path(const std::string& path)
    {
        calls.push_back("path " + path);
        return IArgHandler::Ok;
    }
    IArgHandler::Code At(const int& row, const int& column)
    {
        calls.push_back("at " + std::to_string(row) + " " + std::to_string(column));
        return IArgHandler::Ok;
    }
    IArgHandler::Code Set(const float& value)
    {
        // A stream writes 2.5 as "2.5", where std::to_string would give "2.500000".
        std::ostringstream s;
        s << "set " << value;
        calls.push_back(s.str());
        return IArgHandler::Ok;
    }
    IArgHandler::Code Tick(const int& n)
    {
        calls.push_back("tick " + std::to_string(n));
        // A negative number returns the raw code 2, which lets a test see that a handler's own
        // code comes back from the tree unchanged.
        return n < 0 ? static_cast<IArgHandler::Code>(2) : IArgHandler::Ok;
    }
    IArgHandler::Code Get()
    {
        calls.push_back("get");
        return IArgHandler::Ok;
    }
    IArgHandler::Code Help()
    {
        calls.push_back("help");
        // Stop ends the line without a hint, unlike Fail below.
        return IArgHandler::Stop;
    }
    IArgHandler::Code Refuse()
    {
        calls.push_back("refuse");
        return IArgHandler::Fail;
    }
    std::vector<std::string> calls;
};

// Sets up a tree with labels that have a terse form and labels that don't, with zero, one and two
// arguments, and with callbacks that succeed, stop or fail. The order of the Add calls matters: it
// decides the layout of the help page and which handler an empty word selects.
class CommandTreeTest : public testing::Test {
protected:
    CommandTreeTest() : root("tool", "", "[context] [command]", "tool drives a target.", out)
    {
        // Handlers added after a topic are listed under it on the help page, until the next topic.
        root.AddHelpTopic("Context");
        // The first handler with an empty terse label, so an empty word on the line picks this one
        // and not "at" or "set".
        root.AddArgHandler(
            new StringArgHandler<Target>("module", "", "\"path\"", "Pick a module.", &target, &Target::Path));
        root.AddArgHandler(
            new TwoIntArgHandler<Target>("at", "", "<row> <col>", "Pick an element.", &target, &Target::At));
        root.AddHelpTopic("Commands");
        root.AddArgHandler(new FloatArgHandler<Target>("set", "", "<value>", "Set it.", &target, &Target::Set));
        // The description is left empty to show how the help page lays out a command without one.
        root.AddArgHandler(new IntArgHandler<Target>("ticktext", "tt", "<n>", "", &target, &Target::Tick));
        root.AddArgHandler(new FlagArgHandler<Target>("get", "g", "Read it.", &target, &Target::Get));
        root.AddArgHandler(new FlagArgHandler<Target>("refuse", "", "Always fails.", &target, &Target::Refuse));
        // A help handler works as an ordinary command and also lends its label to the hint printed
        // after failures.
        root.AddHelpHandler(new FlagArgHandler<Target>("--help", "-h", "Help.", &target, &Target::Help));
    }

    // Clears what the previous line left behind, then returns the tree's code. A test may
    // therefore call it repeatedly and read out and target.calls after each call.
    IArgHandler::Code run(const Words& words)
    {
        out.str("");
        target.calls.clear();
        return root.Handle(words);
    }

    // Declared before root because root's constructor receives out and the handlers get the
    // address of target. Members are built in this order and destroyed in reverse, so both exist
    // for as long as the tree does.
    std::ostringstream out;
    Target target;
    CompoundArgHandler root;
};

// Made of the root's label "tool" and the help handler's label "--help"; a change to either in the
// fixture has to be repeated here.
const std::string kHint = "Try: 'tool --help' for more information.\n";

// One line of words with everything it should cause. The name appears in failure messages, since
// all cases share one loop.
struct LineCase {
    const char* name;
    Words words;
    IArgHandler::Code code;
    std::vector<std::string> calls;
    std::string output;
    std::string standardError;
};

// Covers how a line is consumed: a label takes the number of words its handler needs, and the next
// word is a label again. In the second case "at" takes "1" and "2", so "get" is the next command.
TEST_F(CommandTreeTest, WalksTheWordsOfALine)
{
    // Commands that ran before a failing word stay done: "get set" still records "get". A missing
    // argument is reported without the hint, and its message counts all the words the handler
    // takes, so "at 3" speaks of 2. Conversion errors go to standard error while their hint goes
    // to the tree's stream, which is why each case has two expected texts.
    const LineCase cases[] = {
        {"empty line", {}, IArgHandler::Ok, {}, "", ""},
        {"words in order",
         {"module", "a b", "at", "1", "2", "get"},
         IArgHandler::Ok,
         {"path a b", "at 1 2", "get"},
         "",
         ""},
        {"terse label", {"g", "tt", "3"}, IArgHandler::Ok, {"get", "tick 3"}, "", ""},
        {"matching is exact", {"MODULE"}, IArgHandler::Fail, {}, "error: unrecognized argument MODULE\n" + kHint, ""},
        {"no prefix matching", {"mod", "x"}, IArgHandler::Fail, {}, "error: unrecognized argument mod\n" + kHint, ""},
        {"an empty word selects the first empty terse label", {"", "p"}, IArgHandler::Ok, {"path p"}, "", ""},
        {"missing arguments, no hint",
         {"at", "3"},
         IArgHandler::Fail,
         {},
         "error: at requires 2 additional arguments.\n",
         ""},
        {"one missing argument",
         {"get", "set"},
         IArgHandler::Fail,
         {"get"},
         "error: set requires 1 additional argument.\n",
         ""},
        {"conversion failure goes to standard error",
         {"at", "3", "x"},
         IArgHandler::Fail,
         {},
         kHint,
         "error: at could not convert 'x' to the required type.\n"},
        {"first bad word of two is named",
         {"at", "y", "x"},
         IArgHandler::Fail,
         {},
         kHint,
         "error: at could not convert 'y' to the required type.\n"},
        {"stop ends the line quietly", {"-h", "get"}, IArgHandler::Stop, {"help"}, "", ""},
        {"a failure stops the line", {"get", "refuse", "get"}, IArgHandler::Fail, {"get", "refuse"}, kHint, ""},
        {"other codes pass on with the hint",
         {"tt", "-1", "get"},
         static_cast<IArgHandler::Code>(2),
         {"tick -1"},
         kHint,
         ""},
    };
    for (const LineCase& c : cases) {
        // A new capture for each case, created before the line runs, so that text() holds only
        // what this line wrote.
        StandardErrorCapture standardError;
        EXPECT_EQ(c.code, run(c.words)) << c.name;
        EXPECT_EQ(c.calls, target.calls) << c.name;
        EXPECT_EQ(c.output, out.str()) << c.name;
        EXPECT_EQ(c.standardError, standardError.text()) << c.name;
    }
}

// Both forms of a label find the handler. The empty word matches the first empty terse label, that
// of "module", and "Get" matches nothing because case counts.
TEST_F(CommandTreeTest, FindsHandlersByLabelThenTerseLabel)
{
    EXPECT_EQ("ticktext", root.GetArgHandler("tt")->GetLabel());
    EXPECT_EQ("module", root.GetArgHandler("")->GetLabel());
    EXPECT_TRUE(root.CanHandle("-h"));
    EXPECT_FALSE(root.CanHandle("Get"));
}

// The help handler added last gives its name to the hint; "--help" from the fixture still runs and
// stops the line.
TEST_F(CommandTreeTest, LaterHelpHandlerIsNamedInTheHint)
{
    root.AddHelpHandler(new FlagArgHandler<Target>("--usage", "", "Usage.", &target, &Target::Help));
    EXPECT_EQ(IArgHandler::Fail, run({"nope"}));
    EXPECT_EQ("error: unrecognized argument nope\nTry: 'tool --usage' for more information.\n", out.str());
    EXPECT_EQ(IArgHandler::Stop, run({"--help"})) << "the earlier help handler stays a command";
}

// Words that match no label go to the default handler, each as its single argument, while known
// labels between them still reach their own handlers. Here "a" and "b" become paths and "get" runs
// as usual.
TEST_F(CommandTreeTest, DefaultHandlerTakesUnknownWordsOneByOne)
{
    root.AddDefaultHandler(new StringArgHandler<Target>("rest", "", "", "", &target, &Target::Path));
    EXPECT_EQ(IArgHandler::Ok, run({"a", "get", "b"}));
    EXPECT_EQ((std::vector<std::string>{"path a", "get", "path b"}), target.calls);

    StandardErrorCapture standardError;
    // The second default handler takes the place of the first. A flag accepts no words, so being
    // given "a" makes it fail, with its message on standard error and the hint on the tree's
    // stream.
    root.AddDefaultHandler(new FlagArgHandler<Target>("flag", "", "", &target, &Target::Get));
    EXPECT_EQ(IArgHandler::Fail, run({"a"}));
    EXPECT_EQ("error: flag takes no arguments.\n", standardError.text());
    EXPECT_EQ(kHint, out.str());
}

// A tree can be a handler inside another tree. After "sub" the remaining words are handled as a
// line of the inner tree, where "module" again takes one word and "get" none.
TEST_F(CommandTreeTest, NestedTreeTakesTheRestOfTheLine)
{
    std::ostringstream innerOut;
    auto* inner = new CompoundArgHandler("sub", "", "", "", innerOut);
    inner->AddArgHandler(new FlagArgHandler<Target>("get", "", "", &target, &Target::Get));
    inner->AddArgHandler(new StringArgHandler<Target>("module", "", "", "", &target, &Target::Path));
    root.AddArgHandler(inner);
    EXPECT_EQ(IArgHandler::Ok, run({"sub", "module", "m", "get"}));
    EXPECT_EQ((std::vector<std::string>{"path m", "get"}), target.calls);
    // With nothing left after "sub", the inner tree handles an empty line, which is Ok just as it
    // is for the root.
    EXPECT_EQ(IArgHandler::Ok, run({"sub"}));
}

// Calls the handlers without a tree, so the handlers have to check the word count themselves. They
// do so before converting or calling back, and calls stays empty.
TEST(TypedArgHandler, ChecksTheNumberOfWordsItIsGiven)
{
    Target target;
    StandardErrorCapture standardError;
    IntArgHandler<Target> one("tick", "", "", "", &target, &Target::Tick);
    TwoIntArgHandler<Target> two("at", "", "", "", &target, &Target::At);
    EXPECT_EQ(IArgHandler::Fail, one.Handle({}));
    EXPECT_EQ(IArgHandler::Fail, two.Handle({"1"}));
    EXPECT_EQ(1, one.GetNumRequiredArgs());
    EXPECT_EQ(2, two.GetNumRequiredArgs());
    EXPECT_EQ("error: tick requires exactly one argument.\nerror: at requires exactly two arguments.\n",
              standardError.text());
    EXPECT_TRUE(target.calls.empty());
}

// Conversion reads a number from the start of the word and ignores what follows it, but fails if
// no number can be read or if it doesn't fit the type.
TEST(TypedArgConverter, ReadsWordsLikeAStringStream)
{
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    // Leading spaces are skipped and "12abc" gives 12. Only a lower-case prefix selects
    // hexadecimal: "0x1f" is 31, while "0X1f" stops after its first digit and gives 0. "0x" alone
    // fails, and so does one step beyond either end of the int range.
    const IntCase ints[] = {
        {"42", true, 42},         {"-12", true, -12},
        {"  7", true, 7},         {"0x1f", true, 31},
        {"0X1f", true, 0},        {"12abc", true, 12},
        {"abc", false, 0},        {"0x", false, 0},
        {"", false, 0},           {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483649", false, 0},
    };
    TypedArgConverter<int> intConverter;
    for (const IntCase& c : ints) {
        // Starts from a number no case expects, so a conversion that reports success without
        // writing the result is noticed.
        int value = -99;
        EXPECT_EQ(c.ok, intConverter.Convert(c.text, &value)) << c.text;
        // CanConvert has to give the same answer as Convert for the same word.
        EXPECT_EQ(c.ok, intConverter.CanConvert(c.text)) << c.text;
        // What value holds after a failed conversion is left open.
        if (c.ok) {
            EXPECT_EQ(c.value, value) << c.text;
        }
    }

    struct FloatCase {
        const char* text;
        bool ok;
        float value;
    };
    // The same rules for floats: "1.5volts" gives 1.5, and 1e60 fails because the largest float is
    // about 3.4e38.
    const FloatCase floats[] = {
        {"2.5e3", true, 2500.0f}, {"1.5volts", true, 1.5f}, {"-0.25", true, -0.25f},
        {"x1", false, 0.0f},      {"1e60", false, 0.0f},
    };
    TypedArgConverter<float> floatConverter;
    for (const FloatCase& c : floats) {
        float value = -99.0f;
        EXPECT_EQ(c.ok, floatConverter.Convert(c.text, &value)) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(c.value, value) << c.text;
        }
    }

    // Text is taken whole, even when empty or with a space in it, where reading a word from a
    // stream would stop at the space.
    TypedArgConverter<std::string> textConverter;
    std::string word;
    EXPECT_TRUE(textConverter.CanConvert(""));
    EXPECT_TRUE(textConverter.Convert("any thing", &word));
    EXPECT_EQ("any thing", word);
}

// 1.5 and -0.25 are exact in binary, so the ten decimals show no rounding. Integers get no
// decimals.
TEST(ToString, WritesFixedTenDecimals)
{
    EXPECT_EQ("0.0000000000", ToString<float>(0.0f));
    EXPECT_EQ("1.5000000000", ToString<float>(1.5f));
    EXPECT_EQ("-0.2500000000", ToString<float>(-0.25f));
    EXPECT_EQ("7", ToString<int>(7));
    EXPECT_EQ("-12", ToString<int>(-12));
}

// GetSoftWrapLine returns the next line and removes it from the text it is given, so repeated
// calls walk through the whole text.
TEST(SoftWrap, CutsLinesAtLineFeedsSpacesOrHard)
{
    struct Case {
        const char* name;
        std::string text;
        uint32_t width;
        std::vector<std::string> lines;
    };
    // Trace of the first case: width 5 covers "abc d", the cut falls on the space, the space is
    // dropped and "def ghi" remains. A space directly behind a full line is dropped too, so "abcde
    // fg" continues with "fg". Without a space the cut falls at the width, and width 0 still takes
    // one character so that the text gets shorter.
    const Case cases[] = {
        {"at spaces", "abc def ghi", 5, {"abc", "def", "ghi"}},
        {"hard cut", "abcdefgh", 3, {"abc", "def", "gh"}},
        {"at a line feed", "ab\ncd", 10, {"ab", "cd"}},
        {"a space right at the width", "abcde fg", 5, {"abcde", "fg"}},
        {"a line feed past the width", "abc def\nx", 4, {"abc", "def", "x"}},
        {"tabs are not break points", "a\tb\tc", 3, {"a\tb", "\tc"}},
        {"width zero still ends", "ab", 0, {"a", "b"}},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        std::vector<std::string> lines;
        // The limit of 10 lines ends the loop even if the text stops shrinking; the comparison
        // then fails instead of the test hanging.
        while (!text.empty() && lines.size() < 10)
            lines.push_back(GetSoftWrapLine(text, c.width));
        EXPECT_EQ(c.lines, lines) << c.name;
    }
    // The first line gets one prefix and later lines the other, with no line feed at the end. An
    // empty text still yields the first prefix.
    EXPECT_EQ("> one\n. two", SoftWrap("one two", 4, 0, "> ", ". "));
    EXPECT_EQ("  ", SoftWrap("", 10, 10, "  ", "x"));
}

// Each topic is underlined with as many dashes as it has letters, and "(or g)" appears only where
// there is a terse label. The empty description of "ticktext" still produces its line of eight
// spaces, and "usage: " ends in a space.
TEST_F(CommandTreeTest, LaysOutTheHelpPage)
{
    const std::string expected = "\n"
                                 "tool\n"
                                 "    tool drives a target.\n"
                                 "\n"
                                 "usage: \n"
                                 "    tool [context] [command]\n"
                                 "\n"
                                 "Context\n"
                                 "-------\n"
                                 "\n"
                                 "    module \"path\"\n"
                                 "        Pick a module.\n"
                                 "\n"
                                 "    at <row> <col>\n"
                                 "        Pick an element.\n"
                                 "\n"
                                 "Commands\n"
                                 "--------\n"
                                 "\n"
                                 "    set <value>\n"
                                 "        Set it.\n"
                                 "\n"
                                 "    ticktext <n> (or tt <n>)\n"
                                 "        \n"
                                 "\n"
                                 "    get (or g)\n"
                                 "        Read it.\n"
                                 "\n"
                                 "    refuse\n"
                                 "        Always fails.\n"
                                 "\n"
                                 "    --help (or -h)\n"
                                 "        Help.\n"
                                 "\n";
    EXPECT_EQ(expected, root.GetHelp());
}

// Shows that the indentation counts towards the page width. Up to "eleven" the words take 55
// characters, 59 with the indent of 4, and fit. Under a handler the indent is 8, which would make
// 63, so "eleven" moves to the next line.
TEST(CompoundArgHandler, WrapsParagraphsExamplesAndDescriptionsToThePage)
{
    std::ostringstream out;
    Target target;
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    CompoundArgHandler root("r", "", "", words, out);
    root.AddHelpText(words);
    // The text ends in a backslash and the letter n, two characters that the page shows as they
    // are instead of breaking the line.
    root.AddHelpExample("rc: <payload>\\n");
    root.AddArgHandler(new FlagArgHandler<Target>("get", "", words, &target, &Target::Get));
    EXPECT_EQ("\n"
              "r\n"
              "    one two three four five six seven eight nine ten eleven\n"
              "    twelve\n"
              "\n"
              "usage: \n"
              "    r \n"
              "\n"
              "    one two three four five six seven eight nine ten eleven\n"
              "    twelve\n"
              "\n"
              "        rc: <payload>\\n\n"
              "\n"
              "    get\n"
              "        one two three four five six seven eight nine ten\n"
              "        eleven twelve\n"
              "\n",
              root.GetHelp());
}

} // namespace
