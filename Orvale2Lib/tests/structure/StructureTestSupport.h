#ifndef OV2_TESTS_STRUCTURETESTSUPPORT_H
#define OV2_TESTS_STRUCTURETESTSUPPORT_H

#include "exceptions/OV2Exception.h"
#include "objects/PyxObjectStructureBase.h"
#include "structure/StructureMember.h"

namespace OV2::test {

// An enumeration member: hands its label to the structure.
class LabelMember : public StructureMember {
public:
    explicit LabelMember(const char* label) : m_label(label) {}
    uint32_t getMemberType() const override { return 16; }
    void expand(PyxObjectStructureBase* structure, ExpandInfo, MemberInfo&, bool) override
    {
        structure->onEnum(m_label, nullptr);
    }

private:
    PyxString m_label;
};

// A member whose expansion fails.
class FailingMember : public StructureMember {
public:
    // The same type as LabelMember reports, so the two differ only in what expand does.
    uint32_t getMemberType() const override { return 16; }
    void expand(PyxObjectStructureBase*, ExpandInfo, MemberInfo&, bool) override { throw OV2Exception("child failed"); }
};

} // namespace OV2::test

#endif
