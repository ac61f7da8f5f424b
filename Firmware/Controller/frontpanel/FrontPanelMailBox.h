#ifndef CONTROLLER_FRONTPANELMAILBOX_H
#define CONTROLLER_FRONTPANELMAILBOX_H

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/serial_port.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "frontpanel/IFrontPanelDriver.h"

class Encoder;
class FrontPanel;
class Keyboard;
namespace Platform {
class DeviceRegisters;
}

// The controller's front-panel driver. It owns the serial line to the panel's
// microcontroller, keeps the LED image and sends it on flush, asks for the key
// image and the encoder count whenever the panel announces a change, runs the
// key and encoder machines on the 2 ms timer interrupt and hands every event
// to one listener.
//
// Threads: the I/O thread reads and parses the line and sends the follow-up
// queries; the scan thread (round robin 23) makes one machine step per tick
// and wakes the send thread; the send thread delivers to the listener without
// holding the scan mutex, so a slow listener never holds up the tick and no
// tick is lost. Writes to the line are serialised by the write mutex and
// bounded in time: a line that takes nothing is reported and the rest of the
// frame dropped, never hanging the caller. The destructor stops all three
// threads before the port and the locks go.
//
// A key image the panel announces while the previous one still waits for its
// tick is asked for only once that tick has taken the previous one: the
// parser holds one image, and a press with its release both read before a
// tick would otherwise vanish together. With a listener set, it is also
// asked for only once the send thread has taken every key and encoder event
// the machines hold (and a count waiting for its tick): the key machine
// keeps one event per key, so a press not yet taken would give way to its
// release, and steps counted before the change would reach the listener
// after it. The tick or the send thread then asks.
//
// On the host the tick may sleep while the panel is quiet (every key up, no
// key image or encoder count waiting for the machines, nothing waiting for
// the listener, no reply to a key or encoder query due): the driver tells the
// platform's timer when it is quiet and when a byte came on the line. The
// tick count, and with it every time stamp, follows the clock all the same.
class FrontPanelMailBox : public IFrontPanelDriver {
public:
    // The machines the driver runs; the process-wide ones by default.
    struct Machines {
        FrontPanel& parser;
        Keyboard& keyboard;
        Encoder& encoder;
    };

    static constexpr unsigned char _areYouAliveCmd = 0x80;
    static constexpr unsigned char _getKeysPressedCmd = 0x81;
    static constexpr unsigned char _getEncoderValueCmd = 0x82;
    static constexpr unsigned char _setLedCmd = 0x87;
    static constexpr unsigned char _getVersionCmd = 0xBF;
    static constexpr std::size_t kLedImageBytes = 12;
    static constexpr std::size_t kBufferBytes = 128;
    static constexpr std::size_t kFrameFill = 13;
    // How long after a key or encoder query the tick keeps running for its
    // reply (ticks); a reply that comes later wakes it all the same.
    static constexpr uint32_t kReplyWaitTicks = 50;

    // Opens the line on the device ("/dev/ser3" on the unit, mapped by the
    // platform) and starts the threads. A device that does not open prints
    // "no serial Port found: <device>" and leaves the driver inert: the LED
    // image still changes, nothing is sent, keys read released.
    explicit FrontPanelMailBox(const std::string& deviceName);
    FrontPanelMailBox(const std::string& deviceName, Machines machines);
    virtual ~FrontPanelMailBox();
    FrontPanelMailBox(const FrontPanelMailBox&) = delete;
    FrontPanelMailBox& operator=(const FrontPanelMailBox&) = delete;

    KEY_STATE getKeyState(KEY_ID key) override;
    void setHoldTime(KEY_ID key, unsigned ticks) override;
    unsigned getHoldTime(KEY_ID key) override;
    void setRepeatTime(KEY_ID key, unsigned ticks) override;
    unsigned getRepeatTime(KEY_ID key) override;
    void flush() override;
    void ledOnOff(LED_ID led, LED_STATE state) override;
    void allLedsOff() override;
    void dualLedOnOff(DLED_ID led, DLED_STATE state) override;
    void allDualLedsOff() override;
    void setMeter(METER_ID meter, METER_STATE state) override;

    // Stores the listener (not owned); the next wake-up delivers what waits.
    // Returns once a delivery to the listener it replaces has ended (at once
    // on the send thread itself).
    void SetFrontPanelMailBoxListener(IFrontPanelListener* listener);
    // Returns once every key and encoder event the machines hold has been
    // handed to the listener (at once when none waits or no machine runs);
    // false when that took longer than the timeout.
    bool waitForDelivery(std::chrono::milliseconds timeout);

    // Sends one command byte.
    void Write(const unsigned char* command);
    // Sends the framed command: command, n data bytes, their XOR, 13 zero
    // bytes. Nothing for n = 0 or a frame larger than the transmit buffer.
    void Write(const unsigned char* command, const unsigned char* data, unsigned char n);

    bool isStarted() const { return m_started.load() != 0; }
    std::array<unsigned char, kLedImageBytes> ledImage() const;

private:
    // machines null: the process-wide ones, taken once the port is open.
    void construct(const std::string& deviceName, const Machines* machines);
    void programTimer();
    bool openPort(const std::string& path);
    // Writes the bytes under the write mutex (held by the caller), within the
    // write time-out; failures are reported, never thrown.
    void writeLine(const unsigned char* bytes, std::size_t count);
    void StartRead();
    void OnDataReceived(const char* data, unsigned long n);
    void AsyncThread();
    void scanThread();
    void sendThread();
    void signalSender();
    void stop();
    // Whether no tick can change anything until the panel sends a byte.
    bool panelQuiet(uint32_t tickCount) const;
    // A key or encoder query goes out: its reply is due.
    void noteQuery(unsigned char command);
    // Whether the next key image must wait: the previous one, or with a
    // listener an event or a count, is not taken yet.
    bool keyQueryMustWait() const;
    // Asks for the key image unless it must wait; then the tick or the send
    // thread that ends the wait asks (sendDeferredKeyQuery).
    void queryKeyImage();
    void sendDeferredKeyQuery();

    std::atomic<IFrontPanelListener*> m_listener{nullptr};
    std::atomic<int> m_started{0};
    std::atomic<bool> m_stopping{false};
    Platform::DeviceRegisters* m_timer = nullptr;
    std::thread m_scanThread;
    std::thread m_sendThread;
    std::condition_variable m_wake;
    std::mutex m_scanMutex;
    // Under m_scanMutex: the send thread is handing events out; m_delivered
    // is signalled each time it has finished.
    bool m_delivering = false;
    std::condition_variable m_delivered;
    FrontPanel* m_parser = nullptr;
    Keyboard* m_keyboard = nullptr;
    Encoder* m_encoder = nullptr;
    std::mutex m_writeMutex;
    boost::asio::io_context m_ioService;
    boost::asio::serial_port m_port;
    std::array<char, kBufferBytes> m_receiveBuffer{};
    std::array<unsigned char, kBufferBytes> m_transmitBuffer{};
    std::thread m_ioThread;
    std::array<std::atomic<unsigned char>, kLedImageBytes> m_ledImage{};
    std::atomic<int> m_interruptId{-1};
    bool m_holdsQuietTick = false;
    std::atomic<bool> m_queried{false};
    std::atomic<uint32_t> m_queryTick{0};
    std::atomic<bool> m_keyQueryDeferred{false};
};

#endif
