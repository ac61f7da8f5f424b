// The factory tests that run tools or the memory test, driven through the
// technician mode: the stand-in tools' argument logs and exit statuses, the
// analog-output mute line after every step, the memory test's amount,
// corruption and shared-memory failures, and the production chain from the
// first row to the audio test.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/Hal.h"
#include "menus/factorytest/MfgAudioTestEditor.h"
#include "menus/factorytest/MfgButtonTestEditor.h"
#include "menus/factorytest/MfgCPUTestEditor.h"
#include "menus/factorytest/MfgDSPTestEditor.h"
#include "menus/factorytest/MfgEncoderTestEditor.h"
#include "menus/factorytest/MfgEngineerTestEditor.h"
#include "menus/factorytest/MfgEthernetTestEditor.h"
#include "menus/factorytest/MfgLCDTestEditor.h"
#include "menus/factorytest/MfgLEDTestEditor.h"
#include "net/InterfaceTable.h"
#include "tests/menus/FactoryTestRig.h"

namespace {

using FactoryTest::FactoryTestRig;
using Runs = std::vector<std::string>;

// Platform settings outlive a single case, so whatever a case changes there has to be put back,
// either at its end or in TearDown.
class FactoryToolScreens : public FactoryTestRig {
protected:
    void TearDown() override
    {
        // Taking the fake table away here covers a case that ended early at a failed ASSERT as
        // well. The base class cleans up last.
        Platform::setFakeInterfaceTable(std::nullopt);
        FactoryTestRig::TearDown();
    }
    // The memory-test object as the system names it, prefix included.
    static std::string RamTestObject()
    {
        // The prefix is read at each call, so the path follows the prefix in force at that moment.
        return "/dev/shm/" + Platform::sharedMemoryPrefix() + "ramtestmem";
    }
};

TEST_F(FactoryToolScreens, DspTestShowsPassedOnlyForExitStatusOne)
{
    // A tool that cannot be started: the line the unit prints, then one that
    // names the program and where it was looked for.
    const auto notStarted = [](const std::string& problem) {
        // The text is compared whole with the captured output, so it has to match up to the last
        // newline.
        return "shell could not be run\nThe DSP memory test program Dspramcheck could not be started: " + problem +
               " (the tools folder is PELKO_TOOLS_DIR, by default the flash root's boot folder)\n";
    };
    // The two negative values stand for a tool that never starts. A real exit status lies between
    // 0 and 255, so they cannot be mistaken for one.
    struct DspCase {
        const char* name;
        int status; // -1: no tool in the folder; -2: the tool is not executable
        const char* shown;
        std::string printed;
    };
    const DspCase dspCases[] = {
        {"status 1", 1, "Passed", ""},
        {"status 0", 0, "Failed!!", ""},
        {"status 2", 2, "Failed!!", ""},
        {"no tool", -1, "Failed!!", notStarted(root + "/none/Dspramcheck is not there")},
        {"not executable", -2, "Failed!!", notStarted(root + "/tools/Dspramcheck is not executable")},
    };
    // Each pass ends by restoring the folder and the file mode, so the next one starts from a tool
    // that can run.
    for (const DspCase& c : dspCases) {
        SCOPED_TRACE(c.name);
        // The first branch looks in another folder. The second takes away the execute bit, so the
        // file is found but cannot be started.
        if (c.status == -1)
            Platform::setToolsFolder(root + "/none");
        else if (c.status == -2)
            ::chmod((root + "/tools/Dspramcheck").c_str(), 0600);
        else
            SetToolStatus("Dspramcheck", c.status);
        // Rows count from 0 in the order of the production chain: LCD, CPU, LED, button, encoder,
        // Ethernet, then DSP at 6.
        OpenRow(6);
        auto* dsp = TopAs<MfgDSPTestEditor>();
        ASSERT_NE(nullptr, dsp);
        EXPECT_TRUE(Shows("Start of DSP Tests"));
        // The log keeps the runs of earlier passes, including Plantcheck from the audio test
        // opened at their end, so only its growth is checked.
        const std::size_t runsBefore = ToolRuns().size();
        ::testing::internal::CaptureStdout();
        Press(KEY_SELECT);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        // A tool that did start has an empty printed text, so its case allows nothing beyond the
        // key's own line.
        EXPECT_EQ(std::string("TechMode OnSelectKey\n") + c.printed, printed);
        EXPECT_EQ(2, dsp->Step());
        EXPECT_TRUE(Shows("DSP Memory Test"));
        EXPECT_TRUE(Shows(c.shown));
        EXPECT_TRUE(Shows("Press SELECT to"));
        const Runs runs = ToolRuns();
        // A tool that could not start leaves no log line. This is an ASSERT because runs.back()
        // below needs at least one entry.
        ASSERT_EQ(runsBefore + (c.status < 0 ? 0 : 1), runs.size());
        if (c.status >= 0) {
            // A log line is the program name, a space and the arguments, so a run without
            // arguments ends in the space.
            EXPECT_EQ("Dspramcheck ", runs.back()) << "run without arguments";
        }
        Press(KEY_SELECT);
        EXPECT_NE(nullptr, TopAs<MfgAudioTestEditor>()) << "either result: the audio test opens";
        Press(KEY_BACK);
        // The restore waits until the audio test is closed. The mode 0700 gives back the execute
        // bit that the last case took away.
        Platform::setToolsFolder(root + "/tools");
        ::chmod((root + "/tools/Dspramcheck").c_str(), 0700);
    }
}

TEST_F(FactoryToolScreens, CpuTestPassesOnTheHostAmountAndRemovesItsObject)
{
    OpenRow(1);
    auto* cpu = TopAs<MfgCPUTestEditor>();
    ASSERT_NE(nullptr, cpu);
    bool objectDuringTest = false;
    std::size_t testedSize = 0;
    // The hook is called while the shared-memory object is still there. After SELECT returns the
    // object is gone, so its existence during the test can only be seen from here.
    MfgCPUTestEditor::s_betweenPasses = [&](unsigned char*, std::size_t size) {
        objectDuringTest = std::filesystem::exists(RamTestObject());
        testedSize = size;
    };
    ::testing::internal::CaptureStdout();
    // The whole memory test runs inside this one key press, so its result can be checked right
    // after it.
    Press(KEY_SELECT);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(2, cpu->Step());
    EXPECT_EQ(1, cpu->Result());
    EXPECT_TRUE(Shows("CPU Memory Test"));
    EXPECT_TRUE(Shows("Passed"));
    EXPECT_EQ(8u * 1024 * 1024, testedSize) << "9 MiB free, 1 MiB kept";
    EXPECT_TRUE(objectDuringTest) << "in the platform's shared-memory names, with the prefix";
    EXPECT_FALSE(std::filesystem::exists(RamTestObject()));
    // 9437184 is 9 x 1048576. Taking off the 1048576 bytes kept free leaves 8388608, the figure
    // printed next and the size handed to the hook.
    EXPECT_NE(std::string::npos, printed.find("Memory left = 9437184\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Testing 8388608\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Ram Test Passed\n")) << printed;
    Press(KEY_SELECT);
    EXPECT_NE(nullptr, TopAs<MfgLEDTestEditor>());
}

TEST_F(FactoryToolScreens, CpuTestStopsAtTheFirstSpoiledByteAndPrintsItsWholeAddress)
{
    OpenRow(1);
    auto* cpu = TopAs<MfgCPUTestEditor>();
    ASSERT_NE(nullptr, cpu);
    unsigned char* spoiled = nullptr;
    // The damage is done after the area was filled and before it is read back. A byte is expected
    // to hold its offset modulo 256, so offset 1001 should read e9, the text that must not turn up
    // below.
    MfgCPUTestEditor::s_betweenPasses = [&](unsigned char* area, std::size_t) {
        // The pointer is kept because the expected message contains the address, which differs
        // from run to run.
        spoiled = area + 1000;
        spoiled[0] = 0x5A; // expected 1000 % 256 = 0xE8
        spoiled[1] = 0x00; // a second error the test never reaches
    };
    ::testing::internal::CaptureStdout();
    Press(KEY_SELECT);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, cpu->Result());
    EXPECT_TRUE(Shows("Failed!!"));
    char line[128];
    // The width in %08lx is a minimum: a short address is padded to eight digits and a longer one
    // is printed in full, not cut.
    std::snprintf(line, sizeof line, "Memory Error: Read 5a instead of e8 at addr %08lx\n",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(spoiled)));
    EXPECT_NE(std::string::npos, printed.find(line)) << printed;
    EXPECT_EQ(std::string::npos, printed.find("instead of e9")) << "the first difference ends the test";
    EXPECT_EQ(std::string::npos, printed.find("Ram Test Passed"));
    EXPECT_FALSE(std::filesystem::exists(RamTestObject())) << "removed on the failure path too";
}

