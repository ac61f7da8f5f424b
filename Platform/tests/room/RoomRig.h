#ifndef PLATFORM_TESTS_ROOM_ROOMRIG_H
#define PLATFORM_TESTS_ROOM_ROOMRIG_H

// The simulated DSP's Brisant server with its room audio attached, worked
// through the protocol as the model's DSP client works it: a design of
// blocks, properties and routes downloaded into "OA", settings sent and
// values read. The room lives in a file of the test's own; the audio's
// clock is the test's.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "sim/SimBrisantServer.h"
#include "sim/SimBrisantWire.h"
#include "sim/SimDspAudio.h"
#include "tests/board/SimBrisantRequest.h"
#include "tests/room/RoomFile.h"

namespace Platform {
namespace test {

class RoomRig {
public:
    using Clock = std::chrono::steady_clock;

    explicit RoomRig(const std::string& room = "")
    {
        Room(room);
        audio = std::make_shared<SimDspAudio>(file, [this] { return now; });
        server.attachAudio(audio);
        design = server.find("OA");
    }

    void Room(const std::string& text) { roomFile.Write(text); }
    void Later(int ms) { now += std::chrono::milliseconds(ms); }

    // A design: blocks as (class, label), long properties, routes; then the
    // reconfigure that makes its blocks.
    struct Property {
        std::string label;
        std::string name;
        int32_t value;
    };
    void Design(const std::vector<std::pair<std::string, std::string>>& blocks,
                const std::vector<Property>& properties, const std::vector<std::string>& routes)
    {
        for (const auto& block : blocks)
            Expect(0x9D, requestTo(design, 0xA6, SimPayload().text(block.first).text(block.second).bytes()));
        for (const Property& p : properties)
            Expect(0x9D, requestTo(design, 0xA7,
                                   SimPayload().text(p.label).text(p.name).u8(2).u8(0).int32(p.value).bytes()));
        for (const std::string& route : routes) {
            const std::size_t arrow = route.find('>');
            const std::string from = route.substr(0, arrow);
            const std::string to = route.substr(arrow + 1);
            const auto label = [](const std::string& end) { return end.substr(0, end.rfind(':')); };
            const auto port = [](const std::string& end) { return std::stoi(end.substr(end.rfind(':') + 1)); };
            Expect(0x9D, requestTo(design, 0xA8,
                                   SimPayload().text(label(from)).int32(port(from)).text(label(to)).int32(port(to)).bytes()));
        }
        Expect(0x9D, requestTo(design, 0xA9, {}));
    }

    // Sets a param element; false when the server refuses it.
    bool Set(const std::string& path, float value, int32_t row = 0, int32_t column = 0)
    {
        const uint32_t node = server.find(path);
        EXPECT_NE(0u, node) << path;
        const Bytes reply = server.answer(
            requestTo(node, 0x92, SimPayload().f32(value).int32(row).int32(column).address({}).u8(0).bytes()));
        return !reply.empty() && reply[0] == 0xA3;
    }
    // A meter's (or, with param set, a param's) reading; NaN when refused.
    // A block may have a param and a meter of one name: the kind asked for
    // is looked up.
    float Read(const std::string& path, int32_t column = 0, bool param = false)
    {
        const uint32_t node = param ? server.find(path) : Meter(path);
        EXPECT_NE(0u, node) << path;
        SimBrisantMessage reply;
        std::string error;
        if (!decodeSimBrisant(
                server.answer(requestTo(node, param ? 0x93 : 0x95, SimPayload().int32(0).int32(column).bytes())),
                reply, error) ||
            reply.type != 0xA1)
            return std::nanf("");
        return SimPayloadReader(reply.payload).f32();
    }

    // The meter of a block by its path, asked of the block's module.
    uint32_t Meter(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        const uint32_t block = server.find(path.substr(0, slash));
        SimBrisantMessage reply;
        std::string error;
        if (block == 0 ||
            !decodeSimBrisant(server.answer(requestTo(block, 0x8E, SimPayload().text(path.substr(slash + 1)).bytes())),
                              reply, error))
            return 0;
        SimPayloadReader in(reply.payload);
        uint32_t handle = 0;
        return in.int32() == 1 && simHandleFromAddress(in.address(), handle) ? handle : 0;
    }

    RoomFile roomFile;
    const std::string& file = roomFile.path();
    Clock::time_point now{};
    SimBrisantServer server;
    std::shared_ptr<SimDspAudio> audio;
    uint32_t design = 0;

private:
    using Bytes = std::vector<uint8_t>;
    void Expect(uint8_t type, const Bytes& request)
    {
        const Bytes reply = server.answer(request);
        ASSERT_FALSE(reply.empty());
        EXPECT_EQ(type, reply[0]);
    }
};

} // namespace test
} // namespace Platform

#endif
