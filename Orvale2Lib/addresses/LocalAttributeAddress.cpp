#include "addresses/LocalAttributeAddress.h"

#include "streams/PyxStream.h"

namespace OV2 {

void LocalAttributeAddress::serialize(PyxStream& stream) const
{
    stream.writePyxUWord(m_id);
    m_object.serialize(stream);
}

void LocalAttributeAddress::deserialize(PyxStream& stream)
{
    const uint16_t id = stream.readPyxUWord();
    LocalObjectAddress object;
    object.deserialize(stream);
    m_id = id;
    m_object = object;
}

PyxStream& operator<<(PyxStream& stream, const LocalAttributeAddress& address)
{
    address.serialize(stream);
    return stream;
}

PyxStream& operator>>(PyxStream& stream, LocalAttributeAddress& address)
{
    address.deserialize(stream);
    return stream;
}

} // namespace OV2