TEST_F(FactoryToolScreens, CpuTestFailsWhenTheAmountOrTheObjectIsNotThere)
{
    // A null amount or prefix leaves the rig's setting as it is.
    struct CpuCase {
        const char* name;
        const char* amount;
        const char* prefix;
        const char* printed;
    };
    // The second row has a prefix that cannot be created and yet expects the mapping message,
    // which proves the amount is checked first. In the last row the amount is 2 to the power 62:
    // it can be read and the object can be created, but no mapping of that size succeeds.
    const CpuCase cpuCases[] = {
        {"an amount that cannot be read", "plenty", nullptr, "stat failed. Error code = -1\n"},
        // Nothing is even created: the names would refuse it.
        {"less than the 1 MiB kept free", "1000", "no/such/", "Failed to map shared memory \n"},
        {"an object that cannot be created", nullptr, "no/such/", "failed to create shared memory object\n"},
        {"an object that cannot be mapped", "4611686018427387904", nullptr, "Failed to map shared memory \n"},
    };
    for (const CpuCase& c : cpuCases) {
        SCOPED_TRACE(c.name);
        // The prefix is saved in every pass because the rig chooses it, while the amount is put
        // back below as a fixed number.
        const std::string prefix = Platform::sharedMemoryPrefix();
        if (c.amount != nullptr)
            Platform::setRamTestFreeBytesText(c.amount);
        if (c.prefix != nullptr)
            Platform::setSharedMemoryPrefix(c.prefix);
        OpenRow(1);
        auto* cpu = TopAs<MfgCPUTestEditor>();
        ASSERT_NE(nullptr, cpu);
        ::testing::internal::CaptureStdout();
        Press(KEY_SELECT);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(0, cpu->Result());
        EXPECT_TRUE(Shows("Failed!!"));
        EXPECT_NE(std::string::npos, printed.find(c.printed)) << printed;
        // With the rig's prefix back, the path checked next is the usual one. In the last row that
        // is the object that was created before mapping failed.
        Platform::setSharedMemoryPrefix(prefix);
        EXPECT_FALSE(std::filesystem::exists(RamTestObject()));
        // BACK returns to the list, from which the next pass opens the row again.
        Press(KEY_BACK);
        Platform::setRamTestFreeBytesText("9437184");
    }
}

