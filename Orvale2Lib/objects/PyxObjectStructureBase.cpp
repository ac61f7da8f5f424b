#include "objects/PyxObjectStructureBase.h"

#include <memory>

#include "addresses/InternalAddress.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "attributes/AttributeBase.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/Node.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectFactory.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"
#include "statevars/SVDefinitionBase.h"
#include "structure/AttributeDefinition.h"
#include "structure/AttributeValueDefinition.h"
#include "structure/BindingDefinition.h"
#include "structure/DAParameterValueDefinition.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/MemberInfo.h"
#include "structure/PortDefinition.h"
#include "structure/PyxObjectDefinition.h"
#include "values/PyxValue.h"

namespace OV2 {

DefinitionBase* PyxObjectStructureBase::getDefinition(uint32_t) { return nullptr; }

void PyxObjectStructureBase::serializeAttribute(PyxStream& stream, const AttributeBase& attribute)
{
    AttributeBase::serializeAttribute(stream, attribute);
}

AttributeBase* PyxObjectStructureBase::deserializeAttribute(PyxStream& stream)
{
    return AttributeBase::deserializeAttribute(stream);
}

PyxObject* PyxObjectStructureBase::getParentObject() const
{
    if (m_parentObject == nullptr)
        throw ParentPoNotSetException();
    return m_parentObject;
}

PyxValue PyxObjectStructureBase::getClassProperty(const PyxString&, const PyxValue& defaultValue) const
{
    return defaultValue;
}

void PyxObjectStructureBase::getClassProperties(std::map<PyxString, PyxValue>& properties) const { properties.clear(); }

void PyxObjectStructureBase::onSV(bool begin, uint16_t svId, const PyxString& fullName, const PyxString& fullAlias,
                                  SVDefinitionBase* definition, MemberInfo& memberInfo)
{
    PyxObject* object = getParentObject();
    if (begin) {
        m_pendingLabels.clear();
        m_insideSV = true;
        const bool dynamic = useDynamicSvNames();
        std::unique_ptr<SVBase> created(dynamic ? definition->createSV(svId)
                                                : definition->createSV(svId, fullName, fullAlias));
        SVBase* sv = created.get();
        // A refused SV stays ours; an added one belongs to the object.
        if (dynamic)
            object->addSV(sv);
        else
            object->addSV(sv, fullName);
        created.release();
        if (!dynamic && !fullAlias.empty())
            object->addSVAlias(sv, fullAlias);
        if (m_insideInputPort || m_insideOutputPort)
            addSVToPort(m_insideInputPort, m_currentPortName, *sv);
        sv->setGroupIndices(memberInfo.getChannel(), memberInfo.getBand(), memberInfo.getSlot(),
                            memberInfo.getNumber());
        m_currentSVId = svId;
        return;
    }
    m_insideSV = false;
    SVBase* sv = object->findSV(m_currentSVId, Admin);
    if (!m_pendingLabels.empty() || definition->areEnumsSet()) {
        if (!definition->areEnumsSet())
            definition->setEnums(m_pendingLabels);
        sv->setEnums(m_pendingLabels);
    }
    m_pendingLabels.clear();
    PyxValue value;
    if (m_settings != nullptr && (m_settings->findSVValue(svId, value) || m_settings->findSVValue(fullName, value)))
        sv->setValueFromPyxValue(value, Admin, true);
}

PyxObjectPort* PyxObjectStructureBase::findPort(bool input, const PyxString& portName) const
{
    std::vector<PyxObjectPort>& ports = input ? getParentObject()->getInputs() : getParentObject()->getOutputs();
    for (PyxObjectPort& port : ports) {
        if (port.getName() == portName)
            return &port;
    }
    return nullptr;
}

void PyxObjectStructureBase::addSVToPort(bool input, const PyxString& portName, SVBase& sv)
{
    if (PyxObjectPort* port = findPort(input, portName))
        port->addSV(sv.getId(), sv.getClassId());
}

void PyxObjectStructureBase::onPO(bool begin, const PyxString& fullName, PyxObjectDefinition* definition)
{
    m_insidePO = begin;
    if (begin)
        return;
    PyxObject* object = getParentObject();
    const uint16_t classId = definition->getClassID();
    if (childToKeep(*object, fullName, classId) != nullptr) {
        m_childrenMadeNow.insert(fullName);
        return;
    }
    std::unique_ptr<PyxObject> child(
        PyxObjectFactory::createProcessingObject(firstFreeObjectId(*object), classId, fullName, true));
    // A refused child (its name taken) is still ours to delete.
    object->addChildPO(child.get());
    PyxObject* added = child.release();
    m_childrenMadeNow.insert(fullName);
    added->init(PyxObjectSettings());
}

PyxObject* PyxObjectStructureBase::childToKeep(PyxObject& object, const PyxString& fullName, uint16_t classId) const
{
    if (m_childrenMadeNow.count(fullName) != 0 || !object.hasProcessingObject(fullName, Admin, true))
        return nullptr;
    PyxObject* child = object.findChildObject(fullName, Admin, true);
    return child->getClassId() == classId ? child : nullptr;
}

uint32_t PyxObjectStructureBase::firstFreeObjectId(PyxObject& object)
{
    VD* vd = object.getDevice()->getNode()->findVD(object.getLocalAddress().getVirtualDevice(), Admin);
    const uint32_t start = object.getObjectId();
    uint32_t id = start;
    do {
        if (!vd->hasProcessingObject(id, Admin))
            return id;
        ++id;
    } while (id != start);
    throw BadObjectException(start);
}

void PyxObjectStructureBase::onBinding(uint16_t svId, uint32_t daId, DAParameterIndex element,
                                       BindingDefinition* definition)
{
    getParentObject()->bind(svId, daId, definition->getParameter(), definition->getScript(), definition->getRawCopy(),
                            definition->getOnChange(), element);
}

void PyxObjectStructureBase::onInput(bool begin, const PyxString& fullName, InputDefinition* definition)
{
    if (begin) {
        getParentObject()->addInput(PyxObjectPort(fullName, definition->getPortType(), definition));
        m_currentPortName = fullName;
    }
    m_insideInputPort = begin;
}

void PyxObjectStructureBase::onOutput(bool begin, const PyxString& fullName, OutputDefinition* definition)
{
    if (begin) {
        getParentObject()->addOutput(PyxObjectPort(fullName, definition->getPortType(), definition));
        m_currentPortName = fullName;
    }
    m_insideOutputPort = begin;
}

void PyxObjectStructureBase::onLayout(bool begin, LayoutDefinition* definition)
{
    if (begin)
        m_currentLayout = DALayout(definition->getType());
    else
        getParentObject()->addWiring(m_currentLayout);
}

void PyxObjectStructureBase::onFromInput(const PyxString& fullName, FromInputDefinition* definition)
{
    m_currentLayout.addElement(fullName, *definition, DAParameterIndex(0, 0));
}

void PyxObjectStructureBase::onToOutput(const PyxString& fullName, ToOutputDefinition* definition)
{
    m_currentLayout.addElement(fullName, *definition, DAParameterIndex(0, 0));
}

void PyxObjectStructureBase::onLayoutDA(const PyxString& fullName, LayoutDADefinition* definition,
                                        DAParameterIndex element)
{
    m_currentLayout.addElement(fullName, *definition, element);
}

void PyxObjectStructureBase::onToDA(const PyxString& fullName, ToDADefinition* definition, DAParameterIndex element)
{
    m_currentLayout.addElement(fullName, *definition, element);
}

void PyxObjectStructureBase::onFromDA(const PyxString& fullName, FromDADefinition* definition, DAParameterIndex element)
{
    m_currentLayout.addElement(fullName, *definition, element);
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
    PyxObjectPort* port = nullptr;
    if (!m_insideDA && (m_insideInputPort || m_insideOutputPort))
        port = findPort(m_insideInputPort, m_currentPortName);
    if (m_insideDA)
        object->findDeviceAbstraction(m_currentDAId)->setInstanceProperty(name, value);
    else if (port != nullptr)
        port->setInstanceProperty(name, value);
    else if (m_insideAttribute)
        object->findAttribute(m_currentAttributeId)->setInstanceProperty(name, value);
    else
        object->setInstanceProperty(name, value);
}

void PyxObjectStructureBase::onDA(bool begin, uint32_t daId, const PyxString& fullName,
                                  DeviceAbstractionDefinition* definition)
{
    PyxObject* object = getParentObject();
    if (!begin) {
        object->findDeviceAbstraction(daId)->optionsInit();
        m_currentDAId = 0;
        m_insideDA = false;
        return;
    }
    static const PyxObjectSettings::PropertyMap noProperties;
    const PyxObjectSettings::PropertyMap& properties =
        m_settings != nullptr ? m_settings->getDAProperties(fullName) : noProperties;
    const LocalDeviceAbstractionAddress address(object->getLocalAddress(), daId);
    const auto existing =
        m_deviceAbstractions != nullptr ? m_deviceAbstractions->find(address) : DeviceAbstractionMap::const_iterator();
    if (m_deviceAbstractions != nullptr && existing != m_deviceAbstractions->end()) {
        DeviceAbstraction* da = existing->second;
        da->setParentPO(object);
        da->setName(fullName);
        da->setInstanceProperties(properties);
        object->addDeviceAbstractionReference(daId, da, false);
    } else if (m_factory != nullptr) {
        std::unique_ptr<DeviceAbstraction> da(
            definition->getType() == 0
                ? m_factory->CreateDeviceAbstraction(definition->getTypeName(), daId, fullName, definition)
                : m_factory->CreateDeviceAbstraction(definition->getType(), daId, fullName, definition));
        da->setParentPO(object);
        da->addInstanceProperties(properties);
        // A refused id leaves the new device abstraction ours to delete.
        object->addDeviceAbstractionReference(daId, da.get(), true);
        da.release();
    }
    m_currentDAId = daId;
    m_insideDA = true;
}

void PyxObjectStructureBase::onCCReference(uint32_t daId, const PyxString&, const PyxString& targetName,
                                           DAReferenceDefinition*)
{
    PyxObject* object = getParentObject();
    for (PyxObject* owner = object; owner != nullptr;) {
        if (owner->hasDeviceAbstraction(targetName)) {
            object->addDeviceAbstractionReference(daId, owner->findDeviceAbstraction(targetName), false);
            return;
        }
        PyxObject* next = owner->hasParent() ? owner->getParentObject() : nullptr;
        owner = next == owner ? nullptr : next;
    }
}

void PyxObjectStructureBase::onParameterValue(uint32_t daId, DAParameterIndex element,
                                              DAParameterValueDefinitionBase* definition)
{
    DeviceAbstraction* da = getParentObject()->findDeviceAbstraction(daId);
    definition->setParameter(da, da->findParameter(definition->getParameter()), element);
}

} // namespace OV2
