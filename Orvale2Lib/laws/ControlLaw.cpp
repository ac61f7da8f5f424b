#include "laws/ControlLaw.h"

#include <cmath>
#include <utility>

#include "laws/LawValueOps.h"
#include "values/ValueHelpers.h"

// Value mapping, range check, validation and stepping of the typed law. The
// text forms live in ControlLawText.cpp.

namespace OV2 {

using LawValueOps::greaterOrEqual;
using LawValueOps::isNotANumber;
using LawValueOps::isNumerical;
using LawValueOps::lessOrEqual;

template <class T> ControlLaw<T>::Validator::Validator() = default;

template <class T> ControlLaw<T>::Validator::~Validator() = default;

template <class T>
bool ControlLaw<T>::Validator::callValidate(const ControlLaw<T>& law, const T& min, const T& max, bool useMinOut,
                                            bool useMaxOut, T& value) const
{
    // Every step runs: each validator's result is brought back into range.
    bool changed = validate(law, min, max, useMinOut, useMaxOut, value);
    if (law.rangeCheckValue(min, max, useMinOut, useMaxOut, value))
        changed = true;
    if (m_next && m_next->callValidate(law, min, max, useMinOut, useMaxOut, value))
        changed = true;
    return changed;
}

template <class T>
ControlLaw<T>::ControlLaw(const UnitsFormatter& formatter, const T& min, const T& max, OutValue<T> minOut,
                          OutValue<T> maxOut)
    : ControlLawBase(formatter), m_min(min), m_max(max), m_minOut(std::move(minOut)), m_maxOut(std::move(maxOut))
{
    // The template's own mapping with the identity in force: a derived law
    // that changes its scale later keeps these limits.
    setUnitsLimits(ControlLaw<T>::toUnits(m_min), ControlLaw<T>::toUnits(m_max));
}

template <class T> ControlLaw<T>::~ControlLaw() = default;

template <class T> PyxDataType ControlLaw<T>::getPyxDataType() const { return PyxTypeCode<T>::value; }

template <class T> PyxValue ControlLaw<T>::getPyxValueFromString(const PyxString& text) const
{
    return PyxValue(fromString(text));
}

template <class T> double ControlLaw<T>::toUnits(const PyxValue& value) const
{
    if (value.getPyxDataType() != getPyxDataType())
        return 0.0;
    return toUnits(value.get<T>());
}

template <class T> double ControlLaw<T>::toUnits(const T& value) const
{
    return OV2::toDouble(value) * getLinearScale() + getLinearOffset();
}

template <class T> T ControlLaw<T>::fromUnits(double units) const
{
    // Units that are no number have no place in the range: take its bottom.
    if (std::isnan(units) || getMinUnits() > units)
        return m_min;
    if (getMaxUnits() < units)
        return m_max;
    const double raw = (units - getLinearOffset()) / getLinearScale();
    if (std::isnan(raw))
        return m_min;
    // fromDouble rounds and saturates integers, so nothing wraps or overflows.
    T value{};
    OV2::fromDouble(raw, value);
    return value;
}

template <class T> PyxValue ControlLaw<T>::getPyxValueFromUnits(double units) const
{
    return PyxValue(fromUnits(units));
}

template <class T> void ControlLaw<T>::setLinearMapping(double unitsAtMin, double unitsAtMax)
{
    const double dMin = OV2::toDouble(m_min);
    const double dMax = OV2::toDouble(m_max);
    // Equal ends (or ends that are equal as numbers, such as two different
    // texts) have no span to map: keep the identity instead of dividing by 0.
    if (m_max == m_min || dMax == dMin) {
        setLinearMappingMC(1.0, 0.0);
        return;
    }
    const double scale = (unitsAtMax - unitsAtMin) / (dMax - dMin);
    setLinearMappingMC(scale, unitsAtMax - dMax * scale);
}

template <class T> const OutValueBase& ControlLaw<T>::getMinOutValue() const { return m_minOut; }

template <class T> const OutValueBase& ControlLaw<T>::getMaxOutValue() const { return m_maxOut; }

template <class T> PyxValue ControlLaw<T>::getMinAsPyxValue() const { return PyxValue(m_min); }

template <class T> PyxValue ControlLaw<T>::getMaxAsPyxValue() const { return PyxValue(m_max); }

template <class T>
bool ControlLaw<T>::rangeCheckValue(const T& min, const T& max, bool useMinOut, bool useMaxOut, T& value) const
{
    if constexpr (!isNumerical<T>()) {
        return false;
    } else {
        const T original = value;
        T result = original;
        // A NaN counts as below the range, so it is never stored.
        if (lessOrEqual(original, min) || isNotANumber(original))
            result = (useMinOut && hasMinOut()) ? m_minOut.getValue() : min;
        // Tested on the original value: when both ends apply, the maximum wins.
        if (greaterOrEqual(original, max))
            result = (useMaxOut && hasMaxOut()) ? m_maxOut.getValue() : max;
        if (isNotANumber(result))
            result = m_min;
        value = result;
        return !(result == original);
    }
}

template <class T>
bool ControlLaw<T>::validateValue(const T& min, const T& max, bool useMinOut, bool useMaxOut, T& value) const
{
    if (!m_firstValidator)
        return false;
    return m_firstValidator->callValidate(*this, min, max, useMinOut, useMaxOut, value);
}

template <class T> void ControlLaw<T>::step(int steps, const T&, const T&, bool, bool, T& value) const
{
    value = fromUnits(toUnits(value) + steps);
}

template <class T> double ControlLaw<T>::toNormalized(const T& value, const T& min, const T& max) const
{
    if constexpr (!isNumerical<T>()) {
        return 0.0;
    } else {
        T lo = min;
        T hi = max;
        rangeCheckValue(m_min, m_max, false, false, lo);
        rangeCheckValue(m_min, m_max, false, false, hi);
        if (hasMinOut() && value == m_minOut.getValue())
            return 0.0;
        if (hasMaxOut() && value == m_maxOut.getValue())
            return 1.0;
        const double unitsLo = toUnits(lo);
        const double span = toUnits(hi) - unitsLo;
        if (span == 0.0)
            return 0.0;
        // Not clamped: a value outside lo..hi lies below 0 or above 1.
        return (toUnits(value) - unitsLo) / span;
    }
}

template <class T> T ControlLaw<T>::fromNormalized(double position, const T& min, const T& max, const T& current) const
{
    if constexpr (!isNumerical<T>()) {
        return current;
    } else {
        position = rangeCheckNormalized(position);
        T lo = min;
        T hi = max;
        rangeCheckValue(m_min, m_max, false, false, lo);
        rangeCheckValue(m_min, m_max, false, false, hi);
        if (position == 0.0 && hasMinOut())
            return m_minOut.getValue();
        if (position == 1.0 && hasMaxOut())
            return m_maxOut.getValue();
        const double unitsLo = toUnits(lo);
        return fromUnits(unitsLo + position * (toUnits(hi) - unitsLo));
    }
}

template <class T> void ControlLaw<T>::addValidator(Validator* validator)
{
    if (validator == nullptr)
        return;
    std::unique_ptr<Validator>* slot = &m_firstValidator;
    while (*slot)
        slot = &(*slot)->m_next;
    slot->reset(validator);
}

template class ControlLaw<int8_t>;
template class ControlLaw<uint8_t>;
template class ControlLaw<int16_t>;
template class ControlLaw<uint16_t>;
template class ControlLaw<int32_t>;
template class ControlLaw<uint32_t>;
template class ControlLaw<float>;
template class ControlLaw<double>;
template class ControlLaw<PyxBlock>;
template class ControlLaw<PyxString>;
template class ControlLaw<int64_t>;
template class ControlLaw<uint64_t>;
template class ControlLaw<PyxBigBlock>;
template class ControlLaw<PyxUnits>;
template class ControlLaw<PyxPercent>;
template class ControlLaw<PyxError>;

} // namespace OV2
