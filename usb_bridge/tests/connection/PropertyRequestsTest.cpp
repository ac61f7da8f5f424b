#include "properties/PropertyChangedNotification.h"
#include "program/BridgeProperties.h"
#include "tests/support/ConnectionRig.h"

namespace {

class PropertyRequestsTest : public ConnectionRig {
protected:
    void SetUp() override
    {
        ConnectionRig::SetUp();
        SetStartProperties(*connection);
        connection->SetIntProperty(5, 0, false);
        ASSERT_TRUE(driver.waitForFrames(15));
        notifications = driver.frames().size();
    }
    std::size_t notifications = 0;
};

TEST_F(PropertyRequestsTest, EveryStartValueIsNotifiedOnceInTableOrder)
{
    const int expected[] = {1, 2, 3, 4, 6, 7, 8, 16, 17, 0x800B, 0x800C, 0x8007, 0x8008, 0x800D, 5};
    ASSERT_EQ(15u, notifications);
    for (std::size_t i = 0; i < 15; ++i) {
        const VitrelFrame frame = written(i);
        EXPECT_EQ(0x8006, frame.type);
        VitrelPayloadReader reader(frame.payload);
        EXPECT_EQ(0, reader.s8()) << "empty property path";
        EXPECT_EQ(expected[i], static_cast<uint16_t>(reader.s16()));
    }
    const VitrelFrame lastFrame = written(14);
    VitrelPayloadReader last(lastFrame.payload);
    last.s8();
    last.s16();
    EXPECT_EQ(0, last.s32());
    EXPECT_TRUE(last.atEnd());
    const VitrelFrame folderFrame = written(9);
    VitrelPayloadReader folder(folderFrame.payload);
    folder.s8();
    folder.s16();
    EXPECT_EQ("/mnt/nandfs/LoopraStereo/", folder.string());
}

TEST_F(PropertyRequestsTest, AllPropertiesComeInAscendingIdOrder)
{
    const VitrelFrame answer = request(VitrelFrameBuilder(19).s32(8).s8(0).frame());
    ASSERT_EQ(20, answer.type);
    VitrelPayloadReader reader(answer.payload);
    EXPECT_EQ(8, reader.s32());
    ASSERT_EQ(10, reader.s16());
    const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 16, 17};
    const int values[] = {93, 3, 1, 4096, 0, 44100, 2, 16, 0, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ids[i], reader.s16());
        EXPECT_EQ(values[i], reader.s32());
    }
    ASSERT_EQ(5, reader.s16());
    const int stringIds[] = {0x8007, 0x8008, 0x800B, 0x800C, 0x800D};
    const char* texts[] = {"/mnt/nandfs/usr/", "/dev/shmem/", "/mnt/nandfs/LoopraStereo/", "/mnt/sdfs/LoopraStereo/", "/"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stringIds[i], static_cast<uint16_t>(reader.s16()));
        EXPECT_EQ(texts[i], reader.string());
    }
    EXPECT_TRUE(reader.ok() && reader.atEnd());

    const VitrelFrame withPath = request(VitrelFrameBuilder(19).s32(9).s8(1).s16(3).frame());
    EXPECT_EQ((std::vector<unsigned char>{9, 0, 0, 0, 0, 0, 0, 0}), withPath.payload);
}

