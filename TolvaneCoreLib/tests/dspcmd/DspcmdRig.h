#ifndef TOLVANE_TESTS_DSPCMDRIG_H
#define TOLVANE_TESTS_DSPCMDRIG_H

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "browser/BrisantModuleBrowser.h"
#include "dspcmd/DspcmdSocketServer.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/SimBrisantServer.h"
#include "sim/SimulatedDsp.h"
#include "spi/CSPIPort.h"
#include "tests/servers/LoopbackClient.h"

// The browser can tell the wait a console left it.
class WaitReadingBrowser : public BrisantModuleBrowser {
public:
    using BrisantModuleBrowser::BrisantModuleBrowser;
    using BrisantModuleBrowser::ResponseWait;
};

// The dspcmd server on a free loopback port, its consoles on a browser that
// talks over the SPI port to the simulated DSP, whose module tree the test
// shapes; the flash root is a fresh folder.
class DspcmdRig : public ::testing::Test {
protected:
    DspcmdRig() : dsp((Platform::board().reset(), running())), browser(Tolvane::String("DSP"), &port) {}

    static Platform::SimulatedDsp::Options running()
    {
        Platform::SimulatedDsp::Options options;
        options.running = true;
        return options;
    }

    void SetUp() override
    {
        Platform::resetHostSettings();
        char folder[] = "/tmp/dspcmd-test-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        flashRoot = folder;
        Platform::setFlashRoot(flashRoot);
        dsp.setFrameHandler(
            [this](const std::vector<uint8_t>& frame) { return silent ? std::vector<uint8_t>() : tree.answer(frame); });
        ASSERT_EQ(1, port.Open("/dev/spi0", 1));
        browser.SetMaxResponseWaitTime(2000);
        server.reset(
            new DspcmdSocketServer([this] { return DspcmdSocketServer::CreateCommandProcessor(&browser); }, 0));
        server->Start();
    }

    void TearDown() override
    {
        client.reset();
        server.reset(); // every console goes before the browser
        port.Close();
        Platform::resetHostSettings();
        std::system(("rm -rf '" + flashRoot + "'").c_str());
    }

    // A client past the greeting.
    std::unique_ptr<LoopbackClient> connect()
    {
        std::unique_ptr<LoopbackClient> connected(new LoopbackClient(server->GetPort()));
        EXPECT_EQ("Started Dspcmd processor\r\n", readUntil(*connected, "\r\n"));
        return connected;
    }

    static std::string readUntil(LoopbackClient& from, const std::string& end)
    {
        std::string got;
        while (got.size() < end.size() || got.compare(got.size() - end.size(), end.size(), end) != 0) {
            const std::string byte = from.receive(1);
            if (byte.empty()) {
                break;
            }
            got += byte;
        }
        return got;
    }

    // The exact bytes the client gets for one line: a marker line whose
    // reply is known ends it.
    static std::string ask(LoopbackClient& on, const std::string& line)
    {
        static const std::string marker = "00: 424242\r\n";
        on.send(line + "-rc echo 424242\n");
        std::string got = readUntil(on, marker);
        return got.size() >= marker.size() ? got.substr(0, got.size() - marker.size()) : "<no marker> " + got;
    }

    // The exact bytes the test's own client gets for one line.
    std::string ask(const std::string& line) { return ask(*client, line); }

    std::string hostFile(const std::string& name) const { return flashRoot + "/dspcmd/" + name; }

    std::string flashRoot;
    Platform::SimBrisantServer tree;
    // While set the DSP takes no frame and answers nothing.
    std::atomic<bool> silent{false};
    Platform::SimulatedDsp dsp;
    CSPIPort port;
    WaitReadingBrowser browser;
    std::unique_ptr<DspcmdSocketServer> server;
    // Connected by the test once its tree is built.
    std::unique_ptr<LoopbackClient> client;
};

#endif