TEST_F(FactoryToolScreens, CpuTestWithNothingToTestPasses)
{
    // This is exactly the 1 MiB kept free, so 0 bytes remain to be tested. It is the boundary to
    // the failing case above, where 1000 is less than the reserve.
    Platform::setRamTestFreeBytesText("1048576");
    OpenRow(1);
    auto* cpu = TopAs<MfgCPUTestEditor>();
    ASSERT_NE(nullptr, cpu);
    ::testing::internal::CaptureStdout();
    Press(KEY_SELECT);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, cpu->Result());
    EXPECT_TRUE(Shows("Passed"));
    // Searching for both lines as one text also proves that nothing is printed between them.
    EXPECT_NE(std::string::npos, printed.find("Testing 0\nRam Test Passed\n")) << printed;
}

TEST_F(FactoryToolScreens, AudioTestRunsEachPathAndMutesOnlyForTheMutedStep)
{
    // The outputs start out playing, so the muted state seen later can only come from the test.
    Hal::getHalInstance()->setAnalogOutputMute(false);
    OpenRow(7);
    auto* audio = TopAs<MfgAudioTestEditor>();
    ASSERT_NE(nullptr, audio);
    EXPECT_EQ((Runs{"Plantcheck Unity"}), ToolRuns()) << "opening runs the first step's tool";
    EXPECT_TRUE(OutputsPlay());
    EXPECT_TRUE(Shows("Input Gain Switch."));
    // Drops what the mute line has recorded so far, so the check after the loop sees the five
    // steps alone.
    TakeMuteLine();
    struct AudioStep {
        const char* run;
        bool plays;
        const char* line;
    };
    // The last two steps run the tool with the same argument. They differ in the mute line alone,
    // which is why the table carries the expected output state.
    const AudioStep audioSteps[] = {
        {"Plantcheck UnityLow", true, "to Low Outputs."},   {"Plantcheck UnityMid", true, "to Mid Outputs."},
        {"Plantcheck UnityHigh", true, "to High Outputs."}, {"Plantcheck RtaToAll", true, "Test RTA Input"},
        {"Plantcheck RtaToAll", false, "Test Muted."},
    };
    for (const AudioStep& s : audioSteps) {
        SCOPED_TRACE(s.line);
        Press(KEY_SELECT);
        EXPECT_EQ(s.run, ToolRuns().back());
        EXPECT_EQ(s.plays, OutputsPlay());
        EXPECT_TRUE(Shows(s.line));
        // The steps change inside one editor, so the same object has to stay on top.
        EXPECT_EQ(audio, Top());
    }
    // Five steps leave a single entry: the four playing steps add none, and false is the level
    // that silences the outputs.
    EXPECT_EQ((std::vector<bool>{false}), TakeMuteLine()) << "released, then muted for the muted step";
    Press(KEY_SELECT);
    EXPECT_EQ("Plantcheck Unity", ToolRuns().back());
    // One run on opening, five for the steps and one on leaving make 7.
    EXPECT_EQ(7u, ToolRuns().size());
    EXPECT_TRUE(OutputsPlay());
    EXPECT_EQ(1u, _MfgTestMenu.Depth());
    EXPECT_EQ("[AUDIO TEST]", ListRows().back()) << "back on the list, not on to the engineering test";

    // BACK in the muted step leaves with the outputs playing and the DSP at unity.
    OpenRow(7);
    // Five SELECTs reach the muted step. A sixth would already leave the test.
    for (int i = 0; i < 5; ++i)
        Press(KEY_SELECT);
    EXPECT_FALSE(OutputsPlay());
    Press(KEY_BACK);
    EXPECT_EQ("Plantcheck Unity", ToolRuns().back());
    EXPECT_TRUE(OutputsPlay());
    EXPECT_EQ(1u, _MfgTestMenu.Depth());
}

