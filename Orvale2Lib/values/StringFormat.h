#ifndef OV2_STRINGFORMAT_H
#define OV2_STRINGFORMAT_H

#include <cstdint>

#include "text/PyxString.h"
#include "text/PyxStringStreams.h"

namespace OV2 {

// How a floating-point number is written: precision and flags, with a text
// form of its own such as ".6fZ". Derived formats add flag letters.
class StringFormat {
public:
    static constexpr uint32_t FLAG_STRIP_ZEROS = 0x1;
    static constexpr uint32_t FLAG_EXPONENT = 0x2;

    StringFormat() = default;
    StringFormat(int32_t precision, uint32_t flags) : m_precision(precision), m_flags(flags) {}
    StringFormat(const StringFormat&) = default;
    StringFormat& operator=(const StringFormat&) = default;
    virtual ~StringFormat() = default;

    virtual void parseString(PyxStringIStream& in);
    virtual void constructString(PyxStringOStream& out) const;
    // Handles one flag letter; the base knows only "Z".
    virtual void parseFlag(char flag, PyxStringIStream& in);
    virtual void writeFlags(PyxStringOStream& out) const;

    void fromString(const PyxString& text);
    PyxString toString() const;

    int32_t getPrecision() const { return m_precision; }
    void setPrecision(int32_t precision) { m_precision = precision; }
    uint32_t getFlags() const { return m_flags; }
    void setFlags(uint32_t flags) { m_flags = flags; }
    bool stripsZeros() const { return (m_flags & FLAG_STRIP_ZEROS) != 0; }
    bool usesExponent() const { return (m_flags & FLAG_EXPONENT) != 0; }

protected:
    int32_t m_precision = 6;
    uint32_t m_flags = FLAG_STRIP_ZEROS;
};

} // namespace OV2

#endif
