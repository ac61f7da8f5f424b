#ifndef OV2_MEMBERGROUP_H
#define OV2_MEMBERGROUP_H

#include <cstdint>

#include "structure/MemberInfo.h"
#include "structure/StartDelta.h"
#include "structure/StructureMember.h"

namespace OV2 {

// Repeats the members below it once per channel, band, slot or scripted
// number: each repetition shifts SV ids, DA ids and parameter indices by the
// group's steps and names its members with the repetition's number or label.
// It also turns generated SV names back into ids and names ids.
class MemberGroup : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 1;
    // The most repetitions a group expands; a larger count (from a script or
    // a stream) is reported and nothing of the group is expanded.
    static constexpr uint32_t MAX_COUNT = 4096;

    // Stream reading: channel group "Chan", id 0, every step start 0 delta 1.
    MemberGroup();
    // A fixed count.
    MemberGroup(GroupType type, uint32_t groupId, const PyxString& name, uint32_t count, StartDelta sv, StartDelta da,
                StartDelta x, StartDelta y);
    // A count evaluated from the script at every expansion (0 until then).
    MemberGroup(GroupType type, uint32_t groupId, const PyxString& name, const PyxString& numberScript, StartDelta sv,
                StartDelta da, StartDelta x, StartDelta y);

    void setStartNumber(uint32_t startNumber) { m_startNumber = startNumber; }
    void setSpaceString(const PyxString& text) { m_spaceString = text; }
    void setDelimiterString(const PyxString& text) { m_delimiterString = text; }
    void setEnums(const PyxString& enums);

    GroupType getGroupType() const { return m_groupType; }
    uint32_t getGroupId() const { return m_groupId; }
    const PyxString& getName() const { return m_name; }
    uint32_t getCount() const { return m_count; }
    uint32_t getCurrentIndex() const { return m_currentIndex; }
    const PyxString& getNumberScript() const { return m_numberScript; }
    const StartDelta& getSVStep() const { return m_svStep; }
    const StartDelta& getDAStep() const { return m_daStep; }
    const StartDelta& getXStep() const { return m_xStep; }
    const StartDelta& getYStep() const { return m_yStep; }
    const PyxString& getSpaceString() const { return m_spaceString; }
    const PyxString& getDelimiterString() const { return m_delimiterString; }

    // The group's name is a script variable: the repetition's number.
    bool hasVariable(const PyxString& name) override;
    PyxValue getVariable(const PyxString& name) override;

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    bool calculateSvInfo(uint16_t svId, MemberInfo& memberInfo) override;
    bool decodeName(const PyxString& fullName, uint32_t& id) override;
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    void serialize(PyxStream& stream) const override;
    // A group type outside the five kinds is a PyxStreamReadException.
    void deserialize(PyxStream& stream) override;

    // The default labels of a slot group of that many slots ("," for 0 and 1,
    // empty above 8).
    static PyxString defaultSlotLabels(uint32_t count);

protected:
    bool hasGroupId(uint32_t groupId) const override { return groupId == m_groupId; }

private:
    // Evaluates the number script into the count: truncated, a negative or
    // failing result 0 (a failure reported).
    void evaluateCount();

    GroupType m_groupType = GroupChannel;
    uint32_t m_groupId = 0;
    PyxString m_name;
    StartDelta m_svStep;
    StartDelta m_daStep;
    StartDelta m_xStep;
    StartDelta m_yStep;
    uint32_t m_count = 0;
    PyxString m_numberScript;
    uint32_t m_currentIndex = 0;
    PyxString m_enums;
    bool m_enumsSet = false;
    uint32_t m_startNumber = 1;
    PyxString m_spaceString = PyxString("_");
    PyxString m_delimiterString = PyxString("_");
};

} // namespace OV2

#endif
