#ifndef CONTROLLER_TESTS_MENUS_FACTORYTESTRIG_H
#define CONTROLLER_TESTS_MENUS_FACTORYTESTRIG_H

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/factorytest/MfgCPUTestEditor.h"
#include "menus/factorytest/MfgTestMenu.h"
#include "modes/StateMutex.h"
#include "modes/TechMode.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/BoardLines.h"
#include "supervisor/ModeRouting.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/FactoryLedSteps.h"
#include "tests/support/PublishedFakes.h"

namespace FactoryTest {

using ControllerTest::PanelPicture;

// The pictures the driver was asked to show, one per flush, from its call log.
inline std::vector<PanelPicture> FlushedPictures(const std::vector<std::string>& calls)
{
    std::vector<PanelPicture> flushed;
    PanelPicture now;
    for (const std::string& call : calls) {
        std::istringstream words(call);
        std::string name;
        int id = 0;
        int state = 0;
        words >> name >> id >> state;
        if (name == "ledOnOff")
            now.leds.at(static_cast<std::size_t>(id)) = state;
        else if (name == "dualLedOnOff")
            now.dual.at(static_cast<std::size_t>(id)) = state;
        else if (name == "setMeter")
            now.meters.at(static_cast<std::size_t>(id)) = state;
        else if (name == "flush")
            flushed.push_back(now);
    }
    return flushed;
}

// The technician mode on the simulated LCD with recording front-panel and
// view fakes, the board's analog-output line watched, and a tools folder of
// stand-in tools: "Plantcheck" and "Dspramcheck" log their arguments (one
// line per run) and exit with the status a file of the test gives.
class FactoryTestRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ControllerTest::LcdSingletonRig::Get();
        char folder[] = "/tmp/menus-factory-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        std::filesystem::create_directories(root + "/tools");
        for (const char* tool : {"Plantcheck", "Dspramcheck"}) {
            const std::string path = root + "/tools/" + tool;
            std::ofstream(path) << "#!/bin/sh\n"
                                << "echo \"" << tool << " $*\" >> \"" << root << "/tools.log\"\n"
                                << "status=$(cat \"" << root << "/" << tool << ".status\" 2>/dev/null)\n"
                                << "exit ${status:-0}\n";
            ::chmod(path.c_str(), 0700);
        }
        Platform::setToolsFolder(root + "/tools");
        Platform::setSharedMemoryPrefix("factory" + std::to_string(::getpid()) + "_");
        muteWatch = Platform::board().pioA().addWatcher([this](uint32_t changed, uint32_t levels) {
            if (changed & Platform::BoardLine::kAnalogOutputs) {
                std::lock_guard<std::mutex> guard(muteLock);
                muteLine.push_back((levels & Platform::BoardLine::kAnalogOutputs) != 0);
            }
        });
        mode = std::make_unique<TechMode>();
        mode->Initialize();
    }
    void TearDown() override
    {
        {
            std::lock_guard<std::recursive_mutex> state(getStateMutex());
            _MfgTestMenu.initialize(nullptr); // closes a test left open
        }
        mode.reset();
        Platform::board().pioA().removeWatcher(muteWatch);
        MfgCPUTestEditor::s_betweenPasses = nullptr;
        Platform::resetHostSettings();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Press(KEY_ID key) { routeKeyToMode(*mode, key, KEY_PRESS, 0); }
    void Turn(int steps) { routeEncoderToMode(*mode, ENCODER_MAIN, steps, 0); }
    void SetToolStatus(const std::string& tool, int status)
    {
        std::ofstream(root + "/" + tool + ".status") << status << "\n";
    }
    // The tool runs so far, one "<tool> <arguments>" each.
    std::vector<std::string> ToolRuns() const
    {
        std::vector<std::string> runs;
        std::ifstream in(root + "/tools.log");
        for (std::string line; std::getline(in, line);)
            runs.push_back(line);
        return runs;
    }
    // Every level the analog-output line took since the last call (true: playing).
    std::vector<bool> TakeMuteLine()
    {
        std::lock_guard<std::mutex> guard(muteLock);
        std::vector<bool> taken;
        taken.swap(muteLine);
        return taken;
    }
    static bool OutputsPlay()
    {
        return (Platform::board().pioA().pinLevels() & Platform::BoardLine::kAnalogOutputs) != 0;
    }

public:
    static ControllerTest::LcdFrame Frame() { return ControllerTest::LcdSingletonRig::Get().LastFrame(); }
    // The screen's rows in the test screens' font.
    static std::vector<std::string> ScreenRows()
    {
        std::vector<std::string> rows;
        for (const auto& row : ControllerTest::LcdTextReader(Frame()).Rows(Font5x8Font))
            rows.push_back(row.Text());
        return rows;
    }
    static bool Shows(const std::string& text)
    {
        return ControllerTest::LcdTextReader(Frame()).Find(text, Font5x8Font).has_value();
    }
    // The list's visible rows, the highlighted one in brackets.
    static std::vector<std::string> ListRows()
    {
        // Seven rows of the small font under the title, eight pixels apart.
        std::vector<std::string> rows;
        const ControllerTest::LcdTextReader reader(Frame());
        for (int row = 0; row < 7; ++row) {
            const auto run = reader.ReadAt(10, 8 + 8 * row, Font3x5Font);
            rows.push_back(run.AllInverted() && !run.text.empty() ? "[" + run.text + "]" : run.text);
        }
        return rows;
    }
    static IEditor* Top()
    {
        std::lock_guard<std::recursive_mutex> state(getStateMutex());
        return _MfgTestMenu.Top();
    }
    template <class Screen>
    static Screen* TopAs()
    {
        return dynamic_cast<Screen*>(Top());
    }
protected:
    // Opens the list's row by moving the highlight from the top.
    void OpenRow(int row)
    {
        Turn(-20);
        Turn(row);
        Press(KEY_SELECT);
    }

    ControllerTest::PublishedFakes fakes;
    std::string root;
    std::unique_ptr<TechMode> mode;
    int muteWatch = 0;
    std::mutex muteLock;
    std::vector<bool> muteLine;
};

} // namespace FactoryTest

#endif
