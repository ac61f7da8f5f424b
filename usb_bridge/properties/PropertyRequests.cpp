#include "properties/PropertyRequests.h"

GetPropertyRequest::GetPropertyRequest(int32_t requestId, VitrelRxMessageStream& stream)
    : VitrelRequest(requestId), propertyPath(readPropertyPath(stream)),
      id(static_cast<PropertyIDs::PropertyID>(stream.readShort()))
{
}

SetPropertyRequest::SetPropertyRequest(int32_t requestId, VitrelRxMessageStream& stream)
    : VitrelRequest(requestId), propertyPath(readPropertyPath(stream)),
      id(static_cast<PropertyIDs::PropertyID>(stream.readShort())), isString(PropertyIDs::isString(id))
{
    if (isString) {
        stringValue = readString(stream);
    } else {
        intValue = stream.readInt();
    }
}

IssueCommandRequest::IssueCommandRequest(int32_t requestId, VitrelRxMessageStream& stream)
    : VitrelRequest(requestId), command(stream.readShort()), argument(stream.readInt64())
{
}
