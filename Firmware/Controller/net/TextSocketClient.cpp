/*
 * Runs one TCP connection with a blocking receive thread beside the callers' threads. Open and
 * Wait_Open both go through connect, which starts the thread; the thread cuts received bytes into
 * lines and passes them to the listener. Write sends from the calling thread under a mutex that
 * Close also takes before it frees the socket. A joinable receive thread is what marks the client
 * as opened, even after its loop has ended.
 */
#include "net/TextSocketClient.h"

#include <sys/socket.h>

#include <boost/asio/steady_timer.hpp>
#include <csignal>
#include <exception>

#include "net/TextLineBuffer.h"
#include "objects/ObjectOutput.h"
#include "servers/SocketException.h"
#include "threads/ThreadName.h"

using boost::asio::ip::tcp;

namespace {

// Called from the destructor and the receive thread, where an escaping exception would end the
// program, so a failure of the output itself is swallowed.
void report(const std::string& text) noexcept
{
    try {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, "Text socket client: " + text);
    } catch (...) {
        // Nothing is left to report with.
    }
}

} // namespace

TextSocketClient::TextSocketClient()
{
    // Process-wide: without it, a send on a connection the peer has closed could kill the process
    // instead of returning an error.
    std::signal(SIGPIPE, SIG_IGN);
    tcpSocket = std::make_unique<tcp::socket>(ioService);
    socket = std::make_unique<QbBoostSocket>(tcpSocket.get());
}

TextSocketClient::~TextSocketClient()
{
    try {
        Close();
    } catch (const std::exception& error) {
        report(error.what());
    }
}

void TextSocketClient::SetListener(ITextPortListener* newListener) { listener = newListener; }

// Parses digits only, with no name lookup; both callers do this before touching the socket, so a
// bad address changes nothing.
tcp::endpoint TextSocketClient::endpointOf(const char* host, unsigned int port)
{
    return tcp::endpoint(boost::asio::ip::make_address(host), static_cast<unsigned short>(port));
}

bool TextSocketClient::Open(const char* host, unsigned int port)
{
    const tcp::endpoint endpoint = endpointOf(host, port);
    return connect(endpoint, std::nullopt);
}

bool TextSocketClient::connect(const tcp::endpoint& endpoint, std::optional<std::chrono::milliseconds> limit)
{
    // Closed for good, or connected already (one receive thread per client).
    if (!tcpSocket || receiveThread.joinable())
        return false;
    connected = false;
    boost::system::error_code error;
    // A socket left open by a failed attempt is closed first; connecting opens it afresh.
    if (tcpSocket->is_open())
        tcpSocket->close(error);
    if (!limit) {
        tcpSocket->connect(endpoint, error);
    } else {
        // The attempt ends at the limit: closing the socket aborts the connect.
        boost::asio::steady_timer timer(ioService);
        timer.expires_after(*limit);
        timer.async_wait([this](const boost::system::error_code& timerError) {
            boost::system::error_code ignored;
            if (!timerError)
                tcpSocket->close(ignored);
        });
        // Cancelling the timer lets run() return as soon as the connect ends; the cancelled wait
        // reports an error, so its handler leaves the socket open.
        tcpSocket->async_connect(endpoint, [&error, &timer](const boost::system::error_code& connectError) {
            error = connectError;
            timer.cancel();
        });
        // A finished run() leaves the context stopped, and without the restart a second attempt
        // would return at once.
        ioService.restart();
        ioService.run();
    }
    // The timer may fire just as the connect succeeds, leaving no error but a closed socket, hence
    // the second test.
    if (error || !tcpSocket->is_open())
        return false;
    connected = true;
    tcpSocket->set_option(tcp::no_delay(true));
    receiveThread = std::thread(&TextSocketClient::AsyncThread, this);
    return true;
}

