#include "statevars/SVDefinitionBase.h"

#include "exceptions/Exceptions.h"
#include "laws/ControlLawFactory.h"
#include "values/PyxValue.h"

namespace OV2 {

const PyxString SVDefinitionBase::idString("id");

SVDefinitionBase::SVDefinitionBase() = default;

SVDefinitionBase::SVDefinitionBase(uint16_t id, uint16_t classId, const PyxString& name, const PyxString& alias,
                                   uint32_t flags, uint16_t defaultInstanceFlags)
    : m_id(id), m_classId(classId), m_name(name), m_alias(alias), m_flags(flags),
      m_defaultInstanceFlags(defaultInstanceFlags)
{
    try {
        m_controlLaw = ControlLawFactory::getControlLaw(classId);
    } catch (const BadSVTypeException&) {
        m_controlLaw = nullptr;
    }
}

SVDefinitionBase::~SVDefinitionBase() = default;

bool SVDefinitionBase::hasVariable(const PyxString& name) { return name == idString; }

PyxValue SVDefinitionBase::getVariable(const PyxString& name)
{
    if (name == idString)
        return PyxValue(m_id);
    return DefinitionBase::getVariable(name);
}

bool SVDefinitionBase::decodeName(const PyxString& fullName, uint32_t& id)
{
    if (m_name.empty() || (fullName.size() >= m_name.size() && fullName.find(m_name) != PyxString::npos)) {
        id = m_id;
        return true;
    }
    return false;
}

void SVDefinitionBase::setEnums(const std::vector<PyxString>& enums)
{
    m_enums = enums;
    m_enumsSet = true;
}

} // namespace OV2
