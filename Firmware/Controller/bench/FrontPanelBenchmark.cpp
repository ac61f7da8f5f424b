// Times the front panel's tick and its press-to-listener latency (not a test).
//  1. One tick of the key machine and the encoder machine, as the scan thread
//     runs them, over a mix of ticks with and without new key images and
//     counts; heap allocations during the timed ticks are counted.
//  2. Press to listener over a pseudo-terminal with the simulated panel and
//     real 2 ms ticks: the time from the panel's key change to the listener's
//     press event.
// Usage: frontpanel_benchmark [ticks] [presses]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "frontpanel/Encoder.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/FrontPanelMailBox.h"
#include "frontpanel/Keyboard.h"
#include "frontpanel/TickCount.h"
#include "pio/DeviceRegisters.h"
#include "sim/Board.h"
#include "sim/panel/SimulatedPanel.h"

namespace {

std::atomic<bool> countAllocations{false};
std::atomic<unsigned long> allocations{0};

class BenchTimer : public Platform::DeviceRegisters {
public:
    uint32_t read(uint32_t offset) override { return offset == 0x50 ? (count & 0xFFFF) : (offset == 0x90 ? count >> 16 : 0); }
    void write(uint32_t, uint32_t) override {}
    uint32_t count = 0;
};

void feedKeys(FrontPanel& parser, uint32_t image)
{
    const unsigned char b1 = static_cast<unsigned char>(image), b2 = static_cast<unsigned char>(image >> 8),
                        b3 = static_cast<unsigned char>(image >> 16);
    for (unsigned char b : {static_cast<unsigned char>(0xC1), b1, b2, b3, static_cast<unsigned char>(0xC1 ^ b1 ^ b2 ^ b3)})
        parser.parse(b);
}

void feedCount(FrontPanel& parser, int count)
{
    const unsigned char v = static_cast<unsigned char>(count);
    for (unsigned char b : {static_cast<unsigned char>(0xC2), static_cast<unsigned char>(0), v,
                            static_cast<unsigned char>(0xC2 ^ v)})
        parser.parse(b);
}

void benchmarkTicks(unsigned long ticks)
{
    FrontPanel parser;
    BenchTimer timer;
    Keyboard keyboard(parser, &timer);
    Encoder encoder(parser, &timer);
    for (int k = 0; k < kNumberOfKeys; ++k)
        keyboard.setRepeatTime(static_cast<KEY_ID>(k), 25);
    std::vector<double> perTick;
    perTick.reserve(ticks / 64 + 1); // no allocation of the benchmark's own inside the count
    double total = 0;
    unsigned long measured = 0;
    countAllocations = true;
    for (unsigned long t = 0; t < ticks; ++t) {
        // Every 50th tick a new image (all keys toggling), every 7th a count:
        // the parser's work is done before the tick, as the I/O thread does.
        if (t % 50 == 0)
            feedKeys(parser, (t / 50) % 2 == 0 ? 0x3FFFFF : 0);
        if (t % 7 == 0)
            feedCount(parser, 1);
        timer.count = static_cast<uint32_t>(t);
        const auto start = std::chrono::steady_clock::now();
        keyboard.process();
        encoder.process();
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        total += ns;
        ++measured;
        if (t % 64 == 0)
            perTick.push_back(ns);
        keyboard.clearReady();
        encoder.clearReady();
    }
    countAllocations = false;
    std::sort(perTick.begin(), perTick.end());
    std::printf("tick of both machines: mean %.0f ns, median %.0f ns, p99 %.0f ns over %lu ticks; "
                "heap allocations during ticks: %lu\n",
                total / static_cast<double>(measured), perTick[perTick.size() / 2],
                perTick[perTick.size() * 99 / 100], measured, allocations.load());
}

class LatencyListener : public IFrontPanelDriver::IFrontPanelListener {
public:
    virtual ~LatencyListener() = default;
    void FrontPanelOnKeyChange(KEY_ID, KEY_STATE state, unsigned long) override
    {
        std::lock_guard<std::mutex> guard(lock);
        if (state == KEY_PRESS) {
            pressedAt = std::chrono::steady_clock::now();
            ++presses;
        }
        if (state == KEY_RELEASE)
            ++releases;
        changed.notify_all();
    }
    void FrontPanelOnEncoderChange(ENCODER_ID, int, unsigned long) override {}

    std::mutex lock;
    std::condition_variable changed;
    std::chrono::steady_clock::time_point pressedAt;
    unsigned presses = 0;
    unsigned releases = 0;
};

void benchmarkLatency(unsigned count)
{
    Platform::board().reset(); // real 2 ms ticks once the driver starts the timer
    Platform::SimulatedPanel panel;
    FrontPanel parser;
    Keyboard keyboard(parser, mapTickTimer());
    Encoder encoder(parser, mapTickTimer());
    LatencyListener listener;
    FrontPanelMailBox driver(panel.devicePath(), {parser, keyboard, encoder});
    driver.SetFrontPanelMailBoxListener(&listener);
    std::vector<double> latencies;
    for (unsigned i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        panel.press(KEY_STORE);
        std::unique_lock<std::mutex> guard(listener.lock);
        if (!listener.changed.wait_for(guard, std::chrono::seconds(2), [&] { return listener.presses > i; })) {
            std::printf("press %u never arrived\n", i);
            return;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(listener.pressedAt - start).count());
        guard.unlock();
        panel.release(KEY_STORE);
        guard.lock();
        listener.changed.wait_for(guard, std::chrono::seconds(2), [&] { return listener.releases > i; });
    }
    driver.SetFrontPanelMailBoxListener(nullptr);
    std::sort(latencies.begin(), latencies.end());
    std::printf("press to listener over the pty with 2 ms ticks: median %.2f ms, p95 %.2f ms, max %.2f ms "
                "over %zu presses\n",
                latencies[latencies.size() / 2], latencies[latencies.size() * 95 / 100], latencies.back(),
                latencies.size());
}

} // namespace

void* operator new(std::size_t size)
{
    if (countAllocations.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv)
{
    const unsigned long ticks = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2000000;
    const unsigned presses = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 200;
    benchmarkTicks(ticks == 0 ? 1 : ticks);
    benchmarkLatency(presses == 0 ? 1 : presses);
    return 0;
}
