#include "loader/Panelflash.h"

#include <cstdio>

#include "flash/FlashPath.h"
#include "frontpanel/FrontPanel.h"
#include "line/ReplyWait.h"
#include "loader/FirmwareImage.h"
#include "loader/MonitorWaits.h"
#include "loader/VersionFile.h"
#include "serial/PanelFirmware.h"

namespace {

constexpr const char* kVersionFile = "/mnt/nandfs/usr/FPVersion.txt";
constexpr const char* kImageFile = "/mnt/nandfs/usr/FrontPanel.bin";

constexpr unsigned char kAreYouAlive = 0x80;
constexpr unsigned char kGetVersion = 0xBF;
constexpr unsigned char kFirmwareUpdate = 0xBD;

constexpr int kAliveAttempts = 6;
constexpr int kWakeAttempts = 6;
// The panel answers the update frame at once; a panel still alive after
// these many frames is left to the boot monitor's wake-up to find out.
constexpr int kUpdateAttempts = 6;

constexpr std::size_t kReplyChunk = 80;
constexpr std::size_t kDrainChunk = 200;

constexpr uint32_t kFlashMode = 0x400E0A00;
constexpr uint32_t kFlashCommand = 0x400E0A04;
constexpr uint32_t kResetControl = 0x400E1400;
constexpr uint32_t kResetMode = 0x400E1408;
constexpr uint32_t kWritePage = 0x5A000003;
constexpr uint32_t kBootFromFlash = 0x5A00010B;

// The monitor's register write: address and value in lower-case hexadecimal.
std::string registerWrite(uint32_t address, uint32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "W%x,%x#", static_cast<unsigned>(address), static_cast<unsigned>(value));
    return text;
}

} // namespace

Panelflash::Panelflash(FrontPanel& parser, std::ostream& errors, Display display, PanelflashTimeouts timeouts)
    : m_parser(parser), m_errors(errors), m_display(std::move(display)), m_timeouts(timeouts), m_line(errors)
{
}

bool Panelflash::panelAlive()
{
    m_line.write(kAreYouAlive);
    return waitForReply(m_line, m_parser, kReplyChunk, m_timeouts.reply) && m_parser.alive() != 0;
}

bool Panelflash::requestVersion()
{
    m_line.write(kGetVersion);
    const bool answered = waitForReply(m_line, m_parser, kReplyChunk, m_timeouts.reply);
    m_errors << "Current Front Panel Version " << static_cast<int>(m_parser.firmwareVersion()) << "\n";
    return answered;
}

void Panelflash::command(const std::string& text, bool shown)
{
    if (shown)
        m_errors << text << "\n";
    m_line.write(text.c_str());
    waitForPrompt(m_line, '>', m_timeouts.prompt); // a missing prompt: the step goes on
}

void Panelflash::writeRegister(uint32_t address, uint32_t value, bool shown)
{
    command(registerWrite(address, value), shown);
}

int Panelflash::run()
{
    m_fileVersion = readVersionFile(Platform::flashPath(kVersionFile), m_errors);
    m_line.open(kDrainChunk);
    m_parser.clearAlive();

    bool alive = false;
    for (int attempt = 0; attempt < kAliveAttempts && !alive; ++attempt)
        alive = panelAlive();
    if (alive) {
        requestVersion();
        if (m_parser.firmwareVersion() == m_fileVersion) {
            m_line.close();
            return 0;
        }
    } else {
        m_errors << "Front Panel Dead\n";
        m_errors << "Front Panel Update Required\n";
        m_display("Front Panel Update", "Required");
    }

    // The image is checked before the panel leaves its application: a
    // missing or bad one leaves the panel as it is.
    if (!loadFirmwareImage(Platform::flashPath(kImageFile), m_image, m_errors)) {
        m_display("Font Panel Update", "Failed!");
        m_line.close();
        return 1;
    }

    if (alive) {
        m_errors << "Front Panel File Version " << static_cast<int>(m_fileVersion) << "\n";
        m_errors << "!!!!!!!!!!!Need to erase the front panel micro\n";
        unsigned char frame[1 + Platform::kPanelUpdateConfirmation.size() + 1];
        frame[0] = kFirmwareUpdate;
        unsigned char checksum = kFirmwareUpdate;
        for (std::size_t i = 0; i < Platform::kPanelUpdateConfirmation.size(); ++i) {
            frame[1 + i] = Platform::kPanelUpdateConfirmation[i];
            checksum = static_cast<unsigned char>(checksum ^ frame[1 + i]);
        }
        frame[sizeof frame - 1] = checksum;
        for (int attempt = 0; attempt < kUpdateAttempts && m_parser.alive() != 0; ++attempt) {
            m_line.write(frame, sizeof frame);
            waitForReply(m_line, m_parser, kReplyChunk, m_timeouts.reply);
        }
        m_errors << "Ready to Program\n";
    }

    if (!enterBootMonitor()) {
        m_errors << "Front Panel not responding\n";
        m_display("Front Panel Update", "not responding");
        return 1;
    }
    m_display("Updating Front Panel", "Version " + std::to_string(m_fileVersion));
    command("T#", false);
    m_errors << "!!!!!!!!!!!Need to Update the Front Panel Firmware\n";

    writeRegister(kFlashMode, 0x600, true);
    programPages();
    if (validate()) {
        bootNewFirmware();
    } else {
        m_errors << "!!!Panelflash: Failure loading Front Panel Program\n";
        m_display("Font Panel Update", "Failed!");
    }
    return finish();
}

