#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "browser/BrisantModuleBrowser.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/SimBrisantServer.h"
#include "sim/SimulatedDsp.h"
#include "spi/CSPIPort.h"

namespace {

// The browser on the SPI port, the simulated DSP answering on the board.
class SpiEndToEnd : public ::testing::Test {
protected:
    SpiEndToEnd() : dsp((Platform::board().reset(), running())), browser(Tolvane::String("DSP"), &port) {}
    static Platform::SimulatedDsp::Options running()
    {
        Platform::SimulatedDsp::Options options;
        options.running = true;
        return options;
    }
    void SetUp() override
    {
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(1, port.Open("/dev/spi0", 1));
    }
    void TearDown() override
    {
        port.Close(); // no more deliveries before the browser goes
        output = ::testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::cout << output;
        }
    }
    std::string output;
    Platform::SimulatedDsp dsp;
    CSPIPort port;
    BrisantModuleBrowser browser;
};

TEST_F(SpiEndToEnd, VersionEchoAndPingThroughTheBoard)
{
    Tolvane::String version;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetServerProtocolVersion(&version));
    EXPECT_STREQ("1.0", version.c_str());

    for (unsigned int n = 0; n <= 120; n += 8) {
        std::string bytes(n, '\0');
        for (unsigned int i = 0; i < n; ++i) {
            bytes[i] = static_cast<char>(i * 5 + n);
        }
        char out[120] = {};
        unsigned int echoed = 999;
        ASSERT_EQ(IModuleBrowser::kSuccess, browser.TestServerEcho(bytes.data(), n, out, &echoed)) << n;
        EXPECT_EQ(n, echoed);
        EXPECT_EQ(0, std::memcmp(out, bytes.data(), n));
    }
    for (int value : {0, 1, -1, 0x7FFFFFFF}) {
        int back = 0;
        EXPECT_EQ(IModuleBrowser::kSuccess, browser.PingServer(value, &back));
        EXPECT_EQ(value, back);
    }
    EXPECT_EQ(0, dsp.protocolErrors());
    TearDown();
    EXPECT_EQ(std::string::npos, output.find("error")) << output;
    ::testing::internal::CaptureStdout();
}

TEST_F(SpiEndToEnd, ParamsResolveSetAndReadBackThroughTheBoard)
{
    IModuleBrowser::ParamID mute;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(Tolvane::String("Mute"), &mute));
    bool accepted = false;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.SetValue(mute, 1.0f, Coordinate(0, 0), false, &accepted));
    EXPECT_TRUE(accepted);
    float value = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetValue(mute, Coordinate(0, 0), &value));
    EXPECT_EQ(1.0f, value);
    Tolvane::String path;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetPath(mute, &path));
    EXPECT_STREQ("Mute", path.c_str());
    IModuleBrowser::ParamID missing;
    EXPECT_EQ(IModuleBrowser::kNotResolved, browser.GetParamID(Tolvane::String("Nope/Mute"), &missing));
    EXPECT_EQ(0, dsp.protocolErrors());
}

TEST_F(SpiEndToEnd, RequestTheDspDoesNotKnowIsAFailure)
{
    std::unique_ptr<SuccessResponse> response;
    EXPECT_EQ(IModuleBrowser::kFailureResponse,
              browser.SendRequest(CBrisantAddress(999u), SendReconfigureRequest(), 1000, &response));
    EXPECT_EQ(nullptr, response);
}

TEST_F(SpiEndToEnd, SilentDspTimesOutAndTheLinkRecovers)
{
    browser.SetMaxResponseWaitTime(100);
    Platform::setSpiAcknowledgeTimeoutMs(150);
    bool silent = true;
    Platform::SimBrisantServer server;
    dsp.setFrameHandler(
        [&](const std::vector<uint8_t>& frame) { return silent ? std::vector<uint8_t>() : server.answer(frame); });
    int back = 0;
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.PingServer(7, &back)); // never taken
    silent = false;
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.PingServer(8, &back)); // dropped at the port: no hang
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.PingServer(9, &back));
    EXPECT_EQ(9, back);
    Platform::resetHostSettings();
    TearDown();
    EXPECT_NE(std::string::npos, output.find("Write error: no acknowledgement, frame dropped.\n")) << output;
    ::testing::internal::CaptureStdout();
}

} // namespace
