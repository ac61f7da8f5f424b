#ifndef TOLVANE_CSPIPORT_H
#define TOLVANE_CSPIPORT_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>

#include "ports/IPort.h"

namespace Platform {
class DeviceRegisters;
}

// Frames of 1 to 128 bytes to and from the DSP over SPI, each a 32-bit
// little-endian length and the payload, paced by the DSP's handshake line A18.
// The DSP pulls A18 low to announce a frame (the port reads the length), raises
// it when the payload is ready (the port reads it and hands it to the
// listener) and pulls it low again when the frame is over; a rising edge with
// no frame of the DSP's in progress acknowledges the host's last write.
//
// The receive thread waits on interrupt 2 and alone reads SPI and calls the
// listener. Writers wait for both flags to clear; a write that the DSP does not
// let through within the acknowledgement time-out (a host setting) is dropped,
// so neither a lost acknowledgement nor a frame end the port never saw blocks
// the link for good.
class CSPIPort : public IPort {
public:
    static constexpr unsigned kMaxFrame = 128;

    CSPIPort();
    ~CSPIPort() override;
    CSPIPort(const CSPIPort&) = delete;
    CSPIPort& operator=(const CSPIPort&) = delete;

    // Opens the SPI controller, configures the device and starts the receive
    // thread; 1 on success, 0 when the device cannot be opened or the receive
    // thread cannot watch the handshake line.
    int Open(char const* path, unsigned int device);
    // Lets a frame the DSP is still sending end (within the acknowledgement
    // time-out; not when called from the listener), then ends the receive
    // thread and closes SPI; afterwards the listener is not called again.
    void Close();

    void Write(char const* data, unsigned long count) override;
    void SetListener(IPortListener* listener) override;

    // The receive thread's body; returns when the port closes.
    void PortA_BIntThread();

private:
    bool setUpLines();
    void onEdge(bool high);
    void clearFlag(std::atomic<int>& flag);
    bool linkBusy() const;
    // Waits with the flag lock until the link is free: false when the port
    // closes or the DSP does not free it within the acknowledgement time-out.
    bool waitForLink(std::unique_lock<std::mutex>& guard);

    std::atomic<IPortListener*> m_listener{nullptr};
    int m_spiFd = 0;
    unsigned int m_device = 0;
    std::atomic<int> m_readInProgress{0};
    std::atomic<int> m_writePending{0};
    int32_t m_rxLength = 0;
    char m_rxBuffer[kMaxFrame] = {};
    unsigned char m_txFrame[4 + kMaxFrame] = {};
    uint32_t m_txCount = 0;
    std::thread m_thread;

    Platform::DeviceRegisters* m_pioA = nullptr;
    Platform::DeviceRegisters* m_pioB = nullptr;
    int m_interruptId = -1;
    std::promise<bool> m_started;
    std::atomic<bool> m_closing{false};
    std::mutex m_flagLock;
    std::condition_variable m_flagsCleared;
};

#endif
