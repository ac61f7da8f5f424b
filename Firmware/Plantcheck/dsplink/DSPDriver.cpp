/*
 * Start brings the link up in stages: boot, message port, module browser, console, and then the
 * parameter writes, which go through the browser. The stages before the writes sit behind
 * m_started and are not repeated on a running link. The browser uses the port and the console uses
 * the browser, so Stop takes them down in a fixed order.
 */
#include "dsplink/DSPDriver.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "board/Hal.h"
#include "browser/BrisantModuleBrowser.h"
#include "driver/DSPDriver.h" // the model's driver, whose boot this program shares
#include "dspcmd/DspcmdSocketServer.h"
#include "settings/HostSettings.h"
#include "spi/CSPIPort.h"
#include "threads/BoardDelay.h"

namespace Plantcheck {

DSPDriver* DSPDriver::GetInstance()
{
    static DSPDriver instance;
    return &instance;
}

DSPDriver::DSPDriver() : m_hal(Hal::getHalInstance()) {}

DSPDriver::~DSPDriver() { Stop(); }

bool DSPDriver::Start(bool load, eTest test, char const* image)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A second call on a running link ignores load and image and only writes the params for the
    // given test.
    if (!m_started) {
        if (load && (image == nullptr || LoadDSP(image) == 0)) {
            return false;
        }
        m_port = new CSPIPort;
        if (m_port->Open(m_spi1 ? "/dev/spi1" : "/dev/spi0", m_spi1 ? 0 : 1) == 0) {
            std::fprintf(stderr, "The DSP message link did not open\n");
            // Stop returns early while m_started is false, so the port has to be freed and cleared
            // here.
            delete m_port;
            m_port = nullptr;
            return false;
        }
        m_moduleBrowser = new BrisantModuleBrowser(Tolvane::String("DSP"), m_port);
        startDspcmdServer();
        m_started = true;
    }
    float gains[kOutputCount];
    OutputGains(test, gains);
    const float zero = 0.0f;
    bool complete = setParam(kGainPath, &m_outputGainParam, gains, kOutputCount);
    // setParam stands left of && so that it still runs after an earlier param has failed.
    complete = setParam("Idle", &m_idleParam, &zero, 1) && complete;
    complete = setParam("Mute", &m_muteParam, &zero, 1) && complete;
    m_setUpComplete = complete;
    return m_started;
}

// As on the model: a port that cannot be opened is reported and the set-up
// goes on without the console.
void DSPDriver::startDspcmdServer()
{
    IModuleBrowser* browser = m_moduleBrowser;
    // The lambda copies the browser pointer, so the browser must outlive the server and its
    // consoles.
    m_dspcmdServer = new DspcmdSocketServer([browser] { return DspcmdSocketServer::CreateCommandProcessor(browser); },
                                            Platform::dspcmdPort());
    try {
        m_dspcmdServer->Start();
    } catch (std::exception const& e) {
        std::fprintf(stderr, "dspcmd server not started: %s\n", e.what());
        delete m_dspcmdServer;
        m_dspcmdServer = nullptr;
    }
}

// A path that does not resolve is not written: an empty id would address
// the DSP's root module.
bool DSPDriver::setParam(char const* path, IModuleBrowser::ParamID* id, float const* values, int columns)
{
    if (m_moduleBrowser->GetParamID(Tolvane::String(path), id) != IModuleBrowser::kSuccess) {
        std::fprintf(stderr, "DSP has no \"%s\" param\n", path);
        *id = IModuleBrowser::ParamID();
        return false;
    }
    bool complete = true;
    for (int column = 0; column < columns; ++column) {
        // Reset for each column: a value counts as taken only if the call succeeds and also sets
        // this flag. A refusal does not end the loop.
        bool accepted = false;
        if (m_moduleBrowser->SetValue(*id, values[column], Coordinate(0, column), false, &accepted) !=
                IModuleBrowser::kSuccess ||
            !accepted) {
            std::fprintf(stderr, "DSP did not take %g for \"%s\" at (0, %d)\n", static_cast<double>(values[column]),
                         path, column);
            complete = false;
        }
    }
    return complete;
}

// The leading :: picks the model's driver, since the plain name means this class inside the
// namespace. That object lives only for the boot; the message link uses its own port.
int DSPDriver::LoadDSP(char const* path)
{
    ::DSPDriver model;
    model.SetSpi1(m_spi1);
    model.SetSleepFunction([](unsigned ms) { Platform::boardDelay(std::chrono::milliseconds(ms)); });
    return model.LoadDSP(path);
}

void DSPDriver::Stop()
{
    if (!m_started) {
        return;
    }
    delete m_dspcmdServer; // every console ends before the browser goes
    m_dspcmdServer = nullptr;
    m_port->Close(); // nothing more reaches the browser
    delete m_moduleBrowser;
    m_moduleBrowser = nullptr;
    delete m_port;
    m_port = nullptr;
    m_started = false;
}

} // namespace Plantcheck
