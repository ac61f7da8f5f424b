/*
 * Drives the front panel over a serial line with three threads. The I/O thread parses incoming
 * bytes and answers change announcements with queries; the scan thread wakes on a 2 ms timer
 * interrupt and runs the key and encoder machines on the replies; the send thread hands the
 * resulting events to the listener. LED and meter calls only alter an atomic image in memory,
 * which flush() sends whole. A key query is held back while earlier input is still on its way to
 * the listener. m_scanMutex guards delivery and its two condition variables, m_writeMutex the
 * transmit buffer and the line.
 */
#include "frontpanel/FrontPanelMailBox.h"

#include <boost/asio/post.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "frontpanel/Encoder.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/FrontPanelDelivery.h"
#include "frontpanel/Keyboard.h"
#include "frontpanel/TickCount.h"
#include "frontpanel/TimerBlockRegisters.h"
#include "interrupts/InterruptController.h"
#include "interrupts/QuietTick.h"
#include "objects/ObjectOutput.h"
#include "pio/DeviceRegisters.h"
#include "serial/SerialDevice.h"
#include "servers/GuardedThread.h"
#include "settings/HostSettings.h"
#include "threads/BoardDelay.h"
#include "threads/ThreadPriority.h"
#include "threads/ThreadName.h"

using boost::asio::serial_port_base;

namespace {

// The line settings, applied in this order.
const serial_port_base::baud_rate BAUD(115200);
const serial_port_base::character_size wordsize(8);
const serial_port_base::flow_control FLOW(serial_port_base::flow_control::none);
const serial_port_base::parity PARITY(serial_port_base::parity::none);
const serial_port_base::stop_bits STOP(serial_port_base::stop_bits::one);

struct LedPosition {
    unsigned char byte;
    unsigned char mask;
};

// LED 0 (the Wizard key) lights 0x03 in each odd image byte; the table gives
// its first.
constexpr LedPosition _ledMap[kNumberOfLeds] = {
    {1, 0x03}, {1, 0x04}, {1, 0x10}, {1, 0x40}, {1, 0x08}, {1, 0x20}, {1, 0x80},
    {3, 0x04}, {3, 0x10}, {3, 0x40}, {3, 0x08}, {3, 0x20}, {3, 0x80}, {9, 0x04},
    {9, 0x08}, {9, 0x10}, {9, 0x20}, {9, 0x40}, {9, 0x80}, {11, 0x08}, {11, 0x04},
};
constexpr unsigned char kWizardLedBytes[] = {1, 3, 5, 7, 9, 11};

// A dual LED is a red and a green bit, and yellow is both: DLED_LOW_L in yellow sets 0x01 and 0x02
// of byte 10. The other six bits of that byte belong to METER_LOW_L.
struct DualLedPosition {
    unsigned char redByte;
    unsigned char redMask;
    unsigned char greenByte;
    unsigned char greenMask;
};

constexpr DualLedPosition _dualLedMap[kNumberOfDualLeds] = {
    {10, 0x01, 10, 0x02}, {0, 0x01, 0, 0x02}, {2, 0x01, 2, 0x02},
    {4, 0x01, 4, 0x02},   {6, 0x01, 6, 0x02}, {8, 0x01, 8, 0x02},
};

// Indexed by METER_STATE: METER_3 is 0xE0, three segments from the top bit down, while METER_SEG_3
// is 0x20, the third one alone.
constexpr unsigned char _meterLedMap[kNumberOfMeterStates] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8,
                                                              0xFC, 0x40, 0x20, 0x10, 0x08, 0x04};
constexpr unsigned char kMeterBytes[kNumberOfMeters] = {5, 7, 10, 0, 2, 4, 6, 8};
// The bits a meter owns in its byte. The low two belong to a dual LED or, in bytes 5 and 7, to the
// Wizard LED, so a meter change must keep them.
constexpr unsigned char kMeterBits = 0xFC;

// Counts of MCK/8 in one tick: 33334 in 2 ms is a clock of about 16.67 MHz.
constexpr uint32_t kTickPeriodCounts = 33334;

