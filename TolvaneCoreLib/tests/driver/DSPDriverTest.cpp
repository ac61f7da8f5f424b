/*
 * Runs DSPDriver against a simulated board and judges it from the far side: by codec writes, line
 * levels, boot transfers, files in a temporary flash folder and answers on the console socket. A
 * test that needs the link attaches a simulated DSP first and then calls Start; the DSP's frames
 * are answered by the fixture's module tree, so a value set through the driver can be read back
 * there. Standard error is captured from set-up to tear-down, since boot and file failures are
 * told by their messages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "board/Hal.h"
#include "driver/DSPDriver.h"
#include "dspcmd/DspcmdSocketServer.h"
#include "net/InterfaceTable.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/BoardLines.h"
#include "sim/SimBrisantServer.h"
#include "sim/SimulatedCodec.h"
#include "sim/SimulatedDsp.h"
#include "tests/servers/LoopbackClient.h"

namespace {

using Platform::board;
using Platform::SimulatedCodec;
using Platform::SimulatedDsp;
using Platform::BoardLine::kAnalogOutputs;
using Platform::BoardLine::kRtaAdcReset;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, which the size check in SetUp then catches.
Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A missing file reads as an empty string, so comparing with the expected line also proves that
// the file was written.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool lineHigh(uint32_t line) { return (board().pioA().pinLevels() & line) != 0; }

// Register and value pairs in the order they are sent. The tests compare whole vectors, so order
// and repeats count: register 0x02 is written first with 0x41 and again at the end with 0x40.
const std::vector<SimulatedCodec::Write> kCodecStartUp = {{0x02, 0x41}, {0x03, 0x00}, {0x04, 0x00}, {0x05, 0x40},
                                                          {0x06, 0x0A}, {0x0D, 0x7F}, {0x0E, 0xC0}, {0x02, 0x40}};

// The board at power-on with the codec, a flash folder holding the product's
// boot image, a network interface with a known MAC address, a free console
// port and a short boot time-out; the driver's pauses are recorded, not slept.
class DSPDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board().reset();
        Platform::resetHostSettings();
        // An array, not a pointer to a literal, because mkdtemp writes the final name over the Xs.
        char folder[] = "/tmp/dspdriver-test-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        flashRoot = folder;
        ::mkdir((flashRoot + "/usr").c_str(), 0755);
        image = readBytes(PELKO_FLASH_TREE "/usr/PelkoDsp.ldr");
        // The boot sends a first chunk of 1536 bytes, and the tests subtract that number from the
        // unsigned size, so a shorter image would make the difference wrap.
        ASSERT_GE(image.size(), 1536u);
        writeBytes(imagePath(), image);
        Platform::setFlashRoot(flashRoot);
        // Port 0 leaves the choice to the system; ask() gets the real number from the server.
        Platform::setDspcmdPort(0);
        Platform::setDspBootTimeoutMs(200);
        Platform::InterfaceEntry mac;
        mac.name = "emac0";
        mac.family = Platform::InterfaceEntry::Family::Link;
        mac.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
        Platform::setFakeInterfaceTable(std::vector<Platform::InterfaceEntry>{mac});
        codec.reset(new SimulatedCodec);
        driver.reset(new DSPDriver);
        driver->SetSleepFunction([this](unsigned ms) { sleeps.push_back(ms); });
        ::testing::internal::CaptureStderr();
    }

    void TearDown() override
    {
        // The driver goes first, while the DSP and the codec it talks to still exist. The capture
        // ends after that, so messages from the driver's destructor are still collected.
        driver.reset();
        dsp.reset();
        codec.reset();
        diagnostics += ::testing::internal::GetCapturedStderr();
        Platform::setFakeInterfaceTable(std::nullopt);
        Platform::resetHostSettings();
        board().reset();
        std::system(("rm -rf '" + flashRoot + "'").c_str());
    }

    // The DSP, answering from the test's module tree.
    void attachDsp(bool running, const char* path = "/dev/spi0", uint32_t chipSelect = 1)
    {
        SimulatedDsp::Options options;
        options.running = running;
        options.path = path;
        options.chipSelect = chipSelect;
        dsp.reset(new SimulatedDsp(options));
        dsp->setFrameHandler([this](const Bytes& frame) { return tree.answer(frame); });
    }

    std::string stderrSoFar()
    {
        // Capturing has to stop to yield its text, so it is started again at once. The result is
        // all text since set-up, or since a test last cleared diagnostics, which makes repeated
        // calls harmless.
        diagnostics += ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        return diagnostics;
    }

    std::string imagePath() const { return flashRoot + "/usr/PelkoDsp.ldr"; }
    std::string macFile() const { return flashRoot + "/macAddress.txt"; }
    std::string versionFile() const { return flashRoot + "/version.txt"; }

    // What the console answers on the driver's server (after its greeting:
    // the server may take a line before it has sent the greeting).
    std::string ask(const std::string& line)
    {
        LoopbackClient client(driver->GetDspcmdServer()->GetPort());
        auto lineFrom = [&client] {
            std::string got;
            while (got.size() < 2 || got.compare(got.size() - 2, 2, "\r\n") != 0) {
                // One byte at a time, so that nothing behind the line end is taken from the
                // socket. An empty receive ends the loop, and the partial line then fails the
                // caller's comparison.
                const std::string byte = client.receive(1);
                if (byte.empty()) {
                    break;
                }
                got += byte;
            }
            return got;
        };
        EXPECT_EQ("Started Dspcmd processor\r\n", lineFrom());
        client.send(line);
        return lineFrom();
    }

    // Holds after the first successful Start of a test: the codec's writes must be the start-up
    // sequence exactly once, and a second Start would add another. The last check sends a question
    // through the console socket and so covers the server as well as the link.
    void expectStartedLink()
    {
        EXPECT_TRUE(driver->IsStarted());
        EXPECT_FALSE(lineHigh(kAnalogOutputs)); // muted until UnMute
        EXPECT_TRUE(lineHigh(kRtaAdcReset));
        EXPECT_EQ("MAC:00:1A:2B:3C:4D:5E\n", readText(macFile()));
        EXPECT_EQ("Firmware Version: 1.2.0.1\n", readText(versionFile()));
        EXPECT_EQ(kCodecStartUp, codec->writes());
        EXPECT_EQ(0.0f, tree.value(tree.find("Idle"), 0, 0));
        ASSERT_NE(nullptr, driver->GetDspcmdServer());
        EXPECT_EQ("0\r\n", ask("param Idle get\n"));
    }

    std::string flashRoot;
    Bytes image;
    // Declared before dsp, whose frame handler uses it, so that it is destroyed later.
    Platform::SimBrisantServer tree;
    std::unique_ptr<SimulatedCodec> codec;
    std::unique_ptr<SimulatedDsp> dsp;
    std::unique_ptr<DSPDriver> driver;
    std::vector<unsigned> sleeps;
    std::string diagnostics;
};

TEST_F(DSPDriverTest, StartBootsTheDspAndBringsTheLinkUp)
{
    attachDsp(false);
    // Set to 1 beforehand, so that the 0 checked in expectStartedLink must come from Start.
    tree.setValue(tree.find("Idle"), 0, 0, 1.0f);
    ASSERT_TRUE(driver->Start(true)) << stderrSoFar();
    EXPECT_EQ(SimulatedDsp::State::Running, dsp->state()) << dsp->bootError();
    EXPECT_EQ(image, dsp->image());
    // Each pair is a device word and a byte count. The word carries the chip select, 1 here and 0
    // in the test with the second controller, plus 0x8000 on the second transfer. An image of 5000
    // bytes would go out as 1536 and 3464.
    const std::vector<std::pair<uint32_t, int>> transfers{{1, 1536}, {0x8001, static_cast<int>(image.size()) - 1536}};
    EXPECT_EQ(transfers, dsp->imageTransfers());
    ASSERT_FALSE(dsp->configurations().empty());
    EXPECT_EQ(0x1108u, dsp->configurations()[0].mode);
    EXPECT_EQ(5000000u, dsp->configurations()[0].clockRate);
    // Chip select 2 on the same bus has the same mode but a clock of its own, a fifth of the
    // boot's rate.
    EXPECT_EQ(0x1108u, board().spi().lastConfig("/dev/spi0", 2).mode);
    EXPECT_EQ(1000000u, board().spi().lastConfig("/dev/spi0", 2).clockRate);
    ASSERT_FALSE(sleeps.empty());
    EXPECT_EQ(10u, sleeps.front()); // the pause after the first chunk
    EXPECT_EQ(1, codec->resetPulses());
    expectStartedLink();
    EXPECT_NE(std::string::npos, stderrSoFar().find("DSP Load:" + std::to_string(image.size() - 1536) + " bytes\n"));

    // UnMute has two effects, raising the line and clearing this parameter in the DSP, so the
    // parameter must start at 1 for the second to show.
    tree.setValue(tree.find("Mute"), 0, 0, 1.0f);
    driver->UnMute();
    EXPECT_TRUE(lineHigh(kAnalogOutputs));
    EXPECT_EQ(0.0f, tree.value(tree.find("Mute"), 0, 0));
}

TEST_F(DSPDriverTest, NoDspLoadSkipsTheBootOnly)
{
    // The DSP has to be running already, as Start(false) sends it no image.
    attachDsp(true);
    ASSERT_TRUE(driver->Start(false));
    EXPECT_TRUE(dsp->imageTransfers().empty());
    EXPECT_EQ(SimulatedDsp::State::Running, dsp->state()); // no reset pulse
    EXPECT_TRUE(sleeps.empty());
    expectStartedLink();
}

TEST_F(DSPDriverTest, Spi1BootsAndTalksOnTheSecondControllerWhileTheCodecStaysOnTheFirst)
{
    attachDsp(false, "/dev/spi1", 0);
    driver->SetSpi1(true);
    ASSERT_TRUE(driver->Start(true)) << stderrSoFar();
    const std::vector<std::pair<uint32_t, int>> transfers{{0, 1536}, {0x8000, static_cast<int>(image.size()) - 1536}};
    EXPECT_EQ(transfers, dsp->imageTransfers());
    // The simulated codec is the same one as in the other tests, so finding its start-up writes
    // shows that SetSpi1 did not move them.
    expectStartedLink();
}

TEST_F(DSPDriverTest, ABootThatCannotSucceedFailsStartAndStartsNothing)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"missing image", [this] { ::unlink(imagePath().c_str()); }, "DSP Load: Couldn't open ldr file"},
        {"image shorter than the first chunk",
         [this] { writeBytes(imagePath(), Bytes(image.begin(), image.begin() + 1000)); },
         "DSP Load: the image has 1000 bytes, fewer than the 1536-byte first chunk"},
        {"image the DSP refuses",
         [this] {
             // One flipped bit inside the first 1536 bytes. The size stays right, so the content
             // alone makes the DSP refuse the image.
             Bytes damaged = image;
             damaged[700] ^= 1;
             writeBytes(imagePath(), damaged);
         },
         "DSP Load: the DSP did not start within 200 ms of its image"},
        {"no DSP on the board", [this] { dsp.reset(); }, "DSP Load: the DSP did not leave reset within 200 ms"},
        {"image is a folder", // it opens, but has no size to read (last: it stays a folder)
         [this] {
             ::unlink(imagePath().c_str());
             ::mkdir(imagePath().c_str(), 0755);
         },
         "DSP Load: Couldn't open ldr file"},
    };
    for (const auto& c : cases) {
        // Each case starts from the good image and a fresh DSP, which prepare then spoils. The
        // driver is shared, so a failed Start must also leave it fit for the next attempt.
        writeBytes(imagePath(), image);
        attachDsp(false);
        c.prepare();
        EXPECT_FALSE(driver->Start(true)) << c.name;
        EXPECT_NE(std::string::npos, stderrSoFar().find(c.message)) << c.name << ": " << diagnostics;
        // Otherwise the message of one case could satisfy the search in a later one.
        diagnostics.clear();
        EXPECT_FALSE(driver->IsStarted()) << c.name;
        EXPECT_EQ(nullptr, driver->GetModuleBrowser()) << c.name;
        EXPECT_EQ(nullptr, driver->GetDspcmdServer()) << c.name;
        EXPECT_FALSE(lineHigh(kAnalogOutputs)) << c.name;
        EXPECT_TRUE(codec->writes().empty()) << c.name;
        EXPECT_NE(0, ::access(macFile().c_str(), F_OK)) << c.name;
    }
    // The refused image's handshake wait polled in 10 ms steps up to the time-out.
    EXPECT_GE(sleeps.size(), 20u);
}

TEST_F(DSPDriverTest, SecondStartRepeatsTheUnitSetUpWithoutASecondLink)
{
    attachDsp(false);
    ASSERT_TRUE(driver->Start(true));
    IModuleBrowser* browser = driver->GetModuleBrowser();
    DspcmdSocketServer* server = driver->GetDspcmdServer();
    // From here to the change of Idle, the results of the first Start are undone: the line is
    // raised, the files are removed and Idle is 1. The checks below then pass only if the second
    // Start does this work again.
    driver->UnMute();
    ::unlink(macFile().c_str());
    ::unlink(versionFile().c_str());
    tree.setValue(tree.find("Idle"), 0, 0, 1.0f);
    const auto transfers = dsp->imageTransfers();

    ASSERT_TRUE(driver->Start(true));
    EXPECT_FALSE(lineHigh(kAnalogOutputs));
    EXPECT_EQ(browser, driver->GetModuleBrowser());
    EXPECT_EQ(server, driver->GetDspcmdServer());
    EXPECT_EQ(transfers, dsp->imageTransfers()); // not booted again
    EXPECT_EQ("MAC:00:1A:2B:3C:4D:5E\n", readText(macFile()));
    EXPECT_EQ("Firmware Version: 1.2.0.1\n", readText(versionFile()));
    // The codec keeps its whole history, so the repeated set-up shows as the eight writes twice
    // over, 16 in all.
    std::vector<SimulatedCodec::Write> twice = kCodecStartUp;
    twice.insert(twice.end(), kCodecStartUp.begin(), kCodecStartUp.end());
    EXPECT_EQ(twice, codec->writes());
    EXPECT_EQ(2, codec->resetPulses());
    EXPECT_EQ(0.0f, tree.value(tree.find("Idle"), 0, 0));

    // Read before Stop, after which the driver's server is no longer there to ask; the old port
    // must then refuse a connection.
    const int oldPort = server->GetPort();
    driver->Stop(); // the link comes down and can come up again
    EXPECT_FALSE(driver->IsStarted());
    EXPECT_FALSE(LoopbackClient(oldPort).isConnected());
    EXPECT_EQ(nullptr, driver->GetModuleBrowser());
    // No boot is needed, because the simulated DSP has kept running while the link was down.
    ASSERT_TRUE(driver->Start(false));
    EXPECT_EQ("0\r\n", ask("param Idle get\n"));
}

// The identity files are written by their owner only, whatever the umask,
// also where an earlier start left them open to all.
TEST_F(DSPDriverTest, TheIdentityFilesAreWrittenByTheirOwnerOnlyWhateverTheUmask)
{
    attachDsp(true);
    // With no bits masked, the files get exactly the mode the driver asks for; a usual umask such
    // as 022 would turn 0666 into 0644 and hide the difference.
    const mode_t mask = ::umask(0);
    // The first pass creates the files. The second finds them from the first, opened to 0666, and
    // must bring them back to 0644.
    for (const char* before : {"not there", "left open to all"}) {
        if (std::string(before) == "left open to all") {
            for (const std::string& file : {macFile(), versionFile()})
                ASSERT_EQ(0, ::chmod(file.c_str(), 0666)) << file;
        }
        ASSERT_TRUE(driver->Start(false)) << before;
        for (const std::string& file : {macFile(), versionFile()}) {
            struct stat status {};
            ASSERT_EQ(0, ::stat(file.c_str(), &status)) << file;
            // The mask strips the file type from st_mode and keeps the permission and special
            // bits.
            EXPECT_EQ(0644u, status.st_mode & 07777) << file << " " << before;
        }
        EXPECT_EQ("MAC:00:1A:2B:3C:4D:5E\n", readText(macFile()));
    }
    ::umask(mask);
}

// An identity file that cannot be made is reported, naming the file, and the
// other is written all the same.
TEST_F(DSPDriverTest, AnIdentityFileThatCannotBeWrittenIsReported)
{
    attachDsp(true);
    ASSERT_EQ(0, ::mkdir(macFile().c_str(), 0755)); // a folder in its way
    ASSERT_TRUE(driver->Start(false));
    // A file cannot be renamed over a folder, so the failure shows at the rename. The message
    // names the path on the device, though the file lies in the test's flash folder.
    EXPECT_NE(std::string::npos, stderrSoFar().find("Couldn't write /mnt/nandfs/macAddress.txt: rename "))
        << stderrSoFar();
    EXPECT_EQ("Firmware Version: 1.2.0.1\n", readText(versionFile()));

    // Here the failure comes earlier, when the file is opened, so the message differs and both
    // files are reported.
    Platform::setFlashRoot(flashRoot + "/missing"); // nowhere to make a file
    ASSERT_TRUE(driver->Start(false));
    for (const char* file : {"macAddress.txt", "version.txt"})
        EXPECT_NE(std::string::npos,
                  stderrSoFar().find(std::string("Couldn't open /mnt/nandfs/") + file + " file for write\n"))
            << stderrSoFar();
    Platform::setFlashRoot(flashRoot);
}

// The console is a test tool: without its port the link still comes up.
TEST_F(DSPDriverTest, ConsolePortInUseIsReportedAndTheLinkStillStarts)
{
    // Holds a port for the whole test. The port in address stays 0, so the system picks a free
    // one, and getsockname tells which to give the driver.
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(0, ::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, ::listen(taken, 1));
    socklen_t length = sizeof address;
    ASSERT_EQ(0, ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length));
    Platform::setDspcmdPort(ntohs(address.sin_port));
    attachDsp(true);
    EXPECT_TRUE(driver->Start(false));
    EXPECT_EQ(nullptr, driver->GetDspcmdServer());
    EXPECT_NE(nullptr, driver->GetModuleBrowser());
    EXPECT_NE(std::string::npos, stderrSoFar().find("dspcmd server not started")) << diagnostics;
    EXPECT_EQ(kCodecStartUp, codec->writes());
    driver->Stop();
    ::close(taken);
}

TEST_F(DSPDriverTest, UnMuteBeforeStartLeavesTheLineAlone)
{
    // Puts the line at its low, muted level, so that an UnMute that acted without a started link
    // would show as a high line.
    Hal::getHalInstance()->setAnalogOutputMute(false);
    driver->UnMute();
    EXPECT_FALSE(lineHigh(kAnalogOutputs));
}

TEST_F(DSPDriverTest, ValueHelpersResolveSetAndReadUnderTheLock)
{
    attachDsp(true);
    ASSERT_TRUE(driver->Start(false));
    ::testing::internal::CaptureStdout();
    // Starts at -1 so that the 0 below proves that a failed GetMin still writes its result.
    float value = -1;
    EXPECT_EQ(IModuleBrowser::kNotResolved, driver->GetMin(IModuleBrowser::ParamID(), &value));
    EXPECT_EQ(0.0f, value);
    // Starts with an address for the same reason: a failed lookup must set the id back to its
    // default.
    IModuleBrowser::ParamID id(CBrisantAddress(5u));
    EXPECT_EQ(IModuleBrowser::kNotResolved, driver->GetParamID(Tolvane::String("No/Such"), &id));
    EXPECT_EQ(IModuleBrowser::ParamID(), id);
    IModuleBrowser::MeterID meter;
    // Mute exists in the tree as a parameter, so looking it up as a meter has to fail.
    EXPECT_EQ(IModuleBrowser::kNotResolved, driver->GetMeterID(Tolvane::String("Mute"), &meter));
    bool accepted = false;
    EXPECT_EQ(IModuleBrowser::kNotResolved, driver->SetValue(Tolvane::String("Nope"), 1.0f, false, &accepted));
    EXPECT_FALSE(accepted);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("Attempt to call GetMin on bad ParamID\n"
              "Failed to get ParamID for path:  No/Such\n"
              "Failed to get MeterID for path:  Mute\n"
              "Failed to get ParamID for path:  Nope\n",
              printed);

    const uint32_t gain = tree.find("Pelko Root Dummy/Output Gain/Gain");
    // The value is checked at row and column (0, 4) in the tree first and then read back through
    // the driver, so a mistake shared by its setter and getter would still show.
    EXPECT_EQ(IModuleBrowser::kSuccess, driver->SetValue(Tolvane::String("Pelko Root Dummy/Output Gain/Gain"), -6.0f,
                                                         Coordinate(0, 4), false, &accepted));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(-6.0f, tree.value(gain, 0, 4));
    ASSERT_EQ(IModuleBrowser::kSuccess, driver->GetParamID(Tolvane::String("Pelko Root Dummy/Output Gain/Gain"), &id));
    EXPECT_EQ(IModuleBrowser::kSuccess, driver->GetValue(id, Coordinate(0, 4), &value));
    EXPECT_EQ(-6.0f, value);
    EXPECT_EQ(IModuleBrowser::kSuccess, driver->GetMin(id, &value));
    EXPECT_EQ(-100.0f, value);
}

TEST_F(DSPDriverTest, CodecOperationsAndBitReversal)
{
    attachDsp(true);
    ASSERT_TRUE(driver->Start(false));
    // Start has already written its own sequence; this count lets the comparison skip it.
    const std::size_t before = codec->writes().size();
    driver->InitCodec(48000);
    driver->SetCodecSampleRate(0);
    driver->SetCodecMute(true);
    driver->SetCodecMute(false);
    const auto all = codec->writes();
    std::vector<SimulatedCodec::Write> written(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    std::vector<SimulatedCodec::Write> expected = kCodecStartUp;
    // At 48000 the start-up sequence differs in its second write alone, register 0x03 getting
    // 0x50. SetCodecSampleRate(0) then writes 0x00 there again.
    expected[1].value = 0x50;
    expected.push_back({0x03, 0x00});
    expected.push_back({0x0E, 0xFF});
    expected.push_back({0x0E, 0xFC});
    EXPECT_EQ(expected, written);

    unsigned char bytes[] = {0x01, 0x80, 0x0F, 0xA5, 0x00, 0xFF, 0x12};
    DSPDriver::ByteStreamBitTwiddle(bytes, 7);
    // Bits are reversed within each byte and the bytes keep their places: 0x12 is 00010010 and
    // becomes 01001000, 0x48. 0xA5 reads the same both ways, and the odd count of seven shows that
    // the length need not fill whole words.
    const unsigned char reversed[] = {0x80, 0x01, 0xF0, 0xA5, 0x00, 0xFF, 0x48};
    EXPECT_EQ(0, std::memcmp(bytes, reversed, 7));
}

TEST_F(DSPDriverTest, InstanceIsOneForTheProcess) { EXPECT_EQ(DSPDriver::GetInstance(), DSPDriver::GetInstance()); }

} // namespace
