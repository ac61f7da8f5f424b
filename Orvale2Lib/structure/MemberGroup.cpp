#include "structure/MemberGroup.h"

#include <cctype>
#include <cmath>
#include <string>

#include "exceptions/Exceptions.h"
#include "scripting/ScriptManager.h"
#include "streams/PyxStream.h"
#include "structure/MemberExpansion.h"
#include "values/PyxValue.h"

namespace OV2 {

namespace {

// The stream format from which groups carry their separators.
constexpr uint32_t kSeparatorsVersion = 2;

// Labels of a slot group without its own, by slot count.
const char* const kSlotLabels[] = {
    ",",
    ",",
    "L,R",
    "L,R,Sub",
    "Front L,Front R,Back L,Back R",
    "Front L,Front R,Back L,Back R,Sub",
    "Front L,Front R,Center,Back L,Back R,Sub",
    "Front L,Front R,Front Center,Back L,Back R,Back Center,Sub",
    "Front L,Front R,Front Center,Side L,Side R,Back L,Back R,Sub",
};

} // namespace

MemberGroup::MemberGroup() : m_name("Chan") {}

MemberGroup::MemberGroup(GroupType type, uint32_t groupId, const PyxString& name, uint32_t count, StartDelta sv,
                         StartDelta da, StartDelta x, StartDelta y)
    : m_groupType(type), m_groupId(groupId), m_name(name), m_svStep(sv), m_daStep(da), m_xStep(x), m_yStep(y),
      m_count(count)
{
}

MemberGroup::MemberGroup(GroupType type, uint32_t groupId, const PyxString& name, const PyxString& numberScript,
                         StartDelta sv, StartDelta da, StartDelta x, StartDelta y)
    : m_groupType(type), m_groupId(groupId), m_name(name), m_svStep(sv), m_daStep(da), m_xStep(x), m_yStep(y),
      m_numberScript(numberScript)
{
}

void MemberGroup::setEnums(const PyxString& enums)
{
    m_enums = enums;
    m_enumsSet = true;
}

bool MemberGroup::hasVariable(const PyxString& name) { return name == m_name; }

PyxValue MemberGroup::getVariable(const PyxString&)
{
    return PyxValue(static_cast<double>(m_currentIndex) + static_cast<double>(m_startNumber));
}

PyxString MemberGroup::defaultSlotLabels(uint32_t count)
{
    if (count >= sizeof(kSlotLabels) / sizeof(kSlotLabels[0]))
        return PyxString();
    return PyxString(kSlotLabels[count]);
}

void MemberGroup::evaluateCount()
{
    EvaluationStatus status;
    const double result = ScriptManager::getScriptManager()->evaluate(m_numberScript, this, 0.0, status);
    if (status.failed)
        ScriptManager::reportFailure(m_numberScript, status, getDebugInfo());
    if (!(result > 0.0))
        m_count = 0;
    else if (result >= 4294967295.0)
        m_count = UINT32_MAX;
    else
        m_count = static_cast<uint32_t>(result);
}

void MemberGroup::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    if (!m_numberScript.empty())
        evaluateCount();
    if (m_count > MAX_COUNT) {
        EvaluationStatus refused;
        refused.failed = true;
        refused.message = "the group '" + m_name + "' would repeat " + std::to_string(m_count) + " times, more than " +
                          std::to_string(MAX_COUNT) + "; it is not expanded";
        ScriptManager::reportFailure(m_numberScript, refused, getDebugInfo());
        return;
    }
    MemberInfo local(memberInfo);
    local.setName(m_groupType, m_name);
    local.setSpaceString(m_groupType, m_spaceString);
    local.setDelimiterString(m_groupType, m_delimiterString);
    if (m_enumsSet)
        local.setEnums(m_groupType, m_enums);
    else if (m_groupType == GroupSlot)
        local.setEnums(GroupSlot, defaultSlotLabels(m_count));
    for (m_currentIndex = 0; m_currentIndex < m_count; ++m_currentIndex) {
        local.setValue(m_groupType, m_currentIndex, m_startNumber);
        ExpandInfo shifted;
        shifted.idOffset = offsets.idOffset + m_svStep.at(m_currentIndex);
        shifted.daIdOffset = offsets.daIdOffset + m_daStep.at(m_currentIndex);
        shifted.columnOffset = offsets.columnOffset + m_xStep.at(m_currentIndex);
        shifted.rowOffset = offsets.rowOffset + m_yStep.at(m_currentIndex);
        expandChildren(*this, structure, shifted, local);
    }
}

