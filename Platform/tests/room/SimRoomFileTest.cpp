// The simulated room's file: what each line sets, the lines it refuses, and
// the room as the measurements see it (response between its points, the
// noise of successive measurements, a file changed between measurements).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "sim/SimRoom.h"
#include "sim/SimRoomFile.h"
#include "tests/room/RoomFile.h"

namespace Platform {
namespace {

using Settings = SimRoomSettings;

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

} // namespace
} // namespace Platform
