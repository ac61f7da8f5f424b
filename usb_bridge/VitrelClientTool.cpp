// A USB host at the command line for the bridge on the host's stand-in of the
// device port: sends one request and prints every frame that answers it.
//   vitrel_client SOCKET TYPE [FIELD...]
// Fields: s8:N s16:N s32:N s64:N str:TEXT. The request id (s32 1) comes first.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/VitrelTestClient.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOCKET TYPE [s8:N|s16:N|s32:N|s64:N|str:TEXT]...\n", argv[0]);
        return 2;
    }
    VitrelFrameBuilder builder(static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 0)));
    builder.s32(1);
    for (int i = 3; i < argc; ++i) {
        const std::string field = argv[i];
        const std::size_t colon = field.find(':');
        const std::string kind = field.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : field.substr(colon + 1);
        if (kind == "str") {
            builder.string(value);
        } else if (kind == "s8") {
            builder.s8(static_cast<int>(std::strtol(value.c_str(), nullptr, 0)));
        } else if (kind == "s16") {
            builder.s16(static_cast<int>(std::strtol(value.c_str(), nullptr, 0)));
        } else if (kind == "s32") {
            builder.s32(std::strtoll(value.c_str(), nullptr, 0));
        } else if (kind == "s64") {
            builder.s64(std::strtoll(value.c_str(), nullptr, 0));
        } else {
            std::fprintf(stderr, "unknown field %s\n", field.c_str());
            return 2;
        }
    }
    VitrelTestClient client;
    if (!client.attach(argv[1]) || !client.sendFrame(builder.frame())) {
        std::fprintf(stderr, "cannot reach the USB port at %s\n", argv[1]);
        return 1;
    }
    VitrelFrame frame;
    while (client.readFrame(frame, 2000)) {
        std::printf("type %u, %zu payload bytes:", frame.type, frame.payload.size());
        for (unsigned char byte : frame.payload) {
            std::printf(" %02x", byte);
        }
        std::printf("\n");
    }
    return 0;
}
