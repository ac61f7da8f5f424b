// The front panel for a person: makes the pseudo-terminal the controller opens
// (its path is printed; give it to the controller as PELKO_PANEL_SERIAL),
// prints the LEDs and meters on every LED frame, and takes key lines from
// standard input or, with PELKO_PANEL_SIM_PORT set, from TCP clients on the
// loopback interface: "press Store", "release Store", "hold Wizard 1.5",
// "turn -3", a key name alone (a tap), a number alone (a turn); and "amp
// HighL +6", which turns an amplifier knob beside the panel (see
// sim/panel/PanelAmpLine.h). A line it refuses (sim/panel/
// PanelLineWords.h: a control byte, too long, a word that does not read) is
// answered with its reason on the standard output, and the client stays.
// Key lines that come before the controller's first screen that takes keys
// wait for it, as the LCD mirror shows it (sim/panel/PanelFirstScreen.h),
// then act in order; so do those that come after a reset question answered
// "no" or after a change that leaves the lock-out chooser, and a change at a
// reset question waits for the question's answer.
// Keys held at power-up are the panel's start's, never a key line's:
// "panel_simulator --hold Select --hold Back" holds them from the start, all
// together before the controller first reads the keys; each stays held
// until a "release" line.

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "settings/HostSettings.h"
#include "sim/panel/PanelAmpLine.h"
#include "sim/panel/PanelFirstScreen.h"
#include "sim/panel/PanelKeys.h"
#include "sim/panel/PanelLinePacing.h"
#include "sim/panel/PanelLineReader.h"
#include "sim/panel/SimulatedPanel.h"
#include "threads/ThreadName.h"

namespace {

std::mutex printLock;

void say(const std::string& text)
{
    std::lock_guard<std::mutex> guard(printLock);
    std::cout << text << std::flush;
}

// Lines run one at a time, from whichever client, each paced so that it
// takes effect once, in order (PanelLinePacing).
void runLine(Platform::PanelLinePacing& pacing, const std::string& line)
{
    static std::mutex lineLock;
    std::lock_guard<std::mutex> guard(lineLock);
    if (Platform::isPanelAmpLine(line)) {
        std::string reply;
        Platform::runPanelAmpLine(Platform::simAmpKnobFile(), line, reply);
        say(reply + "\n");
        return;
    }
    std::string error;
    if (!pacing.run(line, error))
        say(error + "\n");
}

// The lines of one client, each once the controller's first screen allows
// it; the one line whose wait ran out says so.
void runWhenShown(Platform::PanelFirstScreen& firstScreen, Platform::PanelLinePacing& pacing, const std::string& line)
{
    if (!firstScreen.waitToRun(line)) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Platform::PanelFirstScreen::kWait);
        say("key lines: the controller has shown no screen that takes keys within " + std::to_string(seconds.count()) +
            " s; the lines run as they come from now on\n");
    }
    runLine(pacing, line);
}

// Key lines from a file descriptor (a TCP client, standard input) until it
// ends; a line refused for its length leaves the client connected. A last
// line without its end is run from standard input, as a file may end so,
// but not from a client whose connection broke off in the middle of a line.
void serveLines(Platform::PanelFirstScreen& firstScreen, Platform::PanelLinePacing& pacing, int fd, bool runUnended)
{
    Platform::PanelLineReader reader;
    const auto run = [&firstScreen, &pacing](const std::string& line) { runWhenShown(firstScreen, pacing, line); };
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        reader.feed(buffer, static_cast<std::size_t>(n), run);
    }
    if (runUnended)
        reader.finish(run);
}

void serveClient(Platform::PanelFirstScreen& firstScreen, Platform::PanelLinePacing& pacing, int client)
{
    Platform::nameThread("key-lines");
    serveLines(firstScreen, pacing, client, false);
    ::close(client);
}

int listenOnLoopback(int port)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    if (server < 0)
        return -1;
    const int yes = 1;
    ::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 4) != 0) {
        ::close(server);
        return -1;
    }
    socklen_t length = sizeof address;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    say("Key lines on 127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "\n");
    return server;
}

// The keys of the command line's "--hold KEY" options, by the controller's
// key numbers; false with the reason for anything else on it.
bool keysHeldAtPowerUp(int argc, char** argv, std::vector<int>& keys, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option != "--hold") {
            error = "unknown option: " + option;
            return false;
        }
        if (i + 1 == argc) {
            error = "--hold needs a key";
            return false;
        }
        const std::string name = argv[++i];
        const int key = Platform::panelKeyIdByName(name);
        if (key < 0) {
            error = "--hold " + name + ": no such key";
            return false;
        }
        keys.push_back(key);
    }
    return true;
}

// Which LCD mirror the key lines' wait for the first screen watches: the
// controller's, when both were given the same PELKO_LCD_MIRROR_PORT.
std::string watchedMirror(int port)
{
    if (port == 0)
        return "LCD mirror port 0 (PELKO_LCD_MIRROR_PORT): no screen watched, key lines do not wait for the "
               "controller's first screen\n";
    return "Watching the LCD mirror on 127.0.0.1:" + std::to_string(port) +
           " (PELKO_LCD_MIRROR_PORT) for the controller's first screen that takes keys\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> heldAtPowerUp;
    std::string error;
    if (!keysHeldAtPowerUp(argc, argv, heldAtPowerUp, error)) {
        std::cerr << "panel simulator: " << error << "\nUsage: panel_simulator [--hold KEY]...\n";
        return 2;
    }
    try {
        Platform::SimulatedPanel panel;
        // Before anyone can have opened the line: the controller's first
        // read of the keys finds them all.
        for (const int key : heldAtPowerUp)
            panel.holdAtPowerUp(key);
        const int mirrorPort = Platform::lcdMirrorPort();
        Platform::PanelFirstScreen firstScreen(mirrorPort);
        Platform::PanelLinePacing pacing(panel, Platform::PanelLinePacing::kLedWait, &firstScreen);
        panel.setFrameListener([](const std::array<uint8_t, 12>& image) { say(Platform::describeLedImage(image)); });
        say("Front panel on " + panel.devicePath() + "\n");
        say(watchedMirror(mirrorPort));
        say("Keys:");
        for (const Platform::PanelKey& key : Platform::panelKeys())
            say(std::string(" ") + key.name);
        say("\n");
        if (!Platform::simAmpKnobFile().empty())
            say(Platform::panelAmpKnobs(Platform::simAmpKnobFile()) + "\n");

        const int port = Platform::panelSimulatorPort();
        if (port >= 0) {
            const int server = listenOnLoopback(port);
            if (server < 0) {
                std::cerr << "panel simulator: TCP port " << port << " cannot be opened\n";
                return 1;
            }
            std::thread([&firstScreen, &pacing, server] {
                Platform::nameThread("key-listen");
                for (;;) {
                    const int client = ::accept(server, nullptr, nullptr);
                    if (client < 0)
                        return;
                    std::thread(serveClient, std::ref(firstScreen), std::ref(pacing), client).detach();
                }
            }).detach();
        }
        serveLines(firstScreen, pacing, STDIN_FILENO, true);
        if (port >= 0) {
            for (;;)
                ::pause(); // standard input closed: the TCP clients still steer the panel
        }
    } catch (const std::exception& e) {
        std::cerr << "panel simulator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