TEST_F(FactoryToolScreens, EngineerTestRunsUnityHighGainAndZeroThenUnityOnLeaving)
{
    Hal::getHalInstance()->setAnalogOutputMute(false);
    SetToolStatus("Plantcheck", 1); // the outcome is not looked at
    OpenRow(8);
    auto* engineer = TopAs<MfgEngineerTestEditor>();
    ASSERT_NE(nullptr, engineer);
    EXPECT_TRUE(OutputsPlay());
    EXPECT_TRUE(Shows("Unity Test"));
    // Opening has already run the tool for the unity step. Each SELECT runs the next one.
    Press(KEY_SELECT);
    EXPECT_TRUE(Shows("High Gain Test"));
    Press(KEY_SELECT);
    EXPECT_TRUE(Shows("DSP Mute"));
    // This step silences the DSP through the tool's Zero argument and leaves the mute line alone,
    // so the outputs still count as playing.
    EXPECT_TRUE(OutputsPlay());
    Press(KEY_SELECT);
    // Opening and three SELECTs give four runs, the last of them putting the DSP back to unity.
    EXPECT_EQ((Runs{"Plantcheck Unity", "Plantcheck HighGain", "Plantcheck Zero", "Plantcheck Unity"}), ToolRuns());
    EXPECT_EQ(1u, _MfgTestMenu.Depth());
    EXPECT_EQ("[ENGINEER TEST]", ListRows().back());
}

