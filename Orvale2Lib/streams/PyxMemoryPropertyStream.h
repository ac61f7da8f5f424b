#ifndef OV2_PYXMEMORYPROPERTYSTREAM_H
#define OV2_PYXMEMORYPROPERTYSTREAM_H

#include <cstdint>

#include "streams/PyxMemoryStream.h"

namespace OV2 {

// A memory stream that begins with the properties header and answers its
// properties from it: a stored stream held as bytes.
class PyxMemoryPropertyStream : public PyxMemoryStream {
public:
    // Writes the header of the properties (version 9 added) into the stream.
    PyxMemoryPropertyStream(const PyxStreamProperties::PropertyMap& properties, uint32_t reserve);
    // Takes a copy of the bytes, then reads and checks their header
    // (PyxStreamVersionException); reading goes on behind it.
    PyxMemoryPropertyStream(const uint8_t* bytes, uint32_t length);

    // The stored value; a missing version or String encoding answers the
    // defaults of every other stream (9 and 0), so that texts stay readable.
    uint32_t getProperty(uint32_t id) const override;

private:
    PyxStreamProperties m_properties;
};

} // namespace OV2

#endif
