#ifndef OV2_DEVICEABSTRACTIONDEFINITION_H
#define OV2_DEVICEABSTRACTIONDEFINITION_H

#include <cstdint>

#include "structure/DefinitionBase.h"

namespace OV2 {

class PyxStream;

// Design member: every object built from the structure gets a device
// abstraction of this type (by number, or by name when the number is 0)
// under this id and name. Its children (scripted property instances) are
// expanded inside the device abstraction's bracket. Scripts see the one
// variable "id", the definition's own id.
class DeviceAbstractionDefinition : public DefinitionBase {
public:
    static const PyxString idString;
    static constexpr uint32_t MEMBER_TYPE = 4;

    DeviceAbstractionDefinition() = default;
    DeviceAbstractionDefinition(uint32_t id, uint32_t type, const PyxString& name)
        : m_id(id), m_type(type), m_name(name)
    {
    }
    DeviceAbstractionDefinition(uint32_t id, const PyxString& typeName, const PyxString& name)
        : m_id(id), m_name(name), m_typeName(typeName)
    {
    }

    // "id" (exactly) is the definition's own id, before any group offset.
    PyxValue getVariable(const PyxString& name) override;
    bool hasVariable(const PyxString& name) override;
    // Under its condition: opens the device abstraction (id plus the groups'
    // DA id offset, name qualified by the groups), expands the children inside
    // it, closes it.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    // The common member fields, then ULong id, ULong type, String name and
    // String type name.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

    uint32_t getId() const { return m_id; }
    uint32_t getType() const { return m_type; }
    const PyxString& getName() const { return m_name; }
    const PyxString& getTypeName() const { return m_typeName; }

protected:
    // The id with the groups' offset and the full name; the member's own name
    // in the member information becomes the definition's name.
    uint32_t expandedId(const ExpandInfo& offsets) const { return offsets.daIdOffset + m_id; }
    PyxString fullName(MemberInfo& memberInfo) const;

private:
    uint32_t m_id = 0;
    uint32_t m_type = 0;
    PyxString m_name;
    PyxString m_typeName;
};

// Design member: every object built from the structure gets, under this id,
// the device abstraction of the referenced name that the object or its
// nearest ancestor has, when one has it. The reference is a name qualified by
// the groups, or an expression whose text result is used as it is.
class DAReferenceDefinition : public DeviceAbstractionDefinition {
public:
    static constexpr uint32_t MEMBER_TYPE = 5;

    DAReferenceDefinition() = default;
    DAReferenceDefinition(uint32_t id, uint32_t type, const PyxString& name, const PyxString& reference, bool isScript)
        : DeviceAbstractionDefinition(id, type, name), m_reference(reference), m_isScript(isScript)
    {
    }
    DAReferenceDefinition(uint32_t id, const PyxString& typeName, const PyxString& name, const PyxString& reference,
                          bool isScript)
        : DeviceAbstractionDefinition(id, typeName, name), m_reference(reference), m_isScript(isScript)
    {
    }

    // A reference expression that fails is reported and references nothing.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    // The definition's form, then String reference and UByte is-script.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

    const PyxString& getReference() const { return m_reference; }
    bool isScript() const { return m_isScript; }

private:
    PyxString m_reference;
    bool m_isScript = false;
};

} // namespace OV2

#endif
