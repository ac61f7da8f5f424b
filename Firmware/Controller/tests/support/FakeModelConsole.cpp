/*
 * Plays a model's console for tests, answering commands from variables and attributes kept in
 * memory. Lines arrive over loopback TCP or over a shared-memory channel; each transport's reader
 * cuts them out and calls handleLine under mutex, which records the line and answers through the
 * Session it came from. A changed value goes on to subscribers and to waiting asyncget reads on
 * both transports. The lock order is mutex first, then a session's own send lock.
 */
#include "FakeModelConsole.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "console/Console.h"
#include "console/ConsoleString.h"
#include "settings/HostSettings.h"
#include "streams/PyxSocketStream.h"
#include "transports/BoostIPC.h"

namespace ControllerTest {

namespace {

// Numbers the fakes of this process, so that two of them get different shared-memory prefixes.
std::atomic<int> instances{0};

// The last path parts that count as a view. "$", "step" and "EN" have no case of their own in
// fields, which gives the plain text for them.
const std::set<std::string> kViews = {"$", "f", "%", "r", "*", "Enabled", "step", "EN"};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// %g drops trailing zeros and keeps six significant digits: 3.0 becomes 3 and 1234567 becomes
// 1.23457e+06.
std::string number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Splits "path\view" into the path and a known view (empty when none).
void splitView(const std::string& full, std::string& path, std::string& view)
{
    const std::size_t last = full.rfind('\\');
    // A backslash at index 0 or 1 belongs to the leading pair, so "\\f" stays a path. "\\A\f"
    // splits into "\\A" and "f", while "\\A\Gain" stays whole because Gain is no known view.
    if (last != std::string::npos && last >= 2 && kViews.count(full.substr(last + 1)) != 0) {
        path = full.substr(0, last);
        view = full.substr(last + 1);
    } else {
        path = full;
        view.clear();
    }
}

} // namespace

// Tests the condition on the caller's thread, pausing 2 ms between tries. It runs at least once,
// even with a limit of zero, and must take any lock it needs itself.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// What the fake keeps for one controller, whichever transport it uses. The sets and the map are
// used under the fake's mutex and hold the paths as the controller wrote them, so two views of one
// variable are separate entries.
struct FakeModelConsole::Session {
    virtual ~Session() = default;
    virtual void send(const std::string& text) = 0;
    virtual bool needsLogin() const = 0;
    std::set<std::string> subscriptions;
    // Per asyncget path (view included): the reading its last answer gave;
    // the paths whose asyncget waits for the next reading.
    std::map<std::string, uint64_t> readingsAnswered;
    std::set<std::string> readsWaiting;
    bool loggedIn = false;
    // The read of the transport the line at hand came with.
    int reads = 0;
};

// A controller connected by TCP, which has to log in before its commands count. The list of
// sessions and the reader thread share it, and the descriptor closes with the last of them.
struct FakeModelConsole::TcpSession : Session {
    explicit TcpSession(int descriptor) : fd(descriptor) {}
    ~TcpSession() override { ::close(fd); }
    void send(const std::string& text) override
    {
        // Keeps each text in one piece when a send takes several calls. A failed send drops the
        // rest without a report; the reader notices the lost connection by itself.
        std::lock_guard<std::mutex> guard(sendMutex);
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t sent = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            done += static_cast<std::size_t>(sent);
        }
    }
    bool needsLogin() const override { return true; }
    void shutdown() { ::shutdown(fd, SHUT_RDWR); }
    int fd;
    std::mutex sendMutex;
};

