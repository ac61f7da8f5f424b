#ifndef OV2_ATTRIBUTEBASE_H
#define OV2_ATTRIBUTEBASE_H

#include <cstdint>
#include <vector>

#include "text/PyxString.h"
#include "values/PyxDataType.h"
#include "values/PyxValue.h"

namespace OV2 {

// The type-independent part of an attribute: a named, typed value with a
// 16-bit id that an object carries beside its state variables. The object
// checks rights and reports changes; the attribute only stores and converts.
// (Stream forms, definitions and properties come with the attribute
// definitions; the object model needs only the value surface below.)
class AttributeBase {
public:
    AttributeBase(uint16_t id, const PyxString& name) : m_id(id), m_name(name) {}
    AttributeBase(const AttributeBase&) = delete;
    AttributeBase& operator=(const AttributeBase&) = delete;
    virtual ~AttributeBase() = default;

    virtual PyxDataType getPyxDataType() const = 0;
    virtual double getValueAsDouble() const = 0;
    virtual PyxString getValueAsString() const = 0;
    virtual PyxValue getValueAsPyxValue() const = 0;
    virtual PyxValue getMinAsPyxValue() const = 0;
    virtual PyxValue getMaxAsPyxValue() const = 0;
    virtual void setValueFromPyxValue(const PyxValue& value) = 0;
    virtual void setValueFromDouble(double value) = 0;
    virtual void setValueFromString(const PyxString& text) = 0;

    uint16_t getId() const { return m_id; }
    PyxString getName() const { return m_name; }
    void setEnums(const std::vector<PyxString>& enums) { m_enums = enums; }
    uint32_t getNumEnums() const { return static_cast<uint32_t>(m_enums.size()); }
    PyxString getEnum(uint32_t index) const { return index < m_enums.size() ? m_enums[index] : PyxString(); }

private:
    uint16_t m_id;
    PyxString m_name;
    std::vector<PyxString> m_enums;
};

} // namespace OV2

#endif
