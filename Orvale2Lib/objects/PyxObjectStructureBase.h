#ifndef OV2_PYXOBJECTSTRUCTUREBASE_H
#define OV2_PYXOBJECTSTRUCTUREBASE_H

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "objects/DALayout.h"
#include "text/PyxString.h"

namespace OV2 {

class AttributeBase;
class AttributeDefinitionBase;
class AttributeValueDefinition;
class BindingDefinition;
class FromDADefinition;
class FromInputDefinition;
class InputDefinition;
class LayoutDADefinition;
class LayoutDefinition;
class MemberInfo;
class OutputDefinition;
class PyxObjectDefinition;
class PyxObjectPort;
class SVDefinitionBase;
class ToDADefinition;
class ToOutputDefinition;
class DAParameterIndex;
class DAParameterValueDefinitionBase;
class DAReferenceDefinition;
class DefinitionBase;
class DeviceAbstractionDefinition;
class DeviceAbstraction;
class DeviceAbstractionFactory;
class LocalDeviceAbstractionAddress;
class LocalObjectAddress;
class PyxObject;
class EnumDefinition;
class PropertyInstanceDefinitionBase;
class PyxObjectSettings;
class PyxStream;
class PyxValue;
class SVBase;

// How an object reaches its class structure: a copy of it, the expansion of
// the class into the object, SV naming and look-up, and the stream forms.
// While the class expands, its definitions call the hooks below, which create
// or set the run-time parts on the object being built.
class PyxObjectStructureBase {
public:
    using DeviceAbstractionMap = std::map<LocalDeviceAbstractionAddress, DeviceAbstraction*>;

    PyxObjectStructureBase() = default;
    PyxObjectStructureBase(const PyxObjectStructureBase&) = delete;
    PyxObjectStructureBase& operator=(const PyxObjectStructureBase&) = delete;
    virtual ~PyxObjectStructureBase() = default;

    // A new copy owned by the caller.
    virtual PyxObjectStructureBase* cloneStructure() const = 0;
    // The class properties: the design properties of the structure's root.
    virtual PyxValue getClassProperty(const PyxString& name, const PyxValue& defaultValue) const;
    virtual void getClassProperties(std::map<PyxString, PyxValue>& properties) const;
    // True when SVs are created without names and named from the groups.
    virtual bool useDynamicSvNames() const { return false; }
    // Creates the class's members on the object.
    virtual void init(PyxObject* object, DeviceAbstractionFactory* factory, const LocalObjectAddress& address,
                      const PyxObjectSettings& settings, const DeviceAbstractionMap& deviceAbstractions) = 0;
    // Writes a generated name, or leaves the string alone.
    virtual void generateSVName(uint16_t svId, PyxString& name) = 0;
    // The id of a generated SV name the object holds; BadSVException otherwise.
    virtual uint16_t findSV(const PyxString& name) = 0;
    virtual bool hasSV(const PyxString& name) = 0;
    virtual void serializeSV(PyxStream& stream, const SVBase& sv) = 0;
    virtual SVBase* deserializeSV(PyxStream& stream) = 0;
    virtual void serializeStructure(PyxStream& stream) = 0;
    virtual void deserializeStructure(PyxStream& stream, PyxObject* object) = 0;
    // An object attribute's record in the object's stream form; the default
    // is the attribute's typed record.
    virtual void serializeAttribute(PyxStream& stream, const AttributeBase& attribute);
    virtual AttributeBase* deserializeAttribute(PyxStream& stream);
    // The definition of the class with that unique id (ports and device
    // abstractions name theirs by it in stream forms), or null.
    virtual DefinitionBase* getDefinition(uint32_t uniqueId);

