#include "attributes/Attribute.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "attributes/IAttributeDefinition.h"
#include "exceptions/Exceptions.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"
#include "streams/StreamItems.h"
#include "structure/MemberExpansion.h"
#include "values/BlockText.h"
#include "values/PyxTypeFactory.h"
#include "values/StringFormat.h"
#include "values/ValueHelpers.h"
#include "values/ValueText.h"

namespace OV2 {

namespace {

// Texts, values and bounds of attributes: six decimals, trailing zeros cut.
const StringFormat kAttributeFormat(6, StringFormat::FLAG_STRIP_ZEROS);

// The stream format from which attributes carry their instance properties.
constexpr uint32_t kInstancePropertiesVersion = 9;

// The leading decimal integer of a text, held at the range of I when it is
// larger (a negative number gives 0 for the unsigned types); 0 when the text
// does not start with a number.
template <class I> I readSaturatedInteger(const PyxString& text)
{
    const char* p = text.c_str();
    while (*p != 0 && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    errno = 0;
    const unsigned long long magnitude = std::strtoull(p, nullptr, 10);
    const bool overflow = errno == ERANGE;
    constexpr auto lowest = std::numeric_limits<I>::min();
    constexpr auto highest = std::numeric_limits<I>::max();
    if (!negative)
        return overflow || magnitude > static_cast<unsigned long long>(highest) ? highest : static_cast<I>(magnitude);
    if (lowest == 0 || magnitude == 0)
        return 0;
    // The magnitude of the lowest value is one more than the highest.
    if (overflow || magnitude > static_cast<unsigned long long>(highest))
        return lowest;
    return static_cast<I>(-static_cast<I>(magnitude));
}

// The value a text stands for, read into a target that starts at zero (an
// empty text or block).
template <class T> T readText(const PyxString& text)
{
    T v{};
    fromString(v, text);
    return v;
}
template <> uint32_t readText<uint32_t>(const PyxString& text) { return readSaturatedInteger<uint32_t>(text); }
template <> int64_t readText<int64_t>(const PyxString& text) { return readSaturatedInteger<int64_t>(text); }
template <> uint64_t readText<uint64_t>(const PyxString& text) { return readSaturatedInteger<uint64_t>(text); }
template <> PyxError readText<PyxError>(const PyxString& text)
{
    return PyxError(readSaturatedInteger<uint32_t>(text));
}

} // namespace

void AttributeBase::serializeAttribute(PyxStream& stream, const AttributeBase& attribute)
{
    serializeTyped(stream, attribute);
}

AttributeBase* AttributeBase::deserializeAttribute(PyxStream& stream)
{
    return deserializeTyped<AttributeBase>(stream,
                                           [](const PyxTypeFactoryBase& factory) { return factory.createAttribute(); });
}

template <class T> Attribute<T>::Attribute() : AttributeBase(0, PyxString()) {}

template <class T>
Attribute<T>::Attribute(uint16_t id, const PyxString& name, const T& min, const T& max, const T& value,
                        const IAttributeDefinition* definition)
    : AttributeBase(id, name), m_min(min), m_max(max), m_value(value), m_definition(definition)
{
}

template <class T> double Attribute<T>::getValueAsDouble() const { return toDouble(m_value); }
template <class T> double Attribute<T>::getMinAsUnits() const { return toDouble(m_min); }
template <class T> double Attribute<T>::getMaxAsUnits() const { return toDouble(m_max); }
template <class T> PyxString Attribute<T>::getValueAsString() const { return toString(m_value, kAttributeFormat); }
template <class T> PyxString Attribute<T>::getMinAsString() const { return toString(m_min, kAttributeFormat); }
template <class T> PyxString Attribute<T>::getMaxAsString() const { return toString(m_max, kAttributeFormat); }
template <class T> PyxValue Attribute<T>::getValueAsPyxValue() const { return PyxValue(m_value); }
template <class T> PyxValue Attribute<T>::getMinAsPyxValue() const { return PyxValue(m_min); }
template <class T> PyxValue Attribute<T>::getMaxAsPyxValue() const { return PyxValue(m_max); }

template <class T> void Attribute<T>::serialize(PyxStream& stream) const
{
    stream.writePyxUWord(getId());
    stream.writePyxString(getName());
    writeItem(stream, m_min);
    writeItem(stream, m_max);
    writeItem(stream, m_value);
    serializeVector(stream, enums());
    serializeMap(stream, m_instanceProperties);
}

template <class T> void Attribute<T>::deserialize(PyxStream& stream)
{
    const uint16_t id = stream.readPyxUWord();
    PyxString name;
    stream.readPyxString(name);
    setIdentity(id, name);
    readItem(stream, m_min);
    readItem(stream, m_max);
    readItem(stream, m_value);
    deserializeVector(stream, enums());
    if (stream.getProperty(PROPERTY_VERSION_ID) >= kInstancePropertiesVersion)
        deserializeMap(stream, m_instanceProperties);
}

template <class T> void Attribute<T>::serializeValue(PyxStream& stream) const { PyxValue(m_value).serialize(stream); }

template <class T> void Attribute<T>::deserializeValue(PyxStream& stream)
{
    try {
        PyxValue value;
        value.deserialize(stream);
        setValueFromPyxValue(value);
    } catch (const PyxValueTypeException&) {
        throw BadAttributeTypeException(getId());
    }
}

template <class T> PyxValue Attribute<T>::getProperty(const PyxString& name, const PyxValue& defaultValue) const
{
    const auto found = m_instanceProperties.find(name);
    if (found != m_instanceProperties.end())
        return found->second;
    if (m_definition != nullptr)
        return m_definition->getProperty(name, defaultValue);
    return defaultValue;
}

template <class T> void Attribute<T>::getProperties(PropertyMap& properties) const
{
    if (m_definition == nullptr) {
        properties = m_instanceProperties;
        return;
    }
    m_definition->getProperties(properties);
    // insert keeps what the definition gave under the same name.
    properties.insert(m_instanceProperties.begin(), m_instanceProperties.end());
}

template <class T> void Attribute<T>::setInstanceProperty(const PyxString& name, const PyxValue& value)
{
    m_instanceProperties[name] = value;
}

template <class T> void Attribute<T>::setValue(const T& value)
{
    if constexpr (isNumericalType(PyxTypeCode<T>::value)) {
        if (value < m_min)
            m_value = m_min;
        else if (value > m_max)
            m_value = m_max;
        else
            m_value = value;
    } else {
        m_value = value;
    }
}

template <class T> void Attribute<T>::setValueFromDouble(double x)
{
    T value{};
    fromDouble(x, value);
    setValue(value);
}

template <class T> void Attribute<T>::setValueFromString(const PyxString& text) { setValue(readText<T>(text)); }

template <class T> void Attribute<T>::setValueFromPyxValue(const PyxValue& value)
{
    if (value.getPyxDataType() == PyxTypeCode<T>::value)
        setValue(value.get<T>());
    else
        setValueFromString(value.toString());
}

template class Attribute<int8_t>;
template class Attribute<uint8_t>;
template class Attribute<int16_t>;
template class Attribute<uint16_t>;
template class Attribute<int32_t>;
template class Attribute<uint32_t>;
template class Attribute<float>;
template class Attribute<double>;
template class Attribute<PyxBlock>;
template class Attribute<PyxString>;
template class Attribute<int64_t>;
template class Attribute<uint64_t>;
template class Attribute<PyxBigBlock>;
template class Attribute<PyxUnits>;
template class Attribute<PyxPercent>;
template class Attribute<PyxError>;

} // namespace OV2
