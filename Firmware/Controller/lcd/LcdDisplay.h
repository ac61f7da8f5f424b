#ifndef CONTROLLER_LCDDISPLAY_H
#define CONTROLLER_LCDDISPLAY_H

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "lcd/CLcdDisplayFormat.h"
#include "ports/IPortListener.h"
#include "servers/IBinaryPort.h"

class BinarySocketServer;
class Hal;

// The two frame buffers of the LCD driver; a base of LcdDisplay so that they
// exist before the frame-buffer format is built over them.
struct LcdFrameBuffers {
    std::array<unsigned char, CLcdDisplayFormat::kFrameBytes> drawBuffer{};
    std::array<unsigned char, CLcdDisplayFormat::kFrameBytes> outputBuffer{};
};

// The front panel's LCD: the frame buffer, the LCD controller on SPI ("/dev/
// spi1", commands to device 3, frames to 0x4003) and the mirror that sends
// every flushed frame to each viewer on the mirror port (TCP 19276 on the
// unit; no login, every interface). One recursive mutex covers all drawing,
// the flush and the LCD commands.
class LcdDisplay : private LcdFrameBuffers, public CLcdDisplayFormat {
public:
    // One mirror viewer: the port the mirror server gives its connection.
    class VirtualDisplayClient : public IBinaryPort {
    public:
        explicit VirtualDisplayClient(LcdDisplay* lcd) : m_lcd(lcd) {}

        // What the viewer sends is ignored.
        void Write(char const*, unsigned long) override {}
        void SetListener(IPortListener* listener) override;
        // Joins the display's viewers and receives the last flushed frame.
        void Start() override;
        // Leaves them; no frame is delivered once this has returned.
        void Stop() override;

        void TransmitDisplayBuffer(char const* data, unsigned long length);

    private:
        LcdDisplay* m_lcd;
        IPortListener* m_listener = nullptr; // guarded by the display mutex
    };

    // The process-wide display, built on first use and never destroyed.
    static LcdDisplay& getInstance();

    // Both buffers cleared; nothing is sent to the LCD yet.
    LcdDisplay();
    ~LcdDisplay() override;
    LcdDisplay(LcdDisplay const&) = delete;
    LcdDisplay& operator=(LcdDisplay const&) = delete;

    // Starts the mirror (a port that cannot be bound is reported and the LCD
    // works without it), opens and configures the SPI device, initialises
    // and clears the LCD. Returns the started flag.
    bool Start();
    // Stops the mirror.
    void Stop();

    void EnterCriticalSection() override { m_mutex.lock(); }
    void LeaveCriticalSection() override { m_mutex.unlock(); }

    void InitLcd();
    void ClearLcd();
    void FillLcd();
    void SetLcdContrast(unsigned char value);

    static std::shared_ptr<IBinaryPort> createPort(LcdDisplay* lcd);
    void AddVirtualDisplayClient(VirtualDisplayClient* client);
    void RemoveVirtualDisplayClient(VirtualDisplayClient* client);
    void FlushToClient(VirtualDisplayClient* client);

    // The mirror's TCP port while it serves, else 0.
    int GetMirrorPort() const;

protected:
    // Sends the whole frame, whatever the rectangle: to every viewer, then
    // to the LCD.
    void Flush(rectangle const& rect) override;

private:
    void WriteCommand(std::initializer_list<unsigned char> bytes);
    void WriteFrame(unsigned char const* frame);

    std::recursive_mutex m_mutex;
    std::vector<VirtualDisplayClient*> m_clients; // guarded by m_mutex
    std::unique_ptr<BinarySocketServer> m_mirror;
    Hal* m_hal;
    int m_spi = -1;
    bool m_started = false;
};

#endif
