// The DSP memory test against the simulated DSP running the memory-test
// image that each test lays in its own flash root: the load, the polls and
// their pacing, the verdicts, and the bounds on a DSP that falls silent.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "board/Hal.h"
#include "program/MemoryTest.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/BoardLines.h"
#include "sim/SimDspProgram.h"
#include "sim/SimMemoryTestProgram.h"
#include "sim/SimulatedDsp.h"
#include "spi/DspAccess.h"
#include "threads/BoardDelay.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Platform::board;
using Platform::SimMemoryTestProgram;
using Platform::SimulatedDsp;

void writeFile(const std::string& path, const Bytes& bytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A board with the DSP, a flash root of the test's own and a boot time-out of
// 200 ms; the test's pauses are recorded, never slept. A test that waits
// more than ten minutes of simulated time is stopped.
class MemoryTestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Board and settings are shared by the whole process, so each test starts by clearing what
        // an earlier one may have left.
        board().reset();
        Platform::resetHostSettings();
        // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X
        // characters.
        char folder[] = "/tmp/dspramcheck-test-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        ::mkdir((root + "/usr").c_str(), 0755);
        Platform::setFlashRoot(root);
        Platform::setDspBootTimeoutMs(200);
        // Durations arrive in microseconds: a 10 ms wait comes in as 10000 and is recorded as 10.
        Platform::setBoardDelayHook([this](std::chrono::microseconds d) {
            waits.push_back(static_cast<unsigned>(d.count() / 1000));
            waitedMs += static_cast<unsigned long long>(d.count() / 1000);
            if (waitedMs > 600000) {
                // The exception unwinds out of the program under test and is caught in run(),
                // which turns an endless loop into a failed test.
                throw std::runtime_error("the test has not ended in ten minutes");
            }
            // Called last, after the wait is recorded. Tests use it to change the simulated board
            // in the middle of a run.
            if (onWait) {
                onWait(static_cast<unsigned>(d.count() / 1000));
            }
        });
        dsp.reset(); // off the board before the next one takes its place
        dsp.reset(new SimulatedDsp);
    }
    void TearDown() override
    {
        dsp.reset();
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        Platform::setBoardDelayHook(nullptr);
        Platform::resetHostSettings();
        board().reset();
        std::system(("rm -rf '" + root + "'").c_str());
    }

    // The tag selects how the simulated memory test behaves, for instance its cycles per poll or
    // the cycle at which it reports an error.
    void layImage(const std::string& tag) { writeFile(root + "/usr/MemoryTest.ldr", Platform::simDspTestImage(tag)); }

    // Runs the program with the arguments; its status, with what it printed.
    int run(std::vector<const char*> args)
    {
        // Takes the place of argv[0], since the program looks for its cycle count in argv[1]. args
        // is a copy, so the caller's list stays unchanged.
        args.insert(args.begin(), "Dspramcheck");
        ::testing::internal::CaptureStderr();
        // Neither of the program's two statuses, so a run that throws cannot match an expected 0
        // or 1.
        int status = -1;
        try {
            status = Dspramcheck::runMemoryTest(static_cast<int>(args.size()), args.data());
        } catch (std::exception const& e) {
            ADD_FAILURE() << e.what();
        }
        printed = ::testing::internal::GetCapturedStderr();
        return status;
    }

    std::shared_ptr<SimMemoryTestProgram> program() const
    {
        // Null when the DSP runs no memory-test program, so callers that may run before or without
        // a boot must check it.
        return std::dynamic_pointer_cast<SimMemoryTestProgram>(dsp->program());
    }
    // Counts 0 when the DSP was taken off the board or never booted, which the failure tests rely
    // on.
    std::size_t polls() const { return dsp && program() ? program()->polls().size() : 0; }
    int pauses() const
    {
        int n = 0;
        for (unsigned w : waits) {
            // The 1000 ms pauses between polls are told apart by length from the 10 ms waits of
            // the load and the line polling.
            n += w == Dspramcheck::kPollPauseMs ? 1 : 0;
        }
        return n;
    }
    bool endsWith(const std::string& tail) const
    {
        // The size test comes first; without it the subtraction would wrap for a text shorter than
        // the tail.
        return printed.size() >= tail.size() && printed.compare(printed.size() - tail.size(), tail.size(), tail) == 0;
    }

    std::string root;
    std::unique_ptr<SimulatedDsp> dsp;
    // run() does not clear this, so a test with several runs that counts pauses clears it itself.
    std::vector<unsigned> waits;
    // Adds up over the runs of one test, so the ten-minute bound applies to their sum.
    unsigned long long waitedMs = 0;
    std::function<void(unsigned)> onWait;
    std::string printed;
};