void reportLinkError(const std::string& text)
{
    OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, "Front panel: " + text);
}

} // namespace

FrontPanelMailBox::FrontPanelMailBox(const std::string& deviceName) : m_port(m_ioService)
{
    construct(deviceName, nullptr);
}

FrontPanelMailBox::FrontPanelMailBox(const std::string& deviceName, Machines machines) : m_port(m_ioService)
{
    construct(deviceName, &machines);
}

// Each step relies on the ones before it: the machines are chosen before the quiet check, the read
// handler and the threads that dereference them. Machines passed in are kept by address, so they
// must outlive the threads, which end in stop().
void FrontPanelMailBox::construct(const std::string& deviceName, const Machines* machines)
{
    std::signal(SIGPIPE, SIG_IGN);
    Platform::requestIoPrivileges();
    m_timer = mapTickTimer();
    if (m_timer != nullptr)
        programTimer();
    else
        reportLinkError("no tick timer, so keys and the encoder are not scanned");
    for (auto& byte : m_ledImage)
        byte.store(0);

    const std::string path = Platform::serialDevicePath(deviceName);
    // Without a port the constructor still succeeds, but no machine is chosen and no thread
    // starts. The key calls below test m_keyboard for null for this reason, and writeLine() drops
    // its bytes.
    if (!openPort(path)) {
        std::printf("no serial Port found: %s\n", path.c_str());
        std::fflush(stdout);
        return;
    }
    // These overloads throw when the device refuses a setting, so the constructor fails here,
    // before any thread exists that would need joining.
    m_port.set_option(BAUD);
    m_port.set_option(wordsize);
    m_port.set_option(FLOW);
    m_port.set_option(PARITY);
    m_port.set_option(STOP);

    if (machines != nullptr) {
        m_parser = &machines->parser;
        m_keyboard = &machines->keyboard;
        m_encoder = &machines->encoder;
    } else {
        m_keyboard = &Keyboard::getKeyboardInstance();
        m_encoder = &Encoder::getEncoderInstance();
        m_parser = &FrontPanel::getFrontPanelInstance();
    }

    if (m_timer != nullptr) {
        Platform::holdPanelTickWhileQuiet([this](uint32_t tickCount) { return panelQuiet(tickCount); });
        m_holdsQuietTick = true;
    }
    // The first read must be pending before the I/O thread starts, because run() returns as soon
    // as the service has no work.
    StartRead();
    m_ioThread = std::thread([this] {
        Platform::nameThread("panel-io");
        AsyncThread();
    });
    if (m_timer == nullptr)
        return; // no tick: the line and the LEDs work, the machines never run
    m_scanThread = std::thread([this] {
        Platform::nameThread("panel-scan");
        scanThread();
    });
    m_sendThread = std::thread([this] {
        Platform::nameThread("panel-send");
        sendThread();
    });
    // Set last: until then the scan loop ignores its ticks and key queries go out without waiting
    // for a delivery.
    m_started.store(1);
}

FrontPanelMailBox::~FrontPanelMailBox() { stop(); }

