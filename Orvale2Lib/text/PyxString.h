#ifndef OV2_PYXSTRING_H
#define OV2_PYXSTRING_H

#include <cstdint>
#include <string>

namespace OV2 {

// A wide string: one Unicode code point per character, no UTF-16 pairing.
using PyxWString = std::u32string;

// The framework's text type: UTF-8 held as plain bytes, never validated.
// Only the wide conversions interpret the bytes.
class PyxString : public std::string {
public:
    using std::string::string;
    PyxString() = default;
    PyxString(const std::string& text) : std::string(text) {}
    PyxString(std::string&& text) : std::string(std::move(text)) {}
    explicit PyxString(const PyxWString& wide);
    explicit PyxString(const char32_t* wide);

    // Case mapping of the "C" locale: only ASCII letters change, so the bytes
    // of a multi-byte UTF-8 sequence are never touched.
    void toLower();
    void toUpper();
};

// Appends the UTF-8 form of one code point; false when it was replaced by "?".
bool toUTF8(uint32_t codePoint, std::string& out);
// Replaces out by the UTF-8 form of count characters; returns how many were
// encoded without replacement.
uint32_t toUTF8(const char32_t* chars, uint32_t count, std::string& out);
std::string convertString(const PyxWString& wide);

// Replaces out by the characters decoded from count bytes; broken sequences
// become "?".
void fromUTF8(const uint8_t* bytes, uint32_t count, PyxWString& out);
PyxWString convertWString(const std::string& text);

} // namespace OV2

#endif
