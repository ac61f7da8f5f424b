#ifndef TOLVANE_DSPDRIVER_H
#define TOLVANE_DSPDRIVER_H

#include <functional>
#include <mutex>
#include <vector>

#include "browser/IModuleBrowser.h"
#include "strings/TolvaneString.h"

class Hal;
class IPort;
class CSPIPort;
class DspcmdSocketServer;

// The process's link to the DSP. Start mutes the analog outputs, boots the
// DSP over SPI from its image, opens the SPI message port, creates the module
// browser on it, serves the dspcmd console, writes the identity files,
// programs the codec and sets the DSP idle; UnMute lets the outputs play once
// the model has loaded its design. The value helpers reach the DSP under the
// driver's own lock.
class DSPDriver {
public:
    using RC = IModuleBrowser::RC;
    // Pauses of the boot (the 10 ms after the first chunk, the handshake
    // polls); tests give one that does not wait.
    using SleepFunction = std::function<void(unsigned milliseconds)>;

    static constexpr const char* kBootImagePath = "/mnt/nandfs/usr/PelkoDsp.ldr";
    static constexpr const char* kMacFilePath = "/mnt/nandfs/macAddress.txt";
    static constexpr const char* kVersionFilePath = "/mnt/nandfs/version.txt";
    static constexpr const char* kFirmwareVersion = "1.2.0.1";
    static constexpr int kFirstBootChunk = 1536;
    static constexpr int kBrowserResponseWaitMs = 20000;

    // Created on first use, destroyed at process exit.
    static DSPDriver* GetInstance();

    DSPDriver();
    ~DSPDriver();
    DSPDriver(const DSPDriver&) = delete;
    DSPDriver& operator=(const DSPDriver&) = delete;

    // The start-up sequence; boot says whether to load the DSP from its image.
    // False when the DSP could not be booted (no SPI, no or a short image, no
    // answer on its lines) or the message port could not be opened: nothing
    // is started then and the outputs stay muted. On a started driver it
    // mutes again and repeats the identity files, the codec set-up and
    // "Idle".
    bool Start(bool boot);
    void Stop();
    void UnMute();
    bool IsStarted() const { return m_started; }

    // 1 once the DSP runs from the image at the unit path; 0 with a message
    // on standard error otherwise.
    int LoadDSP(char const* path);
    static void ByteStreamBitTwiddle(unsigned char* buffer, int length);

    void InitCodec(unsigned int rate);
    void SetCodecSampleRate(unsigned int rate);
    void SetCodecMute(bool mute);
    void SendCommandToCodec42528(int descriptor, unsigned char reg, unsigned char value);

    // The value helpers: each holds the driver's lock around the browser.
    RC SetValue(IModuleBrowser::ParamID const& id, float value, Coordinate element, bool flag, bool* accepted);
    RC GetValue(IModuleBrowser::MeterID const& id, Coordinate element, float* value);
    RC GetValue(IModuleBrowser::ParamID const& id, Coordinate element, float* value);
    // An empty id is reported and not sent: 1.
    RC GetMin(IModuleBrowser::ParamID const& id, float* value);
    // A path that does not resolve is reported and empties the id.
    RC GetParamID(Tolvane::String const& path, IModuleBrowser::ParamID* id);
    RC GetMeterID(Tolvane::String const& path, IModuleBrowser::MeterID* id);
    RC SetValue(Tolvane::String const& path, float value, Coordinate element, bool flag, bool* accepted);
    RC SetValue(Tolvane::String const& path, float value, bool flag, bool* accepted);

    // Set before Start: boot and reach the DSP over the second SPI controller.
    void SetSpi1(bool on) { m_spi1 = on; }
    void SetSleepFunction(SleepFunction sleep) { m_sleep = std::move(sleep); }
    IModuleBrowser* GetModuleBrowser() const { return m_moduleBrowser; }
    // The console server while started (null when its port could not be opened).
    DspcmdSocketServer* GetDspcmdServer() const { return m_dspcmdServer; }

private:
    bool waitForResetOut();
    bool waitForHandshakeLow();
    void writeImage(int fd, unsigned int device, std::vector<unsigned char>& image);
    void startDspcmdServer();
    void openCodec();
    void writeIdentityFiles();
    void setUpCodec();
    void sendCodecCommands(bool rate48k);
    void setByName(const char* name, IModuleBrowser::ParamID* id);

    IModuleBrowser* m_moduleBrowser = nullptr;
    CSPIPort* m_port = nullptr;
    bool m_started = false;
    IModuleBrowser::ParamID m_muteParam;
    IModuleBrowser::ParamID m_idleParam;
    bool m_spi1 = false;
    int m_codecFd = -1;
    std::mutex m_lock;
    DspcmdSocketServer* m_dspcmdServer = nullptr;
    Hal* m_hal;
    SleepFunction m_sleep;
};

#endif
