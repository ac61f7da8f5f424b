#include "transports/ConsoleManager.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <sys/socket.h>
#include <unordered_map>

#include "objects/ObjectOutput.h"
#include "security/SecurityManager.h"
#include "system/DescriptorLimit.h"
#include "threads/ThreadName.h"
#include "transports/SocketConsole.h"

namespace OV2 {

using boost::asio::ip::tcp;
using boost::asio::ip::udp;

namespace {

// How long the listen thread rests after a failed accept (for instance when
// the process is out of descriptors) before it accepts again.
constexpr std::chrono::milliseconds ACCEPT_RETRY_DELAY(50);
// The report of connections closed past their address's stale ones names
// the cap.
static_assert(ConsoleManager::MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS == 8, "TRIMMED names the cap");
// Free ports tried when the caller leaves the choice to us and the UDP side
// of a port TCP was given is taken.
constexpr int PORT_ATTEMPTS = 20;

void report(const std::string& text) { ObjectOutput::handleText(ObjectOutputType::App, 0, "Console manager: " + text); }

template <class Body> bool runGuarded(const char* where, Body body)
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        report(std::string(where) + ": " + e.what());
    } catch (...) {
        report(std::string(where) + ": unknown exception");
    }
    return false;
}

// The commands whose effect would outlive the datagram on the shared UDP
// console, or run one sender's lines under another's login.
bool refusedOverUdp(const std::string& word)
{
    static const char* const refused[] = {"pause", "play", "lock", "unlock", "sub", "subt", "unsub", "asyncget"};
    for (const char* candidate : refused) {
        if (word == candidate)
            return true;
    }
    return false;
}

} // namespace

bool ConsoleManager::isLoginLine(const std::string& line)
{
    if (line.find(Console::loginString) == std::string::npos)
        return false; // the usual line: not tokenised twice
    const PyxString text(line);
    std::vector<ConsoleString> tokens;
    Console::tokenise(text, tokens);
    return !tokens.empty() && tokens[0] == Console::loginString;
}

unsigned ConsoleManager::delayBound(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return DEFAULT_DELAY_BOUND_MS;
    // Longer than the largest bound's digits, leading zeros apart: larger.
    const size_t digits = text.size() - std::min(text.find_first_not_of('0'), text.size());
    if (digits > 10)
        return MAX_DELAY_BOUND_MS;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    return static_cast<unsigned>(std::min<unsigned long long>(value, MAX_DELAY_BOUND_MS));
}

// One received datagram while its lines run, across its delays.
struct ConsoleManager::Datagram {
    explicit Datagram(boost::asio::io_context& service) : timer(service) {}
    std::string request;
    std::string reply;
    udp::endpoint sender;
    boost::asio::steady_timer timer;
    uint16_t session = 0;
    // The address whose one datagram in its logins this is; empty when it
    // is not.
    std::string loginAddress;
    // Its place in the line of its address's logins, while it waits there.
    LoginThrottle::Ticket ticket;
    // Set while its timer runs; woken when its login's turn came first.
    bool held = false;
    bool woken = false;
};

