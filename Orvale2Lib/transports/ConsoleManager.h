#ifndef OV2_CONSOLEMANAGER_H
#define OV2_CONSOLEMANAGER_H

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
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

#include "console/Console.h"
#include "transports/CountedReport.h"
#include "transports/LoginThrottle.h"
#include "transports/RecentAddresses.h"

namespace OV2 {

class PyxInterface;
class SecurityManager;
class SocketConsole;

// Serves the model's text console on the network: one socket console per
// accepted TCP connection, reaped when its conversation ends, and the lines
// of UDP datagrams on the same port number, run on a console of the
// manager's own and answered in one datagram to their sender.
//
// Every UDP datagram starts without a login; a "connect" line logs in for
// the rest of that datagram only. Because every sender shares the one UDP
// console, the commands that would let one sender's state outlive its
// datagram (pause, play, lock, unlock and the subscription commands) are
// refused there.
//
// TCP connections are at most MAX_CONSOLE_CONNECTIONS (fewer when the
// process may not open the descriptors for them). A connection that has
// waited LOGIN_GRACE for a login is stale, and an address keeps at most
// MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS stale ones: past them its oldest
// are closed as they get stale, and a new connection of an address that
// holds that many takes the place of its oldest. At the bound a new
// connection takes the place of the oldest stale connection (of its own
// address only, when that address is guessing); when none is stale, the
// place of the oldest connection without a login of the address that holds
// the most of them among those whose connections came to nothing lately
// (one refused, or closed without a login, within the grace) or that hold
// more than MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS, if that is another
// address and it holds MIN_HELD_TO_GIVE_WAY or more, and more than the new
// connection's own. When there is none to take, the new connection is
// answered with an error line and closed.
//
// So a younger connection without a login counts against the bound alone:
// its own address's new connections never take its place, and clients of
// one address that connect together, up to the cap, keep their places
// until they log in, whatever other addresses do, unless a connection of
// their address came to nothing lately; an address that keeps its
// connections younger than the grace by connecting again still gives way
// to one that holds fewer. The
// one connection of an address keeps its place until its grace ends: a
// flood from as many addresses as places, one connection each, cannot be
// told from right clients, and its places change hands only once they are
// stale.
//
// The connections closed for new ones, or past an address's stale ones,
// and the refused ones are reported counted, in one line per
// CONNECTION_REPORT_PERIOD at most each, so that a flood does not fill the
// log.
//
// The descriptors of the connections (taken, being built, listed, closing
// and not yet reaped, a refused one until it is closed) are counted in one
// place, which the listen thread, the builder and the reaper all go
// through: they never pass the bound and MAX_ACCEPTED_AHEAD, and a
// connection past them waits in the backlog.
//
// What a client can make the manager hold is bounded: datagrams that wait
// (on a "delay" line or for a login's turn) are bounded in number and bytes,
// those of one sender address to a small share of that, and one that would
// pass a bound is dropped where it stands; a delay lasts at most
// MAX_DELAY_BOUND_MS. The logins of one peer address, over TCP and UDP
// together, go through one LoginThrottle, and one datagram of an address at
// a time may wait for them.
class ConsoleManager {
public:
    // Runs one line on the console and replaces the text with the reply
    // (possibly empty). It serialises all lines of all consoles.
    using LineHandler = std::function<void(Console*, std::string*)>;
    // The lines a console already has at hand: next gives them in turn
    // (false once none is left at hand), answer takes each one's reply
    // (possibly empty) before the next is asked for.
    class LineBatch {
    public:
        virtual bool next(std::string& line) = 0;
        virtual void answer(const std::string& reply) = 0;

    protected:
        ~LineBatch() = default;
    };
    // Runs a batch as the line handler runs each of its lines, in one turn
    // of the handler's serialisation: consoles that send lines fast then do
    // not hand the model lock to one another at every line.
    using BatchHandler = std::function<void(Console*, LineBatch&)>;
    // Source of the random waits of "delay" lines.
    using RandomSource = std::function<unsigned()>;
    using Clock = std::chrono::steady_clock;

