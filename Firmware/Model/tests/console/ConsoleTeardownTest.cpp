// Network consoles that end while the model's tick reports the DSP's
// readings to their subscriptions: whichever way a console ends, what it
// held leaves the objects under the model lock, so the tick never walks a
// subscription or lock of a console that is gone. The sanitizer builds
// (AddressSanitizer, ThreadSanitizer) are what see a fault here.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/ModelConsole.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Fenrix.h"
#include "objects/PyxObjectSettings.h"
#include "objects/vellPelkoInputMeters.h"
#include "tests/support/ProductRig.h"
#include "transports/ConsoleManager.h"
#include "transports/ConsoleOutputPass.h"

namespace OV2 {
namespace objecttest {
namespace {

using namespace std::chrono_literals;

const char* const kTeardownMeters = "InputMeters";
const char* const kTeardownFenrix = "Fenrix";
constexpr uint32_t kFenrixDa = 1;
constexpr uint32_t kLeftMeterDa = 2;
constexpr uint32_t kFenrixSlots = 4;

// A console client on the loopback that reads with a bound.
class LineClient {
public:
    explicit LineClient(int port) : fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~LineClient() { close(); }
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    void send(const std::string& text) { (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
    // Whether a line holding the text arrives within the time.
    bool waitFor(const std::string& text, std::chrono::milliseconds limit = 60s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const size_t end = received.find('\n');
            if (end != std::string::npos) {
                const std::string line = received.substr(0, end + 1);
                received.erase(0, end + 1);
                if (line.find(text) != std::string::npos)
                    return true;
                continue;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd entry{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[4096];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            received.append(buffer, static_cast<size_t>(got));
        }
    }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    bool connected = false;

private:
    int fd;
    std::string received;
};

// The product's Fenrix and input meters over the simulated DSP, behind a
// console manager with the model's line handlers, and the model's tick on a
// thread of its own while the DSP's readings change.
class TeardownRig {
public:
    TeardownRig()
        : rig(
              [] {
                  registerClass<::Fenrix>(::Fenrix::CLASS_ID, ::Fenrix::CLASS_NAME);
                  registerClass<vellPelkoInputMeters>(vellPelkoInputMeters::CLASS_ID, "vellTarvoxPelkoInputMeters");
              },
              [](ConfigVDInstance& preset) {
                  PyxObjectSettings fenrix;
                  fenrix.addProperty("NumChans", PyxValue(int32_t{2}));
                  fenrix.addSVValue(::Fenrix::SV_BAND_COUNT, PyxValue(uint8_t{kFenrixSlots}));
                  fenrix.addSVValue(::Fenrix::SV_FIXED_COUNT, PyxValue(uint8_t{1}));
                  preset.createChild(100, ::Fenrix::CLASS_ID, kTeardownFenrix, fenrix);
                  preset.createChild(50, vellPelkoInputMeters::CLASS_ID, kTeardownMeters, PyxObjectSettings());
              })
    {
    }
    ~TeardownRig()
    {
        stopTicking();
        manager.reset();
    }

    void startManager()
    {
        manager = std::make_unique<ConsoleManager>(service, &parseConsoleLine, rig.device.getPyxInterface(), 0, true,
                                                   &rig.security, &parseConsoleLines);
    }

    // The model's loop without its sleep: the DSP's tick (meter polls and
    // the feedback suppressor's filter readings), then the node's tick. The
    // readings change at every pass.
    void startTicking()
    {
        ticker = std::thread([this] {
            for (int n = 0; ticking; ++n) {
                {
                    std::lock_guard<std::mutex> hold(globalLock);
                    rig.setDspValue(kTeardownMeters, kLeftMeterDa, "Level", -static_cast<float>(n % 60));
                    // The suppressor's filter readings, stored as the DSP
                    // client stores what it reads: live filters that come,
                    // move and go in its bands.
                    DeviceAbstraction& da = *rig.object(kTeardownFenrix).findDeviceAbstraction(kFenrixDa);
                    for (uint32_t slot = 0; slot < kFenrixSlots; ++slot) {
                        const int value = (n + static_cast<int>(slot)) % 9;
                        const DAParameterIndex index(slot, 0);
                        da.setParameterFromDouble(::Fenrix::PARAMETER_FREQUENCY, 100.0 * (value + 1), index);
                        da.setParameterFromDouble(::Fenrix::PARAMETER_MODE, value < 3 ? 0 : 2, index);
                    }
                }
                {
                    // The readings of a pass reach each console in one write.
                    ConsoleOutputPass pass;
                    rig.tick();
                }
                std::lock_guard<std::mutex> hold(globalLock);
                rig.device.timerTick(50);
            }
        });
    }
    void stopTicking()
    {
        ticking = false;
        if (ticker.joinable())
            ticker.join();
    }

    ProductRig rig;
    boost::asio::io_context service;
    std::unique_ptr<ConsoleManager> manager;

private:
    std::atomic<bool> ticking{true};
    std::thread ticker;
};

// A client logs in, subscribes to every SV of the feedback suppressor and to
// a meter, asks for a meter reading and locks an SV, and waits for a line the
// tick raised; then its console ends one of these ways.
enum class Ending { PeerGoes, PausedPeerGoes, Exit, LinesInFlight };

void converse(int port, Ending ending, bool& subscribed, bool& reported)
{
    LineClient client(port);
    ASSERT_TRUE(client.connected);
    const std::string fenrix = "\\\\Preset\\Fenrix\\SV\\";
    const std::string meters = "\\\\Preset\\InputMeters\\SV\\";
    client.send(std::string("connect ") + ProductRig::kUserName + " " + ProductRig::kUserPassword + "\n");
    client.send("sub " + fenrix + "*\nsub " + meters + "LeftInput\nasyncget " + meters + "LeftInput\nlock " +
                fenrix + "ContentMode\n");
    subscribed = client.waitFor("subr \"" + meters + "LeftInput\"");
    // A change line of the tick's: a band of the suppressor.
    reported = subscribed && client.waitFor("set \"" + fenrix);
    switch (ending) {
    case Ending::PeerGoes: break;
    case Ending::PausedPeerGoes:
        // What the console holds stays held while it is paused: its end
        // drops it all the same.
        client.send("pause\nsub " + meters + "RightInput\n");
        client.waitFor("paused");
        break;
    case Ending::Exit:
        client.send("exit\n");
        client.waitFor("bye");
        break;
    case Ending::LinesInFlight: {
        // Lines still being read and run as the connection goes.
        std::string lines;
        for (int i = 0; i < 200; ++i)
            lines += "unsub " + fenrix + "*\nsub " + fenrix + "*\nasyncget " + meters + "LeftInput\n";
        client.send(lines);
        break;
    }
    }
    client.close();
}

TEST(ConsoleTeardown, ConsolesSubscribedToTheTicksReadingsEndAgainAndAgainWhileItRuns)
{
    TeardownRig t;
    t.startManager();
    t.startTicking();
    const Ending endings[] = {Ending::PeerGoes, Ending::PausedPeerGoes, Ending::Exit, Ending::LinesInFlight};
    const int rounds = 4;
    const int clients = 4;
    // Each client's conversations follow one another at once: consoles end
    // while others log in, subscribe and end.
    const int conversations = 4;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    for (int round = 0; round < rounds && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int port = t.manager->getPort();
        std::vector<std::thread> threads;
        bool subscribed[clients][conversations] = {};
        bool reported[clients][conversations] = {};
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&, i] {
                for (int n = 0; n < conversations; ++n)
                    converse(port, endings[(i + n) % 4], subscribed[i][n], reported[i][n]);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int i = 0; i < clients; ++i) {
            for (int n = 0; n < conversations; ++n) {
                EXPECT_TRUE(subscribed[i][n]) << "client " << i << ", conversation " << n;
                EXPECT_TRUE(reported[i][n]) << "client " << i << ", conversation " << n << " saw no change of the tick";
            }
        }
        // The reaper ends them while the tick runs.
        const auto reaped = std::chrono::steady_clock::now() + 60s;
        while (t.manager->getConsoleCount() != 0 && std::chrono::steady_clock::now() < reaped)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(0u, t.manager->getConsoleCount());
        // Every other round the manager itself goes while consoles still run
        // their lines, and a new one takes its place.
        if (round % 2 == 1) {
            std::vector<std::unique_ptr<LineClient>> open;
            for (int i = 0; i < 3; ++i) {
                open.push_back(std::make_unique<LineClient>(port));
                open.back()->send(std::string("connect ") + ProductRig::kUserName + " " + ProductRig::kUserPassword +
                                  "\nsub \\\\Preset\\Fenrix\\SV\\*\n");
                EXPECT_TRUE(open.back()->waitFor("subr \"\\\\Preset\\Fenrix\\SV\\"));
                std::string lines;
                for (int n = 0; n < 200; ++n)
                    lines += "unsub \\\\Preset\\Fenrix\\SV\\*\nsub \\\\Preset\\Fenrix\\SV\\*\n";
                open.back()->send(lines);
            }
            t.manager.reset();
            t.startManager();
        }
    }
    t.stopTicking();
    // Nothing of a console is left on the objects.
    std::lock_guard<std::mutex> hold(globalLock);
    for (const char* name : {kTeardownFenrix, kTeardownMeters}) {
        size_t ofConsoles = 0;
        for (ObjectCallback* callback : t.rig.object(name).getCallbacks())
            ofConsoles += dynamic_cast<Console*>(callback->getOwner()) != nullptr ? 1 : 0;
        EXPECT_EQ(0u, ofConsoles) << name;
    }
}

} // namespace
} // namespace objecttest
} // namespace OV2
