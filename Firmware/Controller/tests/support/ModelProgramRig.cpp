#include "tests/support/ModelProgramRig.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "settings/HostSettings.h"
#include "sim/SimMeterReadings.h"
#include "tests/support/PrintedPort.h"
#include "tests/support/UnitEvidence.h"
#include "transports/SocketConsole.h"

namespace ControllerTest {

namespace {

// A socket bound to the port on every interface (as the model binds), -1 when
// the port is taken; port 0 takes a free one. Bound, it holds the port out of
// reach of every other program's choice of a free one.
int bindPort(int type, int port)
{
    const int probe = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return -1;
    // A TCP port held this way (bound, never listening) does not keep the
    // model's listener, which sets address re-use too, from binding it.
    const int reuse = type == SOCK_STREAM ? 1 : 0;
    ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(probe);
        return -1;
    }
    return probe;
}

int boundPort(int socket)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A TCP connection to the port on this host whose reads give up after the
// given seconds; -1 when nobody accepts.
int connectLoopback(int port, long readSeconds)
{
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        return -1;
    }
    timeval limit{readSeconds, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return client;
}

// Reads the first line a fresh TCP connection to the port gets, waiting at
// most a second; empty when nobody accepts or says anything.
std::string greetingOn(int port)
{
    const int client = connectLoopback(port, 1);
    std::string line;
    if (client >= 0) {
        char byte = 0;
        while (line.size() < 256 && ::recv(client, &byte, 1, 0) == 1) {
            line.push_back(byte);
            if (byte == '\n')
                break;
        }
        ::close(client);
    }
    return line;
}

std::atomic<int> rigCount{0};

// Where the model's simulated DSP finds the readings a test steers.
std::string meterFileIn(const std::string& root) { return root + "/sim-dsp-meters"; }

} // namespace

const std::vector<std::string> ModelProgramRig::kWithSimulatedDsp{};

ModelProgramRig::ModelProgramRig(const std::string& tag)
{
    std::string folder = "/tmp/controller-" + tag + "-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr)
        throw std::runtime_error("model rig: no temporary folder: " + std::string(std::strerror(errno)));
    root = folder;
    std::filesystem::copy(PELKO_MODEL_USR_FOLDER, root + "/usr", std::filesystem::copy_options::recursive);
    prefix = tag + std::to_string(::getpid()) + "_" + std::to_string(rigCount++) + "_";
}

void ModelProgramRig::reservePorts()
{
    if (console != 0)
        return;
    // The console serves TCP and UDP on one number.
    for (int attempt = 0; attempt < 50 && heldConsoleUdp < 0; ++attempt) {
        release(heldConsoleTcp);
        heldConsoleTcp = bindPort(SOCK_STREAM, 0);
        if (heldConsoleTcp >= 0)
            heldConsoleUdp = bindPort(SOCK_DGRAM, boundPort(heldConsoleTcp));
    }
    heldDspcmdTcp = bindPort(SOCK_STREAM, 0);
    if (heldConsoleUdp < 0 || heldDspcmdTcp < 0)
        throw std::runtime_error("model rig: no free port");
    console = boundPort(heldConsoleTcp);
    dspcmd = boundPort(heldDspcmdTcp);
    if (settingsApplied)
        Platform::setConsolePort(console);
}

void ModelProgramRig::holdPorts()
{
    if (console != 0 && heldConsoleTcp < 0)
        heldConsoleTcp = bindPort(SOCK_STREAM, console);
    if (console != 0 && heldConsoleUdp < 0)
        heldConsoleUdp = bindPort(SOCK_DGRAM, console);
    if (dspcmd != 0 && heldDspcmdTcp < 0)
        heldDspcmdTcp = bindPort(SOCK_STREAM, dspcmd);
}

void ModelProgramRig::release(int& socket)
{
    if (socket >= 0)
        ::close(socket);
    socket = -1;
}

ModelProgramRig::~ModelProgramRig()
{
    stop();
    release(heldConsoleTcp);
    release(heldConsoleUdp);
    release(heldDspcmdTcp);
    std::error_code ignored;
    if (UnitEvidence::keepsThisTest())
        std::cout << "Kept the flash root with the programs' logs: " << root << std::endl;
    else
        std::filesystem::remove_all(root, ignored);
    // A model that was killed leaves its channel's objects behind.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 || name.rfind("sem." + prefix, 0) == 0)
            std::filesystem::remove(entry.path(), ignored);
    }
    if (settingsApplied)
        Platform::resetHostSettings();
}

void ModelProgramRig::setEnvironment(const std::string& name, const std::string& value)
{
    extraEnvironment[name] = value;
}

std::vector<std::string> ModelProgramRig::environment(const std::map<std::string, std::string>& extras) const
{
    std::map<std::string, std::string> settings = {
        {"PELKO_FLASH_ROOT", root},
        {"PELKO_CONSOLE_PORT", std::to_string(console)},
        {"PELKO_DSPCMD_PORT", std::to_string(dspcmd)},
        {"PELKO_SHM_PREFIX", prefix},
        {"PELKO_LCD_MIRROR_PORT", "0"},
        {"PELKO_SIM_DSP_METERS", meterFileIn(root)},
    };
    for (const auto& [name, value] : extraEnvironment)
        settings[name] = value;
    for (const auto& [name, value] : extras)
        settings[name] = value;
    // The caller's own shutdown command never runs from a test.
    return Platform::test::environmentWith(settings, {"PELKO_SHUTDOWN_COMMAND"});
}

