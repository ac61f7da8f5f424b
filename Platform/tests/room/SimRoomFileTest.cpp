// The simulated room's file: what each line sets, the lines it refuses, and
// the room as the measurements see it (response between its points, the
// noise of successive measurements, a file changed between measurements,
// and paths that are no room file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <regex>
#include <string>

#include "sim/SimAmpKnobs.h"
#include "sim/SimRoom.h"
#include "sim/SimRoomFile.h"
#include "tests/room/RoomFile.h"

namespace Platform {
namespace {

using Settings = SimRoomSettings;
using namespace std::string_literals;

TEST(SimRoomFile, EachLineSetsItsPartAndTheRestKeepsTheBuiltInRoom)
{
    struct Case {
        const char* name;
        std::string text;
        std::function<bool(const Settings&)> holds;
    };
    const Settings builtIn;
    const Case cases[] = {
        {"empty: the built-in room", "",
         [&](const Settings& s) {
             return s.microphone == Settings::Microphone::Present && s.noiseDb == builtIn.noiseDb &&
                    s.response.size() == builtIn.response.size() && s.feedback.size() == builtIn.feedback.size();
         }},
        {"a missing microphone", "microphone missing", [](const Settings& s) {
             return s.microphone == Settings::Microphone::Missing;
         }},
        {"a clipping microphone", "microphone clipping\n", [](const Settings& s) {
             return s.microphone == Settings::Microphone::Clipping;
         }},
        {"noise values in turn", "noise -70 -60.5", [](const Settings& s) {
             return s.noiseDb == std::vector<double>{-70, -60.5};
         }},
        {"a gain of output 1 and of output 6", "gain 1 -3\ngain 6 2.5  # high right", [](const Settings& s) {
             return s.gainDb[0] == -3 && s.gainDb[5] == 2.5 && s.gainDb[1] == 0;
         }},
        {"response points replace the built-in ones, in frequency order", "response 1000 3\nresponse 100 -2",
         [](const Settings& s) {
             return s.response.size() == 2 && s.response[0].hz == 100 && s.response[1].db == 3;
         }},
        {"feedback lines replace the built-in ones", "feedback 800 4\nfeedback 2000 2", [](const Settings& s) {
             return s.feedback.size() == 2 && s.feedback[0].hz == 800 && s.feedback[1].db == 2;
         }},
        {"the raise", "raise 12 30", [](const Settings& s) { return s.raiseDbPerSecond == 12 && s.raiseTopDb == 30; }},
        {"a later line wins", "gain 2 -1\ngain 2 -4", [](const Settings& s) { return s.gainDb[1] == -4; }},
    };
    for (const Case& c : cases) {
        std::string errors;
        const Settings room = readSimRoom(c.text, errors);
        EXPECT_TRUE(c.holds(room)) << c.name;
        EXPECT_EQ("", errors) << c.name;
    }
}

// Every bound and form the reader checks: the line is left out, named in the
// errors, and what it would have set keeps the built-in value.
TEST(SimRoomFile, LinesThatDoNotReadAreLeftOutAndNamed)
{
    const char* const lines[] = {
        "microphone loud",    "microphone",          "noise",          "noise -70 x",       "noise 41",
        "noise -201",         "gain 0 1",            "gain 7 1",       "gain 1.5 1",        "gain 1 41",
        "gain 1",             "gain 1 2 3",          "response 0 1",   "response 100 61",   "response 100",
        "feedback 0 3",       "feedback 500 101",    "raise 0 20",     "raise 6 101",       "raise 6",
        "volume 3",           "gain 1 nan",          "gain 1 2dB",     "response 1e6 0",    "noise inf",
    };
    const Settings builtIn;
    for (const char* line : lines) {
        std::string errors;
        const Settings room = readSimRoom(std::string("gain 3 -5\n") + line + "\n", errors);
        EXPECT_EQ(std::string("room file line 2 does not read: ") + line + "\n", errors) << line;
        EXPECT_EQ(-5, room.gainDb[2]) << line << ": the good line still counts";
        for (int output : {0, 1, 3, 4, 5})
            EXPECT_EQ(0, room.gainDb[output]) << line;
        EXPECT_EQ(builtIn.noiseDb, room.noiseDb) << line;
        EXPECT_EQ(builtIn.response.size(), room.response.size()) << line;
        EXPECT_EQ(builtIn.feedback.size(), room.feedback.size()) << line;
        EXPECT_EQ(builtIn.raiseDbPerSecond, room.raiseDbPerSecond) << line;
        EXPECT_EQ(builtIn.microphone, room.microphone) << line;
    }
}

// A file of garbage, read as a room file and as a knob file: the first few
// lines that do not read are named, quoted printably and cut short, the rest
// counted, and the lines that read still count.
TEST(SimRoomFile, AFileOfGarbageIsNamedInAFewPrintableLinesAndTheRestIsCounted)
{
    std::mt19937 random(86);
    std::string noise;
    for (int i = 0; i < 1 << 20; ++i)
        noise += static_cast<char>(random() & 0xFF);
    std::string junk;
    for (int i = 0; i < 1000; ++i)
        junk += "\x01\xff\x1b[2J gain\0 x\n"s;
    const std::string named = " does not read: \\x01\\xff\\x1b[2J gain\\x00 x\n";
    struct Reader {
        const char* file;
        const char* good; // a line that reads
        std::function<bool(const std::string&, std::string&)> read; // whether the good line counted
    };
    const Reader readers[] = {
        {"room file", "gain 3 -5\n",
         [](const std::string& text, std::string& errors) { return readSimRoom(text, errors).gainDb[2] == -5; }},
        {"amplifier knob file", "HighL 6\n",
         [](const std::string& text, std::string& errors) { return readSimAmpKnobs(text, errors).db[4] == 6; }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.file);
        const std::string file = reader.file;
        std::string errors;
        EXPECT_TRUE(reader.read(reader.good + junk, errors));
        std::string expected;
        for (int line = 2; line <= 6; ++line)
            expected += file + " line " + std::to_string(line) + named;
        EXPECT_EQ(expected + file + ": 995 more lines do not read\n", errors);

        EXPECT_TRUE(reader.read(reader.good + junk.substr(0, 6 * 15), errors));
        EXPECT_EQ(expected + file + ": 1 more line does not read\n", errors);

        // One line of 100 kB.
        EXPECT_TRUE(reader.read(reader.good + std::string(100000, '\x7f'), errors));
        std::string cut;
        for (int i = 0; i < 100; ++i)
            cut += "\\x7f";
        EXPECT_EQ(file + " line 2 does not read: " + cut + "...\n", errors);

        // 1 MiB of random bytes.
        reader.read(noise, errors);
        EXPECT_LT(errors.size(), 4096u) << errors;
        EXPECT_EQ(errors.end(),
                  std::find_if(errors.begin(), errors.end(), [](char c) { return c != '\n' && (c < 0x20 || c > 0x7E); }))
            << "every byte printable: " << errors;
        EXPECT_NE(std::string::npos, errors.find("\\x")) << errors;
        EXPECT_TRUE(std::regex_search(errors, std::regex("\n" + file + ": [0-9]+ more lines do not read\n$"))) << errors;
    }
}

class RoomOnFile : public ::testing::Test {
protected:
    void Write(const std::string& text) { roomFile.Write(text); }

