#include "transports/SocketConsole.h"

#include <algorithm>
#include <exception>

#include "exceptions/Exceptions.h"
#include "objects/ObjectOutput.h"
#include "settings/HostSettings.h"
#include "streams/PyxSocketStream.h"
#include "threads/ThreadName.h"
#include "threads/ThreadStart.h"
#include "transports/BoostIPC.h"
#include "transports/BoostSocket.h"
#include "transports/ConsoleManager.h"
#include "transports/ConsoleOutputPass.h"

namespace OV2 {

namespace {

void report(const std::string& where, const std::string& what)
{
    ObjectOutput::handleText(ObjectOutputType::App, 0, "Socket console " + where + ": " + what);
}

std::string milliseconds(std::chrono::milliseconds time) { return std::to_string(time.count()) + " ms"; }

// Runs a thread body; whatever it throws is reported, never let out.
template <class Body> void guarded(const char* where, Body body)
{
    try {
        body();
    } catch (const PyxStreamReadException&) {
        // The peer closed or the transport was closed: the usual end.
    } catch (const PyxStreamWriteException&) {
    } catch (const SocketException&) {
    } catch (const std::exception& e) {
        report(where, e.what());
    } catch (...) {
        report(where, "unknown exception");
    }
}

} // namespace

// The lines of a plain-text console from the one it waited for to the last
// already read from the transport: they run together, and their replies are
// sent together. A login that goes through the throttle runs in a batch of
// its own: a batch holds the model lock throughout.
class SocketConsole::LinesAtHand final : public ConsoleManager::LineBatch {
public:
    explicit LinesAtHand(SocketConsole& console) : m_console(console) {}

    // Waits for the batch's first line, unless the last batch left it.
    void readFirst()
    {
        if (!m_haveFirst) {
            // Past 64 KiB without a line feed the read fails and the console ends.
            m_console.stream->readLine(m_first, '\n');
            applyBackspaces(m_first);
            m_haveFirst = true;
        }
        m_loginAlone = m_console.isThrottledLogin(m_first);
        m_started = false;
    }

    // Whether the batch is one login to throttle.
    bool isLogin() const { return m_loginAlone; }

    bool next(std::string& line) override
    {
        if (!m_started) {
            m_started = true;
            line.swap(m_first);
            m_haveFirst = false;
            return true;
        }
        if (m_loginAlone || !m_console.moreAtHand())
            return false;
        m_console.stream->readLine(line, '\n');
        applyBackspaces(line);
        if (m_console.isThrottledLogin(line)) {
            // Begins the next batch.
            m_first.swap(line);
            m_haveFirst = true;
            return false;
        }
        return true;
    }

    void answer(const std::string& reply) override
    {
        // A login's reply waits for its time: lines queued from other
        // threads meanwhile would take gathered replies along.
        if (m_loginAlone)
            m_loginReply = reply;
        else
            m_console.gatherReply(reply);
    }

    // The login's reply, once it may go.
    void releaseLoginReply()
    {
        m_console.gatherReply(m_loginReply);
        m_loginReply.clear();
    }

private:
    SocketConsole& m_console;
    std::string m_loginReply;
    std::string m_first;
    bool m_haveFirst = false;
    bool m_started = false;
    bool m_loginAlone = false;
};

// What a WebSocket conversation needs of its console.
class SocketConsole::WebSocketPeer : public WebSocket::Peer {
public:
    explicit WebSocketPeer(SocketConsole& console) : m_console(console) {}
    bool active() const override { return m_console.isActive() && !m_console.finished; }
    void handleLine(std::string& line) override { m_console.handleLine(line); }
    void queueText(const std::string& text) override { m_console.outputString(text); }
    std::mutex& writeMutex() override { return m_console.writeMutex; }

private:
    SocketConsole& m_console;
};

SocketConsole::SocketConsole(ConsoleManager* manager_, PyxInterface* ownInterface, const char* channelName,
                             bool plainText_)
    : Console(ownInterface, false), manager(manager_), plainText(plainText_), channel(true)
{
    transport = std::make_unique<BoostIPC>(PyxString(channelName), true);
    stream = std::make_unique<PyxSocketStream>(*transport, BUFFER_SIZE, BUFFER_SIZE);
    peerName = std::string("channel ") + channelName;
    // A longer reply could not be held: it is not gathered whole.
    setReplyLimit(MAX_QUEUED_BYTES);
}

SocketConsole::SocketConsole(ConsoleManager* manager_, PyxInterface* ownInterface, boost::asio::ip::tcp::socket* socket,
                             bool plainText_)
    : Console(ownInterface, false), manager(manager_), plainText(plainText_), channel(false)
{
    std::unique_ptr<boost::asio::ip::tcp::socket> owned(socket);
    boost::system::error_code error;
    const auto peer = owned->remote_endpoint(error);
    // A peer already gone sends no line; its key is still one of its own.
    peerAddress = error ? std::string("?") : peer.address().to_string();
    peerName = error ? peerAddress : peerAddress + ":" + std::to_string(peer.port());
    auto tcp = std::make_unique<BoostSocket>(owned.release());
    tcp->setWriteStallLimit(std::chrono::milliseconds(Platform::consoleStallTimeoutMs()));
    transport = std::move(tcp);
    stream = std::make_unique<PyxSocketStream>(*transport, BUFFER_SIZE, BUFFER_SIZE);
    setReplyLimit(MAX_QUEUED_BYTES);
    ConsoleOutputTotal::enter(*this);
}

SocketConsole::~SocketConsole()
{
    // An owner that forgot stop must not leave threads running on a
    // destroyed console.
    if (inThread || outThread)
        stop();
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        outputQueue.clear();
        queuedBytes = 0;
        gathered.clear();
        accountLocked();
    }
    if (!channel)
        ConsoleOutputTotal::leave(*this);
    ConsoleOutputPass::forget(queueCondition);
    stream.reset();
    transport.reset();
}