TEST_F(MemoryTestTest, PassesOnceTheCyclesAskedForAreDoneAndFailsAtOnceOnAMemoryError)
{
    struct Case {
        const char* tag;
        std::vector<const char*> args;
        int status;
        std::size_t polls;
    };
    // The default is 5 cycles: at 3 cycles per poll the counts read 3 and 6, so two polls are
    // enough. With an error at cycle 2 the second poll ends the test although fewer than 5 cycles
    // are done.
    const Case cases[] = {
        {"MemoryTest", {}, 1, 5},
        {"MemoryTest", {"2"}, 1, 2},
        {"MemoryTest cyclesPerPoll=3", {}, 1, 2},
        {"MemoryTest cyclesPerPoll=255", {"255"}, 1, 1},
        {"MemoryTest errorAtCycle=2", {}, 0, 2},
        {"MemoryTest errorAtCycle=5", {"5"}, 0, 5}, // the error flag outweighs the count
        {"MemoryTest errorAtCycle=1", {"0"}, 1, 0}, // nothing asked, nothing polled
    };
    // The same simulated DSP serves the whole table. Each run boots it again, and the poll count
    // is expected to start from zero each time.
    for (const Case& c : cases) {
        waits.clear();
        layImage(c.tag);
        const int status = run(c.args);
        // Names the row in a failure message by its tag and, if there is one, its argument.
        const std::string label = std::string(c.tag) + (c.args.empty() ? "" : std::string(" / ") + c.args[0]);
        EXPECT_EQ(c.status, status) << label << "\n" << printed;
        EXPECT_TRUE(endsWith(c.status == 1 ? "\nPASS\n" : "\nFAILURE\n")) << label << "\n" << printed;
        EXPECT_EQ(c.polls, polls()) << label;
        // A pause follows every poll that does not end the test.
        EXPECT_EQ(static_cast<int>(c.status == 1 ? c.polls : c.polls - 1), pauses()) << label;
    }
}

TEST_F(MemoryTestTest, LoadsTheImageBitReversedAndPollsWithTwelveBytes)
{
    layImage("MemoryTest");
    ASSERT_EQ(1, run({"1"})) << printed;
    const Bytes file = Platform::simDspTestImage("MemoryTest");
    // LoadDSP reverses the bits before writing, so a match with the file's own bytes shows that
    // reading them in reverse restores the image.
    EXPECT_EQ(file, dsp->image()); // the DSP takes its bits in reverse order
    // The first chunk goes to device 1 without a flag; the rest carries the end flag, 1 | 0x8000 =
    // 0x8001.
    const std::vector<std::pair<uint32_t, int>> transfers = {{1, 1536}, {0x8001, static_cast<int>(file.size()) - 1536}};
    EXPECT_EQ(transfers, dsp->imageTransfers());
    // One configuration comes from LoadDSP and one from InitSPI, in that order.
    ASSERT_EQ(2u, dsp->configurations().size());
    EXPECT_EQ(0x1108u, dsp->configurations()[0].mode); // the boot
    EXPECT_EQ(0x1008u, dsp->configurations()[1].mode); // the polls
    EXPECT_EQ(10000000u, dsp->configurations()[1].clockRate);
    ASSERT_EQ(1u, program()->polls().size());
    // The length 8, lowest byte first, followed by the eight zero bytes of writeData.
    EXPECT_EQ((Bytes{8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), program()->polls()[0]);
    EXPECT_EQ(0, program()->protocolErrors());
    // The complete output is compared, so a change in wording, order or spacing fails here, down
    // to the space after the clock rate.
    EXPECT_EQ(std::string("Load the DSP\n"
                          "set configure set device 1 configuration\n"
                          "cfg.clock_rate = 10000000 \n"
                          "DSP Load:") +
                  std::to_string(file.size() - 1536) +
                  " bytes\n"
                  "wait for the DSP\n"
                  "DSP ready\n"
                  "set configure set device 1 configuration\n"
                  "cfg.clock_rate = 10000000 \n"
                  "\n"
                  "PASS\n",
              printed);
}

TEST_F(MemoryTestTest, APollTakesOneTo32BytesOnAnOpenConnection)
{
    layImage("MemoryTest");
    ::testing::internal::CaptureStderr();
    // Calls the access functions directly to reach lengths that the program never sends. The load
    // closes its own connection, so the polling one is still closed afterwards.
    ASSERT_EQ(1, Dspramcheck::LoadDSP(Dspramcheck::kImagePath, 10));
    unsigned char src[33] = {};
    unsigned char dst[33] = {};
    // A marker that no poll here can return: as long as it stays 99, AccessDSP has left the count
    // alone.
    unsigned long count = 99;
    Dspramcheck::AccessDSP(src, 8, dst, &count); // not open yet
    EXPECT_EQ(99u, count);
    ASSERT_TRUE(Dspramcheck::InitSPI(10));
    Dspramcheck::AccessDSP(src, 0, dst, &count);
    Dspramcheck::AccessDSP(src, 33, dst, &count);
    EXPECT_EQ(99u, count);
    // Marks the last byte of the longest allowed poll. Behind the 4 length bytes it lands at index
    // 4 + 31 = 35 of a 36-byte message.
    src[31] = 0x5A;
    Dspramcheck::AccessDSP(src, 32, dst, &count);
    EXPECT_EQ(32u, count);
    // The first poll that was really sent brings a cycle count of 1; the refused calls did not
    // advance the DSP.
    EXPECT_EQ(1, dst[0]);
    Dspramcheck::CloseSPI();
    EXPECT_FALSE(Dspramcheck::SpiIsOpen());
    printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, printed.find("Write error: writeByteCount Large.\n")) << printed;
    ASSERT_EQ(1u, program()->polls().size());
    EXPECT_EQ(36u, program()->polls()[0].size());
    EXPECT_EQ(32, program()->polls()[0][0]);
    EXPECT_EQ(0x5A, program()->polls()[0][35]);
}

