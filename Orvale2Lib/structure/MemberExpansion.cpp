#include "structure/MemberExpansion.h"

#include "structure/MemberInfo.h"
#include "structure/StructureMember.h"

namespace OV2 {

void expandChildren(StructureMember& member, PyxObjectStructureBase* structure, ExpandInfo offsets,
                    MemberInfo& memberInfo)
{
    for (const auto& child : member.getMembers()) {
        try {
            child->expand(structure, offsets, memberInfo, true);
        } catch (OV2Exception& e) {
            e.addInfo(child->getDebugInfo());
            throw;
        }
    }
}

} // namespace OV2
