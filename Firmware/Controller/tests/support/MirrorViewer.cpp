/*
 * Connects to a TCP port on the loopback address, rebuilds fixed-size LCD frames from the byte
 * stream and tests them by the text they show. open() must succeed before frames can be read.
 * next() is the one reader of the socket, and both settle() and frameWhere() go through it, so the
 * partial buffer, the counters and the last frame stay in step. A silence and an ended connection
 * both give no frame; endReason tells them apart.
 */
#include "tests/support/MirrorViewer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include "fonts/Fonts.h"

namespace ControllerTest {

MirrorViewer::~MirrorViewer()
{
    if (socket >= 0)
        ::close(socket);
}

void MirrorViewer::close()
{
    // The leading :: reaches the system call, since the plain name would find this member.
    if (socket >= 0)
        ::close(socket);
    socket = -1;
    have = 0;
}

bool MirrorViewer::open(std::chrono::seconds limit)
{
    close();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Asked anew on each try, as the port may become known only while this loop runs.
        const int port = mirrorPort();
        if (port <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const auto quiet = std::chrono::duration_cast<std::chrono::microseconds>(quietSpell).count();
            // Whole seconds and the remaining microseconds: 5 s gives {5, 0}, 400 ms gives {0,
            // 400000}. A quiet spell of zero would switch the timeout off, and recv would then
            // block without limit.
            timeval wait{static_cast<time_t>(quiet / 1000000), static_cast<suseconds_t>(quiet % 1000000)};
            ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // Bytes left from an earlier connection would otherwise become the head of the first
            // new frame and shift all that follow.
            have = 0;
            frames = 0;
            cutShort = 0;
            endReason.clear();
            openedAt = std::chrono::steady_clock::now();
            return true;
        }
        ::close(socket);
        // Marks the descriptor as gone, so that the destructor or close() does not close the same
        // number again.
        socket = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::optional<LcdFrame> MirrorViewer::next()
{
    if (socket < 0 || ended())
        return std::nullopt;
    // TCP keeps no frame boundaries, so one recv may bring any part of a frame; it never asks for
    // more than this frame still lacks.
    while (have < partial.size()) {
        const ssize_t got = ::recv(socket, partial.data() + have, partial.size() - have, 0);
        if (got > 0) {
            have += static_cast<std::size_t>(got);
            continue;
        }
        if (got == 0)
            endReason = "closed by the mirror (end of stream)";
        else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            endReason = std::string("ended: ") + std::strerror(errno);
        // A silence keeps the bytes that came: the rest of the frame follows.
        if (have > 0 && !ended()) {
            ++cutShort;
            std::cerr << "mirror viewer: a frame cut short by a silence (" << have << " of " << partial.size()
                      << " bytes came); its rest is read once it comes" << std::endl;
        }
        return std::nullopt;
    }
    // The buffer needs no clearing, because the next frame overwrites all of it before it is used.
    have = 0;
    last = LcdFrame(partial);
    ++frames;
    lastAt = std::chrono::steady_clock::now();
    return last;
}

void MirrorViewer::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd waiting{socket, POLLIN, 0};
    // poll() also reports a closed connection as readable; next() then returns none and ends the
    // loop.
    while (socket >= 0 && std::chrono::steady_clock::now() < deadline &&
           ::poll(&waiting, 1, static_cast<int>(quiet.count())) > 0 && next()) {
    }
}

std::optional<LcdFrame> MirrorViewer::frameWhere(const Predicate& ok, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The limit is checked only between reads, so the last read may outlast it by a quiet spell.
    while (std::chrono::steady_clock::now() < deadline) {
        const auto frame = next();
        if (frame && ok(LcdTextReader(*frame)))
            return frame;
        if (!frame && (socket < 0 || ended()))
            return std::nullopt;
    }
    return std::nullopt;
}

MirrorViewer::Predicate MirrorViewer::showing(const std::vector<std::string>& texts, sFont const& font)
{
    // The texts are copied but the font is held by reference, so it must outlive the predicate.
    return [texts, &font](const LcdTextReader& reader) {
        for (const std::string& text : texts)
            if (!reader.Find(text, font))
                return false;
        return true;
    };
}

std::string MirrorViewer::describe() const
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto now = std::chrono::steady_clock::now();
    const auto seconds = [now](std::chrono::steady_clock::time_point then) {
        std::ostringstream text;
        // Dividing by 1000.0 keeps the fraction: 1234 ms prints as "1.2 s".
        text << std::fixed << std::setprecision(1) << duration_cast<milliseconds>(now - then).count() / 1000.0 << " s";
        return text.str();
    };
    std::ostringstream out;
    out << "mirror viewer: ";
    if (socket < 0)
        out << "never connected";
    else
        out << "connection " << (ended() ? endReason : "open") << "; opened " << seconds(openedAt) << " ago";
    out << "; frames read: " << frames;
    if (frames > 0)
        out << ", the last " << seconds(lastAt) << " ago";
    if (have > 0)
        out << "; " << have << " bytes of the next frame came";
    if (cutShort > 0)
        out << "; frames cut short by a silence: " << cutShort;
    out << "\nlast frame's texts:\n" << lastTexts();
    return out.str();
}

std::string MirrorViewer::lastTexts() const
{
    std::string out;
    const LcdTextReader reader(last);
    // Each font is tried on the whole frame, so a row that reads in two fonts is listed twice.
    for (sFont const* font : {&Font3x5Font, &Font5x8Font, &Font7x13Font, &Font8x16Font})
        for (const auto& row : reader.Rows(*font))
            out += std::to_string(row.y) + ": " + row.Marked() + "\n";
    return out;
}

} // namespace ControllerTest
