#ifndef OV2_PYXOBJECTSTRUCTURE_H
#define OV2_PYXOBJECTSTRUCTURE_H

#include <cstdint>

#include "objects/PyxObjectStructureBase.h"
#include "structure/StructureMember.h"

namespace OV2 {

class AttributeBase;

// The class of a processing object or virtual device: the root of its design
// tree. Every object expands its own copy (made through the stream form) into
// its SVs, attributes, device abstractions and properties; afterwards the
// copy names the object's SVs (generated from the groups when names are
// dynamic) and writes and reads its SVs and attributes.
class PyxObjectStructure : public StructureMember, public PyxObjectStructureBase {
public:
    static constexpr uint32_t MEMBER_TYPE = 0;

    PyxObjectStructure() = default;

    // Top-level conditions and scripts see the object being built.
    ScriptVariableContext* getParentContext() override;
    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    // False for an id the object has no SV for; else asks the members.
    bool calculateSvInfo(uint16_t svId, MemberInfo& memberInfo) override;
    bool decodeName(const PyxString& fullName, uint32_t& id) override;
    // Expands every member in order (the structure has no condition).
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    // The member part, then the dynamic-names flag as a UByte.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

    // A copy through the stream form: the same tree and flag, none of the
    // run-time state. The caller owns it.
    PyxObjectStructure* clone() const;
    PyxObjectStructureBase* cloneStructure() const override;
    bool useDynamicSvNames() const override { return m_dynamicSvNames; }
    PyxValue getClassProperty(const PyxString& name, const PyxValue& defaultValue) const override
    {
        return getProperty(name, defaultValue);
    }
    void getClassProperties(PropertyMap& properties) const override { getProperties(properties); }

    // Numbers the definitions from 1 and expands the tree onto the object; a
    // framework failure gains the debug text of every member it leaves.
    void init(PyxObject* object, DeviceAbstractionFactory* factory, const LocalObjectAddress& address,
              const PyxObjectSettings& settings, const DeviceAbstractionMap& deviceAbstractions) override;
    DeviceAbstractionFactory* getDefaultCCFactory() const { return m_factory; }

    // With dynamic names: the name built from the groups that made the id
    // (empty for an id the object has not); otherwise the name is left alone.
    void generateSVName(uint16_t svId, PyxString& name) override;
    // With dynamic names: the id the name decodes to, when the object has it;
    // BadSVException otherwise.
    uint16_t findSV(const PyxString& name) override;
    bool hasSV(const PyxString& name) override;

    // ULong unique id of the definition, UWord SV id, the SV's own form.
    void serializeSV(PyxStream& stream, const SVBase& sv) override;
    // OV2Exception when the definition id names no SV definition.
    SVBase* deserializeSV(PyxStream& stream) override;
    // Byte 1 and the definition's unique id and the attribute id (UWord), or
    // Byte 0 and the free-standing attribute record; then the attribute.
    void serializeAttribute(PyxStream& stream, const AttributeBase& attribute) override;
    // The attribute id from streams of version 9 on; older ones use the
    // definition's own id.
    AttributeBase* deserializeAttribute(PyxStream& stream) override;
    // Ports and device abstractions in stream forms name their definitions by id.
    DefinitionBase* getDefinition(uint32_t uniqueId) override { return StructureMember::getDefinition(uniqueId); }
    void serializeStructure(PyxStream& stream) override;
    // Reads the structure for the object and numbers its definitions.
    void deserializeStructure(PyxStream& stream, PyxObject* object) override;

protected:
    // Only the stream form and builders of classes set it.
    void setDynamicSvNames(bool dynamic) { m_dynamicSvNames = dynamic; }

private:
    bool m_dynamicSvNames = false;
    DeviceAbstractionFactory* m_factory = nullptr;
};

} // namespace OV2

#endif
