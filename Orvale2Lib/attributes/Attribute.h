#ifndef OV2_ATTRIBUTE_H
#define OV2_ATTRIBUTE_H

#include <cstdint>

#include "attributes/AttributeBase.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/PyxTypeTraits.h"

namespace OV2 {

// The attribute of one value type: a value between two bounds, the
// definition it was made from and its own instance properties. The numerical
// types keep every value set through setValue within [min, max]; the 64-bit
// integers, texts and blocks store what they are given. Construction and
// stream reads store bounds and value unchecked.
template <class T> class Attribute : public AttributeBase {
public:
    // Id 0, empty name, zero bounds and value: for a stream reader to fill.
    Attribute();
    Attribute(uint16_t id, const PyxString& name, const T& min, const T& max, const T& value,
              const IAttributeDefinition* definition = nullptr);

    const IAttributeDefinition* getDefinition() const override { return m_definition; }
    PyxDataType getPyxDataType() const override { return PyxTypeCode<T>::value; }
    double getValueAsDouble() const override;
    PyxString getValueAsString() const override;
    PyxValue getValueAsPyxValue() const override;
    double getMinAsUnits() const override;
    double getMaxAsUnits() const override;
    PyxString getMinAsString() const override;
    PyxString getMaxAsString() const override;
    PyxValue getMinAsPyxValue() const override;
    PyxValue getMaxAsPyxValue() const override;

    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;
    void serializeValue(PyxStream& stream) const override;
    // BadAttributeTypeException when the value cannot be taken.
    void deserializeValue(PyxStream& stream) override;

    PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const override;
    void getProperties(PropertyMap& properties) const override;
    void setInstanceProperty(const PyxString& name, const PyxValue& value) override;

    // Integers from a double are rounded half away from zero and held at the
    // type's range (NaN gives 0), Error is truncated; texts and blocks become
    // empty. Then the bounds apply.
    void setValueFromDouble(double x) override;
    // Integers from text are held at the type's range, never wrapped; a text
    // without a leading number gives 0. Then the bounds apply.
    void setValueFromString(const PyxString& text) override;
    // A value of another type goes through its text.
    void setValueFromPyxValue(const PyxValue& value) override;
    virtual void setValue(const T& value);

    const T& getValue() const { return m_value; }
    const T& getMin() const { return m_min; }
    const T& getMax() const { return m_max; }

private:
    T m_min{};
    T m_max{};
    T m_value{};
    const IAttributeDefinition* m_definition = nullptr;
    PropertyMap m_instanceProperties;
};

extern template class Attribute<int8_t>;
extern template class Attribute<uint8_t>;
extern template class Attribute<int16_t>;
extern template class Attribute<uint16_t>;
extern template class Attribute<int32_t>;
extern template class Attribute<uint32_t>;
extern template class Attribute<float>;
extern template class Attribute<double>;
extern template class Attribute<PyxBlock>;
extern template class Attribute<PyxString>;
extern template class Attribute<int64_t>;
extern template class Attribute<uint64_t>;
extern template class Attribute<PyxBigBlock>;
extern template class Attribute<PyxUnits>;
extern template class Attribute<PyxPercent>;
extern template class Attribute<PyxError>;

} // namespace OV2

#endif
