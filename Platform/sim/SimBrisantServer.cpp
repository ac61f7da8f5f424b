#include "sim/SimBrisantServer.h"

#include <string>

#include "sim/SimBrisantWire.h"

namespace Platform {
namespace {
constexpr uint8_t kProtocolInfoRequest = 0x80;
constexpr uint8_t kProtocolInfoResponse = 0x81;
constexpr uint8_t kFailureResponse = 0x9E;
constexpr uint8_t kEcho = 0xAA;
} // namespace

std::vector<uint8_t> SimBrisantServer::answer(const std::vector<uint8_t>& frame)
{
    SimBrisantMessage request;
    std::string error;
    if (!decodeSimBrisant(frame, request, error)) {
        return encodeSimBrisant(kFailureResponse, 0, SimPayload().text("bad message: " + error).bytes());
    }
    switch (request.type) {
    case kProtocolInfoRequest:
        return encodeSimBrisant(kProtocolInfoResponse, request.serial,
                                SimPayload().u8(1).u8(0).int32(0).u8(0x2A).u8(0x2A).u8(0x2A).bytes());
    case kEcho: return encodeSimBrisant(kEcho, request.serial, request.payload);
    default: return encodeSimBrisant(kFailureResponse, request.serial, SimPayload().text("unknown request").bytes());
    }
}

} // namespace Platform
