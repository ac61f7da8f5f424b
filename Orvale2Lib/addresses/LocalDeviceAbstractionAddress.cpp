#include "addresses/LocalDeviceAbstractionAddress.h"

#include "streams/PyxStream.h"

namespace OV2 {

void LocalDeviceAbstractionAddress::serialize(PyxStream& stream) const
{
    stream.writePyxULong(m_id);
    m_object.serialize(stream);
}

void LocalDeviceAbstractionAddress::deserialize(PyxStream& stream)
{
    const uint32_t id = stream.readPyxULong();
    LocalObjectAddress object;
    object.deserialize(stream);
    m_id = id;
    m_object = object;
}

PyxStream& operator<<(PyxStream& stream, const LocalDeviceAbstractionAddress& address)
{
    address.serialize(stream);
    return stream;
}

PyxStream& operator>>(PyxStream& stream, LocalDeviceAbstractionAddress& address)
{
    address.deserialize(stream);
    return stream;
}

} // namespace OV2
