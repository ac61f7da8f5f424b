#ifndef OV2_TESTS_INMEMORYSOCKET_H
#define OV2_TESTS_INMEMORYSOCKET_H

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "exceptions/Exceptions.h"
#include "streams/PyxSocket.h"

namespace OV2::test {

// A socket whose peer is the test: what it receives comes in the chunks the
// test queued (a chunk may be taken in parts), what it sends is recorded call
// by call. An empty queue is a peer that has gone away. The read side and the
// write side share nothing.
class InMemorySocket : public PyxSocket {
public:
    uint32_t blockingRead(uint8_t* buffer, uint32_t length) override
    {
        ++readCalls;
        if (incoming.empty())
            throw SocketException();
        auto& chunk = incoming.front();
        const auto n = static_cast<uint32_t>(std::min<size_t>(length, chunk.size()));
        std::memcpy(buffer, chunk.data(), n);
        chunk.erase(chunk.begin(), chunk.begin() + n);
        if (chunk.empty())
            incoming.pop_front();
        return n;
    }

    uint32_t blockingWrite(const uint8_t* buffer, uint32_t length) override
    {
        if (failWritesAfter == 0)
            throw SocketException();
        if (failWritesAfter > 0)
            --failWritesAfter;
        const uint32_t n = std::min(length, maxPerWrite);
        writeSizes.push_back(length);
        sent.insert(sent.end(), buffer, buffer + n);
        return n;
    }

    std::deque<std::vector<uint8_t>> incoming;
    int readCalls = 0;

    std::vector<uint8_t> sent;
    std::vector<uint32_t> writeSizes; // the length offered by each call
    uint32_t maxPerWrite = UINT32_MAX;
    int failWritesAfter = -1; // calls that succeed before every call fails
};

} // namespace OV2::test

#endif
