/*
 * Runs the panel loader against a simulated front panel and checks its status, its log, its
 * display lines and the commands the panel received. A test puts a version file and an image under
 * a temporary flash root, sets the panel's state and the time bounds, then calls runLoader. The
 * loader finds both the folder and the line through process-wide host settings, so SetUp must set
 * them before a run. The parser, the log and the display lines live in the fixture and keep their
 * contents between runs, so a test that loops over cases clears what it compares.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontpanel/FrontPanel.h"
#include "loader/Panelflash.h"
#include "serial/PanelFirmware.h"
#include "settings/HostSettings.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/support/PanelImage.h"

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// The panel is a member, so its device path exists before SetUp needs it and it outlives the
// loader that runLoader makes.
class PanelflashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a string literal.
        char folder[] = "/tmp/panelflash-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_root = folder;
        // An ofstream creates no folders, so writeFile would fail without this one.
        std::filesystem::create_directories(m_root + "/usr");
        Platform::setFlashRoot(m_root);
        Platform::setPanelSerialDevice(m_panel.devicePath());
        // Generous where the panel answers, short where a test makes it silent.
        m_timeouts.reply = std::chrono::milliseconds(300);
        m_timeouts.prompt = std::chrono::milliseconds(1000);
        m_timeouts.word = std::chrono::milliseconds(1000);
        m_timeouts.flashReady = std::chrono::milliseconds(2000);
        m_timeouts.restart = std::chrono::milliseconds(2000);
    }

    void TearDown() override
    {
        // The settings belong to the whole process: left as they are, they would point a later
        // test at a deleted folder and a closed line.
        Platform::resetHostSettings();
        std::filesystem::remove_all(m_root);
    }

    void writeFile(const std::string& name, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the loader reads it. Binary mode keeps line ends such as \r\n as given.
        std::ofstream(m_root + "/usr/" + name, std::ios::binary) << bytes;
    }
    void writeImage(const std::vector<uint8_t>& image) { writeFile("FrontPanel.bin", std::string(image.begin(), image.end())); }
    std::string readFile(const std::string& name)
    {
        std::ifstream in(m_root + "/usr/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Makes a new loader for each run and gives back its status. The callback appends each pair of
    // display lines to m_lcd. Changes to m_timeouts must come before this call.
    int runLoader()
    {
        Panelflash loader(m_parser, m_output,
                          [this](const std::string& a, const std::string& b) { m_lcd.emplace_back(a, b); }, m_timeouts);
        return loader.run();
    }

    // The writes ('W') or reads ('w') of words in the flash (0x400000 to 0x40ffff).
    std::vector<std::string> flashAccesses(char kind)
    {
        std::vector<std::string> found;
        for (const std::string& command : m_panel.bootMonitorCommands()) {
            // A flash address has six digits, so its comma is at index 7, as in W400008,12345678#.
            // The controller's registers also begin with 40 but have eight digits, as in
            // W400e0a04, which puts their comma at index 9 and keeps them out.
            if (command.size() > 8 && command[0] == kind && command.compare(1, 2, "40") == 0 && command[7] == ',')
                found.push_back(command);
        }
        return found;
    }

    // The prefix may reach into the value: W400e0a04,5a0 picks the commands written to that
    // register and leaves out other values. The result keeps the panel's order.
    std::vector<std::string> monitorCommandsLike(const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& command : m_panel.bootMonitorCommands()) {
            if (command.compare(0, prefix.size(), prefix) == 0)
                found.push_back(command);
        }
        return found;
    }

    // Searches the whole log since it was last cleared. A text that spans several lines also
    // checks that nothing was printed between them.
    bool said(const std::string& text) const { return m_output.str().find(text) != std::string::npos; }

    Platform::SimulatedPanel m_panel;
    FrontPanel m_parser;
    std::ostringstream m_output;
    Lines m_lcd;
    PanelflashTimeouts m_timeouts;
    std::string m_root;
};

TEST_F(PanelflashTest, EqualVersionsSendNothingAfterTheVersionRequest)
{
    m_panel.setVersion(17);
    writeFile("FPVersion.txt", "17\n");
    // The image is made for version 18 while panel and file agree on 17: the loader compares the
    // file's text, so a different image alone starts no update.
    writeImage(Platform::test::makePanelImage(512, 18));

    EXPECT_EQ(runLoader(), 0);
    // 0x80 asks whether the panel is alive and 0xBF asks for its version.
    EXPECT_EQ(m_panel.bytesReceived(), (std::vector<uint8_t>{0x80, 0xBF}));
    EXPECT_TRUE(said("Current Front Panel Version 17\n"));
    EXPECT_TRUE(m_lcd.empty());
    EXPECT_EQ(readFile("FPVersion.txt"), "17\n");
}

// The version file's text against the panel's version that it must equal
// (so the loader stops after the version request). Text that is no number
// from 0 to 255 counts as version 0, never as its low 8 bits.
struct VersionTextCase {
    const char* text;
    uint8_t panelVersion;
    const char* report;
};

// Equality is seen from outside as status 0 with just the two request bytes sent. The rows with
// bad text therefore set the panel to version 0.
TEST_F(PanelflashTest, VersionFileTextIsComparedOnlyWhenItIsAByte)
{
    // Cut to 8 bits, 300 would be 44 and -3 would be 253, and reading 12abc up to its first letter
    // would give 12. None of these equals the panel's 0, so such a reading would start an update.
    // 256 cut to 8 bits is 0 as well, so there only the report tells the difference.
    const VersionTextCase cases[] = {
        {"44\n", 44, ""},
        {"  7\r\n", 7, ""},
        {"255", 255, ""},
        {"300\n", 0, "Bad version in "},
        {"256\n", 0, "Bad version in "},
        {"-3\n", 0, "Bad version in "},
        {"12abc\n", 0, "Bad version in "},
        {"", 0, "Bad version in "},
        {nullptr, 0, "Didn't find "},
    };
    for (const VersionTextCase& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "(missing)" : c.text);
        // Removing a file that is not there is no error, so the first case passes here too, and
        // the missing case cannot see the text of the case before it.
        std::filesystem::remove(m_root + "/usr/FPVersion.txt");
        if (c.text != nullptr)
            writeFile("FPVersion.txt", c.text);
        m_panel.setVersion(c.panelVersion);
        m_panel.clearReceived();
        m_output.str("");
        EXPECT_EQ(runLoader(), 0);
        EXPECT_EQ(m_panel.bytesReceived(), (std::vector<uint8_t>{0x80, 0xBF}));
        EXPECT_TRUE(said(c.report));
    }
}

// The full path of a good update. 768 bytes make three pages of 256 bytes, or 192 words of 4
// bytes.
TEST_F(PanelflashTest, UpdateProgramsValidatesRebootsAndRecordsTheNewVersion)
{
    m_panel.setVersion(3);
    writeFile("FPVersion.txt", "9\n");
    std::vector<uint8_t> image = Platform::test::makePanelImage(768, 9);
    // Four different bytes at offset 8 show the byte order: the lowest address goes into the
    // lowest byte, so 78 56 34 12 is sent as the word 12345678.
    image[8] = 0x78;
    image[9] = 0x56;
    image[10] = 0x34;
    image[11] = 0x12;
    writeImage(image);

    EXPECT_EQ(runLoader(), 0);

    EXPECT_EQ(m_panel.updateFrames(), 1u);
    const std::vector<std::string> writes = flashAccesses('W');
    ASSERT_EQ(writes.size(), 192u);
    EXPECT_EQ(writes[2], "W400008,12345678#");
    // Word 64 is byte 256, or 0x100, where the second page begins.
    EXPECT_EQ(writes[64].substr(0, 8), "W400100,");
    EXPECT_EQ(writes[128].substr(0, 8), "W400200,");
    // The digits before the last two carry the page number: 5a000003, 5a000103 and 5a000203
    // program pages 0, 1 and 2. The closing 5a00010b makes the panel boot from flash.
    EXPECT_EQ(monitorCommandsLike("W400e0a04,5a0"),
              (std::vector<std::string>{"W400e0a04,5a000003#", "W400e0a04,5a000103#", "W400e0a04,5a000203#",
                                        "W400e0a04,5a00010b#"}));
    // at() throws when no such command was sent, which fails the test instead of reading past an
    // empty vector.
    EXPECT_EQ(monitorCommandsLike("W400e0a00,").at(0), "W400e0a00,600#");
    EXPECT_EQ(flashAccesses('w').size(), 192u);
    EXPECT_EQ(monitorCommandsLike("W400e1400,"), (std::vector<std::string>{"W400e1400,a500000d#"}));
    EXPECT_EQ(m_panel.flash(0, 768), image);

    EXPECT_FALSE(m_panel.inBootMonitor());
    EXPECT_EQ(m_panel.resets(), 1u);
    EXPECT_EQ(readFile("FPVersion.txt"), "9\n");
    EXPECT_TRUE(said("0\n1\n2\nProgram done\n"));
    EXPECT_TRUE(said("Validating Front Panel Programming - Passed.\n"));
    EXPECT_TRUE(said("Front Panel Program Done\nCurrent Front Panel Version 9\n"));
    EXPECT_EQ(m_lcd, (Lines{{"Updating Front Panel", "Version 9"},
                            {"Validating Font Panel", "Programming"},
                            {"Updating Front Panel", "Done"}}));
}

// 1002 bytes fill three pages and 234 bytes of a fourth. The loader writes whole pages, so 1024
// bytes or 256 words go out.
TEST_F(PanelflashTest, PartialLastPageIsPaddedWithErasedFlashAndValidatedOnTheImageBytes)
{
    m_panel.setVersion(3);
    writeFile("FPVersion.txt", "4\n");
    // Zeros differ from the 0xFF of erased flash, so padding that was not sent would show up as
    // 0x00 below.
    m_panel.setFlash(0, std::vector<uint8_t>(1024, 0x00)); // what the old firmware left
    const std::vector<uint8_t> image = Platform::test::makePanelImage(1002, 4);
    writeImage(image);

    EXPECT_EQ(runLoader(), 0);

    EXPECT_EQ(monitorCommandsLike("W400e0a04,5a0003"), (std::vector<std::string>{"W400e0a04,5a000303#"}));
    EXPECT_EQ(flashAccesses('W').size(), 256u);
    // 0x4003fc is offset 1020, wholly behind the image's end, so this word is padding alone.
    EXPECT_EQ(monitorCommandsLike("W4003fc,"), (std::vector<std::string>{"W4003fc,ffffffff#"}));
    // 1002 / 4 is 250.5, so 251 words are read back. The last one holds two image bytes and two
    // padding bytes, and the padding-only words after it are not read.
    EXPECT_EQ(flashAccesses('w').size(), 251u);
    EXPECT_EQ(m_panel.flash(0, 1002), image);
    EXPECT_EQ(m_panel.flash(1002, 22), std::vector<uint8_t>(22, 0xFF));
    EXPECT_TRUE(said("Validating Front Panel Programming - Passed.\n"));
    EXPECT_EQ(readFile("FPVersion.txt"), "4\n");
}

TEST_F(PanelflashTest, WordReadingBackWrongFailsWithoutBootFromFlashAndEndsBounded)
{
    m_panel.setVersion(3);
    // Starting from false lets the later check show that the loader did not turn it on.
    m_panel.setBootFromFlash(false);
    writeFile("FPVersion.txt", "9\n");
    writeImage(Platform::test::makePanelImage(768, 9));
    // 0x400104 is byte 260 of the image, the second word of the second page, so good words lie on
    // both sides of the fault.
    m_panel.setFlashReadFault(0x400104);
    m_timeouts.reply = std::chrono::milliseconds(50);
    m_timeouts.restart = std::chrono::milliseconds(200);

    EXPECT_EQ(runLoader(), 1);

    EXPECT_TRUE(said("Validating Front Panel Programming - Failed\n"));
    EXPECT_TRUE(said("!!!Panelflash: Failure loading Front Panel Program\n"));
    EXPECT_TRUE(said("Front Panel not responding\n"));
    EXPECT_FALSE(said("Front Panel Program Done"));
    EXPECT_EQ(flashAccesses('w').size(), 192u); // every word is still read
    EXPECT_TRUE(monitorCommandsLike("W400e0a04,5a00010b").empty());
    EXPECT_TRUE(monitorCommandsLike("W400e1400").empty());
    EXPECT_FALSE(m_panel.bootFromFlash());
    EXPECT_TRUE(m_panel.inBootMonitor());
    // Entries 0 and 1 are the updating and validating messages, so the failure comes straight
    // after validation. The panel was not reset and stays in its monitor, which adds the last
    // message.
    EXPECT_EQ(m_lcd.at(2), (std::pair<std::string, std::string>{"Font Panel Update", "Failed!"}));
    EXPECT_EQ(m_lcd.back(), (std::pair<std::string, std::string>{"Front Panel Update", "not responding"}));
    EXPECT_EQ(readFile("FPVersion.txt"), "9\n");
}

// A missing or bad image is found before the update frame: the panel stays in
// its application.
struct BadImageCase {
    const char* name;
    std::size_t size; // 0 with written false: no file
    // Tells a missing file from an empty one, since both have size 0.
    bool written;
    const char* report;
};

TEST_F(PanelflashTest, MissingOrBadImageLeavesThePanelInItsApplication)
{
    // 256 pages of 256 bytes are 65536 bytes, so 65537 is the smallest size that is too large.
    const BadImageCase cases[] = {
        {"missing", 0, false, "!!!Panelflash: Couldn't open FrontPanel file!!!\n"},
        {"empty", 0, true, "!!!Panelflash: FrontPanel file is empty!!!\n"},
        {"one byte over 256 pages", 256 * 256 + 1, true, "!!!Panelflash: FrontPanel file is larger than 65536 bytes!!!\n"},
    };
    m_panel.setVersion(3);
    writeFile("FPVersion.txt", "9\n");
    for (const BadImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_root + "/usr/FrontPanel.bin");
        if (c.written)
            writeImage(std::vector<uint8_t>(c.size, 0x11));
        m_output.str("");
        m_lcd.clear();
        EXPECT_EQ(runLoader(), 1);
        EXPECT_TRUE(said(c.report));
        EXPECT_EQ(m_lcd, (Lines{{"Font Panel Update", "Failed!"}}));
        // The panel is shared by the cases and its count is not reset, so 0 also covers the cases
        // before this one.
        EXPECT_EQ(m_panel.updateFrames(), 0u);
        EXPECT_FALSE(m_panel.inBootMonitor());
    }
}

TEST_F(PanelflashTest, SilentBootMonitorEndsWithStatusOne)
{
    m_panel.setVersion(3);
    writeFile("FPVersion.txt", "9\n");
    writeImage(Platform::test::makePanelImage(256, 9));
    m_panel.setBootMonitorSilent(true);
    m_timeouts.prompt = std::chrono::milliseconds(50);

    EXPECT_EQ(runLoader(), 1);

    EXPECT_TRUE(said("Ready to Program\nFront Panel not responding\n"));
    // The loader sends # six times to get a prompt and then gives up.
    EXPECT_EQ(m_panel.bootMonitorCommands(), std::vector<std::string>(6, "#"));
    EXPECT_EQ(m_lcd, (Lines{{"Front Panel Update", "not responding"}}));
}

TEST_F(PanelflashTest, PanelThatStaysInItsApplicationEndsBounded)
{
    m_panel.setVersion(3);
    m_panel.setRefuseUpdate(true);
    writeFile("FPVersion.txt", "9\n");
    writeImage(Platform::test::makePanelImage(256, 9));
    m_timeouts.reply = std::chrono::milliseconds(50);
    m_timeouts.prompt = std::chrono::milliseconds(50);

    EXPECT_EQ(runLoader(), 1);

    // The update frame is repeated while the panel stays in its application, six times in all,
    // which bounds the run.
    EXPECT_EQ(m_panel.updateFrames(), 6u);
    EXPECT_TRUE(said("Ready to Program\nFront Panel not responding\n"));
    EXPECT_FALSE(m_panel.inBootMonitor());
}

// A page that never reports ready is not an error by itself: the loader goes on after the bound,
// and validation by reading back decides the status.
TEST_F(PanelflashTest, FlashThatNeverShowsReadyHoldsEachPageOnlyForItsBound)
{
    m_panel.setVersion(3);
    m_panel.setFlashBusy(true);
    writeFile("FPVersion.txt", "9\n");
    writeImage(Platform::test::makePanelImage(512, 9));
    m_timeouts.flashReady = std::chrono::milliseconds(100);

    EXPECT_EQ(runLoader(), 0);

    // Two pages and the boot-from-flash command each polled the status until
    // their bound; the (simulated) flash was written all the same.
    EXPECT_GE(monitorCommandsLike("w400e0a08,#").size(), 3u);
    EXPECT_EQ(readFile("FPVersion.txt"), "9\n");
}

TEST_F(PanelflashTest, DeadPanelIsProgrammedThroughItsBootMonitor)
{
    m_panel.enterBootMonitor(); // a panel whose firmware no longer runs
    writeFile("FPVersion.txt", "6\n");
    // 300 bytes need two pages, so this path pads a partial page too.
    writeImage(Platform::test::makePanelImage(300, 6));
    m_timeouts.reply = std::chrono::milliseconds(200);

    EXPECT_EQ(runLoader(), 0);

    EXPECT_TRUE(said("Front Panel Dead\nFront Panel Update Required\n"));
    EXPECT_FALSE(said("Ready to Program"));
    // The panel is already in its boot monitor, so the loader goes straight to programming without
    // asking the application to leave.
    EXPECT_EQ(m_panel.updateFrames(), 0u);
    EXPECT_EQ(m_lcd.front(), (std::pair<std::string, std::string>{"Front Panel Update", "Required"}));
    EXPECT_FALSE(m_panel.inBootMonitor());
    EXPECT_EQ(readFile("FPVersion.txt"), "6\n");
}

TEST_F(PanelflashTest, VersionFileThatCannotBeWrittenIsReportedAsAFailure)
{
    m_panel.setVersion(3);
    // A folder with something in it stands where the file should be, so it can be neither read as
    // a version nor opened for writing. The update still starts, because no version equal to the
    // panel's 3 is found.
    std::filesystem::create_directories(m_root + "/usr/FPVersion.txt/in-the-way");
    writeImage(Platform::test::makePanelImage(256, 5));

    EXPECT_EQ(runLoader(), 1);

    // Version 5 is what the restarted panel reports: the programming worked, and only the failed
    // record turns the status into 1.
    EXPECT_TRUE(said("Current Front Panel Version 5\n!!!Panelflash: Couldn't write "));
    EXPECT_NE(m_lcd.back(), (std::pair<std::string, std::string>{"Updating Front Panel", "Done"}));
}

} // namespace
