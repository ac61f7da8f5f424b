// Fuzz target of both ends of the front-panel line: any bytes go through the
// controller's reply parser and the simulated panel's command reader. The
// parser must stay in its states, return 1 exactly when idle, store only
// 24-bit key images and only replies whose checksum matches; the reader must
// take only whole, known commands. libFuzzer target with PELKO_LIBFUZZER,
// else a random-mutation run: frontpanel_fuzz [rounds] [seed].

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontpanel/FrontPanel.h"
#include "fuzz/RandomMutationDriver.h"
#include "sim/panel/PanelFrameReader.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// An independent reading of key replies: the image a valid 0xC1 reply that
// starts while the parser is idle must leave behind.
struct KeyReplyWatch {
    std::vector<uint8_t> reply;
    bool open = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FrontPanel parser;
    Platform::PanelFrameReader reader;
    KeyReplyWatch watch;
    uint32_t expectedImage = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        const bool wasIdle = parser.state() == 0;
        if (watch.open)
            watch.reply.push_back(b);
        if (wasIdle && b == 0xC1) {
            watch.open = true;
            watch.reply = {b};
        }
        const int idle = parser.parse(b);
        require(parser.state() >= 0 && parser.state() <= 13);
        require(idle == (parser.state() == 0 ? 1 : 0));
        if (watch.open && watch.reply.size() == 5) {
            watch.open = false;
            const uint8_t checksum = static_cast<uint8_t>(0xC1 ^ watch.reply[1] ^ watch.reply[2] ^ watch.reply[3]);
            if (checksum == watch.reply[4])
                expectedImage = static_cast<uint32_t>(watch.reply[1]) | static_cast<uint32_t>(watch.reply[2]) << 8 |
                                static_cast<uint32_t>(watch.reply[3]) << 16;
        }
        require(parser.encoder_data_available() <= 1);
        require(parser.ready() == 0);

        Platform::PanelCommand command;
        if (reader.feed(b, command)) {
            const bool bare = command.code == 0x80 || command.code == 0x81 || command.code == 0xBF;
            require(bare ? command.length == 0
                         : (command.code == 0x82 && command.length == 1) || (command.code == 0x87 && command.length == 12));
        }
    }
    require(parser.get_key_data() == expectedImage);
    const int count = parser.get_encoder_data(0);
    require(count >= -128 * static_cast<int>(size) && count <= 127 * static_cast<int>(size));
    require(parser.get_encoder_data(1) == 0);
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    const std::vector<std::string> seeds = {
        std::string("\xFF\x12\xED\xC1\x01\x00\x02\xC2\x84\x85\x00\x85\xC2\x00\xFE\x3C", 16),
        std::string("\xFE\x03\x01\x02\x03\xFE\xC0\xFD\x37\xC1\x04\x00\x00\xC5", 14),
        std::string("\x80\xBF\x81\x82\x00\x82\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 19),
        std::string("\x87\x00\x03\x00\x03\x00\x03\x00\x03\x00\x03\x00\x03\x87\x00\x00\x00\x00\x00", 19),
    };
    const std::string alphabet("\x00\x80\x81\x82\x84\x85\x87\xBF\xC0\xC1\xC2\xFD\xFE\xFF\x01\x02\x10\x7F", 18);
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
