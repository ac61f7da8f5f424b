#ifndef OV2_STRUCTUREMEMBER_H
#define OV2_STRUCTUREMEMBER_H

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "objects/ScriptVariableContext.h"
#include "structure/ExpandInfo.h"
#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

class DefinitionBase;
class MemberInfo;
class PyxObject;
class PyxObjectStructureBase;
class PyxStream;

// A node of a class's design tree: it owns its children, carries named design
// properties, a condition and the place in the design file it came from.
class StructureMember : public ScriptVariableContext {
public:
    using PropertyMap = std::map<PyxString, PyxValue>;

    StructureMember() = default;
    StructureMember(const StructureMember&) = delete;
    StructureMember& operator=(const StructureMember&) = delete;
    ~StructureMember() override;

    // Names a member does not know are looked up in its parent.
    ScriptVariableContext* getParentContext() override;

    // Fills the member info with the group indices and names that produced a
    // generated SV id; false when no member below answers for the id.
    virtual bool calculateSvInfo(uint16_t svId, MemberInfo& memberInfo);
    // Turns a generated SV name back into its id; false when nothing matches.
    virtual bool decodeName(const PyxString& fullName, uint32_t& id);
    // Turns the member into what it stands for on the object the structure
    // builds, through the structure's hooks. The base stands for nothing.
    virtual void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate);
    virtual void initializeDefinitions(PyxObject* object, uint32_t& counter);
    virtual uint32_t getMemberType() const = 0;
    // The first definition below this member with that unique id, or null.
    virtual DefinitionBase* getDefinition(uint32_t uniqueId);
    // True when an enclosing repeated group has that group id.
    virtual bool isMemberOfGroup(uint32_t groupId) const;

    // The fields every member has: properties, condition, debug text and the
    // child member records. Each class writes these first, then its own.
    virtual void serialize(PyxStream& stream) const;
    // Reads the same; the debug text only from format version 3 on. The
    // children read are added after those the member has.
    virtual void deserialize(PyxStream& stream);

    // One member record: the member type as a ULong, then the member's form
    // (typed definitions with their type code first).
    static void serializeMember(PyxStream& stream, const StructureMember& member);
    // A new member owned by the caller; PyxStreamReadException for a member
    // type that names no kind of member that can be read.
    static StructureMember* deserializeMember(PyxStream& stream);

    // With evaluate, evaluates the condition afresh (an empty one, or one that
    // fails to run, holds; a failure is reported on the diagnostic output with
    // the member's debug text) and keeps the result; without, answers the
    // result kept from the last evaluation.
    bool evaluateCondition(bool evaluate);

    // Takes ownership of the member and becomes its parent.
    void addMember(StructureMember* member);
    void setParent(StructureMember* parent) { m_parent = parent; }
    StructureMember* getParent() const { return m_parent; }
    const std::vector<std::unique_ptr<StructureMember>>& getMembers() const { return m_members; }

    void addProperty(const PyxString& name, const PyxValue& value);
    void setProperties(const PropertyMap& properties) { m_properties = properties; }
    void getProperties(PropertyMap& properties) const { properties = m_properties; }
    PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const;

    void setCondition(const PyxString& condition) { m_condition = condition; }
    const PyxString& getCondition() const { return m_condition; }
    void setDebugInfo(const PyxString& text) { m_debugInfo = text; }
    PyxString getDebugInfo() const { return m_debugInfo; }

protected:
    // Asks the children in order; true at the first that answers true.
    bool calculateSvInfoOfMembers(uint16_t svId, MemberInfo& memberInfo);
    bool decodeNameOfMembers(const PyxString& fullName, uint32_t& id);
    // Answered by repeated groups for their own group id.
    virtual bool hasGroupId(uint32_t groupId) const;

private:
    PropertyMap m_properties;
    StructureMember* m_parent = nullptr;
    std::vector<std::unique_ptr<StructureMember>> m_members;
    PyxString m_condition;
    bool m_conditionResult = true;
    PyxString m_debugInfo;
};

} // namespace OV2

#endif
