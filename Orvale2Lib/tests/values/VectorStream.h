#ifndef OV2_TESTS_VECTORSTREAM_H
#define OV2_TESTS_VECTORSTREAM_H

#include <cstring>
#include <vector>

#include "exceptions/Exceptions.h"
#include "streams/PyxStream.h"

namespace OV2::test {

// A minimal in-memory stream for the value tests: bytes appended on write,
// consumed from the front on read, and a settable string encoding.
class VectorStream : public PyxStream {
public:
    explicit VectorStream(std::vector<uint8_t> initial = {}, uint32_t stringEncoding = 0)
        : bytes(std::move(initial)), encoding(stringEncoding) {}

    void read(void* buffer, uint32_t length) override
    {
        if (length > bytes.size() - position)
            throw PyxStreamReadException();
        std::memcpy(buffer, bytes.data() + position, length);
        position += length;
        PyxStream::read(buffer, length);
    }
    void write(const void* buffer, uint32_t length) override
    {
        const auto* p = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), p, p + length);
        PyxStream::write(buffer, length);
    }
    uint32_t getProperty(uint32_t id) const override
    {
        return id == PROPERTY_TYPE_ID ? encoding : PyxStream::getProperty(id);
    }
    uint64_t available() const override { return bytes.size() - position; }

    std::vector<uint8_t> bytes;
    size_t position = 0;
    uint32_t encoding;
};

} // namespace OV2::test

#endif
