// The Dspramcheck program itself on a temporary flash root: its usage, a pass
// on the product's memory-test image and a failure on an image whose memory
// shows an error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "sim/SimDspProgram.h"
#include "tests/support/ToolRun.h"

namespace {

using Platform::test::runTool;

class DspramcheckProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/dspramcheck-program-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        ::mkdir((root + "/usr").c_str(), 0755);
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
    std::string root;
};

TEST_F(DspramcheckProgram, PrintsItsUsageForTwoArgumentsOrACountBeyond255)
{
    for (const auto& args : std::vector<std::vector<std::string>>{{"1", "2"}, {"300"}}) {
        const auto result = runTool(PELKO_DSPRAMCHECK_PROGRAM, args, root);
        EXPECT_EQ(0, result.status) << args[0];
        EXPECT_EQ("usage is Dspramcheck (#ofcycles)\n", result.output) << args[0];
    }
}

TEST_F(DspramcheckProgram, PassesOnTheProductImageAndFailsOnAMemoryError)
{
    ASSERT_EQ(0, std::system(("cp '" PELKO_FLASH_TREE "/usr/MemoryTest.ldr' '" + root + "/usr/'").c_str()));
    auto result = runTool(PELKO_DSPRAMCHECK_PROGRAM, {"2"}, root);
    EXPECT_EQ(1, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("DSP ready\n")) << result.output;
    EXPECT_EQ("\nPASS\n", result.output.substr(result.output.size() - 6)) << result.output;

    const auto image = Platform::simDspTestImage("MemoryTest errorAtCycle=1");
    std::ofstream(root + "/usr/MemoryTest.ldr", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    result = runTool(PELKO_DSPRAMCHECK_PROGRAM, {"2"}, root);
    EXPECT_EQ(0, result.status) << result.output;
    EXPECT_EQ("\nFAILURE\n", result.output.substr(result.output.size() - 9)) << result.output;
}

} // namespace
