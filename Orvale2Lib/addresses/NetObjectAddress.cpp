#include "addresses/NetObjectAddress.h"

#include "streams/PyxStream.h"

namespace OV2 {

bool NetObjectAddress::equals(const GlobalAddress& other) const
{
    if (other.getProtocol() != getProtocol())
        return false;
    const auto* net = dynamic_cast<const NetObjectAddress*>(&other);
    return net != nullptr && *this == *net;
}

void NetObjectAddress::serialize(PyxStream& stream) const
{
    GlobalAddress::serialize(stream);
    stream.writePyxUWord(m_device);
    m_object.serialize(stream);
}

void NetObjectAddress::deserialize(PyxStream& stream)
{
    GlobalAddress::deserialize(stream);
    m_device = stream.readPyxUWord();
    m_object.deserialize(stream);
}

PyxStream& operator<<(PyxStream& stream, const NetObjectAddress& address)
{
    address.serialize(stream);
    return stream;
}

PyxStream& operator>>(PyxStream& stream, NetObjectAddress& address)
{
    address.deserialize(stream);
    return stream;
}

} // namespace OV2