void SocketConsole::start()
{
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        // Security is in place by now: without it no console has a login to wait for.
        if (!channel && getSecurityManager() != nullptr)
            loginIdleLimit = std::chrono::milliseconds(Platform::consoleLoginIdleMs());
        lastLineAt = std::chrono::steady_clock::now();
        loggedIn = getSessionId() != 0;
        loginHeld = loggedIn || getSecurityManager() == nullptr;
    }
    // Queued before the input thread can queue a reply, so it is the first
    // text the peer receives. The channel to the controller has no banner.
    if (plainText && !channel)
        outputString(BANNER);
    outThread = Platform::startThread([this] { outputThread(); });
    inThread = Platform::startThread([this] { inputThread(); });
}

void SocketConsole::stop()
{
    stopping = true;
    if (!peerAddress.empty())
        manager->getLoginThrottle().interrupt(peerAddress);
    // The exit line runs through the handler, under the model lock, paused
    // or not; so does every line the input thread still runs after it: none
    // can subscribe or lock again, and nothing of the console is left on the
    // objects the tick walks once it is deleted.
    close();
    std::string exitLine = "exit\r\n";
    guarded("stop", [&] { manager->runLine(this, &exitLine); });
    transport->close();
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        dead = true;
        finished = true;
    }
    queueCondition.notify_all();
    if (inThread) {
        inThread->join();
        inThread.reset();
    }
    if (outThread) {
        outThread->join();
        outThread.reset();
    }
}

void SocketConsole::outputString(const std::string& text)
{
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        if (finished && dead)
            return;
        // A peer that does not read has its connection given up rather
        // than its output held without bound.
        if (!holdLocked(text.size(), lock))
            return;
        queueGatheredLocked(); // the replies gathered so far are older
        outputQueue.push_back(text);
        queuedBytes += text.size();
        accountLocked();
    }
    // The lines of a tick's pass are woken for together, at its end.
    if (!ConsoleOutputPass::defer(queueCondition))
        queueCondition.notify_all();
}

void SocketConsole::cutOffLocked(const std::string& reason)
{
    if (cutReason.empty())
        cutReason = reason; // the first reason is the one reported
    wasCutOff = true;
    outputQueue.clear();
    queuedBytes = 0;
    gathered.clear();
    accountLocked();
    if (!channel)
        finished = true;
    transport->close(); // wakes a blocked read or write
    queueCondition.notify_all();
}

void SocketConsole::giveWay()
{
    // A login waiting for its turn or its answer ends with the connection.
    gaveWay = true;
    giveUpOutput("");
    if (!peerAddress.empty())
        manager->getLoginThrottle().interrupt(peerAddress);
}