    static constexpr size_t UDP_BUFFER_SIZE = 2000;
    static constexpr unsigned DEFAULT_DELAY_BOUND_MS = 1000;
    static constexpr int LISTEN_BACKLOG = 128;
    // TCP console connections at once, at most: well above the controller's
    // one and the few hundred a unit serves, and each costs two threads.
    static constexpr size_t MAX_CONSOLE_CONNECTIONS = 1000;
    // Stale connections of one peer address, at most: past them the
    // address's oldest ones are closed, their logins waiting in its line
    // with them. Its logins are checked one at a time, a wait apart after a
    // refusal, so more would guess no faster; eight keep a right login
    // behind its own address's stale guesses within 4.5 s, and 125
    // addresses are needed to fill the bound. Only stale connections count
    // against it, so the unit's controller (from 127.0.0.1) and clients of
    // one address that log in at once are never refused for this cap.
    static constexpr size_t MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS = 8;
    // How long a connection may wait for its login before it counts against
    // its address's cap and may give its place up to any new connection: a
    // few times the time from the banner to a login's answer on a loaded
    // machine. Younger, it gives its place up only as one of the address that
    // holds the most connections without a login of those whose connections
    // came to nothing within this time, and never as its address's only one.
    static constexpr std::chrono::milliseconds LOGIN_GRACE{5000};
    // Connections without a login an address must hold, at the least, to
    // give one of them up before the grace: one would be a right client on
    // its way to a login.
    static constexpr size_t MIN_HELD_TO_GIVE_WAY = 2;
    // Connections closing (for whatever reason) that may still wait for the
    // reaper while new ones take places; while that many or more are
    // closing, no place changes hands for a new connection of a guessing
    // address, and while twice as many are, for none: a new connection then
    // gets in only where a place is free and its address holds fewer than
    // its cap of stale ones. A guessing address (one whose refused login
    // holds its logins back) takes no place of another address's connection
    // at all, only one of its own stale ones, so that guessers that connect
    // again as fast as they can do not keep every place changing hands, and
    // a right user gets in at once.
    static constexpr size_t MAX_CONNECTIONS_GIVING_WAY = 32;
    // The listen thread only takes connections; the consoles are built on a
    // thread of their own. So the backlog is emptied as fast as the system
    // hands connections over, and a burst past it finds room at its next
    // try. The connections held (see heldConnections) stay within the bound
    // and this many of the reserved descriptors.
    static constexpr size_t MAX_ACCEPTED_AHEAD = 64;
    // What the reports of connections closed without a login say after
    // their count: closed for new ones, and past their address's stale ones.
    static constexpr const char* GAVE_WAY =
        "console connections closed: no login, and new connections took their places";
    static constexpr const char* TRIMMED =
        "console connections closed: no login, and their address held more than 8 stale ones";
    // Descriptors left to the rest of the program (files, the DSP link, the
    // other servers) when the descriptor limit bounds the connections.
    static constexpr unsigned long RESERVED_DESCRIPTORS = 128;
    // The line a connection past the bound receives before it is closed.
    static constexpr const char* TOO_MANY_CONNECTIONS = "error too many console connections\n";
    // Datagrams waiting at once, at most, and the bytes they may hold
    // (their remaining lines, their replies so far and
    // WAITING_DATAGRAM_OVERHEAD each).
    static constexpr size_t MAX_WAITING_DATAGRAMS = 64;
    static constexpr size_t MAX_WAITING_BYTES = 256 * 1024;
    static constexpr size_t WAITING_DATAGRAM_OVERHEAD = 512;
    // What the datagrams of one sender address may hold of those: an eighth,
    // so that one sender cannot take every slot from the others.
    static constexpr size_t MAX_WAITING_DATAGRAMS_PER_ADDRESS = MAX_WAITING_DATAGRAMS / 8;
    static constexpr size_t MAX_WAITING_BYTES_PER_ADDRESS = MAX_WAITING_BYTES / 8;
    // The largest bound a "delay" line may give its random wait; a larger
    // one is taken as this.
    static constexpr unsigned MAX_DELAY_BOUND_MS = 60000;
    // The least time between two refused logins of one peer address.
    static constexpr std::chrono::milliseconds LOGIN_WAIT{500};
    // Dropped datagrams are reported in one line per this time at most.
    static constexpr std::chrono::seconds DROP_REPORT_PERIOD{1};
    // Refused connections, and those closed without a login (each kind on
    // its own): the first at once, then one line per this time at most,
    // with the count since.
    static constexpr std::chrono::seconds CONNECTION_REPORT_PERIOD{10};
    // Addresses whose connections came to nothing lately, followed at once,
    // at most (as many as the login throttle follows).
    static constexpr size_t MAX_RECENT_ADDRESSES = LoginThrottle::MAX_ADDRESSES;