// The server side of the channel: one conversation at a time, reopened for
// the next controller when it ends. As the model's console does, it never
// answers from its reader: answers wait in a queue for a writer thread, so
// the reader keeps taking the controller's lines (and the fake's lock is
// never held while the one-slot channel waits for the controller) when the
// controller is busy and reads nothing for a while.
class FakeModelConsole::ChannelSide : public Session {
public:
    explicit ChannelSide(FakeModelConsole& owner)
        : fake(owner), transport(OV2::PyxString(kChannel), true), stream(transport, 2000, 2000)
    {
        // Both threads use the members above, so they start in the body, when all of these exist.
        writer = std::thread([this] { writeAnswers(); });
        reader = std::thread([this] { run(); });
    }
    ~ChannelSide() override
    {
        {
            // ending is set under the lock so that the writer cannot test its condition, miss the
            // notification and then wait for good.
            std::lock_guard<std::mutex> guard(outMutex);
            ending = true;
        }
        outChanged.notify_all();
        // Wakes a read or a write that waits on the controller.
        transport.close();
        reader.join();
        writer.join();
    }
    void send(const std::string& text) override
    {
        {
            std::lock_guard<std::mutex> guard(outMutex);
            if (ending)
                return;
            outbox.push_back(text);
        }
        outChanged.notify_all();
    }
    bool needsLogin() const override { return false; }
    void drop() { transport.close(); }
    // Nothing turns gathering off again, so from here on each batch needs its own sendHeld.
    void hold()
    {
        std::lock_guard<std::mutex> guard(outMutex);
        gathering = true;
    }
    void sendHeld()
    {
        {
            std::lock_guard<std::mutex> guard(outMutex);
            // With an empty queue sendOne must stay false, or the next answer would go out at once
            // instead of being gathered.
            if (outbox.empty())
                return;
            std::string all;
            for (const std::string& text : outbox)
                all += text;
            // "a\n" and "b\n" become the single entry "a\nb\n", which the writer sends in one
            // write. An answer queued after this is a new entry and waits for the next sendHeld.
            outbox.assign(1, all);
            sendOne = true;
        }
        outChanged.notify_all();
    }

private:
    static constexpr const char* kChannel = "Model";

    // Takes one entry at a time and writes it with outMutex released, so send can queue more while
    // the controller is slow. writing tells recover that the transport is still in use.
    void writeAnswers()
    {
        std::unique_lock<std::mutex> lock(outMutex);
        for (;;) {
            outChanged.wait(lock,
                            [this] { return ending || (!paused && (!gathering || sendOne) && !outbox.empty()); });
            sendOne = false;
            if (ending)
                return;
            const std::string text = std::move(outbox.front());
            outbox.pop_front();
            writing = true;
            lock.unlock();
            try {
                transport.blockingWrite(reinterpret_cast<const uint8_t*>(text.data()),
                                        static_cast<uint32_t>(text.size()));
            } catch (const std::exception&) {
                // The controller has gone; the reader reopens the channel.
            }
            lock.lock();
            writing = false;
            outChanged.notify_all();
        }
    }

    // The conversation is over: its subscriptions and unsent answers go, a
    // write still waiting on the gone controller ends, and the channel is
    // made anew for the next one.
    void recover()
    {
        // Nobody can queue an answer while this is held, so nothing meant for the old conversation
        // gets into the new one. The writer does not take this mutex, so waiting for it below
        // cannot deadlock.
        std::lock_guard<std::mutex> guard(fake.mutex);
        subscriptions.clear();
        readingsAnswered.clear();
        readsWaiting.clear();
        std::unique_lock<std::mutex> lock(outMutex);
        outbox.clear();
        // Keeps the writer from starting on the transport while it is being made anew.
        paused = true;
        if (writing) {
            transport.close();
            // The wait gives up outMutex, which the writer needs to clear writing.
            outChanged.wait(lock, [this] { return !writing; });
        }
        try {
            transport.reopen();
        } catch (const std::exception&) {
            // Sleeps without outMutex, and so slows down the repeated tries while the channel
            // cannot be reopened.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lock.lock();
        }
        paused = false;
        outChanged.notify_all();
    }

    // Reads lines until ending is set. An exception from the stream means that the conversation
    // has ended, and recover prepares the next one.
    void run()
    {
        std::string line;
        bool counted = false;
        while (!ending) {
            try {
                // A line not yet whole in the buffer takes a read of its own.
                if (!stream.bufferHolds('\n'))
                    ++reads;
                stream.readLine(line, '\n');
                // A conversation counts from its first whole line, so reopening a channel that no
                // controller uses does not raise the number.
                if (!counted) {
                    counted = true;
                    ++fake.channelSessions;
                }
                // Released when the try block is left, before the handler calls recover, which
                // locks the same mutex.
                std::lock_guard<std::mutex> guard(fake.mutex);
                fake.handleLine(*this, line);
            } catch (const std::exception&) {
                if (ending)
                    return;
                counted = false;
                recover();
            }
        }
    }

