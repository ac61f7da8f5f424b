#include "statevars/SVText.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>

#include "laws/ControlLaw.h"
#include "laws/LogControlLaw.h"
#include "text/PyxStringStreams.h"
#include "values/ValueText.h"

namespace OV2 {

namespace {

// The laws whose fromString is the plain one: a number, a unit word, out texts.
template <class T> bool readsPlainGrammar(const ControlLaw<T>& law)
{
    if (typeid(law) == typeid(ControlLaw<T>))
        return true;
    if constexpr (std::is_same_v<T, float>)
        return typeid(law) == typeid(LogControlLaw<float>);
    return false;
}

template <class T> bool containsOutText(const ControlLaw<T>& law, const PyxString& text)
{
    if (law.hasMinOut() && text.find(law.getMinOut().getText()) != PyxString::npos)
        return true;
    return law.hasMaxOut() && text.find(law.getMaxOut().getText()) != PyxString::npos;
}

// The decimal reader of the 64-bit integers stops where a number in float
// notation goes on. A cut-off fraction is an ordinary integer conversion, but
// a cut-off exponent gives the wrong magnitude: "1e+20", the text of a large
// float value, would be read as 1.
bool exponentChangesValue(const PyxString& text, double integerValue)
{
    const char* p = text.c_str();
    while (*p != 0 && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
    }
    if (*p != 'e' && *p != 'E')
        return false;
    ++p;
    if (*p == '+' || *p == '-')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    return std::trunc(std::strtod(text.c_str(), nullptr)) != integerValue;
}

} // namespace

template <class T> bool lawReadsText(const ControlLaw<T>& law, const PyxString& text)
{
    if constexpr (std::is_same_v<T, PyxString> || std::is_base_of_v<PyxBlock, T>) {
        (void)law;
        (void)text;
        return true;
    } else {
        if (!readsPlainGrammar(law))
            return true;
        if constexpr (std::is_same_v<T, int64_t>) {
            int64_t parsed = 0;
            return parseSigned(text.c_str(), INT64_MIN, INT64_MAX, parsed) &&
                   !exponentChangesValue(text, static_cast<double>(parsed));
        } else if constexpr (std::is_same_v<T, uint64_t>) {
            uint64_t parsed = 0;
            return parseUnsigned(text.c_str(), UINT64_MAX, parsed) &&
                   !exponentChangesValue(text, static_cast<double>(parsed));
        } else {
            // The law reads a number only when it is finite (an overflowing
            // one would come out as 0).
            PyxStringIStream in(text);
            double number = 0.0;
            if ((in >> number) && std::isfinite(number))
                return true;
            return containsOutText(law, text);
        }
    }
}

template bool lawReadsText(const ControlLaw<int8_t>&, const PyxString&);
template bool lawReadsText(const ControlLaw<uint8_t>&, const PyxString&);
template bool lawReadsText(const ControlLaw<int16_t>&, const PyxString&);
template bool lawReadsText(const ControlLaw<uint16_t>&, const PyxString&);
template bool lawReadsText(const ControlLaw<int32_t>&, const PyxString&);
template bool lawReadsText(const ControlLaw<uint32_t>&, const PyxString&);
template bool lawReadsText(const ControlLaw<float>&, const PyxString&);
template bool lawReadsText(const ControlLaw<double>&, const PyxString&);
template bool lawReadsText(const ControlLaw<PyxBlock>&, const PyxString&);
template bool lawReadsText(const ControlLaw<PyxString>&, const PyxString&);
template bool lawReadsText(const ControlLaw<int64_t>&, const PyxString&);
template bool lawReadsText(const ControlLaw<uint64_t>&, const PyxString&);
template bool lawReadsText(const ControlLaw<PyxBigBlock>&, const PyxString&);
template bool lawReadsText(const ControlLaw<PyxUnits>&, const PyxString&);
template bool lawReadsText(const ControlLaw<PyxPercent>&, const PyxString&);
template bool lawReadsText(const ControlLaw<PyxError>&, const PyxString&);

} // namespace OV2
