#ifndef OV2_DAPARAMETERVALUEDEFINITION_H
#define OV2_DAPARAMETERVALUEDEFINITION_H

#include <cstdint>

#include "structure/StructureMember.h"
#include "values/DAParameterIndex.h"
#include "values/PyxBlock.h"
#include "values/PyxDataType.h"
#include "values/PyxPayloads.h"

namespace OV2 {

class DeviceAbstraction;

// Design member: when an object is built, sets one element of one parameter
// of one of its device abstractions, either to a typed value of the design or
// to the number a script expression gives then. It holds no pointer to what
// it sets: the device abstraction and parameter are found by name each time.
class DAParameterValueDefinitionBase : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 19;
    // Marks the scripted constructors (a String definition's literal value
    // would otherwise be taken for a script).
    struct FromScript {};

    DAParameterValueDefinitionBase() = default;
    DAParameterValueDefinitionBase(const PyxString& deviceAbstractionName, const PyxString& parameterName,
                                   DAParameterIndex index)
        : m_deviceAbstractionName(deviceAbstractionName), m_parameterName(parameterName), m_index(index)
    {
    }
    DAParameterValueDefinitionBase(const PyxString& deviceAbstractionName, const PyxString& parameterName,
                                   DAParameterIndex index, FromScript, const PyxString& script)
        : m_deviceAbstractionName(deviceAbstractionName), m_parameterName(parameterName), m_index(index),
          m_hasScript(true), m_script(script)
    {
    }

    // Under its condition: qualifies the DA name by the groups, adds the
    // column and row offsets and has the structure set the element. A DA or
    // parameter that is not there, a literal of another type or an element
    // past the matrix sets nothing, and the expansion goes on.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    virtual PyxDataType getPyxDataType() const = 0;
    // The scripted form: the element from the expression's number (0 when it
    // fails, which is reported), converted by the parameter itself; nothing
    // for a literal definition.
    virtual void setParameter(DeviceAbstraction* da, uint32_t parameterId, DAParameterIndex element);

    const PyxString& getDeviceAbstractionName() const { return m_deviceAbstractionName; }
    const PyxString& getParameter() const { return m_parameterName; }
    DAParameterIndex getIndex() const { return m_index; }
    bool hasScript() const { return m_hasScript; }
    const PyxString& getScript() const { return m_script; }

    // The type code as a UByte, then the typed body.
    static void serializeDefinition(PyxStream& stream, const DAParameterValueDefinitionBase& definition);
    // A new definition owned by the caller; PyxStreamReadException for a type
    // code that names no type.
    static DAParameterValueDefinitionBase* deserializeDefinition(PyxStream& stream);

protected:
    // The common member fields, the names and the element; the typed value,
    // flag and script follow in the typed class.
    void serializeHead(PyxStream& stream) const;
    void deserializeHead(PyxStream& stream);
    void serializeTail(PyxStream& stream) const;
    void deserializeTail(PyxStream& stream);

private:
    PyxString m_deviceAbstractionName;
    PyxString m_parameterName;
    DAParameterIndex m_index;
    bool m_hasScript = false;
    PyxString m_script;
};

// The member of one value type, carrying the literal value.
template <class T> class DAParameterValueDefinition : public DAParameterValueDefinitionBase {
public:
    DAParameterValueDefinition() = default;
    DAParameterValueDefinition(const PyxString& deviceAbstractionName, const PyxString& parameterName,
                               DAParameterIndex index, const T& value)
        : DAParameterValueDefinitionBase(deviceAbstractionName, parameterName, index), m_value(value)
    {
    }
    DAParameterValueDefinition(const PyxString& deviceAbstractionName, const PyxString& parameterName,
                               DAParameterIndex index, FromScript tag, const PyxString& script)
        : DAParameterValueDefinitionBase(deviceAbstractionName, parameterName, index, tag, script)
    {
    }

    PyxDataType getPyxDataType() const override;
    // A literal sets the element of a parameter of its own type only
    // (BadDAParameterTypeException otherwise), bounded by the parameter.
    void setParameter(DeviceAbstraction* da, uint32_t parameterId, DAParameterIndex element) override;
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

    const T& getValue() const { return m_value; }

private:
    T m_value{};
};

extern template class DAParameterValueDefinition<int8_t>;
extern template class DAParameterValueDefinition<uint8_t>;
extern template class DAParameterValueDefinition<int16_t>;
extern template class DAParameterValueDefinition<uint16_t>;
extern template class DAParameterValueDefinition<int32_t>;
extern template class DAParameterValueDefinition<uint32_t>;
extern template class DAParameterValueDefinition<float>;
extern template class DAParameterValueDefinition<double>;
extern template class DAParameterValueDefinition<PyxBlock>;
extern template class DAParameterValueDefinition<PyxString>;
extern template class DAParameterValueDefinition<int64_t>;
extern template class DAParameterValueDefinition<uint64_t>;
extern template class DAParameterValueDefinition<PyxBigBlock>;
extern template class DAParameterValueDefinition<PyxUnits>;
extern template class DAParameterValueDefinition<PyxPercent>;
extern template class DAParameterValueDefinition<PyxError>;

} // namespace OV2

#endif
