#ifndef OV2_ATTRIBUTEDEFINITION_H
#define OV2_ATTRIBUTEDEFINITION_H

#include <cstdint>
#include <map>

#include "attributes/IAttributeDefinition.h"
#include "structure/DefinitionBase.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/PyxDataType.h"
#include "values/PyxPayloads.h"

namespace OV2 {

class AttributeBase;

// The design member that gives every object built from a class one typed
// attribute: id, name and (in the typed class) bounds and default. Its
// children (enumerations, property instances) act on the attribute while the
// structure holds it open.
class AttributeDefinitionBase : public DefinitionBase {
public:
    static constexpr uint32_t MEMBER_TYPE = 17;

    AttributeDefinitionBase() = default;
    AttributeDefinitionBase(uint16_t id, const PyxString& name) : m_id(id), m_name(name) {}

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    uint16_t getId() const { return m_id; }
    const PyxString& getName() const { return m_name; }

    // Opens the attribute on the structure (id plus the group offset, name
    // qualified by the groups), expands the children, closes it again.
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;

    // A new attribute owned by the caller, with the definition's bounds and
    // default, unchecked, and linked back to the definition.
    virtual AttributeBase* createAttribute(uint16_t attributeId, const PyxString& name) const = 0;
    virtual PyxDataType getPyxDataType() const = 0;

    // The common member fields, the unique id, id and name; the typed class
    // adds its values.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

    // The type code as a UByte, then the definition's form.
    static void serializeDefinition(PyxStream& stream, const AttributeDefinitionBase& definition);
    // A new definition of the type the stream names, owned by the caller;
    // PyxStreamReadException for a code naming no type.
    static AttributeDefinitionBase* deserializeDefinition(PyxStream& stream);

private:
    uint16_t m_id = 0;
    PyxString m_name;
};

// The attribute definition of one value type.
template <class T> class AttributeDefinition : public AttributeDefinitionBase, private IAttributeDefinition {
public:
    AttributeDefinition() = default;
    AttributeDefinition(uint16_t id, const PyxString& name, const T& min, const T& max, const T& defaultValue)
        : AttributeDefinitionBase(id, name), m_min(min), m_max(max), m_default(defaultValue)
    {
    }

    AttributeBase* createAttribute(uint16_t attributeId, const PyxString& name) const override;
    PyxDataType getPyxDataType() const override;
    uint32_t getUniqueId() const override { return DefinitionBase::getUniqueId(); }
    PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const override
    {
        return StructureMember::getProperty(name, defaultValue);
    }
    void getProperties(std::map<PyxString, PyxValue>& properties) const override
    {
        StructureMember::getProperties(properties);
    }

    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

    const T& getMin() const { return m_min; }
    const T& getMax() const { return m_max; }
    const T& getDefault() const { return m_default; }
    // What the attributes made from this definition see of it.
    const IAttributeDefinition& asAttributeDefinition() const { return *this; }

private:
    T m_min{};
    T m_max{};
    T m_default{};
};

extern template class AttributeDefinition<int8_t>;
extern template class AttributeDefinition<uint8_t>;
extern template class AttributeDefinition<int16_t>;
extern template class AttributeDefinition<uint16_t>;
extern template class AttributeDefinition<int32_t>;
extern template class AttributeDefinition<uint32_t>;
extern template class AttributeDefinition<float>;
extern template class AttributeDefinition<double>;
extern template class AttributeDefinition<PyxBlock>;
extern template class AttributeDefinition<PyxString>;
extern template class AttributeDefinition<int64_t>;
extern template class AttributeDefinition<uint64_t>;
extern template class AttributeDefinition<PyxBigBlock>;
extern template class AttributeDefinition<PyxUnits>;
extern template class AttributeDefinition<PyxPercent>;
extern template class AttributeDefinition<PyxError>;

} // namespace OV2

#endif
