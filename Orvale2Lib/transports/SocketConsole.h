#ifndef OV2_SOCKETCONSOLE_H
#define OV2_SOCKETCONSOLE_H

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "console/Console.h"
#include "console/WebSocket.h"
#include "transports/ConsoleOutputTotal.h"

namespace OV2 {

class BoostSocketBase;
class ConsoleManager;
class PyxSocketStream;

// A console on one byte transport: the server side of the shared-memory
// channel to the controller, or one accepted TCP connection. Its input thread
// runs the lines it has at hand through the manager together (in plain
// text; a WebSocket console runs its lines one by one). A reply goes straight
// to the transport from the input thread, once the handler (and so the model
// lock) is done, when nothing waits in or is being written from the output
// queue and the transport takes it without waiting; replies to lines the peer
// has already sent are gathered and sent together. Everything else (the rest
// of a reply, asynchronous lines from other threads) waits in the output
// queue, which the output thread writes to the transport, so a slow peer
// never blocks the model.
//
// While the output queue is past half its cap the input thread reads no more
// lines (back-pressure), so a peer that reads its replies is never cut off
// for sending fast. What a console holds for its peer is bounded: output
// that would pass the console's cap (a reply included, such as that of a
// "play") or the bound of all TCP consoles together closes the connection
// at once; so does a write that the peer
// takes nothing of for the stall time-out (PELKO_CONSOLE_STALL_MS), whether
// or not the peer sends again. The reason goes to the diagnostic output.
//
// A TCP console of a manager with security that has no login and receives
// no line for PELKO_CONSOLE_LOGIN_IDLE_MS is closed as well.
//
// A "connect" line of a TCP console runs alone, when the manager's login
// throttle lets a login of the peer's address be checked; the reply to a
// refused one waits there too. Both waits are outside the model lock.
//
// A TCP console speaks plain text (a banner, then lines) or WebSocket. The
// channel console sends no banner and, when the channel stalls or its peer
// goes, reopens the channel for the next controller instead of ending (a
// reopen that fails is tried again until the console stops).
class SocketConsole : public Console, private ConsoleOutputTotal::Holder {
public:
    static constexpr const char* BANNER = "Rodevi Console\r\n";
    // Bytes a console may hold for a peer that does not read (its queue and
    // the replies it is gathering); past them the connection is closed.
    static constexpr size_t MAX_QUEUED_BYTES = 1024 * 1024;
    // What the TCP consoles hold together, at most (about: consoles that
    // queue at the same moment may pass it by what they queue); past it the
    // consoles that hold the most are closed first. The channel to the
    // controller has its own cap only.
    static constexpr size_t MAX_QUEUED_BYTES_TOTAL = 16 * 1024 * 1024;
    static constexpr uint32_t BUFFER_SIZE = 2000;
    // How long an ended conversation waits for its last output to go out.
    static constexpr std::chrono::milliseconds DRAIN_LIMIT{2000};
    // Replies gathered before they are sent, at most.
    static constexpr size_t GATHER_BYTES = 16 * 1024;
    // Bytes the output thread writes in one go, at most.
    static constexpr size_t WRITE_BATCH_BYTES = 64 * 1024;
    // The waits between tries of a channel reopen that failed: the first,
    // doubled after each failure up to the last.
    static constexpr std::chrono::milliseconds CHANNEL_RETRY_FIRST{50};
    static constexpr std::chrono::milliseconds CHANNEL_RETRY_LAST{2000};
    // The wait after that many failed reopens of the channel in a row (at
    // least one).
    static std::chrono::milliseconds channelRetryWait(unsigned failures);

    // The server side of the channel of that base name (both segments are
    // created at once; the failure passes to the caller).
    SocketConsole(ConsoleManager* manager, PyxInterface* ownInterface, const char* channelName, bool plainText);
    // An accepted connection; the console owns the socket from here on.
    SocketConsole(ConsoleManager* manager, PyxInterface* ownInterface, boost::asio::ip::tcp::socket* socket,
                  bool plainText);
    // Call stop first.
    ~SocketConsole() override;

    // Starts the output thread, then the input thread; throws when a thread
    // cannot be made (stop then ends what did start).
    void start();
    // Ends the conversation, closes the transport and waits for both
    // threads. What the console holds (subscriptions, locks, held-back
    // lines, its login) goes in a last line through the manager's handler,
    // under the model lock, whatever the console was doing (see
    // Console::close). The manager's reaper calls it holding its
    // consolesMutex: consolesMutex, then the model lock, then queueMutex.
    void stop();
    bool isDead() const { return dead; }
    // Whether the conversation is ending (closed, cut off or dead).
    bool isClosing() const { return dead || finished; }
    // Whether the console had a login when its last line ended, or needs
    // none (a manager without security).
    bool hasLogin() const { return loginHeld; }
    // The peer's IP address (TCP; empty for the channel).
    const std::string& getPeerAddress() const { return peerAddress; }
    // When the console was built for its connection.
    std::chrono::steady_clock::time_point getOpenedAt() const { return openedAt; }
    // Closes the connection for a new one, from any thread. Nothing is
    // reported here: the manager counts these in a report of its own.
    void giveWay();

