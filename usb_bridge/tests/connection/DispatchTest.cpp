#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <set>
#include <thread>

#include "connection/StatusResponses.h"
#include "process/ProcessMessages.h"
#include "properties/PropertyChangedNotification.h"
#include "tests/support/ConnectionRig.h"
#include "threads/ThreadStart.h"

namespace {

using DispatchTest = ConnectionRig;

std::vector<unsigned char> whoAmI(int32_t id) { return VitrelFrameBuilder(0).s32(id).frame(); }

int32_t answeredId(const VitrelFrame& frame)
{
    VitrelPayloadReader reader(frame.payload);
    return reader.s32();
}

class RecordingListener : public IVitrelConnectionListener {
public:
    void OnConnectionStarted() override { events += "started;"; }
    void OnConnectionEnded() override { events += "ended;"; }
    std::string events;
};

TEST_F(DispatchTest, TypesWithoutAHandlerAreAnsweredAsUnknown)
{
    const int types[] = {1, 2, 3, 5, 6, 11, 13, 18, 20, 24, 27, 28, 0x8000, 0xFFFF};
    std::size_t index = 0;
    for (int type : types) {
        feed(VitrelFrameBuilder(static_cast<uint16_t>(type)).s32(100 + type).frame());
        expectFailure(index++, 100 + type, "An unknown request was received.");
    }
}

TEST_F(DispatchTest, IssueCommandIsDecodedAndNeverAnswered)
{
    feed(VitrelFrameBuilder(22).s32(5).s16(3).s64(-1).frame());
    const VitrelFrame next = request(whoAmI(6));
    EXPECT_EQ(1u, writtenCount());
    EXPECT_EQ(1, next.type);
    EXPECT_EQ(6, answeredId(next));
}

TEST_F(DispatchTest, WhoAmIAnswersTheDeviceIdentity)
{
    const VitrelFrame answer = request(whoAmI(0x01020304));
    ASSERT_EQ(1, answer.type);
    const std::vector<unsigned char> expected = {4, 3, 2, 1, 93, 0, 3, 0, 1, 0, 0, 0x10, 18, 0, 0, 0,
                                                 'N', 'o', ' ', 'G', 'U', 'I', 'D', 's', ' ', 'f', 'o', 'r', ' ',
                                                 'P', 'e', 'l', 'k', 'o', 5, 0, 0, 0, 'P', 'e', 'l', 'k', 'o'};
    EXPECT_EQ(expected, answer.payload);
}

TEST_F(DispatchTest, MalformedRequestsAreRefusedOrDropped)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> frame;
        bool answered; // false: no request id, the frame is dropped
    };
    const Case cases[] = {
        {"property path past the end", VitrelFrameBuilder(26).s32(41).s8(5).s16(1).frame(), true},
        {"property id missing", VitrelFrameBuilder(26).s32(41).s8(0).frame(), true},
        {"set value missing", VitrelFrameBuilder(21).s32(41).s8(0).s16(1).s16(0).frame(), true},
        {"string value past the end", VitrelFrameBuilder(21).s32(41).s8(0).s16(0x8000).s32(50).frame(), true},
        {"launch program past the end", VitrelFrameBuilder(23).s32(41).s32(9).raw({'/', 'x'}).frame(), true},
        {"launch argument count too big", VitrelFrameBuilder(23).s32(41).string("/x").s32(0x7FFFFFFF).s8(0).frame(), true},
        {"launch argument count negative", VitrelFrameBuilder(23).s32(41).string("/x").s32(-1).s8(0).frame(), true},
        {"launch flag missing", VitrelFrameBuilder(23).s32(41).string("/x").s32(0).frame(), true},
        {"command argument short", VitrelFrameBuilder(22).s32(41).s16(1).s32(0).frame(), true},
        {"request id cut short", VitrelFrameBuilder(0).s16(41).frame(), false},
        {"empty payload", VitrelFrameBuilder(19).frame(), false},
    };
    for (const Case& c : cases) {
        const std::size_t before = writtenCount();
        std::string output = capturedOutput([&] { feed(c.frame); feed(whoAmI(77)); written(before + (c.answered ? 1 : 0)); });
        if (c.answered) {
            expectFailure(before, 41, "Malformed request.");
            EXPECT_EQ("", output) << c.name;
        } else {
            EXPECT_NE(std::string::npos, output.find("dropping a frame of type")) << c.name;
        }
        EXPECT_EQ(77, answeredId(written(before + (c.answered ? 1 : 0)))) << c.name;
        EXPECT_EQ(before + (c.answered ? 2 : 1), writtenCount()) << c.name;
    }
}

