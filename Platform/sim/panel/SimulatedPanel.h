#ifndef PLATFORM_SIMULATEDPANEL_H
#define PLATFORM_SIMULATEDPANEL_H

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/panel/PanelFrameReader.h"

namespace Platform {

// The front panel's microcontroller on the master side of a pseudo-terminal;
// the controller opens the slave side as its serial line. It answers 0x80
// (0xC0), 0xBF (0xFF, version, checksum), 0x81 (0xC1 and the key image) and
// the framed 0x82 (0xC2, encoder, the steps since the last answer clamped to
// -128..127, checksum; a remainder is announced again), keeps every LED image
// it is sent, and announces key-image changes (0x84) and encoder movement
// (0x85 00 85) by itself.
class SimulatedPanel {
public:
    using FrameListener = std::function<void(const std::array<uint8_t, 12>& image)>;

    // Opens the pseudo-terminal (raw, 115200 8N1) and starts answering.
    // Throws std::runtime_error when the host gives no pseudo-terminal.
    SimulatedPanel();
    ~SimulatedPanel();
    SimulatedPanel(const SimulatedPanel&) = delete;
    SimulatedPanel& operator=(const SimulatedPanel&) = delete;

    // The device the controller opens.
    const std::string& devicePath() const { return m_slavePath; }

    // Keys by the controller's key number (0 to 20). Down before start-up:
    // only the image changes, nothing is announced.
    void holdAtPowerUp(int key);
    void press(int key);
    void release(int key);
    // Press now, release after the duration.
    void hold(int key, std::chrono::milliseconds duration);
    // Sets the whole key image at once (one announcement).
    void setKeyImage(uint32_t image);
    uint32_t keyImage() const;
    void turn(int steps);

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
    // Called on the panel's thread for every LED frame.
    void setFrameListener(FrameListener listener);

private:
    void run();
    void handle(const PanelCommand& command);
    // Sends a reply; the last byte is its checksum when withChecksum.
    void send(std::vector<uint8_t> bytes, bool withChecksum);
    void wake();

    int m_master = -1;
    int m_slave = -1;
    int m_wakePipe[2] = {-1, -1};
    std::string m_slavePath;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    PanelFrameReader m_reader;
    uint32_t m_keyImage = 0;
    int m_steps = 0;
    uint8_t m_version = 0x12;
    bool m_corruptNext = false;
    unsigned m_drop = 0;
    bool m_silent = false;
    std::array<uint8_t, 12> m_ledImage{};
    unsigned m_ledFrames = 0;
    std::vector<uint8_t> m_received;
    std::vector<uint8_t> m_sent;
    std::vector<std::pair<std::chrono::steady_clock::time_point, int>> m_releases;
    FrameListener m_frameListener;

    std::mutex m_writeLock;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace Platform

#endif
