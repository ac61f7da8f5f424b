/*
 * Keeps the properties parsed beside the raw bytes, so that getProperty() leaves the read position
 * alone.
 */
#include "streams/PyxMemoryPropertyStream.h"

#include "streams/StoredProperties.h"

namespace OV2 {

PyxMemoryPropertyStream::PyxMemoryPropertyStream(const PyxStreamProperties::PropertyMap& properties, uint32_t reserve)
    : PyxMemoryStream(reserve), m_properties(properties)
{
    // Writing does not move the read position: reading starts at the header here, not behind it.
    m_properties.serialize(*this);
}

PyxMemoryPropertyStream::PyxMemoryPropertyStream(const uint8_t* bytes, uint32_t length) : PyxMemoryStream(length)
{
    write(bytes, length);
    m_properties.deserialize(*this);
}

uint32_t PyxMemoryPropertyStream::getProperty(uint32_t id) const { return storedPropertyOrDefault(m_properties, id); }

} // namespace OV2
