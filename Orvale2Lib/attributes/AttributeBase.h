#ifndef OV2_ATTRIBUTEBASE_H
#define OV2_ATTRIBUTEBASE_H

#include <cstdint>
#include <map>
#include <vector>

#include "text/PyxString.h"
#include "values/PyxDataType.h"
#include "values/PyxValue.h"

namespace OV2 {

class IAttributeDefinition;
class PyxStream;

// The type-independent part of an attribute: a named, typed value with a
// 16-bit id that an object carries beside its state variables, with optional
// enumeration texts. The object checks rights and reports changes; the
// attribute only stores, converts, bounds and streams its value.
class AttributeBase {
public:
    using PropertyMap = std::map<PyxString, PyxValue>;

    AttributeBase(uint16_t id, const PyxString& name) : m_id(id), m_name(name) {}
    AttributeBase(const AttributeBase&) = delete;
    AttributeBase& operator=(const AttributeBase&) = delete;
    virtual ~AttributeBase() = default;

    // The definition that created the attribute, or null.
    virtual const IAttributeDefinition* getDefinition() const = 0;
    virtual PyxDataType getPyxDataType() const = 0;
    virtual double getValueAsDouble() const = 0;
    virtual PyxString getValueAsString() const = 0;
    virtual PyxValue getValueAsPyxValue() const = 0;
    virtual double getMinAsUnits() const = 0;
    virtual double getMaxAsUnits() const = 0;
    virtual PyxString getMinAsString() const = 0;
    virtual PyxString getMaxAsString() const = 0;
    virtual PyxValue getMinAsPyxValue() const = 0;
    virtual PyxValue getMaxAsPyxValue() const = 0;

    uint16_t getId() const { return m_id; }
    PyxString getName() const { return m_name; }
    void setEnums(const std::vector<PyxString>& enums) { m_enums = enums; }
    uint32_t getNumEnums() const { return static_cast<uint32_t>(m_enums.size()); }
    // An index past the list gives an empty text.
    PyxString getEnum(uint32_t index) const { return index < m_enums.size() ? m_enums[index] : PyxString(); }

    // The body: id, name, bounds, value, texts and instance properties.
    virtual void serialize(PyxStream& stream) const = 0;
    virtual void deserialize(PyxStream& stream) = 0;
    // The value alone, as a typed value.
    virtual void serializeValue(PyxStream& stream) const = 0;
    virtual void deserializeValue(PyxStream& stream) = 0;

    // An instance property hides a definition property of the same name.
    virtual PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const = 0;
    // The definition's properties, plus the instance properties of other names.
    virtual void getProperties(PropertyMap& properties) const = 0;
    virtual void setInstanceProperty(const PyxString& name, const PyxValue& value) = 0;

    virtual void setValueFromPyxValue(const PyxValue& value) = 0;
    virtual void setValueFromDouble(double value) = 0;
    virtual void setValueFromString(const PyxString& text) = 0;

    // The polymorphic form: the type code as a UByte, then the body.
    static void serializeAttribute(PyxStream& stream, const AttributeBase& attribute);
    // A new attribute of the type the stream names, owned by the caller; a
    // code naming no type is a PyxStreamReadException.
    static AttributeBase* deserializeAttribute(PyxStream& stream);

protected:
    // Only a stream read changes id and name after construction.
    void setIdentity(uint16_t id, const PyxString& name)
    {
        m_id = id;
        m_name = name;
    }
    std::vector<PyxString>& enums() { return m_enums; }
    const std::vector<PyxString>& enums() const { return m_enums; }

private:
    uint16_t m_id;
    PyxString m_name;
    std::vector<PyxString> m_enums;
};

} // namespace OV2

#endif