// Chains three channels into a tick counter: channel 0 produces the 2 ms signal, channel 1 counts
// it up to 0xFFFF, and channel 2 counts the wraps of channel 1. They are set up from the end of
// the chain to its start, so the source runs only once its counters are configured.
void FrontPanelMailBox::programTimer()
{
    using namespace TimerBlock;
    auto write = [this](uint32_t offset, uint32_t value) { Platform::writeRegister(m_timer, offset, value); };
    write(kBlockMode, 0x2A);           // XC0 from TIOA1, XC1 and XC2 from TIOA0
    write(kCh2Mode, 0x07);             // channel 2 counts edges of XC2
    write(kCh2Control, 0x01);          // clock enable
    write(kCh2Control, 0x04);          // software trigger
    write(kCh2InterruptDisable, 0xFFFFF);
    write(kCh1Mode, 0x468006);         // XC1, up to 0xFFFF and wrap
    write(kCh1Control, 0x01);
    write(kCh1Rc, 0);                  // TIOA1 rises at the wrap
    write(kCh1Ra, 0x8000);             // and falls half-way
    write(kCh1Control, 0x04);
    write(kCh1InterruptDisable, 0xFFFFF);
    write(kCh0Mode, 0x46C001);         // MCK/8, up to RC and restart
    write(kCh0Control, 0x01);
    write(kCh0Rc, kTickPeriodCounts);  // 2 ms
    // Half of 33334 is 16667, which puts the RA compare in the middle of each tick.
    write(kCh0Ra, Platform::readRegister(m_timer, kCh0Rc) / 2);
    write(kCh0Control, 0x04);
    write(kCh0InterruptDisable, 0xFFFFF);
    // The RC compare is the one source left enabled; scanThread() tests for the same bit at each
    // wake-up.
    write(kCh0InterruptEnable, kRcCompare);
    write(kCh0InterruptMask, kRcCompare); // read-only: no effect
    // Channel 2 is still fed by the 2 ms signal, so it sees about five edges during this wait.
    // Once it is switched to TIOA1, edges come only every 65536 ticks, about 131 seconds apart.
    Platform::boardDelay(std::chrono::milliseconds(10));
    write(kBlockMode, 0x3A);           // XC2 now from TIOA1
}

bool FrontPanelMailBox::openPort(const std::string& path)
{
    boost::system::error_code error;
    m_port.open(path, error);
    return !error && m_port.is_open();
}

// Ends the threads in the order send, scan, I/O, each by the means that wakes it. Listeners run on
// the send thread, so a listener cannot call this: the thread would be joining itself.
void FrontPanelMailBox::stop()
{
    if (m_holdsQuietTick)
        Platform::holdPanelTickWhileQuiet(nullptr); // the machines may go after the driver
    m_started.store(0);
    m_stopping.store(true);
    {
        // Notifying under the mutex keeps the wake-up from falling between a waiter's check of
        // m_stopping and its sleep.
        std::lock_guard<std::mutex> guard(m_scanMutex);
        m_wake.notify_all();
        m_delivered.notify_all();
    }
    if (m_sendThread.joinable())
        m_sendThread.join();
    // The scan loop ends only when InterruptWait reports a failure, so the interrupt is detached
    // before the join. A negative id means the scan thread has not attached yet; it checks
    // m_stopping right after storing its id and then detaches by itself.
    const int id = m_interruptId.load();
    if (id >= 0)
        Platform::InterruptDetach(id);
    if (m_scanThread.joinable())
        m_scanThread.join();
    if (m_ioThread.joinable()) {
        // The close runs on the I/O thread because the port object is not made for use from two
        // threads at once. It cancels the pending read, whose handler then starts no new one, so
        // run() is out of work and returns.
        boost::asio::post(m_ioService, [this] {
            boost::system::error_code ignored;
            m_port.close(ignored);
        });
        m_ioThread.join();
    }
    boost::system::error_code ignored;
    // If reading had already ended with an error, run() has returned and the posted close never
    // ran, so the port is still open here.
    if (m_port.is_open())
        m_port.close(ignored);
}

// --- LED image ---

void FrontPanelMailBox::ledOnOff(LED_ID led, LED_STATE state)
{
    const int index = static_cast<int>(led);
    if (index < 0 || index >= kNumberOfLeds)
        return;
    auto apply = [&](unsigned char byte, unsigned char mask) {
        if (state == LED_ON)
            m_ledImage[byte].fetch_or(mask);
        else
            m_ledImage[byte].fetch_and(static_cast<unsigned char>(~mask));
    };
    if (led == LED_WIZARD) {
        for (unsigned char byte : kWizardLedBytes)
            apply(byte, _ledMap[LED_WIZARD].mask);
        return;
    }
    apply(_ledMap[index].byte, _ledMap[index].mask);
}

void FrontPanelMailBox::allLedsOff()
{
    for (int led = 0; led < kNumberOfLeds; ++led)
        ledOnOff(static_cast<LED_ID>(led), LED_OFF);
}

