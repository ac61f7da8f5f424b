#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "laws/ControlLaw.h"
#include "laws/LawValueOps.h"
#include "values/BlockText.h"
#include "values/ValueText.h"

// The text forms of the typed law: a number in units with a scale prefix and
// unit name, an enumeration name or an out value's text, and back.

namespace OV2 {

using LawValueOps::greaterOrEqual;
using LawValueOps::isNumerical;
using LawValueOps::lessOrEqual;

namespace {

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

// The scale for units u when the format leaves the choice to the law: the
// largest prefix the formatter has a name for that keeps the number at or
// above 1, else the smallest that brings a fraction up to 1 or more.
UnitsFormatter::UnitsType chooseScale(const UnitsFormatter& formatter, double units)
{
    const double a = std::fabs(units);
    if (a >= 1000.0) {
        if (a >= 1000000.0 && formatter.supportsType(UnitsFormatter::Mega))
            return UnitsFormatter::Mega;
        if (formatter.supportsType(UnitsFormatter::Kilo))
            return UnitsFormatter::Kilo;
    } else if (a > 0.0 && a < 1.0) {
        if (a < 0.001 && formatter.supportsType(UnitsFormatter::Micro))
            return UnitsFormatter::Micro;
        if (formatter.supportsType(UnitsFormatter::Milli))
            return UnitsFormatter::Milli;
    }
    return UnitsFormatter::Base;
}

double toScale(double units, UnitsFormatter::UnitsType scale)
{
    switch (scale) {
    case UnitsFormatter::Mega: return units / 1000000.0;
    case UnitsFormatter::Kilo: return units / 1000.0;
    case UnitsFormatter::Milli: return units * 1000.0;
    case UnitsFormatter::Micro: return units * 1000000.0;
    default: return units;
    }
}

} // namespace

template <class T>
PyxString ControlLaw<T>::toString(const PyxValue& value, const T& min, const T& max, bool useMinOut, bool useMaxOut,
                                  const ControlLawStringFormat& format) const
{
    if (value.getPyxDataType() != getPyxDataType())
        return value.toString();
    return toString(value.get<T>(), min, max, useMinOut, useMaxOut, format);
}

template <class T>
PyxString ControlLaw<T>::toString(const T& value, const T& min, const T& max, bool useMinOut, bool useMaxOut,
                                  const ControlLawStringFormat& format) const
{
    const ControlLawStringFormat& f = format.usesLawFormat() ? getFormat() : format;
    if constexpr (!isNumerical<T>()) {
        return OV2::toString(value, f);
    } else {
        const double units = toUnits(value);

        // Name i stands for units i (truncated). Negative units and units
        // that are no number name nothing.
        const std::vector<PyxString>& names = getEnums();
        if (areEnumsSet() && !names.empty() && units >= 0.0 && units < static_cast<double>(names.size()))
            return names[static_cast<std::size_t>(units)];

        const UnitsFormatter& formatter = getUnitsFormatter();
        UnitsFormatter::UnitsType scale = f.getScale();
        if (scale == UnitsFormatter::Auto || !formatter.supportsType(scale))
            scale = chooseScale(formatter, units);

        T lo = min;
        T hi = max;
        rangeCheckValue(m_min, m_max, false, false, lo);
        rangeCheckValue(m_min, m_max, false, false, hi);
        if (useMinOut && hasMinOut() && lessOrEqual(value, lo))
            return m_minOut.getText();
        if (useMaxOut && hasMaxOut() && greaterOrEqual(value, hi))
            return m_maxOut.getText();

        PyxString text = OV2::toString(toScale(units, scale), static_cast<const StringFormat&>(f));
        if (f.showsUnits())
            text += formatter.format(scale, false);
        return text;
    }
}

template <class T> T ControlLaw<T>::fromString(const PyxString& text) const
{
    if constexpr (!isNumerical<T>()) {
        T value{};
        OV2::fromString(value, text);
        return value;
    } else {
        double number = 0.0;
        PyxString word;
        readNumberAndUnitWord(text, number, word);
        switch (getUnitsFormatter().getType(word)) {
        case UnitsFormatter::Mega: return fromUnits(number * 1000000.0);
        case UnitsFormatter::Kilo: return fromUnits(number * 1000.0);
        case UnitsFormatter::Milli: return fromUnits(number / 1000.0);
        case UnitsFormatter::Micro: return fromUnits(number / 1000000.0);
        default: break;
        }
        // Out texts are found anywhere in the text, so "1 Off" reads as "Off".
        if (hasMinOut() && text.find(m_minOut.getText()) != PyxString::npos)
            return m_minOut.getValue();
        if (hasMaxOut() && text.find(m_maxOut.getText()) != PyxString::npos)
            return m_maxOut.getValue();
        return fromUnits(number);
    }
}

template <class T> bool ControlLaw<T>::readsText(const PyxString& text) const
{
    if constexpr (std::is_same_v<T, int64_t>) {
        int64_t parsed = 0;
        return parseSigned(text.c_str(), INT64_MIN, INT64_MAX, parsed) &&
               !exponentChangesValue(text, static_cast<double>(parsed));
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        uint64_t parsed = 0;
        return parseUnsigned(text.c_str(), UINT64_MAX, parsed) &&
               !exponentChangesValue(text, static_cast<double>(parsed));
    } else if constexpr (!isNumerical<T>()) {
        // Text and block values take every text.
        (void)text;
        return true;
    } else {
        // An overflowing number would come out as 0, so only a finite one counts.
        double number = 0.0;
        if ((textReader(text) >> number) && std::isfinite(number))
            return true;
        if (hasMinOut() && text.find(m_minOut.getText()) != PyxString::npos)
            return true;
        return hasMaxOut() && text.find(m_maxOut.getText()) != PyxString::npos;
    }
}

template <class T> void ControlLaw<T>::addSuggestedScaleMarkFromString(const PyxString& text)
{
    addSuggestedScaleMark(PyxValue(fromString(text)));
}

template <class T> typename ControlLaw<T>::UnitsMarkStream& ControlLaw<T>::UnitsMarkStream::operator<<(double units)
{
    m_law->addSuggestedScaleMark(PyxValue(m_law->fromUnits(units)));
    return *this;
}

#define OV2_INSTANTIATE_LAW_TEXT(T)                                                                                    \
    template PyxString ControlLaw<T>::toString(const PyxValue&, const T&, const T&, bool, bool,                        \
                                               const ControlLawStringFormat&) const;                                   \
    template PyxString ControlLaw<T>::toString(const T&, const T&, const T&, bool, bool,                               \
                                               const ControlLawStringFormat&) const;                                   \
    template T ControlLaw<T>::fromString(const PyxString&) const;                                                      \
    template bool ControlLaw<T>::readsText(const PyxString&) const;                                                    \
    template void ControlLaw<T>::addSuggestedScaleMarkFromString(const PyxString&);                                    \
    template typename ControlLaw<T>::UnitsMarkStream& ControlLaw<T>::UnitsMarkStream::operator<<(double);

OV2_INSTANTIATE_LAW_TEXT(int8_t)
OV2_INSTANTIATE_LAW_TEXT(uint8_t)
OV2_INSTANTIATE_LAW_TEXT(int16_t)
OV2_INSTANTIATE_LAW_TEXT(uint16_t)
OV2_INSTANTIATE_LAW_TEXT(int32_t)
OV2_INSTANTIATE_LAW_TEXT(uint32_t)
OV2_INSTANTIATE_LAW_TEXT(float)
OV2_INSTANTIATE_LAW_TEXT(double)
OV2_INSTANTIATE_LAW_TEXT(PyxBlock)
OV2_INSTANTIATE_LAW_TEXT(PyxString)
OV2_INSTANTIATE_LAW_TEXT(int64_t)
OV2_INSTANTIATE_LAW_TEXT(uint64_t)
OV2_INSTANTIATE_LAW_TEXT(PyxBigBlock)
OV2_INSTANTIATE_LAW_TEXT(PyxUnits)
OV2_INSTANTIATE_LAW_TEXT(PyxPercent)
OV2_INSTANTIATE_LAW_TEXT(PyxError)

#undef OV2_INSTANTIATE_LAW_TEXT

} // namespace OV2
