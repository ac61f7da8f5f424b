#include "parsers/DAParser.h"

#include <cstdint>
#include <exception>
#include <memory>

#include "devices/DAParameterBase.h"
#include "devices/DAParameterDefinition.h"
#include "devices/DAPortDefinition.h"
#include "exceptions/OV2Exception.h"
#include "objects/DeviceAbstractionInterface.h"
#include "structure/StructureMember.h"
#include "values/PyxBlock.h"
#include "xml/ticpp.h"

namespace OV2 {

namespace {

// Holds the root's property elements while they are read; only its property
// map is kept.
class PropertyHolder : public StructureMember {
public:
    uint32_t getMemberType() const override { return 2; }
};

// What every parameter and port element has besides its values.
struct ParameterShape {
    uint32_t id = 0;
    PyxString name;
    uint32_t width = 1;
    uint32_t height = 1;
    PyxString widthOption;
    PyxString heightOption;
};

// Width and height are checked before anything is made of them: a negative
// size or one beyond what a parameter may hold is refused with the
// parameter's name and line (a zero counts as one, as the parameter takes it).
void checkSize(const ticpp::Element& element, const PyxString& name, int32_t width, int32_t height)
{
    const int64_t cells = static_cast<int64_t>(width == 0 ? 1 : width) * (height == 0 ? 1 : height);
    if (width >= 0 && height >= 0 && cells <= DAParameterBase::MAX_ELEMENTS)
        return;
    OV2Exception error("DA parameter \"" + name + "\": Width = " + std::to_string(width) +
                       ", Height = " + std::to_string(height) + " is no valid size (at most " +
                       std::to_string(DAParameterBase::MAX_ELEMENTS) + " elements)");
    PyxString where;
    createDebugInfo(element, where);
    error.addInfo(where);
    throw error;
}

void readShape(const ticpp::Element& element, ParameterShape& shape)
{
    int32_t width = 1;
    int32_t height = 1;
    element.GetAttribute("Width", &width, false);
    element.GetAttribute("Height", &height, false);
    element.GetAttribute("WidthProperty", &shape.widthOption, false);
    element.GetAttribute("HeightProperty", &shape.heightOption, false);
    checkSize(element, shape.name, width, height);
    shape.width = static_cast<uint32_t>(width);
    shape.height = static_cast<uint32_t>(height);
}

// The parameter's id within the interface: type x 65536 + the file's ID.
uint32_t composeId(const DeviceAbstractionInterface& deviceInterface, uint32_t id)
{
    return deviceInterface.getType() * 65536u + id;
}

// ID, Name, Min, Max and Default of a parameter or port element, in this order.
template <class T> struct ParameterElement {
    ParameterElement(const ticpp::Element& element, bool valuesRequired)
    {
        element.GetAttribute("ID", &shape.id);
        element.GetAttribute("Name", &shape.name);
        element.GetAttribute("Min", &min, valuesRequired);
        element.GetAttribute("Max", &max, valuesRequired);
        element.GetAttribute("Default", &defaultValue, valuesRequired);
    }

    // A port definition of what was read.
    template <class Port> std::unique_ptr<Port> make(const DeviceAbstractionInterface& deviceInterface) const
    {
        return std::make_unique<Port>(composeId(deviceInterface, shape.id), shape.name, shape.width, shape.height,
                                      shape.widthOption, shape.heightOption, min, max, defaultValue);
    }

    ParameterShape shape;
    T min{};
    T max{};
    T defaultValue{};
};

void addDefinition(DeviceAbstractionInterface& deviceInterface, std::unique_ptr<DAParameterDefinitionBase> definition)
{
    deviceInterface.addParameterDefinition(definition.get());
    definition.release();
}

} // namespace

DeviceAbstractionInterface* DAParser::pParseDefinitionFile(const std::string& fileName) const
{
    ticpp::Document document(fileName);
    document.LoadFile();
    return pParseDefinitionFile(document);
}

DeviceAbstractionInterface* DAParser::vParseDefinitionData(const std::string& text) const
{
    try {
        ticpp::Document document;
        document.Parse(text);
        return pParseDefinitionFile(document);
    } catch (const std::exception& e) {
        throw OV2Exception(e.what());
    }
}

DeviceAbstractionInterface* DAParser::pParseDefinitionFile(const ticpp::Document& document) const
{
    const ticpp::Element& root = *document.FirstChildElement("DeviceAbstraction");
    uint32_t version = 0;
    uint32_t type = 0;
    PyxString name;
    root.GetAttribute("Version", &version);
    root.GetAttribute("Type", &type);
    root.GetAttribute("Name", &name);

    auto deviceInterface = std::make_unique<DeviceAbstractionInterface>(type, name);
    vParseParameterSection<int8_t>(root, "ByteParameter", *deviceInterface);
    vParseParameterSection<uint8_t>(root, "UByteParameter", *deviceInterface);
    vParseParameterSection<int16_t>(root, "WordParameter", *deviceInterface);
    vParseParameterSection<uint16_t>(root, "UWordParameter", *deviceInterface);
    vParseParameterSection<int32_t>(root, "LongParameter", *deviceInterface);
    vParseParameterSection<uint32_t>(root, "ULongParameter", *deviceInterface);
    vParseParameterSection<int64_t>(root, "Long64Parameter", *deviceInterface);
    vParseParameterSection<uint64_t>(root, "ULong64Parameter", *deviceInterface);
    vParseParameterSection<float>(root, "Float32Parameter", *deviceInterface);
    vParseParameterSection<double>(root, "Float64Parameter", *deviceInterface);
    vParseParameterSection<PyxString>(root, "StringParameter", *deviceInterface);
    vParseParameterSection<PyxBlock>(root, "BlockParameter", *deviceInterface);
    vParseIOSection<PyxString>(root, "InPort", *deviceInterface, true);
    vParseIOSection<PyxString>(root, "OutPort", *deviceInterface, false);

    // Literal properties only: a scripted one has nothing to evaluate it here.
    PropertyHolder holder;
    vParsePropertyInstances(root, holder);
    holder.getProperties(deviceInterface->getTypeProperties());
    return deviceInterface.release();
}

template <class T>
void DAParser::vParseParameterSection(const ticpp::Element& root, const std::string& word,
                                      DeviceAbstractionInterface& deviceInterface) const
{
    for (const ticpp::Element* element = root.FirstChildElement(word, false); element != nullptr;
         element = element->NextSiblingElement(word, false)) {
        ParameterElement<T> read(*element, true);
        const bool isSensor = bParseTrueFalseWithDefault(*element, "IsSensor", false);
        readShape(*element, read.shape);
        addDefinition(deviceInterface,
                      std::make_unique<DAParameterDefinition<T>>(
                          composeId(deviceInterface, read.shape.id), read.shape.name,
                          isSensor ? DAParameterBase::FLAG_SENSOR : 0, read.shape.width, read.shape.height,
                          read.shape.widthOption, read.shape.heightOption, read.min, read.max, read.defaultValue));
    }
}

template <class T>
void DAParser::vParseIOSection(const ticpp::Element& root, const std::string& word,
                               DeviceAbstractionInterface& deviceInterface, bool isInput) const
{
    for (const ticpp::Element* element = root.FirstChildElement(word, false); element != nullptr;
         element = element->NextSiblingElement(word, false)) {
        ParameterElement<T> read(*element, false);
        readShape(*element, read.shape);
        if (isInput)
            addDefinition(deviceInterface, read.template make<DAInPortDefinition<T>>(deviceInterface));
        else
            addDefinition(deviceInterface, read.template make<DAOutPortDefinition<T>>(deviceInterface));
    }
}

} // namespace OV2