void FrontPanelMailBox::dualLedOnOff(DLED_ID led, DLED_STATE state)
{
    const int index = static_cast<int>(led);
    if (index < 0 || index >= kNumberOfDualLeds || static_cast<int>(state) < 0 || static_cast<int>(state) > 3)
        return;
    const DualLedPosition& p = _dualLedMap[index];
    const bool red = state == DLED_RED || state == DLED_YELLOW;
    const bool green = state == DLED_GREEN || state == DLED_YELLOW;
    if (red)
        m_ledImage[p.redByte].fetch_or(p.redMask);
    else
        m_ledImage[p.redByte].fetch_and(static_cast<unsigned char>(~p.redMask));
    if (green)
        m_ledImage[p.greenByte].fetch_or(p.greenMask);
    else
        m_ledImage[p.greenByte].fetch_and(static_cast<unsigned char>(~p.greenMask));
}

void FrontPanelMailBox::allDualLedsOff()
{
    for (int led = 0; led < kNumberOfDualLeds; ++led)
        dualLedOnOff(static_cast<DLED_ID>(led), DLED_OFF);
}

// Replaces the top six bits of the meter's byte in one atomic step. With byte 10 at 0x83 (METER_1
// and a yellow dual LED), METER_3 gives (0x83 & 0x03) | 0xE0 = 0xE3. When another thread changes
// the byte in between, the exchange fails, reloads old and the loop computes again.
void FrontPanelMailBox::setMeter(METER_ID meter, METER_STATE state)
{
    const int index = static_cast<int>(meter);
    const int value = static_cast<int>(state);
    if (index < 0 || index >= kNumberOfMeters || value < 0 || value >= kNumberOfMeterStates)
        return;
    std::atomic<unsigned char>& byte = m_ledImage[kMeterBytes[index]];
    unsigned char old = byte.load();
    while (!byte.compare_exchange_weak(old, static_cast<unsigned char>((old & ~kMeterBits) | _meterLedMap[value]))) {
    }
}

// Each byte is read atomically, but the image as a whole is not: a Wizard LED change under way may
// show in only some of its six bytes.
std::array<unsigned char, FrontPanelMailBox::kLedImageBytes> FrontPanelMailBox::ledImage() const
{
    std::array<unsigned char, kLedImageBytes> image{};
    for (std::size_t i = 0; i < kLedImageBytes; ++i)
        image[i] = m_ledImage[i].load();
    return image;
}

// Nothing set above reaches the panel until this is called.
void FrontPanelMailBox::flush()
{
    const unsigned char command = _setLedCmd;
    const std::array<unsigned char, kLedImageBytes> image = ledImage();
    Write(&command, image.data(), static_cast<unsigned char>(image.size()));
}

// --- key machine ---

KEY_STATE FrontPanelMailBox::getKeyState(KEY_ID key)
{
    return m_keyboard != nullptr ? m_keyboard->getKeyState(key) : KEY_RELEASE;
}

// Times are in 2 ms ticks, so 500 is one second. The call has no effect when the port did not
// open.
void FrontPanelMailBox::setHoldTime(KEY_ID key, unsigned ticks)
{
    if (m_keyboard != nullptr)
        m_keyboard->setHoldTime(key, ticks);
}

unsigned FrontPanelMailBox::getHoldTime(KEY_ID key) { return m_keyboard != nullptr ? m_keyboard->getHoldTime(key) : 0; }

void FrontPanelMailBox::setRepeatTime(KEY_ID key, unsigned ticks)
{
    if (m_keyboard != nullptr)
        m_keyboard->setRepeatTime(key, ticks);
}

unsigned FrontPanelMailBox::getRepeatTime(KEY_ID key)
{
    return m_keyboard != nullptr ? m_keyboard->getRepeatTime(key) : 0;
}

// Null is allowed and pauses delivery: events stay in the machines. With a new listener no wake-up
// is needed here, because the scan thread signals the sender at every tick while a ready flag is
// up.
void FrontPanelMailBox::SetFrontPanelMailBoxListener(IFrontPanelListener* listener)
{
    std::unique_lock<std::mutex> lock(m_scanMutex);
    m_listener.store(listener);
    // A delivery under way still calls the listener it took. The one replaced
    // is often about to go (the program's supervisor at its end), so it must
    // be called no more once this returns; a listener that replaces itself
    // from its own call does not wait for itself.
    if (std::this_thread::get_id() != m_sendThread.get_id())
        m_delivered.wait(lock, [this] { return !m_delivering || m_stopping.load(); });
}