    FakeModelConsole& fake;
    OV2::BoostIPC transport;
    OV2::PyxSocketStream stream;
    std::mutex outMutex;
    std::condition_variable outChanged;
    std::deque<std::string> outbox;
    bool writing = false;
    bool paused = false;
    // Answers wait; sendOne lets what waits go in one write.
    bool gathering = false;
    bool sendOne = false;
    // Atomic because run tests it without outMutex.
    std::atomic<bool> ending{false};
    std::thread writer;
    std::thread reader;
};

FakeModelConsole::FakeModelConsole() : FakeModelConsole(Options()) {}

FakeModelConsole::FakeModelConsole(const Options& givenOptions) : options(givenOptions)
{
    // Process 812's first fake gets "fakecon812_0_", so fakes in other processes do not meet it
    // either. The prefix is set before ChannelSide creates its transport.
    prefix = "fakecon" + std::to_string(::getpid()) + "_" + std::to_string(instances++) + "_";
    Platform::setSharedMemoryPrefix(prefix);
    if (options.channel)
        channel = std::make_unique<ChannelSide>(*this);
    if (options.tcp) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 16) != 0)
            std::abort();
        // The port was left at 0 for the kernel to choose; the chosen one is read back here.
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        tcpPort = ntohs(address.sin_port);
        acceptThread = std::thread([this] { acceptLoop(); });
    }
}

// Ends the threads in the order in which they make work for each other: first accepting, so no
// session is added, then the TCP readers, then the channel.
FakeModelConsole::~FakeModelConsole()
{
    stopping = true;
    if (acceptThread.joinable())
        acceptThread.join();
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (const auto& session : tcpSessions)
            session->shutdown();
    }
    // Joined without mutex, which a reader needs to take itself off the list before it ends.
    for (auto& thread : tcpThreads)
        thread.join();
    // The channel's threads use mutex and the variables, so they must end before those members go.
    channel.reset();
    if (listener >= 0)
        ::close(listener);
}

void FakeModelConsole::acceptLoop()
{
    while (!stopping) {
        // Waits at most 20 ms, so that stopping is seen soon without a connection.
        pollfd watched{listener, POLLIN, 0};
        if (::poll(&watched, 1, 20) <= 0)
            continue;
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        ++accepted;
        // As the model's console does: every answer leaves at once.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto session = std::make_shared<TcpSession>(fd);
        // Sent before the session is listed and its reader starts, so the greeting comes before
        // any answer or pushed change.
        if (!silent)
            session->send("Rodevi Console\r\n");
        std::lock_guard<std::mutex> guard(mutex);
        tcpSessions.push_back(session);
        tcpThreads.emplace_back([this, session] { tcpReader(session); });
    }
}

// Collects bytes until a line is whole and keeps the rest in pending. Lines that came with one
// recv share one value of reads, which readNumbers later shows.
void FakeModelConsole::tcpReader(const std::shared_ptr<TcpSession>& session)
{
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(session->fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        ++session->reads;
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end + 1);
            pending.erase(0, end + 1);
            // Locked for each line, so tests and other sessions get their turn within a large
            // chunk.
            std::lock_guard<std::mutex> guard(mutex);
            handleLine(*session, line);
        }
    }
    std::lock_guard<std::mutex> guard(mutex);
    tcpSessions.erase(std::remove(tcpSessions.begin(), tcpSessions.end(), session), tcpSessions.end());
}

// Gives the quoted value part of an answer in the form the view asks for. With text, units,
// percent and raw all 3, "*" gives "3" "3" "3%" "3". The caller holds mutex and passes a known
// path, since variables[path] would add an unknown one.
std::string FakeModelConsole::fields(const std::string& path, const std::string& view)
{
    const Variable& v = variables[path];
    if (view == "f")
        return quoted(number(v.units));
    if (view == "%")
        return quoted(number(v.percent));
    if (view == "r")
        return quoted(v.raw);
    if (view == "*")
        return quoted(v.text) + " " + quoted(number(v.units)) + " " + quoted(number(v.percent) + "%") + " " +
               quoted(v.raw);
    if (view == "Enabled")
        return quoted("true");
    return quoted(v.text);
}

// The plain pointers hold only while the caller keeps mutex, because a TCP reader removes its
// session under it.
std::vector<FakeModelConsole::Session*> FakeModelConsole::allSessions() const
{
    std::vector<Session*> sessions;
    for (const auto& session : tcpSessions)
        sessions.push_back(session.get());
    if (channel)
        sessions.push_back(channel.get());
    return sessions;
}

