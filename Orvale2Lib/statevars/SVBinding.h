#ifndef OV2_SVBINDING_H
#define OV2_SVBINDING_H

#include <cstdint>

#include "devices/DAParameterListener.h"
#include "objects/ScriptVariableContext.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"

namespace OV2 {

class DAParameterBase;
class DeviceAbstraction;
class PyxStream;
class SVBase;

// The record of a binding: which SV drives (or, for a sensor parameter, is
// driven by) which element of which parameter of which device abstraction,
// with an optional conversion expression and two flags.
class SVBindingInfo {
public:
    SVBindingInfo() = default;
    SVBindingInfo(uint16_t sv, uint32_t da, uint32_t parameter, const PyxString& expression, bool raw, bool onChange,
                  DAParameterIndex element)
        : svId(sv), daId(da), parameterId(parameter), index(element), script(expression), rawCopy(raw),
          onChangeOnly(onChange)
    {
    }
    virtual ~SVBindingInfo() = default;

    // UWord SV id, ULong DA id, ULong parameter id, the element, String
    // script, UByte raw copy, UByte on-change-only.
    virtual void serialize(PyxStream& stream) const;
    virtual void deserialize(PyxStream& stream);

    uint16_t svId = 0;
    uint32_t daId = 0;
    uint32_t parameterId = 0;
    DAParameterIndex index;
    PyxString script;
    bool rawCopy = false;
    bool onChangeOnly = false;
};

// The live link of a binding. A set of the SV is copied to the parameter
// element (raw as a typed value, otherwise as a number in the SV's units
// through the expression); for a sensor parameter every set of the parameter
// is copied into the SV instead. The direction is fixed by the parameter's
// sensor flag, so a copy never echoes. The SV, the device abstraction and the
// parameter must outlive the binding. Expressions see the variable "sv" and,
// through the parent context, the owning object's variables.
class SVBinding : public ScriptVariableContext, private DAParameterListener {
public:
    static const PyxString svString;

    // Starts listening to the parameter; BadDAParameterException when the
    // device abstraction has no parameter of the record's id.
    SVBinding(ScriptVariableContext* parentContext, SVBase& sv, DeviceAbstraction& da, const SVBindingInfo& info);
    SVBinding(const SVBinding&) = delete;
    SVBinding& operator=(const SVBinding&) = delete;
    ~SVBinding() override;

    PyxValue getVariable(const PyxString& name) override;
    bool hasVariable(const PyxString& name) override;
    ScriptVariableContext* getParentContext() override { return m_parentContext; }

    // SV to parameter; changed is true when the set changed the value or the
    // object pushes every SV.
    virtual void copyFromSV(SVBase& sv, bool changed);
    // Parameter to SV, for a sensor parameter.
    virtual void copyFromParameter(DAParameterBase& parameter);
    // Asks the device abstraction to read a sensor element.
    virtual void startSensorRead();

    const SVBindingInfo& getInfo() const { return m_info; }
    SVBase& getSV() const { return m_sv; }

private:
    void onChange(DAParameterBase& parameter, const DAParameterIndex& index, bool changed) override;
    // The value through the expression; a failing expression is reported and
    // the value goes on unconverted.
    double convert(double value);

    ScriptVariableContext* m_parentContext;
    SVBase& m_sv;
    DeviceAbstraction& m_deviceAbstraction;
    DAParameterBase* m_parameter;
    SVBindingInfo m_info;
    bool m_hasScript;
    bool m_parameterIsSensor;
    double m_lastValue = 0.0;
};

} // namespace OV2

#endif