    test::RoomFile roomFile;
    const std::string& file = roomFile.path();
};

TEST_F(RoomOnFile, TheResponseRunsStraightOnALogScaleBetweenItsPointsAndHoldsBeyond)
{
    Write("response 100 0\nresponse 400 12\nresponse 1600 0\ngain 2 -6\n");
    SimRoom room(file);
    struct Case {
        double hz;
        double db;
    };
    const Case cases[] = {{20, 0}, {100, 0}, {200, 6}, {400, 12}, {800, 6}, {1600, 0}, {20000, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.db, room.responseDb(c.hz), 1e-9) << c.hz;
    EXPECT_NEAR(std::pow(10.0, 6.0 / 20.0), room.amplitude(0, 200), 1e-9);
    EXPECT_NEAR(1.0, room.amplitude(1, 200), 1e-9) << "output 2's gain of -6 dB";
    EXPECT_EQ(0.0, room.amplitude(6, 200)) << "no output 7";
    EXPECT_EQ(0.0, room.amplitude(-1, 200));

    // The built-in room: a mode near 125 Hz, a dip near 2 kHz, flat elsewhere.
    SimRoom builtIn("");
    EXPECT_GT(builtIn.responseDb(125), 6);
    EXPECT_LT(builtIn.responseDb(2000), -5);
    EXPECT_EQ(0, builtIn.responseDb(600));
}

TEST_F(RoomOnFile, EachMeasurementHearsTheNextNoiseAndANewFileStartsAgain)
{
    Write("noise -70 -62 -55\n");
    SimRoom room(file);
    EXPECT_EQ(-70, room.noiseDb()) << "before any measurement, the first";
    EXPECT_EQ(-70, room.takeNoise());
    EXPECT_EQ(-62, room.takeNoise());
    room.refresh(); // the same text: the sequence goes on
    EXPECT_EQ(-55, room.takeNoise());
    EXPECT_EQ(-55, room.takeNoise()) << "the last one from then on";
    EXPECT_EQ(-55, room.noiseDb());

    Write("noise -80 -75\nmicrophone clipping\n");
    EXPECT_EQ(-55, room.takeNoise()) << "read only when refreshed";
    room.refresh();
    EXPECT_TRUE(room.clips());
    EXPECT_EQ(-80, room.takeNoise());

    roomFile.Remove();
    room.refresh();
    EXPECT_FALSE(room.clips()) << "a file that is gone leaves the built-in room";
    EXPECT_EQ(Settings().noiseDb.front(), room.takeNoise());
    Write("microphone missing\n");
    room.refresh();
    EXPECT_FALSE(room.hears());
}

// A directory or a named pipe where the room file should be, from the start
// or put there while the room is in use: the room neither throws nor waits
// for a writer, the built-in room stands in, the reason is given once however
// often the room is read again, and a regular file there later is read.
TEST_F(RoomOnFile, OnlyARegularFileIsReadAndAnythingElseLeavesTheBuiltInRoomOnce)
{
    const auto directory = [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; };
    const auto pipe = [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; };
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
        bool whileInUse;
    };
    const Case cases[] = {
        {"a directory", directory, false},
        {"a named pipe", pipe, false},
        {"a file that becomes a directory", directory, true},
        {"a file that becomes a named pipe", pipe, true},
    };
    const Settings builtIn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("microphone clipping\nnoise -50\n");
        if (!c.whileInUse) {
            roomFile.Remove();
            ASSERT_TRUE(c.make(file));
        }
        testing::internal::CaptureStderr();
        std::unique_ptr<SimRoom> room;
        bool firstClips = false;
        // Off the test's thread, so an open that waits shows as a time-out.
        auto reading = std::async(std::launch::async, [&] {
            room = std::make_unique<SimRoom>(file);
            firstClips = room->clips();
            if (c.whileInUse) {
                roomFile.Remove();
                EXPECT_TRUE(c.make(file));
            }
            room->refresh();
            room->takeNoise();
            room->refresh();
        });
        const bool answered = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        // A reader waiting in open() for a writer gets one, so the test ends.
        while (reading.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        EXPECT_NO_THROW(reading.get());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(answered) << "the room waited for the file";
        if (!room) {
            std::remove(file.c_str());
            continue;
        }
        EXPECT_EQ(c.whileInUse, firstClips) << "a regular file is read";
        EXPECT_FALSE(room->clips()) << "the built-in room";
        EXPECT_TRUE(room->hears());
        EXPECT_EQ(builtIn.noiseDb.front(), room->noiseDb());
        const std::string report = "simulated room: cannot read " + file;
        EXPECT_NE(std::string::npos, said.find(report)) << said;
        EXPECT_EQ(said.find(report), said.rfind(report)) << "reported once: " << said;

        std::remove(file.c_str());
        Write("microphone clipping\n");
        room->refresh();
        EXPECT_TRUE(room->clips()) << "a regular file there again is read";
    }
}

} // namespace
} // namespace Platform