void FakeModelConsole::notifySubscribers(const std::string& path)
{
    for (Session* session : allSessions()) {
        // A session gets one line for each view it subscribed to, the session that made the change
        // included.
        for (const std::string& full : session->subscriptions) {
            std::string subscribed;
            std::string view;
            splitView(full, subscribed, view);
            if (subscribed == path)
                session->send("set " + quoted(full) + " " + fields(path, view) + "\n");
        }
    }
}

void FakeModelConsole::newReading(const std::string& path)
{
    ++readings[path];
    for (Session* session : allSessions()) {
        // A copy, because answerAsyncGet erases from readsWaiting while this loop runs.
        const std::set<std::string> waiting = session->readsWaiting;
        for (const std::string& full : waiting) {
            std::string read;
            std::string view;
            splitView(full, read, view);
            if (read == path)
                answerAsyncGet(*session, full, path, view);
        }
    }
}

void FakeModelConsole::answerAsyncGet(Session& session, const std::string& full, const std::string& path,
                                      const std::string& view)
{
    const uint64_t now = readings[path];
    const auto answered = session.readingsAnswered.find(full);
    // With one reading so far, the first asyncget is answered and noted as 1. A second finds 1 >=
    // 1 and waits; the next change makes the reading 2, and newReading calls here again to answer
    // it. Without readsOnChange each read is answered at once.
    if (readsOnChange && answered != session.readingsAnswered.end() && answered->second >= now) {
        session.readsWaiting.insert(full);
        return;
    }
    session.readsWaiting.erase(full);
    session.readingsAnswered[full] = now;
    session.send("get " + quoted(full) + " " + fields(path, view) + "\n");
}

// Handles one line with mutex held by the caller. The session's login comes first, then
// attributes, then variables.
void FakeModelConsole::handleLine(Session& session, const std::string& line)
{
    // Recorded before any test below, so tests also see lines that are refused or left unanswered.
    // The two lists grow together and match by index.
    received.push_back(line);
    receivedReads.push_back(session.reads);
    changed.notify_all();
    if (silent)
        return;
    const OV2::PyxString text(line);
    std::vector<OV2::ConsoleString> tokens;
    OV2::Console::tokenise(text, tokens);
    if (tokens.empty())
        return;
    const std::string word = tokens[0].toString();
    const std::string argument = tokens.size() > 1 ? std::string(tokens[1].toString()) : std::string();
    if (session.needsLogin() && !session.loggedIn) {
        if (word != "connect" || tokens.size() < 3) {
            session.send("error user name and password required\n");
            return;
        }
        // Counts each complete connect, the refused ones included.
        ++logins;
        const std::string password = tokens[2].toString();
        if (refuse || argument != options.user || password != options.password) {
            session.send("error could not connect as " + argument + "\n");
            return;
        }
        session.loggedIn = true;
        session.send("connect logged in as " + argument + "\n");
        return;
    }
    std::string path;
    std::string view;
    splitView(argument, path, view);
    const bool isVariable = variables.count(path) != 0;
    const auto attribute = attributes.find(argument);
    // Attributes are looked up by the whole argument, with no view split off, and only get reads
    // them.
    if (word == "get" && attribute != attributes.end()) {
        session.send("get " + quoted(argument) + " " + quoted(attribute->second) + "\n");
        return;
    }
    // Must come before variables[path] below, which would create the missing variable.
    if (!isVariable) {
        session.send("error " + word + " " + argument + " not found\n");
        return;
    }
    Variable& v = variables[path];
    if (word == "sub") {
        session.subscriptions.insert(argument);
        session.send("subr " + quoted(argument) + " " + fields(path, view) + "\n");
    } else if (word == "unsub") {
        session.subscriptions.erase(argument);
        session.send("unsubr " + quoted(argument) + "\n");
    } else if (word == "asyncget") {
        answerAsyncGet(session, argument, path, view);
    } else if (word == "get") {
        session.send("get " + quoted(argument) + " " + fields(path, view) + "\n");
    } else if ((word == "set" || word == "bump") && tokens.size() > 2) {
        const std::string value = tokens[2].toString();
        // bump and the step view add to the value: 3 with "0.5" gives 3.5, and the text follows
        // the number. A plain set stores the text as given, and atof makes units 0 when it is not
        // a number.
        if (word == "bump" || view == "step") {
            v.units += std::atof(value.c_str());
            v.text = number(v.units);
        } else {
            v.text = value;
            v.units = std::atof(value.c_str());
        }
        v.percent = v.units;
        v.raw = v.text;
        // The sender's own answer leaves before the set lines that subscribers get.
        session.send((word == "set" ? "setr " : "bumpr ") + quoted(argument) + " " + fields(path, view) + "\n");
        notifySubscribers(path);
        newReading(path);
    } else if (word == "lc") {
        std::string answer = "lc " + quoted(argument) + "\n";
        for (const std::string& entry : v.enums)
            answer += "\t" + entry + "\n";
        session.send(answer + "endlc\n");
    } else if (word == "lock" || word == "unlock") {
        // Only confirmed; no lock is stored, so later sets go through all the same.
        session.send(word + " " + quoted(argument) + "\n");
    } else {
        session.send("error unknown command " + word + "\n");
    }
}