ConsoleManager::ConsoleManager(boost::asio::io_context& acceptorService_, LineHandler lineHandler_,
                               PyxInterface* interface_, int port, bool plainText_, SecurityManager* security,
                               BatchHandler batchHandler_)
    : lineHandler(std::move(lineHandler_)), batchHandler(std::move(batchHandler_)), plainText(plainText_),
      acceptorService(acceptorService_),
      refusals(
          [this](unsigned count) {
              report(std::to_string(count) + " console connections refused: " + std::to_string(connectionLimit) +
                     " are open, the bound");
          },
          CONNECTION_REPORT_PERIOD),
      gaveWay([](unsigned count) { report(std::to_string(count) + " " + GAVE_WAY); }, CONNECTION_REPORT_PERIOD),
      trimmed([](unsigned count) { report(std::to_string(count) + " " + TRIMMED); }, CONNECTION_REPORT_PERIOD),
      interface(interface_), udpBuffer(UDP_BUFFER_SIZE + 1), udpConsole(interface_, false),
      random([] { return static_cast<unsigned>(std::rand()); })
{
    // A write to a connection its peer has closed must fail, not end the
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    // Every connection takes a descriptor: the bound stays below the
    // process's limit, raised where the host allows, so a connection past
    // the bound can still be accepted and told so.
    const unsigned long descriptors = Platform::raiseDescriptorLimit(MAX_CONSOLE_CONNECTIONS + RESERVED_DESCRIPTORS);
    if (descriptors < MAX_CONSOLE_CONNECTIONS + RESERVED_DESCRIPTORS) {
        connectionLimit = descriptors > RESERVED_DESCRIPTORS ? descriptors - RESERVED_DESCRIPTORS : 1;
        report("at most " + std::to_string(connectionLimit) + " console connections: the process may open " +
               std::to_string(descriptors) + " descriptors");
    }
    securityManager = security;
    if (security != nullptr)
        udpConsole.enableSecurity(security);

    for (int attempt = 0;; ++attempt) {
        acceptor = std::make_unique<tcp::acceptor>(acceptorService);
        acceptor->open(tcp::v4());
        // A quick restart must bind again while old connections linger.
        acceptor->set_option(tcp::acceptor::reuse_address(true));
        acceptor->bind(tcp::endpoint(tcp::v4(), static_cast<unsigned short>(port)));
        boundPort = acceptor->local_endpoint().port();
        udpSocket = std::make_unique<udp::socket>(udpService);
        udpSocket->open(udp::v4());
        boost::system::error_code error;
        udpSocket->bind(udp::endpoint(udp::v4(), static_cast<unsigned short>(boundPort)), error);
        if (!error)
            break;
        if (port != 0 || attempt + 1 >= PORT_ATTEMPTS)
            throw boost::system::system_error(error);
        acceptor.reset();
        udpSocket.reset();
    }
    acceptor->listen(LISTEN_BACKLOG);

    deadConsoleThreadHandle = std::make_unique<std::thread>(&ConsoleManager::deadConsoleThread, this);
    builderThreadHandle = std::make_unique<std::thread>(&ConsoleManager::builderThread, this);
    listenThreadHandle = std::make_unique<std::thread>(&ConsoleManager::listenThread, this);
    discoveryThreadHandle = std::make_unique<std::thread>(&ConsoleManager::discoveryThread, this);
}

ConsoleManager::~ConsoleManager()
{
    {
        std::lock_guard<std::mutex> lock(consolesMutex);
        stopping = true;
        // Wakes the blocked accept; the acceptor is closed once it returned.
        ::shutdown(acceptor->native_handle(), SHUT_RDWR);
        udpService.stop();
    }
    {
        std::lock_guard<std::mutex> lock(signalMutex);
        ++deadSignals;
    }
    deadCondition.notify_all();
    acceptedCondition.notify_all();
    deadConsoleThreadHandle->join();
    listenThreadHandle->join();
    {
        std::lock_guard<std::mutex> lock(acceptedMutex);
        accepted.clear();
    }
    acceptedCondition.notify_all();
    builderThreadHandle->join();
    discoveryThreadHandle->join();
    for (SocketConsole* console : consoles) {
        console->stop();
        delete console;
    }
    consoles.clear();
    boost::system::error_code ignored;
    acceptor->close(ignored);
    udpSocket->close(ignored);
}

void ConsoleManager::enableSecurity(SecurityManager* manager)
{
    securityManager = manager;
    // The UDP console belongs to the discovery thread.
    boost::asio::post(udpService, [this, manager] { udpConsole.enableSecurity(manager); });
}

void ConsoleManager::addInterface(PyxInterface* added)
{
    std::lock_guard<std::mutex> lock(consolesMutex);
    for (SocketConsole* console : consoles)
        console->addInterface(added);
    if (std::find(addedInterfaces.begin(), addedInterfaces.end(), added) == addedInterfaces.end())
        addedInterfaces.push_back(added);
}

