#include "streams/PyxStream.h"

#include <algorithm>
#include <cstring>

#include "exceptions/Exceptions.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"

namespace OV2 {

namespace {

constexpr uint32_t kReadChunk = 64 * 1024;
// Encoding 1 counts its bytes, terminator included, in a UWord.
constexpr size_t kMaxUtf16Characters = 0xFFFF / 2 - 1;

// The fixed-width items each move their bytes in one call of read or write,
// signed and unsigned alike: a variant that overrides one of them changes
// only that item and the items built on it (texts, blocks, floats).
uint64_t bigEndian(const uint8_t* b, unsigned width)
{
    uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i)
        v = (v << 8) | b[i];
    return v;
}

void writeBigEndian(PyxStream& stream, uint64_t v, unsigned width)
{
    uint8_t b[8];
    for (unsigned i = 0; i < width; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * (width - 1 - i)));
    stream.write(b, width);
}

} // namespace

void PyxStream::read(void*, uint32_t length) { m_readCounter += length; }

void PyxStream::write(const void*, uint32_t length) { m_writeCounter += length; }

void PyxStream::flush() {}

uint32_t PyxStream::getProperty(uint32_t id) const
{
    if (id == PROPERTY_VERSION_ID)
        return PYX_STREAM_VERSION;
    if (id == PROPERTY_TYPE_ID)
        return STRING_ENCODING_UTF8;
    return PROPERTY_NOT_SET;
}

void PyxStream::discard(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        readPyxByte();
}

uint64_t PyxStream::available() const { return UNKNOWN_AVAILABLE; }

uint32_t PyxStream::setReadCounter(uint32_t value)
{
    const uint32_t old = m_readCounter;
    m_readCounter = value;
    return old;
}

uint32_t PyxStream::setWriteCounter(uint32_t value)
{
    const uint32_t old = m_writeCounter;
    m_writeCounter = value;
    return old;
}

void PyxStream::checkAnnounced(uint64_t length) const
{
    const uint64_t left = available();
    if (left != UNKNOWN_AVAILABLE && length > left)
        throw PyxStreamReadException();
}

void PyxStream::readBytes(std::string& out, uint64_t length)
{
    checkAnnounced(length);
    out.clear();
    while (length > 0) {
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(length, kReadChunk));
        const size_t at = out.size();
        out.resize(at + chunk);
        read(&out[at], chunk);
        length -= chunk;
    }
}

int8_t PyxStream::readPyxByte()
{
    uint8_t b = 0;
    read(&b, 1);
    return static_cast<int8_t>(b);
}

uint8_t PyxStream::readPyxUByte()
{
    uint8_t b = 0;
    read(&b, 1);
    return b;
}

int16_t PyxStream::readPyxWord()
{
    uint8_t b[2] = {};
    read(b, 2);
    return static_cast<int16_t>(bigEndian(b, 2));
}

uint16_t PyxStream::readPyxUWord()
{
    uint8_t b[2] = {};
    read(b, 2);
    return static_cast<uint16_t>(bigEndian(b, 2));
}

int32_t PyxStream::readPyxLong()
{
    uint8_t b[4] = {};
    read(b, 4);
    return static_cast<int32_t>(bigEndian(b, 4));
}

uint32_t PyxStream::readPyxULong()
{
    uint8_t b[4] = {};
    read(b, 4);
    return static_cast<uint32_t>(bigEndian(b, 4));
}

int64_t PyxStream::readPyxLong64()
{
    uint8_t b[8] = {};
    read(b, 8);
    return static_cast<int64_t>(bigEndian(b, 8));
}

uint64_t PyxStream::readPyxULong64()
{
    uint8_t b[8] = {};
    read(b, 8);
    return bigEndian(b, 8);
}

