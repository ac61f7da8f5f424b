// The factory audio test against the simulated DSP, on a flash root of each
// test's own holding the product's test images (or a test's own): the seven
// set-ups, the usage, the loads that fail and the params that do not resolve
// or take their values, and the dspcmd console while the link is up.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dspcmd/DspcmdSocketServer.h"
#include "dsplink/DSPDriver.h"
#include "program/AudioTest.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/SimDryPathProgram.h"
#include "sim/SimDspProgram.h"
#include "sim/SimulatedDsp.h"
#include "tests/servers/LoopbackClient.h"
#include "threads/BoardDelay.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Platform::board;
using Platform::SimDryPathProgram;
using Platform::SimulatedDsp;
using Gains = std::vector<float>;

// Written out apart from the driver's kGainPath, so changing that constant alone makes the
// comparisons of sets fail.
constexpr char kGain[] = "Pelko Root Dummy/Output Gain/Gain";
// Compared with the whole of stderr, so a change of wording in runAudioTest has to be made here
// too.
constexpr char kUsage[] =
    "usage is Plantcheck (Unity || UnityLow || UnityMid || UnityHigh || || HighGain || Zero || RtaToAll)\n";

// The stream is a temporary that closes at the end of the statement, so the file is complete when
// the function returns.
void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A board with the DSP on its first SPI controller, a flash root with the
// product's two test images, a free console port and a boot time-out of
// 200 ms; the driver's pauses are not slept.
class AudioTestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board().reset();
        Platform::resetHostSettings();
        // mkdtemp overwrites the X characters with the name it chose, so this must be a writable
        // array and not a pointer to a literal.
        char folder[] = "/tmp/plantcheck-test-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        ::mkdir((root + "/usr").c_str(), 0755);
        ASSERT_EQ(0, std::system(("cp '" PELKO_FLASH_TREE "/usr/PelkoDspDryPath.ldr' '" PELKO_FLASH_TREE
                                  "/usr/PelkoDspRtaToOuts.ldr' '" +
                                  root + "/usr/'")
                                     .c_str()));
        Platform::setFlashRoot(root);
        // Port 0 lets the system choose a free port; a test that needs the number asks the server
        // for it.
        Platform::setDspcmdPort(0);
        Platform::setDspBootTimeoutMs(200);
        Platform::setBoardDelayHook([](std::chrono::microseconds) {});
        dsp.reset(); // off the board before the next one takes its place
        // reset(new ...) on its own would construct the new DSP before destroying the old one,
        // which is why the pointer is emptied first.
        dsp.reset(new SimulatedDsp);
        driver.reset(new Plantcheck::DSPDriver);
    }
    void TearDown() override
    {
        // The driver goes first: its destructor stops the console and closes the port while the
        // simulated DSP and the board are still there.
        driver.reset();
        dsp.reset();
        Platform::setBoardDelayHook(nullptr);
        Platform::resetHostSettings();
        board().reset();
        std::system(("rm -rf '" + root + "'").c_str());
    }

    // Replaces the product's dry-path image with a generated one. The tag names the program and
    // can add a behaviour, such as "DryPath omit=Idle" for a DSP without that param.
    void layDryPath(const std::string& tag)
    {
        writeFile(root + "/usr/PelkoDspDryPath.ldr", Platform::simDspTestImage(tag));
    }

    int run(std::vector<const char*> args)
    {
        // The program name takes argv[0], so the first word passed by a test lands in argv[1]. An
        // empty list gives an argc of 1.
        args.insert(args.begin(), "Plantcheck");
        ::testing::internal::CaptureStderr();
        const int status = Plantcheck::runAudioTest(static_cast<int>(args.size()), args.data(), *driver);
        // Replaces the text of the previous run, so printed belongs to the latest run only.
        printed = ::testing::internal::GetCapturedStderr();
        return status;
    }

    // Null when no program is running or it is of another type. The dsp pointer itself must be
    // set.
    std::shared_ptr<SimDryPathProgram> program() const
    {
        return std::dynamic_pointer_cast<SimDryPathProgram>(dsp->program());
    }

    // The values set, in order, as "path (row, column) value".
    std::vector<std::string> sets() const
    {
        // Stays empty if the DSP runs no program, so a comparison with expected sets then fails
        // instead of crashing.
        std::vector<std::string> out;
        if (program()) {
            for (const auto& s : program()->sets()) {
                char value[32];
                // %g drops trailing zeros, so -120 in column 2 reads "Pelko Root Dummy/Output
                // Gain/Gain (0, 2) -120". expectedSets uses the same format, as the two lists are
                // compared as text.
                std::snprintf(value, sizeof value, "%g", static_cast<double>(s.value));
                out.push_back(s.path + " (" + std::to_string(s.row) + ", " + std::to_string(s.column) + ") " + value +
                              (s.taken ? "" : " refused"));
            }
        }
        return out;
    }

    // Follows the order in which Start writes: the gains by column, then Idle, then Mute. Six
    // gains give eight entries; empty gains leave just the last two.
    static std::vector<std::string> expectedSets(const Gains& gains, bool idle = true, bool mute = true)
    {
        std::vector<std::string> out;
        for (std::size_t c = 0; c < gains.size(); ++c) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", static_cast<double>(gains[c]));
            out.push_back(std::string(kGain) + " (0, " + std::to_string(c) + ") " + value);
        }
        if (idle) {
            out.push_back("Idle (0, 0) 0");
        }
        if (mute) {
            out.push_back("Mute (0, 0) 0");
        }
        return out;
    }

    std::string root;
    std::unique_ptr<SimulatedDsp> dsp;
    // Declared after dsp, so it would also be destroyed before it if the fixture's members were
    // left to their destructors.
    std::unique_ptr<Plantcheck::DSPDriver> driver;
    std::string printed;
};

