/*
 * Runs the built probe as a separate process against a simulated panel with one corrupted echo,
 * since with a good panel the program would not end.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "sim/panel/SimulatedPanel.h"
#include "tests/support/ToolRun.h"

namespace {

TEST(PanelprobeProgram, WrongEchoEndsTheProgramWithStatusOne)
{
    char folder[] = "/tmp/panelprobe-program-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    Platform::SimulatedPanel panel;
    panel.corruptEcho(100); // L 1, i 100
    const Platform::test::ToolResult result =
        Platform::test::runTool(PELKO_PANELPROBE_PROGRAM, {}, folder, {{"PELKO_PANEL_SERIAL", panel.devicePath()}});

    EXPECT_EQ(result.status, 1) << result.output;
    // The echo of 100 comes back inverted, as 155.
    EXPECT_EQ(result.output, "Alive\nVersion 0x12\nTest Front Panel write and read integrity\n"
                             "size: 1data error: 0 100 155\n");
    // Frames 0 to 100 were sent, and none after the bad one.
    EXPECT_EQ(panel.dataTestFrames(), 101u);
    std::filesystem::remove_all(folder);
}

} // namespace
