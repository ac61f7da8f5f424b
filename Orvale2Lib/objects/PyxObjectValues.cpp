#include "objects/PyxObject.h"

#include <memory>

#include "addresses/InternalAddress.h"
#include "attributes/AttributeBase.h"
#include "devices/DAParameterBase.h"
#include "exceptions/Exceptions.h"
#include "objects/PyxObjectSettings.h"
#include "objects/PyxObjectStructureBase.h"
#include "statevars/SVBase.h"
#include "statevars/Scene.h"

// State variables, attributes and the change flow of the processing object.

namespace OV2 {

// --- SV table ------------------------------------------------------------------------

void PyxObject::addSV(SVBase* sv)
{
    if (m_svsById.count(sv->getId()) != 0)
        throw DuplicateSVException(sv->getId());
    m_svsById[sv->getId()] = sv;
    resetSVCache();
}

void PyxObject::addSV(SVBase* sv, const PyxString& name)
{
    if (m_svsById.count(sv->getId()) != 0)
        throw DuplicateSVException(sv->getId());
    if (m_svIdsByName.count(name) != 0)
        throw DuplicateSVException(name);
    m_svsById[sv->getId()] = sv;
    m_svIdsByName[name] = sv->getId();
    resetSVCache();
}

void PyxObject::addSVAlias(SVBase* sv, const PyxString& alias)
{
    if (m_svIdsByName.count(alias) != 0)
        throw DuplicateSVException(alias);
    m_svIdsByName[alias] = sv->getId();
}

PyxObject::SVMap::iterator PyxObject::lookUpSV(uint16_t svId)
{
    if (m_lastSvFound != m_svsById.end() && m_lastSvFound->first == svId)
        return m_lastSvFound;
    m_lastSvFound = m_svsById.find(svId);
    return m_lastSvFound;
}

SVBase* PyxObject::findSV(uint16_t svId, const GlobalAddress& requester)
{
    const auto it = lookUpSV(svId);
    if (it == m_svsById.end() || !checkSVPermissions(requester, svId, RIGHT_READ_SV))
        throw BadSVException(svId);
    return it->second;
}

bool PyxObject::hasSV(uint16_t svId, const GlobalAddress& requester)
{
    const auto it = lookUpSV(svId);
    return it != m_svsById.end() && checkSVPermissions(requester, svId, RIGHT_READ_SV);
}

SVBase* PyxObject::findSVAsAdmin(uint16_t svId) { return findSV(svId, Admin); }

namespace {

// The first entry whose name matches and whose SV the requester may read.
template <class Map, class CanRead>
const typename Map::value_type* matchSVName(const Map& names, const PyxString& name, bool exact, CanRead canRead)
{
    if (exact) {
        const auto it = names.find(name);
        return it != names.end() && canRead(it->second) ? &*it : nullptr;
    }
    PyxString wanted(name);
    wanted.toLower();
    for (const auto& entry : names) {
        PyxString candidate(entry.first);
        candidate.toLower();
        if (candidate == wanted && canRead(entry.second))
            return &entry;
    }
    return nullptr;
}

} // namespace

uint16_t PyxObject::findSV(const PyxString& name, const GlobalAddress& requester, bool exact)
{
    const auto* match = matchSVName(m_svIdsByName, name, exact,
                                    [&](uint16_t id) { return checkSVPermissions(requester, id, RIGHT_READ_SV); });
    if (match != nullptr)
        return match->second;
    // Generated names are known to the structure only.
    if (m_structure == nullptr)
        throw BadSVException(name);
    return m_structure->findSV(name);
}

bool PyxObject::hasSV(const PyxString& name, const GlobalAddress& requester, bool exact)
{
    const auto* match = matchSVName(m_svIdsByName, name, exact,
                                    [&](uint16_t id) { return checkSVPermissions(requester, id, RIGHT_READ_SV); });
    if (match != nullptr)
        return true;
    return m_structure != nullptr && m_structure->hasSV(name);
}

void PyxObject::getSVName(uint16_t svId, PyxString& name)
{
    if (m_structure != nullptr)
        m_structure->generateSVName(svId, name);
}

void PyxObject::getSVIds(std::vector<uint16_t>& ids, const GlobalAddress& requester)
{
    ids.clear();
    for (const auto& entry : m_svsById) {
        if (checkSVPermissions(requester, entry.first, RIGHT_READ_SV))
            ids.push_back(entry.first);
    }
}

PyxValue PyxObject::readSVAsAdmin(SVBase& sv) { return sv.getValueAsPyxValue(Admin, true); }

void PyxObject::setSvPyxValue(uint16_t svId, const PyxValue& value, const GlobalAddress& requester)
{
    SVBase* sv = findSVAsAdmin(svId);
    if (sv->getPyxDataType() != value.getPyxDataType())
        throw BadSVTypeException(svId);
    try {
        sv->setValueFromPyxValue(value, requester, true);
    } catch (const PyxValueTypeException&) {
        throw BadSVTypeException(svId);
    }
}

PyxValue PyxObject::getSvPyxValue(uint16_t svId, PyxDataType wanted)
{
    PyxValue value = readSVAsAdmin(*findSVAsAdmin(svId));
    if (value.getPyxDataType() != wanted)
        throw BadSVTypeException(svId);
    return value;
}

// --- Attribute table ---------------------------------------------------------------

void PyxObject::addAttribute(AttributeBase* attribute)
{
    const uint16_t id = attribute->getId();
    if (m_attributesById.count(id) != 0 || m_attributeIdsByName.count(attribute->getName()) != 0)
        throw DuplicateAttributeException(id);
    m_attributesById[id] = attribute;
    m_attributeIdsByName[attribute->getName()] = id;
}

void PyxObject::addAttribute(AttributeBase* attribute, const PyxObjectSettings& settings)
{
    addAttribute(attribute);
    applyAttributeSetting(*attribute, settings);
}

void PyxObject::addDefaultAttribute(AttributeBase* attribute, const PyxObjectSettings& settings)
{
    std::unique_ptr<AttributeBase> refused(attribute);
    addAttribute(attribute);
    refused.release();
    applyAttributeSetting(*attribute, settings);
}

void PyxObject::applyAttributeSetting(AttributeBase& attribute, const PyxObjectSettings& settings)
{
    PyxValue value;
    if (settings.findAttributeValue(attribute.getId(), value) ||
        settings.findAttributeValue(attribute.getName(), value))
        attribute.setValueFromPyxValue(value);
}

AttributeBase* PyxObject::findAttribute(uint16_t attributeId)
{
    const auto it = m_attributesById.find(attributeId);
    if (it == m_attributesById.end())
        throw BadAttributeException(attributeId);
    return it->second;
}

uint16_t PyxObject::findAttribute(const PyxString& name)
{
    const auto it = m_attributeIdsByName.find(name);
    if (it == m_attributeIdsByName.end())
        throw BadAttributeException(static_cast<uint16_t>(0));
    return it->second;
}

bool PyxObject::hasAttribute(uint16_t attributeId) { return m_attributesById.count(attributeId) != 0; }

bool PyxObject::hasAttribute(const PyxString& name) { return m_attributeIdsByName.count(name) != 0; }

void PyxObject::getAttributeIds(std::vector<uint16_t>& ids, const GlobalAddress& requester)
{
    if (!checkPermissions(requester, RIGHT_SEE_OBJECT))
        return;
    ids.clear();
    for (const auto& entry : m_attributesById)
        ids.push_back(entry.first);
}

namespace {

template <class Set>
void changeAttribute(PyxObject& object, uint16_t attributeId, const GlobalAddress& requester, Set set)
{
    if (!object.checkPermissions(requester, RIGHT_CHANGE_ATTRIBUTE))
        throw SecurityException("User cannot change attribute");
    AttributeBase* attribute = object.findAttribute(attributeId);
    set(*attribute);
    object.onAttributeChange(attributeId, *attribute, requester);
}

} // namespace

void PyxObject::setAttributeValueFromPyxValue(uint16_t attributeId, const PyxValue& value,
                                              const GlobalAddress& requester)
{
    changeAttribute(*this, attributeId, requester, [&](AttributeBase& a) { a.setValueFromPyxValue(value); });
}

void PyxObject::setAttributeValueFromDouble(uint16_t attributeId, double value, const GlobalAddress& requester)
{
    changeAttribute(*this, attributeId, requester, [&](AttributeBase& a) { a.setValueFromDouble(value); });
}

void PyxObject::setAttributeValueFromString(uint16_t attributeId, const PyxString& value,
                                            const GlobalAddress& requester)
{
    changeAttribute(*this, attributeId, requester, [&](AttributeBase& a) { a.setValueFromString(value); });
}

PyxValue PyxObject::getAttributePyxValue(uint16_t attributeId, PyxDataType wanted)
{
    PyxValue value = findAttribute(attributeId)->getValueAsPyxValue();
    if (value.getPyxDataType() != wanted)
        throw BadAttributeTypeException(attributeId);
    return value;
}

// --- Change flow -----------------------------------------------------------------------

void PyxObject::validateSVChange(SVBase& sv, PyxValue& proposed, const GlobalAddress& requester)
{
    doCallbackOnSvValidate(*this, sv, proposed, requester);
    getParentObject()->onChildPoSvValidate(*this, sv, proposed, requester);
}

void PyxObject::onChildPoSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed, const GlobalAddress& requester)
{
    doCallbackOnSvValidate(origin, sv, proposed, requester);
    getParentObject()->onChildPoSvValidate(origin, sv, proposed, requester);
}

