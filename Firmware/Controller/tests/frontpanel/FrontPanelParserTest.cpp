#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontpanel/FrontPanel.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::vector<int> feed(FrontPanel& parser, const Bytes& bytes)
{
    std::vector<int> results;
    for (unsigned char b : bytes)
        results.push_back(parser.parse(b));
    return results;
}

struct ParserCase {
    const char* name;
    Bytes bytes;
    std::vector<int> returns;
    int keyChanged;
    int keyData;
    unsigned keyImage;
    unsigned encoderChanged;
    unsigned encoderData;
    unsigned version;
    int alive;
};

// Each case starts from a fresh parser.
const std::vector<ParserCase> kParserCases = {
    {"version reply", {0xFF, 0x12, 0xED}, {0, 0, 1}, 0, 0, 0, 0, 0, 0x12, 0},
    {"version with a bad checksum stays 0", {0xFF, 0x12, 0xEE}, {0, 0, 1}, 0, 0, 0, 0, 0, 0, 0},
    {"key image Utility and Select", {0xC1, 0x01, 0x00, 0x02, 0xC2}, {0, 0, 0, 0, 1}, 0, 1, 0x020001, 0, 0, 0, 0},
    {"key image with a bad checksum", {0xC1, 0x01, 0x00, 0x02, 0x00}, {0, 0, 0, 0, 1}, 0, 0, 0, 0, 0, 0, 0},
    {"key changed", {0x84}, {1}, 1, 0, 0, 0, 0, 0, 0},
    {"encoder 0 changed", {0x85, 0x00, 0x85}, {0, 0, 1}, 0, 0, 0, 1, 0, 0, 0},
    {"encoder 5 changed", {0x85, 0x05, 0x80}, {0, 0, 1}, 0, 0, 0, 1u << 5, 0, 0, 0},
    {"encoder 32 sets no bit", {0x85, 0x20, 0xA5}, {0, 0, 1}, 0, 0, 0, 0, 0, 0, 0},
    {"encoder changed with a bad checksum", {0x85, 0x00, 0x84}, {0, 0, 1}, 0, 0, 0, 0, 0, 0, 0},
    {"count for encoder 0", {0xC2, 0x00, 0xFE, 0x3C}, {0, 0, 0, 1}, 0, 0, 0, 0, 1, 0, 0},
    {"count with a bad checksum", {0xC2, 0x00, 0xFE, 0x3D}, {0, 0, 0, 1}, 0, 0, 0, 0, 0, 0, 0},
    {"count for encoder 1 is not stored", {0xC2, 0x01, 0x05, 0xC6}, {0, 0, 0, 1}, 0, 0, 0, 0, 0, 0, 0},
    {"alive", {0xC0}, {1}, 0, 0, 0, 0, 0, 0, 1},
    {"alive then not alive", {0xC0, 0xFD}, {1, 1}, 0, 0, 0, 0, 0, 0, 0},
    {"stray byte", {0x37}, {1}, 0, 0, 0, 0, 0, 0, 0},
    {"data test of no bytes", {0xFE, 0x00, 0xFE}, {0, 0, 1}, 0, 0, 0, 0, 0, 0, 0},
    {"stray byte then a key reply resynchronises", {0x11, 0xC1, 0x04, 0x00, 0x00, 0xC5}, {1, 0, 0, 0, 0, 1}, 0, 1, 4, 0, 0, 0, 0},
};

TEST(FrontPanelParser, ParsesEachReplyAndDropsBadChecksums)
{
    for (const ParserCase& c : kParserCases) {
        SCOPED_TRACE(c.name);
        FrontPanel parser;
        EXPECT_EQ(c.returns, feed(parser, c.bytes));
        EXPECT_EQ(0, parser.state());
        EXPECT_EQ(c.keyChanged, parser.key_changed());
        EXPECT_EQ(c.keyData, parser.key_data_available());
        EXPECT_EQ(c.encoderChanged, parser.encoder_changed());
        EXPECT_EQ(c.encoderData, parser.encoder_data_available());
        EXPECT_EQ(c.version, parser.firmwareVersion());
        EXPECT_EQ(c.alive, parser.alive());
        EXPECT_EQ(c.keyImage, parser.get_key_data());
        EXPECT_EQ(0, parser.ready()) << "no reply sets the ready flag";
    }
}

