#include "net/JunctraConsoleDevice.h"

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <iostream>
#include <poll.h>

#include "console/Console.h"
#include "exceptions/Exceptions.h"
#include "flash/FlashPath.h"
#include "net/ConsoleLogin.h"
#include "net/ControllerManager.h"
#include "net/HandshakeWatchdog.h"
#include "net/JunctraConsoleGuiSV.h"
#include "streams/PyxSocketStream.h"
#include "transports/BoostIPC.h"
#include "transports/BoostSocket.h"
#include "threads/ThreadName.h"

namespace Junctra {

namespace {

// A failed step of one connection attempt.
class AttemptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::chrono::milliseconds CONNECT_POLL{100};

} // namespace

JunctraConsoleDevice::JunctraConsoleDevice(ControllerManager* owner, boost::asio::io_context& io, const NetPath& path,
                                           const OV2::PyxString& serviceText, const ConsoleDeviceTimings& deviceTimings)
    : DeviceInfo(owner), ioService(io), service(serviceText), timings(deviceTimings)
{
    path.getNode(host);
    const ConsoleLogin login = ConsoleLogin::load();
    DeviceInfo::setUserAndPassword(login.user, login.password);
    loginRefused = 0;
}

JunctraConsoleDevice::~JunctraConsoleDevice()
{
    // The owner stops the device first; a device dropped while running is
    // stopped here rather than leaving threads on a dead object.
    if (inputThread)
        stop();
}

void JunctraConsoleDevice::traceText(const std::string& text) { manager->trace(text); }

int JunctraConsoleDevice::getStatus()
{
    if (connected)
        return STATUS_CONNECTED;
    return loginRefused ? STATUS_LOGIN_REFUSED : STATUS_NOT_CONNECTED;
}

void JunctraConsoleDevice::setUserAndPassword(const OV2::PyxString& newUser, const OV2::PyxString& newPassword)
{
    DeviceInfo::setUserAndPassword(newUser, newPassword);
    loginRefused = 0;
}

std::shared_ptr<GuiSV> JunctraConsoleDevice::getSV(std::shared_ptr<DeviceInfo>& self, const NetPath& path,
                                                   unsigned flags, OV2::PyxDataType type)
{
    std::lock_guard<std::recursive_mutex> guard(manager->getMutex());
    NetPath key(path);
    key.clearNode();
    std::weak_ptr<JunctraConsoleGuiSV>& entry = guisvs[key];
    std::shared_ptr<JunctraConsoleGuiSV> sv = entry.lock();
    if (!sv) {
        sv = std::make_shared<JunctraConsoleGuiSV>(std::static_pointer_cast<JunctraConsoleDevice>(self), key, flags);
        entry = sv;
    }
    if (type != NO_PYX_DATA_TYPE)
        sv->setRawDataType(type);
    return sv;
}

void JunctraConsoleDevice::resubscribeAll()
{
    std::lock_guard<std::recursive_mutex> guard(manager->getMutex());
    std::vector<std::shared_ptr<JunctraConsoleGuiSV>> live;
    for (const auto& entry : guisvs)
        if (auto sv = entry.second.lock())
            live.push_back(sv);
    for (const auto& sv : live) {
        try {
            sv->resubscribe();
        } catch (const std::exception& error) {
            // One GuiSV whose lines cannot be sent keeps no other from subscribing.
            traceText(std::string("EXCEPTION in deviceInputThread() : ") + error.what() + "\n");
        }
    }
}

void JunctraConsoleDevice::start()
{
    stopRequested = 0;
    resubscribeAll();
    if (!inputThread)
        inputThread = std::make_unique<std::thread>(&JunctraConsoleDevice::deviceInputThread, this);
}

void JunctraConsoleDevice::startIOThreads() { start(); }

void JunctraConsoleDevice::stopIOThreads()
{
    stopRequested = 1;
    {
        std::lock_guard<std::mutex> guard(cycleMutex);
        cycleCondition.notify_all();
    }
    closeTransport();
    wakeOutput();
    if (inputThread) {
        inputThread->join();
        inputThread.reset();
    }
}

void JunctraConsoleDevice::stop()
{
    stopIOThreads();
    {
        std::lock_guard<std::recursive_mutex> guard(manager->getMutex());
        guisvs.clear();
        enumListTarget.reset();
    }
    std::lock_guard<std::mutex> guard(transportMutex);
    stream.reset();
    transport.reset();
}

void JunctraConsoleDevice::closeTransport()
{
    std::lock_guard<std::mutex> guard(transportMutex);
    transportOpen = false;
    if (transport)
        transport->close();
}

void JunctraConsoleDevice::wakeOutput()
{
    std::lock_guard<std::mutex> guard(outputMutex);
    outputEnd = true;
    outputCondition.notify_all();
}

void JunctraConsoleDevice::sendMsgToOutputQueue(const OV2::PyxString& line) { queueLine(line, false); }

void JunctraConsoleDevice::sendMsgToAsyncOutputQueue(const OV2::PyxString& line) { queueLine(line, true); }

bool JunctraConsoleDevice::queueLine(const OV2::PyxString& line, bool suppressDuplicate)
{
    // The output thread, the one waiter, is woken after the mutex is let go,
    // so it does not wake only to wait for it.
    // While the input thread works through the reply lines at hand, the
    // lines it queues itself wait for the end of that run and go out together.
    {
        std::unique_lock<std::mutex> guard(outputMutex);
        const bool held = outputHeld && std::this_thread::get_id() == outputHolder;
        if (suppressDuplicate && std::find(outputQueue.begin(), outputQueue.end(), line) != outputQueue.end()) {
            std::cout << "ASYNCGET duplication!" << std::endl;
            guard.unlock();
            outputCondition.notify_one();
        } else if (queuedBytes + line.size() <= timings.outputQueueCap) {
            outputQueue.push_back(line);
            queuedBytes += line.size();
            guard.unlock();
            if (!held)
                outputCondition.notify_one();
            return true;
        } else {
            // A console that takes nothing for this long is as good as gone:
            // the waiting lines are dropped and the connection given up, so
            // that the next connection subscribes everything again.
            outputQueue.clear();
            queuedBytes = 0;
            suppressDuplicate = false;
        }
    }
    if (suppressDuplicate) {
        traceText("ASYNCGET duplication!");
        return false;
    }
    traceText("Output queue full: queued lines dropped, connection given up\n");
    closeTransport();
    wakeOutput();
    // The next reply processing resets the GuiSVs and subscribes them again.
    // The pause between attempts does not wait for it: that processing may
    // come only with the next connection.
    disconnectPending = 1;
    return false;
}

void JunctraConsoleDevice::queueInputLine(const OV2::PyxString& line)
{
    std::lock_guard<std::mutex> guard(inputMutex);
    inputQueue.push_back(line);
}

std::vector<OV2::PyxString> JunctraConsoleDevice::takeQueuedOutput()
{
    std::lock_guard<std::mutex> guard(outputMutex);
    std::vector<OV2::PyxString> lines(outputQueue.begin(), outputQueue.end());
    outputQueue.clear();
    queuedBytes = 0;
    return lines;
}

void JunctraConsoleDevice::markDisconnected()
{
    disconnectHandled = 0;
    disconnectPending = 1;
}

void JunctraConsoleDevice::runProcessCallback()
{
    try {
        manager->processCallback();
    } catch (const std::exception& error) {
        traceText(std::string("EXCEPTION in deviceInputThread() : ") + error.what() + "\n");
    }
}

void JunctraConsoleDevice::deviceInputThread()
{
    Platform::nameThread("model-link-in");
    traceText("deviceInputThread() - Started.\n");
    std::chrono::milliseconds backOff = timings.firstBackOff;
    backOffMs = backOff.count();
    while (!stopRequested) {
        if (attemptConnection()) {
            // A connection that came up starts the pause afresh (the figure
            // shown was reset before the connection showed).
            backOff = timings.firstBackOff;
            readLoop();
        }
        endConnection();
        if (stopRequested)
            break;
        disconnectHandled = loginRefused.load();
        disconnectPending = 1;
        runProcessCallback();
        traceText("Retrying connection\n");
        waitBeforeRetry(backOff);
        backOff = std::min(backOff * 2, timings.lastBackOff);
        backOffMs = backOff.count();
    }
    traceText("deviceInputThread() exited.\n");
}

void JunctraConsoleDevice::waitBeforeRetry(std::chrono::milliseconds backOff)
{
    std::unique_lock<std::mutex> lock(cycleMutex);
    cycleCondition.wait_for(lock, backOff, [this] { return stopRequested != 0; });
    // The reset of the GuiSVs (which drops the old output) comes before the
    // next connection.
    cycleCondition.wait(lock, [this] { return stopRequested != 0 || disconnectHandled != 0; });
}

bool JunctraConsoleDevice::attemptConnection()
{
    try {
        {
            std::lock_guard<std::mutex> guard(outputMutex);
            outputEnd = false;
        }
        if (host == IPC_HOST)
            openChannel();
        else
            openTcp();
        // Whoever sees the device connected sees the fresh pause too.
        backOffMs = timings.firstBackOff.count();
        connected = 1;
        outputThread = std::make_unique<std::thread>(&JunctraConsoleDevice::deviceOutputThread, this);
        return true;
    } catch (const std::exception& error) {
        traceText(std::string("EXCEPTION in deviceInputThread() : ") + error.what() + "\n");
        return false;
    }
}

void JunctraConsoleDevice::openChannel()
{
    auto channel = std::make_unique<OV2::BoostIPC>(OV2::PyxString(CHANNEL_NAME), false);
    channel->connect();
    if (!channel->isOpen())
        throw AttemptFailure("the model's console channel did not open");
    std::lock_guard<std::mutex> guard(transportMutex);
    stream = std::make_unique<OV2::PyxSocketStream>(*channel, STREAM_BUFFER_SIZE, STREAM_BUFFER_SIZE);
    transport = std::move(channel);
    transportOpen = !stopRequested;
}

void JunctraConsoleDevice::openTcp()
{
    using boost::asio::ip::tcp;
    tcp::resolver resolver(ioService);
    boost::system::error_code error;
    const auto endpoints = resolver.resolve(std::string(host), service, error);
    if (error)
        throw AttemptFailure("cannot resolve " + host + ":" + service + ": " + error.message());
    auto* socket = new tcp::socket(ioService);
    auto connection = std::make_unique<OV2::BoostSocket>(socket);
    bool connectedNow = false;
    std::string lastError = "no address";
    for (const auto& entry : endpoints) {
        boost::system::error_code ignored;
        socket->close(ignored);
        socket->open(entry.endpoint().protocol(), error);
        if (error) {
            lastError = error.message();
            continue;
        }
        // Connect without blocking, so the time-out and stop() can end it.
        socket->non_blocking(true, ignored);
        socket->connect(entry.endpoint(), error);
        if (error == boost::asio::error::in_progress || error == boost::asio::error::would_block) {
            const auto deadline = std::chrono::steady_clock::now() + timings.handshakeTimeout;
            int ready = 0;
            while (!stopRequested && std::chrono::steady_clock::now() < deadline) {
                pollfd watched{socket->native_handle(), POLLOUT, 0};
                ready = ::poll(&watched, 1, static_cast<int>(CONNECT_POLL.count()));
                if (ready != 0)
                    break;
            }
            int code = ready > 0 ? 0 : ETIMEDOUT;
            if (ready > 0) {
                socklen_t size = sizeof code;
                ::getsockopt(socket->native_handle(), SOL_SOCKET, SO_ERROR, &code, &size);
            }
            error = boost::system::error_code(code, boost::system::system_category());
        }
        if (error) {
            lastError = error.message();
            continue;
        }
        socket->non_blocking(false, ignored);
        connectedNow = true;
        break;
    }
    if (!connectedNow)
        throw AttemptFailure("cannot connect to " + host + ":" + service + ": " + lastError);
    socket->set_option(tcp::no_delay(true));
    socket->set_option(boost::asio::socket_base::keep_alive(true));
    {
        std::lock_guard<std::mutex> guard(transportMutex);
        stream = std::make_unique<OV2::PyxSocketStream>(*connection, STREAM_BUFFER_SIZE, STREAM_BUFFER_SIZE);
        transport = std::move(connection);
        transportOpen = !stopRequested;
    }
    logIn();
}

void JunctraConsoleDevice::logIn()
{
    HandshakeWatchdog watchdog(timings.handshakeTimeout, [this] { closeTransport(); });
    std::string line;
    try {
        stream->readLine(line, '\n');
    } catch (const std::exception&) {
        throw AttemptFailure(watchdog.fired() ? "no greeting from the console in time" : "no greeting from the console");
    }
    OV2::PyxString name;
    OV2::PyxString secret;
    getUserAndPassword(name, secret);
    // Quoted like every value of a command line; the password never reaches a trace.
    const OV2::PyxString command = "connect " + OV2::Console::quoteArgument(name) + " " +
                                   OV2::Console::quoteArgument(secret) + "\n";
    stream->write(command.data(), static_cast<uint32_t>(command.size()));
    stream->flush();
    try {
        stream->readLine(line, '\n');
    } catch (const std::exception&) {
        throw AttemptFailure(watchdog.fired() ? "no login answer from the console in time"
                                              : "no login answer from the console");
    }
    watchdog.cancel();
    if (line != "connect logged in as " + name + "\n") {
        // Told once per run of refusals, so whoever runs the unit learns why
        // the controller does not connect, without a line per retry.
        if (loginRefused.exchange(1) == 0)
            std::cerr << "Model console: login refused for user " << name << "; the controller's login is "
                      << Platform::flashPath(ConsoleLogin::FILE_PATH) << std::endl;
        throw AttemptFailure("login refused for user " + name);
    }
    loginRefused = 0;
}

void JunctraConsoleDevice::readLoop()
{
    try {
        std::string line;
        while (transportOpen && !stopRequested) {
            stream->readLine(line, '\n');
            {
                std::lock_guard<std::mutex> guard(inputMutex);
                inputQueue.emplace_back(line);
            }
            // The answers of one read (a model tick's meter readings) are
            // followed by one write of the requests they lead to, not by a
            // write per line.
            holdOutput(true);
            runProcessCallback();
            if (!stream->bufferHolds('\n'))
                holdOutput(false);
        }
    } catch (const std::exception& error) {
        traceText(std::string("EXCEPTION in deviceInputThread() : ") + error.what() + "\n");
    }
    holdOutput(false);
}

void JunctraConsoleDevice::holdOutput(bool hold)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(outputMutex);
        wake = outputHeld && !hold && !outputQueue.empty();
        outputHeld = hold;
        outputHolder = std::this_thread::get_id();
    }
    if (wake)
        outputCondition.notify_one();
}