    // Whether the line's command word is "connect".
    static bool isLoginLine(const std::string& line);

    // The bound of a "delay" line: its number when it reads as an unsigned
    // decimal number, at most MAX_DELAY_BOUND_MS; else DEFAULT_DELAY_BOUND_MS.
    static unsigned delayBound(const std::string& text);

    // Binds TCP and UDP on the port (0: a free port, the same number for
    // both; see getPort) and starts the threads. security, when given, is in
    // place before the first connection is accepted. Throws the system error
    // when the port cannot be bound.
    // batchHandler, when given, runs the lines a socket console has at hand;
    // without it each of them goes through lineHandler.
    ConsoleManager(boost::asio::io_context& acceptorService, LineHandler lineHandler, PyxInterface* interface, int port,
                   bool plainText, SecurityManager* security = nullptr, BatchHandler batchHandler = nullptr);
    ConsoleManager(const ConsoleManager&) = delete;
    ConsoleManager& operator=(const ConsoleManager&) = delete;
    // Closes every console connection and ends all threads.
    virtual ~ConsoleManager();

    void enableSecurity(SecurityManager* manager);
    void addInterface(PyxInterface* interface);
    void removeInterface(PyxInterface* interface);
    void setMultiDevice(bool multiDevice);

    // The port number TCP and UDP are bound to.
    int getPort() const { return boundPort; }
    // TCP consoles listed now.
    size_t getConsoleCount();
    // For tests: the descriptors of connections the manager holds now.
    size_t getHeldConnections();
    // For tests: another bound on TCP consoles than MAX_CONSOLE_CONNECTIONS
    // (or what the descriptor limit leaves room for).
    void setConnectionLimit(size_t limit) { connectionLimit = limit; }
    size_t getConnectionLimit() const { return connectionLimit; }
    void setRandomSource(RandomSource source);
    // For tests: another wait between refused logins.
    void setLoginWait(std::chrono::milliseconds wait) { loginThrottle.setWait(wait); }
    // For tests: another LOGIN_GRACE.
    void setLoginGrace(std::chrono::milliseconds grace) { loginGrace = grace; }
    // For tests: another CONNECTION_REPORT_PERIOD.
    void setReportPeriod(std::chrono::milliseconds period);
    LoginThrottle& getLoginThrottle() { return loginThrottle; }

    // What a socket console needs of its manager: its lines run through the
    // handler, and its end is signalled (without the manager's lock).
    void runLine(Console* console, std::string* line);
    void runLines(Console* console, LineBatch& lines);
    void signalDead();

private:
    struct Datagram;

    void listenThread();
    void deadConsoleThread();
    void discoveryThread();
    // Takes the connections queued now, as many as there is room for.
    bool acceptQueued(bool& lastFailed);
    // How many connections may be taken now; waits a moment when none.
    size_t roomToAccept();
    // The connections taken join the count (with acceptedMutex held), and
    // those closed leave it.
    void holdConnectionsLocked(size_t count);
    void releaseConnections(size_t count);
    void builderThread();
    // With consolesMutex held: makes room for a connection of the address
    // (closing a stale connection when the address or the bound is full, or
    // at the bound one of the address holding the most without a login);
    // false when there is none to close. heldOfAddress: the connections
    // without a login the address holds now (stale or not).
    bool makeRoomLocked(const std::string& address, Clock::time_point now, size_t& heldOfAddress);
    // With consolesMutex held: the oldest open connection without a login of
    // the address that holds the most of them among those whose connections
    // came to nothing lately or that hold more than the cap (of two that
    // hold as many, the one whose oldest came first), when that holds
    // MIN_HELD_TO_GIVE_WAY or more and more than this address (so it is
    // another one); else none.
    SocketConsole* oldestOfTheAddressHoldingMostLocked(const std::string& address, Clock::time_point now);
    // With consolesMutex held: closes the oldest stale connections of each
    // address past its cap, and reports what is due. Returns when it is due
    // again: the next moment a connection gets stale, or a report is due.
    Clock::time_point tendLocked(Clock::time_point now);
    // With consolesMutex held: a connection of the address came to nothing
    // (refused, or closed without a login).
    void noteCameToNothingLocked(const std::string& address, Clock::time_point now);
    // Lists a console for the connection, or refuses it (false). A console
    // that cannot start is closed at once, not listed (false as well).
    bool takeConnection(std::unique_ptr<boost::asio::ip::tcp::socket> socket);
    // With consolesMutex held: takes the listed console that could not start
    // off the list, reports why, stops it (what of it did start) and
    // deletes it, which closes its connection.
    void abandonLocked(std::unique_ptr<SocketConsole> console, const std::string& why);
    // Answers a connection past the bound with the error line and closes it.
    void refuseConnection(boost::asio::ip::tcp::socket& socket);
    void reapDeadConsoles();
    void startReceive();
    void handle_udp_receive(const boost::system::error_code& error, size_t count);
    void handle_udp_message(const std::shared_ptr<Datagram>& datagram);
    void runUdpLine(Datagram& datagram, const std::string& line, const std::string& word);
    // Resumes the datagram's remaining lines at the time, or drops it when
    // the waiting datagrams are at their bounds.
    void holdDatagram(const std::shared_ptr<Datagram>& datagram, LoginThrottle::Clock::time_point until);
    // Drops the datagram where it stands (nothing is sent), counted.
    void dropDatagram(Datagram& datagram);
    void noteDroppedDatagram();
    void leaveLogins(Datagram& datagram);
    void sendReply(const std::shared_ptr<Datagram>& datagram);
    // Logs the datagram's login out, as after its reply.
    void endDatagramLogin(Datagram& datagram);

