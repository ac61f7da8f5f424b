#include "values/PyxValueEntry.h"

#include <new>

#include "exceptions/Exceptions.h"
#include "streams/StreamItems.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/PyxTypeTraits.h"
#include "values/ValueHelpers.h"
#include "values/ValueText.h"

namespace OV2 {

namespace {

template <class T> const T& payloadOf(const PyxValueEntryBase& entry)
{
    return *static_cast<const T*>(entry.payload());
}

} // namespace

template <class T> PyxValueEntryBase* PyxValueEntry<T>::clone() const { return new PyxValueEntry<T>(value); }

template <class T> PyxValueEntryBase* PyxValueEntry<T>::cloneInto(void* storage) const
{
    static_assert(!isFixedSizeType(PyxTypeCode<T>::value) || sizeof(PyxValueEntry<T>) <= kEmbeddedEntrySize,
                  "fixed-size entries must fit the embedded storage");
    if constexpr (isFixedSizeType(PyxTypeCode<T>::value))
        return new (storage) PyxValueEntry<T>(value);
    else
        return clone();
}

template <class T> bool PyxValueEntry<T>::equals(const PyxValueEntryBase& other) const
{
    return other.getPyxDataType() == getPyxDataType() && value == payloadOf<T>(other);
}

template <class T> bool PyxValueEntry<T>::operator<(const PyxValueEntryBase& other) const
{
    if (other.getPyxDataType() != getPyxDataType())
        return getPyxDataType() < other.getPyxDataType();
    return value < payloadOf<T>(other);
}

template <class T> bool PyxValueEntry<T>::operator>(const PyxValueEntryBase& other) const
{
    if (other.getPyxDataType() != getPyxDataType())
        return getPyxDataType() > other.getPyxDataType();
    return payloadOf<T>(other) < value;
}

template <class T> void PyxValueEntry<T>::copy(const PyxValueEntryBase& other)
{
    if (other.getPyxDataType() != getPyxDataType())
        throw PyxValueTypeException();
    value = payloadOf<T>(other);
}

template <class T> double PyxValueEntry<T>::toDouble() const { return OV2::toDouble(value); }

template <class T> void PyxValueEntry<T>::fromDouble(double x) { OV2::fromDouble(x, value); }

template <class T> PyxString PyxValueEntry<T>::toString() const { return OV2::toString(value, StringFormat()); }

template <class T> void PyxValueEntry<T>::fromString(const PyxString& text) { OV2::fromString(value, text); }

template <class T> PyxDataType PyxValueEntry<T>::getPyxDataType() const { return PyxTypeCode<T>::value; }

template <class T> void PyxValueEntry<T>::serialize(PyxStream& stream) const { writeItem(stream, value); }

template <class T> void PyxValueEntry<T>::deserialize(PyxStream& stream) { readItem(stream, value); }

template class PyxValueEntry<int8_t>;
template class PyxValueEntry<uint8_t>;
template class PyxValueEntry<int16_t>;
template class PyxValueEntry<uint16_t>;
template class PyxValueEntry<int32_t>;
template class PyxValueEntry<uint32_t>;
template class PyxValueEntry<float>;
template class PyxValueEntry<double>;
template class PyxValueEntry<PyxBlock>;
template class PyxValueEntry<PyxString>;
template class PyxValueEntry<int64_t>;
template class PyxValueEntry<uint64_t>;
template class PyxValueEntry<PyxBigBlock>;
template class PyxValueEntry<PyxUnits>;
template class PyxValueEntry<PyxPercent>;
template class PyxValueEntry<PyxError>;

} // namespace OV2