float PyxStream::readPyxFloat32()
{
    const uint32_t bits = readPyxULong();
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double PyxStream::readPyxFloat64()
{
    const uint64_t bits = readPyxULong64();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void PyxStream::readPyxString(PyxString& text)
{
    switch (getProperty(PROPERTY_TYPE_ID)) {
    case STRING_ENCODING_UTF8: {
        const uint32_t n = readPyxULong();
        checkAnnounced(n);
        text.clear();
        // In pieces, so a stream that ends early fails before the text grows
        // far; one call per piece rather than one per byte.
        char piece[256];
        for (uint32_t left = n; left > 0;) {
            const uint32_t take = std::min<uint32_t>(left, sizeof piece);
            read(piece, take);
            text.append(piece, take);
            left -= take;
        }
        return;
    }
    case STRING_ENCODING_UTF16: {
        const uint16_t byteCount = readPyxUWord();
        if (byteCount < 2)
            throw PyxStreamReadException();
        const uint32_t count = byteCount / 2u - 1u;
        checkAnnounced(2ull * count + 2u);
        PyxWString wide;
        for (uint32_t i = 0; i < count; ++i)
            wide.push_back(static_cast<char32_t>(readPyxUWord()));
        if (readPyxUWord() != 0)
            throw PyxStreamReadException();
        text = PyxString(wide);
        return;
    }
    case STRING_ENCODING_UTF8_BYTEWISE: {
        const uint32_t n = readPyxULong();
        checkAnnounced(n);
        std::string bytes;
        for (uint32_t i = 0; i < n; ++i) {
            char c = 0;
            read(&c, 1);
            bytes.push_back(c);
        }
        text.assign(bytes);
        return;
    }
    default:
        // A text we cannot decode would leave the rest of the stream unreadable.
        throw PyxStreamReadException();
    }
}

void PyxStream::readPyxBlock(PyxBlock& block)
{
    const uint16_t n = readPyxUWord();
    std::string bytes;
    readBytes(bytes, n);
    block.bytes().assign(bytes.begin(), bytes.end());
}

void PyxStream::readPyxBigBlock(PyxBigBlock& block)
{
    const uint32_t n = readPyxULong();
    std::string bytes;
    readBytes(bytes, n);
    block.bytes().assign(bytes.begin(), bytes.end());
}

void PyxStream::writePyxByte(int8_t v)
{
    const auto b = static_cast<uint8_t>(v);
    write(&b, 1);
}

void PyxStream::writePyxUByte(uint8_t v) { write(&v, 1); }

void PyxStream::writePyxWord(int16_t v) { writeBigEndian(*this, static_cast<uint16_t>(v), 2); }

void PyxStream::writePyxUWord(uint16_t v) { writeBigEndian(*this, v, 2); }

void PyxStream::writePyxLong(int32_t v) { writeBigEndian(*this, static_cast<uint32_t>(v), 4); }

void PyxStream::writePyxULong(uint32_t v) { writeBigEndian(*this, v, 4); }

void PyxStream::writePyxLong64(int64_t v) { writeBigEndian(*this, static_cast<uint64_t>(v), 8); }

void PyxStream::writePyxULong64(uint64_t v) { writeBigEndian(*this, v, 8); }

void PyxStream::writePyxFloat32(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    writePyxULong(bits);
}

void PyxStream::writePyxFloat64(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    writePyxULong64(bits);
}

void PyxStream::writePyxString(const PyxString& text)
{
    const uint32_t encoding = getProperty(PROPERTY_TYPE_ID);
    if (encoding != STRING_ENCODING_UTF16 && text.size() > UINT32_MAX)
        throw PyxStreamWriteException();
    switch (encoding) {
    case STRING_ENCODING_UTF8:
        writePyxULong(static_cast<uint32_t>(text.size()));
        write(text.data(), static_cast<uint32_t>(text.size()));
        return;
    case STRING_ENCODING_UTF16: {
        const PyxWString wide = convertWString(text);
        // The count must fit its UWord, or the reader would lose its place.
        if (wide.size() > kMaxUtf16Characters)
            throw PyxStreamWriteException();
        writePyxUWord(static_cast<uint16_t>(2 * (wide.size() + 1)));
        for (char32_t c : wide)
            writePyxUWord(static_cast<uint16_t>(c));
        writePyxUWord(0);
        return;
    }
    case STRING_ENCODING_UTF8_BYTEWISE: {
        const PyxString copy(text);
        writePyxULong(static_cast<uint32_t>(copy.size()));
        for (char c : copy)
            writePyxUByte(static_cast<uint8_t>(c));
        return;
    }
    default: throw PyxStreamWriteException();
    }
}

void PyxStream::writePyxBlock(const PyxBlock& block)
{
    if (block.size() > PyxBlock::kMaxStreamSize)
        throw PyxStreamWriteException();
    writePyxUWord(static_cast<uint16_t>(block.size()));
    write(block.data(), static_cast<uint32_t>(block.size()));
}

void PyxStream::writePyxBigBlock(const PyxBigBlock& block)
{
    if (block.size() > UINT32_MAX)
        throw PyxStreamWriteException();
    writePyxULong(static_cast<uint32_t>(block.size()));
    write(block.data(), static_cast<uint32_t>(block.size()));
}

void PyxStream::readLine(std::string& line, char delimiter)
{
    line.clear();
    char chunk[100];
    size_t used = 0;
    for (;;) {
        const char c = static_cast<char>(readPyxUByte());
        chunk[used++] = c;
        if (c == delimiter || used == sizeof chunk) {
            line.append(chunk, used);
            used = 0;
        }
        if (c == delimiter)
            return;
        // Counted per byte, not per chunk, so the cap is exact.
        if (line.size() + used > MAX_LINE_LENGTH)
            throw PyxStreamReadException();
    }
}

uint32_t PyxStreamProperties::getProperty(uint32_t id) const
{
    const auto it = m_properties.find(id);
    return it == m_properties.end() ? PROPERTY_NOT_SET : it->second;
}

void PyxStreamProperties::serialize(PyxStream& stream)
{
    m_properties[PROPERTY_VERSION_ID] = PYX_STREAM_VERSION;
    stream.writePyxULong(1);
    stream.writePyxULong(static_cast<uint32_t>(m_properties.size()));
    for (const auto& [id, value] : m_properties) {
        stream.writePyxULong(id);
        stream.writePyxULong(value);
    }
}

void PyxStreamProperties::deserialize(PyxStream& stream)
{
    const uint32_t marker = stream.readPyxULong();
    if (marker != 0) {
        m_properties.clear();
        const uint32_t count = stream.readPyxULong();
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t id = stream.readPyxULong();
            const uint32_t value = stream.readPyxULong();
            m_properties[id] = value;
        }
    }
    const auto version = m_properties.find(PROPERTY_VERSION_ID);
    if (version == m_properties.end() || version->second > PYX_STREAM_VERSION)
        throw PyxStreamVersionException();
}

PyxStream& operator>>(PyxStream& stream, PyxString& text)
{
    stream.readPyxString(text);
    return stream;
}

} // namespace OV2
