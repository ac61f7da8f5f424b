#ifndef OV2_SVDEFINITION_H
#define OV2_SVDEFINITION_H

#include <cstdint>
#include <map>
#include <vector>

#include "attributes/Attribute.h"
#include "statevars/ISVDefinition.h"
#include "statevars/SVDefinitionBase.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"

namespace OV2 {

// The shared, typed description of one state variable of a class: limits,
// default, flags, names, enumeration texts and control law. It creates the
// SVs and answers everything they do not hold themselves.
template <class T> class SVDefinition : public SVDefinitionBase, public ISVDefinition<T> {
public:
    // Empty, for a stream reader to fill.
    SVDefinition();
    // BadSVTypeException when the law registered under the class id is of
    // another value type than T.
    SVDefinition(uint16_t id, uint16_t classId, const PyxString& name, const PyxString& alias, uint32_t flags,
                 uint16_t defaultInstanceFlags, const T& minValue, const T& maxValue, const T& defaultValue);
    ~SVDefinition() override;

    // The law of a definition whose class id names none: one per value type.
    static const ControlLaw<T>& defaultControlLaw();

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    PyxDataType getPyxDataType() const override;
    SVBase* createSV(uint16_t svId, const PyxString& name, const PyxString& alias) const override;
    SVBase* createSV(uint16_t svId) const override;

    // The interface through which SVs read their definition.
    uint32_t getUniqueId() const override { return DefinitionBase::getUniqueId(); }
    uint16_t getId() const override { return m_id; }
    bool isMemberOfGroup(uint32_t groupId) const override;
    uint16_t getClassId() const override { return m_classId; }
    const ControlLawBase& getControlLawBase() const override;
    PyxString getName() const override { return m_name; }
    PyxString getName(uint16_t svId) const override;
    PyxString getAlias() const override { return m_alias; }
    uint32_t getFlags() const override { return m_flags; }
    uint16_t getDefaultInstanceFlags() const override { return m_defaultInstanceFlags; }
    const std::vector<PyxString>& getEnums() const override;
    PyxObject& getOwner() const override;
    PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const override;
    void getProperties(std::map<PyxString, PyxValue>& properties) const override;
    T getDefault() const override { return m_default; }
    T getMin() const override { return m_minAttribute.getValue(); }
    T getMax() const override { return m_maxAttribute.getValue(); }
    const ControlLaw<T>& getControlLaw() const override;

    bool isSensor() const { return (m_flags & 0x2) != 0; }
    bool isInPresets() const { return (m_flags & 0x10000) != 0; }

    // The limits as held: attributes whose bounds and value are the limit.
    const Attribute<T>& getMinAttribute() const { return m_minAttribute; }
    const Attribute<T>& getMaxAttribute() const { return m_maxAttribute; }

    // The typed body: member part, fields, both limit attributes whole, the
    // default. Bounds and values are read as written (no clamping); the law
    // is looked up again from the class id, and one of another value type
    // than T is a PyxStreamReadException.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    SVBase* makeSV(uint16_t svId, const PyxString* name, const PyxString* alias) const;

    Attribute<T> m_minAttribute;
    Attribute<T> m_maxAttribute;
    T m_default{};
};

extern template class SVDefinition<int8_t>;
extern template class SVDefinition<uint8_t>;
extern template class SVDefinition<int16_t>;
extern template class SVDefinition<uint16_t>;
extern template class SVDefinition<int32_t>;
extern template class SVDefinition<uint32_t>;
extern template class SVDefinition<float>;
extern template class SVDefinition<double>;
extern template class SVDefinition<PyxBlock>;
extern template class SVDefinition<PyxString>;
extern template class SVDefinition<int64_t>;
extern template class SVDefinition<uint64_t>;
extern template class SVDefinition<PyxBigBlock>;
extern template class SVDefinition<PyxUnits>;
extern template class SVDefinition<PyxPercent>;
extern template class SVDefinition<PyxError>;

} // namespace OV2

#endif
