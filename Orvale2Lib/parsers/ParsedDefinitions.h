#ifndef OV2_PARSEDDEFINITIONS_H
#define OV2_PARSEDDEFINITIONS_H

#include <cstdint>

#include "structure/StructureMember.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"

namespace OV2 {

// The hand-over point between the element readers and the design members of
// "Enum" and "Binding" elements. The readers create those members only
// through the two functions below. Until the enumeration and binding
// definitions join the object structure, the members made here carry what
// was read, under those members' type codes, and do nothing when expanded;
// the functions then construct the real definitions instead.

// One enumeration entry of the SV or attribute definition it is added to.
class ParsedEnumDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 16;

    ParsedEnumDefinition(const PyxString& text, bool isScript) : m_text(text), m_isScript(isScript) {}
    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    // No stream form yet: writing one would make a record no reader takes.
    void serialize(PyxStream& stream) const override;

    const PyxString& getText() const { return m_text; }
    bool isScript() const { return m_isScript; }

private:
    PyxString m_text;
    bool m_isScript;
};

// A binding of an SV to one element of a device-abstraction parameter.
class ParsedBindingDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 7;

    ParsedBindingDefinition(const PyxString& svName, const PyxString& daName, const PyxString& parameter, bool rawCopy,
                            bool onChange, const DAParameterIndex& index, const PyxString& script)
        : m_svName(svName), m_daName(daName), m_parameter(parameter), m_rawCopy(rawCopy), m_onChange(onChange),
          m_index(index), m_script(script)
    {
    }
    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    void serialize(PyxStream& stream) const override;

    const PyxString& getSVName() const { return m_svName; }
    const PyxString& getDAName() const { return m_daName; }
    const PyxString& getParameter() const { return m_parameter; }
    bool getRawCopy() const { return m_rawCopy; }
    bool getOnChange() const { return m_onChange; }
    DAParameterIndex getIndex() const { return m_index; }
    const PyxString& getScript() const { return m_script; }

private:
    PyxString m_svName;
    PyxString m_daName;
    PyxString m_parameter;
    bool m_rawCopy;
    bool m_onChange;
    DAParameterIndex m_index;
    PyxString m_script;
};

// New members owned by the caller.
StructureMember* createEnumDefinition(const PyxString& text, bool isScript);
StructureMember* createBindingDefinition(const PyxString& svName, const PyxString& daName, const PyxString& parameter,
                                         bool rawCopy, bool onChange, const DAParameterIndex& index,
                                         const PyxString& script);

} // namespace OV2

#endif
