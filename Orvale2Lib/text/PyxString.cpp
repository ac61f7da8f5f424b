/*
 * Converts between UTF-8 bytes and strings of whole code points, and maps the case of ASCII
 * letters. Encoding funnels through the single-character toUTF8, which appends; the counted
 * overload clears its output first and then calls it for each character. Decoding is one pass in
 * fromUTF8 that carries a partly built code point from byte to byte. Neither direction throws on
 * malformed data: a "?" is put in instead.
 */
#include "text/PyxString.h"

namespace OV2 {

namespace {

constexpr char kReplacement = '?';

} // namespace

PyxString::PyxString(const PyxWString& wide)
{
    // Goes by the string's length, so an embedded zero character is encoded too.
    for (char32_t c : wide)
        toUTF8(static_cast<uint32_t>(c), *this);
}

PyxString::PyxString(const char32_t* wide)
{
    // The array must end with a zero character, which is not encoded; a null pointer is not
    // allowed.
    size_t count = 0;
    while (wide[count] != 0)
        ++count;
    for (size_t i = 0; i < count; ++i)
        toUTF8(static_cast<uint32_t>(wide[i]), *this);
}

void PyxString::toLower()
{
    for (char& c : *this) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

void PyxString::toUpper()
{
    for (char& c : *this) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

bool toUTF8(uint32_t c, std::string& out)
{
    auto put = [&out](uint32_t byte) { out.push_back(static_cast<char>(static_cast<uint8_t>(byte))); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example, 0x20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else if (c > 0x10FFFF) {
        out.push_back(kReplacement);
        return false;
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return true;
}

uint32_t toUTF8(const char32_t* chars, uint32_t count, std::string& out)
{
    out.clear();
    uint32_t encoded = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // A replaced character still adds its "?" to out but is not counted, so a result below
        // count tells the caller that something was lost.
        if (toUTF8(static_cast<uint32_t>(chars[i]), out))
            ++encoded;
    }
    return encoded;
}

std::string convertString(const PyxWString& wide)
{
    std::string out;
    toUTF8(wide.data(), static_cast<uint32_t>(wide.size()), out);
    return out;
}

void fromUTF8(const uint8_t* bytes, uint32_t count, PyxWString& out)
{
    out.clear();
    // Continuation bytes still expected; cp is complete only when this returns to 0.
    unsigned pending = 0;
    uint32_t cp = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (b < 0x80) {
            // An ASCII byte cuts a sequence short but is itself kept: E2 82 41 decodes to "?A".
            if (pending != 0)
                out.push_back(kReplacement);
            out.push_back(b);
            pending = 0;
        } else if (b < 0xC0) {
            if (pending == 0) {
                out.push_back(kReplacement);
            } else {
                // For E2 82 AC, cp grows from 2 to 0x82 to 0x20AC and is then emitted.
                cp = (cp << 6) | (b & 0x3F);
                if (--pending == 0)
                    out.push_back(static_cast<char32_t>(cp));
            }
        } else if (b < 0xE0) {
            cp = b & 0x1F;
            pending = 1;
        } else if (b < 0xF0) {
            cp = b & 0x0F;
            pending = 2;
        } else if (b < 0xF8) {
            cp = b & 0x07;
            pending = 3;
        } else {
            out.push_back(kReplacement);
            pending = 0;
        }
    }
    // Input that ends inside a sequence leaves one "?" for the unfinished character.
    if (pending != 0)
        out.push_back(kReplacement);
}

PyxWString convertWString(const std::string& text)
{
    PyxWString out;
    fromUTF8(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()), out);
    return out;
}

} // namespace OV2
