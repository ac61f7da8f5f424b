#ifndef OV2_SVBASE_H
#define OV2_SVBASE_H

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "text/PyxString.h"
#include "values/PyxDataType.h"

namespace OV2 {

class PyxValue;
class PyxStream;
class PyxObject;
class GlobalAddress;
class LocalSVAddress;
class ControlLawBase;
class ControlLawStringFormat;
class OutValueBase;
class SVBinding;
class ISVDefinitionBase;

// The untyped face of a state variable: what the object model, the console,
// scenes, bindings and scripts see of every SV<T>. It holds only per-instance
// data; everything shared lives in the definition.
class SVBase {
public:
    // Instance flags (16-bit, held by the SV).
    static constexpr uint16_t INSTANCE_FLAG_ENABLED = 0x0001;
    static constexpr uint16_t INSTANCE_FLAG_USE_MIN_OUT = 0x0002;
    static constexpr uint16_t INSTANCE_FLAG_USE_MAX_OUT = 0x0004;

    // Definition flags (32-bit, held by the definition, adjusted by the owner).
    static constexpr uint32_t FLAG_DEVELOPER = 0x1;
    static constexpr uint32_t FLAG_SENSOR = 0x2;
    static constexpr uint32_t FLAG_EVENT = 0x4;
    static constexpr uint32_t FLAG_MODIFIED = 0x8;
    static constexpr uint32_t FLAG_IN_PRESETS = 0x10000;
    static constexpr uint32_t FLAG_NO_INITIAL_SET = 0x20000;
    static constexpr uint32_t FLAG_IN_CURRENT = 0x40000;

    // Right masks the owner tests for a requester.
    static constexpr uint32_t RIGHT_READ = 0x10000;
    static constexpr uint32_t RIGHT_WRITE = 0x20000;

    // Attribute ids of every SV.
    static constexpr uint16_t ATTRIBUTE_ID_INSTANCE_NAME = 1;
    static constexpr uint16_t ATTRIBUTE_ID_MIN = 2;
    static constexpr uint16_t ATTRIBUTE_ID_MAX = 3;
    static constexpr uint16_t ATTRIBUTE_ID_FLAGS = 5;
    static constexpr uint16_t ATTRIBUTE_ID_DEFAULT = 6;
    static constexpr uint16_t ATTRIBUTE_ID_INSTANCE_FLAGS = 10;

    static const PyxString ATTRIBUTE_NAME_MIN;
    static const PyxString ATTRIBUTE_NAME_MAX;
    static const PyxString ATTRIBUTE_NAME_INSTANCE_NAME;
    static const PyxString ATTRIBUTE_NAME_FLAGS;
    static const PyxString ATTRIBUTE_NAME_DEFAULT;
    static const PyxString ATTRIBUTE_NAME_INSTANCE_FLAGS;

    SVBase(uint16_t id, uint16_t instanceFlags);
    SVBase(const SVBase&) = delete;
    SVBase& operator=(const SVBase&) = delete;
    virtual ~SVBase();

    // Identity and ownership.
    virtual uint16_t getClassId() const = 0;
    virtual const ControlLawBase& getControlLawBase() const = 0;
    virtual PyxObject& getOwner() const = 0; // OwnerNotSetException without one
    virtual LocalSVAddress getLocalSVAddress() const;
    virtual PyxString getName() const; // SV<T> falls back to the definition
    virtual PyxString getAlias() const;
    virtual PyxDataType getPyxDataType() const = 0;
    virtual const ISVDefinitionBase* getDefinition() const = 0;
    virtual const OutValueBase& getMinOutValue() const;
    virtual const OutValueBase& getMaxOutValue() const;
    virtual uint32_t getFlags() const = 0; // after the owner's overrideSvFlags

    // Flag tests.
    virtual bool isSensor() const;
    virtual bool isInPresets() const;
    virtual bool isInCurrent() const;
    virtual bool isEvent() const;
    virtual bool noInitialSet() const;
    virtual bool isEnabled() const;
    virtual bool usesMinOut() const;
    virtual bool usesMaxOut() const;
    virtual void setEnabled(bool enabled, const GlobalAddress& requester);

    // Conversions: units, normalised position, steps, values.
    virtual void setValueFromUnits(double units, const GlobalAddress& requester, bool notify) = 0;
    virtual void bumpValueFromUnits(double delta, const GlobalAddress& requester, bool notify) = 0;
    virtual double getValueAsUnits(const GlobalAddress& requester, bool notify) const = 0;
    virtual void setValueFromNormalized(double position, const GlobalAddress& requester, bool notify) = 0;
    virtual void bumpValueFromNormalized(double delta, const GlobalAddress& requester, bool notify) = 0;
    virtual double getValueAsNormalized(const GlobalAddress& requester, bool notify) const = 0;
    virtual void setValueFromPyxValue(const PyxValue& value, const GlobalAddress& requester, bool notify) = 0;
    virtual void bumpValueFromSteps(int steps, const GlobalAddress& requester, bool notify) = 0;
    virtual void peekSetValueFromPyxValue(PyxValue& value, const GlobalAddress& requester) = 0;

