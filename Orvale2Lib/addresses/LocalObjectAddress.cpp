#include "addresses/LocalObjectAddress.h"

#include "streams/PyxStream.h"

namespace OV2 {

void LocalObjectAddress::serialize(PyxStream& stream) const
{
    stream.writePyxUByte(m_virtualDevice);
    stream.writePyxULong(m_objectNumber);
}

void LocalObjectAddress::deserialize(PyxStream& stream)
{
    const uint8_t virtualDevice = stream.readPyxUByte();
    const uint32_t objectNumber = stream.readPyxULong();
    m_virtualDevice = virtualDevice;
    m_objectNumber = objectNumber;
}

PyxStream& operator<<(PyxStream& stream, const LocalObjectAddress& address)
{
    address.serialize(stream);
    return stream;
}

PyxStream& operator>>(PyxStream& stream, LocalObjectAddress& address)
{
    address.deserialize(stream);
    return stream;
}

} // namespace OV2