void ConsoleManager::removeInterface(PyxInterface* removed)
{
    std::lock_guard<std::mutex> lock(consolesMutex);
    for (SocketConsole* console : consoles)
        console->removeInterface(removed);
    const auto it = std::find(addedInterfaces.begin(), addedInterfaces.end(), removed);
    if (it != addedInterfaces.end())
        addedInterfaces.erase(it);
}

void ConsoleManager::setMultiDevice(bool multi)
{
    std::lock_guard<std::mutex> lock(consolesMutex);
    for (SocketConsole* console : consoles) {
        console->setMultiDevice(multi);
        for (PyxInterface* added : addedInterfaces)
            console->addInterface(added);
    }
    multiDevice = multi;
}

size_t ConsoleManager::getConsoleCount()
{
    std::lock_guard<std::mutex> lock(consolesMutex);
    return consoles.size();
}

size_t ConsoleManager::getHeldConnections()
{
    std::lock_guard<std::mutex> lock(acceptedMutex);
    return heldConnections;
}

void ConsoleManager::setReportPeriod(std::chrono::milliseconds period)
{
    std::lock_guard<std::mutex> lock(consolesMutex);
    for (CountedReport* each : {&refusals, &gaveWay, &trimmed})
        each->setPeriod(period);
}

void ConsoleManager::setRandomSource(RandomSource source)
{
    boost::asio::post(udpService, [this, source] { random = source; });
}

void ConsoleManager::runLine(Console* console, std::string* line) { lineHandler(console, line); }

void ConsoleManager::runLines(Console* console, LineBatch& lines)
{
    if (batchHandler) {
        batchHandler(console, lines);
        return;
    }
    std::string line;
    while (lines.next(line)) {
        lineHandler(console, &line);
        lines.answer(line);
    }
}

void ConsoleManager::signalDead()
{
    {
        std::lock_guard<std::mutex> lock(signalMutex);
        ++deadSignals;
    }
    deadCondition.notify_one();
}

// --- TCP -------------------------------------------------------------------------------

void ConsoleManager::listenThread()
{
    Platform::nameThread("console-listen");
    // A failed accept, an option that cannot be set or a console that
    // cannot be built is reported; the service goes on.
    bool lastFailed = false;
    while (!stopping) {
        bool failed = false;
        if (!runGuarded("listen", [&] { failed = !acceptQueued(lastFailed); }))
            failed = true;
        lastFailed = failed;
        if (failed && !stopping)
            std::this_thread::sleep_for(ACCEPT_RETRY_DELAY);
    }
}

size_t ConsoleManager::roomToAccept()
{
    std::unique_lock<std::mutex> lock(acceptedMutex);
    const auto room = [this] {
        const size_t most = connectionLimit + MAX_ACCEPTED_AHEAD;
        return heldConnections < most ? most - heldConnections : 0;
    };
    // The builder and the reaper wake it as they close connections.
    acceptedCondition.wait_for(lock, ACCEPT_RETRY_DELAY, [&] { return stopping || room() > 0; });
    return room();
}

void ConsoleManager::holdConnectionsLocked(size_t count) { heldConnections += count; }

void ConsoleManager::releaseConnections(size_t count)
{
    if (count == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(acceptedMutex);
        heldConnections -= std::min(count, heldConnections);
    }
    acceptedCondition.notify_all();
}

