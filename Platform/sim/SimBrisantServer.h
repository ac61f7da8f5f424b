#ifndef PLATFORM_SIMBRISANTSERVER_H
#define PLATFORM_SIMBRISANTSERVER_H

#include <cstdint>
#include <vector>

namespace Platform {

// The simulated DSP's protocol side: one answer for every message frame, with
// the request's serial number and no address. It answers the protocol
// information and echo requests; anything else, and any frame that is not a
// message, gets a failure response with a text.
class SimBrisantServer {
public:
    std::vector<uint8_t> answer(const std::vector<uint8_t>& frame);
};

} // namespace Platform

#endif
