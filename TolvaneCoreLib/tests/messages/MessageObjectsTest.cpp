/*
 * Checks that a text line is split into command, target and value, and that a message built from
 * its parts writes the expected line. The parsing tests call Parse first and read the getters
 * afterwards, and most also compare what Parse prints to stdout. NQMessage lines put target and
 * value in quotes, while GroupStringCommand lines use bare words with a group number after the
 * command. Both share the same command values, and one test feeds a written line back to the
 * parser to tie the two directions together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "messages/GroupStringCommand.h"
#include "messages/NQMessage.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// One input line with what Parse must leave behind. The table rows fill the members by position,
// so a member added in the middle shifts the values after it in each row.
struct ParseCase {
    const char* name;
    std::string line;
    bool parses;
    NQMessage::NQCommand command;
    std::string path, object, sv, svType;
    // Holds one of NumberValue, PercentValue, TextValue or Unparsed. In these rows a line without
    // a value still ends as NumberValue with 0 and an empty string; Unparsed remains where the
    // line did not match at all.
    int valueType;
    float value;
    std::string stringValue;
    std::string printed;
};

TEST(NQMessage, ParsesLinesIntoTheirParts)
{
    // The command and the target are judged separately. The unknown word frob makes Parse return
    // false although path, object and SV are filled, while a target that cannot be split prints a
    // message, leaves its parts empty and still returns true. In the accepted rows the word after
    // the SV name is one character, such as % or f; with abc the whole target is given up, path
    // included.
    const ParseCase cases[] = {
        {"number value with view", R"(set "\\Out1\PEQ\SV\Gain\%" "-3.5")", true, NQMessage::Set, R"(\\Out1)", "PEQ",
         "Gain", "%", NQMessage::NumberValue, -3.5f, "-3.5", ""},
        {"percent value", R"(set "\\Out1\PEQ\SV\Gain" "50%")", true, NQMessage::Set, R"(\\Out1)", "PEQ", "Gain", "",
         NQMessage::PercentValue, 50.0f, "50%", ""},
        {"text value", R"(set "\\Out1\PEQ\SV\Mode" "Bypass on")", true, NQMessage::Set, R"(\\Out1)", "PEQ", "Mode", "",
         NQMessage::TextValue, 0.0f, "Bypass on", ""},
        {"no value", R"(get "\\Out1\PEQ\SV\Gain")", true, NQMessage::Get, R"(\\Out1)", "PEQ", "Gain", "",
         NQMessage::NumberValue, 0.0f, "", ""},
        {"doubled quotes and line end", "setr \"\\\\A\\B\\SV\\C\\f\" \"\"4\"\"\r\n", true, NQMessage::Setr, R"(\\A)",
         "B", "C", "f", NQMessage::NumberValue, 4.0f, "4", ""},
        {"nested path before the object", R"(subr "\\Out1\Xover\Band\SV\Freq")", true, NQMessage::Subr,
         R"(\\Out1\Xover)", "Band", "Freq", "", NQMessage::NumberValue, 0.0f, "", ""},
        {"unknown command word is not valid", R"(frob "\\A\B\SV\C")", false, NQMessage::Invalid, R"(\\A)", "B", "C", "",
         NQMessage::NumberValue, 0.0f, "", ""},
        {"no quoted target", R"(get \\A\B\SV\C)", false, NQMessage::Invalid, "", "", "", "", NQMessage::Unparsed, 0.0f,
         "", "Unable to Parse Message: get \\\\A\\B\\SV\\C\n"},
        {"longer word after the SV", R"(get "\\A\B\SV\C\abc")", true, NQMessage::Get, "", "", "", "",
         NQMessage::NumberValue, 0.0f, "", "Unable to parse Target: \\\\A\\B\\SV\\C\\abc\n"},
        {"target without SV part", R"(asyncget "\\A\B")", true, NQMessage::Asyncget, "", "", "", "",
         NQMessage::NumberValue, 0.0f, "", "Unable to parse Target: \\\\A\\B\n"},
    };
    for (const ParseCase& c : cases) {
        // Puts the row's name into each failure below, which would otherwise show only the shared
        // line of the loop.
        SCOPED_TRACE(c.name);
        NQMessage message(c.line);
        // Starts after construction, so only the output of Parse is compared. The framework allows
        // one stdout capture at a time, so each round has to end its own with GetCapturedStdout.
        CaptureStdout();
        EXPECT_EQ(message.Parse(), c.parses);
        EXPECT_EQ(GetCapturedStdout(), c.printed);
        EXPECT_EQ(message.getCommand(), c.command);
        EXPECT_EQ(message.getPath(), c.path);
        EXPECT_EQ(message.getObject(), c.object);
        EXPECT_EQ(message.getSV(), c.sv);
        EXPECT_EQ(message.getSVType(), c.svType);
        EXPECT_EQ(message.getType(), c.valueType);
        EXPECT_FLOAT_EQ(message.getValue(), c.value);
        EXPECT_EQ(message.getStringCommandValue(), c.stringValue);
    }
}

TEST(NQMessage, CommandWordsMapBothWays)
{
    // Relies on the valid commands having consecutive values from Get up to Invalid; a command
    // placed after Invalid would not be checked here.
    for (int number = NQMessage::Get; number < NQMessage::Invalid; ++number) {
        const auto command = static_cast<NQMessage::NQCommand>(number);
        EXPECT_EQ(NQMessage::StringToNQCommand(NQMessage::NQCommandToString(command)), command);
    }
    EXPECT_EQ(NQMessage::StringToNQCommand("setr"), NQMessage::Setr);
    // Matching is case-sensitive: set is a command, SET is not.
    EXPECT_EQ(NQMessage::StringToNQCommand("SET"), NQMessage::Invalid);
    EXPECT_EQ(NQMessage::StringToNQCommand(""), NQMessage::Invalid);
    EXPECT_EQ(NQMessage::NQCommandToString(NQMessage::Invalid), "");
}

TEST(NQMessage, WritesLines)
{
    // A number appears only in toString(). toStringNoType() drops the value together with the type
    // f, and toStringAT() keeps the type but has no value; the text message further down keeps its
    // value in all three forms.
    const NQMessage number(NQMessage::Set, R"(\\Out1)", "PEQ", "Gain", "f", -3.5f);
    EXPECT_EQ(number.toString(), R"(set "\\Out1\PEQ\SV\Gain\f" "-3.5")");
    EXPECT_EQ(number.toStringNoType(), R"(set "\\Out1\PEQ\SV\Gain")");
    EXPECT_EQ(number.toStringAT(), R"(set "\\Out1\PEQ\AT\Gain\f")");
    // A float is written with at most six significant digits.
    EXPECT_EQ(NQMessage(NQMessage::Bump, R"(\\A)", "B", "C", "", 1234567.0f).toString(),
              R"(bump "\\A\B\SV\C" "1.23457e+06")");
    // Only set and bump carry a number.
    EXPECT_EQ(NQMessage(NQMessage::Get, R"(\\A)", "B", "C", "$", 2.0f).toString(), R"(get "\\A\B\SV\C\$")");

    const NQMessage text(NQMessage::Set, R"(\\Out1)", "PEQ", "Mode", "", std::string("Bypass on"));
    EXPECT_EQ(text.toString(), R"(set "\\Out1\PEQ\SV\Mode" "Bypass on")");
    EXPECT_EQ(text.toStringNoType(), R"(set "\\Out1\PEQ\SV\Mode" "Bypass on")");
    EXPECT_EQ(text.toStringAT(), R"(set "\\Out1\PEQ\AT\Mode" "Bypass on")");
}

TEST(NQMessage, TextValuesStayOneToken)
{
    const auto write = [](const std::string& value) {
        return NQMessage(NQMessage::Set, R"(\\A)", "B", "C", "", value).toString();
    };
    // Double quotes inside the value switch the outer quotes to single ones, and an apostrophe
    // alone leaves them double. A value holding both kinds has no quote left to enclose it, so
    // writing it throws.
    EXPECT_EQ(write("say \"hi\""), R"(set "\\A\B\SV\C" 'say "hi"')");
    EXPECT_EQ(write("it's"), R"(set "\\A\B\SV\C" "it's")");
    EXPECT_THROW(write("it's \"x\""), std::invalid_argument);
    // The line feed would end the first command inside its value, and the rest would read as a
    // second set command for another target.
    EXPECT_THROW(write("a\nset \"\\\\A\\B\\SV\\D\" \"1\""), std::invalid_argument);
    EXPECT_THROW(write("a\r"), std::invalid_argument);
}

TEST(NQMessage, TargetConstructorSplitsTheTargetOnParse)
{
    // The target comes in as one string here, and the value as text, which is why 12 is written
    // back exactly as given.
    NQMessage message(NQMessage::Set, R"(\\Out1\PEQ\SV\Gain\r)", "12");
    EXPECT_TRUE(message.Parse());
    EXPECT_EQ(message.getPath(), R"(\\Out1)");
    EXPECT_EQ(message.getObject(), "PEQ");
    EXPECT_EQ(message.getSV(), "Gain");
    EXPECT_EQ(message.getSVType(), "r");
    EXPECT_EQ(message.getTarget(), R"(\\Out1\PEQ\SV\Gain\r)");
    EXPECT_EQ(message.toString(), R"(set "\\Out1\PEQ\SV\Gain\r" "12")");
}

TEST(NQMessage, WrittenLinesParseBack)
{
    // The parsed message sees nothing but the written text, so its parts cannot come from the
    // first object. 0.25 is exact both as a float and in its short decimal form, so the trip loses
    // nothing.
    NQMessage parsed(NQMessage(NQMessage::Bump, R"(\\Out2)", "Delay", "Time", "f", 0.25f).toString());
    ASSERT_TRUE(parsed.Parse());
    EXPECT_EQ(parsed.getCommand(), NQMessage::Bump);
    EXPECT_EQ(parsed.getPathWithEverything(), R"(\\Out2\Delay\SV\Time\f)");
    EXPECT_FLOAT_EQ(parsed.getValue(), 0.25f);
}

TEST(GroupStringCommand, ParsesGroupLines)
{
    GroupStringCommand full(R"(set 3 \\Out1\PEQ\SV\Gain\f -3.5 GroupOn)");
    CaptureStdout();
    EXPECT_TRUE(full.Parse());
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(full.getCommand(), NQMessage::Set);
    EXPECT_EQ(full.getGroupId(), 3u);
    EXPECT_EQ(full.getPath(), R"(\\Out1)");
    EXPECT_EQ(full.getObject(), "PEQ");
    EXPECT_EQ(full.getSv(), "Gain");
    EXPECT_EQ(full.getSvType(), "f");
    EXPECT_FLOAT_EQ(full.getValue(), -3.5f);
    EXPECT_TRUE(full.isGroupOn());
    EXPECT_EQ(full.toString(), R"(set 3 \\Out1\PEQ\SV\Gain\f -3.5 GroupOn)");

    // Missing words at the end do not make Parse fail: command and group are kept, and the group
    // counts as off. Gain does not become the target either, as the printed message shows nothing
    // after the colon.
    GroupStringCommand noTarget("set 3 Gain");
    CaptureStdout();
    EXPECT_TRUE(noTarget.Parse());
    EXPECT_EQ(GetCapturedStdout(), "Unable to parse Target: \n");
    EXPECT_EQ(noTarget.getGroupId(), 3u);
    EXPECT_EQ(noTarget.getObject(), "");
    EXPECT_EQ(noTarget.getSv(), "");
    EXPECT_FALSE(noTarget.isGroupOn());

    // A true result does not mean that the line held a command; for an empty line only
    // getCommand() shows it.
    GroupStringCommand empty("");
    EXPECT_TRUE(empty.Parse());
    EXPECT_EQ(empty.getCommand(), NQMessage::Invalid);

    // The full line above has five words; a sixth makes Parse return false and print the whole
    // line.
    GroupStringCommand extra(R"(set 3 \\A\B\SV\C 1 GroupOn more)");
    CaptureStdout();
    EXPECT_FALSE(extra.Parse());
    EXPECT_EQ(GetCapturedStdout(), "Unable to Parse Message: set 3 \\\\A\\B\\SV\\C 1 GroupOn more\n");

    GroupStringCommand off(R"(set 1 \\A\B\SV\C 1 GroupOff)");
    EXPECT_TRUE(off.Parse());
    EXPECT_FALSE(off.isGroupOn());
}

TEST(GroupStringCommand, GroupNumberPastThirtyTwoBitsIsHeldNotWrapped)
{
    // 4294967299 would wrap onto group 3.
    GroupStringCommand command(R"(set 4294967299 \\A\B\SV\C 1 GroupOn)");
    EXPECT_TRUE(command.Parse());
    // The number is held at 4294967295, and Parse still returns true, so its result does not tell
    // that the number was out of range.
    EXPECT_EQ(command.getGroupId(), std::numeric_limits<uint32_t>::max());
}

TEST(GroupStringCommand, WritesItsLine)
{
    // The group form shortens numbers to six significant digits as well, and an empty type leaves
    // no backslash after Gain.
    const GroupStringCommand command(NQMessage::Bump, 7, R"(\\Out1)", "PEQ", "Gain", "", 1234567.0f, false);
    EXPECT_EQ(command.toString(), R"(bump 7 \\Out1\PEQ\SV\Gain 1.23457e+06 GroupOff)");
}

} // namespace