bool ConsoleManager::acceptQueued(bool& lastFailed)
{
    const size_t room = roomToAccept();
    if (room == 0)
        return true;
    auto socket = std::make_unique<tcp::socket>(acceptorService);
    boost::system::error_code error;
    acceptor->accept(*socket, error);
    if (stopping)
        return true;
    if (error) {
        // Reported once per run of failures, not once per retry.
        if (!lastFailed)
            report("accept failed: " + error.message() + "; retrying");
        return false;
    }
    // Whatever else the kernel holds is taken at once, without building a
    // console in between: the backlog then has room again when a burst's
    // connections that found it full try again.
    std::vector<std::unique_ptr<tcp::socket>> batch;
    batch.push_back(std::move(socket));
    acceptor->non_blocking(true, error);
    while (!error && batch.size() < room) {
        auto next = std::make_unique<tcp::socket>(acceptorService);
        acceptor->accept(*next, error);
        if (!error)
            batch.push_back(std::move(next));
    }
    boost::system::error_code ignored;
    acceptor->non_blocking(false, ignored);
    {
        // Only this thread adds to the count, so the batch stays within the
        // room it was taken for.
        std::lock_guard<std::mutex> lock(acceptedMutex);
        holdConnectionsLocked(batch.size());
        for (auto& taken : batch)
            accepted.push_back(std::move(taken));
    }
    acceptedCondition.notify_all();
    return true;
}

void ConsoleManager::builderThread()
{
    Platform::nameThread("console-build");
    // When the connections are tended next (only this thread changes it).
    Clock::time_point due = Clock::time_point::max();
    for (;;) {
        std::vector<std::unique_ptr<tcp::socket>> batch;
        {
            std::unique_lock<std::mutex> lock(acceptedMutex);
            const auto woken = [this] { return stopping || !accepted.empty(); };
            if (due == Clock::time_point::max())
                acceptedCondition.wait(lock, woken);
            else
                acceptedCondition.wait_until(lock, due, woken);
            if (stopping)
                return;
            batch.swap(accepted);
        }
        // What does not become a listed console (refused, or lost to an
        // error) is closed here and leaves the count; a listed one leaves it
        // when the reaper has deleted it.
        const size_t inBatch = batch.size();
        size_t listed = 0;
        runGuarded("listen", [&] {
            for (auto& taken : batch) {
                boost::system::error_code error;
                taken->set_option(tcp::no_delay(true), error);
                if (error)
                    report("TCP_NODELAY failed: " + error.message());
            }
            std::lock_guard<std::mutex> lock(consolesMutex);
            for (auto& taken : batch) {
                if (stopping)
                    return;
                if (takeConnection(std::move(taken)))
                    ++listed;
            }
            const auto now = Clock::now();
            if (now >= tendDue)
                tendDue = tendLocked(now);
            due = tendDue;
        });
        batch.clear();
        releaseConnections(inBatch - listed);
    }
}

bool ConsoleManager::makeRoomLocked(const std::string& address, Clock::time_point now, size_t& heldOfAddress)
{
    size_t open = 0;
    size_t ofAddress = 0;
    heldOfAddress = 0;
    size_t closing = 0;
    SocketConsole* oldest = nullptr;
    SocketConsole* oldestOfAddress = nullptr;
    // Younger connections may still be on their way to a login: they count
    // against the bound alone.
    const auto staleBefore = now - loginGrace.load();
    // In order of connection: the first found is the one that waited longest.
    for (SocketConsole* console : consoles) {
        if (console->isClosing()) {
            ++closing;
            continue;
        }
        ++open;
        if (console->hasLogin())
            continue;
        if (console->getPeerAddress() == address)
            ++heldOfAddress;
        if (console->getOpenedAt() > staleBefore)
            continue;
        if (oldest == nullptr)
            oldest = console;
        if (console->getPeerAddress() == address) {
            ++ofAddress;
            if (oldestOfAddress == nullptr)
                oldestOfAddress = console;
        }
    }
    const bool guessing = loginThrottle.isHeldBack(address);
    if (closing >= (guessing ? 1 : 2) * MAX_CONNECTIONS_GIVING_WAY)
        return open < connectionLimit && ofAddress < MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS;
    SocketConsole* givingWay = nullptr;
    if (ofAddress >= MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS)
        givingWay = oldestOfAddress;
    else if (open < connectionLimit)
        return true;
    else if (guessing)
        givingWay = oldestOfAddress; // only a place of its own
    else
        givingWay = oldest != nullptr ? oldest : oldestOfTheAddressHoldingMostLocked(address, now);
    if (givingWay == nullptr)
        return false;
    givingWay->giveWay();
    gaveWay.add(now);
    return true;
}

