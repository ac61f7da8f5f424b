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
// for sending fast. A peer that takes nothing for the stall time-out
// (PELKO_CONSOLE_STALL_MS) while its replies wait is cut off, and so is one
// whose asynchronous lines pass the cap.
//
// A "connect" line of a TCP console runs alone, when the manager's login
// throttle lets a login of the peer's address be checked; the reply to a
// refused one waits there too. Both waits are outside the model lock.
//
// A TCP console speaks plain text (a banner, then lines) or WebSocket. The
// channel console sends no banner and, when the channel stalls or its peer
// goes, reopens the channel for the next controller instead of ending.
class SocketConsole : public Console {
public:
    static constexpr const char* BANNER = "Rodevi Console\r\n";
    // Bytes the output queue may hold for a peer that does not read; past
    // them the connection is closed.
    static constexpr size_t MAX_QUEUED_BYTES = 1024 * 1024;
    static constexpr uint32_t BUFFER_SIZE = 2000;
    // How long an ended conversation waits for its last output to go out.
    static constexpr std::chrono::milliseconds DRAIN_LIMIT{2000};
    // Replies gathered before they are sent, at most.
    static constexpr size_t GATHER_BYTES = 16 * 1024;
    // Bytes the output thread writes in one go, at most.
    static constexpr size_t WRITE_BATCH_BYTES = 64 * 1024;

    // The server side of the channel of that base name (both segments are
    // created at once; the failure passes to the caller).
    SocketConsole(ConsoleManager* manager, PyxInterface* ownInterface, const char* channelName, bool plainText);
    // An accepted connection; the console owns the socket from here on.
    SocketConsole(ConsoleManager* manager, PyxInterface* ownInterface, boost::asio::ip::tcp::socket* socket,
                  bool plainText);
    // Call stop first.
    ~SocketConsole() override;

    void start();
    // Ends the conversation (its subscriptions and locks go), closes the
    // transport and waits for both threads.
    void stop();
    bool isDead() const { return dead; }

    // Queues a copy of the text for the output thread; from any thread.
    void outputString(const std::string& text);
    void callback(const PyxString& line) override;

    // Removes every BS (0x08) with the character in front of it.
    static void applyBackspaces(std::string& line);

private:
    class WebSocketPeer;
    class LinesAtHand;

    void inputThread();
    void outputThread();
    void readLines();
    void websocketConversation();
    // Channel console: drops what the gone peer left and reopens the channel.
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
    // With queueMutex held (the input thread): waits while the queue is past
    // half its cap; false when the peer took nothing for the stall time-out
    // (the connection is then closed).
    bool waitForRoomLocked(std::unique_lock<std::mutex>& lock);
    void cutOffLocked();
    void markDead();

    ConsoleManager* manager;
    std::mutex queueMutex;
    std::atomic<bool> dead{false};
    std::condition_variable queueCondition;
    std::unique_ptr<BoostSocketBase> transport;
    std::unique_ptr<PyxSocketStream> stream;
    std::list<std::string> outputQueue;
    size_t queuedBytes = 0;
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
