#ifndef USBBRIDGE_VITRELREQUEST_H
#define USBBRIDGE_VITRELREQUEST_H

#include <cstdint>
#include <string>
#include <vector>

#include "vitrel/VitrelRxMessageStream.h"

// A decoded request: the host's request id and the request's own fields.
class VitrelRequest {
public:
    explicit VitrelRequest(int32_t requestId) : m_requestId(requestId) {}
    virtual ~VitrelRequest() = default;
    int32_t requestId() const { return m_requestId; }

    // A string: an s32 count, then that many bytes; a count of 0 or less is
    // the empty string. A count past the frame's end is refused before any
    // allocation (VitrelDecodeError).
    static std::string readString(VitrelRxMessageStream& stream);
    // A property path: a count byte, then that many 16-bit values.
    static std::vector<uint16_t> readPropertyPath(VitrelRxMessageStream& stream);

private:
    int32_t m_requestId;
};

#endif