// The gains are written out by hand and not taken from the driver's tables, so a wrong table entry
// shows here. Unity and RtaToAll have equal gains; the name of the running program tells them
// apart.
TEST_F(AudioTestTest, EachModeBootsItsImageAndWritesItsGainsThenClearsIdleAndMute)
{
    struct Case {
        const char* word;
        const char* program;
        Gains gains;
    };
    const Case cases[] = {
        {"Unity", "DryPath", {0, 0, 0, 0, 0, 0}},
        {"UnityLow", "DryPath", {0, 0, -120, -120, -120, -120}},
        {"UnityMid", "DryPath", {-120, -120, 0, 0, -120, -120}},
        {"UnityHigh", "DryPath", {-120, -120, -120, -120, 0, 0}},
        {"HighGain", "DryPath", {40, 40, 40, 40, 40, 40}},
        {"Zero", "DryPath", {-120, -120, -120, -120, -120, -120}},
        {"RtaToAll", "RtaToOuts", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each case gets a new board, DSP and driver. A driver already started would skip the boot
        // and keep the previous case's image.
        driver.reset();
        board().reset();
        dsp.reset(); // off the board before the next one takes its place
        dsp.reset(new SimulatedDsp);
        driver.reset(new Plantcheck::DSPDriver);
        EXPECT_EQ(0, run({c.word})) << c.word << "\n" << printed;
        // An assertion that ends the test, because the next line calls through this pointer.
        ASSERT_NE(nullptr, program()) << c.word << "\n" << printed;
        EXPECT_EQ(c.program, program()->name()) << c.word;
        // Compares the full sequence, so an extra, missing or reordered write fails as well as a
        // wrong value.
        EXPECT_EQ(expectedSets(c.gains), sets()) << c.word;
        EXPECT_TRUE(driver->IsStarted()) << c.word;
        EXPECT_EQ(std::string::npos, printed.find("usage")) << c.word;
    }
}

// Calls Start directly, since no command word leads to number 7, one past RtaToAll. The start
// still succeeds and writes -120 to all six columns.
TEST_F(AudioTestTest, ASetUpPastTheLastModeMutesEveryOutput)
{
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(driver->Start(true, static_cast<Plantcheck::eTest>(7), Plantcheck::kDryPathImage));
    printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(expectedSets({-120, -120, -120, -120, -120, -120}), sets()) << printed;
}

TEST_F(AudioTestTest, AnyOtherWordPrintsTheUsageAndLeavesTheDspAlone)
{
    // No word at all, then near misses: wrong case, a trailing space, an empty word and a prefix
    // of a real one. The match has to be exact for these to reach the usage text.
    const std::vector<std::vector<const char*>> cases = {{}, {"unity"}, {"Unity "}, {"RTATOALL"}, {""}, {"Unit"}};
    for (const auto& args : cases) {
        EXPECT_EQ(0, run(args)) << (args.empty() ? "none" : args[0]);
        EXPECT_EQ(kUsage, printed) << (args.empty() ? "none" : args[0]);
        // No image was sent to the DSP, so the usage path ended before any boot.
        EXPECT_TRUE(dsp->imageTransfers().empty());
        EXPECT_FALSE(driver->IsStarted());
    }
    EXPECT_EQ(0, run({"Unity", "extra"})); // words after the first are not read
    EXPECT_EQ(expectedSets({0, 0, 0, 0, 0, 0}), sets());
}

// Each case breaks one stage of Start, from reading the image to opening the message link, and
// expects status 1, that stage's message, and neither a started link nor a console.
TEST_F(AudioTestTest, ADspThatCannotBeLoadedOrReachedEndsWithAFailureStatus)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    // The messages are searched for within stderr, so other output may surround them. The 19 in
    // the SPI message is ENODEV on Linux.
    const Case cases[] = {
        {"image missing", [this] { std::remove((root + "/usr/PelkoDspDryPath.ldr").c_str()); },
         "DSP Load: Couldn't open ldr file\n"},
        {"image is a folder",
         [this] {
             std::remove((root + "/usr/PelkoDspDryPath.ldr").c_str());
             ::mkdir((root + "/usr/PelkoDspDryPath.ldr").c_str(), 0755);
         },
         "DSP Load: Couldn't open ldr file\n"},
        {"image shorter than the first chunk",
         [this] { writeFile(root + "/usr/PelkoDspDryPath.ldr", Bytes(1000, 0x42)); },
         "DSP Load: the image has 1000 bytes, fewer than the 1536-byte first chunk\n"},
        {"image refused by the DSP", [this] { layDryPath("DryPath volume=11"); },
         "DSP Load: the DSP did not start within 200 ms of its image\n"},
        {"no DSP on the board", [this] { dsp.reset(); }, "DSP Load: the DSP did not leave reset within 200 ms\n"},
        {"no SPI controller", [] { board().spi().failOpen("/dev/spi0", ENODEV); },
         "SPI open failed, spi_fd = -1 errno = 19\n"},
        {"message link does not open", [] { board().interrupts().refuseAttach(true); },
         "The DSP message link did not open\n"},
    };
    for (const Case& c : cases) {
        driver.reset();
        board().reset();
        // Uses rm -rf because the folder case leaves a directory under this name, which writeFile
        // could not replace with a file.
        std::system(("rm -rf '" + root + "/usr/PelkoDspDryPath.ldr'").c_str());
        layDryPath("DryPath");
        dsp.reset(); // off the board before the next one takes its place
        dsp.reset(new SimulatedDsp);
        driver.reset(new Plantcheck::DSPDriver);
        // Runs after the new board, DSP and driver are in place, because some cases remove that
        // DSP or set a failure on that board.
        c.arrange();
        EXPECT_EQ(1, run({"Unity"})) << c.name;
        EXPECT_NE(std::string::npos, printed.find(c.message)) << c.name << "\n" << printed;
        EXPECT_FALSE(driver->IsStarted()) << c.name;
        // Also holds for the message link case, where the boot succeeds: Start returns before it
        // creates the console.
        EXPECT_EQ(nullptr, driver->GetDspcmdServer()) << c.name;
    }
}