SocketConsole* ConsoleManager::oldestOfTheAddressHoldingMostLocked(const std::string& address, Clock::time_point now)
{
    struct Held {
        size_t count = 0;
        SocketConsole* oldest = nullptr;
        // Where its oldest stands in the list: of two addresses that hold as
        // many, the one whose oldest waited longer gives way.
        size_t rank = 0;
    };
    std::map<std::string, Held> held;
    size_t rank = 0;
    for (SocketConsole* console : consoles) {
        ++rank;
        if (console->isClosing() || console->hasLogin())
            continue;
        Held& of = held[console->getPeerAddress()];
        if (of.count++ == 0) {
            of.oldest = console;
            of.rank = rank;
        }
    }
    const auto own = held.find(address);
    const size_t ownCount = own == held.end() ? 0 : own->second.count;
    const auto lately = now - loginGrace.load();
    const Held* most = nullptr;
    for (const auto& [peer, of] : held) {
        // Clients of one address that connected together, as many as an
        // address may keep stale, and have had nothing refused or closed
        // without a login since, keep their places: a flood that keeps its
        // count up connects again.
        if (of.count <= MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS && !cameToNothing.contains(peer, lately))
            continue;
        if (most == nullptr || of.count > most->count || (of.count == most->count && of.rank < most->rank))
            most = &of;
    }
    // Only an address that holds two or more, and more than the new
    // connection's own, gives way, so never the new connection's own: the
    // new connections of an address that holds every place are refused
    // (clients of it that connected together keep their places until they
    // log in). And never the one connection of an address: a flood from as
    // many addresses as there are places, one connection each, looks like
    // that many right clients on their way to a login, and taking the oldest
    // of them for each newcomer would let a fast enough flood close every
    // right client before its login; their places change hands only once
    // they are stale.
    return most != nullptr && most->count >= MIN_HELD_TO_GIVE_WAY && most->count > ownCount ? most->oldest : nullptr;
}

ConsoleManager::Clock::time_point ConsoleManager::tendLocked(Clock::time_point now)
{
    const auto grace = loginGrace.load();
    const auto staleBefore = now - grace;
    auto next = Clock::time_point::max();
    // The connections without a login of each address, and those of them
    // that are stale; then, in order of connection, the oldest stale ones of
    // an address past its cap give way. Only an address that holds more than
    // its cap is tended again as its younger ones get stale.
    struct Held {
        size_t all = 0;
        size_t stale = 0;
        Clock::time_point firstYoung = Clock::time_point::max();
    };
    std::unordered_map<std::string, Held> held;
    for (SocketConsole* console : consoles) {
        if (console->isClosing() || console->hasLogin())
            continue;
        Held& of = held[console->getPeerAddress()];
        ++of.all;
        if (console->getOpenedAt() <= staleBefore)
            ++of.stale;
        else if (of.firstYoung == Clock::time_point::max())
            of.firstYoung = console->getOpenedAt();
    }
    for (const auto& entry : held) {
        if (entry.second.all > MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS &&
            entry.second.firstYoung != Clock::time_point::max())
            next = std::min(next, entry.second.firstYoung + grace);
    }
    unsigned closed = 0;
    for (SocketConsole* console : consoles) {
        if (console->isClosing() || console->hasLogin() || console->getOpenedAt() > staleBefore)
            continue;
        size_t& count = held[console->getPeerAddress()].stale;
        if (count <= MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS)
            continue;
        --count;
        console->giveWay();
        ++closed;
    }
    if (closed > 0)
        trimmed.add(now, closed);
    for (CountedReport* each : {&refusals, &gaveWay, &trimmed}) {
        each->flushIfDue(now);
        next = std::min(next, each->pendingUntil());
    }
    return next;
}

void ConsoleManager::noteCameToNothingLocked(const std::string& address, Clock::time_point now)
{
    cameToNothing.note(address, now, now - loginGrace.load());
}