// --- the line ---

void FrontPanelMailBox::Write(const unsigned char* command)
{
    // Noted before the bytes leave, so panelQuiet() already counts the reply as due when it
    // arrives.
    noteQuery(*command);
    std::lock_guard<std::mutex> guard(m_writeMutex);
    writeLine(command, 1);
}

// Frames a command as command, data, XOR checksum and zero fill. Asking for encoder 0 has the
// single data byte 0, so the checksum equals the command itself. Empty data or a frame longer than
// the buffer is dropped without a report.
void FrontPanelMailBox::Write(const unsigned char* command, const unsigned char* data, unsigned char n)
{
    const std::size_t length = std::size_t{n} + 2 + kFrameFill;
    if (n == 0 || length > kBufferBytes)
        return;
    noteQuery(*command);
    std::lock_guard<std::mutex> guard(m_writeMutex);
    // Clears what a longer earlier frame left behind, since the fill bytes are sent too.
    m_transmitBuffer.fill(0);
    unsigned char checksum = *command;
    m_transmitBuffer[0] = *command;
    for (unsigned i = 0; i < n; ++i) {
        m_transmitBuffer[1 + i] = data[i];
        checksum = static_cast<unsigned char>(checksum ^ data[i]);
    }
    m_transmitBuffer[1 + n] = checksum;
    writeLine(m_transmitBuffer.data(), length);
}

// The caller holds m_writeMutex, which keeps frames from mixing on the line. The deadline covers
// the whole call and is looked at only when the line takes no bytes; partial writes continue from
// where they stopped. On a timeout or an error the rest of the frame is given up, so a part may
// already be out.
void FrontPanelMailBox::writeLine(const unsigned char* bytes, std::size_t count)
{
    if (!m_port.is_open())
        return;
    const int fd = m_port.native_handle();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Platform::panelWriteTimeoutMs());
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t n = ::write(fd, bytes + sent, count - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            reportLinkError(std::string("writing the serial line failed: ") + std::strerror(errno));
            return;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{fd, POLLOUT, 0};
        // Only a poll result of 0, a timeout, gives up here; an interrupted poll returns -1 and
        // leads back to another write.
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) == 0) {
            reportLinkError("the serial line took nothing for " + std::to_string(Platform::panelWriteTimeoutMs()) + " ms; " +
                   std::to_string(count - sent) + " of " + std::to_string(count) + " bytes dropped");
            return;
        }
    }
}

// One read is outstanding at a time, as all of them share m_receiveBuffer. OnDataReceived() starts
// the next one after it has parsed every byte; on an error it gets a count of 0 and the chain
// ends.
void FrontPanelMailBox::StartRead()
{
    m_port.async_read_some(boost::asio::buffer(m_receiveBuffer),
                           [this](const boost::system::error_code& error, std::size_t count) {
                               if (error && !m_stopping.load())
                                   reportLinkError("reading the serial line ended: " + error.message());
                               OnDataReceived(m_receiveBuffer.data(), error ? 0 : count);
                           });
}

void FrontPanelMailBox::OnDataReceived(const char* data, unsigned long n)
{
    if (n == 0)
        return;
    for (unsigned long i = 0; i < n; ++i) {
        // Announcements are acted on only once a reply is complete, when parse() returns 1.
        if (m_parser->parse(static_cast<unsigned char>(data[i])) != 1)
            continue;
        if (m_parser->key_changed() != 0) {
            m_parser->clear_key_changed();
            queryKeyImage();
        }
        const unsigned changedEncoders = m_parser->encoder_changed();
        // Bit n stands for encoder n: a value of 1 sends one count query, for encoder 0. Bits of
        // encoders that do not exist are cleared without a query, or they would stay up.
        for (unsigned number = 0; changedEncoders != 0 && number < 32; ++number) {
            if ((changedEncoders >> number & 1u) == 0)
                continue;
            if (number < static_cast<unsigned>(kNumberOfEncoders)) {
                const unsigned char command = _getEncoderValueCmd;
                const unsigned char encoder = static_cast<unsigned char>(number);
                Write(&command, &encoder, 1);
            }
            m_parser->clear_encoder_changed(static_cast<unsigned char>(number));
        }
    }
    Platform::panelLineActivity();
    StartRead();
}