// The status is 1, yet the writes after the failing one still appear in the list and the link
// stays up.
TEST_F(AudioTestTest, AParamThatDoesNotResolveOrTakeItsValueFailsButTheOtherStepsStillRun)
{
    struct Case {
        const char* tag;
        std::vector<std::string> sets;
        const char* message;
    };
    const Gains unity{0, 0, 0, 0, 0, 0};
    // A refused value was still sent, so it stays in the list with " refused" added. A param that
    // did not resolve has no entry.
    std::vector<std::string> refusedGains = expectedSets(unity);
    for (int c = 0; c < 6; ++c) {
        refusedGains[static_cast<std::size_t>(c)] += " refused";
    }
    std::vector<std::string> refusedIdle = expectedSets(unity);
    // Entries 0 to 5 are the gains, so Idle is entry 6 and Mute entry 7.
    refusedIdle[6] += " refused";
    // With Gain omitted only Idle and Mute are expected. With Gain refused the message looked for
    // is that of column 5, the last one, which shows that the loop went on after the earlier
    // refusals.
    const Case cases[] = {
        {"DryPath omit=Gain", expectedSets({}), "DSP has no \"Pelko Root Dummy/Output Gain/Gain\" param\n"},
        {"DryPath omit=Idle", expectedSets(unity, false, true), "DSP has no \"Idle\" param\n"},
        {"DryPath omit=Mute", expectedSets(unity, true, false), "DSP has no \"Mute\" param\n"},
        {"DryPath refuse=Gain", refusedGains,
         "DSP did not take 0 for \"Pelko Root Dummy/Output Gain/Gain\" at (0, 5)\n"},
        {"DryPath refuse=Idle", refusedIdle, "DSP did not take 0 for \"Idle\" at (0, 0)\n"},
    };
    for (const Case& c : cases) {
        driver.reset();
        board().reset();
        dsp.reset(); // off the board before the next one takes its place
        dsp.reset(new SimulatedDsp);
        driver.reset(new Plantcheck::DSPDriver);
        // Must come before run, which boots from this file.
        layDryPath(c.tag);
        EXPECT_EQ(1, run({"Unity"})) << c.tag << "\n" << printed;
        EXPECT_EQ(c.sets, sets()) << c.tag;
        EXPECT_NE(std::string::npos, printed.find(c.message)) << c.tag << "\n" << printed;
        // IsStarted tells that the link is up, not that the params were taken; the failure shows
        // only in the status.
        EXPECT_TRUE(driver->IsStarted()) << c.tag;
        if (std::string(c.tag).find("omit") != std::string::npos) {
            // Nothing is sent for a param that did not resolve.
            EXPECT_EQ(std::string::npos, printed.find("did not take")) << c.tag << "\n" << printed;
        }
    }
}