bool MemberGroup::decodeName(const PyxString& fullName, uint32_t& id)
{
    const size_t found = fullName.find(m_name);
    if (found == PyxString::npos)
        return false;
    // The one character after the group's name is skipped whatever it is.
    size_t position = found + m_name.size() + 1;
    while (position < fullName.size() && std::isspace(static_cast<unsigned char>(fullName[position])))
        ++position;
    uint64_t number = 0;
    const size_t first = position;
    while (position < fullName.size() && std::isdigit(static_cast<unsigned char>(fullName[position]))) {
        number = number * 10 + static_cast<uint64_t>(fullName[position] - '0');
        // A number that no index can reach decodes nothing.
        if (number > UINT32_MAX)
            return false;
        ++position;
    }
    if (position == first)
        return false;
    const uint32_t index = static_cast<uint32_t>(number) - m_startNumber;
    if (index >= m_count)
        return false;
    if (!decodeNameOfMembers(fullName, id))
        return false;
    id += m_svStep.at(index);
    return true;
}

bool MemberGroup::calculateSvInfo(uint16_t svId, MemberInfo& memberInfo)
{
    const uint32_t offset = static_cast<uint32_t>(svId) - m_svStep.getStart();
    // With no SV step every repetition has the same ids: they name the first.
    const uint32_t delta = m_svStep.getDelta();
    const uint32_t index = delta == 0 ? 0 : offset / delta;
    const uint32_t childId = delta == 0 ? offset : offset % delta;
    if (index >= m_count)
        return false;
    m_currentIndex = index;
    if (!calculateSvInfoOfMembers(static_cast<uint16_t>(childId), memberInfo))
        return false;
    memberInfo.setName(m_groupType, m_name);
    memberInfo.setValue(m_groupType, index, m_startNumber);
    return true;
}

void MemberGroup::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxULong(m_groupType);
    stream.writePyxULong(m_groupId);
    stream.writePyxString(m_name);
    m_svStep.serialize(stream);
    m_daStep.serialize(stream);
    m_xStep.serialize(stream);
    m_yStep.serialize(stream);
    stream.writePyxULong(m_count);
    stream.writePyxString(m_numberScript);
    stream.writePyxString(m_enums);
    stream.writePyxUByte(m_enumsSet ? 1 : 0);
    stream.writePyxULong(m_startNumber);
    stream.writePyxString(m_spaceString);
    stream.writePyxString(m_delimiterString);
}

void MemberGroup::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    const uint32_t type = stream.readPyxULong();
    // The type indexes the naming tables: one outside them is a broken stream.
    if (type > GroupId)
        throw PyxStreamReadException();
    m_groupType = static_cast<GroupType>(type);
    m_groupId = stream.readPyxULong();
    stream.readPyxString(m_name);
    m_svStep.deserialize(stream);
    m_daStep.deserialize(stream);
    m_xStep.deserialize(stream);
    m_yStep.deserialize(stream);
    m_count = stream.readPyxULong();
    stream.readPyxString(m_numberScript);
    stream.readPyxString(m_enums);
    m_enumsSet = stream.readPyxUByte() != 0;
    m_startNumber = stream.readPyxULong();
    if (stream.getProperty(PROPERTY_VERSION_ID) >= kSeparatorsVersion) {
        stream.readPyxString(m_spaceString);
        stream.readPyxString(m_delimiterString);
    }
    m_currentIndex = 0;
}

} // namespace OV2
