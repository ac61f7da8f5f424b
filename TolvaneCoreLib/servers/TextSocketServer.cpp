#include "servers/TextSocketServer.h"

#include <stdexcept>
#include <utility>

#include "objects/ObjectOutput.h"
#include "servers/GuardedThread.h"
#include "servers/SocketException.h"

using boost::asio::ip::tcp;

namespace {

constexpr char kBackspace = 0x08;
constexpr std::size_t kReadChunk = 1024;

void reportServerError(const std::string& text) { OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, text); }

// The command as the client meant it: a backspace takes back the byte before it.
std::string editLine(const std::string& raw)
{
    std::string command;
    command.reserve(raw.size());
    for (const char c : raw) {
        if (c != kBackspace)
            command.push_back(c);
        else if (!command.empty())
            command.pop_back();
    }
    return command;
}

// Every non-empty line followed by CR LF; text after the last line feed is dropped.
std::string frameLines(const std::string& text)
{
    std::string framed;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        if (end > start) {
            framed.append(text, start, end - start);
            framed += "\r\n";
        }
        start = end + 1;
    }
    return framed;
}

} // namespace

TextSocketServer::TextSocketServer(ProcessorFactory factory, int32_t serverPort)
    : SocketServer(serverPort), processorFactory(std::move(factory))
{
    if (!processorFactory)
        throw std::invalid_argument("TextSocketServer needs a processor factory");
}

TextSocketServer::~TextSocketServer() { Stop(); }

SocketServer::ClientConnection* TextSocketServer::CreateClientConnection(tcp::socket* socket)
{
    std::shared_ptr<ICommandProcessor> processor = processorFactory();
    if (!processor)
        return nullptr;
    return new TextClientConnection(this, std::move(processor), socket);
}

TextSocketServer::TextClientConnection::TextClientConnection(TextSocketServer* owner,
                                                             std::shared_ptr<ICommandProcessor> clientProcessor,
                                                             tcp::socket* accepted)
    : ClientConnection(owner, accepted), processor(std::move(clientProcessor))
{
    processor->SetAsyncMessageSender(this);
}

TextSocketServer::TextClientConnection::~TextClientConnection()
{
    // The processor may outlive the connection; it must not send to it any more.
    runGuarded("client release", [this] { processor->SetAsyncMessageSender(nullptr); });
}

void TextSocketServer::TextClientConnection::OnStarted() { outputString(processor->OnStarted()); }

void TextSocketServer::TextClientConnection::OnStopping() { outputString(processor->OnStopping()); }

void TextSocketServer::TextClientConnection::outputString(const std::string& text)
{
    std::string framed = frameLines(text);
    if (framed.empty())
        return;
    bool overflow = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (dead)
            return;
        if (queuedBytes + framed.size() > kMaxQueuedOutput) {
            overflow = true;
            abortLocked();
        } else {
            queuedBytes += framed.size();
            outputQueue.push_back(std::move(framed));
        }
    }
    condition.notify_all();
    if (overflow) {
        reportServerError("line server: a client stopped reading its output; connection closed");
        wakeReaper();
    }
}

bool TextSocketServer::TextClientConnection::readLine(std::string& line)
{
    char chunk[kReadChunk];
    for (;;) {
        const std::size_t end = received.find('\n');
        if (end != std::string::npos) {
            if (end + 1 > kMaxLineLength)
                return false;
            line.assign(received, 0, end + 1);
            received.erase(0, end + 1);
            return true;
        }
        if (received.size() >= kMaxLineLength)
            return false;
        const int count = socket.blockingRead(chunk, sizeof chunk);
        received.append(chunk, static_cast<std::size_t>(count));
    }
}

void TextSocketServer::TextClientConnection::inputThread()
{
    try {
        std::string line;
        while (processor->isOpen()) {
            if (!readLine(line)) {
                reportServerError("line server: a client line is longer than 65536 bytes; connection closed");
                return;
            }
            outputString(processor->ProcessCommand(editLine(line)));
        }
    } catch (const SocketException&) {
        // The client has gone: the normal end of a connection.
    }
}

void TextSocketServer::TextClientConnection::outputThread()
{
    std::unique_lock<std::mutex> lock(mutex);
    try {
        for (;;) {
            // Tested before every entry, also between entries while the queue
            // drains: what is still queued when the processor has closed
            // (the reply of the line that closed it among it) is not sent.
            if (!processor->isOpen() || dead)
                return;
            if (!outputQueue.empty()) {
                const std::string entry = std::move(outputQueue.front());
                outputQueue.pop_front();
                queuedBytes -= entry.size();
                lock.unlock();
                socket.blockingWrite(entry.data(), static_cast<uint32_t>(entry.size()));
                lock.lock();
                continue;
            }
            condition.wait(lock, [this] { return dead || !outputQueue.empty(); });
        }
    } catch (const SocketException&) {
        // The client has gone; the input thread ends the connection.
    }
}
