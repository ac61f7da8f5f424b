// The test rigs' viewer of the LCD mirror against a stand-in mirror that
// sends frames as the test tells it: a frame cut short by a silence is read
// whole once its rest comes (the frames after it stay in step), and the end
// of the connection ends a wait at once and is told.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>

#include "fonts/Fonts.h"
#include "tests/support/MirrorViewer.h"

namespace {

using ControllerTest::LcdFrame;
using ControllerTest::MirrorViewer;

class StandInMirror {
public:
    StandInMirror()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(listener, 1) == 0 &&
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~StandInMirror()
    {
        close();
        ::close(listener);
    }
    // The viewer's connection, once it has connected (the backlog holds it).
    bool accept()
    {
        viewer = ::accept(listener, nullptr, nullptr);
        return viewer >= 0;
    }
    bool send(const std::string& bytes)
    {
        return ::send(viewer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    void close()
    {
        if (viewer >= 0)
            ::close(viewer);
        viewer = -1;
    }

    int port = 0;

private:
    int listener = -1;
    int viewer = -1;
};

// A frame whose every byte tells its place and the frame's number.
std::string FrameBytes(unsigned char number)
{
    std::string bytes(LcdFrame::kBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + number) & 0xff);
    return bytes;
}

class MirrorViewerFraming : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(mirror.port, 0);
        ASSERT_TRUE(viewer.open(std::chrono::seconds(60)));
        ASSERT_TRUE(mirror.accept());
    }

    StandInMirror mirror;
    // A short quiet spell: the silence in the middle of a frame passes quickly.
    MirrorViewer viewer{[this] { return mirror.port; }, std::chrono::milliseconds(200)};
};

TEST_F(MirrorViewerFraming, AFrameCutShortBySilenceIsReadWholeOnceTheRestComes)
{
    ASSERT_TRUE(mirror.send(FrameBytes(1)));
    const auto first = viewer.next();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(FrameBytes(1) == first->AsText()) << "a frame out of step";

    const std::string second = FrameBytes(2);
    ASSERT_TRUE(mirror.send(second.substr(0, 300)));
    EXPECT_FALSE(viewer.next().has_value()) << "a frame of 300 bytes";
    EXPECT_FALSE(viewer.ended());
    EXPECT_NE(std::string::npos, viewer.describe().find("300 bytes of the next frame came")) << viewer.describe();
    ASSERT_TRUE(mirror.send(second.substr(300) + FrameBytes(3)));
    const auto rest = viewer.next();
    ASSERT_TRUE(rest.has_value());
    EXPECT_TRUE(second == rest->AsText()) << "a frame out of step";
    const auto third = viewer.next();
    ASSERT_TRUE(third.has_value());
    EXPECT_TRUE(FrameBytes(3) == third->AsText()) << "a frame out of step";
    EXPECT_NE(std::string::npos, viewer.describe().find("frames read: 3, the last ")) << viewer.describe();
}

TEST_F(MirrorViewerFraming, TheConnectionsEndEndsAWaitAtOnceAndIsTold)
{
    ASSERT_TRUE(mirror.send(FrameBytes(1)));
    mirror.close();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(viewer.frameWhere([](const ControllerTest::LcdTextReader& reader) {
                           return reader.Find("NEVER SHOWN", Font5x8Font).has_value();
                       },
                       std::chrono::seconds(120))
                     .has_value());
    // Well inside the wait's limit, however loaded the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_TRUE(viewer.ended());
    EXPECT_TRUE(FrameBytes(1) == viewer.lastFrame().AsText()) << "a frame out of step";
    const std::string told = viewer.describe();
    EXPECT_NE(std::string::npos, told.find("connection closed by the mirror (end of stream)")) << told;
    EXPECT_NE(std::string::npos, told.find("frames read: 1,")) << told;
}

} // namespace