bool ConsoleManager::takeConnection(std::unique_ptr<tcp::socket> socket)
{
    boost::system::error_code error;
    const auto peer = socket->remote_endpoint(error);
    const std::string address = error ? std::string("?") : peer.address().to_string();
    const auto now = Clock::now();
    size_t held = 0;
    const bool room = makeRoomLocked(address, now, held);
    tendDue = std::min(tendDue, gaveWay.pendingUntil());
    if (!room) {
        refuseConnection(*socket);
        refusals.add(now);
        tendDue = std::min(tendDue, refusals.pendingUntil());
        noteCameToNothingLocked(address, now);
        return false;
    }
    auto console = std::make_unique<SocketConsole>(this, interface, socket.release(), plainText);
    console->setMultiDevice(multiDevice);
    if (SecurityManager* security = securityManager)
        console->enableSecurity(security);
    for (PyxInterface* added : addedInterfaces)
        console->addInterface(added);
    consoles.push_back(console.get());
    try {
        console->start();
    } catch (const std::exception& e) {
        abandonLocked(std::move(console), e.what());
        return false;
    } catch (...) {
        abandonLocked(std::move(console), "unknown exception");
        return false;
    }
    // Past its address's cap once stale, unless it logs in first: tended
    // then. The address's older ones that pass it came with a time of their
    // own.
    if (held >= MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS)
        tendDue = std::min(tendDue, console->getOpenedAt() + loginGrace.load());
    console.release();
    return true;
}

void ConsoleManager::abandonLocked(std::unique_ptr<SocketConsole> console, const std::string& why)
{
    // Off the list before it closes: the reaper never sees it, so its place
    // and descriptor leave the count once, with the builder's refused ones.
    consoles.erase(std::find(consoles.begin(), consoles.end(), console.get()));
    report("a console could not start (" + why + "); its connection is closed");
    console->stop();
}

void ConsoleManager::refuseConnection(tcp::socket& socket)
{
    // A new connection has room for one line; one that has not is closed
    // all the same, without waiting for it.
    const std::string line = TOO_MANY_CONNECTIONS;
    (void)::send(socket.native_handle(), line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    boost::system::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    socket.close(ignored);
}

void ConsoleManager::deadConsoleThread()
{
    Platform::nameThread("console-reaper");
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(signalMutex);
            deadCondition.wait(lock, [this] { return deadSignals != 0; });
            deadSignals = 0;
        }
        if (stopping)
            return;
        runGuarded("reaper", [this] { reapDeadConsoles(); });
    }
}

void ConsoleManager::reapDeadConsoles()
{
    std::lock_guard<std::mutex> lock(consolesMutex);
    for (auto it = consoles.begin(); it != consoles.end();) {
        if (!(*it)->isDead()) {
            ++it;
            continue;
        }
        SocketConsole* console = *it;
        it = consoles.erase(it);
        if (!console->hasLogin())
            noteCameToNothingLocked(console->getPeerAddress(), Clock::now());
        console->stop();
        delete console;
        releaseConnections(1);
    }
}

// --- UDP -------------------------------------------------------------------------------

void ConsoleManager::discoveryThread()
{
    Platform::nameThread("console-find");
    boost::asio::post(udpService, [this] { startReceive(); });
    while (!stopping) {
        // A handler that throws is reported; the service goes on with the
        // next datagram.
        runGuarded("UDP", [this] { udpService.run(); });
        if (stopping || udpService.stopped())
            break;
    }
}

void ConsoleManager::startReceive()
{
    if (stopping)
        return;
    udpSocket->async_receive_from(
        boost::asio::buffer(udpBuffer), udpSender,
        [this](const boost::system::error_code& error, size_t count) { handle_udp_receive(error, count); });
}

