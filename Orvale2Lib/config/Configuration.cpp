#include "config/Configuration.h"

#include <map>
#include <memory>
#include <set>
#include <string>

#include "addresses/InternalAddress.h"
#include "addresses/LocalObjectAddress.h"
#include "exceptions/OV2Exception.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "statevars/SVBase.h"

namespace OV2 {

namespace {

const char* const kCannotCreateVD = "Cannot create vd in config";
const char* const kCannotCreateObject = "Cannot create object in config";

// Runs one step of activation; a framework failure leaving it gains the
// context line (an empty context adds nothing). Other exceptions pass as
// they are.
template <class Step> void withContext(const PyxString& context, Step step)
{
    try {
        step();
    } catch (OV2Exception& error) {
        if (!context.empty())
            error.addInfo(context);
        throw;
    }
}

// The SV an initial value is meant for, as Admin: by id, or through the
// object's name look-up; both throw for an SV the object has not.
SVBase* findSVFor(PyxObject& object, const PyxValueKey& key)
{
    const uint16_t svId = key.isName() ? object.findSV(key.getName(), Admin, true) : key.getId();
    return object.findSV(svId, Admin);
}

PyxString describeKey(const PyxValueKey& key)
{
    return key.isName() ? PyxString("\"" + key.getName() + "\"") : PyxString(std::to_string(key.getId()));
}

// Ids are checked before anything is built: 0 names the VD itself, and an id
// used twice in one VD would make the second instance update or replace the
// first (or one of its own ancestors).
void checkObjectIds(const ConfigObjectInstance& instance, unsigned vdId, std::set<uint32_t>& used)
{
    for (const ConfigObjectInstance& child : instance.getChildren()) {
        withContext(child.getDebugInfo(), [&] {
            if (child.getObjectId() == 0)
                throw OV2Exception("Object " + child.getName() + " in VD " + std::to_string(vdId) +
                                   ": object ID 0 is the virtual device's own");
            if (!used.insert(child.getObjectId()).second)
                throw OV2Exception("Object " + child.getName() + " in VD " + std::to_string(vdId) + ": object ID " +
                                   std::to_string(child.getObjectId()) + " already in use");
            checkObjectIds(child, vdId, used);
        });
    }
}

// True when the object is the parent or one of its ancestors (up to the VD,
// which is its own parent).
bool isAncestorOrSelf(const PyxObject& candidate, PyxObject& parent)
{
    for (PyxObject* current = &parent;;) {
        if (current == &candidate)
            return true;
        if (!current->hasParent())
            return false;
        PyxObject* next = current->getParentObject();
        if (next == current)
            return false;
        current = next;
    }
}

// Values for attributes the object does not have are not used; the design
// most likely misspells a name, so they are reported with their place.
void reportUnusedAttributeValues(PyxObject& object, const PyxObjectSettings& settings, const PyxString& fileName)
{
    for (const auto& entry : settings.getAttributeValues()) {
        const PyxValueKey& key = entry.first;
        const bool known = key.isName() ? object.hasAttribute(key.getName()) : object.hasAttribute(key.getId());
        if (known)
            continue;
        object.getObjectOutput() << "Value for unknown attribute " << describeKey(key) << " of " << object.getName()
                                 << " not used " << entry.second.getDebugInfo() << " IN FILE : " << fileName
                                 << std::endl;
    }
}

// Takes a half-built child out of the tree again; the failure that made it
// half-built is what the caller reports, so a failing removal is not.
void discardChild(PyxObject& parent, uint32_t objectId) noexcept
{
    try {
        parent.removeChildPO(objectId);
    } catch (const std::exception&) {
    }
}

} // namespace

// --- ConfigObjectInstance ----------------------------------------------------

ConfigObjectInstance::ConfigObjectInstance(uint32_t objectId, uint16_t classId, const PyxString& name,
                                           const PyxObjectSettings& settings)
    : m_objectId(objectId), m_classId(classId), m_name(name), m_settings(settings)
{
}

ConfigObjectInstance& ConfigObjectInstance::createChild(unsigned int objectId, unsigned short classId,
                                                        const PyxString& name, const PyxObjectSettings& settings)
{
    m_children.emplace_back(objectId, classId, name, settings);
    return m_children.back();
}

// --- Configuration -----------------------------------------------------------

ConfigVDInstance& Configuration::addVD(const ConfigVDInstance& vd)
{
    m_vds.push_back(vd);
    return m_vds.back();
}

void Configuration::activate(Node& node)
{
    withContext(PyxString("IN FILE : " + m_fileName), [&] {
        // Per VD id, also when two instances name the same VD.
        std::map<uint8_t, std::set<uint32_t>> used;
        for (const ConfigVDInstance& vd : m_vds)
            withContext(vd.getDebugInfo(), [&] { checkObjectIds(vd, vd.getVDId(), used[vd.getVDId()]); });
        for (const ConfigVDInstance& vd : m_vds)
            withContext(vd.getDebugInfo(), [&] { activateVD(node, vd); });
    });
}

void Configuration::merge(Node& node)
{
    const bool saved = m_creationAllowed;
    m_creationAllowed = false;
    try {
        activate(node);
    } catch (...) {
        m_creationAllowed = saved;
        throw;
    }
    m_creationAllowed = saved;
}

void Configuration::activateVD(Node& node, const ConfigVDInstance& instance)
{
    const uint8_t vdId = instance.getVDId();
    if (!node.hasVD(vdId, Admin)) {
        if (!m_creationAllowed)
            throw OV2Exception(kCannotCreateVD);
        // The manager VD is always called "Node", whatever the design says.
        const PyxString name = vdId == 0 ? PyxString("Node") : instance.getName();
        std::unique_ptr<VD> created(VDFactory::createVD(vdId, instance.getClassId(), name));
        node.addVD(created.get());
        VD* vd = created.release();
        try {
            vd->init(instance.getSettings());
            if (vdId == 0)
                node.addDefaultNodeAttributes(instance.getSettings());
        } catch (...) {
            // A VD that could not be built whole does not stay in the node.
            node.removeVD(vdId);
            throw;
        }
        reportUnusedAttributeValues(*vd, instance.getSettings(), m_fileName);
    }
    VD* vd = node.findVD(vdId, Admin);
    vd->addWires(instance.getWires());
    vd->addInstancePermissions(instance.getSettings().getUserPermissions());
    for (const ConfigObjectInstance& child : instance.getChildren())
        addChildObject(*vd, child, node);
}

void Configuration::addChildObject(PyxObject& parent, const ConfigObjectInstance& instance, Node& node)
{
    withContext(instance.getDebugInfo(), [&] { buildChildObject(parent, instance, node); });
}

void Configuration::buildChildObject(PyxObject& parent, const ConfigObjectInstance& instance, Node& node)
{
    const uint32_t objectId = instance.getObjectId();
    const PyxObjectSettings& settings = instance.getSettings();
    if (objectId == 0)
        throw OV2Exception("Object " + instance.getName() + ": object ID 0 is the virtual device's own");
    VD* vd = node.findVD(parent.getLocalAddress().getVirtualDevice(), Admin);

    PyxObject* object = nullptr;
    if (vd->hasProcessingObject(objectId, Admin)) {
        PyxObject* existing = vd->findChildObject(objectId, Admin);
        // Updating or replacing the parent (or one of its ancestors) from one
        // of its own children would pull the tree from under this call.
        if (isAncestorOrSelf(*existing, parent))
            throw OV2Exception("Object " + instance.getName() + ": object ID " + std::to_string(objectId) +
                               " is already used by " + existing->getName() + ", which holds it");
        if (existing->getClassId() == instance.getClassId()) {
            existing->addInstancePermissions(settings.getUserPermissions());
            for (const auto& entry : settings.getSVValues()) {
                // A full set: checks, notifications and bindings run, so the
                // device abstractions follow the new value.
                withContext(entry.second.getDebugInfo(), [&] {
                    findSVFor(*existing, entry.first)->setValueFromPyxValue(entry.second, Admin, true);
                });
            }
            for (const auto& entry : settings.getDAInstances()) {
                const uint32_t daId = entry.first.isName() ? existing->findDeviceAbstractionId(entry.first.getName())
                                                           : entry.first.getId();
                DeviceAbstraction* da = existing->findDeviceAbstraction(daId);
                da->setInstanceProperties(entry.second.properties);
            }
            object = existing;
        } else {
            if (!m_creationAllowed)
                throw OV2Exception(kCannotCreateObject);
            existing->getParentObject()->removeChildPO(objectId);
        }
    }

    if (object == nullptr) {
        if (!m_creationAllowed)
            throw OV2Exception(kCannotCreateObject);
        std::unique_ptr<PyxObject> created(
            PyxObjectFactory::createProcessingObject(objectId, instance.getClassId(), instance.getName(), true));
        parent.addChildPO(created.get());
        object = created.release();
        try {
            object->init(settings);
            for (const auto& entry : settings.getSVValues())
                withContext(entry.second.getDebugInfo(), [&] { findSVFor(*object, entry.first); });
        } catch (...) {
            // Only whole objects stay in the tree: later steps (device
            // abstractions, pushes, streams) never meet a half-built one.
            discardChild(parent, objectId);
            throw;
        }
        reportUnusedAttributeValues(*object, settings, m_fileName);
    }

    object->addWires(instance.getWires());
    for (const ConfigObjectInstance& child : instance.getChildren())
        addChildObject(*object, child, node);
}

} // namespace OV2
