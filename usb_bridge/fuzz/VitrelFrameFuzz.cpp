// Fuzz target of what a USB host controls: frame assembly from blocks of any
// size, every request decoder, and the connection's receive path and
// dispatch (file requests act inside a temporary flash root). Decoders either decode within the frame or refuse it; nothing
// reads outside a buffer (run under the sanitizers). libFuzzer target with
// PELKO_LIBFUZZER, else a random-mutation run: usbbridge_fuzz [rounds] [seed].

#include <cstdint>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "connection/VitrelConnection.h"
#include "files/FileRequests.h"
#include "fuzz/RandomMutationDriver.h"
#include "process/ProcessMessages.h"
#include "properties/PropertyRequests.h"
#include "settings/HostSettings.h"
#include "threads/BoardDelay.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

class SinkDriver : public LoopraDriver {
public:
    int Start() override { return 0; }
    void Stop() override {}
    int Write(const unsigned char* data, unsigned long length) override
    {
        require(length >= 6 && length <= 8192);
        const uint32_t payload = static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8 |
                                 static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24;
        require(payload == length - 6);
        return 0;
    }
};

template <typename Request>
void decode(const std::vector<unsigned char>& frame)
{
    VitrelRxMessageStream stream;
    stream.write(frame.data(), static_cast<unsigned>(frame.size()));
    if (!stream.IsValid())
        return;
    try {
        stream.GetRawData(6);
        Request request(stream.readInt(), stream);
    } catch (const VitrelDecodeError&) {
    }
    require(stream.remaining() <= 8192);
}

VitrelConnection& connection()
{
    static SinkDriver driver;
    static VitrelConnection* instance = [] {
        const std::string root =
            std::filesystem::temp_directory_path() / ("usbbridge-fuzz-flash-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        Platform::setFlashRoot(root);
        Platform::setBoardDelayHook([](std::chrono::microseconds) {});
        auto* made = new VitrelConnection();
        made->SetPort(&driver);
        return made;
    }();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned block = 1 + data[0] % 512u;
    std::vector<unsigned char> bytes(data + 1, data + size);
    // Every decoder on the bytes as one frame (with a patched length).
    std::vector<unsigned char> frame = bytes;
    if (frame.size() >= 6 && frame.size() - 6 <= 8186) {
        const uint32_t length = static_cast<uint32_t>(frame.size() - 6);
        for (int b = 0; b < 4; ++b)
            frame[2 + static_cast<std::size_t>(b)] = static_cast<unsigned char>(length >> (8 * b));
        decode<WhoAmIRequest>(frame);
        decode<GetPropertiesRequest>(frame);
        decode<GetPropertyRequest>(frame);
        decode<SetPropertyRequest>(frame);
        decode<IssueCommandRequest>(frame);
        decode<ProcessLaunchRequest>(frame);
        decode<FileSystemEntryInfoRequest>(frame);
        decode<FileSystemEntryCreateRequest>(frame);
        decode<FileSystemEntryMoveRequest>(frame);
        decode<FileSystemEntryDeleteRequest>(frame);
        decode<FileOpenRequest>(frame);
        decode<FileReadRequest>(frame);
        decode<FileWriteRequest>(frame);
        decode<FileSeekRequest>(frame);
        decode<FileCloseRequest>(frame);
        decode<FolderContentsRequest>(frame);
    }
    // The receive path and dispatch, in blocks; launches and shutdowns
    // (which start programs) become who-am-I requests.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const unsigned type = bytes[at] | bytes[at + 1] << 8;
        if (type == 23 || type == 25) {
            bytes[at] = 0;
            bytes[at + 1] = 0;
        }
    }
    for (std::size_t at = 0; at < bytes.size(); at += block) {
        const std::size_t count = std::min<std::size_t>(block, bytes.size() - at);
        connection().OnDataReceived(bytes.data() + at, count);
    }
    connection().Reset();
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    auto frame = [](std::vector<unsigned char> bytes) {
        const uint32_t length = static_cast<uint32_t>(bytes.size() - 7);
        for (int b = 0; b < 4; ++b)
            bytes[3 + static_cast<std::size_t>(b)] = static_cast<unsigned char>(length >> (8 * b));
        return std::string(bytes.begin(), bytes.end());
    };
    // First byte: the block size; then one frame.
    const std::vector<std::string> seeds = {
        frame({64, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}),
        frame({64, 19, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}),
        frame({7, 26, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0x0D, 0x80}),
        frame({64, 21, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 1, 0, 0x00, 0x80, 2, 0, 0, 0, 'a', 'b'}),
        frame({64, 22, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
        frame({3, 23, 0, 0, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, '/', 'x', 1, 0, 0, 0, 1, 0, 0, 0, 'y', 1}),
        frame({64, 6, 0, 0, 0, 0, 0, 7, 0, 0, 0}),
        frame({64, 4, 0, 0, 0, 0, 0, 8, 0, 0, 0, 1, 1, 0, 0, 0, '/'}),
        frame({64, 7, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 3, 0, 0, 0, '/', 'd', 'x', 1}),
        frame({64, 8, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 2, 0, 0, 0, '/', 'd', 2, 0, 0, 0, '/', 'e', 1, 0}),
        frame({64, 9, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 2, 0, 0, 0, '/', 'e', 1, 0}),
        frame({64, 10, 0, 0, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0, '/', 'f', 2, 0}),
        frame({64, 12, 0, 0, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}),
        frame({64, 14, 0, 0, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}),
        frame({64, 15, 0, 0, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}),
        frame({64, 16, 0, 0, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}),
        frame({64, 17, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, '/'}),
        // Paths with a NUL byte: a recursive delete of "/" and a NUL, a
        // create with overwrite and a folder move with overwrite.
        frame({64, 9, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0, 0, '/', 0, 1, 0}),
        frame({64, 7, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 3, 0, 0, 0, '/', 0, 'a', 1}),
        frame({64, 8, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 2, 0, 0, 0, '/', 0, 2, 0, 0, 0, '/', 'm', 0, 1}),
        // The folders the unit mounts its file systems on.
        frame({64, 9,   0,   0,   0,   0,   0,   4,   0,   0,   0,   1,   11, 0, 0,
               0,  '/', 'm', 'n', 't', '/', 'n', 'a', 'n', 'd', 'f', 's', 1,  0}),
        frame({64,  8,   0,   0,   0,  0, 0, 5, 0,   0,   0,   1,   9,   0,   0,   0,   '/', 'm', 'n', 't', '/',
               's', 'd', 'f', 's', 10, 0, 0, 0, '/', 'd', 'e', 'v', '/', 's', 'h', 'm', 'e', 'm', 0,   1}),
    };
    std::string alphabet;
    for (int c = 0; c < 256; ++c)
        alphabet += static_cast<char>(c);
    return runRandomMutations(argc, argv, seeds, alphabet + std::string(64, '\0'));
}
#endif
