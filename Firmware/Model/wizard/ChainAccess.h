#ifndef OV2_WIZARDCHAINACCESS_H
#define OV2_WIZARDCHAINACCESS_H

// What the wizard's steps reach in the processing chain (virtual device 1 of
// the node): its objects by name, their device abstractions and parameters,
// and SVs in units. Every look-up and write is made as Admin. A missing VD,
// object or DA gives null, so that a step can skip its work; a missing
// parameter or SV throws the framework's error.

#include "objects/DeviceAbstraction.h"
#include "objects/PyxObject.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"
#include "text/PyxString.h"

namespace OV2 {
namespace wizardchain {

// Virtual device 1 of the node that holds the object; null without it.
VD* chainVD(PyxObject& self);
// A child of the VD by its exact name; null without it.
PyxObject* chainObject(VD* vd, const PyxString& name);
// An object's device abstraction by name; null without it.
DeviceAbstraction* blockOf(PyxObject* object, const PyxString& daName);

// Writes a parameter element (column, row 0).
void writeParameter(DeviceAbstraction& block, const PyxString& parameter, double value, uint32_t column = 0);
// Refreshes a sensor element from the DSP and reads it.
double readParameter(DeviceAbstraction& block, const PyxString& parameter, uint32_t column = 0);
// The block's state: its state sensor refreshed, truncated toward zero.
int32_t readBlockState(DeviceAbstraction& block);

// An SV of an object by its exact name.
SVBase& svOf(PyxObject& object, const PyxString& svName);
// An SV of an object by name, in units through its control law.
double svUnits(PyxObject& object, const PyxString& svName);
void setSvUnits(PyxObject& object, const PyxString& svName, double units);

} // namespace wizardchain
} // namespace OV2

#endif