    // Design properties of the definition.
    virtual PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const = 0;
    virtual void getProperties(std::map<PyxString, PyxValue>& properties) const = 0;

    // Stream forms. SVBase writes and reads the base record; SV<T> adds the value.
    virtual void serialize(PyxStream& stream) const = 0;
    virtual void deserialize(PyxStream& stream) = 0;
    virtual void serializeValue(PyxStream& stream) const = 0;
    virtual void deserializeValue(PyxStream& stream, const GlobalAddress& requester) = 0;
    virtual void serializeAttribute(PyxStream& stream, uint16_t attributeId) const;
    virtual void deserializeAttribute(PyxStream& stream, uint16_t attributeId, const GlobalAddress& requester);

    // Value and attributes as tagged values.
    virtual PyxValue getValueAsPyxValue(const GlobalAddress& requester, bool notify) const = 0;
    virtual PyxValue getAttributeAsPyxValue(uint16_t attributeId) const = 0;
    virtual PyxValue getAttributeAsPyxValue(const PyxString& attributeName) const;
    virtual void setAttributeFromPyxValue(uint16_t attributeId, const PyxValue& value,
                                          const GlobalAddress& requester) = 0;
    virtual void setAttributeFromPyxValue(const PyxString& attributeName, const PyxValue& value,
                                          const GlobalAddress& requester);

    // Text.
    virtual void setValueFromString(const PyxString& text, const GlobalAddress& requester, bool notify) = 0;
    virtual void bumpValueFromString(const PyxString& text, const GlobalAddress& requester, bool notify) = 0;
    virtual PyxString getValueAsString(const GlobalAddress& requester, const ControlLawStringFormat& format,
                                       bool notify) const = 0;

    // Out values and enumeration texts.
    virtual bool isMinOut() const = 0;
    virtual bool isMaxOut() const = 0;
    virtual const std::vector<PyxString>& getEnums() const = 0;
    virtual void setEnums(const std::vector<PyxString>& enums) = 0;

    // Pure conversions of a caller's value: no stored value, no rights.
    virtual double getNormalizedFromPyxValue(const PyxValue& value) const = 0;
    virtual PyxString getStringFromPyxValue(const PyxValue& value, const ControlLawStringFormat& format) const = 0;
    virtual double getUnitsFromPyxValue(const PyxValue& value) const = 0;
    virtual PyxValue getPyxValueFromNormalized(double position) const = 0;
    virtual PyxValue getPyxValueFromUnits(double units) const = 0;
    virtual PyxValue getPyxValueFromString(const PyxString& text) const = 0;

    virtual const std::vector<PyxValue>& getSuggestedScaleMarks() const;
    virtual void pokeValue(const GlobalAddress& requester) = 0;
    virtual uint32_t getMemoryUse() const = 0;

    // Non-virtual members.
    void initBase(const PyxString& name, const PyxString& alias);
    uint16_t getId() const { return m_id; }
    void setName(const PyxString& name);
    void setAlias(const PyxString& alias);
    bool hasInstanceName() const { return m_instanceName != nullptr; }
    bool hasAlias() const { return m_alias != nullptr; }
    uint16_t getInstanceFlags() const { return m_instanceFlags; }
    void setInstanceFlags(uint16_t bits, const GlobalAddress& requester);
    void clearInstanceFlags(uint16_t bits, const GlobalAddress& requester);
    void startSensorRead();

    // Group indices of the repetition that created the SV (set by the object structure).
    void setGroupIndices(uint32_t channel, uint32_t band, uint32_t slot, uint32_t number);
    uint32_t getChannelIndex() const { return m_groupIndices[0]; }
    uint32_t getBandIndex() const { return m_groupIndices[1]; }
    uint32_t getSlotIndex() const { return m_groupIndices[2]; }
    uint32_t getNumberIndex() const { return m_groupIndices[3]; }

    // The binding that reads a sensor SV from hardware; not owned.
    void setSensorBinding(SVBinding* binding) { m_sensorBinding = binding; }
    SVBinding* getSensorBinding() const { return m_sensorBinding; }

protected:
    // Throws SecurityException "user cannot set sv" unless the owner grants the write right.
    void checkWriteRight(const GlobalAddress& requester) const;
    // Replaces the instance flags and tells the owner (attribute 10).
    void storeInstanceFlags(uint16_t flags, const GlobalAddress& requester);
    // Size of the instance name as getMemoryUse counts it.
    uint32_t instanceNameMemoryUse() const;

private:
    // Sets or clears instance flag bits: asks for the write right only when
    // something changes, then applies the value again and tells the owner.
    void changeInstanceFlags(uint16_t flags, const GlobalAddress& requester);

    uint16_t m_id;
    uint16_t m_instanceFlags;
    std::unique_ptr<PyxString> m_instanceName; // none: the definition names the SV
    std::unique_ptr<PyxString> m_alias;        // never holds an empty text
    uint32_t m_groupIndices[4] = {0, 0, 0, 0};
    SVBinding* m_sensorBinding = nullptr;
};

} // namespace OV2

#endif
