/*
 * Checks how CAttributeParser::vParseAttributes turns typed attribute elements into definitions
 * held by a parent member. The fixture wraps a string of child elements in a root, parses it into
 * one shared holder, and the tests then inspect the holder's members or the text of the error
 * raised. Reading goes type by type and not in document order, so a member's position depends
 * first on its element word. Exact messages and line numbers are part of what is tested, so a line
 * break added to an XML string changes the expected results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "parsers/CAttributeParser.h"
#include "parsers/ParsedDefinitions.h"
#include "structure/AttributeDefinition.h"
#include "structure/EnumDefinition.h"
#include "tests/parsers/XmlTestSupport.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

using testing::HolderMember;
using testing::messageOf;
using testing::Snippet;

class AttributeParserTest : public ::testing::Test {
protected:
    // Definitions are appended to parent, so a second call in the same test adds to what the first
    // one left there.
    void read(const std::string& children)
    {
        const Snippet snippet("<ProcessingObject>" + children + "</ProcessingObject>");
        CAttributeParser::vParseAttributes(snippet.root(), parent);
    }
    // Returns the message of the error that read raises. Whatever was added to parent before the
    // error stays there for the test to look at.
    std::string failure(const std::string& children)
    {
        return messageOf([&] { read(children); });
    }
    // The cast is to a reference, so a member of another kind throws std::bad_cast and fails the
    // test at once instead of yielding a null pointer to check.
    const AttributeDefinitionBase& at(size_t index) const
    {
        return dynamic_cast<const AttributeDefinitionBase&>(*parent.getMembers().at(index));
    }

    // Google Test builds a new fixture for each test, so this starts empty in each one.
    HolderMember parent;
};

TEST_F(AttributeParserTest, LongAttributeGivesItsDefinition)
{
    read("\n<LongAttribute ID=\"3\" Name=\"Gain\" Min=\"0\" Max=\"10\" Default=\"5\"/>");
    ASSERT_EQ(parent.getMembers().size(), 1u);
    // The cast is itself a check: a Long attribute must be held as int32_t, and any other value
    // type would throw here.
    const auto& definition = dynamic_cast<const AttributeDefinition<int32_t>&>(at(0));
    EXPECT_EQ(definition.getId(), 3);
    EXPECT_EQ(definition.getName(), "Gain");
    EXPECT_EQ(definition.getMin(), 0);
    EXPECT_EQ(definition.getMax(), 10);
    EXPECT_EQ(definition.getDefault(), 5);
    EXPECT_EQ(definition.getCondition(), "");
    EXPECT_EQ(definition.getDebugInfo(), "@ LINE : 2");
    EXPECT_TRUE(definition.getMembers().empty());
}

// The XML lists the types almost in reverse, so a parser that kept document order would put "s"
// first, while here it comes twelfth. The two Word attributes show the second rule: w1 stands
// before w2 in the text and stays before it in the result.
TEST_F(AttributeParserTest, DefinitionsAreGroupedByTypeThenInDocumentOrder)
{
    // Several bounds are reversed on purpose: ul64 has Min 9 and Max 1, l64 has Min 0 and Max -1,
    // and s has Min z and Max a. All three are accepted, so the range checks do not cover 64-bit
    // integers or strings. The last three elements must leave no definition: one has no type in
    // its word, one starts with a small letter, and one is not a direct child of the root.
    read("<StringAttribute ID=\"12\" Name=\"s\" Min=\"z\" Max=\"a\" Default=\"two words\"/>"
         "<WordAttribute ID=\"3\" Name=\"w1\" Min=\"-300\" Max=\"300\" Default=\"0\"/>"
         "<BlockAttribute ID=\"13\" Name=\"k\" Min=\"\" Max=\"\" Default=\"1 2\"/>"
         "<Float64Attribute ID=\"11\" Name=\"d\" Min=\"0\" Max=\"1e10\" Default=\"1\"/>"
         "<Float32Attribute ID=\"10\" Name=\"f\" Min=\"-1.5\" Max=\"1\" Default=\"0\"/>"
         "<ULong64Attribute ID=\"9\" Name=\"ul64\" Min=\"9\" Max=\"1\" Default=\"100\"/>"
         "<Long64Attribute ID=\"8\" Name=\"l64\" Min=\"0\" Max=\"-1\" Default=\"5\"/>"
         "<ULongAttribute ID=\"7\" Name=\"ul\" Min=\"0\" Max=\"4000000000\" Default=\"1\"/>"
         "<LongAttribute ID=\"6\" Name=\"l\" Min=\"-70000\" Max=\"0\" Default=\"0\"/>"
         "<UWordAttribute ID=\"5\" Name=\"uw\" Min=\"0\" Max=\"60000\" Default=\"1\"/>"
         "<WordAttribute ID=\"4\" Name=\"w2\" Min=\"0\" Max=\"0\" Default=\"0\"/>"
         "<UByteAttribute ID=\"2\" Name=\"ub\" Min=\"0\" Max=\"255\" Default=\"200\"/>"
         "<ByteAttribute ID=\"1\" Name=\"b\" Min=\"-5\" Max=\"5\" Default=\"5\"/>"
         "<Attribute ID=\"20\" Name=\"untyped\" Min=\"0\" Max=\"1\" Default=\"0\"/>"
         "<longAttribute ID=\"21\" Name=\"case\" Min=\"0\" Max=\"1\" Default=\"0\"/>"
         "<If><LongAttribute ID=\"22\" Name=\"nested\" Min=\"0\" Max=\"1\" Default=\"0\"/></If>");
    // Sixteen elements give these thirteen entries. The row order is the type order the parser
    // must follow, and it decides the fixed indexes used at the end of the test.
    const std::vector<std::pair<const char*, PyxDataType>> expected = {
        {"b", PyxByte},    {"ub", PyxUByte},     {"w1", PyxWord},     {"w2", PyxWord},      {"uw", PyxUWord},
        {"l", PyxLong},    {"ul", PyxULong},     {"l64", PyxLong64},  {"ul64", PyxULong64}, {"f", PyxFloat32},
        {"d", PyxFloat64}, {"s", PyxStringType}, {"k", PyxBlockType},
    };
    // Fatal on purpose, because the loop below indexes the members by the size of the expected
    // list.
    ASSERT_EQ(parent.getMembers().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(at(i).getName(), expected[i].first) << i;
        EXPECT_EQ(at(i).getPyxDataType(), expected[i].second) << i;
    }
    // 200 does not fit a signed byte, so this also shows that the unsigned type is kept. Index 1
    // is "ub" in the table above.
    EXPECT_EQ(dynamic_cast<const AttributeDefinition<uint8_t>&>(at(1)).getDefault(), 200);
    EXPECT_EQ(dynamic_cast<const AttributeDefinition<PyxString>&>(at(11)).getDefault(), "two words");
    // The text "1 2" is read as two separate block elements, not as three characters.
    EXPECT_EQ(dynamic_cast<const AttributeDefinition<PyxBlock>&>(at(12)).getDefault().size(), 2u);
}

TEST_F(AttributeParserTest, RangeAndNameChecksWithExactMessages)
{
    // The message is a std::string because each one is joined with the line suffix at run time.
    struct Case {
        const char* element;
        std::string message;
    };
    // Range messages already end in a line break, so with this suffix a blank line appears before
    // the place. The message about missing resources has no such break and is followed by the
    // place directly.
    const std::string line = "\n@ LINE : 1";
    // Some rows break two rules at once and so fix the order of the checks. ID 7 has an empty name
    // and Min 5 above Max 1, and the name is reported. Gain with Min 10, Max 5 and Default 7 is
    // reported for its bounds, not its default. The Byte row expects 65 printed as a number, not
    // as a character, and the Float64 row expects 10000000 printed as 1e+07. In the ULong row
    // 4294967295 must be compared as unsigned: taken as -1 it would fail the minimum against the
    // maximum first.
    const Case cases[] = {
        {"<LongAttribute ID=\"7\" Name=\"\" Min=\"5\" Max=\"1\" Default=\"0\"/>",
         "Attribute ID: 7, not all resources provided" + line},
        {"<LongAttribute ID=\"3\" Name=\"Gain\" Min=\"10\" Max=\"5\" Default=\"7\"/>",
         "Attribute ID 3, name Gain minimum value 10 more than maximum 5\n" + line},
        {"<LongAttribute ID=\"3\" Name=\"Gain\" Min=\"0\" Max=\"10\" Default=\"11\"/>",
         "Attribute ID 3, name Gain default value 11 more than maximum 10\n" + line},
        {"<LongAttribute ID=\"3\" Name=\"Gain\" Min=\"0\" Max=\"10\" Default=\"-1\"/>",
         "Attribute ID 3, name Gain default value -1 less than minimum 0\n" + line},
        {"<ByteAttribute ID=\"1\" Name=\"b\" Min=\"65\" Max=\"10\" Default=\"10\"/>",
         "Attribute ID 1, name b minimum value 65 more than maximum 10\n" + line},
        {"<UByteAttribute ID=\"1\" Name=\"b\" Min=\"0\" Max=\"10\" Default=\"200\"/>",
         "Attribute ID 1, name b default value 200 more than maximum 10\n" + line},
        {"<Float32Attribute ID=\"2\" Name=\"f\" Min=\"0.5\" Max=\"0.25\" Default=\"0.3\"/>",
         "Attribute ID 2, name f minimum value 0.5 more than maximum 0.25\n" + line},
        {"<Float64Attribute ID=\"2\" Name=\"d\" Min=\"0\" Max=\"1\" Default=\"10000000\"/>",
         "Attribute ID 2, name d default value 1e+07 more than maximum 1\n" + line},
        {"<ULongAttribute ID=\"2\" Name=\"u\" Min=\"5\" Max=\"4294967295\" Default=\"4\"/>",
         "Attribute ID 2, name u default value 4 less than minimum 5\n" + line},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.element), c.message) << c.element;
    // All rows shared one parent, so this shows that a refused attribute is never added, not even
    // partly.
    EXPECT_TRUE(parent.getMembers().empty());

    // Both bounds are inclusive: 4 passes with Min 4 and Max 4, and 5 passes with Max 5.
    read("<LongAttribute ID=\"1\" Name=\"eq\" Min=\"4\" Max=\"4\" Default=\"4\"/>"
         "<LongAttribute ID=\"1\" Name=\"eq\" Min=\"4\" Max=\"5\" Default=\"5\"/>");
    EXPECT_EQ(parent.getMembers().size(), 2u); // bounds pass; duplicates are not checked here
}

TEST_F(AttributeParserTest, ReadErrorsNameTheAttributeOrQuoteTheText)
{
    struct Case {
        const char* element;
        const char* expected;
    };
    const Case cases[] = {
        {"<LongAttribute Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"/>", "\"ID\""},
        {"<LongAttribute ID=\"1\" Min=\"0\" Max=\"1\" Default=\"0\"/>", "\"Name\""},
        {"<LongAttribute ID=\"1\" Name=\"a\" Max=\"1\" Default=\"0\"/>", "\"Min\""},
        {"<StringAttribute ID=\"1\" Name=\"a\" Min=\"\" Default=\"\"/>", "\"Max\""},
        {"<LongAttribute ID=\"1\" Name=\"a\" Min=\"0\" Max=\"1\"/>", "\"Default\""},
        {"<LongAttribute ID=\"70000\" Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"/>", "\"70000\""},
        {"<LongAttribute ID=\"1\" Name=\"a\" Min=\"abc\" Max=\"1\" Default=\"0\"/>", "\"abc\""},
        {"<UByteAttribute ID=\"1\" Name=\"a\" Min=\"0\" Max=\"300\" Default=\"0\"/>", "\"Max\""},
        {"<LongAttribute ID=\"1\" Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\">\n<Enum/></LongAttribute>",
         "\"Enum\" at line 2"},
        {"<LongAttribute ID=\"1\" Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"><LongProperty/></LongAttribute>",
         "\"Name\""},
    };
    for (const Case& c : cases) {
        const std::string message = failure(c.element);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.element << " -> " << message;
        // The closing place is that of the attribute element, even where a child on a later line
        // caused the error.
        EXPECT_TRUE(testing::endsWith(message, "\n@ LINE : 1")) << message;
    }
    EXPECT_TRUE(parent.getMembers().empty());

    // Reading a number stops at the first character that does not belong to it, so "12abc" gives
    // 12, while "abc" above has no digits to start from and fails. Then 12 <= 15 <= 20 passes the
    // range checks.
    read("<LongAttribute ID=\"1\" Name=\"a\" Min=\"12abc\" Max=\"20\" Default=\"15\"/>");
    EXPECT_EQ(dynamic_cast<const AttributeDefinition<int32_t>&>(at(0)).getMin(), 12);
}

TEST_F(AttributeParserTest, EnumsPropertiesAndCondition)
{
    read("<LongAttribute ID=\"1\" Name=\"Mode\" Min=\"0\" Max=\"2\" Default=\"0\" Condition=\"slot == 1\">\n"
         "  <Enum>Off</Enum>\n"
         "  <StringProperty Name=\"Unit\">dB</StringProperty>\n"
         "  <Enum>On</Enum>\n"
         "  <Enum>1 + 1</Enum>\n"
         "</LongAttribute>");
    const AttributeDefinitionBase& definition = at(0);
    EXPECT_EQ(definition.getCondition(), "slot == 1");
    // The property is reached by name and is not one of the members, which is why only three
    // members are expected below.
    EXPECT_TRUE(definition.getProperty("Unit", PyxValue()) == PyxValue(PyxString("dB")));
    const std::vector<std::pair<const char*, const char*>> enums = {
        {"Off", "@ LINE : 2"}, {"On", "@ LINE : 4"}, {"1 + 1", "@ LINE : 5"}};
    ASSERT_EQ(definition.getMembers().size(), enums.size());
    for (size_t i = 0; i < enums.size(); ++i) {
        const auto& entry = dynamic_cast<const EnumDefinition&>(*definition.getMembers()[i]);
        EXPECT_EQ(entry.getText(), enums[i].first);
        EXPECT_FALSE(entry.isScript()); // taken literally, never evaluated
        EXPECT_EQ(entry.getDebugInfo(), enums[i].second);
    }
}

TEST_F(AttributeParserTest, FirstFailureStopsTheCallAndKeepsWhatCameBefore)
{
    // Attributes 1 and 2 are good, and 3 has Default 9 above Max 1. Attributes 4 and 5 follow in
    // the same type, and 6 belongs to a type read later, so both ways of carrying on after an
    // error would show up as extra members.
    const std::string message = failure("<LongAttribute ID=\"1\" Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"/>\n"
                                        "<LongAttribute ID=\"2\" Name=\"b\" Min=\"0\" Max=\"1\" Default=\"0\"/>\n"
                                        "<LongAttribute ID=\"3\" Name=\"c\" Min=\"0\" Max=\"1\" Default=\"9\"/>\n"
                                        "<LongAttribute ID=\"4\" Name=\"d\" Min=\"0\" Max=\"1\" Default=\"0\"/>\n"
                                        "<LongAttribute ID=\"5\" Name=\"e\" Min=\"0\" Max=\"1\" Default=\"0\"/>\n"
                                        "<StringAttribute ID=\"6\" Name=\"f\" Min=\"\" Max=\"\" Default=\"\"/>");
    EXPECT_EQ(message, "Attribute ID 3, name c default value 9 more than maximum 1\n\n@ LINE : 3");
    // Nothing is rolled back: a caller that catches the error finds the parent partly filled.
    ASSERT_EQ(parent.getMembers().size(), 2u);
    EXPECT_EQ(at(1).getName(), "b");
}

} // namespace
} // namespace OV2
