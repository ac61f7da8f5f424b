#ifndef OV2_ATTRIBUTEVALUEDEFINITION_H
#define OV2_ATTRIBUTEVALUEDEFINITION_H

#include <cstdint>

#include "structure/StructureMember.h"
#include "text/PyxString.h"

namespace OV2 {

// The design member that sets one named attribute ("Min", "Max", "Default",
// "Instance_Name", ...) of the SV being built from a script expression. It
// sits among the children of an SV definition; the value takes the type of
// the attribute it is written to.
class AttributeValueDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 18;

    AttributeValueDefinition() = default;
    AttributeValueDefinition(const PyxString& name, const PyxString& script) : m_name(name), m_script(script) {}

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    const PyxString& getName() const { return m_name; }
    const PyxString& getScript() const { return m_script; }

    // Evaluates the script and hands a number (booleans as 1 or 0) or a text
    // to the structure. An expression that fails sets nothing: it is reported
    // on the object's diagnostic output with the member's debug text, and the
    // attribute keeps its value.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;

    // The common member fields, then name and script.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    PyxString m_name;
    PyxString m_script;
};

} // namespace OV2

#endif
