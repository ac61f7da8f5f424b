// The test programs that tagged boot images make the simulated DSP run: the
// tag, the boot through the DSP, the factory audio images' params and the
// memory test's polls and answers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "pio/PioController.h"
#include "sim/BoardLines.h"
#include "sim/BootImage.h"
#include "sim/SimBrisantWire.h"
#include "sim/SimDryPathProgram.h"
#include "sim/SimMemoryTestProgram.h"
#include "sim/SimulatedDsp.h"
#include "spi/SpiBus.h"
#include "tests/board/BoardFixture.h"

namespace Platform {
namespace {

using test::BoardTest;
using Bytes = std::vector<uint8_t>;

// Reads the whole file in binary mode. A file that cannot be opened gives an empty vector, not an
// error, so a missing image shows up in the caller's checks.
Bytes flashFile(const std::string& name)
{
    std::ifstream in(PELKO_FLASH_TREE "/usr/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes a bit mask, not a line number, and reads the level on the simulated pins, whichever side
// drives them.
bool programLineHigh(uint32_t line) { return (board().pioA().pinLevels() & line) != 0; }

// An image whose program bytes are given as they are (after the header).
Bytes rawImage(const Bytes& programStart)
{
    // The padding is a printable byte other than zero, so it can neither end a tag that lacks its
    // zero nor be refused as a control byte. A start longer than 2000 bytes would be cut.
    Bytes program(programStart);
    program.resize(2000, 0x5A);
    return BootImage::build(program);
}

// Gives the magic "PRG:", the text and the closing zero as they lie at the start of a program.
// tagged("DryPath") is 12 bytes, with the text from index 4 on.
Bytes tagged(const std::string& text)
{
    const std::string tag = "PRG:" + text;
    Bytes bytes(tag.begin(), tag.end());
    bytes.push_back(0);
    return bytes;
}

TEST(SimDspProgramTag, NamesTheProgramOrIsRefusedWithItsReason)
{
    struct Case {
        const char* name;
        Bytes image;
        const char* program; // null: the product design
        const char* error;
    };
    // The closing zero is swapped for one more 'A', so kMaxTagText + 1 letters follow the magic
    // and the padding after them holds no zero either.
    Bytes endless = tagged(std::string(SimDspProgram::kMaxTagText, 'A'));
    endless.pop_back();
    endless.push_back('A');
    // Seven letters and kMaxTagText - 8 spaces make kMaxTagText - 1 characters; the closing zero
    // brings that to kMaxTagText bytes. The trailing spaces must not be taken for settings.
    Bytes longest = tagged("DryPath" + std::string(SimDspProgram::kMaxTagText - 8, ' '));
    Bytes control = tagged("DryPath");
    // Index 6 is the 'y' of DryPath, behind the four bytes of the magic.
    control[6] = 0x07;
    // A null program has two meanings, told apart by the error: with an empty error the image has
    // no tag and is the product design, with a text the tag was refused. 4294967296 is one above
    // the largest 32-bit value, which the poll test below does accept for cyclesPerPoll.
    const Case cases[] = {
        {"product image", flashFile("PelkoDsp.ldr"), nullptr, ""},
        {"no magic", rawImage({'P', 'R', 'G', '-', 'D', 'r', 'y', 0}), nullptr, ""},
        {"dry path", simDspTestImage("DryPath"), "DryPath", ""},
        {"RTA to outputs", simDspTestImage("RtaToOuts"), "RtaToOuts", ""},
        {"memory test", simDspTestImage("MemoryTest cyclesPerPoll=3"), "MemoryTest", ""},
        {"longest tag", rawImage(longest), "DryPath", ""},
        {"tag without end", rawImage(endless), nullptr, "test program tag has no end within 256 bytes"},
        {"control byte", rawImage(control), nullptr, "test program tag holds a byte that is not printable ASCII"},
        {"empty tag", simDspTestImage(""), nullptr, "test program tag names no program"},
        {"unknown program", simDspTestImage("Oscillator"), nullptr, "unknown test program Oscillator"},
        {"names are case-sensitive", simDspTestImage("drypath"), nullptr, "unknown test program drypath"},
        {"setting without value", simDspTestImage("DryPath omit"), nullptr,
         "test program setting \"omit\" is not name=value"},
        {"setting twice", simDspTestImage("DryPath omit=Idle omit=Mute"), nullptr,
         "test program setting omit given twice"},
        {"unknown dry path setting", simDspTestImage("DryPath colour=red"), nullptr, "DryPath has no setting colour"},
        {"unknown param", simDspTestImage("RtaToOuts refuse=Volume"), nullptr,
         "test program knows no param \"Volume\""},
        {"unknown memory setting", simDspTestImage("MemoryTest speed=3"), nullptr, "MemoryTest has no setting speed"},
        {"number that is no number", simDspTestImage("MemoryTest cyclesPerPoll=x"), nullptr,
         "MemoryTest setting cyclesPerPoll is not a number: x"},
        {"number beyond 32 bits", simDspTestImage("MemoryTest errorAtCycle=4294967296"), nullptr,
         "MemoryTest setting errorAtCycle is not a number: 4294967296"},
        {"negative number", simDspTestImage("MemoryTest answeredPolls=-1"), nullptr,
         "MemoryTest setting answeredPolls is not a number: -1"},
    };
    for (const Case& c : cases) {
        // The image itself must pass first, so that a refusal below comes from its tag and not
        // from a damaged boot image.
        ASSERT_EQ("", BootImage::check(c.image)) << c.name;
        std::string error;
        const auto program = loadSimDspProgram(c.image, error);
        EXPECT_EQ(c.error, error) << c.name;
        if (c.program == nullptr) {
            EXPECT_EQ(nullptr, program) << c.name;
        } else {
            ASSERT_NE(nullptr, program) << c.name;
            EXPECT_EQ(c.program, program->name()) << c.name;
        }
    }
}

TEST(SimDspProgramTag, TheFlashTreeHoldsTheFactoryTestImages)
{
    struct Case {
        const char* file;
        const char* program;
    };
    const Case cases[] = {
        {"PelkoDspDryPath.ldr", "DryPath"},
        {"PelkoDspRtaToOuts.ldr", "RtaToOuts"},
        {"MemoryTest.ldr", "MemoryTest"},
    };
    for (const Case& c : cases) {
        const Bytes image = flashFile(c.file);
        ASSERT_EQ("", BootImage::check(image)) << c.file;
        std::string error;
        const auto program = loadSimDspProgram(image, error);
        ASSERT_NE(nullptr, program) << c.file << ": " << error;
        EXPECT_EQ(c.program, program->name()) << c.file;
    }
    std::string error;
    // The cast gives null both when loading fails and when another program comes back, so the one
    // ASSERT below covers both before the settings are read.
    const auto memory =
        std::dynamic_pointer_cast<SimMemoryTestProgram>(loadSimDspProgram(flashFile("MemoryTest.ldr"), error));
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(1u, memory->settings().cyclesPerPoll);
    EXPECT_EQ(0u, memory->settings().errorAtCycle);
    EXPECT_FALSE(memory->settings().fallsSilent);
}

// Boots the DSP on spi0 chip select 1 as the tools do.
class SimDspProgramBoot : public BoardTest {
protected:
    void boot(const Bytes& image)
    {
        // Clearing and then setting the line gives a low pulse on reset. It comes before the image
        // on each boot, which is how a second boot can end a program that is running.
        DeviceRegisters* a = mapDeviceRegisters(kPioABase, kPioLength);
        writeRegister(a, kPioCodr, BoardLine::kDspReset);
        writeRegister(a, kPioSodr, BoardLine::kDspReset);
        Bytes bits(image);
        // Mirrors the bits of each byte in the copy. Bit 0 is shifted in first and ends up as bit
        // 7, so 0x01 becomes 0x80 and 'P', 0x50, becomes 0x0A.
        for (auto& b : bits) {
            uint8_t r = 0;
            for (int i = 0; i < 8; ++i) {
                r = static_cast<uint8_t>((r << 1) | ((b >> i) & 1));
            }
            b = r;
        }
        const int fd = spi_open("/dev/spi0");
        // The image goes out in two writes whose device words differ in bit 0x8000, so it has to
        // be longer than 1536 bytes. A failed ASSERT leaves boot() but not the test, which is why
        // the tests look at the DSP's state or program afterwards.
        ASSERT_EQ(1536, spi_write(fd, 1, bits.data(), 1536));
        const int rest = static_cast<int>(bits.size()) - 1536;
        ASSERT_EQ(rest, spi_write(fd, 0x8001, bits.data() + 1536, rest));
        spi_close(fd);
    }
};

TEST_F(SimDspProgramBoot, ATaggedImageRunsItsProgramUntilTheNextReset)
{
    // The DSP has to exist before boot(), which never gets hold of it: it is reached through the
    // reset line and the SPI bus alone.
    SimulatedDsp dsp;
    boot(simDspTestImage("MemoryTest"));
    ASSERT_EQ(SimulatedDsp::State::Running, dsp.state()) << dsp.bootError();
    ASSERT_NE(nullptr, dsp.program());
    EXPECT_EQ("MemoryTest", dsp.program()->name());
    EXPECT_FALSE(programLineHigh(BoardLine::kDspHandshake));

    boot(flashFile("PelkoDsp.ldr")); // the reset ends the test program
    ASSERT_EQ(SimulatedDsp::State::Running, dsp.state());
    EXPECT_EQ(nullptr, dsp.program());
}

TEST_F(SimDspProgramBoot, AnUnreadableTagIsRefusedLikeABadImage)
{
    // The bad setting must stop the boot itself: the loader's message becomes the boot error, no
    // program is kept and the handshake line stays high, where a running test program has it low.
    SimulatedDsp dsp;
    boot(simDspTestImage("MemoryTest cyclesPerPoll=fast"));
    EXPECT_EQ(SimulatedDsp::State::Failed, dsp.state());
    EXPECT_EQ("MemoryTest setting cyclesPerPoll is not a number: fast", dsp.bootError());
    EXPECT_EQ(nullptr, dsp.program());
    EXPECT_TRUE(programLineHigh(BoardLine::kDspHandshake));
}

TEST_F(SimDspProgramBoot, TheMemoryTestTakesTheLinkItself)
{
    SimulatedDsp dsp;
    boot(simDspTestImage("MemoryTest cyclesPerPoll=2"));
    const auto program = std::dynamic_pointer_cast<SimMemoryTestProgram>(dsp.program());
    ASSERT_NE(nullptr, program);
    const int fd = spi_open("/dev/spi0");
    // The first four bytes are the count, 8, low byte first, and eight bytes of that count follow,
    // so the message is 12 bytes long.
    const Bytes poll{8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(12, spi_write(fd, 0x2001, poll.data(), 12));
    // Filled with 0xEE so that the zeros expected below prove the read wrote all eight bytes.
    Bytes answer(8, 0xEE);
    EXPECT_EQ(8, spi_read(fd, 0x1001, answer.data(), 8));
    spi_close(fd);
    // Two words, low byte first: 2 cycles after one poll at cyclesPerPoll=2, and error flag 0.
    EXPECT_EQ((Bytes{2, 0, 0, 0, 0, 0, 0, 0}), answer);
    EXPECT_EQ(0, dsp.protocolErrors()); // none of it reached the Brisant framing
    EXPECT_TRUE(dsp.events().empty());
}

// --- memory test ----------------------------------------------------------

std::shared_ptr<SimMemoryTestProgram> memoryTest(const std::string& settings)
{
    // Loads the program without a DSP or a boot. ASSERT cannot be used in a function that returns
    // a value, so a failure is recorded here and null is returned; callers must check it before
    // use.
    std::string error;
    auto program = std::dynamic_pointer_cast<SimMemoryTestProgram>(
        loadSimDspProgram(simDspTestImage("MemoryTest " + settings), error));
    EXPECT_NE(nullptr, program) << error;
    return program;
}

// Builds a well-formed poll: a four-byte count, then that many zero bytes, so pollBytes(8) has 12.
// Only the low byte of the count is filled in, so counts must stay below 256.
Bytes pollBytes(uint32_t count)
{
    Bytes bytes{static_cast<uint8_t>(count), 0, 0, 0};
    bytes.resize(4 + count, 0);
    return bytes;
}

// One poll and its answer's two words; false when the line did not come down.
bool poll(SimMemoryTestProgram& program, uint32_t& cycles, uint32_t& error)
{
    const Bytes message = pollBytes(8);
    EXPECT_EQ(12, program.write(0x2001, message.data(), 12));
    // A line still high means no answer is ready. Reading now would count as a protocol error, so
    // the function returns at once and leaves cycles and error as they were.
    if (programLineHigh(BoardLine::kDspHandshake)) {
        return false;
    }
    Bytes answer(8);
    EXPECT_EQ(8, program.read(0x1001, answer.data(), 8));
    // The top byte is widened to unsigned before its shift, because 0xFF << 24 does not fit an
    // int. The case that answers 4294967295 needs this.
    cycles = answer[0] | (answer[1] << 8) | (answer[2] << 16) | (uint32_t(answer[3]) << 24);
    error = answer[4] | (answer[5] << 8) | (answer[6] << 16) | (uint32_t(answer[7]) << 24);
    return true;
}

class SimMemoryTest : public BoardTest {};

TEST_F(SimMemoryTest, AnswersEachPollWithItsCyclesAndErrorFlag)
{
    struct Answer {
        bool answered;
        uint32_t cycles;
        uint32_t error;
    };
    struct Case {
        const char* settings;
        std::vector<Answer> answers;
    };
    // With cyclesPerPoll=2 and errorAtCycle=3 the counts are 2, 4, 6. The flag comes up at 4,
    // although 3 itself is stepped over, and stays up. With cyclesPerPoll=4294967295 the second
    // poll stays at that value instead of wrapping round. Once answeredPolls is used up, the polls
    // are still accepted but the line stays high.
    const Case cases[] = {
        {"", {{true, 1, 0}, {true, 2, 0}, {true, 3, 0}}},
        {"cyclesPerPoll=3", {{true, 3, 0}, {true, 6, 0}}},
        {"cyclesPerPoll=2 errorAtCycle=3", {{true, 2, 0}, {true, 4, 1}, {true, 6, 1}}},
        {"errorAtCycle=1", {{true, 1, 1}}},
        {"cyclesPerPoll=4294967295", {{true, 4294967295u, 0}, {true, 4294967295u, 0}}},
        {"answeredPolls=2", {{true, 1, 0}, {true, 2, 0}, {false, 0, 0}, {false, 0, 0}}},
        {"answeredPolls=0", {{false, 0, 0}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh board with the line low, so a line found high after a poll
        // was raised by the program and is not left from before.
        board().reset();
        board().pioA().driveInput(BoardLine::kDspHandshake, false);
        auto program = memoryTest(c.settings);
        ASSERT_NE(nullptr, program);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            uint32_t cycles = 0;
            uint32_t error = 0;
            const Answer& expected = c.answers[i];
            EXPECT_EQ(expected.answered, poll(*program, cycles, error)) << c.settings << " poll " << i;
            // An unanswered poll leaves both values at zero, so there is nothing to compare.
            if (expected.answered) {
                EXPECT_EQ(expected.cycles, cycles) << c.settings << " poll " << i;
                EXPECT_EQ(expected.error, error) << c.settings << " poll " << i;
            }
        }
        EXPECT_EQ(0, program->protocolErrors()) << c.settings;
    }
}

TEST_F(SimMemoryTest, RefusesMalformedPollsAndReadsWithoutAnAnswer)
{
    struct Case {
        const char* name;
        uint32_t device;
        Bytes message;
    };
    // The count says 8 but only seven bytes follow it.
    Bytes mismatch = pollBytes(8);
    mismatch.pop_back();
    const Case cases[] = {
        {"no message flag", 0x0001, pollBytes(8)}, {"count 0", 0x2001, pollBytes(0)},
        {"count above 32", 0x2001, pollBytes(33)}, {"count not the bytes sent", 0x2001, mismatch},
        {"no count word", 0x2001, Bytes{8, 0, 0}},
    };
    // A new program for each case keeps the error count at exactly 1. A refused poll must leave no
    // other mark: no cycles run and nothing goes into the history.
    for (const Case& c : cases) {
        auto program = memoryTest("");
        ASSERT_NE(nullptr, program);
        EXPECT_EQ(-1, program->write(c.device, c.message.data(), static_cast<int>(c.message.size()))) << c.name;
        EXPECT_EQ(1, program->protocolErrors()) << c.name;
        EXPECT_EQ(0u, program->cycles()) << c.name;
        EXPECT_TRUE(program->polls().empty()) << c.name;
    }
    // From here one program is used throughout, so its error count climbs: 1 for the read before a
    // poll, 2 for the read without the answer flag, 3 for the second read of the same answer.
    auto program = memoryTest("");
    Bytes answer(8, 0xEE);
    // A refused read still returns the length asked for and fills the buffer with zeros, so the
    // caller cannot tell it from an answer by the return value.
    EXPECT_EQ(8, program->read(0x1001, answer.data(), 8)); // no poll yet
    EXPECT_EQ(Bytes(8, 0), answer);
    EXPECT_EQ(1, program->protocolErrors());
    const Bytes message = pollBytes(32);
    EXPECT_EQ(36, program->write(0x2001, message.data(), 36)); // the largest poll
    EXPECT_EQ(8, program->read(0x0001, answer.data(), 8));     // no answer flag
    EXPECT_EQ(2, program->protocolErrors());
    Bytes longAnswer(32, 0xEE);
    // The answer is still there, so the refused read before did not use it up. A read longer than
    // the two words gets zeros behind them: byte 0 is the one cycle, the other 31 are zero.
    EXPECT_EQ(32, program->read(0x1001, longAnswer.data(), 32));
    Bytes expected(32, 0);
    expected[0] = 1;
    EXPECT_EQ(expected, longAnswer);
    EXPECT_EQ(8, program->read(0x1001, answer.data(), 8)); // read once only
    EXPECT_EQ(3, program->protocolErrors());
    EXPECT_EQ(1, program->answersRead());
}

TEST_F(SimMemoryTest, AHeldAnswerKeepsTheLineHighUntilItIsReady)
{
    board().pioA().driveInput(BoardLine::kDspHandshake, false);
    auto program = memoryTest("");
    // The hold must be set before the poll, which then leaves the line high with its answer
    // waiting.
    program->holdAnswer(true);
    const Bytes message = pollBytes(8);
    program->write(0x2001, message.data(), 12);
    EXPECT_TRUE(programLineHigh(BoardLine::kDspHandshake));
    Bytes answer(8);
    // An early read counts as an error but must not consume the answer. Lifting the hold lowers
    // the line without a new poll, and the next read gets cycle 1.
    program->read(0x1001, answer.data(), 8); // too early
    EXPECT_EQ(1, program->protocolErrors());
    program->holdAnswer(false);
    EXPECT_FALSE(programLineHigh(BoardLine::kDspHandshake));
    program->read(0x1001, answer.data(), 8);
    EXPECT_EQ(1, answer[0]);
    EXPECT_EQ(1, program->answersRead());
}

TEST_F(SimMemoryTest, KeepsOnlyTheLatestPollsButCountsEveryOne)
{
    board().pioA().driveInput(BoardLine::kDspHandshake, false);
    const std::size_t kept = SimMemoryTestProgram::kPollHistory;
    // Answers polls up to the count given even when more than are kept.
    auto program = memoryTest("answeredPolls=" + std::to_string(kept + 2));
    ASSERT_NE(nullptr, program);
    uint32_t cycles = 0;
    uint32_t error = 0;
    for (std::size_t i = 0; i < kept + 2; ++i) {
        // Bytes 4 and 5, the first two after the count, carry the poll's number, so the history
        // can show which polls were kept.
        Bytes message = pollBytes(8);
        message[4] = static_cast<uint8_t>(i);
        message[5] = static_cast<uint8_t>(i >> 8);
        ASSERT_EQ(12, program->write(0x2001, message.data(), 12)) << i;
        ASSERT_FALSE(programLineHigh(BoardLine::kDspHandshake)) << "poll " << i << " answered";
        Bytes answer(8);
        program->read(0x1001, answer.data(), 8);
    }
    // This poll goes unanswered but is recorded too, so kept + 3 polls have been sent in all.
    EXPECT_FALSE(poll(*program, cycles, error)) << "the poll past the answered count";
    const auto polls = program->polls();
    ASSERT_EQ(kept, polls.size());
    EXPECT_EQ(kept + 3, program->pollCount());
    // The oldest kept is the fourth poll (the three before it went).
    EXPECT_EQ(3, polls.front()[4]);
    // Numbers start at 0, so with polls 0, 1 and 2 gone the oldest has number 3: low byte 3, high
    // byte 0.
    EXPECT_EQ(0, polls.front()[5]);
    // The last entry is the unanswered poll, which poll() sent with zeros and no number.
    EXPECT_EQ(pollBytes(8), polls.back());
}

// --- factory audio images ---------------------------------------------------

// A Brisant request frame for the node with the given handle.
Bytes request(uint32_t handle, uint8_t type, const SimPayload& payload)
{
    // The encoder makes the message without an address, so the address goes in front. The serial
    // is always 7; the tests that use this look at the server's values and the recorded sets, not
    // at the replies.
    Bytes frame = simHandleAddress(handle);
    const Bytes message = encodeSimBrisant(type, 7, payload.bytes());
    frame.insert(frame.end(), message.begin(), message.end());
    return frame;
}

Bytes setRequest(uint32_t handle, float value, int32_t row, int32_t column)
{
    // The payload order is fixed: value, row, column, an empty address and a zero byte. A read,
    // type 0x93, sends just row and column.
    return request(handle, 0x92, SimPayload().f32(value).int32(row).int32(column).address({}).u8(0));
}

TEST(SimDryPath, OffersTheThreeParamsAndRecordsEverySetInOrder)
{
    std::string error;
    auto program = std::dynamic_pointer_cast<SimDryPathProgram>(loadSimDspProgram(simDspTestImage("DryPath"), error));
    ASSERT_NE(nullptr, program);
    SimBrisantServer& server = program->server();
    const uint32_t gain = server.find("Pelko Root Dummy/Output Gain/Gain");
    const uint32_t idle = server.find("Idle");
    const uint32_t mute = server.find("Mute");
    ASSERT_NE(0u, gain);
    ASSERT_NE(0u, idle);
    ASSERT_NE(0u, mute);
    EXPECT_EQ(1.0f, server.value(idle, 0, 0)); // boots idle and muted
    EXPECT_EQ(1.0f, server.value(mute, 0, 0));
    EXPECT_EQ(-120.0f, server.value(gain, 0, 5));

    // Five requests go out but four sets are expected, as the read in between must not be
    // recorded. The two gain sets use different columns, so a set that lost its column would show.
    program->answer(setRequest(gain, -120.0f, 0, 0));
    program->answer(setRequest(gain, 40.0f, 0, 5));
    program->answer(setRequest(idle, 0.0f, 0, 0));
    program->answer(request(mute, 0x93, SimPayload().int32(0).int32(0))); // a read is no set
    program->answer(setRequest(mute, 0.0f, 0, 0));
    EXPECT_EQ(40.0f, server.value(gain, 0, 5)); // the image holds the whole test range
    EXPECT_EQ(0.0f, server.value(idle, 0, 0));
    const auto sets = program->sets();
    ASSERT_EQ(4u, sets.size());
    // Each entry is path, column and value; the row is 0 throughout and is checked on its own in
    // the loop.
    const std::vector<std::tuple<std::string, int, float>> expected = {
        {"Pelko Root Dummy/Output Gain/Gain", 0, -120.0f},
        {"Pelko Root Dummy/Output Gain/Gain", 5, 40.0f},
        {"Idle", 0, 0.0f},
        {"Mute", 0, 0.0f}};
    for (std::size_t i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(std::get<0>(expected[i]), sets[i].path) << i;
        EXPECT_EQ(0, sets[i].row) << i;
        EXPECT_EQ(std::get<1>(expected[i]), sets[i].column) << i;
        EXPECT_EQ(std::get<2>(expected[i]), sets[i].value) << i;
        EXPECT_TRUE(sets[i].taken) << i;
    }
}

TEST(SimDryPath, KeepsOnlyTheLatestSets)
{
    std::string error;
    auto program = std::dynamic_pointer_cast<SimDryPathProgram>(loadSimDspProgram(simDspTestImage("DryPath"), error));
    ASSERT_NE(nullptr, program);
    const uint32_t gain = program->server().find(SimDryPathProgram::kGainPath);
    ASSERT_NE(0u, gain);
    // Five more sets than are kept, so sets 0 to 4 drop out and the oldest left is number 5, with
    // value -5 and column 5 % 6 = 5.
    const std::size_t total = SimDryPathProgram::kSetHistory + 5;
    // The remainders keep the values between 0 and -99 and the columns between 0 and 5, however
    // long the history is made.
    for (std::size_t i = 0; i < total; ++i)
        program->answer(setRequest(gain, -static_cast<float>(i % 100), 0, static_cast<int32_t>(i % 6)));
    const auto sets = program->sets();
    ASSERT_EQ(SimDryPathProgram::kSetHistory, sets.size());
    EXPECT_EQ(-5.0f, sets.front().value);
    EXPECT_EQ(5, sets.front().column);
    EXPECT_EQ(-static_cast<float>((total - 1) % 100), sets.back().value);
}

TEST(SimDryPath, LeavesOutOrRefusesTheParamsItsTagNames)
{
    std::string error;
    // A setting can name several params with commas between them. Gain is given by its last name
    // alone, yet takes out the param under Output Gain, while the module around it stays.
    auto program = std::dynamic_pointer_cast<SimDryPathProgram>(
        loadSimDspProgram(simDspTestImage("RtaToOuts omit=Idle,Gain refuse=Mute"), error));
    ASSERT_NE(nullptr, program) << error;
    SimBrisantServer& server = program->server();
    EXPECT_EQ(0u, server.find("Idle"));
    EXPECT_EQ(0u, server.find("Pelko Root Dummy/Output Gain/Gain"));
    EXPECT_NE(0u, server.find("Pelko Root Dummy/Output Gain"));
    const uint32_t mute = server.find("Mute");
    ASSERT_NE(0u, mute);
    // A refused set leaves Mute at its boot value of 1 but is still recorded, marked as not taken,
    // so a test can see that it was tried.
    program->answer(setRequest(mute, 0.0f, 0, 0));
    EXPECT_EQ(1.0f, server.value(mute, 0, 0));
    ASSERT_EQ(1u, program->sets().size());
    EXPECT_FALSE(program->sets()[0].taken);
}

} // namespace
} // namespace Platform
