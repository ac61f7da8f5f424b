#ifndef OV2_MEMBERINFO_H
#define OV2_MEMBERINFO_H

#include <cstdint>

#include "text/PyxString.h"

namespace OV2 {

// The kinds of enclosing group, used as indices of a MemberInfo's entries;
// GroupId is the member's own level.
enum GroupType : uint32_t {
    GroupChannel = 0,
    GroupBand = 1,
    GroupSlot = 2,
    GroupNumber = 3,
    GroupId = 4,
};

// The naming context of an expansion: for each group type the group's name,
// current index, the text standing for that index, its labels and
// separators. A group copies the info it receives and writes its own entries
// into the copy, so a member sees its innermost group of each type.
class MemberInfo {
public:
    static constexpr uint32_t kGroupTypes = 5;

    MemberInfo();
    virtual ~MemberInfo() = default;
    MemberInfo(const MemberInfo&) = default;
    MemberInfo& operator=(const MemberInfo&) = default;

    void setName(GroupType type, const PyxString& name) { m_names[type] = name; }
    // Comma-separated labels standing for the indices ("L,R,Sub").
    void setEnums(GroupType type, const PyxString& enums) { m_enums[type] = enums; }
    void setSpaceString(GroupType type, const PyxString& text) { m_spaces[type] = text; }
    void setDelimiterString(GroupType type, const PyxString& text) { m_delimiters[type] = text; }
    // Stores the index and rebuilds the text that stands for it.
    void setValue(GroupType type, uint32_t index, uint32_t startNumber);

    // OV2Exception "Unknown group type in structure" above GroupId.
    uint32_t getGroupValue(uint32_t type) const;
    PyxString getGroupName(uint32_t type) const;
    uint32_t getChannel() const { return m_values[GroupChannel]; }
    uint32_t getBand() const { return m_values[GroupBand]; }
    uint32_t getSlot() const { return m_values[GroupSlot]; }
    uint32_t getNumber() const { return m_values[GroupNumber]; }
    uint32_t getId() const { return m_values[GroupId]; }
    PyxString getValueText(GroupType type) const { return m_valueTexts[type]; }

    // Copies the label of the current index (at most size - 1 characters and
    // a terminating zero); without labels the buffer is left alone.
    void getEnumString(uint32_t type, char* buffer, uint32_t size) const;

    // The member's own name qualified by every enclosing group.
    void getFullName(PyxString& out) const;
    // The given name qualified by the groups it names with "channel::",
    // "band::", "slot::" or "number::" (only those), or by every group when
    // it holds no "::".
    void getFullName(PyxString& out, const PyxString& name) const;

private:
    void buildFullName(PyxString& out, const PyxString& ownName, const bool (&selected)[4]) const;

    PyxString m_names[kGroupTypes];
    PyxString m_valueTexts[kGroupTypes];
    uint32_t m_values[kGroupTypes] = {};
    PyxString m_enums[kGroupTypes];
    PyxString m_spaces[kGroupTypes];
    PyxString m_delimiters[kGroupTypes];
};

} // namespace OV2

#endif