bool SocketConsole::holdLocked(size_t more, std::unique_lock<std::mutex>& lock)
{
    const size_t held = queuedBytes + gathered.size() + sendingBytes + more;
    if (held > MAX_QUEUED_BYTES) {
        cutOffLocked("closed: its output passed " + std::to_string(MAX_QUEUED_BYTES) + " bytes");
        return false;
    }
    if (channel || ConsoleOutputTotal::total() - countedBytes + held <= MAX_QUEUED_BYTES_TOTAL)
        return true;
    // Ranked by what it holds before these bytes: a console whose peer
    // reads holds next to nothing then, whatever it is about to send.
    lock.unlock();
    ConsoleOutputTotal::makeRoom(*this, more, MAX_QUEUED_BYTES_TOTAL,
                                 "closed: the consoles' output passed " + std::to_string(MAX_QUEUED_BYTES_TOTAL) +
                                     " bytes together, and it held the most");
    lock.lock();
    return !wasCutOff && !(finished && dead);
}

void SocketConsole::giveUpOutput(const std::string& reason)
{
    std::lock_guard<std::mutex> lock(queueMutex);
    cutOffLocked(reason);
}

void SocketConsole::accountLocked()
{
    if (channel)
        return;
    const size_t held = queuedBytes + gathered.size() + sendingBytes;
    ConsoleOutputTotal::account(*this, held);
    countedBytes = held;
}

size_t SocketConsole::totalQueuedBytes() { return ConsoleOutputTotal::total(); }

void SocketConsole::reportCutOff()
{
    std::string reason;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        reason.swap(cutReason);
    }
    if (!reason.empty())
        report(peerName, reason);
}

void SocketConsole::queueGatheredLocked()
{
    if (gathered.empty())
        return;
    queuedBytes += gathered.size();
    outputQueue.push_back(std::move(gathered));
    gathered.clear();
}

void SocketConsole::gatherReply(const std::string& text)
{
    std::unique_lock<std::mutex> lock(queueMutex);
    if ((finished && dead) || !holdLocked(text.size(), lock))
        return;
    gathered += text;
    accountLocked();
}

bool SocketConsole::moreAtHand()
{
    if (!isActive() || stopping || finished || !stream->bufferHolds('\n'))
        return false;
    std::lock_guard<std::mutex> lock(queueMutex);
    return gathered.size() < GATHER_BYTES;
}

void SocketConsole::flushReplies()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    if (gathered.empty())
        return;
    if (outputQueue.empty() && !writing) {
        // Nothing is ahead of these replies: straight to the transport, as
        // far as it takes them without waiting.
        std::string bytes = std::move(gathered);
        gathered.clear();
        sendingBytes = bytes.size();
        writing = true;
        lock.unlock();
        uint32_t sent = 0;
        try {
            sent = transport->tryWrite(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       static_cast<uint32_t>(bytes.size()));
        } catch (...) {
            lock.lock();
            writing = false;
            sendingBytes = 0;
            accountLocked();
            queueCondition.notify_all();
            throw;
        }
        lock.lock();
        writing = false;
        sendingBytes = 0;
        bytesTaken += sent;
        // The rest goes before whatever was queued meanwhile; it counted as
        // held throughout, so it fits.
        if (sent < bytes.size()) {
            outputQueue.push_front(bytes.substr(sent));
            queuedBytes += bytes.size() - sent;
        }
        accountLocked();
        // Only a queue with something in it concerns the output thread; an
        // idle one is not woken for nothing.
        if (!outputQueue.empty())
            queueCondition.notify_all();
        return;
    }
    queueGatheredLocked();
    queueCondition.notify_all();
    waitForRoomLocked(lock);
}

bool SocketConsole::waitForRoomLocked(std::unique_lock<std::mutex>& lock)
{
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds limit(Platform::consoleStallTimeoutMs());
    // A slow peer takes part of a batch long before the batch is written:
    // the transport's own count shows it.
    const auto progress = [this] {
        return bytesTaken + (channel ? 0 : static_cast<const BoostSocket&>(*transport).progress());
    };
    uint64_t seen = progress();
    auto since = Clock::now();
    while (queuedBytes > MAX_QUEUED_BYTES / 2 && !finished && !stopping) {
        queueCondition.wait_until(lock, since + limit);
        if (progress() != seen) {
            seen = progress(); // the peer reads: wait on
            since = Clock::now();
        } else if (Clock::now() >= since + limit) {
            cutOffLocked("closed: it took none of its output for " + milliseconds(limit));
            return false;
        }
    }
    return true;
}

void SocketConsole::callback(const PyxString& line) { outputString(line); }