void ConsoleManager::handle_udp_receive(const boost::system::error_code& error, size_t count)
{
    if (stopping || error == boost::asio::error::operation_aborted)
        return;
    // Whatever happens to this datagram, the next one is received.
    struct Restart {
        ConsoleManager* manager;
        ~Restart() { manager->startReceive(); }
    } restart{this};
    if (error || count == 0)
        return;
    auto datagram = std::make_shared<Datagram>(udpService);
    datagram->sender = udpSender;
    if (count > UDP_BUFFER_SIZE) {
        // Cut, its last line would run with part of its text.
        std::ostringstream message;
        message << "error datagram longer than " << UDP_BUFFER_SIZE << " bytes\n";
        datagram->reply = message.str();
        sendReply(datagram);
        return;
    }
    datagram->request.assign(udpBuffer.data(), count);
    handle_udp_message(datagram);
}

void ConsoleManager::handle_udp_message(const std::shared_ptr<Datagram>& datagram)
{
    if (stopping)
        return;
    std::string& request = datagram->request;
    size_t position = 0;
    while (position < request.size()) {
        const size_t start = position;
        size_t end = request.find('\n', position);
        const size_t next = end == std::string::npos ? request.size() : end + 1;
        if (end == std::string::npos)
            end = request.size();
        const std::string line = request.substr(position, end - position);
        position = next;
        if (line.empty())
            continue;
        std::vector<ConsoleString> tokens;
        const PyxString text(line);
        Console::tokenise(text, tokens);
        PyxString word;
        if (!tokens.empty())
            tokens[0].getString(word);
        if (word == "delay") {
            if (tokens.size() < 2)
                continue;
            PyxString boundText;
            tokens[1].getString(boundText);
            const unsigned bound = delayBound(boundText);
            // A bound of 0 waits no time.
            const unsigned waitMs = bound == 0 ? 0 : random() % bound;
            request.erase(0, position);
            // A datagram waiting on its delay lets another of its address log in.
            leaveLogins(*datagram);
            holdDatagram(datagram, LoginThrottle::Clock::now() + std::chrono::milliseconds(waitMs));
            return;
        }
        if (word == Console::loginString && securityManager.load() != nullptr) {
            const std::string address = datagram->sender.address().to_string();
            if (datagram->loginAddress.empty()) {
                // One datagram of an address waits for its logins' turns at a
                // time; one that would queue behind it is dropped, so the
                // guesses of a sender that has gone do not keep the address's
                // logins waiting.
                if (!udpLoginAddresses.insert(address).second) {
                    dropDatagram(*datagram);
                    return;
                }
                datagram->loginAddress = address;
            }
            LoginThrottle::Clock::time_point retryAt;
            std::string key;
            const std::weak_ptr<Datagram> waiting = datagram;
            const auto wake = [this, waiting] {
                boost::asio::post(udpService, [waiting] {
                    const std::shared_ptr<Datagram> turn = waiting.lock();
                    if (turn && turn->held) {
                        turn->woken = true;
                        turn->timer.cancel();
                    }
                });
            };
            if (!loginThrottle.tryBegin(address, datagram->ticket, wake, retryAt, key)) {
                // Not this address's turn yet: the login line runs later.
                request.erase(0, start);
                holdDatagram(datagram, retryAt);
                return;
            }
            runUdpLine(*datagram, line, word);
            const auto answerAt = loginThrottle.end(key, datagram->session == 0);
            if (answerAt > LoginThrottle::Clock::now()) {
                request.erase(0, position);
                holdDatagram(datagram, answerAt);
                return;
            }
            continue;
        }
        runUdpLine(*datagram, line, word);
    }
    sendReply(datagram);
}