// The parser holds a single key image, so a new reply would overwrite one not yet taken: a press
// and release within one tick would leave only the release.
bool FrontPanelMailBox::keyQueryMustWait() const
{
    if (m_parser->key_data_available() != 0)
        return true;
    // What the machines hold reaches the listener before the next image is
    // read: the key machine keeps one event per key, so a press the send
    // thread has not taken yet would give way to its release, and steps
    // counted before a key change would be delivered after it. Without a
    // listener nothing takes them, and the images go on as they come.
    if (m_listener.load() == nullptr)
        return false;
    return m_parser->encoder_data_available() != 0 || m_keyboard->eventsWaiting() ||
           m_encoder->changed(ENCODER_MAIN) != 0;
}

// Asks for the key image now or leaves a flag for sendDeferredKeyQuery(). Several announcements
// during one wait end in a single query, which is enough because the image covers all keys.
void FrontPanelMailBox::queryKeyImage()
{
    // Without a tick nothing takes the images: the parser keeps the latest.
    if (m_started.load() == 1 && keyQueryMustWait()) {
        m_keyQueryDeferred.store(true);
        // The tick or the send thread may have ended the wait before the
        // flag was up.
        if (keyQueryMustWait())
            return;
        if (!m_keyQueryDeferred.exchange(false))
            return; // the tick or the send thread asked already
    }
    const unsigned char command = _getKeysPressedCmd;
    Write(&command);
}

void FrontPanelMailBox::sendDeferredKeyQuery()
{
    if (!m_keyQueryDeferred.load() || keyQueryMustWait())
        return;
    // The scan and send threads can both get this far; the exchange lets just one of them send.
    if (!m_keyQueryDeferred.exchange(false))
        return;
    const unsigned char command = _getKeysPressedCmd;
    Write(&command);
}

void FrontPanelMailBox::AsyncThread()
{
    runGuarded("front-panel I/O", [this] { m_ioService.run(); });
}

// --- tick and delivery ---