    // Queues a copy of the text for the output thread; from any thread.
    void outputString(const std::string& text);
    void callback(const PyxString& line) override;

    // Removes every BS (0x08) with the character in front of it.
    static void applyBackspaces(std::string& line);
    // The bytes all TCP consoles hold for their peers now.
    static size_t totalQueuedBytes();

private:
    class WebSocketPeer;
    class LinesAtHand;

    void inputThread();
    void outputThread();
    void readLines();
    void websocketConversation();
    // Channel console: drops what the gone peer left and reopens the channel,
    // trying again after a failure; false only once the console stops.
    bool recoverChannel();
    // With writeMutex held.
    void writeBytes(const std::string& bytes);
    std::string encode(const std::string& text) const;
    void handleLine(std::string& line);
    // Whether the line is a login that goes through the login throttle.
    bool isThrottledLogin(const std::string& line) const;
    // Runs the login through run when its address's turn has come, and
    // returns once its answer may go; false when the console stopped first
    // (run has then not run).
    template <class Run> bool throttleLogin(Run run);
    // The input thread's reply to a line (empty when the line answers
    // nothing at once), gathered to be sent with the others by flushReplies.
    void gatherReply(const std::string& text);
    // Whether the next line is already at hand and may join the replies
    // gathered so far.
    bool moreAtHand();
    void flushReplies();
    // With queueMutex held: the gathered replies join the queue's end.
    void queueGatheredLocked();
    // With queueMutex held (by lock): whether the console may hold that
    // many bytes more; if not, it is cut off. Past the total of all
    // consoles, the lock is let go while the consoles that hold the most
    // give way.
    bool holdLocked(size_t more, std::unique_lock<std::mutex>& lock);
    void giveUpOutput(const std::string& reason) override;
    // With queueMutex held: the total of all consoles follows this one's.
    void accountLocked();
    // With queueMutex held (the input thread): waits while the queue is past
    // half its cap; false when the peer took nothing for the stall time-out
    // (the connection is then closed).
    bool waitForRoomLocked(std::unique_lock<std::mutex>& lock);
    // Drops what the console holds and closes the transport; the reason
    // (empty: a connection that broke) is reported once the input ends.
    void cutOffLocked(const std::string& reason);
    void reportCutOff();
    // The input thread around the lines it handles: a console without a
    // login is idle from the end of its last line.
    void beginLines();
    void endLines();
    // With queueMutex held: the login as the last line left it; true when
    // the console has just lost its login.
    bool noteLoginLocked();
    // Before the replies go out: a peer that has read its login's answer
    // finds it held.
    void noteLogin();
    // With queueMutex held: when the output thread looks at idleness next
    // (none: never), and whether the console is idle past its limit.
    bool idleDeadlineLocked(std::chrono::steady_clock::time_point& deadline) const;
    void markDead();

    ConsoleManager* manager;
    std::mutex queueMutex;
    std::atomic<bool> dead{false};
    std::condition_variable queueCondition;
    std::unique_ptr<BoostSocketBase> transport;
    std::unique_ptr<PyxSocketStream> stream;
    std::list<std::string> outputQueue;
    size_t queuedBytes = 0;
    // Replies on their way straight to the transport: held all the same.
    size_t sendingBytes = 0;
    // What this console adds to the total of all consoles (TCP only).
    size_t countedBytes = 0;
    // Why the console was cut off, until reported.
    std::string cutReason;
    bool wasCutOff = false;
    // Without a login for loginIdleLimit (0: no limit) after lastLineAt, and
    // not handling a line, the console is idle.
    std::chrono::milliseconds loginIdleLimit{0};
    std::chrono::steady_clock::time_point lastLineAt;
    bool handlingLines = false;
    bool loggedIn = false;
    // loggedIn, for the manager's choice of a place to give up.
    std::atomic<bool> loginHeld{false};
    // Set once the console gave its place up to a new connection.
    std::atomic<bool> gaveWay{false};
    // Replies of the input thread not yet sent or queued (under queueMutex:
    // any other text queued first moves them to the queue, keeping order).
    std::string gathered;
    // Set while bytes go to the transport (output thread or a direct send).
    bool writing = false;
    // Bytes the transport has taken: the peer's progress.
    uint64_t bytesTaken = 0;
    std::unique_ptr<std::thread> inThread;
    std::unique_ptr<std::thread> outThread;
    bool plainText;
    std::atomic<int> websocketNew{0};
    bool channel;
    // The peer's IP address (TCP only): the key of its logins' throttle.
    std::string peerAddress;
    // The peer as the diagnostic output names it.
    std::string peerName;
    const std::chrono::steady_clock::time_point openedAt = std::chrono::steady_clock::now();
    // Set when the conversation is over (exit, stop, overflow): the output
    // thread writes what is queued and ends.
    std::atomic<bool> finished{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> outputEnded{false};
    // Held while bytes go to the transport (the output thread, and the input
    // thread's handshake bytes and channel recovery).
    std::mutex writeMutex;
};

} // namespace OV2

#endif