TEST_F(AudioTestTest, TheDspcmdConsoleServesWhileTheLinkIsUpAndStopsWithTheDriver)
{
    ASSERT_EQ(0, run({"UnityMid"})) << printed;
    ASSERT_NE(nullptr, driver->GetDspcmdServer());
    // Read now because the server is deleted together with the driver, while the port number is
    // needed afterwards.
    const int port = driver->GetDspcmdServer()->GetPort();
    {
        LoopbackClient client(port);
        ASSERT_TRUE(client.isConnected());
        auto line = [&client] {
            std::string got;
            // Reads one byte at a time up to CR LF, so nothing of the next reply is consumed. An
            // empty receive ends the loop and returns the partial line, which then fails the
            // comparison.
            while (got.size() < 2 || got.compare(got.size() - 2, 2, "\r\n") != 0) {
                const std::string byte = client.receive(1);
                if (byte.empty()) {
                    break;
                }
                got += byte;
            }
            return got;
        };
        EXPECT_EQ("Started Dspcmd processor\r\n", line());
        // UnityMid leaves columns 2 and 3 at 0 and mutes the rest, so column 2 answers 0 and
        // column 4 below answers -120.
        client.send("param \"Pelko Root Dummy/Output Gain/Gain\" at 0 2 get\n");
        EXPECT_EQ("0\r\n", line());
        client.send("param \"Pelko Root Dummy/Output Gain/Gain\" at 0 4 get\n");
        EXPECT_EQ("-120\r\n", line());
    }
    driver.reset(); // as at the program's end
    // Connects to the same port again; with the listener gone the connection must fail.
    LoopbackClient late(port);
    EXPECT_FALSE(late.isConnected());
    EXPECT_EQ(SimulatedDsp::State::Running, dsp->state()); // the DSP keeps its set-up
}

} // namespace
