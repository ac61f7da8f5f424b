#include "devices/DAParameter.h"

#include <cctype>
#include <cstdint>

#include "exceptions/Exceptions.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"
#include "streams/StreamItems.h"
#include "values/BlockText.h"
#include "values/PyxTypeTraits.h"
#include "values/ValueHelpers.h"
#include "values/ValueText.h"

namespace OV2 {

namespace {

// Only the numerical types are held within their bounds; IEEE comparisons let
// a NaN through unchanged.
template <class T> T bounded(const T& value, const T& min, const T& max)
{
    if constexpr (isNumericalType(PyxTypeCode<T>::value)) {
        if (value < min)
            return min;
        if (value > max)
            return max;
    }
    return value;
}

// A text's leading number as T. An unsigned 32-bit number past the range
// holds at the top instead of reading as no number at all.
template <class T> void readText(T& value, const PyxString& text) { fromString(value, text); }

void readText(uint32_t& value, const PyxString& text)
{
    const char* p = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return; // no number: 0
    uint64_t parsed = 0;
    value = parseUnsigned(text.c_str(), UINT32_MAX, parsed) ? static_cast<uint32_t>(parsed) : UINT32_MAX;
}

void readText(PyxError& value, const PyxString& text) { readText(value.code, text); }

} // namespace

template <class T>
DAParameter<T>::DAParameter(uint32_t id, const PyxString& name, uint32_t flags, uint32_t portType, uint32_t width,
                            uint32_t height, const PyxString& widthOption, const PyxString& heightOption, const T& min,
                            const T& max, const T& defaultValue)
    : DAParameterBase(id, name, flags, portType, width, height, widthOption, heightOption), m_min(min), m_max(max),
      m_default(defaultValue), m_values(getElementCount(), defaultValue)
{
}

template <class T> DAParameter<T>::DAParameter() : m_values(1) {}

template <class T> PyxDataType DAParameter<T>::getPyxDataType() const { return PyxTypeCode<T>::value; }

template <class T> uint32_t DAParameter<T>::checkedIndex(const DAParameterIndex& index) const
{
    const uint32_t n = getIndex(index);
    if (n >= getElementCount())
        throw BadDAParameterIndexException(getId(), index);
    return n;
}

template <class T> bool DAParameter<T>::setValue(const T& value, const DAParameterIndex& index)
{
    const uint32_t n = checkedIndex(index);
    const T newValue = bounded(value, m_min, m_max);
    const bool changed = !(newValue == m_values[n]);
    m_values[n] = newValue;
    if (!isSensor())
        dirty(index);
    callListeners(index, changed);
    return changed;
}

template <class T> T DAParameter<T>::getValue(const DAParameterIndex& index) const
{
    return m_values[checkedIndex(index)];
}

template <class T> void DAParameter<T>::setSize(uint32_t width, uint32_t height)
{
    resizeBase(width, height);
    m_values.resize(getElementCount(), m_default);
}

template <class T> bool DAParameter<T>::setValueFromDouble(double value, const DAParameterIndex& index)
{
    T converted{};
    fromDouble(value, converted);
    return setValue(converted, index);
}

template <class T> double DAParameter<T>::getValueAsDouble(const DAParameterIndex& index) const
{
    return toDouble(getValue(index));
}

template <class T> bool DAParameter<T>::setValueFromString(const PyxString& text, const DAParameterIndex& index)
{
    T converted{};
    readText(converted, text);
    return setValue(converted, index);
}

template <class T> PyxString DAParameter<T>::getValueAsString(const DAParameterIndex& index) const
{
    return toString(getValue(index), StringFormat(6, StringFormat::FLAG_STRIP_ZEROS));
}

template <class T> PyxValue DAParameter<T>::getValueAsPyxValue(const DAParameterIndex& index) const
{
    return PyxValue(getValue(index));
}

template <class T> bool DAParameter<T>::setValueFromPyxValue(const PyxValue& value, const DAParameterIndex& index)
{
    if (value.getPyxDataType() != PyxTypeCode<T>::value)
        throw BadDAParameterTypeException(getId());
    return setValue(value.get<T>(), index);
}

template <class T> void DAParameter<T>::serialize(PyxStream& stream) const
{
    DAParameterBase::serialize(stream);
    writeItem(stream, m_min);
    writeItem(stream, m_max);
    writeItem(stream, m_default);
    stream.writePyxULong(static_cast<uint32_t>(m_values.size()));
    for (const T& value : m_values)
        writeItem(stream, value);
}

template <class T> void DAParameter<T>::deserialize(PyxStream& stream)
{
    BaseForm form = readBaseForm(stream);
    T min{};
    T max{};
    T defaultValue{};
    readItem(stream, min);
    readItem(stream, max);
    readItem(stream, defaultValue);
    readValueCount(stream, form.elementCount, containers::minimumBytes<T>(stream));
    std::vector<T> values(form.elementCount);
    for (T& value : values)
        readItem(stream, value);

    adoptBaseForm(std::move(form));
    m_min = std::move(min);
    m_max = std::move(max);
    m_default = std::move(defaultValue);
    m_values = std::move(values);
}

template <class T> void DAParameter<T>::serializeValue(PyxStream& stream, const DAParameterIndex& index) const
{
    PyxValue(getValue(index)).serialize(stream);
}

template <class T> void DAParameter<T>::deserializeValue(PyxStream& stream, const DAParameterIndex& index)
{
    PyxValue value;
    value.deserialize(stream);
    setValue(value.get<T>(), index);
}

template class DAParameter<int8_t>;
template class DAParameter<uint8_t>;
template class DAParameter<int16_t>;
template class DAParameter<uint16_t>;
template class DAParameter<int32_t>;
template class DAParameter<uint32_t>;
template class DAParameter<float>;
template class DAParameter<double>;
template class DAParameter<PyxBlock>;
template class DAParameter<PyxString>;
template class DAParameter<int64_t>;
template class DAParameter<uint64_t>;
template class DAParameter<PyxBigBlock>;
template class DAParameter<PyxUnits>;
template class DAParameter<PyxPercent>;
template class DAParameter<PyxError>;

} // namespace OV2
