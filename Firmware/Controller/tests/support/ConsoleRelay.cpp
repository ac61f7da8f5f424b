/*
 * Relays a loopback TCP console: acceptLoop takes a controller's connection, opens a matching one
 * to the model's port and starts two pump threads, one for each direction. The pumps cut the bytes
 * into lines to record them, and the model's direction can also keep lines back in held until
 * releaseModelLines sends them on. Test threads and pumps share the records, the hold and the
 * pairs under mutex. Where toController is needed as well, it is taken first.
 */
#include "tests/support/ConsoleRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "tests/support/FakeModelConsole.h"

namespace ControllerTest {

// Both sockets of one relayed connection. The list of pairs and the two pump threads share
// ownership, so the descriptors close when the last of them lets go, not while a pump still uses
// them. The relay's mutex guards both partial lines.
struct ConsoleRelay::Pair {
    int controller = -1;
    int model = -1;
    std::string partial;      // the controller's line not yet ended
    std::string modelPartial; // the model's line not yet ended
    ~Pair()
    {
        if (controller >= 0)
            ::close(controller);
        if (model >= 0)
            ::close(model);
    }
    // Wakes a pump blocked in recv on either socket, yet keeps the descriptor numbers taken until
    // the destructor, so no new socket can get a number that a pump still reads from.
    void shutdown()
    {
        ::shutdown(controller, SHUT_RDWR);
        ::shutdown(model, SHUT_RDWR);
    }
};

ConsoleRelay::ConsoleRelay(int modelPort) : targetPort(modelPort)
{
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0)
        throw std::runtime_error("console relay: no socket");
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so the kernel picks a free one; getsockname then writes it back into
    // address for listenPort.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        throw std::runtime_error("console relay: cannot listen");
    }
    listenPort = ntohs(address.sin_port);
    acceptThread = std::thread([this] { acceptLoop(); });
}

ConsoleRelay::~ConsoleRelay()
{
    stopping = true;
    ::shutdown(listener, SHUT_RDWR);
    // The accept thread ends first, so no pair or pump is added while the steps below walk the two
    // lists.
    acceptThread.join();
    ::close(listener);
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (const auto& pair : pairs)
            pair->shutdown();
    }
    // Joined without mutex: a pump locks it for the bytes it reads and could never finish if it
    // were held here.
    for (std::thread& t : pumps)
        t.join();
}

void ConsoleRelay::acceptLoop()
{
    while (!stopping) {
        // The 100 ms limit brings the loop back to the stopping test even when no controller
        // connects.
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        const int controller = ::accept(listener, nullptr, nullptr);
        if (controller < 0)
            continue;
        auto pair = std::make_shared<Pair>();
        pair->controller = controller;
        pair->model = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in model{};
        model.sin_family = AF_INET;
        model.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        model.sin_port = htons(static_cast<uint16_t>(targetPort));
        // At this point pair has a single owner, so going round the loop closes both descriptors.
        if (::connect(pair->model, reinterpret_cast<sockaddr*>(&model), sizeof model) != 0)
            continue; // the controller sees its connection end and tries again
        std::lock_guard<std::mutex> guard(mutex);
        pairs.push_back(pair);
        pumps.emplace_back([this, pair] { pump(pair, true); });
        pumps.emplace_back([this, pair] { pump(pair, false); });
    }
}

// Carries one direction until recv or a send fails, then shuts the pair down, which ends the
// opposite pump too.
void ConsoleRelay::pump(const std::shared_ptr<Pair>& pair, bool fromController)
{
    const int from = fromController ? pair->controller : pair->model;
    const int to = fromController ? pair->model : pair->controller;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        if (fromController) {
            // The line is recorded before the bytes are forwarded, so a test that sees the model
            // react to a line already finds it in received.
            std::lock_guard<std::mutex> guard(mutex);
            pair->partial.append(buffer, static_cast<std::size_t>(got));
            std::size_t end;
            // A chunk need not end with a line: "ge" followed by "t a\nsub" records "get a\n" and
            // leaves "sub" in partial for the next chunk.
            while ((end = pair->partial.find('\n')) != std::string::npos) {
                received.push_back(pair->partial.substr(0, end + 1));
                pair->partial.erase(0, end + 1);
            }
        } else {
            // Stays locked through sendAll, while mutex is let go before it: a controller that
            // reads slowly delays sends to it, but not the recording or a test's queries.
            std::lock_guard<std::mutex> sending(toController);
            std::string out;
            {
                std::lock_guard<std::mutex> guard(mutex);
                pair->modelPartial.append(buffer, static_cast<std::size_t>(got));
                std::size_t end;
                while ((end = pair->modelPartial.find('\n')) != std::string::npos) {
                    std::string line = pair->modelPartial.substr(0, end + 1);
                    if (!watchedText.empty() && line.find(watchedText) != std::string::npos)
                        reported.push_back(line);
                    // With the text "b" and the lines a, b, c, holdAll passes a and keeps b and c,
                    // because holding stays set after b. Without holdAll only b is kept, and a and
                    // c pass.
                    if (!holdText.empty() && ((holding && holdAll) || line.find(holdText) != std::string::npos)) {
                        holding = true;
                        held += line;
                    } else {
                        out += line;
                    }
                    pair->modelPartial.erase(0, end + 1);
                }
                // Without a hold the bytes pass as they came, a line's start
                // included.
                if (holdText.empty()) {
                    out += pair->modelPartial;
                    pair->modelPartial.clear();
                }
            }
            if (!sendAll(to, out))
                break;
            continue;
        }
        if (!sendAll(to, std::string(buffer, static_cast<std::size_t>(got))))
            break;
    }
    pair->shutdown();
}

