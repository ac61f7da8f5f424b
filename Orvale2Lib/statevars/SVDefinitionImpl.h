#ifndef OV2_SVDEFINITIONIMPL_H
#define OV2_SVDEFINITIONIMPL_H

// The members of SVDefinition<T>. Included only by the source files that
// instantiate the sixteen types; everyone else includes SVDefinition.h.

#include <limits>
#include <memory>
#include <type_traits>

#include "addresses/InternalAddress.h"
#include "exceptions/Exceptions.h"
#include "laws/ControlLaw.h"
#include "laws/StandardFormatters.h"
#include "objects/PyxObject.h"
#include "statevars/SV.h"
#include "statevars/SVDefinition.h"
#include "streams/PyxStream.h"
#include "streams/StreamItems.h"
#include "values/PyxTypeTraits.h"
#include "values/PyxValue.h"

namespace OV2 {

namespace svdetail {

// The range of each type's default law: the full range of the integer types,
// +-3.4e38 and +-1.7e308 for the floats, empty values for text and blocks and
// 0..0 for units, percent and error codes.
template <class T> std::pair<T, T> defaultLawRange()
{
    if constexpr (std::is_same_v<T, float>)
        return {-3.4e38f, 3.4e38f};
    else if constexpr (std::is_same_v<T, double>)
        return {-1.7e308, 1.7e308};
    else if constexpr (std::is_integral_v<T>)
        return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
    else
        return {T(), T()};
}

} // namespace svdetail

template <class T> SVDefinition<T>::SVDefinition() = default;

template <class T>
SVDefinition<T>::SVDefinition(uint16_t id, uint16_t classId, const PyxString& name, const PyxString& alias,
                              uint32_t flags, uint16_t defaultInstanceFlags, const T& minValue, const T& maxValue,
                              const T& defaultValue)
    : SVDefinitionBase(id, classId, name, alias, flags, defaultInstanceFlags),
      m_minAttribute(0, PyxString(), minValue, minValue, minValue),
      m_maxAttribute(0, PyxString(), maxValue, maxValue, maxValue), m_default(defaultValue)
{
    // SVs use the law as ControlLaw<T>; one of another type must never get there.
    if (m_controlLaw != nullptr && m_controlLaw->getPyxDataType() != PyxTypeCode<T>::value)
        throw BadSVTypeException(classId);
}

template <class T> SVDefinition<T>::~SVDefinition() = default;

template <class T> const ControlLaw<T>& SVDefinition<T>::defaultControlLaw()
{
    static const ControlLaw<T> law(noUnits(), svdetail::defaultLawRange<T>().first,
                                   svdetail::defaultLawRange<T>().second);
    return law;
}

template <class T> void SVDefinition<T>::serialize(PyxStream& stream) const
{
    serializeFields(stream);
    m_minAttribute.serialize(stream);
    m_maxAttribute.serialize(stream);
    writeItem(stream, m_default);
}

template <class T> void SVDefinition<T>::deserialize(PyxStream& stream)
{
    deserializeFields(stream);
    m_minAttribute.deserialize(stream);
    m_maxAttribute.deserialize(stream);
    readItem(stream, m_default);
    lookUpControlLaw();
    // SVs use the law as ControlLaw<T>: one of another type would be misread.
    if (m_controlLaw != nullptr && m_controlLaw->getPyxDataType() != PyxTypeCode<T>::value)
        throw PyxStreamReadException();
}

template <class T> PyxDataType SVDefinition<T>::getPyxDataType() const { return PyxTypeCode<T>::value; }

template <class T> const ControlLaw<T>& SVDefinition<T>::getControlLaw() const
{
    if (m_controlLaw == nullptr)
        return defaultControlLaw();
    return static_cast<const ControlLaw<T>&>(*m_controlLaw);
}

template <class T> const ControlLawBase& SVDefinition<T>::getControlLawBase() const { return getControlLaw(); }

template <class T> const std::vector<PyxString>& SVDefinition<T>::getEnums() const
{
    return m_enumsSet ? m_enums : getControlLaw().getEnums();
}

template <class T> PyxObject& SVDefinition<T>::getOwner() const
{
    PyxObject* owner = getObject();
    if (owner == nullptr)
        throw OwnerNotSetException();
    return *owner;
}

template <class T> PyxString SVDefinition<T>::getName(uint16_t svId) const
{
    PyxString name;
    getOwner().getSVName(svId, name);
    return name;
}

template <class T> bool SVDefinition<T>::isMemberOfGroup(uint32_t groupId) const
{
    return StructureMember::isMemberOfGroup(groupId);
}

template <class T> PyxValue SVDefinition<T>::getProperty(const PyxString& name, const PyxValue& defaultValue) const
{
    return StructureMember::getProperty(name, defaultValue);
}

template <class T> void SVDefinition<T>::getProperties(std::map<PyxString, PyxValue>& properties) const
{
    StructureMember::getProperties(properties);
}

template <class T> SVBase* SVDefinition<T>::makeSV(uint16_t svId, const PyxString* name, const PyxString* alias) const
{
    // The owner is needed for the first set; without one nothing is made.
    getOwner();
    auto sv = std::make_unique<SV<T>>(svId, getDefaultInstanceFlags(), getDefault(), *this);
    if (name != nullptr)
        sv->initBase(*name, *alias);
    // The default is range-checked like any value; nobody is told.
    sv->setValue(getDefault(), Admin, false);
    return sv.release();
}

template <class T> SVBase* SVDefinition<T>::createSV(uint16_t svId, const PyxString& name, const PyxString& alias) const
{
    return makeSV(svId, &name, &alias);
}

template <class T> SVBase* SVDefinition<T>::createSV(uint16_t svId) const { return makeSV(svId, nullptr, nullptr); }

} // namespace OV2

#endif
