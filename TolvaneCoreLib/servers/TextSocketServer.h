#ifndef TOLVANE_TEXTSOCKETSERVER_H
#define TOLVANE_TEXTSOCKETSERVER_H

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "servers/ICommandProcessor.h"
#include "servers/SocketServer.h"

// The line server: each client gets a command processor from the factory;
// every line the client sends goes to it, and its replies, greeting, farewell
// and asynchronous messages go back as lines ended by CR LF.
class TextSocketServer : public SocketServer {
public:
    using ProcessorFactory = std::function<std::shared_ptr<ICommandProcessor>()>;

    // A client whose line grows past this many bytes (its line feed included)
    // is closed.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;
    // A client that lets more than this many bytes of output pile up unsent
    // is closed, so a client that stops reading cannot exhaust memory.
    static constexpr std::size_t kMaxQueuedOutput = 4 * 1024 * 1024;

    class TextClientConnection : public SocketServer::ClientConnection, public IAsyncMessageSender {
    public:
        TextClientConnection(TextSocketServer* server, std::shared_ptr<ICommandProcessor> processor,
                             boost::asio::ip::tcp::socket* socket);
        ~TextClientConnection() override;

        // Sends the text's non-empty lines, each followed by CR LF, as one
        // write; text after the last line feed is not sent.
        void outputString(const std::string& text);
        void SendAsyncMessage(const std::string& text) override { outputString(text); }

    protected:
        void inputThread() override;
        void outputThread() override;
        void OnStarted() override;
        void OnStopping() override;

    private:
        bool readLine(std::string& line);

        std::list<std::string> outputQueue;
        std::size_t queuedBytes = 0;
        std::shared_ptr<ICommandProcessor> processor;
        // Bytes received after the last line feed: the start of the next line.
        std::string received;
    };

    // The factory must not be empty.
    TextSocketServer(ProcessorFactory processorFactory, int32_t port);
    ~TextSocketServer() override;

protected:
    ClientConnection* CreateClientConnection(boost::asio::ip::tcp::socket* socket) override;

private:
    ProcessorFactory processorFactory;
};

#endif
