#ifndef OV2_PYXOBJECT_H
#define OV2_PYXOBJECT_H

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "addresses/NetObjectAddress.h"
#include "objects/DALayout.h"
#include "objects/ObjectCallback.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxObjectPort.h"
#include "objects/QuickStringCompare.h"
#include "objects/ScriptVariableContext.h"
#include "objects/Wire.h"
#include "security/ObjectSecurity.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"
#include "values/PyxValue.h"

namespace OV2 {

class AttributeBase;
class BindingCallback;
class DAReferenceDefinition;
class DAParameterBase;

class Device;
class DeviceAbstraction;
class GlobalAddress;
class PyxObjectSettings;
class PyxObjectStructureBase;
class PyxStream;
class PyxStringOStream;
class Scene;
class SVBase;
struct ObjectSecurityUserInstance;

// Rights bits of the object and SV masks.
constexpr uint32_t RIGHT_SEE_OBJECT = 0x1;
constexpr uint32_t RIGHT_CHANGE_ATTRIBUTE = 0x2;
constexpr uint32_t RIGHT_READ_SV = 0x10000;
constexpr uint32_t RIGHT_SET_SV = 0x20000;

// The processing object: a node of the model's object tree. It owns its
// children, state variables, attributes and the device abstractions it
// created; every SV change travels through it (rights, validation by the
// observers and the ancestors, notification up to the virtual device, the
// node and the device). Not thread-safe: the model's global lock serialises
// every call on the tree.
class PyxObject : public ScriptVariableContext {
public:
    using SVMap = std::map<uint16_t, SVBase*>;
    using SVNameMap = std::map<PyxString, uint16_t, QuickStringCompare>;
    using AttributeMap = std::map<uint16_t, AttributeBase*>;
    using AttributeNameMap = std::map<PyxString, uint16_t>;
    using ChildMap = std::map<uint32_t, PyxObject*>;
    using ChildNameMap = std::map<PyxString, PyxObject*, QuickStringCompare>;
    using CallbackSet = std::multiset<ObjectCallback*, CallbackCompare>;
    using CallbackRange = std::pair<CallbackSet::iterator, CallbackSet::iterator>;
    using PropertyMap = std::map<PyxString, PyxValue>;
    using DAMap = std::map<uint32_t, DeviceAbstraction*>;

    // An object to be filled from a stream: no name, no structure.
    explicit PyxObject(uint16_t classId);
    // Keeps its own copy of the structure; nothing is created until init.
    PyxObject(uint32_t objectId, uint16_t classId, const PyxString& name, const PyxObjectStructureBase& structure);
    PyxObject(const PyxObject&) = delete;
    PyxObject& operator=(const PyxObject&) = delete;
    ~PyxObject() override;

    // --- Script variable context -------------------------------------------
    PyxValue getVariable(const PyxString& name) override;
    bool hasVariable(const PyxString& name) override;
    ScriptVariableContext* getParentContext() override;

    // --- Identity ----------------------------------------------------------
    PyxString& getName() { return m_name; }
    const PyxString& getName() const { return m_name; }
    uint32_t getObjectId() const { return m_objectId; }
    uint16_t getClassId() const { return m_classId; }
    const GlobalAddress& getMyAddress() const;
    // Both go through the parent (ParentPoNotSetException without one).
    void setObjectName(const PyxString& newName);
    void setObjectId(uint32_t newId);

