// The model program on the simulated DSP when its room file (PELKO_SIM_ROOM)
// is no regular file: a directory or a named pipe from the start, or a room
// file turned into a directory while the model runs. The model still answers
// its console, the simulated DSP's link still carries every request, the
// level-assist block measures in the built-in room, and the model's output
// names the file once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/program/FrontPanelSession.h"
#include "tests/support/ModelProgramRig.h"

namespace {

using ControllerTest::ModelProgramRig;
using ProgramTest::Within;
using std::chrono::seconds;

// A number and nothing else: a meter's reading as dspcmd gives it.
bool Reading(const std::string& answer, double& value)
{
    char* end = nullptr;
    value = std::strtod(answer.c_str(), &end);
    return !answer.empty() && end == answer.c_str() + answer.size();
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool MakeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }
bool MakePipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

struct Case {
    const char* name;
    bool (*make)(const std::string& path);
    bool whileRunning; // a regular room file first, made so once the model runs
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RoomFileKinds : public ::testing::TestWithParam<Case> {};

TEST_P(RoomFileKinds, NeitherStopNorHoldTheModelOrItsDspLink)
{
    const Case& c = GetParam();
    ModelProgramRig model("roomkinds");
    const std::string room = model.flashRoot() + "/room";
    if (c.whileRunning)
        std::ofstream(room) << "noise -50\n";
    else
        ASSERT_TRUE(c.make(room));
    model.setEnvironment("PELKO_SIM_ROOM", room);
    ASSERT_TRUE(model.start(ModelProgramRig::kWithSimulatedDsp)) << model.log();
    ASSERT_TRUE(model.waitUntilReady(seconds(90))) << model.log();

    // The measurement chain, with its level-assist block, is in the DSP
    // once the wizard's room measurement waits for its choice.
    GeqMenuTest::GeqRawConsole console(model.consolePort());
    ASSERT_TRUE(console.LoggedIn());
    const std::string wizard = "\\\\Node\\Wizard\\SV\\";
    const auto state = [&] {
        return GeqMenuTest::GeqRawConsole::ValueOf(console.Ask("get \"" + wizard + "WizardState\""));
    };
    console.Ask("set \"" + wizard + "WizardState\" \"43\"");
    ASSERT_TRUE(Within(seconds(60), [&] { return state() == "45"; })) << state() << "\n" << model.log();
    const std::string block = model.dspBlock("da_LevelAssist");
    ASSERT_FALSE(block.empty()) << model.askDspcmd("module \"OA\" modules");

    if (c.whileRunning) {
        ASSERT_EQ(0, std::remove(room.c_str()));
        ASSERT_TRUE(c.make(room));
    }
    // Two chirps over the link: each reads the room again.
    double noise = 0;
    for (int chirp = 0; chirp < 2; ++chirp) {
        model.askDspcmd("param \"" + block + "Level Assist Command\" set 5");
        model.askDspcmd("param \"" + block + "Level Assist Command\" set 1");
        EXPECT_TRUE(Within(
            seconds(30),
            [&] { return Reading(model.askDspcmd("meter \"" + block + "Noise Floor\" get"), noise) && noise != 0; }))
            << model.askDspcmd("meter \"" + block + "Noise Floor\" get") << "\n"
            << model.log();
    }
    EXPECT_EQ(-70, noise) << "the built-in room's noise";
    EXPECT_EQ("45", state()) << "the console answers";
    EXPECT_EQ(1u, Count(model.log(), "simulated room: cannot read " + room)) << model.log();
    EXPECT_EQ(0u, Count(model.log(), "no acknowledgement")) << model.log();
    model.stop();
    std::remove(room.c_str());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoomFileKinds,
                         ::testing::Values(Case{"directory", MakeDirectory, false}, Case{"pipe", MakePipe, false},
                                           Case{"fileBecomingADirectory", MakeDirectory, true}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
