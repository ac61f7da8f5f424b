// The design file's device and the shipped default configuration string.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/productdata/ProductDataSupport.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace productdata {
namespace {

unsigned number(const ticpp::Element& element, const std::string& name)
{
    unsigned value = 0;
    element.GetAttribute(name, &value);
    return value;
}

std::string property(const ticpp::Element& element, const std::string& name)
{
    for (const ticpp::Element* child = element.FirstChildElement("Property", false); child != nullptr;
         child = child->NextSiblingElement("Property", false))
        if (child->GetAttribute("Name") == name)
            return child->GetText();
    return "<absent>";
}

class ProductDesign : public ::testing::Test {
protected:
    void SetUp() override { design.LoadFile(); }

    const ticpp::Element& root() const { return *design.FirstChildElement("Design"); }

    const ticpp::Element* vdClass(unsigned classId) const
    {
        for (const ticpp::Element* element = root().FirstChildElement("VirtualDevice", false); element != nullptr;
             element = element->NextSiblingElement("VirtualDevice", false))
            if (number(*element, "ClassID") == classId)
                return element;
        return nullptr;
    }

    ticpp::Document design{designPath()};
};

// Node, preset chain and preset store, with the names and ids that the
// wizard, the preset store and the controller find them by.
TEST_F(ProductDesign, DeviceHoldsNodeChainAndStore)
{
    const ticpp::Element* device = root().FirstChildElement("Device");
    struct Object {
        unsigned vd;
        unsigned id;
        unsigned classId;
        std::string name;
        std::string stored; // the choices' Stored property
    };
    const std::vector<Object> objects = {{0, 1, 1732, "Wizard", "<absent>"},
                                         {0, 2, 1731, "SetupWizardCurrentChoices", "No"},
                                         {0, 3, 1731, "SetupWizardStoredChoices", "Yes"},
                                         {2, 1, 1710, "Presets", "<absent>"}};
    std::map<unsigned, const ticpp::Element*> vds;
    for (const ticpp::Element* vd = device->FirstChildElement("VirtualDeviceInstance", false); vd != nullptr;
         vd = vd->NextSiblingElement("VirtualDeviceInstance", false))
        EXPECT_TRUE(vds.emplace(number(*vd, "ID"), vd).second);
    ASSERT_EQ(vds.size(), 3u);
    EXPECT_EQ(number(*vds[0], "ClassID"), 1100u);
    EXPECT_EQ(number(*vds[1], "ClassID"), 1101u);
    EXPECT_EQ(vds[1]->GetAttribute("Name"), "Preset");
    EXPECT_EQ(vds[2]->GetAttribute("Name"), "Storage");
    // The DSP compile reads the path from the chain's own instance; the node
    // and the store have no DSP blocks.
    EXPECT_EQ(property(*vds[1], "OpenArchitecturePath"), "OA");
    EXPECT_EQ(property(*vds[0], "OpenArchitecturePath"), "<absent>");
    EXPECT_EQ(property(*vds[2], "OpenArchitecturePath"), "<absent>");
    for (const Object& expected : objects) {
        SCOPED_TRACE(expected.name);
        const ticpp::Element* found = nullptr;
        for (const ticpp::Element* object = vds[expected.vd]->FirstChildElement("ProcessingObjectInstance", false);
             object != nullptr; object = object->NextSiblingElement("ProcessingObjectInstance", false))
            if (object->GetAttribute("Name") == expected.name)
                found = object;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(number(*found, "ID"), expected.id);
        EXPECT_EQ(number(*found, "ClassID"), expected.classId);
        EXPECT_EQ(property(*found, "Stored"), expected.stored);
    }
    // Every VD class the device uses is defined here, the storage VD's class
    // included; none collides with an object class.
    for (const auto& vd : vds) {
        const ticpp::Element* definition = vdClass(number(*vd.second, "ClassID"));
        ASSERT_NE(definition, nullptr) << vd.first;
        for (const ClassFile& file : classFiles())
            EXPECT_NE(number(*definition, "ClassID"), file.classId);
    }
}

// The chain VD: line left, line right and microphone in; Out1..Out6 out,
// all audio ports (the wizard wires them by index and by these names).
TEST_F(ProductDesign, ChainVDPorts)
{
    const ticpp::Element* chain = vdClass(1101);
    ASSERT_NE(chain, nullptr);
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    for (const ticpp::Element* port = chain->FirstChildElement(false); port != nullptr;
         port = port->NextSiblingElement(false)) {
        if (port->Value() != "Input" && port->Value() != "Output")
            continue;
        EXPECT_EQ(port->GetAttribute("Type"), "Audio");
        (port->Value() == "Input" ? inputs : outputs).push_back(port->GetAttribute("Name"));
    }
    EXPECT_GE(inputs.size(), 3u);
    EXPECT_EQ(outputs, (std::vector<std::string>{"Out1", "Out2", "Out3", "Out4", "Out5", "Out6"}));
}

std::vector<std::string> fields(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream split(text);
    for (std::string field; std::getline(split, field, ',');)
        out.push_back(field);
    return out;
}

std::string defaultConfigString()
{
    ticpp::Document wizard(poPath("vellWizard.xml"));
    wizard.LoadFile();
    std::string text;
    forEachElement(*wizard.FirstChildElement("ProcessingObject"), [&](const ticpp::Element& element) {
        if (element.Value() == "StringStateVariable" && element.GetAttribute("Name") == "LoadedConfigString")
            text = element.GetAttribute("Default");
    });
    return text;
}

// The presets made at the first start carry this string: it must build the
// whole user chain with every structural property written out, since the
// codec's own defaults (6 PEQ bands, a 2-in 3-out mixer, and the controller's
// and the model's differing guesses for a missing crossover) are not the
// product's.
TEST(ProductConfigString, DefaultStatesEveryStructuralProperty)
{
    const std::string text = defaultConfigString();
    ASSERT_FALSE(text.empty());
    const std::vector<std::string> f = fields(text);
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[0], "PRESET");
    const std::map<std::string, std::vector<std::string>> structural = {
        {"TarvoxGEQ", {"NumChans"}},
        {"TarvoxCompressor", {"NumChans"}},
        {"TarvoxLimiter", {"NumChans"}},
        {"TarvoxDelay", {"MaxDelay", "NumChans"}},
        {"TarvoxPEQ", {"NumBands", "NumChans", "PEQType"}},
        {"TarvoxPelkoTunoraPEQ", {"NumBands", "NumChans"}},
        {"TarvoxCrossover", {"MonoSub", "NumBands", "NumSlots"}},
        {"TarvoxMixer", {"NumInputs", "NumOutputs"}},
        {"TarvoxFenrix", {"NumChans"}},
        {"TarvoxSubHarmonicSynth", {"NumChans"}}};
    const std::set<std::string> keywords = {"NumChans", "NumSlots",  "NumBands",   "PEQType",
                                            "MonoSub",  "NumInputs", "NumOutputs", "MaxDelay"};
    std::map<std::string, std::map<std::string, std::string>> objects;
    for (size_t k = 0; k < f.size(); ++k) {
        EXPECT_FALSE(f[k].empty()) << k;
        EXPECT_FALSE(!f[k].empty() && std::isspace(static_cast<unsigned char>(f[k][0]))) << f[k];
        if (f[k] != "CLASS" || k + 2 >= f.size())
            continue;
        auto& properties = objects[f[k + 2]];
        properties["class"] = f[k + 1];
        for (size_t p = k + 3; p + 1 < f.size() && keywords.count(f[p]) != 0; p += 2)
            properties[f[p]] = f[p + 1];
    }
    for (const auto& object : objects) {
        const auto need = structural.find(object.second.at("class"));
        if (need == structural.end())
            continue;
        for (const std::string& key : need->second)
            EXPECT_EQ(object.second.count(key), 1u) << object.first << " " << key;
    }
    ASSERT_EQ(objects.count("Crossover"), 1u);
    EXPECT_EQ(objects["Crossover"]["NumBands"], "3");
    EXPECT_EQ(objects["Crossover"]["MonoSub"], "0");
    for (const char* peq : {"High Outputs PEQ", "Mid Outputs PEQ", "Low Outputs PEQ", "RoomEQ"})
        EXPECT_EQ(objects[peq]["NumBands"], "8") << peq;
    EXPECT_EQ(objects["StereoMixer"]["NumInputs"], "3");
    EXPECT_EQ(objects["StereoMixer"]["NumOutputs"], "2");
    for (const char* name :
         {"RTA", "SignalGenerator", "InputMeters", "StereoGEQ", "Fenrix", "SubharmonicSynth", "Compressor",
          "Back Line Delay", "High Outputs Limiter", "Mid Outputs Limiter", "Low Outputs Limiter", "High Outputs Delay",
          "Mid Outputs Delay", "Low Outputs Delay", "OutputGains", "OutputMeters"})
        EXPECT_EQ(objects.count(name), 1u) << name;
}

} // namespace
} // namespace productdata
} // namespace OV2