void ConsoleManager::holdDatagram(const std::shared_ptr<Datagram>& datagram, LoginThrottle::Clock::time_point until)
{
    const size_t bytes = datagram->request.capacity() + datagram->reply.capacity() + WAITING_DATAGRAM_OVERHEAD;
    const std::string address = datagram->sender.address().to_string();
    Share& share = waitingShares[address];
    if (waitingDatagrams >= MAX_WAITING_DATAGRAMS || bytes > MAX_WAITING_BYTES - waitingBytes ||
        share.datagrams >= MAX_WAITING_DATAGRAMS_PER_ADDRESS || bytes > MAX_WAITING_BYTES_PER_ADDRESS - share.bytes) {
        if (share.datagrams == 0)
            waitingShares.erase(address);
        dropDatagram(*datagram);
        return;
    }
    ++waitingDatagrams;
    waitingBytes += bytes;
    ++share.datagrams;
    share.bytes += bytes;
    datagram->held = true;
    datagram->timer.expires_at(until);
    datagram->timer.async_wait([this, datagram, bytes, address](const boost::system::error_code& error) {
        --waitingDatagrams;
        waitingBytes -= bytes;
        Share& own = waitingShares[address];
        --own.datagrams;
        own.bytes -= bytes;
        if (own.datagrams == 0)
            waitingShares.erase(address);
        datagram->held = false;
        // Cancelled only when its login's turn came.
        const bool woken = datagram->woken;
        datagram->woken = false;
        if (!error || woken)
            handle_udp_message(datagram);
    });
}

void ConsoleManager::dropDatagram(Datagram& datagram)
{
    // Its remaining lines do not run and nothing is sent.
    noteDroppedDatagram();
    leaveLogins(datagram);
    endDatagramLogin(datagram);
}

void ConsoleManager::leaveLogins(Datagram& datagram)
{
    loginThrottle.leave(datagram.ticket);
    if (datagram.loginAddress.empty())
        return;
    udpLoginAddresses.erase(datagram.loginAddress);
    datagram.loginAddress.clear();
}

void ConsoleManager::noteDroppedDatagram()
{
    ++droppedDatagrams;
    if (dropReportArmed)
        return;
    dropReportArmed = true;
    dropReportTimer.expires_at(std::max(LoginThrottle::Clock::now(), lastDropReport + DROP_REPORT_PERIOD));
    dropReportTimer.async_wait([this](const boost::system::error_code& error) {
        dropReportArmed = false;
        if (error)
            return;
        lastDropReport = LoginThrottle::Clock::now();
        report(std::to_string(droppedDatagrams) + " UDP datagrams dropped: too many wait on a delay or a login");
        droppedDatagrams = 0;
    });
}

void ConsoleManager::runUdpLine(Datagram& datagram, const std::string& line, const std::string& word)
{
    if (refusedOverUdp(word)) {
        datagram.reply += "error " + word + " is not available over UDP\n";
        return;
    }
    // The datagram's own login, whatever other datagrams did in between.
    if (securityManager.load() != nullptr)
        udpConsole.setSessionId(datagram.session);
    std::string reply = line + "\n";
    const bool ran = runGuarded("UDP line", [&] { lineHandler(&udpConsole, &reply); });
    datagram.reply += ran ? reply : std::string("error \n");
    if (securityManager.load() != nullptr)
        datagram.session = udpConsole.getSessionId();
}

void ConsoleManager::sendReply(const std::shared_ptr<Datagram>& datagram)
{
    auto bytes = std::make_shared<std::string>(std::move(datagram->reply));
    udpSocket->async_send_to(boost::asio::buffer(*bytes), datagram->sender,
                             [bytes](const boost::system::error_code&, size_t) {});
    leaveLogins(*datagram);
    endDatagramLogin(*datagram);
}

void ConsoleManager::endDatagramLogin(Datagram& datagram)
{
    // The datagram's login ends with its reply. The log-out goes through the
    // line handler like every login, so it is serialised with them: a
    // "connect" first logs the console's session out, and one that names no
    // user leaves it without a login. It is the manager's own refused login,
    // so it does not go through the login throttle.
    if (securityManager.load() != nullptr && datagram.session != 0) {
        udpConsole.setSessionId(datagram.session);
        datagram.session = 0;
        std::string logout = "connect \"\" \"\"\n";
        runGuarded("UDP logout", [&] { lineHandler(&udpConsole, &logout); });
        udpConsole.setSessionId(0);
    }
}

} // namespace OV2
