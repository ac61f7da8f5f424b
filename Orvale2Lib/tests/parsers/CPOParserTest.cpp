/*
 * Checks how CPOParser reads a class definition, fills a CPOClassInfo record and registers the
 * resulting structure with a process-wide factory. The fixture wraps content in a class with ID
 * 42, parses it and fetches the structure back from the factory, so each successful read also
 * exercises registration. Tests then walk the member tree by index, where typed attributes precede
 * the other members. A failed read registers nothing and reports the places it passed through,
 * from the inside out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "exceptions/OV2Exception.h"
#include "objects/PyxObjectFactory.h"
#include "objects/ScriptedProcessingObjectFactory.h"
#include "objects/VDFactory.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "scripting/ScriptManager.h"
#include "structure/AttributeDefinition.h"
#include "structure/BindingDefinition.h"
#include "structure/DAParameterValueDefinition.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/IfDefinition.h"
#include "structure/LayoutDefinition.h"
#include "structure/MemberGroup.h"
#include "structure/PortDefinition.h"
#include "structure/PyxObjectDefinition.h"
#include "structure/PyxObjectStructure.h"
#include "tests/parsers/XmlTestSupport.h"

namespace OV2 {
namespace {

using testing::endsWith;
using testing::HolderMember;
using testing::messageOf;
using testing::Snippet;

class ClassFileTest : public testing::ClassRegistryTest {
protected:
    // Reads a processing-object class with this content.
    void read(const std::string& content, const std::string& root = "ProcessingObject")
    {
        parser.vParseDefinitionData(info, "<" + root + " Version=\"1\" ClassID=\"42\" ClassName=\"Test\">\n" + content +
                                              "</" + root + ">");
    }
    std::string failure(const std::string& content)
    {
        return messageOf([&] { read(content); });
    }
    // Finds the structure in the object factory, so it works only after a successful read with a
    // ProcessingObject root. A virtual device is registered elsewhere and is not found here.
    const PyxObjectStructure& structure() { return *PyxObjectFactory::getStructuresMap().at(42); }
    // Both a wrong index and a wrong member type throw, so the position and kind of a member are
    // tested along with its values.
    template <class T> const T& memberAt(const StructureMember& parent, size_t index)
    {
        return dynamic_cast<const T&>(*parent.getMembers().at(index));
    }

    CPOParser parser;
    // The same record is passed to each parse of a test, so values left from an earlier class
    // would be visible.
    CPOClassInfo info;
};

TEST_F(ClassFileTest, ClassRegistersWithItsFactoryAndTypedAttributesComeFirst)
{
    // The input is written first but becomes member 1, because typed attributes are read in a pass
    // before the other elements.
    read("<Input Name=\"In\" Type=\"Audio\"/>\n<LongAttribute ID=\"3\" Name=\"A\" Min=\"0\" Max=\"9\" Default=\"1\"/>");
    EXPECT_EQ(42u, info.classId);
    EXPECT_EQ("Test", info.className);
    EXPECT_FALSE(info.isVirtualDevice);
    EXPECT_EQ(42u, PyxObjectFactory::getClassID("Test"));
    ASSERT_EQ(2u, structure().getMembers().size());
    EXPECT_EQ(3u, (memberAt<AttributeDefinitionBase>(structure(), 0).getId()));
    EXPECT_EQ("In", (memberAt<InputDefinition>(structure(), 1).getName()));
    // The class came from a string, so the file part of the place is empty.
    EXPECT_EQ("IN FILE : ", structure().getDebugInfo());

    // The ID and name are the same as above, but the class now goes to the virtual device factory,
    // which is separate from the one for objects.
    read("", "VirtualDevice");
    EXPECT_TRUE(info.isVirtualDevice);
    EXPECT_EQ(42u, VDFactory::getClassID("Test"));
    EXPECT_EQ(1u, VDFactory::getStructuresMap().count(42));
}

TEST_F(ClassFileTest, GroupsTakeTheirKindsDefaults)
{
    // PerChannel gives nothing, so it shows the defaults. PerBand sets each value to something
    // different, so that a start mixed up with a step, or X with Y, would be noticed.
    read("<PerChannel/><PerBand Name=\"B\" NumberScript=\"3\" SVIDStart=\"5\" SVIDStep=\"2\" DAIDStart=\"7\" "
         "DAIDStep=\"3\" ParamIndexStartX=\"1\" ParamIndexStepX=\"4\" ParamIndexStartY=\"2\" ParamIndexStepY=\"6\" "
         "ID=\"9\" Space=\" \" Delimiter=\"-\" Condition=\"x\"/>"
         "<PerSlot/><Loop Name=\"ignored\"><LongAttribute ID=\"1\" Name=\"L\" Min=\"0\" Max=\"1\" Default=\"0\"/>"
         "<Input Name=\"I\" Type=\"\"/></Loop>");
    const auto& channel = memberAt<MemberGroup>(structure(), 0);
    EXPECT_EQ(GroupChannel, channel.getGroupType());
    EXPECT_EQ("Channel", channel.getName());
    EXPECT_EQ("NumChans", channel.getNumberScript());
    EXPECT_EQ(0u, channel.getGroupId());
    // State variable and device abstraction IDs advance by 1 per repetition unless told otherwise,
    // while the parameter indexes below stay put with a step of 0.
    EXPECT_EQ(1u, channel.getSVStep().getDelta());
    EXPECT_EQ(1u, channel.getDAStep().getDelta());
    EXPECT_EQ(0u, channel.getXStep().getDelta());
    EXPECT_EQ(0u, channel.getYStep().getDelta());
    EXPECT_EQ("_", channel.getSpaceString());
    EXPECT_EQ("@ LINE : 2", channel.getDebugInfo());

    const auto& band = memberAt<MemberGroup>(structure(), 1);
    EXPECT_EQ(GroupBand, band.getGroupType());
    EXPECT_EQ("B", band.getName());
    EXPECT_EQ("3", band.getNumberScript());
    EXPECT_EQ(9u, band.getGroupId());
    EXPECT_EQ(5u, band.getSVStep().getStart());
    EXPECT_EQ(2u, band.getSVStep().getDelta());
    EXPECT_EQ(7u, band.getDAStep().getStart());
    EXPECT_EQ(3u, band.getDAStep().getDelta());
    EXPECT_EQ(1u, band.getXStep().getStart());
    EXPECT_EQ(4u, band.getXStep().getDelta());
    EXPECT_EQ(2u, band.getYStep().getStart());
    EXPECT_EQ(6u, band.getYStep().getDelta());
    // A single blank is a real value here and must not be trimmed or taken as missing, which would
    // bring back the default "_".
    EXPECT_EQ(" ", band.getSpaceString());
    EXPECT_EQ("-", band.getDelimiterString());
    EXPECT_EQ("x", band.getCondition());

    EXPECT_EQ("NumSlots", memberAt<MemberGroup>(structure(), 2).getNumberScript());
    const auto& loop = memberAt<MemberGroup>(structure(), 3);
    EXPECT_EQ(GroupNumber, loop.getGroupType());
    // A Loop does not take its name from the XML: the given "ignored" has no effect. It has no
    // default number script either, unlike PerChannel and PerSlot.
    EXPECT_EQ("Loop", loop.getName());
    EXPECT_EQ("", loop.getNumberScript());
    ASSERT_EQ(2u, loop.getMembers().size()); // typed attributes of a loop are its first members
    EXPECT_EQ(1u, (memberAt<AttributeDefinitionBase>(loop, 0).getId()));
    // An empty Type is accepted and gives port type 0, whereas leaving Type out is an error in a
    // later test.
    EXPECT_EQ(0u, (memberAt<InputDefinition>(loop, 1).getPortType()));
}

TEST_F(ClassFileTest, TypedAttributesOutsideTheRootAndLoopsAreNotRead)
{
    // The attributes are well formed, so they are left out because of where they stand. The same
    // kind of element directly in a Loop is read, as the previous test shows.
    read("<PerChannel><LongAttribute ID=\"1\" Name=\"L\" Min=\"0\" Max=\"1\" Default=\"0\"/></PerChannel>"
         "<If><LongAttribute ID=\"2\" Name=\"L\" Min=\"0\" Max=\"1\" Default=\"0\"/></If>"
         "<Layout Type=\"Auto\"><LongAttribute ID=\"3\" Name=\"L\" Min=\"0\" Max=\"1\" Default=\"0\"/></Layout>");
    // The three containers themselves are kept, each one empty.
    ASSERT_EQ(3u, structure().getMembers().size());
    for (const auto& group : structure().getMembers())
        EXPECT_TRUE(group->getMembers().empty());
    EXPECT_EQ(LayoutAuto, memberAt<LayoutDefinition>(structure(), 2).getType());
}

TEST_F(ClassFileTest, PortTypesFollowTheirTable)
{
    const struct {
        const char* text;
        // The named types are single bits, so they can be combined and tested as a mask, and Any
        // has all 32 bits set.
        uint32_t code;
    } cases[] = {{"", 0}, {"Audio", 1}, {"Logic", 2}, {"Signal Name", 4}, {"Response", 8}, {"Any", 0xFFFFFFFF}};
    for (const auto& c : cases) {
        // Starts at a value that is in no row, so a call that leaves the output untouched is
        // caught, above all for the empty text, which must write 0.
        uint32_t code = 77;
        CPOParser::vParsePortType(c.text, code);
        EXPECT_EQ(c.code, code) << c.text;
    }
    uint32_t code = 77;
    // Names are matched with their case, so "audio" is not "Audio".
    EXPECT_EQ("Unknown port type: audio", messageOf([&] { CPOParser::vParsePortType("audio", code); }));
}

TEST_F(ClassFileTest, ElementErrorsCarryTheirPlaceAndNothingIsRegistered)
{
    const struct {
        const char* content;
        const char* message;
    } cases[] = {
        {"<Output Name=\"O\" Type=\"audio\"/>", "Unknown port type: audio\n@ LINE : 2\n@ LINE : 1\n@ LINE : 1"},
        {"<Layout Type=\"auto\"/>", "Unknown layout type: auto\n@ LINE : 1\n@ LINE : 1"},
        {"<If><Input Name=\"I\"/></If>", "\n@ LINE : 2\n@ LINE : 1\n@ LINE : 1"},
        {"<DeviceAbstraction Name=\"d\" ID=\"1\" Type=\"x\"/>", "\n@ LINE : 2\n@ LINE : 1\n@ LINE : 1"},
        {"<DeviceAbstraction Name=\"d\" ID=\"1\"/>", "TypeName"},
        {"<OnSvChangeScript/>", "\n@ LINE : 1\n@ LINE : 1"},
        {"<LongParameterValue DeviceAbstraction=\"d\" Parameter=\"p\">abc</LongParameterValue>", "abc"},
    };
    for (const auto& c : cases) {
        const std::string message = failure(c.content);
        EXPECT_NE(std::string::npos, message.find(c.message)) << c.content << "\n" << message;
        EXPECT_TRUE(endsWith(message, "@ LINE : 1")) << message;
        // The class is registered only once its whole content has been read, so an error at any
        // depth leaves the factory without ID 42.
        EXPECT_EQ(0u, PyxObjectFactory::getStructuresMap().count(42)) << c.content;
    }
}

TEST_F(ClassFileTest, VersionOtherThanOneIsRefused)
{
    // Both neighbours of 1 are refused. The message ends in its own line break, so a blank line
    // separates it from the place.
    for (const std::string version : {"0", "2"}) {
        const std::string message = messageOf([&] {
            parser.vParseDefinitionData(info, "<ProcessingObject Version=\"" + version +
                                                  "\" ClassID=\"1\" ClassName=\"n\"/>");
        });
        EXPECT_EQ("PO xml version mismatch, provided: " + version + " expected: 1\n\n@ LINE : 1", message);
    }
    // Version has no default: leaving it out is an error that names the attribute.
    EXPECT_NE(std::string::npos, messageOf([&] {
                                     parser.vParseDefinitionData(info,
                                                                 "<ProcessingObject ClassID=\"1\" ClassName=\"n\"/>");
                                 }).find("Version"));
    EXPECT_THROW(parser.vParseDefinitionData(info, "<Other/>"), OV2Exception);
    // Text that is not complete XML must also arrive as an OV2Exception, so callers need to catch
    // only one type.
    EXPECT_THROW(parser.vParseDefinitionData(info, "<ProcessingObject"), OV2Exception);
}

TEST_F(ClassFileTest, UnknownWordsAreSkippedWithEverythingBelowThem)
{
    // The type "bogus" would raise an error if Inputs were looked into, so a clean read shows that
    // the element is skipped whole, with J inside it. Only K remains.
    read("<Inputs Name=\"I\" Type=\"bogus\"><Input Name=\"J\" Type=\"Audio\"/></Inputs><!-- note -->"
         "<Input Name=\"K\" Type=\"Audio\"/>");
    ASSERT_EQ(1u, structure().getMembers().size());
    EXPECT_EQ("K", (memberAt<InputDefinition>(structure(), 0).getName()));
}

TEST_F(ClassFileTest, PortsHoldTheirPropertiesAndContent)
{
    // The property and the state variable are both children of the port, but only the state
    // variable becomes a member. The property is kept by name, so the member count is 1.
    read("<Output Name=\"O\" Type=\"Logic\" Condition=\"c\"><Property Name=\"p\">v</Property>"
         "<LongStateVariable ID=\"1\" Name=\"n\" ClassName=\"LONG\" Default=\"0\"/></Output>");
    const auto& port = memberAt<OutputDefinition>(structure(), 0);
    EXPECT_EQ(2u, port.getPortType());
    EXPECT_EQ("c", port.getCondition());
    EXPECT_EQ("v", port.getProperty("p", PyxValue()).get<PyxString>());
    EXPECT_EQ(1u, port.getMembers().size());
}

TEST_F(ClassFileTest, BindingsAndLayoutElementsAreRead)
{
    // The five layout children keep their document order, which the indexes below rely on. The
    // offsets are all different, so swapped input and output ports would show.
    read("<Binding StateVariable=\"g\" DeviceAbstraction=\"d\" Parameter=\"p\" Script=\"sv*2\"/>"
         "<Layout Type=\"Single Path\"><FromInput Name=\"In\" Type=\"Audio\"/>"
         "<LayoutDA Name=\"d\" InPort=\"i\" OutPort=\"o\" InPortOffset=\"1\" OutPortOffset=\"2\" Condition=\"k\"/>"
         "<FromDA Name=\"e\" OutPort=\"o2\"/><ToDA Name=\"f\" InPort=\"i2\" InPortOffset=\"3\"/>"
         "<ToOutput Name=\"Out\" Type=\"Any\"/></Layout>");
    const auto& binding = memberAt<BindingDefinition>(structure(), 0);
    EXPECT_EQ("g", binding.getSVName());
    EXPECT_EQ("sv*2", binding.getScript());
    const auto& layout = memberAt<LayoutDefinition>(structure(), 1);
    ASSERT_EQ(5u, layout.getMembers().size());
    EXPECT_EQ(1u, (memberAt<FromInputDefinition>(layout, 0).getPortType()));
    const auto& da = memberAt<LayoutDADefinition>(layout, 1);
    EXPECT_EQ("o", da.getOutPortName());
    EXPECT_EQ(2u, da.getOutPortOffset());
    EXPECT_EQ("k", da.getCondition());
    EXPECT_EQ("o2", (memberAt<FromDADefinition>(layout, 2).getOutPortName()));
    EXPECT_EQ(3u, (memberAt<ToDADefinition>(layout, 3).getInPortOffset()));
    EXPECT_EQ(0xFFFFFFFFu, (memberAt<ToOutputDefinition>(layout, 4).getPortType()));

    // The element is handed to the layout reader directly, without a class around it, so the
    // message carries no places. An unknown word is an error in a layout, although it is skipped
    // at the top level of a class.
    HolderMember holder;
    EXPECT_EQ("Unrecognised layout section: \"Elsewhere\"",
              messageOf([&] { parser.vParseLayoutElement(Snippet("<Elsewhere Name=\"x\"/>").root(), holder); }));
}

TEST_F(ClassFileTest, DeviceAbstractionsAndReferences)
{
    // The three elements cover the choice of form: Reference wins over ReferenceScript when both
    // are given, ReferenceScript alone makes a scripted reference, and with neither the result is
    // a plain definition.
    read("<DeviceAbstraction Name=\"a\" ID=\"1\" Type=\"5\" Reference=\"r\" ReferenceScript=\"s\"/>"
         "<DeviceAbstraction Name=\"b\" ID=\"2\" TypeName=\"T\" ReferenceScript=\"s\"/>"
         "<DeviceAbstraction Name=\"c\" ID=\"3\" Type=\"0\" TypeName=\"ignored\" Condition=\"k\">"
         "<LongProperty Name=\"n\">4</LongProperty></DeviceAbstraction>");
    const auto& a = memberAt<DAReferenceDefinition>(structure(), 0);
    EXPECT_EQ("r", a.getReference());
    EXPECT_FALSE(a.isScript());
    EXPECT_EQ(5u, a.getType());
    const auto& b = memberAt<DAReferenceDefinition>(structure(), 1);
    EXPECT_EQ("s", b.getReference());
    EXPECT_TRUE(b.isScript());
    EXPECT_EQ("T", b.getTypeName());
    const auto& c = memberAt<DeviceAbstractionDefinition>(structure(), 2);
    EXPECT_EQ(DeviceAbstractionDefinition::MEMBER_TYPE, c.getMemberType());
    // Type 0 counts as given. What matters is whether the attribute is there, not whether its
    // value is zero, so TypeName is not used.
    EXPECT_EQ(0u, c.getType());
    EXPECT_EQ("", c.getTypeName()); // TypeName is read only without Type
    EXPECT_EQ("k", c.getCondition());
    EXPECT_EQ("@ LINE : 2", c.getDebugInfo());
    EXPECT_EQ(4, c.getProperty("n", PyxValue()).get<int32_t>());
}

TEST_F(ClassFileTest, ParameterValuesOfEveryForm)
{
    // The last element has a script and the text "abc", which is no number. Without a script the
    // same text is refused in the error test above, so a script must keep the text from being read
    // as a value.
    read("<UByteParameterValue DeviceAbstraction=\"d\" Parameter=\"p\" IndexX=\"2\" IndexY=\"1\">200"
         "</UByteParameterValue><ParameterValue DeviceAbstraction=\"d\" Parameter=\"s\">a b</ParameterValue>"
         "<StringParameterValue DeviceAbstraction=\"d\" Parameter=\"s\">a b</StringParameterValue>"
         "<LongParameterValue DeviceAbstraction=\"d\" Parameter=\"q\" Script=\"1+1\" Condition=\"c\">abc"
         "</LongParameterValue>");
    const auto& byte = memberAt<DAParameterValueDefinition<uint8_t>>(structure(), 0);
    EXPECT_EQ(200, byte.getValue());
    // IndexX is the column and IndexY the row. They differ here so that a swap is noticed.
    EXPECT_EQ(2u, byte.getIndex().column);
    EXPECT_EQ(1u, byte.getIndex().row);
    EXPECT_EQ("a b", (memberAt<DAParameterValueDefinition<PyxString>>(structure(), 1).getValue()));
    // The word without a type gives the same string definition as the one with String.
    EXPECT_EQ("a b", (memberAt<DAParameterValueDefinition<PyxString>>(structure(), 2).getValue()));
    const auto& scripted = memberAt<DAParameterValueDefinition<int32_t>>(structure(), 3);
    EXPECT_TRUE(scripted.hasScript());
    EXPECT_EQ("1+1", scripted.getScript());
    EXPECT_EQ("c", scripted.getCondition());
}

TEST_F(ClassFileTest, ChildObjectsKeepSixteenBitClassIds)
{
    // Must come before the read, because a child that names its class has the name looked up while
    // it is parsed.
    PyxObjectFactory::addStructure(77, "Meter", PyxObjectStructure());
    // The child's input has a type that would be refused if it were read, so success shows that
    // the content of a child object is left alone.
    read("<ProcessingObject ClassID=\"65535\" Name=\"a\" ID=\"1\"><Input Name=\"x\" Type=\"bad\"/>"
         "</ProcessingObject><ProcessingObject ClassName=\"Meter\" Name=\"b\" ID=\"2\"/>");
    const auto& first = memberAt<PyxObjectDefinition>(structure(), 0);
    EXPECT_EQ(65535u, first.getClassID());
    EXPECT_EQ("a", first.getName());
    EXPECT_TRUE(first.getMembers().empty()); // children of the element are not read
    EXPECT_EQ("@ LINE : 2", first.getDebugInfo());
    EXPECT_EQ(77u, (memberAt<PyxObjectDefinition>(structure(), 1).getClassID()));

    const struct {
        const char* element;
        const char* part;
    } cases[] = {
        {"<ProcessingObject ClassID=\"70000\" Name=\"a\" ID=\"1\"/>", "70000"},
        {"<ProcessingObject ClassID=\"65536\" Name=\"a\" ID=\"1\"/>", "65536"},
        {"<ProcessingObject ClassID=\"5\" Name=\"a\"/>", "\"ID\""},
        {"<ProcessingObject ClassName=\"Nope\" Name=\"a\" ID=\"1\"/>", "Nope"},
    };
    // The first read registered class 42. It is removed so that the count of 0 in the loop says
    // something about the failed reads.
    PyxObjectFactory::removeStructure(42);
    for (const auto& c : cases) {
        const std::string message = failure(c.element);
        EXPECT_NE(std::string::npos, message.find(c.part)) << message;
        EXPECT_NE(std::string::npos, message.find("\n@ LINE : 2\n@ LINE : 1\n@ LINE : 1")) << message;
        EXPECT_EQ(0u, PyxObjectFactory::getStructuresMap().count(42)) << c.element;
    }
}

TEST_F(ClassFileTest, OnSvChangeScriptGoesToTheScriptedClassRegistry)
{
    // The script manager is started before a class with a script is read, and shut down after that
    // script has been removed.
    ScriptManager::getScriptManager()->startup();
    ScriptedProcessingObjectFactory& scripted = ScriptedProcessingObjectFactory::getDefaultFactory();
    // Only the first of the two script elements counts.
    read("<OnSvChangeScript>function(self, sv) end</OnSvChangeScript><OnSvChangeScript>ignored</OnSvChangeScript>");
    EXPECT_EQ("function(self, sv) end", info.onSvChangeScript);
    EXPECT_EQ("", info.initScript);
    EXPECT_NE(nullptr, scripted.findScript(42));
    // A class with a script is created by the scripted factory, so its entry in the creators map
    // must be that very object.
    EXPECT_EQ(&scripted, PyxObjectFactory::getCreatorsMap().at(42));

    // The next class read into the same record has no script of its own.
    parser.vParseDefinitionData(info, "<VirtualDevice Version=\"1\" ClassID=\"43\" ClassName=\"V\"/>");
    // The record is reset for each class. Otherwise the script of class 42 would appear to belong
    // to class 43.
    EXPECT_EQ("", info.onSvChangeScript);
    EXPECT_EQ(nullptr, scripted.findScript(43));
    // This factory is shared by the whole process, so the script must not stay behind for other
    // tests.
    scripted.removeScript(42);
    ScriptManager::getScriptManager()->shutdown();

    // An empty script element is refused and not treated as a class without a script.
    EXPECT_NE(std::string::npos, failure("<OnSvChangeScript/>").find("\n@ LINE : 1\n@ LINE : 1"));
}

TEST_F(ClassFileTest, FileFormAddsTheFileAndTurnsLoadErrorsIntoFrameworkErrors)
{
    const std::string missing = std::string(PELKO_TEST_DATA_DIR) + "/design/PO/NoSuchFile.xml";
    // Load errors of a class file arrive as OV2Exception, unlike those of a design file, which
    // keep the XML library's type.
    EXPECT_THROW(parser.vParseDefinitionFile(info, missing), OV2Exception);
    const std::string path = std::string(PELKO_TEST_DATA_DIR) + "/design/PO/TestRouter.xml";
    parser.vParseDefinitionFile(info, path);
    // The class ID comes from the file's own content, so the structure is looked up under 3002 and
    // not under the fixture's 42.
    EXPECT_EQ(3002u, info.classId);
    EXPECT_EQ("IN FILE : " + path, PyxObjectFactory::getStructuresMap().at(3002)->getDebugInfo());
}

} // namespace
} // namespace OV2
