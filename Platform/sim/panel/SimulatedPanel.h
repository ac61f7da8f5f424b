#ifndef PLATFORM_SIMULATEDPANEL_H
#define PLATFORM_SIMULATEDPANEL_H

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/panel/PanelBootMonitor.h"
#include "sim/panel/PanelFrameReader.h"

namespace Platform {

// The front panel's microcontroller on the master side of a pseudo-terminal;
// the controller opens the slave side as its serial line. It answers 0x80
// (0xC0), 0xBF (0xFF, version, checksum), 0x81 (0xC1 and the key image) and
// the framed 0x82 (0xC2, encoder, the steps since the last answer clamped to
// -128..127, checksum; a remainder is announced again), keeps every LED image
// it is sent, and announces key-image changes (0x84) and encoder movement
// (0x85 00 85) by itself. For the factory tools it echoes the data test 0xBE
// (0xFE, length, data, checksum) and takes the update frame 0xBD with its
// confirmation bytes: it answers 0xFD and hands the line to its ROM boot
// monitor (PanelBootMonitor), until a reset boots the firmware in its flash,
// whose version byte it then reports.
class SimulatedPanel {
public:
    using FrameListener = std::function<void(const std::array<uint8_t, 12>& image)>;
    // Bytes kept each way for the test side: at least the latest
    // kByteHistory, never more than twice as many (the controller talks to
    // the panel for as long as it runs).
    static constexpr std::size_t kByteHistory = 1 << 16;

    // Opens the pseudo-terminal (raw, 115200 8N1) and starts answering.
    // Throws std::runtime_error when the host gives no pseudo-terminal.
    SimulatedPanel();
    // Stops the panel first.
    ~SimulatedPanel();
    SimulatedPanel(const SimulatedPanel&) = delete;
    SimulatedPanel& operator=(const SimulatedPanel&) = delete;

    // Stops answering: ends the panel's thread, and a send waiting for room
    // on a line that nobody reads gives up (what did not fit is lost), so a
    // thread blocked in one returns and can be joined. Sends after the stop
    // go out as far as the line takes them.
    void stop();

    // The device the controller opens.
    const std::string& devicePath() const { return m_slavePath; }
    // Whether a controller has sent anything on the line yet.
    bool controllerHeard() const { return m_heard.load(); }

    // Keys by the controller's key number (0 to 20). Down before start-up:
    // only the image changes, nothing is announced.
    void holdAtPowerUp(int key);
    void press(int key);
    void release(int key);
    // Press now, release after the duration.
    void hold(int key, std::chrono::milliseconds duration);
    // While held, no timed release comes: a held key comes up at its time or
    // once they are let go, whichever is later.
    void holdTimedReleases(bool held);
    // Sets the whole key image at once (one announcement).
    void setKeyImage(uint32_t image);
    uint32_t keyImage() const;
    // The key images sent in answer to the controller's reads, oldest
    // first: what the controller has seen of the keys.
    std::vector<uint32_t> keyImagesRead() const;
    // Waits until the controller has read the image, later than its first
    // `after` reads.
    bool waitForKeyImageRead(std::size_t after, uint32_t image, std::chrono::milliseconds timeout) const;
    // Waits until the controller has read the latest key image, then
    // announces it once more and waits for that read too: a controller that
    // asks for an image only once its tick took the previous one has then
    // taken the latest. False when a read did not come within the timeout.
    bool waitForKeysTaken(std::chrono::milliseconds timeout);
    // Waits until no timed release (from hold) is due any more; whether one
    // was due, or a timed release came since the controller last took the
    // keys (waitForKeysTaken).
    bool waitForTimedReleases(std::chrono::milliseconds timeout) const;
    void turn(int steps);
    // Waits until the controller has asked for every step turned so far and
    // the answers are on the line (before anything the panel sends later).
    bool waitForStepsRead(std::chrono::milliseconds timeout) const;

    void setVersion(uint8_t version);
    // The next reply or notification carries a wrong checksum.
    void corruptNextChecksum();
    // The next n bytes the panel sends are lost on the line.
    void dropBytes(unsigned n);
    // A silent panel reads and keeps LED frames but sends nothing.
    void setSilent(bool silent);
    void sendNotAlive();
    // Bytes as they are, for tests of the controller's parser.
    void sendRaw(const std::vector<uint8_t>& bytes);

