#include <algorithm>
#include <memory>

#include "addresses/LocalDeviceAbstractionAddress.h"
#include "attributes/AttributeBase.h"
#include "exceptions/Exceptions.h"
#include "objects/BindingCallback.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectFactory.h"
#include "objects/PyxObjectStructureBase.h"
#include "statevars/SVBase.h"
#include "statevars/SVBinding.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/PyxObjectStructure.h"

// The stream form of a processing object and its whole subtree.

namespace OV2 {

namespace {

// A count read from the stream, checked against what the stream can still
// hold before anything is allocated.
uint32_t readCount(PyxStream& s, uint32_t minimumBytesPerElement)
{
    const uint32_t count = s.readPyxULong();
    containers::checkCount(s, count, minimumBytesPerElement);
    return count;
}

// The fewest bytes of one record of each list.
constexpr uint32_t MIN_ATTRIBUTE_BYTES = 1;
constexpr uint32_t MIN_SV_BYTES = 1;
constexpr uint32_t MIN_DA_REFERENCE_BYTES = 4 + 4 + 9;
constexpr uint32_t MIN_OWN_DA_BYTES = 4 + 1;
constexpr uint32_t MIN_BINDING_BYTES = 2 + 4 + 4 + 4 + 2;
constexpr uint32_t MIN_CHILD_BYTES = 2 + 2 + 4 + 4;
constexpr uint32_t MIN_PORT_BYTES = 4 + 4 + 1;
constexpr uint32_t MIN_WIRE_BYTES = 26;

void writePorts(PyxStream& s, const std::vector<PyxObjectPort>& ports)
{
    containers::writeCount(s, ports.size());
    for (const PyxObjectPort& port : ports)
        port.serialize(s);
}

void readPorts(PyxStream& s, std::vector<PyxObjectPort>& ports, PyxObjectStructureBase* structure)
{
    ports.clear();
    const uint32_t count = readCount(s, MIN_PORT_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        PyxObjectPort port;
        port.deserialize(s, structure);
        ports.push_back(port);
    }
}

} // namespace

void PyxObject::serialize(PyxStream& s) const
{
    s.writePyxUWord(m_classId);
    s.writePyxULong(m_objectId);
    s.writePyxString(m_name);
    if (m_structure != nullptr)
        m_structure->serializeStructure(s);

    containers::writeCount(s, m_attributesById.size());
    for (const auto& entry : m_attributesById) {
        if (m_structure != nullptr)
            m_structure->serializeAttribute(s, *entry.second);
        else
            AttributeBase::serializeAttribute(s, *entry.second);
    }
    if (!m_svsById.empty() && m_structure == nullptr)
        throw PyxStreamWriteException();
    containers::writeCount(s, m_svsById.size());
    for (const auto& entry : m_svsById)
        m_structure->serializeSV(s, *entry.second);
    serializeMap(s, m_svIdsByName);
    serializeMap(s, m_daIdsByName);

    containers::writeCount(s, m_daById.size());
    for (const auto& [daId, da] : m_daById) {
        s.writePyxULong(daId);
        s.writePyxString(da->getName());
        da->getAddress().serialize(s);
    }
    std::vector<std::pair<uint32_t, DeviceAbstraction*>> owned;
    for (const auto& entry : m_daById) {
        if (std::find(m_ownedDAs.begin(), m_ownedDAs.end(), entry.second) != m_ownedDAs.end())
            owned.push_back(entry);
    }
    containers::writeCount(s, owned.size());
    for (const auto& [daId, da] : owned) {
        s.writePyxULong(daId);
        const DeviceAbstractionDefinition* definition = da->getDefinition();
        s.writePyxByte(definition != nullptr ? 1 : 0);
        if (definition != nullptr)
            s.writePyxULong(definition->getUniqueId());
        da->serialize(s);
    }

    containers::writeCount(s, m_bindings.size());
    for (BindingCallback* binding : m_bindings)
        binding->getBinding().getInfo().serialize(s);

    const std::vector<PyxObject*> children = getChildObjects();
    containers::writeCount(s, children.size());
    for (const PyxObject* child : children) {
        s.writePyxUWord(child->getClassId());
        child->serialize(s);
    }

    writePorts(s, m_inputs);
    writePorts(s, m_outputs);
    serializeMap(s, m_instanceProperties);
    containers::writeCount(s, m_wires.size());
    for (const Wire& wire : m_wires)
        wire.serialize(s);
    m_security.serialize(s);
    m_myAddress.serialize(s);
}

void PyxObject::deserialize(PyxStream& s) { deserialize(s, *getDevice()); }

void PyxObject::deserialize(PyxStream& s, uint32_t objectId, const PyxString& name, Device& device)
{
    deserialize(s, device);
    m_objectId = objectId;
    m_name = name;
}

void PyxObject::deserialize(PyxStream& s, Device& device)
{
    const uint32_t version = s.getProperty(0);
    m_classId = s.readPyxUWord();
    m_objectId = s.readPyxULong();
    s.readPyxString(m_name);

    delete m_structure;
    m_structure = PyxObjectFactory::createStructure(m_classId);
    if (m_structure != nullptr)
        m_structure->deserializeStructure(s, this);

    uint32_t count = readCount(s, MIN_ATTRIBUTE_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<AttributeBase> attribute(m_structure != nullptr ? m_structure->deserializeAttribute(s)
                                                                        : AttributeBase::deserializeAttribute(s));
        addAttribute(attribute.get());
        attribute.release();
    }

    count = readCount(s, MIN_SV_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        SVBase* sv = m_structure != nullptr ? m_structure->deserializeSV(s) : nullptr;
        if (sv == nullptr)
            throw PyxStreamReadException();
        std::unique_ptr<SVBase> guard(sv);
        if (m_svsById.count(sv->getId()) != 0)
            throw DuplicateSVException(sv->getId());
        m_svsById[sv->getId()] = guard.release();
    }
    resetSVCache();
    deserializeMap(s, m_svIdsByName);
    deserializeMap(s, m_daIdsByName);

    // References to device abstractions the device no longer has are dropped.
    count = readCount(s, MIN_DA_REFERENCE_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t daId = s.readPyxULong();
        PyxString unused;
        s.readPyxString(unused);
        LocalDeviceAbstractionAddress address;
        address.deserialize(s);
        const auto found = device.getDeviceAbstractions().find(address);
        if (found != device.getDeviceAbstractions().end())
            addDeviceAbstractionReference(daId, found->second, false);
    }

    count = readCount(s, MIN_OWN_DA_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t daId = s.readPyxULong();
        DeviceAbstractionDefinition* definition = nullptr;
        if (s.readPyxUByte() != 0) {
            const uint32_t definitionId = s.readPyxULong();
            if (m_structure != nullptr)
                definition = dynamic_cast<DeviceAbstractionDefinition*>(m_structure->getDefinition(definitionId));
            if (definition == nullptr)
                throw OV2Exception("Serialization error : DA definition not found.");
        }
        std::unique_ptr<DeviceAbstraction> da(new DeviceAbstraction(definition, daId));
        da->deserialize(s);
        if (m_daById.count(daId) != 0)
            throw DuplicateDeviceAbstractionException(daId);
        addDeviceAbstractionReference(daId, da.get(), true);
        da.release()->setParentPO(this);
    }

    // Binding records for device abstractions the object lacks are dropped.
    count = readCount(s, MIN_BINDING_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        SVBindingInfo info;
        info.deserialize(s);
        if (hasDeviceAbstraction(info.daId))
            bind(info.svId, info.daId, info.parameterId, info.script, info.rawCopy, info.onChangeOnly, info.index);
    }

    count = readCount(s, MIN_CHILD_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<PyxObject> child(device.createProcessingObject(s.readPyxUWord()));
        // The child finds the device through its parent while it reads; it
        // is entered (and its id and name checked) once it is whole.
        child->m_parent = this;
        try {
            child->deserialize(s);
        } catch (...) {
            child->m_parent = nullptr;
            throw;
        }
        child->m_parent = nullptr;
        addChildPO(child.get());
        child.release();
    }

    initDeviceAbstractions(false);
    readPorts(s, m_inputs, m_structure);
    readPorts(s, m_outputs, m_structure);
    if (version > 3)
        deserializeMap(s, m_instanceProperties);
    if (version > 5) {
        count = readCount(s, MIN_WIRE_BYTES);
        for (uint32_t i = 0; i < count; ++i) {
            Wire wire;
            wire.deserialize(s);
            m_wires.push_back(wire);
        }
    }
    if (version > 7) {
        m_security.deserialize(s);
        m_myAddress.deserialize(s);
    }
}

} // namespace OV2