TEST(FrontPanelParser, KeyImageStaysWhenTakenAndWhenABadReplyFollows)
{
    FrontPanel parser;
    feed(parser, {0xC1, 0x01, 0x00, 0x02, 0xC2});
    EXPECT_EQ(0x020001u, parser.get_key_data());
    EXPECT_EQ(0, parser.key_data_available()) << "taking the image clears the flag";
    EXPECT_EQ(0x020001u, parser.get_key_data()) << "the stored image stays";

    feed(parser, {0xC1, 0x01, 0x00, 0x02, 0xC2});
    feed(parser, {0xC1, 0x08, 0x00, 0x00, 0x00}); // bad checksum
    EXPECT_EQ(1, parser.key_data_available());
    EXPECT_EQ(0x020001u, parser.get_key_data());

    feed(parser, {0xC1, 0x01, 0x00, 0x00, 0xC0});
    parser.clear_key_data_available();
    EXPECT_EQ(0, parser.key_data_available());
}

TEST(FrontPanelParser, EncoderCountsAreTakenOnceAndAddUpUntilTaken)
{
    struct Case {
        const char* name;
        std::vector<int> counts; // count replies for encoder 0 before the take
        int expected;
    };
    const std::vector<Case> cases = {
        {"one count of -2", {-2}, -2},
        {"two counts before a take add up", {3, -1}, 2},
        {"the sum goes past a byte", {127, 127, 100}, 354},
        {"and below", {-128, -128, -44}, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontPanel parser;
        for (int count : c.counts) {
            const unsigned char value = static_cast<unsigned char>(count);
            feed(parser, {0xC2, 0x00, value, static_cast<unsigned char>(0xC2 ^ value)});
        }
        EXPECT_EQ(1u, parser.encoder_data_available());
        EXPECT_EQ(c.expected, parser.get_encoder_data(0));
        EXPECT_EQ(0u, parser.encoder_data_available());
        // A count after the take starts afresh.
        feed(parser, {0xC2, 0x00, 0x01, 0xC3});
        EXPECT_EQ(1, parser.get_encoder_data(0));
    }
}

TEST(FrontPanelParser, OtherEncodersHaveNoCountAndClearOnlyTheirOwnBits)
{
    FrontPanel parser;
    feed(parser, {0xC2, 0x00, 0x07, 0xC5});
    feed(parser, {0xC2, 0x03, 0x09, 0xC8});
    EXPECT_EQ(0, parser.get_encoder_data(3));
    EXPECT_EQ(1u, parser.encoder_data_available()) << "encoder 0's count still waits";
    parser.clear_encoder_data_available(3);
    EXPECT_EQ(1u, parser.encoder_data_available());
    parser.clear_encoder_data_available(0);
    EXPECT_EQ(0u, parser.encoder_data_available());
    EXPECT_EQ(7, parser.get_encoder_data(0)) << "the stored count stays readable";

    feed(parser, {0x85, 0x00, 0x85});
    feed(parser, {0x85, 0x02, 0x87});
    parser.clear_encoder_changed(0);
    EXPECT_EQ(1u << 2, parser.encoder_changed());
    parser.clear_encoder_changed(40); // past the mask: nothing
    EXPECT_EQ(1u << 2, parser.encoder_changed());
}

TEST(FrontPanelParser, DataTestKeepsTheFirst16BytesAndFailsOnABadChecksum)
{
    FrontPanel parser;
    Bytes reply = {0xFE, 20};
    unsigned char checksum = 0xFE ^ 20;
    for (unsigned char i = 0; i < 20; ++i) {
        reply.push_back(static_cast<unsigned char>(0x30 + i));
        checksum = static_cast<unsigned char>(checksum ^ (0x30 + i));
    }
    reply.push_back(checksum);
    const std::vector<int> returns = feed(parser, reply);
    EXPECT_EQ(std::vector<int>(returns.begin(), returns.end() - 1), std::vector<int>(reply.size() - 1, 0));
    EXPECT_EQ(1, returns.back()) << "ends after the 20th data byte and its checksum";
    EXPECT_EQ(20, parser.testCount());
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(0x30 + i, parser.testData()[i]);

    reply.back() = static_cast<unsigned char>(checksum ^ 1);
    feed(parser, reply);
    EXPECT_EQ(0, parser.testCount()) << "a bad checksum marks the data invalid";

    feed(parser, {0xFE, 0x00, 0xFE});
    EXPECT_EQ(0, parser.testCount());
    EXPECT_EQ(0, parser.state());
}

TEST(FrontPanelParser, FlagsClearOneByOne)
{
    FrontPanel parser;
    feed(parser, {0x84});
    parser.clear_key_changed();
    EXPECT_EQ(0, parser.key_changed());
    EXPECT_EQ(&FrontPanel::getFrontPanelInstance(), &FrontPanel::getFrontPanelInstance());
}

} // namespace
