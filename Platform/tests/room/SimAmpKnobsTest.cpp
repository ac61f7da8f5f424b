// The amplifier knobs beside the simulated room: what the knob file's lines
// set and which it refuses, and the room hearing each output through its
// knob, read again before every measurement and kept when the room changes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <regex>
#include <string>

#include "sim/SimAmpKnobs.h"
#include "sim/SimRoom.h"
#include "tests/room/RoomFile.h"

namespace Platform {
namespace {

using Knobs = std::array<double, SimAmpKnobs::kOutputs>;

double Db(double amplitude) { return 20.0 * std::log10(amplitude); }

TEST(SimAmpKnobFile, EachLineSetsItsOutputsKnobAndTheOthersStandAtZero)
{
    struct Case {
        const char* text;
        Knobs knobs;
    };
    const Case cases[] = {
        {"", {0, 0, 0, 0, 0, 0}},
        {"HighL 6\n", {0, 0, 0, 0, 6, 0}},
        {"LowL -3.5\nLowR 1\nMidL 2\nMidR 4\nHighL 6\nHighR +8 # turned up\n", {-3.5, 1, 2, 4, 6, 8}},
        {"highr 40\nLOWL -40\n", {-40, 0, 0, 0, 0, 40}},
        {"# only a comment\n\n  MidR   2.25  \n", {0, 0, 0, 2.25, 0, 0}},
        {"HighL 3\nHighL 5\n", {0, 0, 0, 0, 5, 0}},
    };
    for (const Case& c : cases) {
        std::string errors;
        const SimAmpKnobs knobs = readSimAmpKnobs(c.text, errors);
        EXPECT_EQ(c.knobs, knobs.db) << c.text;
        EXPECT_EQ("", errors) << c.text;
        // The file's own text reads back the same.
        EXPECT_EQ(c.knobs, readSimAmpKnobs(simAmpKnobsText(knobs), errors).db) << simAmpKnobsText(knobs);
    }
    std::string errors;
    EXPECT_EQ("LowL 0\nLowR 0\nMidL 0\nMidR 0\nHighL 6\nHighR -4.5\n",
              simAmpKnobsText(readSimAmpKnobs("HighL 6\nHighR -4.5\n", errors)));
    EXPECT_EQ("Amp knobs: LowL 0 dB, LowR 0 dB, MidL -1.25 dB, MidR 0 dB, HighL +6 dB, HighR 0 dB",
              describeSimAmpKnobs(readSimAmpKnobs("MidL -1.25\nHighL 6\n", errors)));
}

TEST(SimAmpKnobFile, LinesThatDoNotReadAreLeftOutAndNamed)
{
    const char* const lines[] = {
        "HighL",       // no level
        "HighL 6 dB",  // a word too many
        "Mid 3",       // no such output
        "MuteHighL 3", // the key's name, not the output's
        "HighL six",   // not a number
        "HighL 6x",    // trailing text
        "HighL 40.5",  // beyond the knob's turn
        "HighL -40.5", //
        "HighL nan",   // no level at all
        "HighL inf",   //
    };
    for (const char* line : lines) {
        std::string errors;
        const SimAmpKnobs knobs = readSimAmpKnobs(std::string("LowR 2\n") + line + "\n", errors);
        EXPECT_EQ((Knobs{0, 2, 0, 0, 0, 0}), knobs.db) << line;
        EXPECT_EQ(std::string("amplifier knob file line 2 does not read: ") + line + "\n", errors);
    }
}

// The room hears each output through its knob, the built-in room as well as
// a room of a file; the knobs are read again at every refresh (before each
// measurement) and stay when the room file changes; a knob file that is gone
// leaves every knob at 0 dB, and one that is not a regular file too, said once.
class KnobsBesideARoom : public ::testing::Test {
protected:
    void Knobs(const std::string& text) { knobFile.Write(text); }