bool Panelflash::enterBootMonitor()
{
    for (int attempt = 0; attempt < kWakeAttempts; ++attempt) {
        m_line.write("#");
        if (waitForPrompt(m_line, '>', m_timeouts.prompt))
            return true;
    }
    return false;
}

void Panelflash::programPages()
{
    const std::size_t pages = (m_image.size() + Platform::kPanelFlashPageSize - 1) / Platform::kPanelFlashPageSize;
    for (std::size_t page = 0; page < pages; ++page) {
        for (std::size_t k = 0; k < Platform::kPanelFlashPageSize; k += 4) {
            const std::size_t at = page * Platform::kPanelFlashPageSize + k;
            unsigned char word[4];
            for (std::size_t i = 0; i < 4; ++i) // beyond the image: erased flash
                word[i] = at + i < m_image.size() ? m_image[at + i] : 0xFF;
            char text[40];
            std::snprintf(text, sizeof text, "W%x,%02x%02x%02x%02x#",
                          static_cast<unsigned>(Platform::kPanelFlashBase + at), word[3], word[2], word[1], word[0]);
            command(text, false);
        }
        writeRegister(kFlashCommand, kWritePage + static_cast<uint32_t>(page << 8), false);
        waitForFlashReady(m_line, m_timeouts.prompt, m_timeouts.flashReady);
        m_errors << page << "\n";
    }
}

bool Panelflash::validate()
{
    m_errors << "Program done\n";
    m_errors << "Validating Front Panel Programming.\n";
    m_display("Validating Font Panel", "Programming");
    m_line.write("N#");
    waitForPrompt(m_line, '\r', m_timeouts.prompt);
    bool ok = true;
    for (std::size_t k = 0; k < m_image.size(); k += 4) {
        char text[24];
        std::snprintf(text, sizeof text, "w%x,#", static_cast<unsigned>(Platform::kPanelFlashBase + k));
        m_line.write(text);
        const uint32_t value = waitForLong(m_line, m_timeouts.word);
        // Only the image's own bytes count in a last, partial word.
        for (std::size_t i = 0; i < 4 && k + i < m_image.size(); ++i) {
            if (static_cast<uint8_t>(value >> (8 * i)) != m_image[k + i])
                ok = false;
        }
    }
    m_errors << (ok ? "Validating Front Panel Programming - Passed.\n" : "Validating Front Panel Programming - Failed\n");
    command("T#", false);
    return ok;
}

void Panelflash::bootNewFirmware()
{
    writeRegister(kResetMode, 0xA5000301, true);
    writeRegister(kFlashCommand, kBootFromFlash, true);
    waitForFlashReady(m_line, m_timeouts.prompt, m_timeouts.flashReady);
    writeRegister(kResetControl, 0xA500000D, true);
    m_errors << "Front Panel Program Done\n";
}

int Panelflash::finish()
{
    m_parser.clearAlive();
    bool alive = false;
    const auto deadline = std::chrono::steady_clock::now() + m_timeouts.restart;
    do {
        alive = panelAlive();
    } while (!alive && std::chrono::steady_clock::now() < deadline);
    if (!alive) {
        m_errors << "Front Panel not responding\n";
        m_display("Front Panel Update", "not responding");
        m_line.close();
        return 1;
    }
    requestVersion();
    std::string failure;
    const std::string path = Platform::flashPath(kVersionFile);
    if (!writeVersionFile(path, m_parser.firmwareVersion(), failure)) {
        m_errors << "!!!Panelflash: Couldn't write " << path << ": " << failure << "!!!\n";
        m_line.close();
        return 1;
    }
    m_display("Updating Front Panel", "Done");
    m_line.close();
    return 0;
}