TEST_F(DispatchTest, AnExceptionFromAHandlerIsAnsweredWithItsText)
{
    driver.throwOnNextWrite("link exploded");
    feed(whoAmI(12));
    expectFailure(0, 12, "link exploded");
}

TEST_F(DispatchTest, TwoFramesInOneBlockAreBothHandled)
{
    std::vector<unsigned char> block = whoAmI(1);
    const std::vector<unsigned char> second = whoAmI(2);
    block.insert(block.end(), second.begin(), second.end());
    feed(block, block.size());
    EXPECT_EQ(1, answeredId(written(0)));
    EXPECT_EQ(2, answeredId(written(1)));
}

TEST_F(DispatchTest, AFrameStartedAtTheEndOfABlockIsCompletedByTheNext)
{
    std::vector<unsigned char> bytes = whoAmI(1);
    const std::vector<unsigned char> second = VitrelFrameBuilder(26).s32(2).s8(0).s16(0).frame();
    bytes.insert(bytes.end(), second.begin(), second.end());
    feed(bytes, 13); // 10 + 3 bytes, then the rest of the second frame
    EXPECT_EQ(1, answeredId(written(0)));
    expectFailure(1, 2, "invalid property id");
}

TEST_F(DispatchTest, ABlockWithARejectedHeaderIsDroppedWhole)
{
    std::vector<unsigned char> block = VitrelFrameBuilder(0).s32(1).frame();
    block[4] = 0x01; // payload length 65540
    const std::vector<unsigned char> valid = whoAmI(2);
    block.insert(block.end(), valid.begin(), valid.end());
    const std::string output = capturedOutput([&] { feed(block, block.size()); });
    EXPECT_NE(std::string::npos, output.find("Invalid header - dumping message\n"));
    feed(whoAmI(3));
    EXPECT_EQ(3, answeredId(written(0)));
    EXPECT_EQ(1u, writtenCount());
}

TEST_F(DispatchTest, AFifthFrameIsDroppedWhileOneIsHandledAndThreeWait)
{
    driver.closeGate();
    feed(whoAmI(1));
    ASSERT_TRUE(driver.waitForHeldWriter());
    feed(whoAmI(2));
    feed(whoAmI(3));
    feed(whoAmI(4));
    const std::string output = capturedOutput([&] { feed(whoAmI(5)); });
    EXPECT_EQ("out of input buffers, dumping data!\n", output);
    driver.openGate();
    for (int32_t id = 1; id <= 4; ++id) {
        EXPECT_EQ(id, answeredId(written(static_cast<std::size_t>(id - 1))));
    }
    feed(whoAmI(6)); // the streams are free again
    EXPECT_EQ(6, answeredId(written(4)));
    EXPECT_EQ(5u, writtenCount());
}

TEST_F(DispatchTest, LinkEventsDropAHalfFrameCloseFilesAndTellTheListener)
{
    RecordingListener listener;
    connection->listener = &listener;
    int pipeEnds[2];
    ASSERT_EQ(0, ::pipe(pipeEnds));
    connection->addOpenFile(pipeEnds[0]);
    connection->addOpenFile(pipeEnds[1]);
    const std::vector<unsigned char> frame = whoAmI(1);
    connection->OnDataReceived(const_cast<unsigned char*>(frame.data()), 7);
    connection->OnDriverSuspended();
    EXPECT_EQ(-1, ::fcntl(pipeEnds[0], F_GETFD));
    EXPECT_EQ(-1, ::fcntl(pipeEnds[1], F_GETFD));
    EXPECT_FALSE(connection->isOpenFile(pipeEnds[0]));
    connection->OnDriverResumed();
    EXPECT_EQ("ended;started;", listener.events);
    feed(whoAmI(2)); // assembled from its first byte
    EXPECT_EQ(2, answeredId(written(0)));
    EXPECT_EQ(1u, writtenCount());

    int again[2];
    ASSERT_EQ(0, ::pipe(again));
    connection->addOpenFile(again[0]);
    connection->OnDataReceived(const_cast<unsigned char*>(frame.data()), 3);
    connection->Reset(); // the same, without telling the listener
    EXPECT_EQ(-1, ::fcntl(again[0], F_GETFD));
    EXPECT_EQ("ended;started;", listener.events);
    ::close(again[1]);
    feed(whoAmI(3));
    EXPECT_EQ(3, answeredId(written(1)));
}

