#ifndef USBBRIDGE_PROPERTYREQUESTS_H
#define USBBRIDGE_PROPERTYREQUESTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "properties/PropertyIDs.h"
#include "vitrel/VitrelRequest.h"

// Decoded from the payload after the request id; a field past the frame's
// end raises VitrelDecodeError.

class WhoAmIRequest : public VitrelRequest {
public:
    WhoAmIRequest(int32_t requestId, VitrelRxMessageStream&) : VitrelRequest(requestId) {}
};

class GetPropertiesRequest : public VitrelRequest {
public:
    GetPropertiesRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : VitrelRequest(requestId), propertyPath(readPropertyPath(stream))
    {
    }
    std::vector<uint16_t> propertyPath;
};

class GetPropertyRequest : public VitrelRequest {
public:
    GetPropertyRequest(int32_t requestId, VitrelRxMessageStream& stream);
    std::vector<uint16_t> propertyPath;
    PropertyIDs::PropertyID id = 0;
};

class SetPropertyRequest : public VitrelRequest {
public:
    SetPropertyRequest(int32_t requestId, VitrelRxMessageStream& stream);
    std::vector<uint16_t> propertyPath;
    PropertyIDs::PropertyID id = 0;
    bool isString = false;
    int32_t intValue = 0;
    std::string stringValue;
};

class IssueCommandRequest : public VitrelRequest {
public:
    IssueCommandRequest(int32_t requestId, VitrelRxMessageStream& stream);
    int16_t command = 0;
    int64_t argument = 0;
};

#endif