    // --- Tree --------------------------------------------------------------
    void addChildPO(PyxObject* child);
    void removeChildPO(uint32_t objectId);
    void setParentPO(PyxObject* parent);
    PyxObject* getParentObject() const;
    bool hasParent() const { return m_parent != nullptr; }
    virtual void changeObjectId(uint32_t oldId, uint32_t newId);
    virtual void changeObjectName(const PyxString& oldName, const PyxString& newName);
    virtual PyxObject* findChildObject(uint32_t objectId, const GlobalAddress& requester);
    virtual PyxObject* findChildObject(const PyxString& name, const GlobalAddress& requester, bool caseSensitive);
    virtual bool hasProcessingObject(uint32_t objectId, const GlobalAddress& requester);
    virtual bool hasProcessingObject(const PyxString& name, const GlobalAddress& requester, bool caseSensitive);
    void getObjectIds(std::vector<uint32_t>& ids, const GlobalAddress& requester);
    // The objects directly below this one, in ascending id order. A virtual
    // device stands in its own child map (id 0); it is left out here, so a
    // walk down the tree meets every object once and ends.
    std::vector<PyxObject*> getChildObjects() const;
    void removeChildren();
    void initChildren();
    virtual void onChildObjectIdChanged(uint32_t oldId, uint32_t newId);
    virtual void onChildObjectNameChanged(const PyxString& oldName, const PyxString& newName);
    virtual void onChildObjectCreated(PyxObject* child);
    virtual void onChildObjectDestroyed(PyxObject* child);

    // --- Addresses and paths -----------------------------------------------
    virtual Device* getDevice();
    virtual void getNetAddress(NetObjectAddress& address);
    virtual LocalObjectAddress getLocalAddress();
    void updateMyAddress();
    virtual PyxString getTypeName();
    virtual void addPath(PyxStringOStream& out);
    PyxString getPath();
    PyxString getSVPath(uint16_t svId);
    PyxString getAttributePath(uint16_t attributeId);

    // --- Lifecycle ---------------------------------------------------------
    virtual void init(const PyxObjectSettings& settings);
    virtual void reinit();
    virtual void timerTick(uint32_t intervalMs);

    // --- State variables ---------------------------------------------------
    // The object owns what it accepts; a refused SV or attribute (duplicate id
    // or name) stays with the caller.
    void addSV(SVBase* sv);
    void addSV(SVBase* sv, const PyxString& name);
    void addSVAlias(SVBase* sv, const PyxString& alias);
    virtual SVBase* findSV(uint16_t svId, const GlobalAddress& requester);
    virtual bool hasSV(uint16_t svId, const GlobalAddress& requester);
    virtual uint16_t findSV(const PyxString& name, const GlobalAddress& requester, bool exact);
    virtual bool hasSV(const PyxString& name, const GlobalAddress& requester, bool exact);
    virtual void getSVName(uint16_t svId, PyxString& name);
    void getSVIds(std::vector<uint16_t>& ids, const GlobalAddress& requester);
    const SVMap& getSVs() const { return m_svsById; }

    // Typed access by id; the value type must be the SV's own
    // (BadSVTypeException otherwise). The set runs the SV's full change flow
    // with the requester's rights; the read runs as Admin.
    template <class T> void setSvValue(uint16_t svId, const T& value, const GlobalAddress& requester)
    {
        setSvPyxValue(svId, PyxValue(value), requester);
    }
    template <class T> T getSvValue(uint16_t svId)
    {
        return getSvPyxValue(svId, PyxTypeCode<T>::value).template get<T>();
    }

    // --- Attributes --------------------------------------------------------
    virtual void addAttribute(AttributeBase* attribute);
    void addAttribute(AttributeBase* attribute, const PyxObjectSettings& settings);
    // Sets the initial value the settings hold for the attribute (by id, else
    // by name), if any.
    void applyAttributeSetting(AttributeBase& attribute, const PyxObjectSettings& settings);
    virtual AttributeBase* findAttribute(uint16_t attributeId);
    virtual uint16_t findAttribute(const PyxString& name);
    virtual bool hasAttribute(uint16_t attributeId);
    virtual bool hasAttribute(const PyxString& name);
    void getAttributeIds(std::vector<uint16_t>& ids, const GlobalAddress& requester);
    void setAttributeValueFromPyxValue(uint16_t attributeId, const PyxValue& value, const GlobalAddress& requester);
    void setAttributeValueFromDouble(uint16_t attributeId, double value, const GlobalAddress& requester);
    void setAttributeValueFromString(uint16_t attributeId, const PyxString& value, const GlobalAddress& requester);
    // BadAttributeTypeException when the attribute holds another type.
    template <class T> T getAttributeValue(uint16_t attributeId)
    {
        return getAttributePyxValue(attributeId, PyxTypeCode<T>::value).template get<T>();
    }

