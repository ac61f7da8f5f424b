#ifndef JUNCTRA_JUNCTRACONSOLEDEVICE_H
#define JUNCTRA_JUNCTRACONSOLEDEVICE_H

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "console/ConsoleString.h"
#include "net/ConsoleDeviceTimings.h"
#include "net/DeviceInfo.h"
#include "net/NetPath.h"

namespace OV2 {
class BoostSocketBase;
class PyxSocketStream;
} // namespace OV2

namespace Junctra {

class JunctraConsoleGuiSV;

// The controller's connection to the model's text console for one node: the
// shared-memory channel "Model" when the node is "JunctraIPC", otherwise TCP
// with a login. It keeps trying to be connected until stop(), pausing
// between attempts; writes the command lines its GuiSVs queue, and hands
// every received line to the reply processing (process()).
class JunctraConsoleDevice : public DeviceInfo {
public:
    static constexpr int STATUS_CONNECTED = 0;
    static constexpr int STATUS_NOT_CONNECTED = 1;
    static constexpr int STATUS_LOGIN_REFUSED = 2;
    static constexpr const char* IPC_HOST = "JunctraIPC";
    static constexpr const char* CHANNEL_NAME = "Model";
    static constexpr uint32_t STREAM_BUFFER_SIZE = 2000;

    // Reads the controller's console login (ConsoleLogin); opens nothing.
    JunctraConsoleDevice(ControllerManager* manager, boost::asio::io_context& ioService, const NetPath& path,
                         const OV2::PyxString& service, const ConsoleDeviceTimings& timings = {});
    ~JunctraConsoleDevice() override;

    std::shared_ptr<GuiSV> getSV(std::shared_ptr<DeviceInfo>& self, const NetPath& path, unsigned flags,
                                 OV2::PyxDataType type) override;
    void resubscribeAll() override;
    void start() override;
    void stop() override;
    // The input thread alone: startIOThreads subscribes every live GuiSV
    // again and starts it (each attempt opens its own transport);
    // stopIOThreads ends the connection and joins it, keeping the GuiSV
    // table and the enumeration target.
    void startIOThreads();
    void stopIOThreads();
    void process() override;
    bool isConnected() override { return connected.load(); }
    int getStatus() override;
    void setUserAndPassword(const OV2::PyxString& newUser, const OV2::PyxString& newPassword) override;

    // Queue one command line (ending in a line feed) for the output thread.
    void sendMsgToOutputQueue(const OV2::PyxString& line);
    // The same, but a line equal to one still waiting is not queued again.
    void sendMsgToAsyncOutputQueue(const OV2::PyxString& line);

    // Reply lines waiting for process(), appended as the input thread does.
    void queueInputLine(const OV2::PyxString& line);
    // Takes the command lines waiting for the output thread, oldest first
    // (the output thread's part, for a device that is not started).
    std::vector<OV2::PyxString> takeQueuedOutput();
    // The buffer in which this device's GuiSVs build their lines (under the
    // manager's lock).
    OV2::PyxString& getCommandBuffer() { return commandBuffer; }
    // Marks a connection loss for the next process(), as the input thread does.
    void markDisconnected();
    const OV2::PyxString& getHost() const { return host; }
    // The pause the next failed or lost connection is followed by.
    std::chrono::milliseconds nextBackOff() const { return std::chrono::milliseconds(backOffMs.load()); }

private:
    void deviceInputThread();
    void deviceOutputThread();
    bool attemptConnection();
    void openChannel();
    void openTcp();
    void logIn();
    void readLoop();
    // The input thread: while held, the lines it queues itself wake the
    // output thread only when the hold ends.
    void holdOutput(bool hold);
    void endConnection();
    void runProcessCallback();
    void closeTransport();
    void wakeOutput();
    void waitBeforeRetry(std::chrono::milliseconds backOff);
    void handleDisconnect();
    void traceText(const std::string& text);
    bool queueLine(const OV2::PyxString& line, bool suppressDuplicate);
    // Reply processing of one line taken from the input queue.
    void processLine();
    void processValueLine(const OV2::ConsoleString& word);
    void startEnumList();
    std::shared_ptr<JunctraConsoleGuiSV> findReplyTarget();

    boost::asio::io_context& ioService;
    std::unique_ptr<std::thread> inputThread;
    std::unique_ptr<std::thread> outputThread;
    OV2::PyxString host;
    std::string service;
    ConsoleDeviceTimings timings;

    // Guards the transport and stream pointers (not their use by the I/O threads).
    std::mutex transportMutex;
    std::unique_ptr<OV2::BoostSocketBase> transport;
    std::unique_ptr<OV2::PyxSocketStream> stream;
    std::atomic<bool> transportOpen{false};

    std::unordered_map<NetPath, std::weak_ptr<JunctraConsoleGuiSV>, NetPathHash> guisvs;
    std::list<OV2::PyxString> inputQueue;
    std::list<OV2::PyxString> outputQueue;
    std::size_t queuedBytes = 0;
    std::mutex inputMutex;
    std::mutex outputMutex;
    std::condition_variable outputCondition;
    bool outputEnd = false;
    bool outputHeld = false;
    std::thread::id outputHolder;
    // The pause between attempts; stop() and a handled disconnect wake it.
    std::mutex cycleMutex;
    std::condition_variable cycleCondition;

    std::atomic<long long> backOffMs{0};
    std::atomic<int> stopRequested{0};
    std::atomic<int> connected{0};
    std::atomic<int> loginRefused{0};
    std::atomic<int> disconnectHandled{0};
    std::atomic<int> disconnectPending{0};

    OV2::PyxString currentLine;
    std::vector<OV2::ConsoleString> tokens;
    OV2::PyxString replyPath;
    OV2::PyxString replyValue;
    NetPath replyNetPath;
    OV2::PyxString commandBuffer;
    std::shared_ptr<JunctraConsoleGuiSV> enumListTarget;
};

} // namespace Junctra

#endif