void PyxObject::onSVChange(SVBase& sv, bool changed, const GlobalAddress& requester)
{
    doCallbackOnSvChange(*this, sv, changed, requester);
    if (!sv.isSensor())
        getParentObject()->onChildPoSvChange(*this, sv, changed, requester);
}

void PyxObject::onChildPoSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester)
{
    doCallbackOnSvChange(origin, sv, changed, requester);
    getParentObject()->onChildPoSvChange(origin, sv, changed, requester);
}

void PyxObject::onSvAttributeChange(SVBase& sv, uint16_t attributeId, const GlobalAddress& requester)
{
    doCallbackOnSvAttributeChange(*this, sv, attributeId, requester);
    getParentObject()->onChildPoSvAttributeChange(*this, sv, attributeId, requester);
}

void PyxObject::onChildPoSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId,
                                           const GlobalAddress& requester)
{
    doCallbackOnSvAttributeChange(origin, sv, attributeId, requester);
    getParentObject()->onChildPoSvAttributeChange(origin, sv, attributeId, requester);
}

void PyxObject::onAttributeChange(uint16_t attributeId, AttributeBase& attribute, const GlobalAddress& requester)
{
    doCallbackOnAttributeChange(*this, attribute, requester);
    getParentObject()->onChildPoAttributeChange(*this, attributeId, attribute, requester);
}