void FakeModelConsole::addVariable(const std::string& path, const Variable& variable)
{
    std::lock_guard<std::mutex> guard(mutex);
    variables[path] = variable;
    // Counts as a reading, so an asyncget that waits on this path is answered with the new value.
    newReading(path);
}

void FakeModelConsole::addAttribute(const std::string& path, const std::string& text)
{
    std::lock_guard<std::mutex> guard(mutex);
    attributes[path] = text;
}

FakeModelConsole::Variable FakeModelConsole::variable(const std::string& path)
{
    std::lock_guard<std::mutex> guard(mutex);
    return variables[path];
}

std::vector<std::string> FakeModelConsole::lines()
{
    std::lock_guard<std::mutex> guard(mutex);
    return received;
}

std::size_t FakeModelConsole::countLines(const std::string& line)
{
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<std::size_t>(std::count(received.begin(), received.end(), line));
}

void FakeModelConsole::clearLines()
{
    std::lock_guard<std::mutex> guard(mutex);
    received.clear();
    receivedReads.clear();
}

std::vector<int> FakeModelConsole::readNumbers()
{
    std::lock_guard<std::mutex> guard(mutex);
    return receivedReads;
}

// Counts lines recorded before the call too, unless clearLines came in between. The wait gives up
// mutex, so the readers can record, and handleLine wakes it after each line.
bool FakeModelConsole::waitForLine(const std::string& line, std::size_t occurrences, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, limit, [&] {
        return static_cast<std::size_t>(std::count(received.begin(), received.end(), line)) >= occurrences;
    });
}

// Changes a value from the model's side: no setr goes out, just the set lines for subscribers and
// the waiting reads. An unknown path becomes a new variable.
void FakeModelConsole::pushChange(const std::string& path, const std::string& value)
{
    std::lock_guard<std::mutex> guard(mutex);
    Variable& v = variables[path];
    v.text = value;
    v.units = std::atof(value.c_str());
    v.percent = v.units;
    v.raw = value;
    notifySubscribers(path);
    newReading(path);
}

// Goes to each session whether it subscribed or not, and leaves the fake's own subscriptions as
// they are, so later changes are still sent.
void FakeModelConsole::pushUnsub(const std::string& pathWithView)
{
    std::lock_guard<std::mutex> guard(mutex);
    const std::string line = "unsub " + quoted(pathWithView) + "\n";
    for (const auto& session : tcpSessions)
        session->send(line);
    if (channel)
        channel->send(line);
}

// Only cuts the transports. Each TCP reader then takes its session off the list, and the channel's
// reader reopens the channel for the next conversation.
void FakeModelConsole::dropConnections()
{
    std::lock_guard<std::mutex> guard(mutex);
    for (const auto& session : tcpSessions)
        session->shutdown();
    if (channel)
        channel->drop();
}

void FakeModelConsole::answerReadsOnChange()
{
    std::lock_guard<std::mutex> guard(mutex);
    readsOnChange = true;
}

void FakeModelConsole::refuseLogins(bool value) { refuse = value; }

// Stops the greeting and the answers; lines are still recorded, and pushChange and pushUnsub still
// send.
void FakeModelConsole::fallSilent(bool value) { silent = value; }

// Affects the channel alone; TCP answers go on at once.
void FakeModelConsole::holdAnswers()
{
    if (channel)
        channel->hold();
}

void FakeModelConsole::sendHeldAnswers()
{
    if (channel)
        channel->sendHeld();
}

} // namespace ControllerTest
