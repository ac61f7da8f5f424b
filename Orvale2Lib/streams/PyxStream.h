#ifndef OV2_PYXSTREAM_H
#define OV2_PYXSTREAM_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace OV2 {

class PyxString;
class PyxBlock;
class PyxBigBlock;
class PyxValue;

constexpr uint32_t PROPERTY_VERSION_ID = 0;
constexpr uint32_t PROPERTY_TYPE_ID = 1;
constexpr uint32_t PROPERTY_NOT_SET = 0xFFFFFFFF;
// The record-layout version this code writes; readers accept 0 up to it.
constexpr uint32_t PYX_STREAM_VERSION = 9;

// String encodings selected by property 1.
constexpr uint32_t STRING_ENCODING_UTF8 = 0;
constexpr uint32_t STRING_ENCODING_UTF16 = 1;
constexpr uint32_t STRING_ENCODING_UTF8_BYTEWISE = 2;

// The framework's binary channel: every item big-endian, no padding or tags.
// Wider items are built on narrower virtual ones, so a variant that overrides
// one item changes every item built on it.
class PyxStream {
public:
    // What available() answers when the stream cannot tell.
    static constexpr uint64_t UNKNOWN_AVAILABLE = UINT64_MAX;
    // Longest line readLine collects before it gives up on the peer.
    static constexpr size_t MAX_LINE_LENGTH = 64 * 1024;

    PyxStream() = default;
    PyxStream(const PyxStream&) = delete;
    PyxStream& operator=(const PyxStream&) = delete;
    virtual ~PyxStream() = default;

    virtual void read(void* buffer, uint32_t length);
    virtual void write(const void* buffer, uint32_t length);
    virtual void flush();
    virtual uint32_t getProperty(uint32_t id) const;
    virtual void discard(uint32_t count);
    // Bytes that a read can still deliver, or UNKNOWN_AVAILABLE. Announced
    // lengths are checked against it before anything is allocated.
    virtual uint64_t available() const;

    virtual int8_t readPyxByte();
    virtual uint8_t readPyxUByte();
    virtual int16_t readPyxWord();
    virtual uint16_t readPyxUWord();
    virtual int32_t readPyxLong();
    virtual uint32_t readPyxULong();
    virtual int64_t readPyxLong64();
    virtual uint64_t readPyxULong64();
    virtual float readPyxFloat32();
    virtual double readPyxFloat64();
    virtual void readPyxString(PyxString& text);
    virtual void readPyxBlock(PyxBlock& block);
    virtual void readPyxBigBlock(PyxBigBlock& block);

    virtual void writePyxByte(int8_t v);
    virtual void writePyxUByte(uint8_t v);
    virtual void writePyxWord(int16_t v);
    virtual void writePyxUWord(uint16_t v);
    virtual void writePyxLong(int32_t v);
    virtual void writePyxULong(uint32_t v);
    virtual void writePyxLong64(int64_t v);
    virtual void writePyxULong64(uint64_t v);
    virtual void writePyxFloat32(float v);
    virtual void writePyxFloat64(double v);
    virtual void writePyxString(const PyxString& text);
    virtual void writePyxBlock(const PyxBlock& block);
    virtual void writePyxBigBlock(const PyxBigBlock& block);

    // Reads up to and including the delimiter. More than MAX_LINE_LENGTH
    // bytes before the delimiter raise PyxStreamReadException.
    virtual void readLine(std::string& line, char delimiter);

    uint32_t getReadCounter() const { return m_readCounter; }
    uint32_t getWriteCounter() const { return m_writeCounter; }
    uint32_t setReadCounter(uint32_t value);
    uint32_t setWriteCounter(uint32_t value);

protected:
    // Fails early when a length announced by the data cannot be delivered.
    void checkAnnounced(uint64_t length) const;
    // Reads length bytes into out, in bounded chunks when the stream cannot
    // tell how much it holds, so memory only grows with data that arrived.
    void readBytes(std::string& out, uint64_t length);

    uint32_t m_readCounter = 0;
    uint32_t m_writeCounter = 0;
};

// The id/value properties of a stored stream, with the header that opens it.
class PyxStreamProperties {
public:
    using PropertyMap = std::map<uint32_t, uint32_t>;

    PyxStreamProperties() = default;
    explicit PyxStreamProperties(const PropertyMap& properties) : m_properties(properties) {}
    virtual ~PyxStreamProperties() = default;

    uint32_t getProperty(uint32_t id) const;
    void setProperty(uint32_t id, uint32_t value) { m_properties[id] = value; }
    const PropertyMap& getProperties() const { return m_properties; }

    // Writes the header; records version 9 in the properties first.
    void serialize(PyxStream& stream);
    // Reads and checks the header: PyxStreamVersionException when the version
    // is missing or above 9.
    void deserialize(PyxStream& stream);

private:
    PropertyMap m_properties;
};

PyxStream& operator>>(PyxStream& stream, PyxString& text);

} // namespace OV2

#endif
