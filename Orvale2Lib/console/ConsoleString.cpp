/*
 * Compares and copies out the stretch of a line that a token views, with both operations taking
 * their length from clampedLength().
 */
#include "console/ConsoleString.h"

#include <cstring>

namespace OV2 {

uint32_t ConsoleString::clampedLength() const
{
    if (text == nullptr || start >= text->size())
        return 0;
    // Subtracting here avoids start + length, which could wrap in 32 bits. Start 3 and length 10
    // on a 5-byte line give 2.
    const size_t rest = text->size() - start;
    return length < rest ? length : static_cast<uint32_t>(rest);
}

bool ConsoleString::operator==(const PyxString& other) const
{
    if (text == nullptr)
        return false;
    const uint32_t n = clampedLength();
    return n == other.size() && (n == 0 || std::memcmp(text->data() + start, other.data(), n) == 0);
}

void ConsoleString::getString(PyxString& target) const
{
    if (text == nullptr)
        return;
    target.assign(*text, start < text->size() ? start : text->size(), clampedLength());
}

PyxString ConsoleString::toString() const
{
    PyxString out;
    getString(out);
    return out;
}

} // namespace OV2
