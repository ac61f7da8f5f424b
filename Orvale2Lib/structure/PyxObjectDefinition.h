#ifndef OV2_PYXOBJECTDEFINITION_H
#define OV2_PYXOBJECTDEFINITION_H

#include <cstdint>

#include "structure/StructureMember.h"
#include "text/PyxString.h"

namespace OV2 {

// The design member saying that an object of the class contains a child
// processing object of another class. Expanding it names the child from the
// enclosing groups and lets the structure create it (under the first free
// object id above its parent's in the virtual device) once the members
// inside the definition have been expanded.
class PyxObjectDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 6;

    // For stream reading: empty name, class id set by deserialize.
    PyxObjectDefinition() = default;
    PyxObjectDefinition(uint16_t classId, const PyxString& name) : m_classId(classId), m_name(name) {}
    ~PyxObjectDefinition() override = default;

    // A class id read as a wider number: BadProcessingObjectTypeException
    // naming it when it does not fit 16 bits (never cut to its low bits).
    static uint16_t toClassId(uint64_t classId);

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    uint16_t getClassID() const { return m_classId; }
    const PyxString& getName() const { return m_name; }

    // Under a true condition: puts the name into the caller's member info as
    // its own-name entry (it stays there for the members that follow), opens
    // the child-object scope, expands the members inside and closes the
    // scope, which creates the child.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;

    // The common member fields, then UWord class id and String name.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    uint16_t m_classId = 0;
    PyxString m_name;
};

} // namespace OV2

#endif
