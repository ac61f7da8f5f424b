// The "amp" lines of the panel simulator: each turns one amplifier knob in
// the knob file by the change it gives; a line that does not read, a knob
// turned past its limit, no knob file, or one that cannot be read leave the
// file as it was, with a reason.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "sim/SimPrintableText.h"
#include "sim/panel/PanelAmpLine.h"

namespace {

using Platform::isPanelAmpLine;
using Platform::runPanelAmpLine;
using namespace std::string_literals;

class AmpLines : public ::testing::Test {
protected:
    AmpLines()
    {
        char name[] = "/tmp/amp-knobs-XXXXXX";
        if (::mkdtemp(name) != nullptr)
            folder = name;
        file = folder + "/knobs";
    }
    ~AmpLines() override
    {
        std::remove(file.c_str());
        ::rmdir(file.c_str());
        ::rmdir(folder.c_str());
    }
    std::string Text() const
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The reply of a line that must succeed.
    std::string Turn(const std::string& line)
    {
        std::string reply;
        EXPECT_TRUE(runPanelAmpLine(file, line, reply)) << line << ": " << reply;
        return reply;
    }

    std::string folder;
    std::string file;
};

TEST_F(AmpLines, EachLineTurnsItsOutputsKnobByTheChangeAndTheFileKeepsThem)
{
    EXPECT_TRUE(isPanelAmpLine("amp HighL +6"));
    EXPECT_TRUE(isPanelAmpLine("  amp"));
    EXPECT_FALSE(isPanelAmpLine("press MuteHighL"));
    EXPECT_FALSE(isPanelAmpLine("ampHighL 6"));

    EXPECT_EQ("Amp knobs: LowL 0 dB, LowR 0 dB, MidL 0 dB, MidR 0 dB, HighL +6 dB, HighR 0 dB", Turn("amp HighL +6"));
    EXPECT_EQ("Amp knobs: LowL 0 dB, LowR 0 dB, MidL 0 dB, MidR 0 dB, HighL +10 dB, HighR 0 dB", Turn("amp highl 4"));
    Turn("amp LOWR -4.5");
    Turn("amp HighL -10");
    Turn("amp MidR 40");
    EXPECT_EQ("LowL 0\nLowR -4.5\nMidL 0\nMidR 40\nHighL 0\nHighR 0\n", Text());
    EXPECT_EQ("Amp knobs: LowL 0 dB, LowR -4.5 dB, MidL 0 dB, MidR +40 dB, HighL 0 dB, HighR 0 dB",
              Platform::panelAmpKnobs(file));
    // A file written by hand is turned from where it stands.
    std::ofstream(file, std::ios::trunc) << "# by hand\nMidL 3\n";
    Turn("amp MidL 1.5");
    EXPECT_EQ("LowL 0\nLowR 0\nMidL 4.5\nMidR 0\nHighL 0\nHighR 0\n", Text());
}

TEST_F(AmpLines, ALineThatCannotTurnAKnobLeavesTheFileAsItWasWithAReason)
{
    Turn("amp HighR 38");
    const std::string before = Text();
    struct Case {
        std::string line;
        const char* reason;
    };
    const Case cases[] = {
        {"amp", "amp takes an output and a change in dB"},
        {"amp HighL 1\0junk"s, "control byte in the key line: amp HighL 1\\x00junk"},
        {"amp HighL \0"s, "control byte in the key line: amp HighL \\x00"},
        {"amp HighL 1\x1b[2J", "control byte in the key line"},
        {"amp HighL 1" + std::string(2000, '0'), "key line longer than 1024 bytes"},
        {"amp HighL 0x10", "amp takes an output and a change in dB"},
        {"amp HighL 1e1", "amp takes an output and a change in dB"},
        {"amp HighL \xd9\xa3", "amp takes an output and a change in dB"},
        {"amp Hi\xc3\xb6h 6", "amp: no such output: Hi\\xc3\\xb6h"},
        {"amp HighL", "amp takes an output and a change in dB"},
        {"amp HighL 6 dB", "amp takes an output and a change in dB"},
        {"amp HighL six", "amp takes an output and a change in dB"},
        {"amp HighL 6x", "amp takes an output and a change in dB"},
        {"amp HighL nan", "amp takes an output and a change in dB"},
        {"amp HighL inf", "amp takes an output and a change in dB"},
        {"amp Mid 6", "amp: no such output: Mid"},
        {"amp MuteHighL 6", "amp: no such output: MuteHighL"},
        // The knob's limit, from where it stands.
        {"amp HighR +2.5", "amp: the HighR knob turns from -40 to +40 dB; it stays at 38 dB"},
        {"amp HighL -40.5", "amp: the HighL knob turns from -40 to +40 dB; it stays at 0 dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::printableSimText(c.line, 80));
        std::string reply;
        EXPECT_FALSE(runPanelAmpLine(file, c.line, reply));
        EXPECT_EQ(c.reason, reply.substr(0, std::string(c.reason).size())) << reply;
        EXPECT_EQ(before, Text());
    }
    Turn("amp HighR +2"); // up to the limit itself

    std::string reply;
    EXPECT_FALSE(runPanelAmpLine("", "amp HighL 6", reply));
    EXPECT_NE(std::string::npos, reply.find("PELKO_SIM_AMP_KNOBS")) << reply;

    // A hand-written line that does not read would be lost in a new file.
    std::ofstream(file, std::ios::trunc) << "HighL 3\nHighR loud\n";
    EXPECT_FALSE(runPanelAmpLine(file, "amp HighL 1", reply));
    EXPECT_NE(std::string::npos, reply.find("HighR loud")) << reply;
    EXPECT_EQ("HighL 3\nHighR loud\n", Text());

    // A directory where the file should be is neither read nor replaced.
    std::remove(file.c_str());
    ASSERT_EQ(0, ::mkdir(file.c_str(), 0700));
    EXPECT_FALSE(runPanelAmpLine(file, "amp HighL 1", reply));
    EXPECT_EQ("amp: cannot read " + file + " (not a regular file)", reply);
    struct stat status {};
    EXPECT_TRUE(::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
    EXPECT_EQ("amp: cannot read " + file + " (not a regular file)", Platform::panelAmpKnobs(file));

    // A folder that does not exist: nothing to write into.
    const std::string nowhere = folder + "/none/knobs";
    EXPECT_FALSE(runPanelAmpLine(nowhere, "amp HighL 1", reply));
    EXPECT_EQ("amp: cannot write " + nowhere + " (No such file or directory)", reply);
}

// A knob file of random bytes: the "amp" reply and the knobs' line name a
// few of its lines, printably and cut short, and count the rest; the file
// is left as it was.
TEST_F(AmpLines, AKnobFileOfGarbageIsAnsweredWithAFewPrintableLinesAndTheCountOfTheRest)
{
    std::mt19937 random(86);
    std::string garbage;
    for (int i = 0; i < 1 << 20; ++i)
        garbage += static_cast<char>(random() & 0xFF);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;
    std::string reply;
    EXPECT_FALSE(runPanelAmpLine(file, "amp HighL 1", reply));
    EXPECT_EQ(garbage, Text());
    for (const std::string& text : {reply, Platform::panelAmpKnobs(file)}) {
        EXPECT_LT(text.size(), 4096u) << text;
        EXPECT_EQ(text.end(),
                  std::find_if(text.begin(), text.end(), [](char c) { return c != '\n' && (c < 0x20 || c > 0x7E); }))
            << "every byte printable: " << text;
        EXPECT_NE(std::string::npos, text.find("\\x")) << text;
        EXPECT_TRUE(std::regex_search(text, std::regex("\namplifier knob file: [0-9]+ more lines do not read$")))
            << text;
    }
}

} // namespace