TEST_F(DispatchTest, NotificationsFromThreeThreadsAreWholeFrames)
{
    constexpr int kEach = 200;
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int t = 1; t <= 3; ++t) {
        senders.emplace_back([&, t] {
            while (!go) {
            }
            for (int i = 0; i < kEach; ++i) {
                if (t == 3) {
                    connection->sendMessage(StringPropertyChangedNotification(0x8000, std::string(100 + i % 50, 'a' + static_cast<char>(i % 26))));
                } else {
                    connection->sendMessage(ProcessTerminatedNotification(t * 100000 + i, t));
                }
            }
        });
    }
    go = true;
    for (std::thread& sender : senders) {
        sender.join();
    }
    const auto frames = driver.frames();
    ASSERT_EQ(3u * kEach, frames.size());
    std::set<int64_t> seen;
    for (const auto& bytes : frames) {
        const VitrelFrame frame = parseFrame(bytes);
        VitrelPayloadReader reader(frame.payload);
        if (frame.type == 0x8000) {
            const int64_t pid = reader.s64();
            EXPECT_EQ(pid / 100000, reader.s32());
            seen.insert(pid);
        } else {
            ASSERT_EQ(0x8006, frame.type);
            EXPECT_EQ(0, reader.s8());
            EXPECT_EQ(static_cast<int16_t>(0x8000), reader.s16());
            const std::string text = reader.string();
            EXPECT_EQ(std::string(text.size(), text.empty() ? 'a' : text[0]), text);
        }
        EXPECT_TRUE(reader.ok() && reader.atEnd());
    }
    EXPECT_EQ(2u * kEach, seen.size());
}

TEST_F(DispatchTest, AFrameThatDoesNotFitIsRefusedAndNothingIsSent)
{
    EXPECT_EQ(EMSGSIZE, connection->sendMessage(FailureResponse(1, std::string(8192, 'x'))));
    EXPECT_EQ(EMSGSIZE, connection->sendMessage(FailureResponse(1, std::string(8192 - 6 - 4 - 4 + 1, 'x'))));
    EXPECT_EQ(0u, writtenCount());
    EXPECT_EQ(0, connection->sendMessage(FailureResponse(1, std::string(8192 - 6 - 4 - 4, 'x'))));
    EXPECT_EQ(8192u, driver.frames().at(0).size());
}

TEST_F(DispatchTest, TheSendReturnsTheDriversResult)
{
    driver.setResult(2);
    EXPECT_EQ(2, connection->SendEvent(EventNotification::EventID(7), 1));
    const VitrelFrame frame = written(0);
    EXPECT_EQ(0x8002, frame.type);
    const std::vector<unsigned char> expected = {7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(expected, frame.payload);
    VitrelConnection unbound; // no port yet: nothing can be sent
    EXPECT_EQ(-1, unbound.SendEvent(EventNotification::EventID(7), 1));
}

TEST_F(DispatchTest, WithoutItsReceiveThreadAConnectionAnswersNothing)
{
    std::unique_ptr<VitrelConnection> deaf;
    std::string output = capturedOutput([&] {
        Platform::failNextThreadStarts(1);
        deaf = std::make_unique<VitrelConnection>();
    });
    EXPECT_EQ("error starting rxThread\n", output);
    FakeDriver silent;
    deaf->SetPort(&silent);
    output = capturedOutput([&] {
        for (int32_t id = 1; id <= 5; ++id) {
            std::vector<unsigned char> frame = whoAmI(id);
            deaf->OnDataReceived(frame.data(), frame.size());
        }
    });
    EXPECT_EQ("out of input buffers, dumping data!\n", output);
    EXPECT_TRUE(silent.frames().empty());
}

} // namespace