void PyxObject::onChildPoAttributeChange(PyxObject& origin, uint16_t attributeId, AttributeBase& attribute,
                                         const GlobalAddress& requester)
{
    doCallbackOnAttributeChange(origin, attribute, requester);
    getParentObject()->onChildPoAttributeChange(origin, attributeId, attribute, requester);
}

void PyxObject::onPortChange(PyxObjectPort& port, const GlobalAddress& requester)
{
    doCallbackOnPortChange(*this, port, requester);
    getParentObject()->onChildPoPortChange(*this, port, requester);
}

void PyxObject::onChildPoPortChange(PyxObject& origin, PyxObjectPort& port, const GlobalAddress& requester)
{
    doCallbackOnPortChange(origin, port, requester);
    getParentObject()->onChildPoPortChange(origin, port, requester);
}

void PyxObject::onParameterChange(uint32_t daId, uint32_t parameterId, const DAParameterIndex& index,
                                  DAParameterBase& parameter)
{
    if (!parameter.isSensor())
        onChildPoParameterChange(*this, daId, parameterId, index, parameter);
}

void PyxObject::onChildPoParameterChange(PyxObject& origin, uint32_t daId, uint32_t parameterId,
                                         const DAParameterIndex& index, DAParameterBase& parameter)
{
    getParentObject()->onChildPoParameterChange(origin, daId, parameterId, index, parameter);
}

bool PyxObject::isLockedByObjectWideCallbacks(PyxObject& origin, SVBase& sv, const GlobalAddress& requester)
{
    for (ObjectCallback* callback : snapshot(m_objectCallbackRange.first, m_objectCallbackRange.second)) {
        if (isRegistered(callback) && callback->isEnabled() && callback->isLocked(origin, sv, requester))
            return true;
    }
    return false;
}

bool PyxObject::isSVLocked(SVBase& sv, const GlobalAddress& requester)
{
    if (isLockedByObjectWideCallbacks(*this, sv, requester))
        return true;
    const CallbackRange range = getCallbackRange(sv.getId());
    for (ObjectCallback* callback : snapshot(range.first, range.second)) {
        // Observers of the one SV are asked whether or not they are enabled.
        if (isRegistered(callback) && callback->isLocked(*this, sv, requester))
            return true;
    }
    return getParentObject()->onChildPoIsSVLocked(*this, sv, requester);
}

bool PyxObject::onChildPoIsSVLocked(PyxObject& origin, SVBase& sv, const GlobalAddress& requester)
{
    if (isLockedByObjectWideCallbacks(origin, sv, requester))
        return true;
    return getParentObject()->onChildPoIsSVLocked(origin, sv, requester);
}

void PyxObject::onSVRead(uint16_t, const SVBase&) {}

void PyxObject::overrideSvFlags(const SVBase&, uint32_t&) {}

bool PyxObject::isValidationEnabled() { return m_validationEnabled; }

void PyxObject::enableValidation(bool enabled)
{
    m_validationEnabled = enabled;
    for (PyxObject* child : getChildObjects())
        child->enableValidation(enabled);
}

void PyxObject::pushSVs(bool recursive)
{
    for (const auto& entry : SVMap(m_svsById)) {
        SVBase& sv = *entry.second;
        if (!sv.isSensor() && !sv.noInitialSet())
            onSVChange(sv, true, Admin);
    }
    if (!recursive)
        return;
    for (PyxObject* child : getChildObjects())
        child->pushSVs(true);
}

void PyxObject::addToScene(Scene& scene)
{
    // Reading a value notifies the owner; walk copies, as pushSVs does.
    for (const auto& entry : SVMap(m_svsById))
        scene.addSV(*entry.second);
    for (PyxObject* child : getChildObjects())
        child->addToScene(scene);
}

} // namespace OV2
