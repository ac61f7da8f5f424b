/*
 * Makes foreign bytes fit for a log by escaping them one at a time.
 */
#include "sim/SimPrintableText.h"

namespace Platform {

std::string printableSimText(const std::string& bytes, std::size_t limit)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    // The limit counts input bytes, and one byte can become four characters: a limit of 100 allows
    // up to 403 with the dots.
    const std::size_t quoted = bytes.size() < limit ? bytes.size() : limit;
    for (std::size_t i = 0; i < quoted; ++i) {
        // Where char is signed, bytes from 0x80 up would give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\\') {
            text += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        }
    }
    if (quoted < bytes.size())
        text += "...";
    return text;
}

} // namespace Platform
