#ifndef OV2_PYXINTERFACE_H
#define OV2_PYXINTERFACE_H

#include <cstdint>
#include <vector>

#include "addresses/LocalAttributeAddress.h"
#include "addresses/LocalObjectAddress.h"
#include "addresses/LocalSVAddress.h"
#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

class AttributeBase;
class ControlLawStringFormat;
class Device;
class GlobalAddress;
class ObjectCallback;
class PyxObject;
class SVBase;

// The device-level facade through which the consoles reach the object tree:
// every operation names its target by local address and carries the
// requester, whose rights every look-up, listing and change applies (see
// 0x1, change attributes 0x2, read an SV 0x10000, set an SV 0x20000).
// Failures reach the caller unchanged. Takes no lock: callers hold the
// model's global lock.
class PyxInterface {
public:
    explicit PyxInterface(Device* device) : m_device(device) {}
    PyxInterface(const PyxInterface&) = delete;
    PyxInterface& operator=(const PyxInterface&) = delete;
    virtual ~PyxInterface() = default;

    Device* getDevice() const { return m_device; }

    // --- SV values: the look-up as the requester; sets, bumps and reads run
    // as the requester too, so the SV's set right applies, and a write-only
    // SV's value is never read.
    void setSVValueFromPyxValue(const LocalSVAddress& a, PyxValue& value, const GlobalAddress& r);
    void setSVValueFromString(const LocalSVAddress& a, const PyxString& text, const GlobalAddress& r);
    void setSVValueFromUnits(const LocalSVAddress& a, double units, const GlobalAddress& r);
    void setSVValueFromNormalized(const LocalSVAddress& a, double position, const GlobalAddress& r);
    void bumpSVValueFromUnits(const LocalSVAddress& a, double amount, const GlobalAddress& r);
    void bumpSVValueFromString(const LocalSVAddress& a, const PyxString& text, const GlobalAddress& r);
    void bumpSVValueFromNormalized(const LocalSVAddress& a, double amount, const GlobalAddress& r);
    void bumpSVFromSteps(const LocalSVAddress& a, int steps, const GlobalAddress& r);
    void setSVEnabled(const LocalSVAddress& a, bool enabled, const GlobalAddress& r);
    void setSVAttributeFromPyxValue(const LocalSVAddress& a, const PyxString& name, PyxValue& value,
                                    const GlobalAddress& r);
    void setSVAttributeFromPyxValue(const LocalSVAddress& a, uint16_t attributeId, PyxValue& value,
                                    const GlobalAddress& r);
    PyxValue getSVAttributeAsPyxValue(const LocalSVAddress& a, const PyxString& name, const GlobalAddress& r);
    PyxValue getSVAttributeAsPyxValue(const LocalSVAddress& a, uint16_t attributeId, const GlobalAddress& r);
    PyxValue getSVValueAsPyxValue(const LocalSVAddress& a, const GlobalAddress& r);
    PyxString getSVValueAsString(const LocalSVAddress& a, const GlobalAddress& r, const ControlLawStringFormat& f);
    double getSVValueAsUnits(const LocalSVAddress& a, const GlobalAddress& r);
    double getSVValueAsNormalized(const LocalSVAddress& a, const GlobalAddress& r);
    PyxValue getSVPyxValueFromString(const LocalSVAddress& a, const PyxString& text, const GlobalAddress& r);
    PyxValue getSVPyxValueFromUnits(const LocalSVAddress& a, double units, const GlobalAddress& r);
    PyxValue getSVPyxValueFromNormalized(const LocalSVAddress& a, double position, const GlobalAddress& r);
    double getSVUnitsFromPyxValue(const LocalSVAddress& a, const PyxValue& value, const GlobalAddress& r);
    double getSVNormalizedFromPyxValue(const LocalSVAddress& a, const PyxValue& value, const GlobalAddress& r);
    PyxString getSVStringFromPyxValue(const LocalSVAddress& a, const PyxValue& value, const GlobalAddress& r,
                                      const ControlLawStringFormat& f);
    const std::vector<PyxString>& getSVEnums(const LocalSVAddress& a, const GlobalAddress& r);
    const std::vector<PyxValue>& getSVSuggestedScaleMarks(const LocalSVAddress& a, const GlobalAddress& r);
    PyxString getSVName(const LocalSVAddress& a, const GlobalAddress& r);
    // Whether the requester may read the SV's value (not so a write-only SV's).
    bool canReadSVValue(const LocalSVAddress& a, const GlobalAddress& r);
    bool isSVSensor(const LocalSVAddress& a, const GlobalAddress& r);
    bool isSVEnabled(const LocalSVAddress& a, const GlobalAddress& r);
    void startSVSensorRead(const LocalSVAddress& a, const GlobalAddress& r);

