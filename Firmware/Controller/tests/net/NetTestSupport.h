#ifndef CONTROLLER_TESTS_NET_NETTESTSUPPORT_H
#define CONTROLLER_TESTS_NET_NETTESTSUPPORT_H

// Helpers of the network helper tests: a held TCP port, a loopback TCP peer
// with blocking reads and writes, and a capture of standard output.

#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "objects/ObjectOutput.h"
#include "tests/support/HeldPort.h"

namespace NetTest {

// Collects the framework's diagnostic lines while it lives.
class DiagnosticRecorder : public OV2::ObjectOutputHandler {
public:
    DiagnosticRecorder() { OV2::ObjectOutput::setHandler(this); }
    ~DiagnosticRecorder() override { OV2::ObjectOutput::setHandler(nullptr); }
    void handleText(OV2::ObjectOutputType, uint32_t, const std::string& text) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(text);
    }
    bool contains(const std::string& part)
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::size_t countContaining(const std::string& part)
    {
        std::lock_guard<std::mutex> guard(mutex);
        std::size_t found = 0;
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                ++found;
        return found;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

using ControllerTest::HeldPort;

// Takes the next peer of a listening acceptor into peer, waiting at most a
// minute: a test whose client never came (a check before it failed) gets an
// unconnected socket back, and the thread that waited ends.
inline void acceptWithin(boost::asio::ip::tcp::acceptor& acceptor, boost::asio::ip::tcp::socket& peer)
{
    pollfd waiting{acceptor.native_handle(), POLLIN, 0};
    if (::poll(&waiting, 1, 60000) == 1)
        acceptor.accept(peer);
}

// A listening socket on 127.0.0.1 and a free port; accept() takes one peer
// (bounded, as acceptWithin).
class LoopbackListener {
public:
    LoopbackListener() : acceptor(io, {boost::asio::ip::address_v4::loopback(), 0})
    {
        acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true));
    }
    unsigned short port() const { return acceptor.local_endpoint().port(); }
    std::unique_ptr<boost::asio::ip::tcp::socket> accept()
    {
        auto peer = std::make_unique<boost::asio::ip::tcp::socket>(io);
        acceptWithin(acceptor, *peer);
        return peer;
    }
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
};

inline void sendAll(boost::asio::ip::tcp::socket& socket, const std::string& bytes)
{
    boost::asio::write(socket, boost::asio::buffer(bytes));
}

// Reads exactly count bytes.
inline std::string readExactly(boost::asio::ip::tcp::socket& socket, std::size_t count)
{
    std::string bytes(count, '\0');
    boost::asio::read(socket, boost::asio::buffer(&bytes[0], count));
    return bytes;
}

// Reads until the peer closes; what came.
inline std::string readToEnd(boost::asio::ip::tcp::socket& socket)
{
    std::string all;
    char chunk[4096];
    boost::system::error_code error;
    for (;;) {
        const std::size_t count = socket.read_some(boost::asio::buffer(chunk), error);
        if (error)
            return all;
        all.append(chunk, count);
    }
}

// True when the peer ends the stream within the limit (what comes first is
// read and dropped).
inline bool endedByPeerWithin(boost::asio::ip::tcp::socket& socket, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char chunk[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{socket.native_handle(), POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return false;
        if (::recv(socket.native_handle(), chunk, sizeof chunk, 0) <= 0)
            return true;
    }
}

// Takes over standard output while it lives; writes from any thread are
// collected whole.
class StdoutCapture {
public:
    StdoutCapture() : previous(std::cout.rdbuf(&buffer)) {}
    ~StdoutCapture() { std::cout.rdbuf(previous); }
    std::string text() { return buffer.text(); }
    std::size_t count(const std::string& line)
    {
        const std::string all = text();
        std::size_t found = 0;
        for (std::size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + line.size()))
            ++found;
        return found;
    }

private:
    class LockedBuffer : public std::streambuf {
    public:
        std::string text()
        {
            std::lock_guard<std::mutex> guard(mutex);
            return collected;
        }

    protected:
        int_type overflow(int_type c) override
        {
            if (c != traits_type::eof()) {
                std::lock_guard<std::mutex> guard(mutex);
                collected.push_back(static_cast<char>(c));
            }
            return c;
        }
        std::streamsize xsputn(const char* data, std::streamsize size) override
        {
            std::lock_guard<std::mutex> guard(mutex);
            collected.append(data, static_cast<std::size_t>(size));
            return size;
        }

    private:
        std::mutex mutex;
        std::string collected;
    };

    LockedBuffer buffer;
    std::streambuf* previous;
};

} // namespace NetTest

#endif
