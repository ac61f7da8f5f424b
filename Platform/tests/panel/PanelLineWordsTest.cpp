// What a key line of the panel simulator must be before its words count:
// plain decimal numbers, no control byte, a bounded length, and lines cut
// from a client's bytes so that a line too long is refused while the client
// goes on; and the key lines (press, hold, turn) that these checks refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/panel/PanelCommandLine.h"
#include "sim/panel/PanelLineReader.h"
#include "sim/panel/PanelLineWords.h"
#include "sim/panel/SimulatedPanel.h"

namespace {

using Platform::kPanelLineMaxBytes;
using namespace std::string_literals;
using namespace std::chrono_literals;

TEST(PanelLineNumber, OnlyPlainDecimalNumbersRead)
{
    struct Case {
        std::string word;
        bool fraction;
        bool reads;
        double value;
    };
    const Case cases[] = {
        {"6", false, true, 6},
        {"+6", false, true, 6},
        {"-12", false, true, -12},
        {"0010", false, true, 10},
        {"-4.5", true, true, -4.5},
        {"+0.25", true, true, 0.25},
        {".5", true, true, 0.5},
        {"5.", true, true, 5},
        {"1.5", false, false, 0}, // steps are whole
        {"", true, false, 0},
        {"+", true, false, 0},
        {"-", true, false, 0},
        {".", true, false, 0},
        {"-.", true, false, 0},
        {"0x10", true, false, 0},
        {"0X1A", false, false, 0},
        {"1e1", true, false, 0},
        {"1E-1", true, false, 0},
        {"inf", true, false, 0},
        {"-infinity", true, false, 0},
        {"nan", true, false, 0},
        {"1.2.3", true, false, 0},
        {"1,5", true, false, 0},
        {"--1", true, false, 0},
        {"+-1", true, false, 0},
        {" 1", true, false, 0},
        {"1 ", true, false, 0},
        {"1_000", true, false, 0},
        {"1\0junk"s, true, false, 0}, // a NUL would end the text a C reader sees
        {"\0"s, true, false, 0},
        {"\xd9\xa3", false, false, 0},     // ARABIC-INDIC DIGIT THREE
        {"\xef\xbc\x93", false, false, 0}, // FULLWIDTH DIGIT THREE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + Platform::quotedPanelWord(c.word) + "\"" + (c.fraction ? " with a fraction" : ""));
        double value = -99;
        EXPECT_EQ(c.reads, Platform::panelLineNumber(c.word, c.fraction, value));
        if (c.reads) {
            EXPECT_EQ(c.value, value);
        }
    }
}

TEST(PanelLineFault, ALineWithAControlByteOrTooLongIsNoKeyLineAndIsQuotedPrintably)
{
    struct Case {
        std::string line;
        std::string fault;
    };
    const Case cases[] = {
        {"amp HighL +6", ""},
        {"", ""},
        {"press\tStore", ""},       // a tab parts words as a space does
        {"press St\xc3\xb6re", ""}, // no control byte: refused by its word, if at all
        {std::string(kPanelLineMaxBytes, ' '), ""},
        {std::string(kPanelLineMaxBytes + 1, ' '), "key line longer than 1024 bytes: " + std::string(80, ' ') + "..."},
        {"amp HighL 1\0junk"s, "control byte in the key line: amp HighL 1\\x00junk"},
        {"amp HighL \0"s, "control byte in the key line: amp HighL \\x00"},
        {"turn 3\r", "control byte in the key line: turn 3\\x0d"},
        {"\x1b[2Jpress Store", "control byte in the key line: \\x1b[2Jpress Store"},
        {"press Store\x7f", "control byte in the key line: press Store\\x7f"},
        {"hold Wizard 1\x0b", "control byte in the key line: hold Wizard 1\\x0b"},
        {"amp HighL 1\x1f\\", "control byte in the key line: amp HighL 1\\x1f\\\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fault, Platform::panelLineFault(c.line)) << Platform::quotedPanelWord(c.line);
}

TEST(PanelLineReader, LinesComeOutInOrderAndALineTooLongComesOutCutWhileTheNextOnesStillCome)
{
    const std::string longest(kPanelLineMaxBytes, 'a');
    const std::string tooLong(kPanelLineMaxBytes + 1, '1');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"LF and CR LF", "press Store\nrelease Store\r\n\n", {"press Store", "release Store", ""}},
        {"one CR dropped, not two", "turn 1\r\r\n", {"turn 1\r"}},
        {"a last line without LF", "turn 1\nturn 2", {"turn 1", "turn 2"}},
        {"the longest line, with CR LF", longest + "\r\n", {longest}},
        {"one byte too long", tooLong + "\nturn 1\n", {tooLong, "turn 1"}},
        {"100 kB, then more lines", std::string(100000, '1') + "\nturn 1\n\nturn 2", {tooLong, "turn 1", "", "turn 2"}},
        {"100 kB without LF", "amp HighL " + std::string(100000, '1'), {"amp HighL " + std::string(1015, '1')}},
    };
    for (const Case& c : cases) {
        // All at once, and a byte at a time as a slow client sends it.
        for (const std::size_t chunk : {c.bytes.size(), std::size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + (chunk == 1 ? ", a byte at a time" : ", at once"));
            Platform::PanelLineReader reader;
            std::vector<std::string> lines;
            const auto keep = [&lines](const std::string& line) { lines.push_back(line); };
            for (std::size_t at = 0; at < c.bytes.size(); at += chunk)
                reader.feed(c.bytes.data() + at, std::min(chunk, c.bytes.size() - at), keep);
            reader.finish(keep);
            EXPECT_EQ(c.lines, lines);
            for (const std::string& line : lines)
                EXPECT_LE(line.size(), kPanelLineMaxBytes + 2) << "never more than a line's worth kept";
        }
    }
}

// Each on a panel of its own: whether the line is taken, the reason it is
// not, and what it did (the key image, steps waiting for the controller).
TEST(PanelKeyLines, NumbersThatAreNotPlainDecimalAndLinesThatAreNoKeyLinesAreRefused)
{
    constexpr uint32_t kStore = 1u << 1;
    struct Case {
        std::string line;
        const char* error; // the start of the reason; nullptr: taken
        uint32_t image;
        bool turned;
    };
    const Case cases[] = {
        {"turn 3", nullptr, 0, true},
        {"turn +3", nullptr, 0, true},
        {"turn -3", nullptr, 0, true},
        {"press\tStore", nullptr, kStore, false},
        {"hold Store 0.5", nullptr, kStore, false},
        {"hold Store .5", nullptr, kStore, false},
        {"turn 3\0junk"s, "control byte in the key line: turn 3\\x00junk", 0, false},
        {"turn 0x10", "turn takes a number of steps", 0, false},
        {"turn 1e1", "turn takes a number of steps", 0, false},
        {"turn 1.5", "turn takes a number of steps", 0, false},
        {"turn \xd9\xa3", "turn takes a number of steps", 0, false},
        {"hold Store 1e-1", "hold takes a key and a time in seconds", 0, false},
        {"hold Store 0x1", "hold takes a key and a time in seconds", 0, false},
        {"hold Store inf", "hold takes a key and a time in seconds", 0, false},
        {"hold Store 1\0"s, "control byte in the key line", 0, false},
        {"press Store\x1b", "control byte in the key line", 0, false},
        // Words that would read, spaces after them past the longest line.
        {"press Store" + std::string(kPanelLineMaxBytes, ' '), "key line longer than 1024 bytes", 0, false},
        {"press St\xc3\xb6re", "no such key: St\\xc3\\xb6re", 0, false},
        // The short forms take the same numbers and keys.
        {"3", nullptr, 0, true},
        {" -3 ", nullptr, 0, true},
        {"store", nullptr, kStore, false},
        {"1.5", "unknown command: 1.5", 0, false},
        {"0x10", "unknown command: 0x10", 0, false},
        {"\xd9\xa3", "unknown command: \\xd9\\xa3", 0, false},
        {"999999", "turn takes a number of steps", 0, false},
        {"St\xc3\xb6re", "unknown command: St\\xc3\\xb6re", 0, false},
        {"quit", "quit is no key line: tools/run-unit.sh takes it on its standard input", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::quotedPanelWord(c.line));
        Platform::SimulatedPanel panel;
        std::string error;
        EXPECT_EQ(c.error == nullptr, Platform::runPanelLine(panel, c.line, error));
        const std::string expected = c.error ? c.error : "";
        EXPECT_EQ(expected, error.substr(0, expected.size())) << error;
        EXPECT_EQ(c.image, panel.keyImage());
        EXPECT_EQ(c.turned, !panel.waitForStepsRead(0ms));
    }
}

} // namespace
