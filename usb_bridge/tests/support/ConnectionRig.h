#ifndef USBBRIDGE_TESTS_CONNECTIONRIG_H
#define USBBRIDGE_TESTS_CONNECTIONRIG_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/VitrelConnection.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/VitrelTestClient.h"

// A connection on a fake driver and its own temporary flash root.
class ConnectionRig : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Hands the frame to the connection in blocks of packetSize bytes.
    void feed(const std::vector<unsigned char>& bytes, std::size_t packetSize = 64);
    // The index-th frame the connection wrote (waits for it).
    VitrelFrame written(std::size_t index);
    std::size_t writtenCount() { return driver.frames().size(); }
    // Sends a request and returns the answer (the next frame written).
    VitrelFrame request(const std::vector<unsigned char>& frame);
    // Expects the failure response with the id and text at the index.
    void expectFailure(std::size_t index, int32_t requestId, const std::string& text);
    // A file of the flash root with the content and mode.
    std::string makeFile(const std::string& relative, const std::string& content, unsigned mode = 0644);

    std::string flashRoot;
    FakeDriver driver;
    std::unique_ptr<VitrelConnection> connection;
};

VitrelFrame parseFrame(const std::vector<unsigned char>& bytes);

// What the action printed on standard output.
std::string capturedOutput(const std::function<void()>& action);

#endif
