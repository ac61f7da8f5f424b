#ifndef OV2_TESTS_OLDSTREAM_H
#define OV2_TESTS_OLDSTREAM_H

#include <cstdint>

#include "streams/PyxMemoryStream.h"

namespace OV2::test {

// A memory stream that reports an old format version.
class OldStream : public PyxMemoryStream {
public:
    explicit OldStream(uint32_t version) : m_version(version) {}
    uint32_t getProperty(uint32_t id) const override
    {
        return id == PROPERTY_VERSION_ID ? m_version : PyxMemoryStream::getProperty(id);
    }

private:
    uint32_t m_version;
};

} // namespace OV2::test

#endif