TEST_F(MemoryTestTest, ReversesTheBitsOfEveryByte)
{
    const std::vector<std::pair<uint8_t, uint8_t>> cases = {{0x01, 0x80}, {0x0F, 0xF0}, {0x00, 0x00}, {0xFF, 0xFF},
                                                            {0x12, 0x48}, {0xA5, 0xA5}, {0x80, 0x01}};
    for (const auto& c : cases) {
        // Reversal undoes itself, so each pair is checked in both directions at once, and the
        // second byte shows that the whole length is processed.
        unsigned char b[2] = {c.first, c.second};
        Dspramcheck::ByteStreamBitTwiddle(b, 2);
        EXPECT_EQ(c.second, b[0]) << int(c.first);
        EXPECT_EQ(c.first, b[1]) << int(c.first);
    }
}

TEST_F(MemoryTestTest, WaitsForTheDspToLowerItsLineBeforeReadingTheAnswer)
{
    layImage("MemoryTest");
    int busyWaits = 0;
    // The pause after the first poll arms the hold. The second poll then finds the line high,
    // waits 10 ms three times, and the third wait releases the answer.
    onWait = [&](unsigned ms) {
        auto p = program();
        if (ms == Dspramcheck::kPollPauseMs && p && p->polls().size() == 1) {
            // The condition on the poll count keeps the pause after the second poll from holding
            // the line again.
            p->holdAnswer(true); // the second poll's answer takes three line polls
        } else if (ms == 10 && p && p->polls().size() == 2 && ++busyWaits == 3) {
            p->holdAnswer(false);
        }
    };
    EXPECT_EQ(1, run({"2"})) << printed;
    EXPECT_EQ(3, busyWaits);
    EXPECT_EQ(2, program()->answersRead());
    EXPECT_EQ(0, program()->protocolErrors()); // never read before the answer was ready
}

