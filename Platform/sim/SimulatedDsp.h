#ifndef PLATFORM_SIMULATEDDSP_H
#define PLATFORM_SIMULATEDDSP_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "spi/SpiBus.h"

namespace Platform {

class SimDspProgram;

// The external DSP as the board shows it.
//
// Boot: while its reset line (A19) is low the DSP is held in reset (reset-out
// A17 low, handshake A18 high). When A19 goes high it raises A17 at once and
// takes its image over SPI: bit-reversed bytes, first to the plain chip
// select, the last part with flag 0x8000, which ends the image. It then checks
// the image (see BootImage.h); a good image makes it run, and a running DSP
// idles A18 low. An image whose program names a test program runs that
// program (see SimDspProgram.h) until the next reset.
//
// Frames: every frame the host writes (flag 0x2000: a 32-bit little-endian
// length and the payload) is answered with one frame of its own, paced by five
// edges of A18: up (the host's frame is taken), down (the host reads the
// 4-byte length), up (the host reads the payload), down (the frame is over).
// An edge is applied only once the host's receive thread waits for the
// interrupt again, so edges are never merged. There is no thread of its own:
// every edge is applied by the receive thread itself as it comes back to wait
// (the interrupt controller's idle hook); a thread that queues a frame only
// asks for that (waking the receive thread if it sleeps), so a frame costs
// the host one wake-up.
//
// Its histories (events, configurations) keep only their latest entries.
class SimulatedDsp : public SpiDevice {
public:
    enum class State { Reset, Loading, Running, Failed };
    // What happened on the link, in order; tests read the handshake from it.
    enum class Event { FrameIn, Up, Down, LengthRead, PayloadRead };

    struct Options {
        std::string path = "/dev/spi0";
        uint32_t chipSelect = 1;
        bool running = false; // already booted: no reset pulse or image needed
    };

    // The answer to one received frame; empty: the DSP ignores the frame
    // (no acknowledgement, no answer).
    using FrameHandler = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& frame)>;

    static constexpr uint32_t kMessageFlag = 0x2000;
    static constexpr uint32_t kImageEndFlag = 0x8000;
    // Entries the event and configuration histories keep.
    static constexpr std::size_t kEventHistory = 4096;
    static constexpr std::size_t kConfigurationHistory = 64;

    SimulatedDsp();
    explicit SimulatedDsp(const Options& options);
    ~SimulatedDsp() override;
    SimulatedDsp(const SimulatedDsp&) = delete;
    SimulatedDsp& operator=(const SimulatedDsp&) = delete;

    // The default handler answers Brisant messages (see SimBrisantServer.h)
    // with the audio of a room behind it (see SimDspAudio.h; PELKO_SIM_ROOM
    // names the room's file, PELKO_SIM_AMP_KNOBS the file of the amplifier
    // knobs); its meters read as the file PELKO_SIM_DSP_METERS names steers
    // them, when it names one (see SimMeterReadings.h).
    void setFrameHandler(FrameHandler handler);
    // A frame the DSP sends on its own, with the length word it announces
    // (normally the payload's size). The line idles low, so the DSP raises it
    // first: the host sees a rising edge with nothing pending.
    void sendFrame(const std::vector<uint8_t>& payload, int32_t lengthWord);

    // While held, the DSP does not end the frame it is sending (the falling
    // edge after the payload waits): tests use it to catch the host mid-frame.
    void holdFrameEnd(bool hold);

    int write(uint32_t device, const uint8_t* data, int length) override;
    int read(uint32_t device, uint8_t* buffer, int length) override;
    void configure(uint32_t device, const SpiConfig& config) override;

    State state() const;
    bool waitForState(State state, std::chrono::milliseconds timeout) const;
    // The image as the DSP took it (bit order restored) and why it was refused.
    std::vector<uint8_t> image() const;
    std::string bootError() const;
    // The test program the running image named; null for the product design.
    std::shared_ptr<SimDspProgram> program() const;
    // Sizes and device words of the image transfers, in order.
    std::vector<std::pair<uint32_t, int>> imageTransfers() const;
    // The latest kConfigurationHistory configurations, oldest first.
    std::vector<SpiConfig> configurations() const;

    // The latest kEventHistory events, oldest first.
    std::vector<Event> events() const;
    // Frames refused or transfers that made no sense at that point.
    int protocolErrors() const;
    // True once every queued edge is applied and every frame fully read.
    bool waitUntilQuiet(std::chrono::milliseconds timeout) const;

private:
    // The meaning of each edge of the handshake line.
    enum class Edge { None, Raise, Start, Ready, End };

    struct Outgoing {
        std::vector<uint8_t> payload;
        int32_t lengthWord = 0;
    };

    void onLines(uint32_t changed, uint32_t levels);
    void enterResetLocked();
    void finishImageLocked();
    void queueFrameLocked(const std::vector<uint8_t>& payload, int32_t lengthWord);
    void recordLocked(Event event);
    // Applies the next queued edge while the host's receive thread waits idle.
    void pump();
    // Has the receive thread run pump() as soon as it waits idle.
    void applyEdgesSoon();
    bool edgeDueLocked() const;
    void driveHandshake(bool high);

    const Options m_options;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    State m_state = State::Reset;
    FrameHandler m_handler;
    std::shared_ptr<SimDspProgram> m_program;
    std::vector<uint8_t> m_image;
    std::string m_bootError;
    std::vector<std::pair<uint32_t, int>> m_imageTransfers;
    std::deque<SpiConfig> m_configurations;
    std::deque<Edge> m_edges;
    Edge m_lastEdge = Edge::None;
    std::deque<Outgoing> m_outgoing;
    std::deque<Event> m_events;
    int m_protocolErrors = 0;
    bool m_applying = false;
    bool m_holdEnd = false;
    int m_watcher = 0;
    int m_idleHook = 0;
};

} // namespace Platform

#endif
