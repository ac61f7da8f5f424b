#ifndef OV2_SVDEFINITIONBASE_H
#define OV2_SVDEFINITIONBASE_H

#include <cstdint>
#include <vector>

#include "structure/DefinitionBase.h"
#include "text/PyxString.h"
#include "values/PyxDataType.h"

namespace OV2 {

class ControlLawBase;
class PyxStream;
class SVBase;

// The part of a state-variable definition that does not depend on the value
// type: ids, names, flags, enumeration texts and the control law found by
// class id. SVDefinition<T> adds limits, default and the creation of SVs.
class SVDefinitionBase : public DefinitionBase {
public:
    // The member type code of every state-variable definition.
    static constexpr uint32_t MEMBER_TYPE = 3;
    // The one script variable a definition answers.
    static const PyxString idString;

    // Empty, for a stream reader to fill: flags InPreset, instance flags 7.
    SVDefinitionBase();
    // Looks the control law up by class id; none registered leaves it null,
    // and the type's default law stands in.
    SVDefinitionBase(uint16_t id, uint16_t classId, const PyxString& name, const PyxString& alias, uint32_t flags,
                     uint16_t defaultInstanceFlags);
    ~SVDefinitionBase() override;

    // "id" is the definition's SV id, as a UWord.
    bool hasVariable(const PyxString& name) override;
    PyxValue getVariable(const PyxString& name) override;

    // True when the definition's name is empty or occurs anywhere in the full
    // name; id then receives the definition's own SV id.
    bool decodeName(const PyxString& fullName, uint32_t& id) override;
    // For its own id: the member info's own level gets the definition's name
    // and id.
    bool calculateSvInfo(uint16_t svId, MemberInfo& memberInfo) override;
    // Has the structure create the SV (id shifted by the groups, full name and
    // alias from the member info), expands the children while it is open,
    // then has the structure finish it.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;

    // The type code as a UByte, then the typed body.
    static void serializeDefinition(PyxStream& stream, const SVDefinitionBase& definition);
    // A new definition of the type the code names (the caller owns it);
    // PyxStreamReadException for a code that names no type.
    static SVDefinitionBase* deserializeDefinition(PyxStream& stream);

    virtual SVBase* createSV(uint16_t svId, const PyxString& name, const PyxString& alias) const = 0;
    virtual SVBase* createSV(uint16_t svId) const = 0;
    virtual PyxDataType getPyxDataType() const = 0;
    virtual const ControlLawBase& getControlLawBase() const = 0;

    bool areEnumsSet() const { return m_enumsSet; }
    // Replaces the texts; from then on they answer, also when the list is empty.
    void setEnums(const std::vector<PyxString>& enums);

protected:
    // The law registered under the class id, or null when none is.
    void lookUpControlLaw();
    // The fields of the typed body ahead of the limits, both ways.
    void serializeFields(PyxStream& stream) const;
    void deserializeFields(PyxStream& stream);

    uint16_t m_id = 0;
    uint16_t m_classId = 0;
    PyxString m_name;
    PyxString m_alias;
    uint32_t m_flags = 0x10000;
    uint16_t m_defaultInstanceFlags = 0x7;
    bool m_enumsSet = false;
    std::vector<PyxString> m_enums;
    const ControlLawBase* m_controlLaw = nullptr; // owned by the registry
};

} // namespace OV2

#endif