    // Begin: creates the SV from its definition (named unless names are
    // dynamic), adds it to the object (and its alias), registers it on the
    // port held open, stores the group indices and holds it open. End: gives
    // the SV (and the definition, when it has none) the enumeration texts
    // collected meanwhile and the initial value the settings hold for it, by
    // id, else by name.
    virtual void onSV(bool begin, uint16_t svId, const PyxString& fullName, const PyxString& fullAlias,
                      SVDefinitionBase* definition, MemberInfo& memberInfo);
    // Begin: opens a child-object scope. End: closes it and gives the object
    // its child of the definition's class under the full name: a new one,
    // numbered with the first object id above the object's own that its
    // virtual device does not hold, added as a child and initialised with
    // empty settings. A child of that name and class that the object
    // already has (from before a reinit) is kept instead of made again, once
    // per expansion; the object's reinit reinitialises it. Any other child
    // of that name is a BadObjectException, and a class without structure a
    // BadProcessingObjectTypeException; then nothing is added.
    virtual void onPO(bool begin, const PyxString& fullName, PyxObjectDefinition* definition);
    // Binds the SV to one element of the definition's DA parameter.
    virtual void onBinding(uint16_t svId, uint32_t daId, DAParameterIndex element, BindingDefinition* definition);
    // Begin: adds a port of that full name, the definition's port type and
    // the definition to the object and opens it (SVs and properties below go
    // to it). End: closes it.
    virtual void onInput(bool begin, const PyxString& fullName, InputDefinition* definition);
    virtual void onOutput(bool begin, const PyxString& fullName, OutputDefinition* definition);
    // Begin: replaces the layout being collected by an empty one of the
    // definition's type; end: hands the object a copy of it.
    virtual void onLayout(bool begin, LayoutDefinition* definition);
    // Append one element (object ports at column 0, row 0) to the layout
    // being collected.
    virtual void onFromInput(const PyxString& fullName, FromInputDefinition* definition);
    virtual void onToOutput(const PyxString& fullName, ToOutputDefinition* definition);
    virtual void onLayoutDA(const PyxString& fullName, LayoutDADefinition* definition, DAParameterIndex element);
    virtual void onToDA(const PyxString& fullName, ToDADefinition* definition, DAParameterIndex element);
    virtual void onFromDA(const PyxString& fullName, FromDADefinition* definition, DAParameterIndex element);
    // Begin: creates the attribute from its definition, adds it to the object
    // (with the initial value the settings hold for it, if any) and holds it
    // open. End: gives it the enumeration texts collected meanwhile.
    virtual void onAttribute(bool begin, uint16_t attributeId, const PyxString& name,
                             AttributeDefinitionBase* definition);
    // Collects one enumeration text for the SV or attribute held open.
    virtual void onEnum(const PyxString& text, EnumDefinition* definition);
    // Sets the named attribute of the SV held open from a number or a text,
    // keeping the attribute's type; outside an SV, or for a name that is no
    // SV attribute, nothing happens.
    virtual void onAttributeValue(double value, AttributeValueDefinition* definition);
    virtual void onAttributeValue(const PyxString& text, AttributeValueDefinition* definition);
    // Stores an instance property on the innermost thing held open: the
    // device abstraction, the open port, the attribute, else the object itself.
    virtual void onPropertyInstance(const PyxString& name, PyxValue& value, PropertyInstanceDefinitionBase* definition);
    // Begin: gives the object its device abstraction under the id and full
    // name and holds it open: the one the device keeps for the object's
    // address and that id is re-attached (renamed, its instance properties
    // replaced by the settings' for the name, not owned); otherwise the
    // factory creates one, by type number or else type name (owned, the
    // settings' properties added). Without a factory nothing is created.
    // End: the device abstraction sizes its parameters from its options.
    virtual void onDA(bool begin, uint32_t daId, const PyxString& fullName, DeviceAbstractionDefinition* definition);
    // Lends the object, under the id, the device abstraction of that name
    // that the object or its nearest ancestor has; nothing when none has one.
    virtual void onCCReference(uint32_t daId, const PyxString& fullName, const PyxString& targetName,
                               DAReferenceDefinition* definition);
    // Lets the definition set one element of the named parameter of the
    // object's device abstraction of that id.
    virtual void onParameterValue(uint32_t daId, DAParameterIndex element, DAParameterValueDefinitionBase* definition);

    bool insidePO() const { return m_insidePO; }
    bool insideInputPort() const { return m_insideInputPort; }
    bool insideOutputPort() const { return m_insideOutputPort; }
    const PyxString& getCurrentPortName() const { return m_currentPortName; }
    bool insideAttribute() const { return m_insideAttribute; }
    bool insideDA() const { return m_insideDA; }
    bool insideSV() const { return m_insideSV; }

    PyxObject* getParentObject() const;
    // The layout being collected (or the last one collected).
    const DALayout& getCurrentLayout() const { return m_currentLayout; }

protected:
    void setParentObject(PyxObject* object) { m_parentObject = object; }
    // The parent object, or null while there is none.
    PyxObject* peekParentObject() const { return m_parentObject; }
    // The settings of the init in progress (null outside it): initial values.
    void setSettings(const PyxObjectSettings* settings) { m_settings = settings; }
    // Where onDA finds or makes device abstractions (both may be null).
    void setDeviceAbstractionSources(DeviceAbstractionFactory* factory, const DeviceAbstractionMap* deviceAbstractions)
    {
        m_factory = factory;
        m_deviceAbstractions = deviceAbstractions;
    }
    // The SV held open by the SV definition being expanded.
    void setOpenSV(bool inside, uint16_t svId)
    {
        m_insideSV = inside;
        m_currentSVId = svId;
    }

    // Starts an expansion of the class onto the object: child objects made
    // from here on belong to it.
    void beginExpansion() { m_childrenMadeNow.clear(); }

    // Registers a new SV on the port held open (input or output), when the
    // object has a port of that name.
    virtual void addSVToPort(bool input, const PyxString& portName, SVBase& sv);
    // The object's input (output) port of that name, or null.
    PyxObjectPort* findPort(bool input, const PyxString& portName) const;

private:
    void applyAttributeValue(AttributeValueDefinition* definition, const std::function<void(PyxValue&)>& convert);
    // The object's child of that name and class when no member of the
    // expansion in progress has made or kept it yet (a child from an earlier
    // expansion, or from the object's stream form); else null.
    PyxObject* childToKeep(PyxObject& object, const PyxString& fullName, uint16_t classId) const;
    static uint32_t firstFreeObjectId(PyxObject& object);

    PyxObject* m_parentObject = nullptr;
    const PyxObjectSettings* m_settings = nullptr;
    std::vector<PyxString> m_pendingLabels;
    bool m_insideAttribute = false;
    uint16_t m_currentAttributeId = 0;
    bool m_insideSV = false;
    uint16_t m_currentSVId = 0;
    DeviceAbstractionFactory* m_factory = nullptr;
    const DeviceAbstractionMap* m_deviceAbstractions = nullptr;
    bool m_insideDA = false;
    uint32_t m_currentDAId = 0;
    bool m_insidePO = false;
    // The child names the expansion in progress has made or kept.
    std::set<PyxString> m_childrenMadeNow;
    bool m_insideInputPort = false;
    bool m_insideOutputPort = false;
    PyxString m_currentPortName;
    DALayout m_currentLayout;
};

} // namespace OV2

#endif
