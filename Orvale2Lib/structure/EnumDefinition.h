#ifndef OV2_ENUMDEFINITION_H
#define OV2_ENUMDEFINITION_H

#include <cstdint>

#include "structure/StructureMember.h"
#include "text/PyxString.h"

namespace OV2 {

// The design member that adds one entry to the enumeration texts of the SV
// or attribute it belongs to. The entry is a fixed text, or a script
// expression yielding it when the is-script flag is set.
class EnumDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 16;

    EnumDefinition() = default;
    EnumDefinition(const PyxString& text, bool isScript) : m_text(text), m_isScript(isScript) {}
    ~EnumDefinition() override = default;

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    const PyxString& getText() const { return m_text; }
    bool isScript() const { return m_isScript; }

    // Hands the entry to the structure. A script that fails gives an empty
    // entry, so the entries after it keep their positions.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;

    // The common member fields, then the text and the is-script flag.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    PyxString m_text;
    bool m_isScript = false;
};

} // namespace OV2

#endif