void ModelProgramRig::copyWholeFlashTree()
{
    for (const auto& entry : std::filesystem::directory_iterator(PELKO_MODEL_FLASH_TREE)) {
        const std::string name = entry.path().filename().string();
        if (name != "usr")
            std::filesystem::copy(entry.path(), root + "/" + name, std::filesystem::copy_options::recursive);
    }
}

void ModelProgramRig::useInThisProcess()
{
    Platform::setFlashRoot(root);
    if (console != 0)
        Platform::setConsolePort(console);
    Platform::setSharedMemoryPrefix(prefix);
    settingsApplied = true;
}

bool ModelProgramRig::start(const std::vector<std::string>& startArguments)
{
    if (running > 0)
        return false;
    // What the run before left of its group (a program it started) goes now.
    program.kill();
    arguments = startArguments;
    std::vector<std::string> command{PELKO_MODEL_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Ports of 0 (the first start) are the model's choice, which it prints.
    const std::vector<std::string> settings = environment();
    // The model binds the UDP port itself; the TCP ones stay held, and so
    // out of reach of other programs, until it serves them.
    release(heldConsoleUdp);
    endStatus.reset();
    logStart = logSize(root + "/model.log");
    if (!program.startLogged(command, root + "/model.log", settings))
        return false;
    running = program.pid();
    return true;
}

bool ModelProgramRig::reaped(bool wait)
{
    if (running <= 0)
        return true;
    if (wait)
        program.kill();
    else if (!program.ended())
        return false;
    // One that ended by itself stays the child's until the next start or
    // the rig's end, which kill what it left in its group.
    running = 0;
    endStatus = program.status();
    // Until the next start, no other program takes the ports.
    holdPorts();
    return true;
}

bool ModelProgramRig::readPrintedPorts()
{
    const std::string path = root + "/model.log";
    const int printedConsole = printedPort(path, "Model console: TCP and UDP port ", logStart);
    if (printedConsole == 0)
        return false;
    console = printedConsole;
    // Printed before the console's line when the DSP link came up.
    dspcmd = printedPort(path, "dspcmd console: TCP port ", logStart);
    if (settingsApplied)
        Platform::setConsolePort(console);
    return true;
}

bool ModelProgramRig::waitUntilReady(std::chrono::milliseconds limit)
{
    const std::string banner = OV2::SocketConsole::BANNER;
    const bool given = console != 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (reaped(false)) {
            // A given port taken in the meantime is soon free again (it was
            // an outgoing datagram's, most likely): the model starts again.
            // What it printed as it ended says whether its console's bind
            // was refused.
            const std::string text = log();
            const std::string printed = text.substr(std::min(logStart, text.size()));
            if (!given || printed.find("caught in main") == std::string::npos ||
                printed.find("Address already in use") == std::string::npos)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (!start(arguments))
                return false;
            continue;
        }
        if ((console != 0 || readPrintedPorts()) && greetingOn(console) == banner) {
            release(heldConsoleTcp);
            release(heldDspcmdTcp);
            return !reaped(false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::optional<int> ModelProgramRig::waitForEnd(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reaped(false)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return endStatus;
}

void ModelProgramRig::stop() { reaped(true); }

std::string ModelProgramRig::log() const
{
    std::ifstream in(root + "/model.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ModelProgramRig::dspBlock(const std::string& namePrefix) const
{
    std::istringstream blocks(askDspcmd("module \"OA\" modules"));
    std::string block;
    for (std::string name; blocks >> std::quoted(name);)
        if (name.rfind(namePrefix, 0) == 0)
            block = "OA/" + name + "/";
    return block;
}

std::string ModelProgramRig::askDspcmd(const std::string& line) const
{
    const int client = connectLoopback(dspcmd, 30);
    if (client < 0)
        return {};
    const auto readLine = [&] {
        std::string got;
        char byte = 0;
        while (::recv(client, &byte, 1, 0) == 1 && byte != '\n')
            got.push_back(byte);
        if (!got.empty() && got.back() == '\r')
            got.pop_back();
        return got;
    };
    readLine(); // the console's greeting
    std::string answer;
    const std::string sent = line + "\n";
    if (::send(client, sent.data(), sent.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(sent.size()))
        answer = readLine();
    ::close(client);
    return answer;
}

bool ModelProgramRig::steerDspMeter(const std::string& meterPath, float value, int row, int column)
{
    steeredMeters[{meterPath, row, column}] = value;
    std::vector<Platform::SimMeterReadings::Reading> readings;
    for (const auto& [element, reading] : steeredMeters)
        readings.push_back({std::get<0>(element), std::get<1>(element), std::get<2>(element), reading});
    return Platform::SimMeterReadings::write(meterFileIn(root), readings);
}

} // namespace ControllerTest
