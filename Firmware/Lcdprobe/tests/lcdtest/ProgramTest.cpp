// The Lcdprobe program itself: its usage and the range of its clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tests/support/ToolRun.h"

namespace {

using Platform::test::runTool;

class LcdprobeProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place. Each test thus
        // runs the program in a folder of its own.
        char folder[] = "/tmp/lcdprobe-program-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
    std::string root;
};

TEST_F(LcdprobeProgram, PrintsItsUsageOrTheRangeMessageWithStatusZero)
{
    auto result = runTool(PELKO_LCDPROBE_PROGRAM, {}, root);
    EXPECT_EQ(0, result.status);
    // Position 0 means that the usage has to be the very start of the output, with nothing printed
    // before it.
    EXPECT_EQ(0u, result.output.find("usage is Lcdprobe testIndex ClockRateMhz bitmap\n")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find(" bitmap 2: Ovals\n")) << result.output;

    // 276 would be a valid 20 if it were cut to one byte.
    result = runTool(PELKO_LCDPROBE_PROGRAM, {"0", "276"}, root);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("Clock Rate is out of range\n", result.output);
}

} // namespace
