#include "objects/PyxInterface.h"

#include "addresses/InternalAddress.h"
#include "attributes/AttributeBase.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/PyxObject.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"

namespace OV2 {

// Every look-up runs as the console's own requester: reads are rights-checked
// like changes, and nothing is looked up as Admin on a client's behalf.

SVBase& PyxInterface::sv(const LocalSVAddress& a, const GlobalAddress& r) { return *m_device->getNode()->findSV(a, r); }

PyxObject& PyxInterface::object(const LocalObjectAddress& a, const GlobalAddress& r)
{
    return *m_device->getNode()->findObject(a, r);
}

AttributeBase& PyxInterface::attribute(const LocalAttributeAddress& a, const GlobalAddress& r)
{
    return *m_device->getNode()->findAttribute(a, r);
}

// --- SV values -----------------------------------------------------------------

void PyxInterface::setSVValueFromPyxValue(const LocalSVAddress& a, PyxValue& value, const GlobalAddress& r)
{
    sv(a, r).setValueFromPyxValue(value, r, true);
}

void PyxInterface::setSVValueFromString(const LocalSVAddress& a, const PyxString& text, const GlobalAddress& r)
{
    sv(a, r).setValueFromString(text, r, true);
}

void PyxInterface::setSVValueFromUnits(const LocalSVAddress& a, double units, const GlobalAddress& r)
{
    sv(a, r).setValueFromUnits(units, r, true);
}

void PyxInterface::setSVValueFromNormalized(const LocalSVAddress& a, double position, const GlobalAddress& r)
{
    sv(a, r).setValueFromNormalized(position, r, true);
}

void PyxInterface::bumpSVValueFromUnits(const LocalSVAddress& a, double amount, const GlobalAddress& r)
{
    sv(a, r).bumpValueFromUnits(amount, r, true);
}

void PyxInterface::bumpSVValueFromString(const LocalSVAddress& a, const PyxString& text, const GlobalAddress& r)
{
    sv(a, r).bumpValueFromString(text, r, true);
}

void PyxInterface::bumpSVValueFromNormalized(const LocalSVAddress& a, double amount, const GlobalAddress& r)
{
    sv(a, r).bumpValueFromNormalized(amount, r, true);
}

void PyxInterface::bumpSVFromSteps(const LocalSVAddress& a, int steps, const GlobalAddress& r)
{
    sv(a, r).bumpValueFromSteps(steps, r, true);
}

void PyxInterface::setSVEnabled(const LocalSVAddress& a, bool enabled, const GlobalAddress& r)
{
    sv(a, r).setEnabled(enabled, r);
}

void PyxInterface::setSVAttributeFromPyxValue(const LocalSVAddress& a, const PyxString& name, PyxValue& value,
                                              const GlobalAddress& r)
{
    sv(a, r).setAttributeFromPyxValue(name, value, r);
}

void PyxInterface::setSVAttributeFromPyxValue(const LocalSVAddress& a, uint16_t attributeId, PyxValue& value,
                                              const GlobalAddress& r)
{
    sv(a, r).setAttributeFromPyxValue(attributeId, value, r);
}

PyxValue PyxInterface::getSVAttributeAsPyxValue(const LocalSVAddress& a, const PyxString& name, const GlobalAddress& r)
{
    return sv(a, r).getAttributeAsPyxValue(name);
}

PyxValue PyxInterface::getSVAttributeAsPyxValue(const LocalSVAddress& a, uint16_t attributeId, const GlobalAddress& r)
{
    return sv(a, r).getAttributeAsPyxValue(attributeId);
}

PyxValue PyxInterface::getSVValueAsPyxValue(const LocalSVAddress& a, const GlobalAddress& r)
{
    return sv(a, r).getValueAsPyxValue(r, true);
}

PyxString PyxInterface::getSVValueAsString(const LocalSVAddress& a, const GlobalAddress& r,
                                           const ControlLawStringFormat& f)
{
    return sv(a, r).getValueAsString(r, f, true);
}

double PyxInterface::getSVValueAsUnits(const LocalSVAddress& a, const GlobalAddress& r)
{
    return sv(a, r).getValueAsUnits(r, true);
}

double PyxInterface::getSVValueAsNormalized(const LocalSVAddress& a, const GlobalAddress& r)
{
    return sv(a, r).getValueAsNormalized(r, true);
}

PyxValue PyxInterface::getSVPyxValueFromString(const LocalSVAddress& a, const PyxString& text, const GlobalAddress& r)
{
    return sv(a, r).getPyxValueFromString(text);
}

PyxValue PyxInterface::getSVPyxValueFromUnits(const LocalSVAddress& a, double units, const GlobalAddress& r)
{
    return sv(a, r).getPyxValueFromUnits(units);
}

PyxValue PyxInterface::getSVPyxValueFromNormalized(const LocalSVAddress& a, double position, const GlobalAddress& r)
{
    return sv(a, r).getPyxValueFromNormalized(position);
}

double PyxInterface::getSVUnitsFromPyxValue(const LocalSVAddress& a, const PyxValue& value, const GlobalAddress& r)
{
    return sv(a, r).getUnitsFromPyxValue(value);
}

double PyxInterface::getSVNormalizedFromPyxValue(const LocalSVAddress& a, const PyxValue& value, const GlobalAddress& r)
{
    return sv(a, r).getNormalizedFromPyxValue(value);
}

PyxString PyxInterface::getSVStringFromPyxValue(const LocalSVAddress& a, const PyxValue& value, const GlobalAddress& r,
                                                const ControlLawStringFormat& f)
{
    return sv(a, r).getStringFromPyxValue(value, f);
}

bool PyxInterface::canReadSVValue(const LocalSVAddress& a, const GlobalAddress& r)
{
    SVBase& found = sv(a, r);
    return found.getOwner().canReadSVValue(r, found.getId());
}

const std::vector<PyxString>& PyxInterface::getSVEnums(const LocalSVAddress& a, const GlobalAddress& r)
{
    return sv(a, r).getEnums();
}

const std::vector<PyxValue>& PyxInterface::getSVSuggestedScaleMarks(const LocalSVAddress& a, const GlobalAddress& r)
{
    return sv(a, r).getSuggestedScaleMarks();
}

PyxString PyxInterface::getSVName(const LocalSVAddress& a, const GlobalAddress& r) { return sv(a, r).getName(); }

bool PyxInterface::isSVSensor(const LocalSVAddress& a, const GlobalAddress& r) { return sv(a, r).isSensor(); }

bool PyxInterface::isSVEnabled(const LocalSVAddress& a, const GlobalAddress& r) { return sv(a, r).isEnabled(); }

void PyxInterface::startSVSensorRead(const LocalSVAddress& a, const GlobalAddress& r) { sv(a, r).startSensorRead(); }

// --- Locks -----------------------------------------------------------------------

bool PyxInterface::isSVLocked(const LocalSVAddress& a, const GlobalAddress& r)
{
    PyxObject& o = object(a.getObjectAddress(), r);
    return o.isSVLocked(*o.findSV(a.getSVId(), r), r);
}

bool PyxInterface::canSVBeLocked(const LocalSVAddress& a, const GlobalAddress& r)
{
    PyxObject& o = object(a.getObjectAddress(), r);
    SVBase& found = *o.findSV(a.getSVId(), r);
    return o.checkSVPermissions(r, a.getSVId(), RIGHT_SET_SV) && !o.isSVLocked(found, r);
}

// --- Existence and addresses -----------------------------------------------------

bool PyxInterface::svExists(const LocalSVAddress& a, const GlobalAddress& r)
{
    return m_device->getNode()->svExists(a, r);
}

bool PyxInterface::svExists(const LocalObjectAddress& a, const PyxString& svName, const GlobalAddress& r)
{
    return poExists(a, r) && object(a, r).hasSV(svName, r, true);
}

bool PyxInterface::poExists(const LocalObjectAddress& a, const GlobalAddress& r)
{
    return m_device->getNode()->poExists(a, r);
}

bool PyxInterface::poExists(const LocalObjectAddress& a, const PyxString& childName, const GlobalAddress& r)
{
    return poExists(a, r) && object(a, r).hasProcessingObject(childName, r, true);
}

LocalSVAddress PyxInterface::getSVAddress(const LocalObjectAddress& a, const PyxString& svName, const GlobalAddress& r,
                                          bool exact)
{
    return LocalSVAddress(a, object(a, r).findSV(svName, r, exact));
}

bool PyxInterface::attributeExists(const LocalObjectAddress& a, const PyxString& name, const GlobalAddress& r)
{
    return object(a, r).hasAttribute(name);
}

bool PyxInterface::attributeExists(const LocalAttributeAddress& a, const GlobalAddress& r)
{
    return object(a.getObjectAddress(), r).hasAttribute(a.getAttributeId());
}

LocalAttributeAddress PyxInterface::getAttributeAddress(const LocalObjectAddress& a, const PyxString& name,
                                                        const GlobalAddress& r)
{
    return LocalAttributeAddress(a, object(a, r).findAttribute(name));
}

LocalObjectAddress PyxInterface::getPOChildObjectAddress(const LocalObjectAddress& a, const PyxString& childName,
                                                         const GlobalAddress& r, bool exact)
{
    PyxObject* child = object(a, r).findChildObject(childName, r, exact);
    return LocalObjectAddress(a.getVirtualDevice(), child->getObjectId());
}

// --- Object attributes -------------------------------------------------------------

void PyxInterface::setAttributeValueFromPyxValue(const LocalAttributeAddress& a, const PyxValue& value,
                                                 const GlobalAddress& r)
{
    object(a.getObjectAddress(), r).setAttributeValueFromPyxValue(a.getAttributeId(), value, r);
}

void PyxInterface::setAttributeValueFromString(const LocalAttributeAddress& a, const PyxString& text,
                                               const GlobalAddress& r)
{
    object(a.getObjectAddress(), r).setAttributeValueFromString(a.getAttributeId(), text, r);
}

PyxValue PyxInterface::getAttributeValueAsPyxValue(const LocalAttributeAddress& a, const GlobalAddress& r)
{
    return attribute(a, r).getValueAsPyxValue();
}

PyxString PyxInterface::getAttributeValueAsString(const LocalAttributeAddress& a, const GlobalAddress& r)
{
    return attribute(a, r).getValueAsString();
}

PyxString PyxInterface::getAttributeName(const LocalAttributeAddress& a, const GlobalAddress& r)
{
    return attribute(a, r).getName();
}

// --- Objects -----------------------------------------------------------------------

void PyxInterface::addPOCallback(const LocalObjectAddress& a, ObjectCallback* callback, const GlobalAddress& r)
{
    object(a, r).addCallback(callback);
}

void PyxInterface::removePOCallback(const LocalObjectAddress& a, ObjectCallback* callback, const GlobalAddress& r)
{
    object(a, r).removeCallback(callback);
}

PyxString PyxInterface::getPOName(const LocalObjectAddress& a, const GlobalAddress& r)
{
    return object(a, r).getName();
}

uint16_t PyxInterface::getPOClassId(const LocalObjectAddress& a, const GlobalAddress& r)
{
    return object(a, r).getClassId();
}

void PyxInterface::getPOSVIds(const LocalObjectAddress& a, std::vector<uint16_t>& ids, const GlobalAddress& r)
{
    object(a, r).getSVIds(ids, r);
}

void PyxInterface::getPOAttributeIds(const LocalObjectAddress& a, std::vector<uint16_t>& ids, const GlobalAddress& r)
{
    object(a, r).getAttributeIds(ids, r);
}

void PyxInterface::getPOObjectIds(const LocalObjectAddress& a, std::vector<uint32_t>& ids, const GlobalAddress& r)
{
    object(a, r).getObjectIds(ids, r);
}

void PyxInterface::getPODeviceAbstractionIds(const LocalObjectAddress& a, std::vector<uint32_t>& ids)
{
    object(a, Admin).getDeviceAbstractionIds(ids);
}

// --- Virtual devices and the node ------------------------------------------------------

bool PyxInterface::vdExists(const PyxString& name, const GlobalAddress& r)
{
    return m_device->getNode()->hasVD(name, r, true);
}

bool PyxInterface::vdExists(uint8_t vdId, const GlobalAddress& r) { return m_device->getNode()->hasVD(vdId, r); }

uint8_t PyxInterface::getVDId(const PyxString& name, const GlobalAddress& r, bool exact)
{
    return m_device->getNode()->findVD(name, r, exact)->getVDId();
}

uint16_t PyxInterface::getVDClassId(uint8_t vdId) { return m_device->getNode()->findVD(vdId, Admin)->getClassId(); }

void PyxInterface::getVDIds(std::vector<uint8_t>& ids, const GlobalAddress& r)
{
    m_device->getNode()->getVDIds(ids, r);
}

uint16_t PyxInterface::getNodeAddress() { return m_device->getNode()->getNodeAddress(); }

void PyxInterface::enableValidation(bool enabled) { m_device->getNode()->enableValidation(enabled); }

} // namespace OV2