// From the first row, SELECT (and what each test asks for) runs every
// production test in turn and ends on the list at AUDIO TEST.
TEST_F(FactoryToolScreens, TheProductionChainRunsFromTheFirstRowToTheAudioTest)
{
    Platform::InterfaceEntry address;
    address.name = "eth0";
    address.up = true;
    address.running = true;
    address.address = {192, 168, 1, 20};
    // The fake entry makes the Ethernet result independent of the host's own network. It has to be
    // in place before that screen opens.
    Platform::setFakeInterfaceTable(std::vector<Platform::InterfaceEntry>{address});
    SetToolStatus("Dspramcheck", 1);

    Press(KEY_SELECT);
    ASSERT_NE(nullptr, TopAs<MfgLCDTestEditor>());
    // The LCD test needs the encoder turned one way, a SELECT, the other way and six more SELECTs
    // before it hands over to the CPU test.
    Turn(-40);
    Press(KEY_SELECT);
    Turn(40);
    for (int i = 0; i < 6; ++i)
        Press(KEY_SELECT);
    ASSERT_NE(nullptr, TopAs<MfgCPUTestEditor>());
    Press(KEY_SELECT);
    EXPECT_TRUE(Shows("Passed"));
    Press(KEY_SELECT);
    ASSERT_NE(nullptr, TopAs<MfgLEDTestEditor>());
    // Steps count from 0, so kLastStep + 1 presses are needed, the last of which leaves the test.
    for (int i = 0; i <= MfgLEDTestEditor::kLastStep; ++i)
        Press(KEY_SELECT);
    ASSERT_NE(nullptr, TopAs<MfgButtonTestEditor>());
    // BACK is one of the keys under test here and does not leave the screen as it does elsewhere.
    Press(KEY_BACK);
    // The loop relies on the key numbers from KEY_WIZARD to KEY_MUTE_HIGH_R having no gaps. SELECT
    // has to come last, because it moves on to the encoder test.
    for (int key = KEY_WIZARD; key <= KEY_MUTE_HIGH_R; ++key)
        Press(static_cast<KEY_ID>(key));
    Press(KEY_SELECT);
    ASSERT_NE(nullptr, TopAs<MfgEncoderTestEditor>());
    Turn(10);
    Turn(-10);
    Press(KEY_SELECT);
    ASSERT_NE(nullptr, TopAs<MfgEthernetTestEditor>());
    // The address is checked when the screen opens, so the result is there before any key is
    // pressed.
    EXPECT_TRUE(Shows("Ethernet Verified."));
    Press(KEY_SELECT);
    ASSERT_NE(nullptr, TopAs<MfgDSPTestEditor>());
    Press(KEY_SELECT);
    EXPECT_TRUE(Shows("Passed"));
    Press(KEY_SELECT);
    ASSERT_NE(nullptr, TopAs<MfgAudioTestEditor>());
    // Five SELECTs walk the audio steps and the sixth closes the test.
    for (int i = 0; i < 6; ++i)
        Press(KEY_SELECT);
    EXPECT_EQ(1u, _MfgTestMenu.Depth());
    // One DSP run, one run on opening the audio test and six from its SELECTs make eight, with no
    // run from the engineering test.
    EXPECT_EQ((Runs{"Dspramcheck ", "Plantcheck Unity", "Plantcheck UnityLow", "Plantcheck UnityMid",
                    "Plantcheck UnityHigh", "Plantcheck RtaToAll", "Plantcheck RtaToAll", "Plantcheck Unity"}),
              ToolRuns());
    EXPECT_EQ("[AUDIO TEST]", ListRows().back());
}

} // namespace
