#ifndef OV2_PROPERTYINSTANCEDEFINITION_H
#define OV2_PROPERTYINSTANCEDEFINITION_H

#include <cstdint>

#include "structure/StructureMember.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/PyxDataType.h"
#include "values/PyxPayloads.h"

namespace OV2 {

class PyxValue;

// The design member that gives the thing being built (a device abstraction,
// a port, an attribute, else the object) an instance property computed by a
// script expression. The typed class turns the result into a value of its
// type.
class PropertyInstanceDefinitionBase : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 20;

    PropertyInstanceDefinitionBase() = default;
    PropertyInstanceDefinitionBase(const PyxString& name, bool hasScript, const PyxString& script)
        : m_name(name), m_hasScript(hasScript), m_script(script)
    {
    }

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    virtual PyxDataType getPyxDataType() const = 0;
    const PyxString& getName() const { return m_name; }
    bool hasScript() const { return m_hasScript; }
    const PyxString& getScript() const { return m_script; }

    // The common member fields, name, the flag as a UByte and the script; the
    // typed class adds its value.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

    // The type code as a UByte, then the definition's form.
    static void serializeDefinition(PyxStream& stream, const PropertyInstanceDefinitionBase& definition);
    // A new definition of the type the stream names, owned by the caller;
    // PyxStreamReadException for a code naming no type.
    static PropertyInstanceDefinitionBase* deserializeDefinition(PyxStream& stream);

protected:
    // Hands the value to the structure under the member's name.
    void setProperty(PyxObjectStructureBase* structure, PyxValue& value);

private:
    PyxString m_name;
    bool m_hasScript = false;
    PyxString m_script;
};

// The property instance definition of one value type. Every expansion
// evaluates the script, whatever the flag and the carried value say.
template <class T> class PropertyInstanceDefinition : public PropertyInstanceDefinitionBase {
public:
    PropertyInstanceDefinition() = default;
    PropertyInstanceDefinition(const PyxString& name, bool hasScript, const PyxString& script)
        : PropertyInstanceDefinitionBase(name, hasScript, script)
    {
    }

    PyxDataType getPyxDataType() const override;
    // Numbers: integers rounded half away from zero and held at the type's
    // range (never wrapped), Error truncated; a failing or non-numeric
    // expression gives 0. Texts, blocks and 64-bit integers read the text form
    // of the result; a failing expression gives the empty text.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;

    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

    const T& getValue() const { return m_value; }
    void setValue(const T& value) { m_value = value; }

private:
    T m_value{};
};

extern template class PropertyInstanceDefinition<int8_t>;
extern template class PropertyInstanceDefinition<uint8_t>;
extern template class PropertyInstanceDefinition<int16_t>;
extern template class PropertyInstanceDefinition<uint16_t>;
extern template class PropertyInstanceDefinition<int32_t>;
extern template class PropertyInstanceDefinition<uint32_t>;
extern template class PropertyInstanceDefinition<float>;
extern template class PropertyInstanceDefinition<double>;
extern template class PropertyInstanceDefinition<PyxBlock>;
extern template class PropertyInstanceDefinition<PyxString>;
extern template class PropertyInstanceDefinition<int64_t>;
extern template class PropertyInstanceDefinition<uint64_t>;
extern template class PropertyInstanceDefinition<PyxBigBlock>;
extern template class PropertyInstanceDefinition<PyxUnits>;
extern template class PropertyInstanceDefinition<PyxPercent>;
extern template class PropertyInstanceDefinition<PyxError>;

} // namespace OV2

#endif
