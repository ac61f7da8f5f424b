#ifndef OV2_SV_H
#define OV2_SV_H

#include <cstdint>
#include <memory>

#include "statevars/ISVDefinition.h"
#include "statevars/SVBase.h"
#include "statevars/SVOverride.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"

namespace OV2 {

// A state variable over one of the sixteen value types. Every change of its
// value goes through setValue: rights, enabled gate, the owner's validation,
// the control law's range check, store, the owner's change report.
// The members are defined once for all types and instantiated in the library.
template <class T> class SV : public SVBase {
public:
    // Made by the definition's createSV: the value starts as given, no override.
    SV(uint16_t id, uint16_t instanceFlags, const T& value, const ISVDefinition<T>& definition);
    ~SV() override;

    using SVBase::getAttributeAsPyxValue;
    using SVBase::setAttributeFromPyxValue;

    // Identity, owner and definition.
    uint16_t getClassId() const override;
    const ControlLawBase& getControlLawBase() const override;
    PyxObject& getOwner() const override;
    PyxString getName() const override;
    PyxDataType getPyxDataType() const override;
    const ISVDefinition<T>* getDefinition() const override;
    uint32_t getFlags() const override;
    PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const override;
    void getProperties(std::map<PyxString, PyxValue>& properties) const override;

    // Conversions.
    void setValueFromUnits(double units, const GlobalAddress& requester, bool notify) override;
    void bumpValueFromUnits(double delta, const GlobalAddress& requester, bool notify) override;
    double getValueAsUnits(const GlobalAddress& requester, bool notify) const override;
    void setValueFromNormalized(double position, const GlobalAddress& requester, bool notify) override;
    void bumpValueFromNormalized(double delta, const GlobalAddress& requester, bool notify) override;
    double getValueAsNormalized(const GlobalAddress& requester, bool notify) const override;
    void setValueFromPyxValue(const PyxValue& value, const GlobalAddress& requester, bool notify) override;
    void bumpValueFromSteps(int steps, const GlobalAddress& requester, bool notify) override;
    void peekSetValueFromPyxValue(PyxValue& value, const GlobalAddress& requester) override;
    void setValueFromString(const PyxString& text, const GlobalAddress& requester, bool notify) override;
    void bumpValueFromString(const PyxString& text, const GlobalAddress& requester, bool notify) override;
    PyxString getValueAsString(const GlobalAddress& requester, const ControlLawStringFormat& format,
                               bool notify) const override;
    double getNormalizedFromPyxValue(const PyxValue& value) const override;
    PyxString getStringFromPyxValue(const PyxValue& value, const ControlLawStringFormat& format) const override;
    double getUnitsFromPyxValue(const PyxValue& value) const override;
    PyxValue getPyxValueFromNormalized(double position) const override;
    PyxValue getPyxValueFromUnits(double units) const override;
    PyxValue getPyxValueFromString(const PyxString& text) const override;

    // Stream forms.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;
    void serializeValue(PyxStream& stream) const override;
    void deserializeValue(PyxStream& stream, const GlobalAddress& requester) override;

    // Value and attributes as tagged values.
    PyxValue getValueAsPyxValue(const GlobalAddress& requester, bool notify) const override;
    PyxValue getAttributeAsPyxValue(uint16_t attributeId) const override;
    void setAttributeFromPyxValue(uint16_t attributeId, const PyxValue& value, const GlobalAddress& requester) override;

    // Out values and enumeration texts.
    bool isMinOut() const override;
    bool isMaxOut() const override;
    const std::vector<PyxString>& getEnums() const override;
    void setEnums(const std::vector<PyxString>& enums) override;

    void pokeValue(const GlobalAddress& requester) override;
    uint32_t getMemoryUse() const override;

    // The typed value path.
    virtual const ControlLaw<T>& getControlLaw() const;
    virtual void setValue(const T& value, const GlobalAddress& requester, bool notify);
    virtual void peekSetValue(T& value, const GlobalAddress& requester);
    virtual T getValue(const GlobalAddress& requester, bool notify) const;
    virtual T getMin() const;
    virtual T getMax() const;
    virtual T getDefault() const;
    virtual void setMin(const T& value);
    virtual void setMax(const T& value);
    virtual void setDefault(const T& value);
    virtual T getMinOut() const;
    virtual T getMaxOut() const;

    // Applies the law's range check and validator with the SV's current limits;
    // true when either changed the value.
    bool rangeCheckValue(T& value) const;
    // The SV's own limits, made from the definition's on first use.
    SVOverride<T>& getOverride();
    bool hasOverride() const { return m_override != nullptr; }

private:
    T m_value;
    const ISVDefinition<T>* m_definition;
    std::unique_ptr<SVOverride<T>> m_override;
};

extern template class SV<int8_t>;
extern template class SV<uint8_t>;
extern template class SV<int16_t>;
extern template class SV<uint16_t>;
extern template class SV<int32_t>;
extern template class SV<uint32_t>;
extern template class SV<float>;
extern template class SV<double>;
extern template class SV<PyxBlock>;
extern template class SV<PyxString>;
extern template class SV<int64_t>;
extern template class SV<uint64_t>;
extern template class SV<PyxBigBlock>;
extern template class SV<PyxUnits>;
extern template class SV<PyxPercent>;
extern template class SV<PyxError>;

} // namespace OV2

#endif