    // --- Change flow (called by the SVs) -------------------------------------
    virtual void validateSVChange(SVBase& sv, PyxValue& proposed, const GlobalAddress& requester);
    virtual void onSVChange(SVBase& sv, bool changed, const GlobalAddress& requester);
    virtual void onSVRead(uint16_t svId, const SVBase& sv);
    virtual void overrideSvFlags(const SVBase& sv, uint32_t& flags);
    virtual void onSvAttributeChange(SVBase& sv, uint16_t attributeId, const GlobalAddress& requester);
    virtual void onAttributeChange(uint16_t attributeId, AttributeBase& attribute, const GlobalAddress& requester);
    virtual void onPortChange(PyxObjectPort& port, const GlobalAddress& requester);
    virtual bool isSVLocked(SVBase& sv, const GlobalAddress& requester);
    virtual void startSensorRead(SVBase& sv);
    virtual bool isValidationEnabled();
    virtual void enableValidation(bool enabled);
    void pushSVs(bool recursive);
    // Offers every SV (ascending id) to the scene, whose filter decides what
    // it keeps, then lets every child object do the same.
    virtual void addToScene(Scene& scene);

    // Events passed up from descendants (origin: the object they are about).
    virtual void onChildPoSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed, const GlobalAddress& requester);
    virtual void onChildPoSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester);
    virtual void onChildPoSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId,
                                            const GlobalAddress& requester);
    virtual void onChildPoAttributeChange(PyxObject& origin, uint16_t attributeId, AttributeBase& attribute,
                                          const GlobalAddress& requester);
    virtual void onChildPoPortChange(PyxObject& origin, PyxObjectPort& port, const GlobalAddress& requester);
    virtual bool onChildPoIsSVLocked(PyxObject& origin, SVBase& sv, const GlobalAddress& requester);
    virtual void onChildPoParameterChange(PyxObject& origin, uint32_t daId, uint32_t parameterId,
                                          const DAParameterIndex& index, DAParameterBase& parameter);

    // --- Observers ---------------------------------------------------------
    void addCallback(ObjectCallback* callback);
    void removeCallback(ObjectCallback* callback);
    CallbackRange getCallbackRange(uint16_t svId);
    const CallbackSet& getCallbacks() const { return m_callbacks; }
    void doCallbackOnSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed, const GlobalAddress& requester);
    void doCallbackOnSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester);
    void doCallbackOnSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId,
                                       const GlobalAddress& requester);
    void doCallbackOnAttributeChange(PyxObject& origin, AttributeBase& attribute, const GlobalAddress& requester);
    void doCallbackOnPortChange(PyxObject& origin, PyxObjectPort& port, const GlobalAddress& requester);

    // --- Settings, properties and rights -----------------------------------
    virtual void getObjectSettings(PyxObjectSettings& settings);
    virtual PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue);
    virtual void getProperties(PropertyMap& properties);
    void setInstanceProperty(const PyxString& name, const PyxValue& value);
    void addInstancePermissions(const std::map<PyxString, ObjectSecurityUserInstance>& permissions);
    virtual uint32_t getPermissions(const GlobalAddress& requester) const;
    virtual bool checkPermissions(const GlobalAddress& requester, uint32_t rights) const;
    virtual uint32_t getSVPermissions(const GlobalAddress& requester, uint16_t svId) const;
    virtual bool checkSVPermissions(const GlobalAddress& requester, uint16_t svId, uint32_t rights) const;
    // Whether the requester may read the SV's value: the read right, and for
    // a write-only SV nobody but the framework itself and the object.
    bool canReadSVValue(const GlobalAddress& requester, uint16_t svId) const;
    ObjectSecurity& getSecurity() { return m_security; }

    // --- Device abstractions -----------------------------------------------
    void addDeviceAbstractionReference(uint32_t daId, DeviceAbstraction* da, bool owned);
    bool hasDeviceAbstraction(uint32_t daId) const;
    bool hasDeviceAbstraction(const PyxString& name) const;
    uint32_t findDeviceAbstractionId(const PyxString& name) const;
    DeviceAbstraction* findDeviceAbstraction(uint32_t daId) const;
    DeviceAbstraction* findDeviceAbstraction(const PyxString& name) const;
    DeviceAbstraction* findDeviceAbstraction(uint32_t daId, uint32_t requiredType) const;
    void getDeviceAbstractionIds(std::vector<uint32_t>& ids) const;
    virtual void initDeviceAbstractions(bool recursive);
    // Required references of a class are found by its structure: nothing here.
    void addRequiredDeviceAbstraction(const DAReferenceDefinition& reference);

    // --- Bindings ------------------------------------------------------------
    // Ties the SV to one element of the parameter. Every look-up comes first
    // (BadSVException, BadDeviceAbstractionException for a missing DA or one
    // of another type than the parameter id's upper 16 bits,
    // BadDAParameterException), so a failing bind leaves nothing behind. A
    // sensor SV gets the binding as its sensor reader; any other SV gets it
    // as an observer.
    void bind(uint16_t svId, uint32_t daId, uint32_t parameterId, const PyxString& expression, bool rawCopy,
              bool onChange, DAParameterIndex element);
    void bind(const PyxString& svName, const PyxString& daName, const PyxString& parameterName,
              const PyxString& expression, bool rawCopy, bool onChange, DAParameterIndex element);
    void bind(uint16_t svId, uint32_t daId, const PyxString& parameterName, const PyxString& expression, bool rawCopy,
              bool onChange, DAParameterIndex element);
    std::list<BindingCallback*>& getBindings() { return m_bindings; }
    void startSensorRead(uint32_t daId, uint32_t parameterId, const DAParameterIndex& element);
    virtual void startSensorRead(const PyxString& daName, const PyxString& parameterName,
                                 const DAParameterIndex& element);
    // Told by a device abstraction whose parent this is after one of its
    // parameters was set: a non-sensor change travels up to the device.
    virtual void onParameterChange(uint32_t daId, uint32_t parameterId, const DAParameterIndex& index,
                                   DAParameterBase& parameter);

    // --- Ports and wires -----------------------------------------------------
    // A port's index is its position; names are not checked for repeats.
    std::vector<PyxObjectPort>& getInputs() { return m_inputs; }
    std::vector<PyxObjectPort>& getOutputs() { return m_outputs; }
    void addInput(const PyxObjectPort& port) { m_inputs.push_back(port); }
    void addOutput(const PyxObjectPort& port) { m_outputs.push_back(port); }
    // The first port of that exact name; OV2Exception naming it otherwise.
    uint32_t getInputIndex(const PyxString& name) const;
    uint32_t getOutputIndex(const PyxString& name) const;
    PyxObjectPort& getInput(const PyxString& name) { return m_inputs[getInputIndex(name)]; }
    PyxObjectPort& getOutput(const PyxString& name) { return m_outputs[getOutputIndex(name)]; }
    std::vector<Wire>& getWires() { return m_wires; }
    void addWire(const Wire& wire) { m_wires.push_back(wire); }
    void addWires(const std::vector<Wire>& wires) { m_wires.insert(m_wires.end(), wires.begin(), wires.end()); }
    // The signal-path layouts the class structure gave the object, in order.
    std::vector<DALayout>& getWiring() { return m_layouts; }
    void addWiring(const DALayout& layout) { m_layouts.push_back(layout); }
    // Adds, destination end to source end, the wires of every layout, then
    // the explicit wires, then those of the whole subtree (children in id
    // order). Failures propagate; entries added before one stay.
    void getInternalWiring(WiringMap& wiring);
    // The object a wire end names: the child of that name, else (an empty
    // name or one that names no child) this object itself.
    PyxObject& resolveWireObject(const PyxString& name);
    // The index of the port a wire end names (by name, else by index);
    // OV2Exception when there is no such port.
    uint32_t resolveWirePort(const PyxString& portName, uint32_t portIndex, bool output) const;

    // --- Stream form -----------------------------------------------------------
    // The object and its whole subtree.
    virtual void serialize(PyxStream& stream) const;
    // Reads into an empty object whose parent (a VD: its node) is set; the
    // device comes from getDevice().
    virtual void deserialize(PyxStream& stream);
    void deserialize(PyxStream& stream, Device& device);
    // Reads, then takes the id and name given instead of those read.
    void deserialize(PyxStream& stream, uint32_t objectId, const PyxString& name, Device& device);

    // The object's own copy of its class structure (null for a plain object).
    PyxObjectStructureBase* getStructure() const { return m_structure; }

    // The object's diagnostic stream (category Object, tagged with its id).
    ObjectOutput& getObjectOutput() { return m_objectOutput; }

