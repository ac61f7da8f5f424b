#include "addresses/InternalAddress.h"
#include "exceptions/Exceptions.h"
#include "objects/PyxObject.h"

namespace OV2 {

namespace {

uint32_t portIndex(const std::vector<PyxObjectPort>& ports, const PyxString& name, const char* what)
{
    for (size_t i = 0; i < ports.size(); ++i) {
        if (ports[i].getName() == name)
            return static_cast<uint32_t>(i);
    }
    throw OV2Exception(std::string(what) + " port not found " + name);
}

} // namespace

uint32_t PyxObject::getInputIndex(const PyxString& name) const { return portIndex(m_inputs, name, "Input"); }

uint32_t PyxObject::getOutputIndex(const PyxString& name) const { return portIndex(m_outputs, name, "Output"); }

PyxObject& PyxObject::resolveWireObject(const PyxString& name)
{
    if (!name.empty() && hasProcessingObject(name, Admin, true))
        return *findChildObject(name, Admin, true);
    return *this;
}

uint32_t PyxObject::resolveWirePort(const PyxString& portName, uint32_t portIndex, bool output) const
{
    if (!portName.empty())
        return output ? getOutputIndex(portName) : getInputIndex(portName);
    if (portIndex >= (output ? m_outputs.size() : m_inputs.size()))
        throw OV2Exception(output ? "Output port not found" : "Input port not found");
    return portIndex;
}

} // namespace OV2
