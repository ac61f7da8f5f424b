#ifndef OV2_ATTRIBUTE_H
#define OV2_ATTRIBUTE_H

#include "attributes/AttributeBase.h"
#include "values/BlockText.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/PyxTypeTraits.h"
#include "values/ValueHelpers.h"
#include "values/ValueText.h"

namespace OV2 {

// The attribute of one value type: a value between two bounds. The numerical
// types keep every value set through setValue within [min, max]; the others
// store what they are given.
template <class T> class Attribute : public AttributeBase {
public:
    Attribute(uint16_t id, const PyxString& name, const T& min, const T& max, const T& value)
        : AttributeBase(id, name), m_min(min), m_max(max), m_value(value)
    {
    }

    PyxDataType getPyxDataType() const override { return PyxTypeCode<T>::value; }
    double getValueAsDouble() const override { return toDouble(m_value); }
    PyxString getValueAsString() const override { return toString(m_value, StringFormat()); }
    PyxValue getValueAsPyxValue() const override { return PyxValue(m_value); }
    PyxValue getMinAsPyxValue() const override { return PyxValue(m_min); }
    PyxValue getMaxAsPyxValue() const override { return PyxValue(m_max); }

    const T& getValue() const { return m_value; }

    void setValue(const T& value)
    {
        if (isNumericalType(PyxTypeCode<T>::value)) {
            if (value < m_min)
                m_value = m_min;
            else if (m_max < value)
                m_value = m_max;
            else
                m_value = value;
        } else {
            m_value = value;
        }
    }

    void setValueFromDouble(double x) override
    {
        T value{};
        fromDouble(x, value);
        setValue(value);
    }

    void setValueFromString(const PyxString& text) override
    {
        T value{};
        fromString(value, text);
        setValue(value);
    }

    // A value of another type goes through its text.
    void setValueFromPyxValue(const PyxValue& value) override
    {
        if (value.getPyxDataType() == PyxTypeCode<T>::value)
            setValue(value.get<T>());
        else
            setValueFromString(value.toString());
    }

private:
    T m_min;
    T m_max;
    T m_value;
};

} // namespace OV2

#endif
