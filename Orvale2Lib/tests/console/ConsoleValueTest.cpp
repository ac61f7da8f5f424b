// Reading, writing and bumping values through the console: every SV aspect,
// SV attributes and object attributes, and the refusal of bad input.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleTestSupport.h"

namespace OV2::test {
namespace {

using ConsoleValues = ConsoleTree;

// Reads one SV through every path suffix. Names are typed relative to the current directory, but a
// reply gives the full path from the root.
TEST_F(ConsoleValues, GetEveryAspect)
{
    auto c = console();
    c->parseCommand("cd V\\Amp\\SV\n");
    // Gain runs from -20 to 20, so -6 lies 14 of 40 above the minimum, which is the 35% expected
    // below. Level is still at 0 in -100 to 100, hence its 50%.
    sv(amp, 1).setValueFromUnits(-6.0, Admin, true);
    // The star suffix lists text, float, percent and raw value in that order. A star in place of
    // the SV name gives a reply with no values, and reading step gives an empty one.
    expectReplies(*c, {
                          {"get Gain\n", "get \"\\\\V\\Amp\\SV\\Gain\" \"-6.0dB\"\n"},
                          {"get Gain\\$\n", "get \"\\\\V\\Amp\\SV\\Gain\\$\" \"-6.0dB\"\n"},
                          {"get Gain\\f\n", "get \"\\\\V\\Amp\\SV\\Gain\\f\" \"-6\"\n"},
                          {"get Gain\\%\n", "get \"\\\\V\\Amp\\SV\\Gain\\%\" \"35%\"\n"},
                          {"get Gain\\r\n", "get \"\\\\V\\Amp\\SV\\Gain\\r\" \"-6\"\n"},
                          {"get Gain\\*\n", "get \"\\\\V\\Amp\\SV\\Gain\\*\" \"-6.0dB\" \"-6\" \"35%\" \"-6\"\n"},
                          {"get Gain\\Min\n", "get \"\\\\V\\Amp\\SV\\Gain\\Min\" \"-20.0dB\"\n"},
                          {"get Gain\\Max\n", "get \"\\\\V\\Amp\\SV\\Gain\\Max\" \"20.0dB\"\n"},
                          {"get Gain\\Enabled\n", "get \"\\\\V\\Amp\\SV\\Gain\\Enabled\" \"true\"\n"},
                          {"get Gain\\step\n", "get \"\\\\V\\Amp\\SV\\Gain\\step\" \"\"\n"},
                          {"get Gain\\Type\n", "get \"\\\\V\\Amp\\SV\\Gain\\Type\" \"Float32\"\n"},
                          {"get Count\\Type\n", "get \"\\\\V\\Amp\\SV\\Count\\Type\" \"UByte\"\n"},
                          {"get Mode\n", "get \"\\\\V\\Amp\\SV\\Mode\" \"Off\"\n"},
                          {"get Level\\%\n", "get \"\\\\V\\Amp\\SV\\Level\\%\" \"50%\"\n"},
                          {"get *\\$\n", "get \"\\\\V\\Amp\\SV\\*\\$\" \n"},
                          // The format argument applies to the text, not to the limits.
                          {"get Gain\\$ .3fU\n", "get \"\\\\V\\Amp\\SV\\Gain\\$\" \"-6.000dB\"\n"},
                          {"get Gain\\Min .3fU\n", "get \"\\\\V\\Amp\\SV\\Gain\\Min\" \"-20.0dB\"\n"},
                          // SV attributes come without quotes, object attributes with.
                          {"get Gain\\AT\\Min\n", "get \"\\\\V\\Amp\\SV\\Gain\\AT\\Min\" -20\n"},
                          {"get Gain\\AT\\Instance_Name\n", "get \"\\\\V\\Amp\\SV\\Gain\\AT\\Instance_Name\" Gain\n"},
                          {"get ..\\AT\\Trim\n", "get \"\\\\V\\Amp\\AT\\Trim\" \"0\"\n"},
                      });
}

// The rows form one sequence on the same tree: each starts from the values the rows before it
// left, so their order can't be changed freely.
TEST_F(ConsoleValues, SetAndBumpEveryAspect)
{
    auto c = console();
    c->parseCommand("cd V\\Amp\\SV\n");
    // Gain goes to -3, then -4, is bumped by 1 to -3, set to 2.5 and bumped by -0.5 to 2. Level at
    // 75% plus 5 gives 80%, which is -100 + 0.8 * 200 = 60. Setting the star suffix stores nothing
    // and answers with the current values, where 2 is 22 of 40, or 55%. That row has to precede
    // the new limits: between -10 and 10 the same value would be 60%. Bumping the raw value or
    // setting the type answers with the path alone.
    expectReplies(*c, {
                          {"set Gain -3\n", "setr \"\\\\V\\Amp\\SV\\Gain\" \"-3.0dB\"\n"},
                          {"set Gain\\$ \"-4 dB\"\n", "setr \"\\\\V\\Amp\\SV\\Gain\\$\" \"-4.0dB\"\n"},
                          {"bump Gain 1\n", "bumpr \"\\\\V\\Amp\\SV\\Gain\" \"-3.0dB\"\n"},
                          {"set Gain\\f 2.5\n", "setr \"\\\\V\\Amp\\SV\\Gain\\f\" \"2.5\"\n"},
                          {"bump Gain\\f -0.5\n", "bumpr \"\\\\V\\Amp\\SV\\Gain\\f\" \"2\"\n"},
                          {"set Level\\% 75\n", "setr \"\\\\V\\Amp\\SV\\Level\\%\" \"75%\"\n"},
                          {"bump Level\\% 5\n", "bumpr \"\\\\V\\Amp\\SV\\Level\\%\" \"80%\"\n"},
                          {"get Level\n", "get \"\\\\V\\Amp\\SV\\Level\" \"60\"\n"},
                          {"set Count\\r 150\n", "setr \"\\\\V\\Amp\\SV\\Count\\r\" \"150\"\n"},
                          {"set Mode On\n", "setr \"\\\\V\\Amp\\SV\\Mode\" \"On\"\n"},
                          {"set Gain\\* 5\n", "setr \"\\\\V\\Amp\\SV\\Gain\\*\" \"2.0dB\" \"2\" \"55%\" \"2\"\n"},
                          {"bump Gain\\r 1\n", "bumpr \"\\\\V\\Amp\\SV\\Gain\\r\"\n"},
                          {"set Gain\\Type Float64\n", "setr \"\\\\V\\Amp\\SV\\Gain\\Type\"\n"},
                          {"set Gain\\Max 10\n", "setr \"\\\\V\\Amp\\SV\\Gain\\Max\" \"10.0dB\"\n"},
                          {"set Gain\\Min -10\n", "setr \"\\\\V\\Amp\\SV\\Gain\\Min\" \"-10.0dB\"\n"},
                          {"set Gain\\AT\\Default 1\n", "setr \"\\\\V\\Amp\\SV\\Gain\\AT\\Default\" 1\n"},
                          {"set ..\\AT\\Trim 4\n", "setr \"\\\\V\\Amp\\AT\\Trim\" \"4\"\n"},
                          {"set Gain\\Enabled false\n", "setr \"\\\\V\\Amp\\SV\\Gain\\Enabled\" \"false\"\n"},
                          {"set Gain\\Enabled true\n", "setr \"\\\\V\\Amp\\SV\\Gain\\Enabled\" \"true\"\n"},
                      });
    // Still the 2 from the float bump, so the star, raw bump, type, limit and default rows left
    // the value alone.
    EXPECT_EQ(2.0, units(amp, 1));
    EXPECT_EQ(-10.0f, sv(amp, 1).getAttributeAsPyxValue(SVBase::ATTRIBUTE_ID_MIN).get<float>());
    // The inner call looks the attribute up by name and its result feeds the outer lookup. Trim is
    // declared as int32_t, so it is read back as that type.
    EXPECT_EQ(4, amp->findAttribute(amp->findAttribute(PyxString("Trim")))->getValueAsPyxValue().get<int32_t>());
}

// A step is relative for set as well as for bump: set with 3 moves Count from 10 to 13 rather than
// to 3, and bump with -5 then gives 8. The replies carry no value, so the SV itself is read after
// each command.
TEST_F(ConsoleValues, StepsMoveWithoutEcho)
{
    auto c = console();
    sv(amp, 4).setValueFromUnits(10, Admin, true);
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Count\\step\"\n", c->parseCommand("set V\\Amp\\SV\\Count\\step 3\n"));
    EXPECT_EQ(13.0, units(amp, 4));
    EXPECT_EQ("bumpr \"\\\\V\\Amp\\SV\\Count\\step\"\n", c->parseCommand("bump V\\Amp\\SV\\Count\\step -5\n"));
    EXPECT_EQ(8.0, units(amp, 4));
}

// Each refused line is answered with the path as it was typed, not the full path that successful
// replies use.
TEST_F(ConsoleValues, BadInputIsRefusedAndChangesNothing)
{
    auto c = console();
    c->parseCommand("cd V\\Amp\\SV\n");
    // Level starts at 0 by default, so 7 makes it visible if a failed parse were stored as 0.
    sv(amp, 3).setValueFromUnits(7.0, Admin, true);
    sv(amp, 4).setValueFromUnits(10.0, Admin, true);
    // Numbers must be used up to their last character, so 12abc fails like plain text. Others
    // parse but don't fit: 1e39 is beyond the float range, and 3000000000 is above the int32_t
    // maximum of 2147483647. For Count, 300 cut to eight bits would become 44, a value inside its
    // limits, so it has to be refused before any narrowing. Enabled takes true and false in lower
    // case and refuses FALSE and 0.
    const std::vector<LineReply> refused = {
        {"set Level\\f ten\n", "error \"Level\\f\"\n"},
        {"set Level\\f 12abc\n", "error \"Level\\f\"\n"},
        {"set Level\\f \"\"\n", "error \"Level\\f\"\n"},
        {"set Level\\f nan\n", "error \"Level\\f\"\n"},
        {"set Level\\% x\n", "error \"Level\\%\"\n"},
        {"bump Level\\f x\n", "error \"Level\\f\"\n"},
        {"set Level\\step 1.5\n", "error \"Level\\step\"\n"},
        {"set Level\\step 99999999999\n", "error \"Level\\step\"\n"},
        {"set Level\\r abc\n", "error \"Level\\r\"\n"},
        {"set Level\\r 1e39\n", "error \"Level\\r\"\n"},
        {"set Count\\r 300\n", "error \"Count\\r\"\n"},
        {"set Count\\r -1\n", "error \"Count\\r\"\n"},
        {"set Count\\r 12abc\n", "error \"Count\\r\"\n"},
        {"set Count\\AT\\Default x\n", "error \"Count\\AT\\Default\"\n"},
        {"set ..\\AT\\Trim x\n", "error \"..\\AT\\Trim\"\n"},
        {"set ..\\AT\\Trim 3000000000\n", "error \"..\\AT\\Trim\"\n"},
        {"set Level\\Enabled FALSE\n", "error \"Level\\Enabled\"\n"},
        {"set Level\\Enabled 0\n", "error \"Level\\Enabled\"\n"},
    };
    expectReplies(*c, refused);
    // The values are checked once after all rows, so a change made by any line that a later one
    // did not undo shows up here.
    EXPECT_EQ(7.0, units(amp, 3));
    EXPECT_EQ(10.0, units(amp, 4));
    EXPECT_TRUE(sv(amp, 3).isEnabled());
    EXPECT_EQ(0, amp->findAttribute(amp->findAttribute(PyxString("Trim")))->getValueAsPyxValue().get<int32_t>());
}

} // namespace
} // namespace OV2::test