protected:
    // An SV whose value never leaves the object (a password): those with the
    // set right write it and find it, no requester reads it back. None here.
    virtual bool isSVWriteOnly(uint16_t svId) const;
    // Asks the enabled object-wide observers whether the SV is locked.
    bool isLockedByObjectWideCallbacks(PyxObject& origin, SVBase& sv, const GlobalAddress& requester);

private:
    bool isPrivileged(const GlobalAddress& requester) const;
    bool isVisible(PyxObject* child, const GlobalAddress& requester) const;
    PyxObject* findChildByName(const PyxString& name, bool caseSensitive);
    SVMap::iterator lookUpSV(uint16_t svId);
    SVBase* findSVAsAdmin(uint16_t svId);
    void resetSVCache() { m_lastSvFound = m_svsById.end(); }
    void callbacksChanged();
    std::vector<ObjectCallback*> snapshot(CallbackSet::iterator first, CallbackSet::iterator last) const;
    bool isRegistered(const ObjectCallback* callback) const;
    void releaseOwnedDAs(Device* device);
    // Deletes the object's bindings (and, recursive, those of every
    // descendant) while the SVs and parameters they reach still exist.
    void removeBindings(bool recursive);
    void deleteAttributes(PyxObjectSettings* saved);
    // Takes the new attribute: it is deleted when the table refuses it.
    void addDefaultAttribute(AttributeBase* attribute, const PyxObjectSettings& settings);
    void deleteSVs(PyxObjectSettings* saved);
    PyxValue readSVAsAdmin(SVBase& sv);
    void setSvPyxValue(uint16_t svId, const PyxValue& value, const GlobalAddress& requester);
    PyxValue getSvPyxValue(uint16_t svId, PyxDataType wanted);
    PyxValue getAttributePyxValue(uint16_t attributeId, PyxDataType wanted);

    uint32_t m_objectId = 0;
    uint16_t m_classId = 0;
    PyxString m_name;
    DAMap m_daById;
    std::list<DeviceAbstraction*> m_ownedDAs;
    std::list<BindingCallback*> m_bindings;
    // DAs the object refers to, does not own, but is the parent of (those the
    // device keeps for its address).
    std::vector<DeviceAbstraction*> m_adoptedDAs;
    SVMap m_svsById;
    SVNameMap m_svIdsByName;
    AttributeMap m_attributesById;
    AttributeNameMap m_attributeIdsByName;
    std::map<PyxString, uint32_t> m_daIdsByName;
    ChildMap m_childrenById;
    ChildNameMap m_childrenByName;
    ObjectOutput m_objectOutput;
    PyxObjectStructureBase* m_structure = nullptr;
    PyxObject* m_parent = nullptr;
    bool m_validationEnabled = false;
    CallbackSet m_callbacks;
    std::vector<PyxObjectPort> m_inputs;
    std::vector<PyxObjectPort> m_outputs;
    std::vector<Wire> m_wires;
    std::vector<DALayout> m_layouts;
    PropertyMap m_instanceProperties;
    ObjectSecurity m_security;
    NetObjectAddress m_myAddress;
    CallbackRange m_objectCallbackRange;
    CallbackRange m_svCallbackRange;
    SVMap::iterator m_lastSvFound;
};

} // namespace OV2

#endif
