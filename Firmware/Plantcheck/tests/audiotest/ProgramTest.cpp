// The Plantcheck program itself on a temporary flash root: its usage, a
// complete set-up on the product's dry-path image and a missing image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "tests/support/ToolRun.h"

namespace {

using Platform::test::runTool;

// Runs the built program through runTool and sees only its status and output. Each test has its
// own flash root, whose usr folder starts without images.
class PlantcheckProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/plantcheck-program-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        ::mkdir((root + "/usr").c_str(), 0755);
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
    std::string root;
    // Passed to each run; port 0 lets the system choose the console's port, so a port already in
    // use does not matter.
    const std::map<std::string, std::string> settings{{"PELKO_DSPCMD_PORT", "0"}};
};

TEST_F(PlantcheckProgram, PrintsItsUsageWithStatusZero)
{
    const auto result = runTool(PELKO_PLANTCHECK_PROGRAM, {}, root, settings);
    EXPECT_EQ(0, result.status);
    // Compares the whole output, so the program may print nothing besides the usage text.
    EXPECT_EQ("usage is Plantcheck (Unity || UnityLow || UnityMid || UnityHigh || || HighGain || Zero || RtaToAll)\n",
              result.output);
}

TEST_F(PlantcheckProgram, SetsUpUnityAndFailsWithoutItsImage)
{
    // The first run finds no image under the root. The copy below is the only change before the
    // second run, so the image alone accounts for the different status.
    auto result = runTool(PELKO_PLANTCHECK_PROGRAM, {"Unity"}, root, settings);
    EXPECT_NE(0, result.status);
    EXPECT_NE(std::string::npos, result.output.find("DSP Load: Couldn't open ldr file\n")) << result.output;

    ASSERT_EQ(0, std::system(("cp '" PELKO_FLASH_TREE "/usr/PelkoDspDryPath.ldr' '" + root + "/usr/'").c_str()));
    result = runTool(PELKO_PLANTCHECK_PROGRAM, {"Unity"}, root, settings);
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("DSP Load:512 bytes\n")) << result.output;
    // Shows that the gain, Idle and Mute paths all resolve in the product's image.
    EXPECT_EQ(std::string::npos, result.output.find("DSP has no")) << result.output;
}

} // namespace
