#ifndef PLANTCHECK_DSPDRIVER_H
#define PLANTCHECK_DSPDRIVER_H

#include <mutex>

#include "browser/IModuleBrowser.h"
#include "dsplink/TestModes.h"

class CSPIPort;
class DspcmdSocketServer;
class Hal;

namespace Plantcheck {

// The factory audio test's link to the DSP: it boots the DSP with a test
// image, opens the SPI message link with the module browser on it, serves the
// dspcmd console (as the model does: PELKO_DSPCMD_PORT, no login) and writes
// the set-up's output gains, then clears "Idle" and "Mute". Destroying it
// stops the console; the DSP keeps running with its settings.
class DSPDriver {
public:
    static constexpr char kGainPath[] = "Pelko Root Dummy/Output Gain/Gain";

    // Created on first use, destroyed at process exit.
    static DSPDriver* GetInstance();

    DSPDriver();
    ~DSPDriver();
    DSPDriver(const DSPDriver&) = delete;
    DSPDriver& operator=(const DSPDriver&) = delete;

    // Boots (when load is set) from the image and brings the link up once,
    // then writes the set-up's params. False when the image is missing or
    // does not boot, or the link does not open; a param that does not
    // resolve or take its value is reported, the others are still written,
    // and SetUpComplete tells.
    bool Start(bool load, eTest test, char const* image);
    // 1 once the DSP runs the image, 0 with a message (as the model's driver
    // checks and boots it).
    int LoadDSP(char const* path);
    void Stop();

    bool IsStarted() const { return m_started; }
    bool SetUpComplete() const { return m_setUpComplete; }
    // Set before Start: reach the DSP over the second SPI controller.
    void SetSpi1(bool on) { m_spi1 = on; }
    DspcmdSocketServer* GetDspcmdServer() const { return m_dspcmdServer; }

private:
    void startDspcmdServer();
    bool setParam(char const* path, IModuleBrowser::ParamID* id, float const* values, int columns);

    IModuleBrowser* m_moduleBrowser = nullptr;
    CSPIPort* m_port = nullptr;
    bool m_started = false;
    bool m_setUpComplete = false;
    IModuleBrowser::ParamID m_muteParam;
    IModuleBrowser::ParamID m_idleParam;
    IModuleBrowser::ParamID m_outputGainParam;
    bool m_spi1 = false;
    std::mutex m_lock;
    DspcmdSocketServer* m_dspcmdServer = nullptr;
    Hal* m_hal;
};

} // namespace Plantcheck

#endif