    test::RoomFile roomFile;
    test::RoomFile knobFile;
};

TEST_F(KnobsBesideARoom, TheRoomHearsEachOutputThroughItsKnobAsTheKnobsStandAtEachRefresh)
{
    Knobs("HighL 6\nLowR -3\n");
    SimRoom builtIn("", knobFile.path());
    EXPECT_NEAR(6.0, Db(builtIn.amplitude(4, 600)), 1e-9) << "HighL: output connector 5";
    EXPECT_NEAR(-3.0, Db(builtIn.amplitude(1, 600)), 1e-9) << "LowR: output connector 2";
    EXPECT_NEAR(0.0, Db(builtIn.amplitude(5, 600)), 1e-9);

    roomFile.Write("gain 5 -10\ngain 6 -10\n");
    SimRoom room(roomFile.path(), knobFile.path());
    EXPECT_NEAR(-4.0, Db(room.amplitude(4, 600)), 1e-9) << "the room's gain and the knob";
    EXPECT_NEAR(-10.0, room.settings().gainDb[4], 1e-9) << "the room's gain as its file sets it";

    Knobs("HighL 6\nHighR 4.5\n");
    EXPECT_NEAR(-10.0, Db(room.amplitude(5, 600)), 1e-9) << "read only when refreshed";
    room.refresh();
    EXPECT_NEAR(-5.5, Db(room.amplitude(5, 600)), 1e-9);
    EXPECT_NEAR(0.0, Db(room.amplitude(1, 600)), 1e-9) << "LowR left out: back at 0 dB";

    // A new room replaces the room's settings, not the knobs.
    roomFile.Write("gain 5 -20\nnoise -60\n");
    room.refresh();
    EXPECT_EQ(-60, room.noiseDb());
    EXPECT_NEAR(-14.0, Db(room.amplitude(4, 600)), 1e-9);
    EXPECT_NEAR(4.5, Db(room.amplitude(5, 600)), 1e-9) << "the file's gain 6 gone, the knob kept";

    knobFile.Remove();
    room.refresh();
    EXPECT_NEAR(-20.0, Db(room.amplitude(4, 600)), 1e-9) << "no knob file: every knob at 0 dB";
}

TEST_F(KnobsBesideARoom, AKnobFileThatCannotBeReadLeavesEveryKnobAtZeroAndIsReportedOnce)
{
    Knobs("HighL 6\n");
    SimRoom room("", knobFile.path());
    ASSERT_NEAR(6.0, Db(room.amplitude(4, 600)), 1e-9);
    knobFile.Remove();
    ASSERT_EQ(0, ::mkdir(knobFile.path().c_str(), 0700));
    testing::internal::CaptureStderr();
    room.refresh();
    room.refresh();
    const std::string said = testing::internal::GetCapturedStderr();
    ::rmdir(knobFile.path().c_str());
    EXPECT_NEAR(0.0, Db(room.amplitude(4, 600)), 1e-9);
    EXPECT_EQ(1u, [&] {
        std::size_t count = 0;
        for (std::size_t at = said.find("cannot read"); at != std::string::npos; at = said.find("cannot read", at + 1))
            ++count;
        return count;
    }()) << said;
    EXPECT_NE(std::string::npos, said.find(knobFile.path())) << said;

    // Lines that do not read are named, once for a text.
    Knobs("HighL 6\nHighR lots\n");
    testing::internal::CaptureStderr();
    room.refresh();
    room.refresh();
    const std::string named = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(6.0, Db(room.amplitude(4, 600)), 1e-9);
    EXPECT_EQ(named.find("HighR lots"), named.rfind("HighR lots")) << named;
    EXPECT_NE(std::string::npos, named.find("line 2 does not read: HighR lots")) << named;
}

// Garbage as the room file and the knob file: the model's log gets a few
// short printable lines of each and the count of the rest, not the files.
TEST_F(KnobsBesideARoom, FilesOfGarbageReachTheLogAsAFewPrintableLinesAndACount)
{
    std::mt19937 random(86);
    for (test::RoomFile* file : {&roomFile, &knobFile}) {
        std::string garbage;
        for (int i = 0; i < 1 << 20; ++i)
            garbage += static_cast<char>(random() & 0xFF);
        file->Write(garbage);
    }
    testing::internal::CaptureStderr();
    SimRoom room(roomFile.path(), knobFile.path());
    room.refresh();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(said.size(), 8192u) << said;
    EXPECT_EQ(said.end(),
              std::find_if(said.begin(), said.end(), [](char c) { return c != '\n' && (c < 0x20 || c > 0x7E); }))
        << "every byte printable: " << said;
    EXPECT_TRUE(std::regex_search(said, std::regex("\nroom file: [0-9]+ more lines do not read\n"))) << said;
    EXPECT_TRUE(std::regex_search(said, std::regex("\namplifier knob file: [0-9]+ more lines do not read\n"))) << said;
}

} // namespace
} // namespace Platform
