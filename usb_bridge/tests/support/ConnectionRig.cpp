/*
 * Runs a VitrelConnection without hardware: requests go in through OnDataReceived() as blocks of
 * bytes, and answers are read back from the frames the fake driver kept. A frame is a 2-byte type,
 * a 4-byte payload length and the payload, with the lowest byte first. The flash root, board delay
 * hook and host settings are shared beyond one test, so TearDown puts them back.
 */
#include "tests/support/ConnectionRig.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "settings/HostSettings.h"
#include "threads/BoardDelay.h"

void ConnectionRig::SetUp()
{
    char pattern[] = "/tmp/vitrel-flash-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    flashRoot = pattern;
    // Set before the connection is made, so that it never sees the flash root of another test.
    Platform::setFlashRoot(flashRoot);
    connection = std::make_unique<VitrelConnection>();
    connection->SetPort(&driver);
}

void ConnectionRig::TearDown()
{
    // A writer held at the closed gate waits without a time limit, so it is let go before the
    // connection is destroyed.
    driver.openGate();
    connection.reset();
    Platform::setBoardDelayHook(nullptr);
    Platform::resetHostSettings();
    std::error_code ignored;
    std::filesystem::remove_all(flashRoot, ignored);
}

// With 64-byte packets a frame of 150 bytes arrives as 64, 64 and 22. The packet size must not be
// 0, or the loop would not advance.
void ConnectionRig::feed(const std::vector<unsigned char>& bytes, std::size_t packetSize)
{
    for (std::size_t at = 0; at < bytes.size(); at += packetSize) {
        std::vector<unsigned char> block(bytes.begin() + static_cast<long>(at),
                                         bytes.begin() + static_cast<long>(std::min(bytes.size(), at + packetSize)));
        connection->OnDataReceived(block.data(), block.size());
    }
}

VitrelFrame parseFrame(const std::vector<unsigned char>& bytes)
{
    VitrelFrame frame;
    if (bytes.size() < 6) {
        ADD_FAILURE() << "frame shorter than its header";
        return frame;
    }
    frame.type = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    const uint32_t length = static_cast<uint32_t>(bytes[2]) | static_cast<uint32_t>(bytes[3]) << 8 |
                            static_cast<uint32_t>(bytes[4]) << 16 | static_cast<uint32_t>(bytes[5]) << 24;
    // A wrong length is reported but does not end the parse; the payload is whatever follows the
    // header.
    EXPECT_EQ(bytes.size() - 6, length) << "length field";
    frame.payload.assign(bytes.begin() + 6, bytes.end());
    return frame;
}

VitrelFrame ConnectionRig::written(std::size_t index)
{
    // The index counts from 0, so frame 2 needs three frames written.
    if (!driver.waitForFrames(index + 1)) {
        ADD_FAILURE() << "no frame " << index;
        return VitrelFrame();
    }
    return parseFrame(driver.frames()[index]);
}

VitrelFrame ConnectionRig::request(const std::vector<unsigned char>& frame)
{
    // Counted before feeding, because the answer may already be written when feed() returns.
    const std::size_t before = writtenCount();
    feed(frame);
    return written(before);
}

void ConnectionRig::expectFailure(std::size_t index, int32_t requestId, const std::string& text)
{
    const VitrelFrame frame = written(index);
    EXPECT_EQ(3, frame.type);
    VitrelPayloadReader reader(frame.payload);
    EXPECT_EQ(requestId, reader.s32());
    EXPECT_EQ(text, reader.string());
    // Bytes left after the text would also be a failure.
    EXPECT_TRUE(reader.ok() && reader.atEnd());
}

std::string ConnectionRig::makeFile(const std::string& relative, const std::string& content, unsigned mode)
{
    const std::filesystem::path path = std::filesystem::path(flashRoot) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    ::chmod(path.c_str(), mode);
    return path.string();
}

std::string capturedOutput(const std::function<void()>& action)
{
    // Flushed so that text buffered earlier does not end up in the capture; the second flush
    // brings in what the action left buffered.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
