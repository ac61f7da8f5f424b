#include "objects/PyxObjectStructureBase.h"

#include <memory>

#include "addresses/InternalAddress.h"
#include "attributes/AttributeBase.h"
#include "exceptions/Exceptions.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectSettings.h"
#include "statevars/SVBase.h"
#include "structure/AttributeDefinition.h"
#include "structure/AttributeValueDefinition.h"
#include "values/PyxValue.h"

namespace OV2 {

PyxObject* PyxObjectStructureBase::getParentObject() const
{
    if (m_parentObject == nullptr)
        throw ParentPoNotSetException();
    return m_parentObject;
}

void PyxObjectStructureBase::onAttribute(bool begin, uint16_t attributeId, const PyxString& name,
                                         AttributeDefinitionBase* definition)
{
    PyxObject* object = getParentObject();
    if (begin) {
        m_pendingLabels.clear();
        m_insideAttribute = true;
        std::unique_ptr<AttributeBase> attribute(definition->createAttribute(attributeId, name));
        m_currentAttributeId = attributeId;
        // A refused attribute stays ours; an added one belongs to the object.
        object->addAttribute(attribute.get());
        AttributeBase* added = attribute.release();
        if (m_settings != nullptr)
            object->applyAttributeSetting(*added, *m_settings);
        return;
    }
    m_insideAttribute = false;
    object->findAttribute(attributeId)->setEnums(m_pendingLabels);
    m_pendingLabels.clear();
}

void PyxObjectStructureBase::onEnum(const PyxString& text, EnumDefinition*) { m_pendingLabels.push_back(text); }

void PyxObjectStructureBase::onAttributeValue(double value, AttributeValueDefinition* definition)
{
    applyAttributeValue(definition, [value](PyxValue& attribute) { attribute.fromDouble(value); });
}

void PyxObjectStructureBase::onAttributeValue(const PyxString& text, AttributeValueDefinition* definition)
{
    applyAttributeValue(definition, [&text](PyxValue& attribute) { attribute.fromString(text); });
}

void PyxObjectStructureBase::applyAttributeValue(AttributeValueDefinition* definition,
                                                 const std::function<void(PyxValue&)>& convert)
{
    if (!m_insideSV)
        return;
    try {
        SVBase* sv = getParentObject()->findSV(m_currentSVId, Admin);
        PyxValue value = sv->getAttributeAsPyxValue(definition->getName());
        convert(value);
        sv->setAttributeFromPyxValue(definition->getName(), value, Admin);
    } catch (const BadAttributeException&) {
        // A name that is no SV attribute sets nothing.
    } catch (const BadSVException&) {
    }
}

void PyxObjectStructureBase::onPropertyInstance(const PyxString& name, PyxValue& value, PropertyInstanceDefinitionBase*)
{
    PyxObject* object = getParentObject();
    if (m_insideAttribute)
        object->findAttribute(m_currentAttributeId)->setInstanceProperty(name, value);
    else
        object->setInstanceProperty(name, value);
}

} // namespace OV2
