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

namespace OV2 {

namespace {

WireEnd portEnd(PyxObject& object, bool output, uint32_t portIndex, uint32_t portType)
{
    WireEnd end;
    end.type = output ? WireEndOutput : WireEndInput;
    end.object = object.getLocalAddress();
    end.portIndex = portIndex;
    end.portType = portType;
    return end;
}

} // namespace

void PyxObject::getInternalWiring(WiringMap& wiring)
{
    for (const DALayout& layout : m_layouts)
        layout.addInternalWires(*this, wiring);
    for (const Wire& wire : m_wires) {
        PyxObject& start = resolveWireObject(wire.getStartObject());
        PyxObject& end = resolveWireObject(wire.getEndObject());
        const uint32_t startPort =
            start.resolveWirePort(wire.getStartPort(), wire.getStartPortIndex(), wire.isStartOutput());
        const uint32_t endPort = end.resolveWirePort(wire.getEndPort(), wire.getEndPortIndex(), wire.isEndOutput());
        const PyxObjectPort& source = (wire.isStartOutput() ? start.m_outputs : start.m_inputs)[startPort];
        const PyxObjectPort& sink = (wire.isEndOutput() ? end.m_outputs : end.m_inputs)[endPort];
        const uint32_t signalType = sink.getSupportedTypes() & source.getSupportedTypes();
        wiring[portEnd(end, wire.isEndOutput(), endPort, signalType)] =
            portEnd(start, wire.isStartOutput(), startPort, signalType);
    }
    for (PyxObject* child : getChildObjects())
        child->getInternalWiring(wiring);
}

} // namespace OV2
