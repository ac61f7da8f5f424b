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

} // namespace

std::ostream& operator<<(std::ostream& os, uint8_t v)
{
    return os << static_cast<uint16_t>(v);
}

std::ostream& operator<<(std::ostream& os, int8_t v)
{
    return os << static_cast<int16_t>(v);
}

std::istream& operator>>(std::istream& is, uint8_t& v)
{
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

std::ostream& operator<<(std::ostream& os, const PyxError& v)
{
    return os << v.code;
}

std::istream& operator>>(std::istream& is, PyxError& v)
{
    uint32_t code = 0;
    if (is >> code)
        v.code = code;
    return is;
}

std::ostream& operator<<(std::ostream& os, const PyxPercent& v)
{
    return os << v.value;
}

std::istream& operator>>(std::istream& is, PyxPercent& v)
{
    double value = 0;
    if (is >> value)
        v.value = value;
    return is;
}

std::ostream& operator<<(std::ostream& os, const PyxUnits& v)
{
    return os << v.value;
}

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
