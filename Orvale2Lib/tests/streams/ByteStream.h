#ifndef OV2_TESTS_BYTESTREAM_H
#define OV2_TESTS_BYTESTREAM_H

#include <cstring>
#include <map>

#include "exceptions/Exceptions.h"
#include "streams/PyxStream.h"
#include "tests/support/StreamBytes.h"

namespace OV2::test {

// A plain byte queue with chosen properties, so that the item encodings of
// the stream base can be checked apart from the concrete stream variants.
class ByteStream : public PyxStream {
public:
    explicit ByteStream(Bytes initial = {}, std::map<uint32_t, uint32_t> props = {})
        : bytes(std::move(initial)), properties(std::move(props))
    {
    }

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
        const auto it = properties.find(id);
        return it == properties.end() ? PyxStream::getProperty(id) : it->second;
    }
    uint64_t available() const override { return bytes.size() - position; }

    Bytes unread() const { return Bytes(bytes.begin() + static_cast<long>(position), bytes.end()); }

    Bytes bytes;
    size_t position = 0;
    std::map<uint32_t, uint32_t> properties;
};

} // namespace OV2::test

#endif
