#include "laws/DorrelTextControlLaws.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "laws/LawConversions.h"
#include "laws/StandardFormatters.h"
#include "text/PyxStringStreams.h"
#include "values/ValueText.h"

namespace OV2 {

using LawConversions::asUnsigned;
using LawConversions::fromUnsignedBits;

namespace {

// Every text law is an unsigned law over the whole 32 bits without out values.
constexpr int32_t ALL_BITS = -1;

// A decimal integer as stream extraction reads one: leading blanks, an
// optional sign, digits. Moves p past it; false (p unchanged) when there is
// none. Numbers beyond 64 bits are held at the 64-bit range.
bool readInteger(const char*& p, long long& number)
{
    const char* q = p;
    while (*q != 0 && std::isspace(static_cast<unsigned char>(*q)))
        ++q;
    const char* digits = (*q == '-' || *q == '+') ? q + 1 : q;
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return false;
    char* end = nullptr;
    number = std::strtoll(q, &end, 10);
    p = end;
    return true;
}

PyxString twoDigits(uint32_t number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02u", number);
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Time span

DorrelTimeSpanControlLaw::DorrelTimeSpanControlLaw()
    : DorrelUnsignedControlLaw(noUnits(), 0, ALL_BITS, OutValue<int32_t>(), OutValue<int32_t>())
{
}

DorrelTimeSpanControlLaw::~DorrelTimeSpanControlLaw() = default;

PyxString DorrelTimeSpanControlLaw::toString(const int32_t& value, const int32_t&, const int32_t&, bool, bool,
                                             const ControlLawStringFormat&) const
{
    // Read as unsigned like every other operation of the law, so spans of
    // 2^31 seconds and more print as hours rather than as a negative number.
    const uint32_t seconds = asUnsigned(value);
    const uint32_t hours = seconds / 3600;
    const uint32_t rest = seconds % 3600;
    PyxString text;
    if (hours != 0)
        text = twoDigits(hours) + ":";
    return text + twoDigits(rest / 60) + ":" + twoDigits(rest % 60);
}

int32_t DorrelTimeSpanControlLaw::fromString(const PyxString& text) const
{
    const char* p = text.c_str();
    long long a = 0;
    long long b = 0;
    long long c = 0;
    double total = 0.0;
    if (!readInteger(p, a)) {
        total = 0.0;
    } else if (*p != ':') {
        total = static_cast<double>(a);
    } else {
        ++p;
        const bool haveB = readInteger(p, b);
        if (haveB && *p == ':') {
            ++p;
            readInteger(p, c);
            total = a * 3600.0 + b * 60.0 + static_cast<double>(c);
        } else {
            total = a * 60.0 + static_cast<double>(b);
        }
    }
    // A negative span or one beyond 32 bits is held at the ends instead of wrapping.
    return fromUnsignedBits(LawConversions::truncateToUInt32(total));
}

bool DorrelTimeSpanControlLaw::readsText(const PyxString& text) const
{
    const char* p = text.c_str();
    long long first = 0;
    return readInteger(p, first);
}

// IP address

DorrelIPAddressControlLaw::DorrelIPAddressControlLaw()
    : DorrelUnsignedControlLaw(noUnits(), 0, ALL_BITS, OutValue<int32_t>(), OutValue<int32_t>())
{
}

DorrelIPAddressControlLaw::~DorrelIPAddressControlLaw() = default;

PyxString DorrelIPAddressControlLaw::toString(const int32_t& value, const int32_t&, const int32_t&, bool, bool,
                                              const ControlLawStringFormat&) const
{
    const uint32_t address = asUnsigned(value);
    char text[24];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
    return text;
}

int32_t DorrelIPAddressControlLaw::fromString(const PyxString& text) const
{
    PyxStringIStream in(text);
    // A read that finds the text ended leaves the field as it was, so the
    // last field read repeats.
    std::string field;
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i) {
        std::getline(in, field, '.');
        uint8_t byte = 0;
        OV2::fromString(byte, field);
        address = (address << 8) | byte;
    }
    return fromUnsignedBits(address);
}

bool DorrelIPAddressControlLaw::readsText(const PyxString& text) const
{
    const char* p = text.c_str();
    long long firstField = 0;
    return readInteger(p, firstField);
}

// Hexadecimal

DorrelHexControlLaw::DorrelHexControlLaw(uint32_t digitCount)
    : DorrelUnsignedControlLaw(noUnits(), 0, ALL_BITS, OutValue<int32_t>(), OutValue<int32_t>()),
      m_digitCount(digitCount)
{
}

DorrelHexControlLaw::~DorrelHexControlLaw() = default;

PyxString DorrelHexControlLaw::toString(const int32_t& value, const int32_t&, const int32_t&, bool, bool,
                                        const ControlLawStringFormat&) const
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", asUnsigned(value));
    PyxString text = "0x";
    const std::string number = digits;
    if (m_digitCount > number.size())
        text.append(m_digitCount - number.size(), '0');
    return text + number;
}

namespace {

// Moves past the "0x" prefix, blanks and a sign to where the digits start.
const char* hexDigits(const char* p, bool& negative)
{
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    while (*p != 0 && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    return p;
}

} // namespace

bool DorrelHexControlLaw::readsText(const PyxString& text) const
{
    bool negative = false;
    return hexDigit(*hexDigits(text.c_str(), negative)) >= 0;
}

int32_t DorrelHexControlLaw::fromString(const PyxString& text) const
{
    bool negative = false;
    const char* p = hexDigits(text.c_str(), negative);
    if (hexDigit(*p) < 0)
        return 0;
    uint64_t number = 0;
    for (; hexDigit(*p) >= 0; ++p) {
        number = number * 16 + static_cast<uint64_t>(hexDigit(*p));
        if (number > std::numeric_limits<uint32_t>::max())
            return 0;
    }
    // A negative number has no unsigned value: it reads as 0 like a number
    // beyond 32 bits, instead of wrapping round to a huge one ("-1" is not
    // 0xffffffff).
    if (negative)
        return 0;
    return fromUnsignedBits(static_cast<uint32_t>(number));
}

// Date and time

DorrelRealTimeClockControlLaw::DorrelRealTimeClockControlLaw()
    : DorrelUnsignedControlLaw(noUnits(), 0, ALL_BITS, OutValue<int32_t>(), OutValue<int32_t>())
{
}

DorrelRealTimeClockControlLaw::~DorrelRealTimeClockControlLaw() = default;

PyxString DorrelRealTimeClockControlLaw::toString(const int32_t& value, const int32_t&, const int32_t&, bool, bool,
                                                  const ControlLawStringFormat&) const
{
    // Unsigned like the rest of the law: the clock runs on past January 2038
    // instead of jumping back before 1970.
    const std::time_t seconds = static_cast<std::time_t>(asUnsigned(value));
    std::tm utc{};
    if (gmtime_r(&seconds, &utc) == nullptr)
        return PyxString();
    char text[200];
    const std::size_t length = std::strftime(text, sizeof text, "%A, %B %d, %Y %H:%M:%S", &utc);
    return PyxString(text, length);
}

int32_t DorrelRealTimeClockControlLaw::fromString(const PyxString& text) const
{
    int32_t seconds = 0;
    OV2::fromString(seconds, text);
    // The clock counts unsigned seconds: a negative number is held at the
    // start of the epoch instead of wrapping round to 2106.
    return seconds < 0 ? 0 : seconds;
}

bool DorrelRealTimeClockControlLaw::readsText(const PyxString& text) const
{
    const char* p = text.c_str();
    long long seconds = 0;
    return readInteger(p, seconds);
}

} // namespace OV2
