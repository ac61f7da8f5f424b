// Meter readings steered into the simulated DSP from a file: the file's
// lines, and a meter read of a block that the server answers from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sim/SimBrisantServer.h"
#include "sim/SimBrisantWire.h"
#include "sim/SimMeterReadings.h"
#include "tests/board/SimBrisantRequest.h"

namespace Platform {
namespace {

using test::requestTo;

// Each test works on a path of its own in /tmp, which both writers, the Lines helper and
// SimMeterReadings::write, fill and the readings then load by name. No test holds the file open
// between steps.
class SteeredMeters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array rather than a literal, because mkstemp writes the unique name over the six X's.
        char name[] = "/tmp/sim-meters-XXXXXX";
        const int fd = ::mkstemp(name);
        // Only the unique name is wanted from mkstemp; the descriptor is closed at once, as the
        // tests open the file by path.
        ASSERT_GE(fd, 0);
        ::close(fd);
        file = name;
    }
    void TearDown() override
    {
        std::remove(file.c_str());
        // The sibling name goes too, so that nothing of a test stays behind in /tmp.
        std::remove((file + ".new").c_str());
    }
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next statement reads it. Truncating drops the earlier lines.
    void Lines(const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

    std::string file;
};

TEST_F(SteeredMeters, TheFileGivesTheReadingsOfTheElementsItNames)
{
    // A line is row, column, value, then the path up to the line's end, which is how a path may
    // hold spaces. Element 0 0 of Level comes three times: x is skipped, 4 is taken, then 5
    // replaces it.
    Lines("0 0 2.5 OA/da_LevelAssist/Single Speaker Adjust Amount\n"
          "0 1 -7 OA/da_Meter/Level\n"
          "not a reading\n"
          "0 0 x OA/da_Meter/Level\n"
          "0 0 4 OA/da_Meter/Level\n"
          "0 0 5 OA/da_Meter/Level\n"
          "\n"
          "0 2 nan OA/da_Meter/Level\n");
    const SimMeterReadings readings(file);
    struct Case {
        const char* name;
        std::string path;
        int32_t row;
        int32_t column;
        std::optional<float> expected;
    };
    const std::vector<Case> cases = {
        {"a path with spaces", "OA/da_LevelAssist/Single Speaker Adjust Amount", 0, 0, 2.5f},
        {"its own column", "OA/da_Meter/Level", 0, 1, -7.0f},
        {"a later line wins, a bad value is skipped", "OA/da_Meter/Level", 0, 0, 5.0f},
        {"another row", "OA/da_Meter/Level", 1, 1, std::nullopt},
        {"another column", "OA/da_LevelAssist/Single Speaker Adjust Amount", 0, 1, std::nullopt},
        {"a path's start only", "OA/da_LevelAssist/Single Speaker", 0, 0, std::nullopt},
        {"an unnamed meter", "OA/da_Meter/Peak", 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, readings.reading(c.path, c.row, c.column)) << c.name;
    }
    // NaN equals nothing, itself included, so this line cannot sit in the table above and is
    // checked with isnan.
    const std::optional<float> notANumber = readings.reading("OA/da_Meter/Level", 0, 2);
    ASSERT_TRUE(notANumber.has_value());
    EXPECT_TRUE(std::isnan(*notANumber));
    EXPECT_EQ(std::nullopt, SimMeterReadings(file + ".missing").reading("OA/da_Meter/Level", 0, 0));
}

TEST_F(SteeredMeters, WrittenReadingsReadBackExactlyAndReplaceTheEarlierOnes)
{
    // The comparisons below are exact, so the text must carry enough digits for 0.1f to come back
    // as the same float.
    ASSERT_TRUE(
        SimMeterReadings::write(file, {{"OA/Block/Adjust Amount", 0, 0, 0.1f}, {"OA/Block/Clip", 0, 3, -1e12f}}));
    const SimMeterReadings readings(file);
    EXPECT_EQ(0.1f, readings.reading("OA/Block/Adjust Amount", 0, 0));
    EXPECT_EQ(-1e12f, readings.reading("OA/Block/Clip", 0, 3));
    ASSERT_TRUE(SimMeterReadings::write(file, {{"OA/Block/Adjust Amount", 0, 0, -3.0f}}));
    // The same object, built before the second write, gives the new value: it follows the file and
    // is no snapshot of it.
    EXPECT_EQ(-3.0f, readings.reading("OA/Block/Adjust Amount", 0, 0));
    EXPECT_EQ(std::nullopt, readings.reading("OA/Block/Clip", 0, 3));
    EXPECT_FALSE(SimMeterReadings::write("/nonexistent-folder/meters", {}));
}

// The float a value read answers; NaN for any other answer.
float valueRead(SimBrisantServer& server, uint32_t node, uint8_t type, int32_t row, int32_t column)
{
    // NaN for a refused or undecodable answer makes an EXPECT_EQ on the result fail, so such an
    // answer cannot pass for a reading of 0.
    SimBrisantMessage reply;
    std::string error;
    if (!decodeSimBrisant(server.answer(requestTo(node, type, SimPayload().int32(row).int32(column).bytes())), reply,
                          error) ||
        reply.type != 0xA1) {
        return std::nanf("");
    }
    return SimPayloadReader(reply.payload).f32();
}

TEST_F(SteeredMeters, AMeterReadOfABlockAnswersWithTheSteeredReading)
{
    SimBrisantServer server;
    const uint32_t design = server.find("OA");
    ASSERT_EQ(0x9D,
              server.answer(requestTo(design, 0xA6, SimPayload().text("CLevelAssist").text("da_LA").bytes())).at(0));
    ASSERT_EQ(0x9D, server.answer(requestTo(design, 0xA9, {})).at(0));
    const uint32_t single = server.find("OA/da_LA/Single Speaker Adjust Amount");
    const uint32_t adjust = server.find("OA/da_LA/Adjust Amount");
    const uint32_t gain = server.find("OA/da_LA/Chirp Gain");
    // Checked before use, so that the zeros expected below cannot come from a node that was not
    // found.
    ASSERT_NE(0u, single);
    ASSERT_NE(0u, adjust);
    ASSERT_NE(0u, gain);
    const uint8_t meterRead = 0x95;
    const uint8_t paramRead = 0x93;

    // Unsteered, the meter reads what the DSP holds.
    EXPECT_EQ(0.0f, valueRead(server, single, meterRead, 0, 0));
    // Chirp Gain gets a line as well, so that the param read below has a steered value to ignore.
    Lines("0 0 4.5 OA/da_LA/Single Speaker Adjust Amount\n0 0 -9 OA/da_LA/Chirp Gain\n");
    EXPECT_EQ(0.0f, valueRead(server, single, meterRead, 0, 0)) << "no source yet";

    // The closure owns its readings object, so it does not depend on a local of the test.
    server.steerMeters([readings = SimMeterReadings(file)](const std::string& path, int32_t row, int32_t column) {
        return readings.reading(path, row, column);
    });
    EXPECT_EQ(4.5f, valueRead(server, single, meterRead, 0, 0));
    EXPECT_EQ(0.0f, valueRead(server, adjust, meterRead, 0, 0)) << "a meter the file does not name";
    EXPECT_EQ(0.0f, valueRead(server, single, meterRead, 0, 1)) << "another element";
    EXPECT_EQ(0.0f, valueRead(server, gain, paramRead, 0, 0)) << "a param is never steered";

    // A new file: the next read has the new reading.
    ASSERT_TRUE(SimMeterReadings::write(file, {{"OA/da_LA/Single Speaker Adjust Amount", 0, 0, -3.0f}}));
    // The source is not installed again; the closure given above picks up the rewritten file.
    EXPECT_EQ(-3.0f, valueRead(server, single, meterRead, 0, 0));
    std::remove(file.c_str());
    EXPECT_EQ(0.0f, valueRead(server, single, meterRead, 0, 0)) << "without the file the DSP's own value";
}

} // namespace
} // namespace Platform