bool TextSocketClient::Wait_Open(const char* host, unsigned int port, int timeout)
{
    const tcp::endpoint endpoint = endpointOf(host, port);
    // Every attempt costs its full time, so retries never spin.
    const std::chrono::milliseconds attemptTime(timeout < 1 ? 1 : timeout);
    for (;;) {
        if (!tcpSocket)
            return false;
        if (receiveThread.joinable())
            return true;
        const auto started = std::chrono::steady_clock::now();
        const bool opened = connect(endpoint, attemptTime);
        // With a timeout of 500, an attempt refused after 20 ms sleeps the other 480; a successful
        // one also waits out its time.
        std::this_thread::sleep_until(started + attemptTime);
        if (opened)
            return true;
        boost::system::error_code error;
        if (tcpSocket->is_open())
            tcpSocket->close(error);
        if (error)
            throw boost::system::system_error(error, "close");
    }
}

void TextSocketClient::AsyncThread()
{
    Platform::nameThread("text-client");
    Junctra::TextLineBuffer lines(kMaxLineLength);
    char buffer[4096];
    try {
        for (;;) {
            const int count = socket->blockingRead(buffer, sizeof buffer);
            lines.append(buffer, static_cast<std::size_t>(count));
            std::string line;
            // One read may hold several lines, or only part of one, which stays in the buffer for
            // the next read.
            while (lines.takeLine(line))
                OnDataReceived(line);
            // takeLine also returns false for a line over the cap, so the two cases are told apart
            // here. The socket is only shut down; freeing it stays with Close.
            if (lines.overflow()) {
                report("received line too long, connection closed");
                ::shutdown(tcpSocket->native_handle(), SHUT_RDWR);
                return;
            }
        }
    } catch (const SocketException&) {
        // The server closed the connection, or Close shut it down.
    } catch (const std::exception& error) {
        report(error.what());
    }
}

void TextSocketClient::OnDataReceived(const std::string& line)
{
    // One load serves both the null test and the call, so a concurrent SetListener cannot put a
    // null between them.
    ITextPortListener* current = listener;
    if (current == nullptr)
        return;
    // A failing listener costs its line, not the connection.
    try {
        current->OnDataReceived(line);
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("unknown exception");
    }
}

void TextSocketClient::Write(const std::string& text)
{
    // Held through the send, so lines from several threads do not mix and Close cannot free the
    // socket midway.
    std::lock_guard<std::mutex> guard(writeMutex);
    if (!tcpSocket || !tcpSocket->is_open())
        return;
    // "a" and "a\n" both go out as "a\r\n", and an empty text as a bare "\r\n".
    std::string framed = text;
    const std::size_t size = framed.size();
    if (size >= 2 && framed[size - 2] == '\r' && framed[size - 1] == '\n') {
        // Sent as it is.
    } else if (size >= 1 && framed[size - 1] == '\n') {
        framed.insert(size - 1, 1, '\r');
    } else {
        framed += "\r\n";
    }
    socket->blockingWrite(framed.data(), static_cast<uint32_t>(framed.size()));
}

void TextSocketClient::Close()
{
    if (!tcpSocket)
        return;
    // Shutting down wakes the receive thread's read and a blocked Write.
    if (tcpSocket->is_open())
        ::shutdown(tcpSocket->native_handle(), SHUT_RDWR);
    if (receiveThread.joinable()) {
        // A thread cannot join itself. It stays joinable, so a later Close from another thread
        // finishes the work.
        if (receiveThread.get_id() == std::this_thread::get_id())
            return;
        receiveThread.join();
    }
    boost::system::error_code error;
    {
        // Taken only after the shutdown: a Write blocked in its send holds this mutex until the
        // shutdown releases it.
        std::lock_guard<std::mutex> guard(writeMutex);
        if (tcpSocket->is_open())
            tcpSocket->close(error);
        // The wrapper was built on tcpSocket's raw pointer, so it goes first.
        socket.reset();
        tcpSocket.reset();
    }
    connected = false;
    // Thrown last, when everything is already freed; another Close then returns at once.
    if (error)
        throw boost::system::system_error(error, "close");
}
