#ifndef OV2_CONFIGURATION_H
#define OV2_CONFIGURATION_H

#include <cstdint>
#include <list>
#include <vector>

#include "objects/PyxObjectSettings.h"
#include "objects/Wire.h"
#include "text/PyxString.h"

namespace OV2 {

class Node;
class PyxObject;

// One processing object of a design and its subtree, as plain data: what
// activation builds or updates. A value type: copies are deep, each instance
// owns its children and wires.
class ConfigObjectInstance {
public:
    using Children = std::list<ConfigObjectInstance>;

    ConfigObjectInstance() = default;
    ConfigObjectInstance(uint32_t objectId, uint16_t classId, const PyxString& name, const PyxObjectSettings& settings);
    virtual ~ConfigObjectInstance() = default;
    ConfigObjectInstance(const ConfigObjectInstance&) = default;
    ConfigObjectInstance& operator=(const ConfigObjectInstance&) = default;

    // Appends a child without children, wires or debug text. The reference
    // stays valid while this instance lives: the list never moves elements.
    ConfigObjectInstance& createChild(unsigned int objectId, unsigned short classId, const PyxString& name,
                                      const PyxObjectSettings& settings);
    void addWire(const Wire& wire) { m_wires.push_back(wire); }

    uint32_t getObjectId() const { return m_objectId; }
    uint16_t getClassId() const { return m_classId; }
    const PyxString& getName() const { return m_name; }
    PyxObjectSettings& getSettings() { return m_settings; }
    const PyxObjectSettings& getSettings() const { return m_settings; }
    Children& getChildren() { return m_children; }
    const Children& getChildren() const { return m_children; }
    const std::vector<Wire>& getWires() const { return m_wires; }
    // Where the instance was read ("@ LINE : n"); empty when built in memory.
    const PyxString& getDebugInfo() const { return m_debugInfo; }
    void setDebugInfo(const PyxString& text) { m_debugInfo = text; }

private:
    uint32_t m_objectId = 0;
    uint16_t m_classId = 0;
    PyxString m_name;
    PyxObjectSettings m_settings;
    Children m_children;
    std::vector<Wire> m_wires;
    PyxString m_debugInfo;
};

// One virtual device of a design: its class, name, own settings, top-level
// objects and wires, and its VD id (0 is the node's own manager VD). Its
// object id is always 0.
class ConfigVDInstance : public ConfigObjectInstance {
public:
    ConfigVDInstance() = default;
    ConfigVDInstance(uint8_t vdId, uint16_t classId, const PyxString& name, const PyxObjectSettings& settings)
        : ConfigObjectInstance(0, classId, name, settings), m_vdId(vdId)
    {
    }

    uint8_t getVDId() const { return m_vdId; }

private:
    uint8_t m_vdId = 0;
};

// One design for one node: its virtual devices in design order, built into
// (or applied to) a node by activate. The device-level settings and wires are
// carried along but not applied.
class Configuration {
public:
    using VDs = std::list<ConfigVDInstance>;

    // The file name is error context only; allowCreation lets activation
    // create missing VDs and objects and replace objects of another class.
    explicit Configuration(const PyxString& fileName = PyxString(), bool allowCreation = true)
        : m_fileName(fileName), m_creationAllowed(allowCreation)
    {
    }

    // Appends a VD instance and returns it (stays valid, as for children).
    ConfigVDInstance& addVD(const ConfigVDInstance& vd);

    // Builds the configuration into the node, as the framework's internal
    // requester: missing VDs and objects are created (when allowed), existing
    // ones updated, objects of another class replaced. Every id is checked
    // first: object id 0 and an object id used twice in one VD fail before
    // anything changes. A later failure is an OV2Exception carrying the
    // place of the value, of every enclosing instance and the file; what was
    // completed before it stays in the node, and an object or VD whose own
    // initialisation failed is removed again, so the tree holds only
    // fully built objects.
    void activate(Node& node);
    // Activates without creating anything: applies settings, wires, rights and
    // children to what exists and fails on anything missing.
    void merge(Node& node);
    // Builds or updates one object instance under the parent, then its
    // children, depth first in design order.
    void addChildObject(PyxObject& parent, const ConfigObjectInstance& instance, Node& node);

    VDs& getVDs() { return m_vds; }
    const VDs& getVDs() const { return m_vds; }
    PyxObjectSettings& getSettings() { return m_settings; }
    const PyxObjectSettings& getSettings() const { return m_settings; }
    const PyxString& getFileName() const { return m_fileName; }
    void setFileName(const PyxString& fileName) { m_fileName = fileName; }
    bool isCreationAllowed() const { return m_creationAllowed; }
    void setCreationAllowed(bool allowed) { m_creationAllowed = allowed; }
    std::vector<Wire>& getWires() { return m_wires; }
    const std::vector<Wire>& getWires() const { return m_wires; }

private:
    void activateVD(Node& node, const ConfigVDInstance& instance);
    void buildChildObject(PyxObject& parent, const ConfigObjectInstance& instance, Node& node);

    VDs m_vds;
    PyxObjectSettings m_settings;
    PyxString m_fileName;
    bool m_creationAllowed = true;
    std::vector<Wire> m_wires;
};

} // namespace OV2

#endif
