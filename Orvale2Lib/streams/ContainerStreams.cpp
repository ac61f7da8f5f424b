/*
 * The part of the counted container format that needs no templates: the checks on element counts,
 * and stream operators that forward to the sequence templates. Those read a count, hold it against
 * the bytes left, and only then start on the elements.
 */
#include "streams/ContainerStreams.h"

#include "exceptions/Exceptions.h"

namespace OV2 {

namespace containers {

uint32_t minimumBytes(const PyxStream& s, const PyxString*)
{
    // The 16-bit encoding counts in a UWord; the others in a ULong.
    return s.getProperty(PROPERTY_TYPE_ID) == STRING_ENCODING_UTF16 ? 2 : 4;
}

void checkCount(const PyxStream& s, uint32_t count, uint32_t bytesPerElement)
{
    const uint64_t left = s.available();
    // The product is taken in 64 bits: 0x40000000 strings of at least 4 bytes need 2^32 bytes,
    // which would wrap to 0 in 32 bits and pass.
    if (left != PyxStream::UNKNOWN_AVAILABLE && uint64_t(count) * bytesPerElement > left)
        throw PyxStreamReadException();
}

void writeCount(PyxStream& s, size_t count)
{
    // A size_t can be wider than the ULong, and a truncated count would put readers out of step
    // with the elements.
    if (count > UINT32_MAX)
        throw PyxStreamWriteException();
    s.writePyxULong(static_cast<uint32_t>(count));
}

} // namespace containers

PyxStream& operator<<(PyxStream& s, const std::vector<PyxString>& v)
{
    serializeVector(s, v);
    return s;
}

PyxStream& operator>>(PyxStream& s, std::vector<PyxString>& v)
{
    deserializeVector(s, v);
    return s;
}

PyxStream& operator<<(PyxStream& s, const std::list<PyxString>& l)
{
    serializeList(s, l);
    return s;
}

PyxStream& operator>>(PyxStream& s, std::list<PyxString>& l)
{
    deserializeList(s, l);
    return s;
}

PyxStream& operator<<(PyxStream& s, const std::vector<PyxValue>& v)
{
    serializeVector(s, v);
    return s;
}

PyxStream& operator>>(PyxStream& s, std::vector<PyxValue>& v)
{
    deserializeVector(s, v);
    return s;
}

PyxStream& operator<<(PyxStream& s, const std::list<PyxValue>& l)
{
    serializeList(s, l);
    return s;
}

PyxStream& operator>>(PyxStream& s, std::list<PyxValue>& l)
{
    deserializeList(s, l);
    return s;
}

} // namespace OV2
