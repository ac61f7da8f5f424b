#include "streams/PyxMemoryPropertyStream.h"

namespace OV2 {

PyxMemoryPropertyStream::PyxMemoryPropertyStream(const PyxStreamProperties::PropertyMap& properties,
                                                 uint32_t reserve)
    : PyxMemoryStream(reserve), m_properties(properties)
{
    m_properties.serialize(*this);
}

PyxMemoryPropertyStream::PyxMemoryPropertyStream(const uint8_t* bytes, uint32_t length)
    : PyxMemoryStream(length)
{
    write(bytes, length);
    m_properties.deserialize(*this);
}

uint32_t PyxMemoryPropertyStream::getProperty(uint32_t id) const
{
    const uint32_t value = m_properties.getProperty(id);
    if (value == PROPERTY_NOT_SET && (id == PROPERTY_VERSION_ID || id == PROPERTY_TYPE_ID))
        return PyxStream::getProperty(id);
    return value;
}

} // namespace OV2
