#include "objects/DALayout.h"

#include <memory>

#include "devices/DAParameterBase.h"
#include "exceptions/OV2Exception.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObject.h"
#include "streams/PyxMemoryStream.h"

namespace OV2 {

namespace {

constexpr uint32_t kCloneStreamBytes = 100;

// The element's definition as the kind its member type says it is.
template <class Definition> const Definition& definitionOf(const DALayoutElement& element)
{
    return static_cast<const Definition&>(*element.getDefinition());
}

void decodePort(PyxObject& object, const DALayoutElement& element, uint32_t declaredType, bool output, WireEnd& end)
{
    const uint32_t portIndex =
        output ? object.getOutputIndex(element.getName()) : object.getInputIndex(element.getName());
    const PyxObjectPort& port = output ? object.getOutputs()[portIndex] : object.getInputs()[portIndex];
    if ((port.getSupportedTypes() & declaredType) == 0)
        throw OV2Exception("Port does not match layout type");
    end = WireEnd();
    end.type = output ? WireEndOutput : WireEndInput;
    end.object = object.getLocalAddress();
    end.portIndex = portIndex;
    end.portType = declaredType;
}

DeviceAbstraction& findLayoutDA(PyxObject& object, const DALayoutElement& element, uint32_t& daId)
{
    daId = object.findDeviceAbstractionId(element.getName());
    return *object.findDeviceAbstraction(daId);
}

void fillDAEnd(DeviceAbstraction& da, uint32_t daId, const PyxString& portName, const DALayoutElement& element,
               WireEnd& end)
{
    PyxObject* owner = da.getParentObject();
    const uint32_t parameterId = da.findParameter(portName);
    end = WireEnd();
    end.type = WireEndDA;
    end.object = owner->getLocalAddress();
    end.daId = daId;
    end.parameterId = parameterId;
    end.index = element.getIndex();
    end.portType = da.getParameterBase(parameterId)->getPortType();
}

} // namespace

DALayoutElement::DALayoutElement(const PyxString& name, StructureMember& definition, DAParameterIndex index)
    : m_name(name), m_index(index)
{
    setDefinition(definition);
}

DALayoutElement::DALayoutElement(const DALayoutElement& other) : m_name(other.m_name), m_index(other.m_index)
{
    if (other.m_definition != nullptr)
        setDefinition(*other.m_definition);
}

DALayoutElement& DALayoutElement::operator=(const DALayoutElement& other)
{
    if (this == &other)
        return *this;
    StructureMember* previous = m_definition;
    m_definition = nullptr;
    if (other.m_definition != nullptr)
        setDefinition(*other.m_definition);
    delete previous;
    m_name = other.m_name;
    m_index = other.m_index;
    return *this;
}

DALayoutElement::~DALayoutElement() { delete m_definition; }

uint32_t DALayoutElement::getMemberType() const
{
    return m_definition != nullptr ? m_definition->getMemberType() : NO_DEFINITION;
}

void DALayoutElement::setDefinition(const StructureMember& definition)
{
    PyxMemoryStream stream(kCloneStreamBytes);
    StructureMember::serializeMember(stream, definition);
    m_definition = StructureMember::deserializeMember(stream);
}

void DALayout::addElement(const PyxString& name, StructureMember& definition, DAParameterIndex index)
{
    m_elements.emplace_back(name, definition, index);
}

void DALayout::addInternalWires(PyxObject& object, WiringMap& wiring) const
{
    switch (m_type) {
    case LayoutSinglePath: expandSinglePath(object, wiring); return;
    case LayoutAuto: expandAuto(object, wiring); return;
    default: return;
    }
}

void DALayout::expandSinglePath(PyxObject& object, WiringMap& wiring) const
{
    if (m_elements.size() < 2)
        return;
    WireEnd source;
    bool sourceOpen = false;
    const auto requireSource = [&sourceOpen](bool wanted) {
        if (sourceOpen != wanted)
            throw OV2Exception("Error in Single Path");
    };
    for (const DALayoutElement& element : m_elements) {
        switch (element.getMemberType()) {
        case FromInputDefinition::MEMBER_TYPE:
            requireSource(false);
            decodeFromInput(object, element, source);
            sourceOpen = true;
            break;
        case FromDADefinition::MEMBER_TYPE:
            requireSource(false);
            decodeFromDA(object, element, source);
            sourceOpen = true;
            break;
        case LayoutDADefinition::MEMBER_TYPE: {
            requireSource(true);
            WireEnd inEnd;
            WireEnd outEnd;
            decodeLayoutDA(object, element, inEnd, outEnd);
            wiring[inEnd] = source;
            source = outEnd;
            break;
        }
        case ToOutputDefinition::MEMBER_TYPE:
        case ToDADefinition::MEMBER_TYPE: {
            requireSource(true);
            WireEnd sink;
            if (element.getMemberType() == ToOutputDefinition::MEMBER_TYPE)
                decodeToOutput(object, element, sink);
            else
                decodeToDA(object, element, sink);
            wiring[sink] = source;
            sourceOpen = false;
            break;
        }
        default: break;
        }
    }
}

void DALayout::expandAuto(PyxObject& object, WiringMap& wiring) const
{
    std::vector<WireEnd> sources;
    std::vector<WireEnd> sinks;
    for (const DALayoutElement& element : m_elements) {
        WireEnd end;
        switch (element.getMemberType()) {
        case FromInputDefinition::MEMBER_TYPE:
            decodeFromInput(object, element, end);
            sources.push_back(end);
            break;
        case FromDADefinition::MEMBER_TYPE:
            decodeFromDA(object, element, end);
            sources.push_back(end);
            break;
        case ToOutputDefinition::MEMBER_TYPE:
            decodeToOutput(object, element, end);
            sinks.push_back(end);
            break;
        case ToDADefinition::MEMBER_TYPE:
            decodeToDA(object, element, end);
            sinks.push_back(end);
            break;
        case LayoutDADefinition::MEMBER_TYPE: {
            WireEnd outEnd;
            decodeLayoutDA(object, element, end, outEnd);
            sinks.push_back(end);
            sources.push_back(outEnd);
            break;
        }
        default: break;
        }
    }
    if (sources.size() != sinks.size())
        throw OV2Exception("Error in auto layout");
    for (size_t i = 0; i < sinks.size(); ++i)
        wiring[sinks[i]] = sources[i];
}

void DALayout::decodeFromInput(PyxObject& object, const DALayoutElement& element, WireEnd& end)
{
    decodePort(object, element, definitionOf<FromInputDefinition>(element).getPortType(), false, end);
}

void DALayout::decodeToOutput(PyxObject& object, const DALayoutElement& element, WireEnd& end)
{
    decodePort(object, element, definitionOf<ToOutputDefinition>(element).getPortType(), true, end);
}

void DALayout::decodeToDA(PyxObject& object, const DALayoutElement& element, WireEnd& end)
{
    uint32_t daId = 0;
    DeviceAbstraction& da = findLayoutDA(object, element, daId);
    fillDAEnd(da, daId, definitionOf<ToDADefinition>(element).getInPortName(), element, end);
}

void DALayout::decodeFromDA(PyxObject& object, const DALayoutElement& element, WireEnd& end)
{
    uint32_t daId = 0;
    DeviceAbstraction& da = findLayoutDA(object, element, daId);
    fillDAEnd(da, daId, definitionOf<FromDADefinition>(element).getOutPortName(), element, end);
}

void DALayout::decodeLayoutDA(PyxObject& object, const DALayoutElement& element, WireEnd& inEnd, WireEnd& outEnd)
{
    uint32_t daId = 0;
    DeviceAbstraction& da = findLayoutDA(object, element, daId);
    const LayoutDADefinition& definition = definitionOf<LayoutDADefinition>(element);
    fillDAEnd(da, daId, definition.getInPortName(), element, inEnd);
    fillDAEnd(da, daId, definition.getOutPortName(), element, outEnd);
}

} // namespace OV2
