#ifndef OV2_BINDINGDEFINITION_H
#define OV2_BINDINGDEFINITION_H

#include <cstdint>

#include "structure/StructureMember.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"

namespace OV2 {

// The design member that ties an SV of the object to one element of a
// parameter of one of the object's device abstractions, so that the
// parameter follows the SV. The names are resolved only at expansion, so the
// SV and the device abstraction must have been expanded before it.
class BindingDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 7;

    BindingDefinition() = default;
    BindingDefinition(const PyxString& svName, const PyxString& daName, const PyxString& parameter, bool rawCopy,
                      bool onChange, DAParameterIndex index, const PyxString& script);
    ~BindingDefinition() override = default;

    uint32_t getMemberType() const override { return MEMBER_TYPE; }

    const PyxString& getSVName() const { return m_svName; }
    const PyxString& getDAName() const { return m_daName; }
    const PyxString& getParameter() const { return m_parameter; }
    bool getRawCopy() const { return m_rawCopy; }
    bool getOnChange() const { return m_onChange; }
    // The element before the offsets of enclosing groups.
    DAParameterIndex getIndex() const { return m_index; }
    const PyxString& getScript() const { return m_script; }

    // Looks up the SV (BadSVException) and the device abstraction
    // (BadDeviceAbstractionException) by their full names and has the
    // structure bind them at the shifted element. A false condition binds
    // nothing and looks nothing up.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;

    // The common member fields, then SV name, DA name, parameter, raw copy,
    // on change, index and script.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    PyxString m_svName;
    PyxString m_daName;
    PyxString m_parameter;
    bool m_rawCopy = false;
    bool m_onChange = false;
    DAParameterIndex m_index;
    PyxString m_script;
};

} // namespace OV2

#endif
