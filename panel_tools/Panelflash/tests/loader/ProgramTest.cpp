/*
 * Runs the built loader as a separate process against a simulated panel, to check what the fixture
 * tests leave out: the program's own start-up, settings and display output. The test prepares a
 * temporary flash root, hands the panel's device path over in the environment, and afterwards
 * compares the output, the flash and the version file.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "serial/PanelFirmware.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/support/PanelImage.h"
#include "tests/support/ToolRun.h"

namespace {

TEST(PanelflashProgram, UpdatesTheSimulatedPanelOnATemporaryFlashRoot)
{
    char folder[] = "/tmp/panelflash-program-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string root = folder;
    std::filesystem::create_directories(root + "/usr");
    // The stream closes with this statement, so the other process sees the complete text.
    std::ofstream(root + "/usr/FPVersion.txt") << "21\n";
    const std::vector<uint8_t> image = Platform::test::makePanelImage(600, 21);
    std::ofstream(root + "/usr/FrontPanel.bin", std::ios::binary) << std::string(image.begin(), image.end());

    // The panel lives in this process and must exist for as long as the tool runs.
    Platform::SimulatedPanel panel;
    panel.setVersion(20);
    const Platform::test::ToolResult result =
        Platform::test::runTool(PELKO_PANELFLASH_PROGRAM, {}, root, {{"PELKO_PANEL_SERIAL", panel.devicePath()}});

    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("Current Front Panel Version 20\n"), std::string::npos);
    EXPECT_NE(result.output.find("IFSDisplay: Updating Front Panel / Version 21\n"), std::string::npos);
    EXPECT_NE(result.output.find("Validating Front Panel Programming - Passed.\n"), std::string::npos);
    EXPECT_NE(result.output.find("IFSDisplay: Updating Front Panel / Done\n"), std::string::npos);
    // 600 bytes end 88 bytes into the third page; the padding behind them is not compared.
    EXPECT_EQ(panel.flash(0, 600), image);
    std::ifstream in(root + "/usr/FPVersion.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "21\n");
    std::filesystem::remove_all(root);
}

} // namespace
