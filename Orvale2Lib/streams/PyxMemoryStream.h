#ifndef OV2_PYXMEMORYSTREAM_H
#define OV2_PYXMEMORYSTREAM_H

#include <cstdint>
#include <vector>

#include "streams/PyxStream.h"

namespace OV2 {

// A byte queue in memory: written at its end, read from its own position.
class PyxMemoryStream : public PyxStream {
public:
    explicit PyxMemoryStream(uint32_t reserve = 0);

    // PyxStreamReadException naming the offset reached when the held bytes
    // run out; the bytes copied before stay consumed.
    void read(void* buffer, uint32_t length) override;
    void write(const void* buffer, uint32_t length) override;
    // Skips without looking at the bytes; a later read past the end fails.
    void discard(uint32_t count) override;
    uint64_t available() const override;

    // Bytes held, counted from the start (bytes already read included).
    uint32_t getSize() const { return static_cast<uint32_t>(m_buffer.size()); }
    const uint8_t* data() const { return m_buffer.data(); }
    // Frees the content and rewinds; the counters stay.
    void clear();
    // Every byte held, from the start, in one write and without a count.
    void serialize(PyxStream& stream) const;
    // Replaces the content by count bytes read from the other stream; the
    // counters of this stream stay.
    void deserialize(PyxStream& stream, uint32_t count);

private:
    std::vector<uint8_t> m_buffer;
    uint64_t m_readPosition = 0;
};

} // namespace OV2

#endif
