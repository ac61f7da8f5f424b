#include "structure/MemberInfo.h"

#include <cstring>
#include <string>

#include "exceptions/OV2Exception.h"

namespace OV2 {

namespace {

// Longest label taken from a group's label list.
constexpr size_t kMaxLabelLength = 199;

const char* const kScopeString = "::";
const char* const kGroupScopes[4] = {"channel::", "band::", "slot::", "number::"};

// The label at a position of a comma-separated list; empty past its end.
std::string labelAt(const PyxString& labels, uint32_t index)
{
    size_t start = 0;
    for (uint32_t i = 0; i < index; ++i) {
        const size_t comma = labels.find(',', start);
        if (comma == std::string::npos)
            return std::string();
        start = comma + 1;
    }
    const size_t end = labels.find(',', start);
    std::string label = labels.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (label.size() > kMaxLabelLength)
        label.resize(kMaxLabelLength);
    return label;
}

void checkGroupType(uint32_t type)
{
    if (type >= MemberInfo::kGroupTypes)
        throw OV2Exception("Unknown group type in structure");
}

} // namespace

MemberInfo::MemberInfo()
{
    for (uint32_t t = 0; t < kGroupTypes; ++t) {
        m_spaces[t] = " ";
        m_delimiters[t] = " ";
    }
}

void MemberInfo::setValue(GroupType type, uint32_t index, uint32_t startNumber)
{
    m_values[type] = index;
    const std::string number = std::to_string(static_cast<uint64_t>(startNumber) + index);
    if (!m_enums[type].empty())
        m_valueTexts[type] = labelAt(m_enums[type], index);
    else if (type == GroupNumber)
        m_valueTexts[type] = number;
    else
        m_valueTexts[type] = m_names[type] + m_spaces[type] + number;
}

uint32_t MemberInfo::getGroupValue(uint32_t type) const
{
    checkGroupType(type);
    return m_values[type];
}

PyxString MemberInfo::getGroupName(uint32_t type) const
{
    checkGroupType(type);
    return m_names[type];
}

void MemberInfo::getEnumString(uint32_t type, char* buffer, uint32_t size) const
{
    if (m_enums[type].empty() || size == 0)
        return;
    const std::string label = labelAt(m_enums[type], m_values[type]);
    const size_t n = label.size() < size - 1 ? label.size() : size - 1;
    std::memcpy(buffer, label.data(), n);
    buffer[n] = 0;
}

void MemberInfo::getFullName(PyxString& out) const
{
    bool selected[4];
    for (uint32_t t = 0; t < 4; ++t)
        selected[t] = !m_names[t].empty();
    buildFullName(out, m_names[GroupId], selected);
}

void MemberInfo::getFullName(PyxString& out, const PyxString& name) const
{
    bool selected[4];
    const size_t lastScope = name.rfind(kScopeString);
    if (lastScope == std::string::npos) {
        for (uint32_t t = 0; t < 4; ++t)
            selected[t] = !m_names[t].empty();
        buildFullName(out, name, selected);
        return;
    }
    for (uint32_t t = 0; t < 4; ++t)
        selected[t] = name.find(kGroupScopes[t]) != std::string::npos;
    buildFullName(out, name.substr(lastScope + std::strlen(kScopeString)), selected);
}

void MemberInfo::buildFullName(PyxString& out, const PyxString& ownName, const bool (&selected)[4]) const
{
    // Channel, band and slot without labels make prefixes; with labels, and
    // the number group always, they make suffixes (innermost first).
    std::string prefixes;
    std::string suffixes;
    for (uint32_t t = 0; t < 4; ++t) {
        if (!selected[t])
            continue;
        const bool labelled = !m_enums[t].empty();
        if (t != GroupNumber && !labelled)
            prefixes += m_valueTexts[t] + m_delimiters[t];
    }
    for (int t = 3; t >= 0; --t) {
        if (!selected[t])
            continue;
        const bool labelled = !m_enums[t].empty();
        if ((labelled && !m_valueTexts[t].empty()) || (t == GroupNumber && !labelled))
            suffixes += m_spaces[t] + m_valueTexts[t];
    }
    out = prefixes + ownName + suffixes;
}

} // namespace OV2
