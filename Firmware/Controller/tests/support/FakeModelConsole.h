#ifndef CONTROLLER_TESTS_FAKEMODELCONSOLE_H
#define CONTROLLER_TESTS_FAKEMODELCONSOLE_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ControllerTest {

// Waits, polling every few milliseconds, until the condition holds; false
// when the limit passes first. The limit only ends a wait for what never
// comes: generous, as many tests wait on the model or controller program, a
// sanitizer build, on a loaded machine.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds limit = std::chrono::milliseconds(60000));

// A recording stand-in for the model's text console, as the controller's
// console client sees it: a TCP console on a free port of the loopback
// interface (a greeting line, then the "connect" login) and the server side
// of the shared-memory channel "Model" under a shared-memory prefix of its
// own, which it makes the process's prefix (no greeting, no login). It
// answers sub, unsub, get, set, bump, lc, asyncget, lock and unlock from a
// table of paths, records every line it receives, and on request pushes
// change lines and "unsub", drops its connections, refuses logins or falls
// silent.
class FakeModelConsole {
public:
    // One state variable: its text, units, normalised position (percent) and
    // raw value text, its enumeration texts.
    struct Variable {
        std::string text;
        double units = 0;
        double percent = 0;
        std::string raw;
        std::vector<std::string> enums;
    };

    struct Options {
        bool tcp = true;
        bool channel = true;
        std::string user = "admin";
        std::string password;
    };

    explicit FakeModelConsole(const Options& options);
    FakeModelConsole();
    FakeModelConsole(const FakeModelConsole&) = delete;
    FakeModelConsole& operator=(const FakeModelConsole&) = delete;
    ~FakeModelConsole();

    int port() const { return tcpPort; }
    const std::string& sharedMemoryPrefix() const { return prefix; }
    // The host settings under which a program of the unit started by the
    // test (Pelko_Controller with model host "JunctraIPC") finds this console
    // as its model, over the channel: for ModelProgramRig::environment or
    // spawnProgram.
    std::map<std::string, std::string> programSettings() const { return {{"PELKO_SHM_PREFIX", prefix}}; }

    // path: the state variable's path without a view, e.g. "\\VD\Obj\SV\Gain".
    // Adding a path again changes it: a waiting asyncget of it is answered.
    void addVariable(const std::string& path, const Variable& variable);
    // path: an attribute path, e.g. "\\Node\AT\Instance_Name".
    void addAttribute(const std::string& path, const std::string& text);
    Variable variable(const std::string& path);

    // Every line received, line feed included, in arrival order.
    std::vector<std::string> lines();
    std::size_t countLines(const std::string& line);
    // For each line of lines(), the number of the read of the transport it
    // came with (counted per connection): lines of one write share it.
    std::vector<int> readNumbers();
    void clearLines();
    // Waits until a line equal to the text arrives (counting earlier ones
    // too, from the given index on).
    bool waitForLine(const std::string& line, std::size_t occurrences = 1,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

    // Changes the variable, sends a "set" line for each subscription of it
    // and answers each asyncget of it that waits (answerReadsOnChange).
    void pushChange(const std::string& path, const std::string& value);
    // Sends "unsub" with the quoted path (view included) to every connection.
    void pushUnsub(const std::string& pathWithView);
    // An "asyncget" is answered at once, so a polled meter is read again and
    // again. From this call on it is answered as the model answers one of a
    // variable without a sensor, with the variable's next change (pushChange,
    // a set or bump line, addVariable), or at once when one came since the
    // connection's last answer to it (the first asyncget of a path too): a
    // meter is then read once per change, and a test can tell that every
    // reading it made has arrived.
    void answerReadsOnChange();
    // Ends every TCP connection and resets the channel.
    void dropConnections();
    void refuseLogins(bool refuse);
    // A silent console sends nothing at all: no greeting, no answer.
    void fallSilent(bool silent);
    // Over the channel: from now on answers wait, until sendHeldAnswers()
    // sends all that wait in one write (later ones wait again).
    void holdAnswers();
    void sendHeldAnswers();

    int acceptedConnections() const { return accepted.load(); }
    int loginsAnswered() const { return logins.load(); }
    // Channel sessions that received at least one line since it was last reset.
    int channelConversations() const { return channelSessions.load(); }

private:
    struct Session;
    struct TcpSession;
    class ChannelSide;

    void acceptLoop();
    void tcpReader(const std::shared_ptr<TcpSession>& session);
    void handleLine(Session& session, const std::string& line);
    std::string fields(const std::string& path, const std::string& view);
    // Every TCP session and the channel's, if it has one.
    std::vector<Session*> allSessions() const;
    void notifySubscribers(const std::string& path);
    // A change of the variable: a new reading for its asynchronous reads.
    void newReading(const std::string& path);
    void answerAsyncGet(Session& session, const std::string& full, const std::string& path, const std::string& view);

    std::string prefix;
    Options options;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Variable> variables;
    std::map<std::string, std::string> attributes;
    // Per path: how many changes it has had, the readings asyncget answers.
    std::map<std::string, uint64_t> readings;
    std::vector<std::string> received;
    std::vector<int> receivedReads;
    std::vector<std::shared_ptr<TcpSession>> tcpSessions;
    std::vector<std::thread> tcpThreads;
    std::unique_ptr<ChannelSide> channel;
    std::thread acceptThread;
    int listener = -1;
    int tcpPort = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> refuse{false};
    std::atomic<bool> silent{false};
    bool readsOnChange = false;
    std::atomic<int> accepted{0};
    std::atomic<int> logins{0};
    std::atomic<int> channelSessions{0};
};

} // namespace ControllerTest

#endif
