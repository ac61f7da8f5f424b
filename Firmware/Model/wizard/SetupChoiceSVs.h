#ifndef OV2_SETUPCHOICESVS_H
#define OV2_SETUPCHOICESVS_H

// How the setup steps reach the choice SVs that the controller's wizard pages
// edit: the object "SetupWizardCurrentChoices" beside the wizard object, its
// SVs by name and class, read and written as text as the framework's own
// requester. A missing object or SV raises the framework's look-up error, an
// SV of another class std::bad_cast.

#include <cstdint>
#include <vector>

#include "statevars/SV.h"
#include "text/PyxString.h"

namespace OV2 {

class PyxObject;
class AmplifierInfo;
class CabinetInfo;

namespace setupchoices {

PyxObject& currentChoices(PyxObject& wizard);
SV<PyxString>& textSV(PyxObject& choices, const PyxString& name);
SV<uint32_t>& numberSV(PyxObject& choices, const PyxString& name);

// The SV's text: an enumerated SV's chosen entry.
PyxString read(const SVBase& sv);
// Sets the SV from the text, with change notification.
void write(SVBase& sv, const PyxString& text);
// Offers the names as the SV's choices: its enumeration and its maximum
// index (0 for no names).
void offer(SV<uint32_t>& sv, const std::vector<PyxString>& names);

// Replaces the record with the one the text holds, read into an empty record
// so that no field of the old one is carried over; false, record unchanged,
// when the text is not well-formed.
bool parseRecord(const PyxString& text, AmplifierInfo& record);
bool parseRecord(const PyxString& text, CabinetInfo& record);
// The record a text holds; an empty record when it is not well-formed.
AmplifierInfo amplifierOf(const PyxString& text);
CabinetInfo cabinetOf(const PyxString& text);

// Two records name the same product when Brand, Series and Model are equal
// byte for byte.
template <class A, class B> bool sameProduct(const A& a, const B& b)
{
    return a.Brand == b.Brand && a.Series == b.Series && a.Model == b.Model;
}

} // namespace setupchoices
} // namespace OV2

#endif
