#include "values/StringFormat.h"

namespace OV2 {

namespace {

// The next non-blank character, or false at the end of the text or on error.
bool nextChar(PyxStringIStream& in, char& c) { return static_cast<bool>(in >> c); }

} // namespace

void StringFormat::parseString(PyxStringIStream& in)
{
    m_flags = 0;
    char c = 0;
    if (!nextChar(in, c))
        return;
    if (c == '.') {
        int32_t precision = 0;
        if (!(in >> precision))
            return;
        m_precision = precision;
        if (!nextChar(in, c))
            return;
    }
    // The notation letter; anything else in its place is dropped.
    if (c == 'f')
        m_flags &= ~FLAG_EXPONENT;
    else if (c == 'e')
        m_flags |= FLAG_EXPONENT;
    while (in && nextChar(in, c))
        parseFlag(c, in);
}

void StringFormat::constructString(PyxStringOStream& out) const
{
    out << '.' << m_precision << (usesExponent() ? 'e' : 'f');
    writeFlags(out);
}

void StringFormat::parseFlag(char flag, PyxStringIStream&)
{
    if (flag == 'Z')
        m_flags |= FLAG_STRIP_ZEROS;
}

void StringFormat::writeFlags(PyxStringOStream& out) const
{
    if (stripsZeros())
        out << 'Z';
}

void StringFormat::fromString(const PyxString& text)
{
    PyxStringIStream in(text);
    parseString(in);
}

PyxString StringFormat::toString() const
{
    PyxStringOStream out;
    constructString(out);
    return PyxString(out.str());
}

} // namespace OV2
