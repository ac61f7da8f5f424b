/*
 * Checks the values collected from one state variable element before a definition is built from
 * them. The typed check runs the name check, finds the control law by class ID and lets that law
 * range-check the default. The first failure ends the check with an exception.
 */
#include "parsers/CSVContainer.h"

#include <sstream>
#include <string>

#include "exceptions/OV2Exception.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawFactory.h"
#include "parsers/ParserSupport.h"
#include "values/StdStreamOperators.h"

namespace OV2 {

void ISVContainer::vVerify() const
{
    if (name.empty())
        throw OV2Exception("SV ID: " + std::to_string(id) + ", not all resources provided");
}

template <class T> void CSVContainer<T>::vVerify()
{
    ISVContainer::vVerify();
    // The cast gives null for a law of another value type, such as a float law met by an int32_t
    // container.
    const auto* law = dynamic_cast<const ControlLaw<T>*>(ControlLawFactory::getControlLaw(classID));
    if (law == nullptr)
        throw OV2Exception("Control law type mismatch while parsing SV: " + std::to_string(id));
    // The law works on a copy, so the message below can still print the default as it was written.
    // A true result counts as failure. Instance flags 0x5 pass false for the minimum flag and true
    // for the maximum flag.
    T checked = defaultValue;
    if (!law->rangeCheckValue(min, max, (instanceFlags & 0x2) != 0, (instanceFlags & 0x4) != 0, checked))
        return;
    std::ostringstream message;
    message << "State variable ID " << id << ", name " << name << " failed range check, min: ";
    parsing::putValue(message, min);
    message << ", max: ";
    parsing::putValue(message, max);
    message << ", default: ";
    parsing::putValue(message, defaultValue);
    message << ", flags: " << flags << ", instance flags: " << instanceFlags;
    throw OV2Exception(message.str());
}

template class CSVContainer<int8_t>;
template class CSVContainer<uint8_t>;
template class CSVContainer<int16_t>;
template class CSVContainer<uint16_t>;
template class CSVContainer<int32_t>;
template class CSVContainer<uint32_t>;
template class CSVContainer<int64_t>;
template class CSVContainer<uint64_t>;
template class CSVContainer<float>;
template class CSVContainer<double>;
template class CSVContainer<PyxString>;
template class CSVContainer<PyxBlock>;

} // namespace OV2