    // --- Locks.
    bool isSVLocked(const LocalSVAddress& a, const GlobalAddress& r);
    // Only a requester that may set the SV can lock it.
    bool canSVBeLocked(const LocalSVAddress& a, const GlobalAddress& r);

    // --- Existence and addresses: all under the requester's rights.
    bool svExists(const LocalSVAddress& a, const GlobalAddress& r);
    bool svExists(const LocalObjectAddress& a, const PyxString& svName, const GlobalAddress& r);
    bool poExists(const LocalObjectAddress& a, const GlobalAddress& r);
    bool poExists(const LocalObjectAddress& a, const PyxString& childName, const GlobalAddress& r);
    // The name look-ups match exactly unless exact is false (the console
    // matches VD, object and SV names without regard to case).
    LocalSVAddress getSVAddress(const LocalObjectAddress& a, const PyxString& svName, const GlobalAddress& r,
                                bool exact = true);
    bool attributeExists(const LocalObjectAddress& a, const PyxString& name, const GlobalAddress& r);
    bool attributeExists(const LocalAttributeAddress& a, const GlobalAddress& r);
    LocalAttributeAddress getAttributeAddress(const LocalObjectAddress& a, const PyxString& name,
                                              const GlobalAddress& r);
    LocalObjectAddress getPOChildObjectAddress(const LocalObjectAddress& a, const PyxString& childName,
                                               const GlobalAddress& r, bool exact = true);

    // --- Object attributes (changes need right 0x2).
    void setAttributeValueFromPyxValue(const LocalAttributeAddress& a, const PyxValue& value, const GlobalAddress& r);
    void setAttributeValueFromString(const LocalAttributeAddress& a, const PyxString& text, const GlobalAddress& r);
    PyxValue getAttributeValueAsPyxValue(const LocalAttributeAddress& a, const GlobalAddress& r);
    PyxString getAttributeValueAsString(const LocalAttributeAddress& a, const GlobalAddress& r);
    PyxString getAttributeName(const LocalAttributeAddress& a, const GlobalAddress& r);

    // --- Objects.
    void addPOCallback(const LocalObjectAddress& a, ObjectCallback* callback, const GlobalAddress& r);
    void removePOCallback(const LocalObjectAddress& a, ObjectCallback* callback, const GlobalAddress& r);
    PyxString getPOName(const LocalObjectAddress& a, const GlobalAddress& r);
    uint16_t getPOClassId(const LocalObjectAddress& a, const GlobalAddress& r);
    void getPOSVIds(const LocalObjectAddress& a, std::vector<uint16_t>& ids, const GlobalAddress& r);
    void getPOAttributeIds(const LocalObjectAddress& a, std::vector<uint16_t>& ids, const GlobalAddress& r);
    void getPOObjectIds(const LocalObjectAddress& a, std::vector<uint32_t>& ids, const GlobalAddress& r);
    // No requester: callers check the see right on the object first.
    void getPODeviceAbstractionIds(const LocalObjectAddress& a, std::vector<uint32_t>& ids);

    // --- Virtual devices and the node.
    bool vdExists(const PyxString& name, const GlobalAddress& r);
    bool vdExists(uint8_t vdId, const GlobalAddress& r);
    uint8_t getVDId(const PyxString& name, const GlobalAddress& r, bool exact = true);
    // No requester: callers check the see right on the VD first.
    uint16_t getVDClassId(uint8_t vdId);
    void getVDIds(std::vector<uint8_t>& ids, const GlobalAddress& r);
    uint16_t getNodeAddress();
    void enableValidation(bool enabled);

private:
    SVBase& sv(const LocalSVAddress& a, const GlobalAddress& r);
    PyxObject& object(const LocalObjectAddress& a, const GlobalAddress& r);
    AttributeBase& attribute(const LocalAttributeAddress& a, const GlobalAddress& r);

    Device* m_device;
};

} // namespace OV2

#endif