// send may take fewer bytes than offered, so the loop goes on from sent. MSG_NOSIGNAL turns a
// closed peer into an error return instead of a SIGPIPE, which would end the process. Empty bytes,
// as when a chunk's lines are all held, count as success.
bool ConsoleRelay::sendAll(int to, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(to, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void ConsoleRelay::holdModelLinesFrom(const std::string& text)
{
    std::lock_guard<std::mutex> guard(mutex);
    holdText = text;
    holdAll = true;
}

void ConsoleRelay::holdModelLinesWith(const std::string& text)
{
    std::lock_guard<std::mutex> guard(mutex);
    holdText = text;
    holdAll = false;
}

void ConsoleRelay::releaseModelLines()
{
    std::lock_guard<std::mutex> sending(toController);
    std::string out;
    int to = -1;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // The kept lines are taken and the hold is ended under one lock, so a line is judged
        // either before the release and kept, or after it and passed.
        out.swap(held);
        holding = false;
        holdText.clear();
        if (!pairs.empty()) {
            // The start of a line that came meanwhile goes on too.
            out += pairs.back()->modelPartial;
            pairs.back()->modelPartial.clear();
            to = pairs.back()->controller;
        }
    }
    if (to >= 0)
        sendAll(to, out);
}

bool ConsoleRelay::holdingModelLines()
{
    std::lock_guard<std::mutex> guard(mutex);
    return holding;
}

std::string ConsoleRelay::describe()
{
    std::lock_guard<std::mutex> guard(mutex);
    std::ostringstream out;
    out << "console relay: " << pairs.size() << " connections relayed; ";
    if (holdText.empty())
        out << "no hold";
    else
        out << "hold on the model's lines " << (holdAll ? "from the first with \"" : "with \"") << holdText << "\""
            << (holdAll ? " on" : "");
    // Kept lines carry their line feeds, so counting the feeds counts the lines.
    const auto keptLines = std::count(held.begin(), held.end(), '\n');
    out << "; " << (keptLines > 0 ? std::to_string(keptLines) + " model lines kept back" : "no model line kept back");
    out << "; " << received.size() << " controller lines";
    constexpr std::size_t kShown = 5;
    if (!received.empty())
        out << ", the last:";
    // Shows at most the last five: with 7 lines i starts at 2. Each recorded line ends in a line
    // feed, so size() - 1 is never below zero and cuts just that feed.
    for (std::size_t i = received.size() > kShown ? received.size() - kShown : 0; i < received.size(); ++i)
        out << "\n  " << received[i].substr(0, received[i].size() - 1);
    return out.str();
}

std::vector<std::string> ConsoleRelay::lines()
{
    std::lock_guard<std::mutex> guard(mutex);
    return received;
}

std::vector<std::string> ConsoleRelay::linesWith(const std::string& text)
{
    std::vector<std::string> found;
    // Searches the copy that lines() returns. Locking mutex here as well would deadlock, since
    // lines() locks it itself.
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

void ConsoleRelay::clearLines()
{
    std::lock_guard<std::mutex> guard(mutex);
    received.clear();
}

bool ConsoleRelay::waitForLine(const std::string& line, std::chrono::milliseconds limit)
{
    // The lock is taken anew for each try, so the pumps can record between tries. The comparison
    // is exact, so the text needs its line feed.
    return eventually(
        [&] {
            std::lock_guard<std::mutex> guard(mutex);
            return std::find(received.begin(), received.end(), line) != received.end();
        },
        limit);
}

void ConsoleRelay::watchModelLines(const std::string& text)
{
    std::lock_guard<std::mutex> guard(mutex);
    watchedText = text;
}

std::vector<std::string> ConsoleRelay::modelLines()
{
    std::lock_guard<std::mutex> guard(mutex);
    return reported;
}

} // namespace ControllerTest
