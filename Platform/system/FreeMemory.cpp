/*
 * Turns the setting's text into a byte count, and writes bytes only once the whole text has passed
 * as a decimal number.
 */
#include "system/FreeMemory.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "settings/HostSettings.h"

namespace Platform {

bool freeMemoryBytes(unsigned long long& bytes)
{
    const std::string text = ramTestFreeBytesText();
    // strtoull skips leading blanks and accepts a sign, so "-1" would otherwise come back as a
    // huge amount.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long amount = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    bytes = amount;
    return true;
}

} // namespace Platform
