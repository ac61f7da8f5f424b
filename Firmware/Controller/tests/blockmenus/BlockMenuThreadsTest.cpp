// Keys and draws, encoder reports, and model reports with configurations
// done, from three threads at once: every step holds the state mutex, so
// the RTA page ends consistent and shows what its records hold.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "menus/blocks/RTAEditor.h"
#include "menus/blocks/RTAMenu.h"
#include "menus/blocks/RTAMenuParams.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/menus/ProxyTestRig.h"

using BlockMenuTest::BlockMenuDriver;
using BlockMenuTest::RecordStoringHandler;
using ControllerTest::eventually;
using MenuTest::ProxyRig;

namespace {

const std::string kThreadsGainPath = "\\\\Preset\\RTA\\SV\\Gain";

void CheckPageAfterThreads(ProxyRig& rig, RecordStoringHandler& handler);

// The RTA menu's globals end unbound and empty, after the console went (so
// no unsubscription waits on a console being torn down).
void ResetRtaMenuAfterThreads()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    svRtaRate.registration.destroy();
    svRtaGain.registration.destroy();
    svRtaSignalAmplitude.registration.destroy();
    svRtaSignalGenerator.registration.destroy();
    _RTAMenu.ClearEditorList();
    RtaGraphType.LoadSetting(std::nullopt);
    RtaGraphHold.LoadSetting(std::nullopt);
}

TEST(BlockMenuThreadsTest, KeysEncoderAndReportsFromThreeThreadsLeaveThePageConsistent)
{
    // The handler outlives the console: the menu's proxies report to it
    // until the console has gone.
    RecordStoringHandler handler;
    {
        ProxyRig rig;
        CheckPageAfterThreads(rig, handler);
    }
    ResetRtaMenuAfterThreads();
}

void CheckPageAfterThreads(ProxyRig& rig, RecordStoringHandler& handler)
{
    rig.fake.addVariable(kThreadsGainPath, {"0", 0, 50, "0", {}});
    BlockMenuDriver<CRTAMenu> driver(_RTAMenu, handler);
    driver.ConfigurationDone();
    driver.Enter();
    constexpr int kRounds = 60;

    std::thread keys([&] {
        for (int i = 0; i < kRounds; ++i) {
            driver.BlockKeyReleased();
            driver.Select();
            driver.Draw();
            driver.Back();
        }
    });
    std::thread encoder([&] {
        for (int i = 0; i < kRounds; ++i)
            driver.Encoder(i % 2 == 0 ? 3 : -2, 40);
    });
    std::thread reports([&] {
        for (int i = 0; i < kRounds; ++i) {
            rig.fake.pushChange(kThreadsGainPath, std::to_string(i % 20));
            if (i % 30 == 0)
                driver.ConfigurationDone();
        }
    });
    keys.join();
    encoder.join();
    reports.join();

    // Bumps the encoder thread queued may still reach the model after a
    // push and move its value on: the push is made again until it is the
    // model's last word.
    bool settled = false;
    for (int attempt = 0; attempt < 20 && !settled; ++attempt) {
        rig.fake.pushChange(kThreadsGainPath, "7");
        settled = eventually(
            [&] {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                return RtaGain.value == 7.0f && RtaGain.Display() == "7";
            },
            std::chrono::milliseconds(1000));
    }
    ASSERT_TRUE(settled) << "value " << RtaGain.value << " text " << RtaGain.Display() << " proxy " << svRtaGain.GetValue(false);
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(1u, _RTAMenu.EditorCount());
    auto* page = dynamic_cast<RTAEditor*>(_RTAMenu.TopEditor());
    ASSERT_NE(nullptr, page);
    EXPECT_LT(page->SelectedRow(), 6u);
    EXPECT_TRUE(page->TopRow() == static_cast<int>(page->SelectedRow()) ||
                page->TopRow() + 1 == static_cast<int>(page->SelectedRow()));
    EXPECT_GE(RtaGraphType.GetValue(), 0);
    EXPECT_LE(RtaGraphType.GetValue(), 5);
    EXPECT_GE(RtaGraphHold.GetValue(), 0.5f);
    EXPECT_LE(RtaGraphHold.GetValue(), 5.0f);
}

} // namespace