TEST_F(PropertyRequestsTest, OnePropertyByIdOrTheFailureText)
{
    struct Case {
        std::vector<unsigned char> frame;
        std::vector<unsigned char> payload; // after the request id; empty: failure
        const char* failure;
    };
    const Case cases[] = {
        {VitrelFrameBuilder(26).s32(1).s8(0).s16(1).frame(), {1, 0, 93, 0, 0, 0}, ""},
        {VitrelFrameBuilder(26).s32(1).s8(0).s16(0x800D).frame(), {0x0D, 0x80, 1, 0, 0, 0, '/'}, ""},
        {VitrelFrameBuilder(26).s32(1).s8(0).s16(0x8019).frame(), {}, "invalid property id"},
        {VitrelFrameBuilder(26).s32(1).s8(0).s16(0x8000).frame(), {}, "invalid property id"},
        {VitrelFrameBuilder(26).s32(1).s8(0).s16(0).frame(), {}, "invalid property id"},
        {VitrelFrameBuilder(26).s32(1).s8(0).s16(9).frame(), {}, "invalid property id"},
        {VitrelFrameBuilder(26).s32(1).s8(1).s16(0).s16(1).frame(), {}, "no properties exist for the given path"},
        {VitrelFrameBuilder(21).s32(1).s8(0).s16(1).s32(5).frame(), {}, "unable to set property"},
        {VitrelFrameBuilder(21).s32(1).s8(0).s16(0x800D).string("/x").frame(), {}, "unable to set property"},
        {VitrelFrameBuilder(21).s32(1).s8(1).s16(0).s16(1).s32(5).frame(), {}, "unsupported property path"},
    };
    for (const Case& c : cases) {
        const std::size_t index = writtenCount();
        const VitrelFrame answer = request(c.frame);
        if (c.payload.empty()) {
            expectFailure(index, 1, c.failure);
            continue;
        }
        EXPECT_EQ(27, answer.type);
        std::vector<unsigned char> expected = {1, 0, 0, 0};
        expected.insert(expected.end(), c.payload.begin(), c.payload.end());
        EXPECT_EQ(expected, answer.payload);
    }
    // The refused sets changed nothing.
    const VitrelFrame after = request(VitrelFrameBuilder(26).s32(2).s8(0).s16(1).frame());
    EXPECT_EQ((std::vector<unsigned char>{2, 0, 0, 0, 1, 0, 93, 0, 0, 0}), after.payload);
}

TEST_F(PropertyRequestsTest, SettersNotifyOnChangeOrForceAndRefuseIdsOutOfRange)
{
    struct Case {
        const char* name;
        std::function<int()> set;
        int result;
        bool notifies;
    };
    const Case cases[] = {
        {"same value", [&] { return connection->SetIntProperty(1, 93, false); }, 0, false},
        {"same value forced", [&] { return connection->SetIntProperty(1, 93, true); }, 0, true},
        {"new value", [&] { return connection->SetIntProperty(1, 94, false); }, 0, true},
        {"new id", [&] { return connection->SetIntProperty(0, 0, false); }, 0, true},
        {"id 18", [&] { return connection->SetIntProperty(18, 1, true); }, -1, false},
        {"string id for an integer", [&] { return connection->SetIntProperty(0x8000, 1, true); }, -1, false},
        {"same text", [&] { return connection->SetStringProperty(0x800D, "/", false); }, 0, false},
        {"same text forced", [&] { return connection->SetStringProperty(0x800D, "/", true); }, 0, true},
        {"longer text", [&] { return connection->SetStringProperty(0x800D, "/a", false); }, 0, true},
        {"same length other bytes", [&] { return connection->SetStringProperty(0x800D, "/b", false); }, 0, true},
        {"string id 0x8019", [&] { return connection->SetStringProperty(0x8019, "x", true); }, -1, false},
        {"integer id for a string", [&] { return connection->SetStringProperty(17, "x", true); }, -1, false},
    };
    for (const Case& c : cases) {
        const std::size_t before = writtenCount();
        EXPECT_EQ(c.result, c.set()) << c.name;
        EXPECT_EQ(before + (c.notifies ? 1 : 0), writtenCount()) << c.name;
    }
    const VitrelFrame now = request(VitrelFrameBuilder(26).s32(3).s8(0).s16(1).frame());
    EXPECT_EQ((std::vector<unsigned char>{3, 0, 0, 0, 1, 0, 94, 0, 0, 0}), now.payload);
}

TEST_F(PropertyRequestsTest, NotificationsRefuseIdsOutsideTheirRange)
{
    EXPECT_EQ(-1, connection->sendMessage(IntPropertyChangedNotification(18, 1)));
    EXPECT_EQ(-1, connection->sendMessage(StringPropertyChangedNotification(0x7FFF, "x")));
    EXPECT_EQ(notifications, writtenCount());
}

} // namespace
