#ifndef OV2_PYXBLOCK_H
#define OV2_PYXBLOCK_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/PyxString.h"

namespace OV2 {

// An opaque byte string: the payload of Block values. Streams write it with a
// 16-bit length, so a streamed block holds at most 65535 bytes.
class PyxBlock {
public:
    static constexpr size_t kMaxStreamSize = 0xFFFF;

    PyxBlock() = default;
    PyxBlock(const PyxBlock&) = default;
    PyxBlock& operator=(const PyxBlock&) = default;
    PyxBlock(PyxBlock&&) noexcept = default;
    PyxBlock& operator=(PyxBlock&&) noexcept = default;
    virtual ~PyxBlock() = default;

    static PyxBlock fromData(const uint8_t* data, uint16_t count);
    // The bytes of the text itself, without a terminator (not the decimal form).
    static PyxBlock fromString(const PyxString& text);
    static PyxBlock fromString(const char* text);

    size_t size() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }
    const uint8_t* data() const { return m_bytes.data(); }
    uint8_t* data() { return m_bytes.data(); }
    uint8_t operator[](size_t i) const { return m_bytes[i]; }
    uint8_t& operator[](size_t i) { return m_bytes[i]; }
    void push_back(uint8_t byte) { m_bytes.push_back(byte); }
    void append(const uint8_t* bytes, size_t count) { m_bytes.insert(m_bytes.end(), bytes, bytes + count); }
    void clear() { m_bytes.clear(); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t>& bytes() { return m_bytes; }

    bool operator==(const PyxBlock& other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const PyxBlock& other) const { return m_bytes != other.m_bytes; }
    bool operator<(const PyxBlock& other) const { return m_bytes < other.m_bytes; }
    bool operator>(const PyxBlock& other) const { return m_bytes > other.m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The same bytes as a Block, streamed with a 32-bit length.
class PyxBigBlock : public PyxBlock {
public:
    PyxBigBlock() = default;
    static PyxBigBlock fromData(const uint8_t* data, uint32_t count);
};

} // namespace OV2

#endif
