#include "values/StdStreamOperators.h"

#include <istream>
#include <ostream>
#include <string>

#include "exceptions/OV2Exception.h"
#include "text/PyxString.h"
#include "values/BlockText.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"

namespace OV2 {

namespace {

[[noreturn]] void throwCannotConvert(long number)
{
    throw OV2Exception("Could not convert \"" + std::to_string(number) + "\" to target type");
}

// The platform's unsigned extraction takes "-1" and wraps it into a large
// number; a minus sign ahead of the digits is looked at first so that an
// unsigned target never receives a wrapped value. Skips white space as the
// extraction would; false with the stream failed when nothing is left.
bool minusComesNext(std::istream& is)
{
    const std::istream::sentry ok(is);
    return ok && is.peek() == '-';
}

} // namespace

std::ostream& operator<<(std::ostream& os, uint8_t v) { return os << static_cast<uint16_t>(v); }

std::ostream& operator<<(std::ostream& os, int8_t v) { return os << static_cast<int16_t>(v); }

std::istream& operator>>(std::istream& is, uint8_t& v)
{
    if (minusComesNext(is)) {
        // Below the range as far as the 16-bit extraction reaches, beyond it
        // a failed extraction, mirroring the positive side.
        long negative = 0;
        if (is >> negative) {
            if (negative < -static_cast<long>(UINT16_MAX))
                is.setstate(std::ios::failbit);
            else if (negative != 0)
                throwCannotConvert(negative);
            else
                v = 0;
        }
        return is;
    }
    uint16_t wide = 0;
    if (is >> wide) {
        if (wide > UINT8_MAX)
            throwCannotConvert(wide);
        v = static_cast<uint8_t>(wide);
    }
    return is;
}

std::istream& operator>>(std::istream& is, int8_t& v)
{
    int16_t wide = 0;
    if (is >> wide) {
        if (wide < INT8_MIN || wide > INT8_MAX)
            throwCannotConvert(wide);
        v = static_cast<int8_t>(wide);
    }
    return is;
}

std::ostream& operator<<(std::ostream& os, const PyxError& v) { return os << v.code; }

std::istream& operator>>(std::istream& is, PyxError& v)
{
    if (minusComesNext(is)) {
        is.setstate(std::ios::failbit);
        return is;
    }
    uint32_t code = 0;
    if (is >> code)
        v.code = code;
    return is;
}

std::ostream& operator<<(std::ostream& os, const PyxPercent& v) { return os << v.value; }

std::istream& operator>>(std::istream& is, PyxPercent& v)
{
    double value = 0;
    if (is >> value)
        v.value = value;
    return is;
}

std::ostream& operator<<(std::ostream& os, const PyxUnits& v) { return os << v.value; }

std::istream& operator>>(std::istream& is, PyxUnits& v)
{
    double value = 0;
    if (is >> value)
        v.value = value;
    return is;
}

std::ostream& operator<<(std::ostream& os, const PyxBlock& block)
{
    for (size_t i = 0; i < block.size(); ++i) {
        if (i != 0)
            os << ',';
        os << static_cast<uint16_t>(block[i]);
    }
    return os;
}

std::istream& operator>>(std::istream& is, PyxBlock& block)
{
    std::string line;
    std::getline(is, line);
    fromString(block, PyxString(line));
    // Good again, also at the end of input; bad only without a buffer.
    is.clear();
    return is;
}

std::ostream& operator<<(std::ostream& os, const PyxString& text)
{
    return os << static_cast<const std::string&>(text);
}

} // namespace OV2