void SocketConsole::applyBackspaces(std::string& line)
{
    if (line.find('\b') == std::string::npos)
        return; // the usual line: nothing to edit, nothing to copy
    std::string edited;
    edited.reserve(line.size());
    for (const char c : line) {
        if (c == '\b') {
            if (!edited.empty())
                edited.pop_back();
        } else {
            edited.push_back(c);
        }
    }
    line.swap(edited);
}

bool SocketConsole::isThrottledLogin(const std::string& line) const
{
    return !peerAddress.empty() && getSecurityManager() != nullptr && ConsoleManager::isLoginLine(line);
}

template <class Run> bool SocketConsole::throttleLogin(Run run)
{
    LoginThrottle& throttle = manager->getLoginThrottle();
    const auto abandoned = [this] { return stopping.load() || gaveWay.load(); };
    std::string key;
    if (!throttle.begin(peerAddress, abandoned, key))
        return false;
    LoginThrottle::Clock::time_point answerAt;
    try {
        run();
    } catch (...) {
        throttle.end(key, true);
        throw;
    }
    // A login that leaves the console without a session was refused.
    answerAt = throttle.end(key, getSessionId() == 0);
    throttle.waitUntil(key, answerAt, abandoned);
    return true;
}

void SocketConsole::handleLine(std::string& line)
{
    beginLines();
    struct End {
        SocketConsole& console;
        ~End() { console.endLines(); }
    } end{*this};
    if (!isThrottledLogin(line)) {
        manager->runLine(this, &line);
        return;
    }
    if (!throttleLogin([&] { manager->runLine(this, &line); }))
        line.clear();
}

void SocketConsole::beginLines()
{
    std::lock_guard<std::mutex> lock(queueMutex);
    handlingLines = true;
}

void SocketConsole::endLines()
{
    bool loggedOut = false;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        handlingLines = false;
        lastLineAt = std::chrono::steady_clock::now();
        loggedOut = noteLoginLocked();
    }
    // The output thread waits without a time while the console has a login.
    if (loggedOut)
        queueCondition.notify_all();
}

bool SocketConsole::noteLoginLocked()
{
    const bool was = loggedIn;
    loggedIn = getSessionId() != 0;
    loginHeld = loggedIn || getSecurityManager() == nullptr;
    return was && !loggedIn;
}

void SocketConsole::noteLogin()
{
    bool loggedOut = false;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        loggedOut = noteLoginLocked();
    }
    if (loggedOut)
        queueCondition.notify_all();
}

bool SocketConsole::idleDeadlineLocked(std::chrono::steady_clock::time_point& deadline) const
{
    if (loginIdleLimit.count() == 0 || loggedIn)
        return false;
    // A line being handled is no idleness: looked at again a limit later.
    deadline = (handlingLines ? std::chrono::steady_clock::now() : lastLineAt) + loginIdleLimit;
    return true;
}

void SocketConsole::markDead()
{
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        dead = true;
    }
    queueCondition.notify_all();
    manager->signalDead();
}

void SocketConsole::inputThread()
{
    Platform::nameThread("console-in");
    for (;;) {
        guarded("input", [this] {
            if (plainText)
                readLines();
            else
                websocketConversation();
        });
        reportCutOff();
        if (!channel || stopping || !isActive() || !recoverChannel())
            break;
    }
    {
        // The conversation is over: what is queued ("bye" among it) goes out
        // before the console reports its end and its manager closes it; a peer
        // that does not read is not waited for long.
        std::unique_lock<std::mutex> lock(queueMutex);
        queueGatheredLocked();
        finished = true;
        queueCondition.notify_all();
        queueCondition.wait_for(lock, DRAIN_LIMIT, [this] { return outputEnded.load(); });
    }
    markDead();
}

void SocketConsole::readLines()
{
    LinesAtHand lines(*this);
    while (isActive() && !stopping && !finished) {
        lines.readFirst();
        beginLines();
        struct End {
            SocketConsole& console;
            ~End() { console.endLines(); }
        } end{*this};
        if (lines.isLogin()) {
            if (throttleLogin([&] { manager->runLines(this, lines); }))
                lines.releaseLoginReply();
        } else
            manager->runLines(this, lines);
        // A client that connects again as soon as its login is answered
        // must not find this console without it at the bound.
        noteLogin();
        // Also when the last line answered nothing at once, the replies
        // gathered before it go out now.
        flushReplies();
    }
}

