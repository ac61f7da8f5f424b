#ifndef OV2_IFDEFINITION_H
#define OV2_IFDEFINITION_H

#include "structure/StructureMember.h"

namespace OV2 {

// A block of members that exist on an object only while its condition holds.
// For naming and decoding SV names it is transparent: the condition is not
// looked at there.
class IfDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 2;

    IfDefinition() = default;
    explicit IfDefinition(const PyxString& condition) { setCondition(condition); }

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    bool calculateSvInfo(uint16_t svId, MemberInfo& memberInfo) override;
    bool decodeName(const PyxString& fullName, uint32_t& id) override;
    // Expands the children in its place (same offsets) when the condition holds.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
};

} // namespace OV2

#endif
