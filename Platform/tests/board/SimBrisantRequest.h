#ifndef PLATFORM_TESTS_SIMBRISANTREQUEST_H
#define PLATFORM_TESTS_SIMBRISANTREQUEST_H

#include <cstdint>
#include <vector>

#include "sim/SimBrisantWire.h"

namespace Platform {
namespace test {

// A request frame to a node: its five-byte address, the type, the payload
// size (32 bits), serial 1 and the payload.
inline std::vector<uint8_t> requestTo(uint32_t handle, uint8_t type, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> frame = simHandleAddress(handle);
    frame.push_back(type);
    for (int i = 0; i < 4; ++i) {
        frame.push_back(static_cast<uint8_t>(payload.size() >> (8 * i)));
    }
    frame.push_back(1);
    frame.push_back(0);
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

} // namespace test
} // namespace Platform

#endif