TEST_F(MemoryTestTest, ADspThatFallsSilentFailsOnceItsCountHasStalledForAMinute)
{
    layImage("MemoryTest answeredPolls=1");
    // After the one answered poll each round waits 1000 ms plus 210 ms on the line. The stall
    // check first succeeds after 50 rounds, at 50 * 1210 = 60500 ms.
    EXPECT_EQ(0, run({})) << printed;
    EXPECT_TRUE(endsWith("The DSP completed no test cycle for 60 s\n\nFAILURE\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("The DSP did not answer within 200 ms\n"));
    EXPECT_EQ(1u, program()->cycles());
    EXPECT_EQ(1, program()->answersRead()); // nothing read from the silent DSP
    // From the last answer: a poll's line wait (210 ms) and its pause each time.
    EXPECT_GE(waitedMs, Dspramcheck::kStallLimitMs);
    // The margin leaves room for the waits of the load and for the last round, which may overshoot
    // the limit.
    EXPECT_LT(waitedMs, Dspramcheck::kStallLimitMs + 2500);
}

TEST_F(MemoryTestTest, FailsAtOnceWhenThePollingConnectionDoesNotOpen)
{
    layImage("MemoryTest");
    // LoadDSP opens its connection before its first 10 ms wait, so the failure set here hits the
    // later open in InitSPI. Set before the run, it would stop the load instead.
    onWait = [&](unsigned ms) {
        if (ms == 10) {
            board().spi().failOpen("/dev/spi0", ENODEV); // after the load has its connection
        }
    };
    EXPECT_EQ(0, run({})) << printed;
    EXPECT_NE(std::string::npos, printed.find("DSP ready\nSPI open failed, spi0_fd = -1 errno = 0\n\nFAILURE\n"))
        << printed;
    // The loop is skipped on a closed connection, so the verdict follows without a poll or a
    // pause.
    EXPECT_EQ(0u, polls());
    EXPECT_EQ(0, pauses());
}

TEST_F(MemoryTestTest, ABadCountPrintsTheUsageAndLeavesTheDspAlone)
{
    layImage("MemoryTest");
    // Covers one argument too many, values just outside and far outside 0 to 255, text without
    // digits, digits with a tail, an empty text and a number that overflows long.
    const std::vector<std::vector<const char*>> cases = {{"1", "2"}, {"300"}, {"256"}, {"-1"},
                                                         {"abc"},    {"5x"},  {""},    {"99999999999999999999"}};
    for (const auto& args : cases) {
        EXPECT_EQ(0, run(args)) << args[0];
        EXPECT_EQ("usage is Dspramcheck (#ofcycles)\n", printed) << args[0];
        // The arguments are checked before the load, so no image byte may have been sent.
        EXPECT_TRUE(dsp->imageTransfers().empty()) << args[0];
    }
    // At one cycle per poll this takes 255 pauses of a second, well within the simulated ten
    // minutes.
    EXPECT_EQ(1, run({"255"})); // the largest count the unit takes
}

TEST_F(MemoryTestTest, AnImageThatDoesNotBootEndsTheTestWithoutAVerdict)
{
    struct Case {
        const char* name;
        // Runs after the board and the DSP have been renewed, so a row can lay an image, remove
        // the DSP or make the SPI open fail.
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"no image", [] {}, "DSP Load: Couldn't open ldr file\n"},
        {"image is a folder", [this] { ::mkdir((root + "/usr/MemoryTest.ldr").c_str(), 0755); },
         "DSP Load: Couldn't open ldr file\n"},
        {"shorter than the first chunk", [this] { writeFile(root + "/usr/MemoryTest.ldr", Bytes(1535, 0x11)); },
         "DSP Load: the image has 1535 bytes, fewer than the 1536-byte first chunk\n"},
        {"refused by the DSP", [this] { layImage("MemoryTest cyclesPerPoll=many"); },
         "DSP Load: the DSP did not start within 200 ms of its image\n"},
        {"no DSP on the board",
         [this] {
             layImage("MemoryTest");
             // Without the DSP nothing raises the reset-out line, so the load stops at its first
             // line wait.
             dsp.reset();
         },
         "DSP Load: the DSP did not leave reset within 200 ms\n"},
        {"no SPI controller",
         [this] {
             layImage("MemoryTest");
             board().spi().failOpen("/dev/spi0", ENODEV);
         },
         "SPI open failed, spi_fd = -1 errno = 0\n"},
    };
    for (const Case& c : cases) {
        // Removed recursively because one row puts a folder where the image belongs.
        std::system(("rm -rf '" + root + "/usr/MemoryTest.ldr'").c_str());
        board().reset();
        dsp.reset(); // off the board before the next one takes its place
        dsp.reset(new SimulatedDsp);
        c.arrange();
        EXPECT_EQ(0, run({})) << c.name;
        EXPECT_TRUE(endsWith(c.message)) << c.name << "\n" << printed;
        // A failed load returns before the polling starts, so its own message must be the last
        // output and no verdict may follow.
        EXPECT_EQ(std::string::npos, printed.find("FAILURE")) << c.name;
        EXPECT_EQ(0u, polls()) << c.name;
    }
}

TEST_F(MemoryTestTest, TheHalMapsAllThreeIoBlocksAndDrivesTheDspResetOnTheFirst)
{
    ::testing::internal::CaptureStderr();
    // An instance of the test's own, so the mapping happens here and not at some earlier use of
    // the shared one.
    Dspramcheck::Hal hal;
    // A block that fails to map is reported on stderr; an empty capture means that all three are
    // mapped.
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    hal.setDspReset(true);
    EXPECT_NE(0u, board().pioA().pinLevels() & Platform::BoardLine::kDspReset);
    EXPECT_EQ(1, hal.getDspResetOut()); // the DSP leaves reset at once
    EXPECT_EQ(1, hal.getDspInt());      // and waits for its image with the line high
    // Taking the line low again must put the DSP back into reset, which the reset-out line shows.
    hal.setDspReset(false);
    EXPECT_EQ(0u, board().pioA().pinLevels() & Platform::BoardLine::kDspReset);
    EXPECT_EQ(0, hal.getDspResetOut());
}

} // namespace