void SocketConsole::websocketConversation()
{
    WebSocket::Request request;
    if (!WebSocket::readRequest(*stream, request))
        return;
    WebSocketPeer peer(*this);
    if (request.headers.count("Sec-WebSocket-Key") != 0) {
        websocketNew = 1;
        WebSocket::runRfc6455(*stream, request, peer);
    } else {
        WebSocket::runHybi00(*stream, request, peer);
    }
}

bool SocketConsole::recoverChannel()
{
    // The controller has no other way to the model: a reopen that fails (no
    // descriptor free for a while, say) is tried again for as long as the
    // console runs, each wait longer up to a bound.
    for (unsigned failures = 1;; ++failures) {
        bool reopened = false;
        guarded("channel", [this, &reopened] {
            std::lock_guard<std::mutex> writeGuard(writeMutex);
            std::lock_guard<std::mutex> lock(queueMutex);
            outputQueue.clear();
            queuedBytes = 0;
            gathered.clear();
            static_cast<BoostIPC&>(*transport).reopen();
            stream = std::make_unique<PyxSocketStream>(*transport, BUFFER_SIZE, BUFFER_SIZE);
            reopened = true;
        });
        if (reopened)
            return true;
        std::unique_lock<std::mutex> lock(queueMutex);
        if (queueCondition.wait_for(lock, channelRetryWait(failures), [this] { return stopping.load(); }))
            return false;
    }
}

std::chrono::milliseconds SocketConsole::channelRetryWait(unsigned failures)
{
    std::chrono::milliseconds wait = CHANNEL_RETRY_FIRST;
    for (unsigned k = 1; k < failures && wait < CHANNEL_RETRY_LAST; ++k)
        wait *= 2;
    return std::min(wait, CHANNEL_RETRY_LAST);
}

std::string SocketConsole::encode(const std::string& text) const
{
    return plainText ? text : WebSocket::encodeFrame(websocketNew != 0, text);
}

void SocketConsole::writeBytes(const std::string& bytes)
{
    stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->flush();
}

void SocketConsole::outputThread()
{
    Platform::nameThread("console-out");
    guarded("output", [this] {
        std::unique_lock<std::mutex> lock(queueMutex);
        for (;;) {
            // What is queued goes out first, so the reply to "exit" is
            // delivered even by an idle thread; texts queued together go
            // out in one write.
            if (!outputQueue.empty() && !writing && !stopping) {
                // The batch is taken with the write lock held: a channel
                // recovery (which holds it while it drops the queue) comes
                // either before, and the batch goes with the queue, or after
                // its write; a gone peer's replies never reach the next one.
                lock.unlock();
                std::unique_lock<std::mutex> writeGuard(writeMutex);
                lock.lock();
                if (outputQueue.empty() || writing || stopping)
                    continue;
                std::string batch;
                while (!outputQueue.empty() && batch.size() < WRITE_BATCH_BYTES) {
                    const std::string text = std::move(outputQueue.front());
                    outputQueue.pop_front();
                    queuedBytes -= text.size();
                    sendingBytes += text.size();
                    batch += encode(text);
                }
                writing = true;
                lock.unlock();
                try {
                    writeBytes(batch);
                } catch (const PyxStreamWriteException&) {
                    // A channel console gets its channel back from the input
                    // thread; a TCP console ends with its input thread, which
                    // the close wakes whether or not the peer sends again.
                    if (!channel) {
                        writeGuard.unlock();
                        lock.lock();
                        writing = false;
                        sendingBytes = 0;
                        const auto& tcp = static_cast<const BoostSocket&>(*transport);
                        cutOffLocked(tcp.writeStalled() ? "closed: it took none of its output for " +
                                                              milliseconds(tcp.writeStallLimit())
                                                        : std::string());
                        throw;
                    }
                }
                writeGuard.unlock();
                lock.lock();
                writing = false;
                sendingBytes = 0;
                accountLocked(); // what went out is no longer held
                bytesTaken += batch.size();
                queueCondition.notify_all();
                continue;
            }
            if ((finished || dead) && !writing)
                break;
            std::chrono::steady_clock::time_point idleAt;
            if (!idleDeadlineLocked(idleAt)) {
                queueCondition.wait(lock);
            } else if (queueCondition.wait_until(lock, idleAt) == std::cv_status::timeout &&
                       idleDeadlineLocked(idleAt) && std::chrono::steady_clock::now() >= idleAt) {
                cutOffLocked("closed: no login and no line for " + milliseconds(loginIdleLimit));
            }
        }
    });
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        outputEnded = true;
    }
    queueCondition.notify_all();
    manager->signalDead();
}

} // namespace OV2