    LineHandler lineHandler;
    BatchHandler batchHandler;
    std::atomic<bool> stopping{false};
    bool plainText;
    boost::asio::io_context& acceptorService;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor;
    boost::asio::io_context udpService;
    std::unique_ptr<boost::asio::ip::udp::socket> udpSocket;
    int boundPort = 0;
    std::unique_ptr<std::thread> listenThreadHandle;
    std::unique_ptr<std::thread> builderThreadHandle;
    // Connections the listen thread took, for the builder, oldest first.
    std::mutex acceptedMutex;
    std::condition_variable acceptedCondition;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> accepted;
    // The descriptors of connections the manager holds: taken by the listen
    // thread and not yet closed (waiting in accepted, being built, listed,
    // closing and not yet reaped); guarded by acceptedMutex.
    size_t heldConnections = 0;
    std::unique_ptr<std::thread> deadConsoleThreadHandle;
    std::unique_ptr<std::thread> discoveryThreadHandle;
    std::mutex consolesMutex;
    std::vector<SocketConsole*> consoles;
    std::atomic<size_t> connectionLimit{MAX_CONSOLE_CONNECTIONS};
    std::atomic<std::chrono::milliseconds> loginGrace{LOGIN_GRACE};
    // Guarded by consolesMutex: the reports of refused connections and of
    // those closed without a login, the addresses whose connections came to
    // nothing lately, and when the builder tends the connections next.
    CountedReport refusals;
    CountedReport gaveWay;
    CountedReport trimmed;
    RecentAddresses cameToNothing{MAX_RECENT_ADDRESSES};
    Clock::time_point tendDue = Clock::time_point::max();
    // Consoles signal their end here, never under consolesMutex (the reaper
    // holds that while it joins their threads); the count makes a signal
    // raised while the reaper is busy wake it again.
    std::mutex signalMutex;
    std::condition_variable deadCondition;
    unsigned deadSignals = 0;
    PyxInterface* interface;
    bool multiDevice = false;
    std::atomic<SecurityManager*> securityManager{nullptr};
    std::vector<PyxInterface*> addedInterfaces;
    std::vector<char> udpBuffer;
    boost::asio::ip::udp::endpoint udpSender;
    Console udpConsole;
    RandomSource random;
    LoginThrottle loginThrottle{LOGIN_WAIT};
    // Of the discovery thread only.
    size_t waitingDatagrams = 0;
    // What the waiting datagrams of each sender address hold (addresses
    // with none are not listed).
    struct Share {
        size_t datagrams = 0;
        size_t bytes = 0;
    };
    std::map<std::string, Share> waitingShares;
    // Addresses with a datagram in its logins (at most MAX_WAITING_DATAGRAMS
    // and the one running).
    std::set<std::string> udpLoginAddresses;
    size_t waitingBytes = 0;
    unsigned droppedDatagrams = 0;
    bool dropReportArmed = false;
    LoginThrottle::Clock::time_point lastDropReport;
    boost::asio::steady_timer dropReportTimer{udpService};
};

} // namespace OV2

#endif