    // The factory tools' side: the boot monitor and its flash.
    bool inBootMonitor() const;
    void enterBootMonitor();
    // A panel that keeps its application whatever update frame it gets.
    void setRefuseUpdate(bool refuse);
    // A busy flash: the status register does not show ready.
    void setFlashBusy(bool busy);
    // A silent boot monitor takes commands but answers nothing.
    void setBootMonitorSilent(bool silent);
    // Reads of the flash word at this address come back with a wrong bit.
    void setFlashReadFault(std::optional<uint32_t> address);
    std::vector<uint8_t> flash(std::size_t offset, std::size_t size) const;
    void setFlash(std::size_t offset, const std::vector<uint8_t>& bytes);
    bool bootFromFlash() const;
    void setBootFromFlash(bool on);
    std::vector<std::string> bootMonitorCommands() const;
    unsigned resets() const;
    // The echo of the n-th data test from now (0: the next) has a wrong first
    // data byte, or a wrong checksum.
    enum class EchoFault { WrongByte, BadChecksum };
    void corruptEcho(unsigned frame, EchoFault fault = EchoFault::WrongByte);
    unsigned dataTestFrames() const;
    unsigned updateFrames() const;

    std::array<uint8_t, 12> ledImage() const;
    unsigned ledFrames() const;
    unsigned badFrames() const;
    std::vector<uint8_t> bytesReceived() const;
    std::vector<uint8_t> bytesSent() const;
    void clearReceived();
    // Waits until the condition on the received bytes holds.
    bool waitForReceived(const std::function<bool(const std::vector<uint8_t>&)>& condition,
                         std::chrono::milliseconds timeout) const;
    bool waitForLedFrames(unsigned count, std::chrono::milliseconds timeout) const;
    // Waits until the latest LED image satisfies the condition.
    bool waitForLedImage(const std::function<bool(const std::array<uint8_t, 12>&)>& condition,
                         std::chrono::milliseconds timeout) const;
    // Called on the panel's thread for every LED frame.
    void setFrameListener(FrameListener listener);

private:
    void run();
    void handle(const PanelCommand& command);
    // Sends a reply; the last byte is its checksum when withChecksum.
    void send(std::vector<uint8_t> bytes, bool withChecksum);
    void wake();
    void writeLine(const std::string& bytes);
    // Writes under m_writeLock, waiting for room on the line until the panel
    // is stopped.
    void writeAll(const uint8_t* bytes, std::size_t count);

    int m_master = -1;
    int m_slave = -1;
    int m_wakePipe[2] = {-1, -1};
    // Readable once the panel is stopped, for every thread that waits on the
    // line (the wake pipe is drained by the panel's thread).
    int m_stopEvent = -1;
    std::string m_slavePath;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    PanelFrameReader m_reader;
    uint32_t m_keyImage = 0;
    std::vector<uint32_t> m_keyImagesRead;
    // Announced key-image changes, and how many of them the latest read saw.
    uint64_t m_imageChanges = 0;
    uint64_t m_imageChangesRead = 0;
    bool m_releasedSinceTaken = false;
    int m_steps = 0;
    // Answers to an encoder query counted but not yet on the line.
    unsigned m_stepAnswersDue = 0;
    uint8_t m_version = 0x12;
    bool m_corruptNext = false;
    unsigned m_drop = 0;
    bool m_silent = false;
    std::array<uint8_t, 12> m_ledImage{};
    unsigned m_ledFrames = 0;
    std::vector<uint8_t> m_received;
    std::vector<uint8_t> m_sent;
    std::vector<std::pair<std::chrono::steady_clock::time_point, int>> m_releases;
    bool m_releasesHeld = false;
    PanelBootMonitor m_monitor;
    bool m_inMonitor = false;
    bool m_monitorSilent = false;
    bool m_refuseUpdate = false;
    unsigned m_resets = 0;
    std::optional<unsigned> m_corruptEcho;
    EchoFault m_echoFault = EchoFault::WrongByte;
    unsigned m_dataTests = 0;
    unsigned m_updates = 0;
    FrameListener m_frameListener;

    std::mutex m_writeLock;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_heard{false};
    std::thread m_thread;
};

} // namespace Platform

#endif