void FrontPanelMailBox::scanThread()
{
    const int priority = Platform::setRoundRobinPriority(23);
    std::printf("Entered scanThread (ID=%d) with priority %d\n", Platform::currentThreadId(), priority);
    std::fflush(stdout);

    const unsigned char alive = _areYouAliveCmd;
    const unsigned char version = _getVersionCmd;
    const unsigned char keys = _getKeysPressedCmd;
    const unsigned char count = _getEncoderValueCmd;
    // Asks for the starting state without waiting for an announcement, so keys already down are
    // known too.
    Write(&alive);
    Write(&version);
    Write(&keys);
    for (int encoder = 0; encoder < kNumberOfEncoders; ++encoder) {
        const unsigned char number = static_cast<unsigned char>(encoder);
        Write(&count, &number, 1);
    }

    Platform::requestIoPrivileges();
    const int id = Platform::InterruptAttachEvent(TimerBlock::kInterrupt);
    if (id < 0) {
        // Without its tick the panel is dead: a failure, not a clean end.
        std::printf("scanThread error: InterruptAttach failed.\n");
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    // Stored before m_stopping is tested, while stop() sets m_stopping before it reads the id.
    // Whichever comes second sees the other, so the interrupt cannot stay attached.
    m_interruptId.store(id);
    if (m_stopping.load()) {
        Platform::InterruptDetach(id);
        return;
    }
    while (Platform::InterruptWait(id) == 0) {
        const uint32_t status = Platform::readRegister(m_timer, TimerBlock::kCh0Status);
        if ((status & TimerBlock::kRcCompare) != 0 && m_started.load() == 1) {
            // The key machine runs first because it takes the parser's image, one of the things a
            // deferred query waits for. With a listener set, waiting encoder steps still hold the
            // query back until they are delivered.
            m_keyboard->process();
            sendDeferredKeyQuery();
            m_encoder->process();
            if (m_encoder->ready() != 0)
                signalSender();
            if (m_keyboard->ready() != 0)
                signalSender();
        }
        // Done after each wake-up, even one that skipped the machines, so the next tick can come
        // through.
        Platform::InterruptUnmask(TimerBlock::kInterrupt, id);
    }
}

// True when a tick would find nothing to do: no reply, query or event is waiting, no key is down
// whose hold or repeat time is being counted, and no recent query is still owed its reply.
bool FrontPanelMailBox::panelQuiet(uint32_t tickCount) const
{
    if (m_parser->key_data_available() != 0 || m_parser->encoder_data_available() != 0 || m_keyQueryDeferred.load())
        return false;
    if (m_keyboard->ready() != 0 || m_encoder->ready() != 0 || !m_keyboard->allKeysUp())
        return false;
    // Signed: a query noted a tick after the count asked about is still due.
    const auto sinceQuery = static_cast<int32_t>(tickCount - m_queryTick.load());
    return !m_queried.load() || sinceQuery >= static_cast<int32_t>(kReplyWaitTicks);
}

void FrontPanelMailBox::noteQuery(unsigned char command)
{
    // Only these two replies bring work for the machines, so other commands do not keep the tick
    // running.
    if (command != _getKeysPressedCmd && command != _getEncoderValueCmd)
        return;
    // The tick is stored before the flag, so a reader that sees the first query flagged also finds
    // its tick.
    m_queryTick.store(readTickCount(m_timer));
    m_queried.store(true);
}

void FrontPanelMailBox::signalSender()
{
    // Taking the mutex keeps the signal from slipping in between the sender's check of the ready
    // flags and its sleep.
    std::lock_guard<std::mutex> guard(m_scanMutex);
    m_wake.notify_one();
}

void FrontPanelMailBox::sendThread()
{
    std::unique_lock<std::mutex> lock(m_scanMutex);
    for (;;) {
        m_wake.wait(lock, [this] {
            return m_stopping.load() ||
                   (m_listener.load() != nullptr && (m_keyboard->ready() != 0 || m_encoder->ready() != 0));
        });
        if (m_stopping.load())
            return;
        // Read under the mutex that the setter also takes, so it is still the non-null listener
        // the wait saw. m_delivering goes up before the unlock, which lets the setter see that a
        // call is coming.
        IFrontPanelListener* listener = m_listener.load();
        m_delivering = true;
        // Listeners are called without the mutex, so they may set a listener themselves and the
        // scan thread is not held up.
        lock.unlock();
        // An exception leaving the thread would end the process. If the key listener throws, the
        // encoder steps are skipped in this round, but their ready flag is still up and the next
        // wait returns at once.
        try {
            if (m_keyboard->ready() != 0)
                deliverKeyEvents(*m_keyboard, *listener);
            if (m_encoder->ready() != 0)
                deliverEncoderEvents(*m_encoder, *listener);
        } catch (const std::exception& e) {
            reportLinkError(std::string("a key or encoder listener failed: ") + e.what());
        } catch (...) {
            reportLinkError("a key or encoder listener failed");
        }
        // The events are taken: a key change announced meanwhile is asked
        // for now, without waiting for the next tick.
        sendDeferredKeyQuery();
        lock.lock();
        m_delivering = false;
        // Wakes both kinds of waiter: a listener change and waitForDelivery().
        m_delivered.notify_all();
    }
}

// True once recorded events are delivered or the driver stops, false on timeout. Without a
// listener waiting events are never taken, so the full timeout passes; the same happens when a
// listener calls this, as its own delivery is still under way.
bool FrontPanelMailBox::waitForDelivery(std::chrono::milliseconds timeout)
{
    if (m_started.load() != 1)
        return true; // no machine runs: nothing is held
    std::unique_lock<std::mutex> lock(m_scanMutex);
    return m_delivered.wait_for(lock, timeout, [this] {
        return m_stopping.load() || (!m_delivering && m_keyboard->ready() == 0 && m_encoder->ready() == 0);
    });
}