void JunctraConsoleDevice::endConnection()
{
    closeTransport();
    wakeOutput();
    if (outputThread) {
        outputThread->join();
        outputThread.reset();
    }
    connected = 0;
}

void JunctraConsoleDevice::deviceOutputThread()
{
    Platform::nameThread("model-link-out");
    traceText("deviceOutputThread() - Started.\n");
    try {
        std::unique_lock<std::mutex> lock(outputMutex);
        for (;;) {
            if (!transportOpen || outputEnd)
                break;
            // Every line waiting goes out in one write (the stream's buffer
            // sends whole buffers on its own when they fill).
            while (!outputQueue.empty() && transportOpen) {
                std::list<OV2::PyxString> batch;
                batch.swap(outputQueue);
                queuedBytes = 0;
                lock.unlock();
                for (const OV2::PyxString& line : batch)
                    stream->write(line.data(), static_cast<uint32_t>(line.size()));
                stream->flush();
                lock.lock();
            }
            outputCondition.wait(lock, [this] { return !outputQueue.empty() || !transportOpen || outputEnd; });
        }
    } catch (const std::exception& error) {
        traceText(std::string("EXCEPTION in deviceOutputThread() : ") + error.what());
    }
    closeTransport();
    traceText("deviceOutputThread() exited.\n");
}

} // namespace Junctra
