/*
 * Checks the Brisant framing at two levels: decodeSimBrisant on bare byte arrays, then
 * SimBrisantServer through answer(), which takes a whole request frame and returns the reply
 * frame. A frame is the address bytes, if any, then a type byte, a 32-bit payload size, a 16-bit
 * serial and the payload, with numbers low byte first. The server tests set up their own server
 * and see what a request did through the reply bytes, find() or nodeCount().
 */
#include <gtest/gtest.h>

#include "sim/SimBrisantServer.h"
#include "sim/SimBrisantWire.h"
#include "tests/board/SimBrisantRequest.h"

namespace Platform {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(SimBrisantWire, DecodesGoldenRequests)
{
    struct Case {
        const char* name;
        Bytes frame;
        Bytes address;
        uint8_t type;
        uint16_t serial;
        Bytes payload;
    };
    // Nothing in a frame gives the address length; the address ends where the type starts. In the
    // second frame 03 00 00 00 is size 3 and 34 12 is serial 0x1234.
    const Case cases[] = {
        {"no address, no payload", {0x80, 0, 0, 0, 0, 0x01, 0x00}, {}, 0x80, 1, {}},
        {"five-byte address, 3-byte payload",
         {0x00, 0x00, 0x00, 0x00, 0x01, 0xAA, 0x03, 0, 0, 0, 0x34, 0x12, 0x02, 0x61, 0x62},
         {0, 0, 0, 0, 1},
         0xAA,
         0x1234,
         {0x02, 0x61, 0x62}},
    };
    for (const auto& c : cases) {
        SimBrisantMessage m;
        std::string error;
        ASSERT_TRUE(decodeSimBrisant(c.frame, m, error)) << c.name << ": " << error;
        EXPECT_EQ(c.address, m.address) << c.name;
        EXPECT_EQ(c.type, m.type) << c.name;
        EXPECT_EQ(c.serial, m.serial) << c.name;
        EXPECT_EQ(c.payload, m.payload) << c.name;
    }
}

TEST(SimBrisantWire, RefusesMalformedFrames)
{
    struct Case {
        const char* name;
        Bytes frame;
    };
    // A complete empty message follows the thirteen bytes, so the address length is the one thing
    // wrong.
    Bytes longAddress(13, 0x01);
    longAddress.insert(longAddress.end(), {0x80, 0, 0, 0, 0, 0, 0});
    const Case cases[] = {
        {"short header", {0x80, 0, 0, 0, 0, 0}},
        {"type above 0xAA", {0xAB, 0, 0, 0, 0, 0, 0}},
        {"size beyond the frame", {0x80, 1, 0, 0, 0, 0, 0}},
        {"bytes after the payload", {0x80, 0, 0, 0, 0, 0, 0, 9}},
        {"payload size 122", Bytes{0x80, 122, 0, 0, 0, 0, 0}},
        {"thirteen address bytes", longAddress},
        {"address only", {0x01, 0x02}},
    };
    for (const auto& c : cases) {
        SimBrisantMessage m;
        std::string error;
        EXPECT_FALSE(decodeSimBrisant(c.frame, m, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

using test::requestTo;

TEST(SimBrisantServer, ReconfiguringAModuleAgainHoldsNoNodesOfItsEarlierDesign)
{
    SimBrisantServer server;
    const uint32_t design = server.addModule(SimBrisantServer::kRoot, "Design");
    // A signal generator has sub-modules with params of their own, so its
    // block leaves nodes two levels down.
    const Bytes create = SimPayload().text("CSignalGenerator").text("Gen").bytes();
    // A failed ASSERT in here leaves the lambda, not the test. The reply carries no address, so
    // its type is at index 0.
    const auto reconfigure = [&] {
        ASSERT_EQ(0x9D, server.answer(requestTo(design, 0xA6, create)).at(0));
        ASSERT_EQ(0x9D, server.answer(requestTo(design, 0xA9, {})).at(0));
    };
    reconfigure();
    ASSERT_NE(0u, server.find("Design/Gen/Sine/Frequency"));
    const std::size_t once = server.nodeCount();
    for (int i = 0; i < 5; ++i) {
        reconfigure();
    }
    EXPECT_EQ(once, server.nodeCount());
    EXPECT_NE(0u, server.find("Design/Gen/Sine/Frequency"));
}

TEST(SimBrisantServer, AnswersEveryFrameWithTheRequestSerial)
{
    SimBrisantServer server;
    EXPECT_EQ((Bytes{0xAA, 3, 0, 0, 0, 0x07, 0x00, 0x02, 0x61, 0x62}),
              server.answer({0x00, 0x05, 0xAA, 3, 0, 0, 0, 0x07, 0x00, 0x02, 0x61, 0x62}));
    EXPECT_EQ((Bytes{0x81, 9, 0, 0, 0, 0x02, 0x01, 1, 0, 0, 0, 0, 0, 0x2A, 0x2A, 0x2A}),
              server.answer({0x80, 0, 0, 0, 0, 0x02, 0x01}));
    // Size 16 is the 15 characters of the text and its closing zero.
    EXPECT_EQ((Bytes{0x9E, 16,  0,   0,   0,   0x03, 0x00, 'u', 'n', 'k', 'n', 'o',
                     'w',  'n', ' ', 'r', 'e', 'q',  'u',  'e', 's', 't', 0}),
              server.answer({0x90, 0, 0, 0, 0, 0x03, 0x00}));
    // A lone 0x7F has neither type nor serial, yet it must still get a reply with a full
    // seven-byte header.
    const Bytes bad = server.answer({0x7F});
    ASSERT_GE(bad.size(), 7u);
    EXPECT_EQ(0x9E, bad[0]);
}

} // namespace
} // namespace Platform
