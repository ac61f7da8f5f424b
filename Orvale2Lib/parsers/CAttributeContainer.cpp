#include "parsers/CAttributeContainer.h"

#include <sstream>
#include <string>

#include "exceptions/OV2Exception.h"
#include "parsers/ParserSupport.h"
#include "values/PyxTypeTraits.h"
#include "values/ValueHelpers.h"

namespace OV2 {

namespace {

template <class T>
[[noreturn]] void throwRange(uint16_t id, const PyxString& name, const char* first, const T& firstValue,
                             const char* second, const T& secondValue)
{
    std::ostringstream message;
    message << "Attribute ID " << id << ", name " << name << first;
    parsing::putValue(message, firstValue);
    message << second;
    parsing::putValue(message, secondValue);
    message << '\n';
    throw OV2Exception(message.str());
}

} // namespace

void IAttributeContainer::vVerify() const
{
    if (name.empty() || elementName.empty())
        throw OV2Exception("Attribute ID: " + std::to_string(id) + ", not all resources provided");
}

template <class T> void CAttributeContainer<T>::vVerify() const
{
    IAttributeContainer::vVerify();
    if constexpr (isNumericalType(PyxTypeCode<T>::value)) {
        if (max < min)
            throwRange(id, name, " minimum value ", min, " more than maximum ", max);
        if (defaultValue < min)
            throwRange(id, name, " default value ", defaultValue, " less than minimum ", min);
        if (max < defaultValue)
            throwRange(id, name, " default value ", defaultValue, " more than maximum ", max);
    }
}

template class CAttributeContainer<int8_t>;
template class CAttributeContainer<uint8_t>;
template class CAttributeContainer<int16_t>;
template class CAttributeContainer<uint16_t>;
template class CAttributeContainer<int32_t>;
template class CAttributeContainer<uint32_t>;
template class CAttributeContainer<int64_t>;
template class CAttributeContainer<uint64_t>;
template class CAttributeContainer<float>;
template class CAttributeContainer<double>;
template class CAttributeContainer<PyxString>;
template class CAttributeContainer<PyxBlock>;

} // namespace OV2
