/*
 * Checks how CSVParser turns the children of a state variable element, and binding and attribute
 * value elements read on their own, into structure members. The fixture feeds XML text to the
 * parser and collects the results in one parent that outlives a failed read, so a test can count
 * what was appended before the error. Enumerations and scripted attribute values end up inside the
 * definition, while bindings become its siblings in the parent, and the assertions follow that
 * split. The last test uses no XML and sends two created members through a memory stream and back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "exceptions/Exceptions.h"
#include "parsers/CSVParser.h"
#include "parsers/ParsedDefinitions.h"
#include "statevars/SVDefinition.h"
#include "streams/PyxMemoryStream.h"
#include "structure/AttributeValueDefinition.h"
#include "structure/BindingDefinition.h"
#include "structure/EnumDefinition.h"
#include "tests/parsers/XmlTestSupport.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

using testing::HolderMember;
using testing::messageOf;
using testing::Snippet;

// An index past the end throws from at(), and a member of another kind makes the cast give null,
// so either mistake ends as an exception and not as a null dereference. The returned reference
// points into the parent and must not outlive it.
const BindingDefinition& bindingAt(const StructureMember& parent, size_t index)
{
    const auto* binding = dynamic_cast<const BindingDefinition*>(parent.getMembers().at(index).get());
    if (binding == nullptr)
        throw std::runtime_error("no binding there");
    return *binding;
}

// gtest builds a new fixture for each test, so a test starts with an empty parent, but several
// reads within one test add up in it.
class SVChildrenTest : public testing::LawRegistryTest {
protected:
    void read(const std::string& xml)
    {
        // The snippet is gone when this method returns, so what the tests look at afterwards is
        // the parsed member and no longer the XML.
        const Snippet snippet(xml);
        CSVParser::vParseStateVariableElement(snippet.root(), parent);
    }
    HolderMember parent;
};

TEST_F(SVChildrenTest, EnumsPropertiesAttributeValuesAndBindingsInDocumentOrder)
{
    read("<LongStateVariable ID=\"2\" Name=\"Mode\" ClassID=\"1504\" Min=\"0\" Max=\"2\" Default=\"0\" "
         "Condition=\"ch &gt; 1\">\n"
         "  <Enum>Off</Enum>\n"
         "  <Binding StateVariable=\"Other\" DeviceAbstraction=\"Mixer\" Parameter=\"Mode\"/>\n"
         "  <Enum>On</Enum>\n"
         "  <AttributeValue Name=\"Max\" Script=\"count - 1\"/>\n"
         "  <AttributeValue Name=\"Min\"/>\n"
         "  <LongProperty Name=\"Width\">3</LongProperty>\n"
         "  <Misspelt>ignored</Misspelt>\n"
         "  <Enum>Auto</Enum>\n"
         "  <Binding Param=\"Gate\"/>\n"
         "</LongStateVariable>");
    ASSERT_EQ(parent.getMembers().size(), 3u); // the definition, then its two bindings
    const auto& sv = dynamic_cast<const SVDefinition<int32_t>&>(*parent.getMembers()[0]);
    EXPECT_EQ(sv.getCondition(), "ch > 1");
    EXPECT_EQ(sv.getDebugInfo(), "@ LINE : 1");
    EXPECT_TRUE(sv.getProperty("Width", PyxValue()) == PyxValue(int32_t(3)));

    // Children of the definition: enumerations (literal, each with its own
    // line) and the scripted attribute value, in document order.
    const auto& children = sv.getMembers();
    // Of the nine child elements four become children of the definition: three enumerations and
    // the attribute value with a script. The attribute value without Script and the unknown
    // element leave nothing behind, the property is reached through getProperty, and the two
    // bindings are in the parent.
    ASSERT_EQ(children.size(), 4u);
    const struct {
        const char* text;
        const char* line;
    } enums[] = {{"Off", "@ LINE : 2"}, {"On", "@ LINE : 4"}, {"Auto", "@ LINE : 9"}};
    const size_t enumSlots[] = {0, 1, 3};
    for (size_t i = 0; i < 3; ++i) {
        const auto* entry = dynamic_cast<const EnumDefinition*>(children[enumSlots[i]].get());
        // ASSERT ends the test before the null pointer would be used, and the streamed index tells
        // which enumeration failed.
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->getText(), enums[i].text);
        EXPECT_FALSE(entry->isScript());
        EXPECT_EQ(entry->getDebugInfo(), enums[i].line);
        EXPECT_EQ(entry->getMemberType(), 16u);
    }
    const auto* attributeValue = dynamic_cast<const AttributeValueDefinition*>(children[2].get());
    ASSERT_NE(attributeValue, nullptr);
    EXPECT_EQ(attributeValue->getName(), "Max");
    EXPECT_EQ(attributeValue->getScript(), "count - 1");

    // Bindings go to the parent after the definition and bind the enclosing SV.
    const BindingDefinition& first = bindingAt(parent, 1);
    // The element says StateVariable="Other", but inside a state variable the name of the
    // enclosing one wins.
    EXPECT_EQ(first.getSVName(), "Mode");
    EXPECT_EQ(first.getDAName(), "Mixer");
    EXPECT_EQ(first.getParameter(), "Mode");
    EXPECT_EQ(first.getDebugInfo(), "@ LINE : 3");
    const BindingDefinition& second = bindingAt(parent, 2);
    // In the short form the value of Param becomes the device abstraction name, and the parameter
    // gets the fixed name p_param.
    EXPECT_EQ(second.getDAName(), "Gate");
    EXPECT_EQ(second.getParameter(), "p_param");
    EXPECT_EQ(second.getMemberType(), 7u);
}

// Covers four child failures in a row on the same parent, so the expected member counts build on
// one another: 2 after the first, then 3 after the second and still 3 after the third.
TEST_F(SVChildrenTest, ChildErrorsCarryTheSVLineAndKeepWhatCameBefore)
{
    const std::string message = messageOf([&] {
        read("<LongStateVariable ID=\"2\" Name=\"Mode\" ClassID=\"1504\" Default=\"0\">\n"
             "  <Binding Param=\"A\"/>\n"
             "  <Binding DeviceAbstraction=\"B\"/>\n"
             "  <Binding Param=\"C\"/>\n"
             "</LongStateVariable>");
    });
    EXPECT_NE(message.find("\"Parameter\""), std::string::npos) << message;
    EXPECT_TRUE(testing::endsWith(message, "\n@ LINE : 1")) << message;
    ASSERT_EQ(parent.getMembers().size(), 2u); // the definition and the first binding
    EXPECT_EQ(bindingAt(parent, 1).getDAName(), "A");

    const std::string emptyEnum = messageOf([&] {
        read("<LongStateVariable ID=\"3\" Name=\"E\" ClassID=\"1504\" Default=\"0\">\n<Enum/></LongStateVariable>");
    });
    EXPECT_NE(emptyEnum.find("\"Enum\" at line 2"), std::string::npos) << emptyEnum;
    EXPECT_TRUE(testing::endsWith(emptyEnum, "\n@ LINE : 1")) << emptyEnum;
    EXPECT_EQ(parent.getMembers().size(), 3u); // children fail after the definition was appended
    // 256 is one more than an unsigned byte can hold. Properties are thus read before the
    // definition is appended, unlike the enumerations and bindings above.
    const std::string badProperty = messageOf([&] {
        read("<LongStateVariable ID=\"4\" Name=\"P\" ClassID=\"1504\" Default=\"0\">\n"
             "<UByteProperty Name=\"x\">256</UByteProperty></LongStateVariable>");
    });
    EXPECT_NE(badProperty.find("\"256\""), std::string::npos) << badProperty;
    EXPECT_EQ(parent.getMembers().size(), 3u); // a failing property stops the definition being appended
    // The script is present here, so it is the missing Name alone that causes the refusal.
    const std::string unnamed = messageOf([&] {
        read("<LongStateVariable ID=\"5\" Name=\"V\" ClassID=\"1504\" Default=\"0\"><AttributeValue Script=\"1\"/>"
             "</LongStateVariable>");
    });
    EXPECT_NE(unnamed.find("\"Name\""), std::string::npos) << unnamed;
}

// The third argument of vParseSVBinding decides where the state variable name comes from: an empty
// string means the element must carry StateVariable itself, any other text replaces that
// attribute.
TEST(SVBindingTest, BindingElementForms)
{
    // givenSV is the third argument of the call, and the fields after it are what the binding must
    // report.
    struct Case {
        const char* name;
        const char* xml;
        const char* givenSV;
        const char* sv;
        const char* da;
        const char* parameter;
        uint32_t column;
        uint32_t row;
        bool rawCopy;
        bool onChange;
        const char* script;
        const char* condition;
    };
    // The first row gives both Parameter and Param, and with DeviceAbstraction present the long
    // form is used and "Unused" is dropped. IndexX="2" becomes column 2 and IndexY="1" row 1. The
    // second row shows the values for what is left out: index 0, 0 and empty texts, with an empty
    // RawCopy read as false.
    const Case cases[] = {
        {"standalone, full form",
         "<Binding StateVariable=\"Gain\" DeviceAbstraction=\"Amp\" Parameter=\"Level\" Param=\"Unused\" IndexX=\"2\" "
         "IndexY=\"1\" RawCopy=\"true\" OnChange=\"false\" Script=\"v*2\" Condition=\"on\"/>",
         "", "Gain", "Amp", "Level", 2, 1, true, false, "v*2", "on"},
        {"inside an SV, short form",
         "<Binding StateVariable=\"Ignored\" Param=\"Gate\" RawCopy=\"\" OnChange=\"true\"/>", "Outer", "Outer", "Gate",
         "p_param", 0, 0, false, true, "", ""},
    };
    for (const Case& c : cases) {
        const Snippet xml(c.xml);
        // A new holder for each case keeps the binding under test at index 0.
        HolderMember member;
        CSVParser::vParseSVBinding(xml.root(), member, c.givenSV);
        const BindingDefinition& b = bindingAt(member, 0);
        EXPECT_EQ(b.getSVName(), c.sv) << c.name;
        EXPECT_EQ(b.getDAName(), c.da) << c.name;
        EXPECT_EQ(b.getParameter(), c.parameter) << c.name;
        EXPECT_EQ(b.getIndex().column, c.column) << c.name;
        EXPECT_EQ(b.getIndex().row, c.row) << c.name;
        EXPECT_EQ(b.getRawCopy(), c.rawCopy) << c.name;
        EXPECT_EQ(b.getOnChange(), c.onChange) << c.name;
        EXPECT_EQ(b.getScript(), c.script) << c.name;
        EXPECT_EQ(b.getCondition(), c.condition) << c.name;
        EXPECT_EQ(b.getDebugInfo(), "@ LINE : 1") << c.name;
    }

    struct Bad {
        const char* xml;
        const char* expected;
    };
    // With neither DeviceAbstraction nor Param the message asks for Param, and with
    // DeviceAbstraction alone it asks for Parameter. The index is unsigned, so "-1" is refused and
    // not wrapped. "yes" is no boolean, whereas the empty RawCopy in the table above is accepted.
    const Bad bad[] = {
        {"<Binding Param=\"A\"/>", "\"StateVariable\""},
        {"<Binding StateVariable=\"s\" DeviceAbstraction=\"A\"/>", "\"Parameter\""},
        {"<Binding StateVariable=\"s\"/>", "\"Param\""},
        {"<Binding StateVariable=\"s\" Param=\"A\" IndexX=\"-1\"/>", "\"-1\""},
        {"<Binding StateVariable=\"s\" Param=\"A\" RawCopy=\"yes\"/>",
         "Invalid boolean statement for xml attribute: RawCopy, value: \"yes\" (should equal \"true\" or "
         "\"false\")\n"},
    };
    for (const Bad& b : bad) {
        const Snippet xml(b.xml);
        HolderMember member;
        // The empty third argument makes StateVariable compulsory, which the first row relies on.
        // A refused binding must leave the holder empty.
        const std::string message = messageOf([&] { CSVParser::vParseSVBinding(xml.root(), member, ""); });
        EXPECT_NE(message.find(b.expected), std::string::npos) << b.xml << " -> " << message;
        EXPECT_TRUE(member.getMembers().empty()) << b.xml;
    }
}

// A missing Script and an empty one are different: the first gives no member and no error, the
// second gives a member whose script is the empty string.
TEST(SVBindingTest, AttributeValueNeedsAScriptToMakeAMember)
{
    const Snippet xml("<S><AttributeValue Name=\"Max\"/><AttributeValue Name=\"Min\" Script=\"\"/></S>");
    HolderMember member;
    const ticpp::Element* first = xml.root().FirstChildElement();
    CSVParser::vParseSVAttributeValue(*first, member);
    EXPECT_TRUE(member.getMembers().empty());
    CSVParser::vParseSVAttributeValue(*first->NextSiblingElement(), member);
    ASSERT_EQ(member.getMembers().size(), 1u);
    const auto& value = dynamic_cast<const AttributeValueDefinition&>(*member.getMembers()[0]);
    EXPECT_EQ(value.getName(), "Min");
    EXPECT_EQ(value.getScript(), "");
}

TEST(ParsedDefinitionsTest, EnumerationsAndBindingsReadBackFromTheirStreamForm)
{
    // What the readers hand over is the real member: its record reads back
    // into the same kind with the same fields.
    PyxMemoryStream stream;
    // The create functions and deserializeMember return raw pointers that the caller owns, so they
    // go straight into unique_ptr.
    std::unique_ptr<StructureMember> entry(createEnumDefinition("Off", false));
    std::unique_ptr<StructureMember> binding(
        createBindingDefinition("sv", "da", "p", true, false, DAParameterIndex(1, 2), "sv * 2"));
    // Both records share one stream and are read back in the order they were written. Swapping the
    // two reads would make the reference casts below throw std::bad_cast.
    StructureMember::serializeMember(stream, *entry);
    StructureMember::serializeMember(stream, *binding);
    std::unique_ptr<StructureMember> entryRead(StructureMember::deserializeMember(stream));
    std::unique_ptr<StructureMember> bindingRead(StructureMember::deserializeMember(stream));
    const auto& e = dynamic_cast<const EnumDefinition&>(*entryRead);
    EXPECT_EQ(e.getText(), "Off");
    EXPECT_FALSE(e.isScript());
    const auto& b = dynamic_cast<const BindingDefinition&>(*bindingRead);
    EXPECT_EQ(b.getSVName(), "sv");
    EXPECT_EQ(b.getDAName(), "da");
    EXPECT_EQ(b.getParameter(), "p");
    // The two flags were created with opposite values, and the index with 1 and 2, so a mix-up of
    // neighbouring fields in the record would show.
    EXPECT_TRUE(b.getRawCopy());
    EXPECT_FALSE(b.getOnChange());
    EXPECT_EQ(b.getIndex(), DAParameterIndex(1, 2));
    EXPECT_EQ(b.getScript(), "sv * 2");
}

} // namespace
} // namespace OV2
