#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "parsers/CParser.h"
#include "structure/PropertyInstanceDefinition.h"
#include "tests/parsers/XmlTestSupport.h"
#include "values/PyxValue.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace {

using testing::HolderMember;
using testing::messageOf;
using testing::Snippet;

std::string invalidBoolean(const std::string& name, const std::string& text)
{
    return "Invalid boolean statement for xml attribute: " + name + ", value: \"" + text +
           "\" (should equal \"true\" or \"false\")\n";
}

TEST(CParserTest, BooleansAreExactlyTrueOrFalse)
{
    const Snippet xml("<E T=\"true\" F=\"false\" Empty=\"\" Caps=\"TRUE\" Yes=\"yes\" One=\"1\" Blank=\" true\"/>");
    const ticpp::Element& e = xml.root();
    EXPECT_TRUE(CParser::bParseTrueFalseWithDefault(e, "T", false));
    EXPECT_FALSE(CParser::bParseTrueFalseWithDefault(e, "F", true));
    EXPECT_TRUE(CParser::bParseTrueFalseWithDefault(e, "Absent", true));
    EXPECT_FALSE(CParser::bParseTrueFalseWithDefault(e, "Empty", false));
    for (const char* name : {"Caps", "Yes", "One", "Blank"})
        EXPECT_EQ(messageOf([&] { CParser::bParseTrueFalseWithDefault(e, name, false); }),
                  invalidBoolean(name, e.GetAttribute(name)));

    bool result = false;
    CParser::vParseTrueFalseWithDefault(e, "Absent", result, true);
    EXPECT_TRUE(result);

    // Optional and absent: cleared when asked, else left alone.
    result = true;
    CParser::vParseTrueFalse(e, "Absent", result, false, true);
    EXPECT_FALSE(result);
    result = true;
    CParser::vParseTrueFalse(e, "Empty", result, false, false);
    EXPECT_TRUE(result);
    CParser::vParseTrueFalse(e, "F", result, true, false);
    EXPECT_FALSE(result);
    // Required: absent is the XML layer's error, empty an invalid boolean.
    EXPECT_THROW(CParser::vParseTrueFalse(e, "Absent", result, true, false), ticpp::Exception);
    EXPECT_EQ(messageOf([&] { CParser::vParseTrueFalse(e, "Empty", result, true, false); }),
              invalidBoolean("Empty", ""));
}

TEST(CParserTest, TokensAreTheRunsBetweenDelimiters)
{
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<PyxString> tokens;
    };
    const Case cases[] = {
        {"a,,b,", ",", {"a", "b"}}, {",,,", ",", {}}, {"", ",", {}}, {"abc", "", {"abc"}}, {" x;y ", "; ", {"x", "y"}},
    };
    for (const Case& c : cases) {
        std::vector<PyxString> tokens{"kept"};
        CParser::vTokenizeString("ctx", PyxString(c.text), tokens, PyxString(c.delimiters));
        std::vector<PyxString> expected{"kept"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(tokens, expected) << c.text;
    }
}

TEST(CParserTest, NumberTokensNeverWrap)
{
    std::vector<unsigned int> numbers;
    CParser::vTokenizeString("ctx", std::string("1,0,7,3x,4294967295"), numbers, std::string(","));
    EXPECT_EQ(numbers, (std::vector<unsigned int>{1, 0, 7, 3, 4294967295u}));

    for (const char* token : {"00", "abc", "+0", "-1", "4294967296"}) {
        std::vector<unsigned int> partial;
        const std::string message =
            messageOf([&] { CParser::vTokenizeString("Loop", "5," + std::string(token), partial, ","); });
        EXPECT_EQ(message, "XML parser error in Loop: CParser::vTokenizeString() can't parse \"" + std::string(token) +
                               "\" to integer");
        EXPECT_EQ(partial, std::vector<unsigned int>{5}) << token; // what came before stays
    }
}

TEST(CParserTest, KeywordsAndHexDigits)
{
    EXPECT_EQ(messageOf([] { CParser::vVerifyANSICompatibleKeyword("9a b"); }),
              "Keyword \"9a b\" is not ANSI C keyword compatible (contains whitespace)\n");
    EXPECT_EQ(messageOf([] { CParser::vVerifyANSICompatibleKeyword("a\tb"); }),
              "Keyword \"a\tb\" is not ANSI C keyword compatible (contains whitespace)\n");
    EXPECT_EQ(messageOf([] { CParser::vVerifyANSICompatibleKeyword("9ab"); }),
              "Keyword \"9ab\" is not ANSI C keyword compatible (leads with a numerical character)\n");
    EXPECT_NO_THROW(CParser::vVerifyANSICompatibleKeyword("a-b"));
    EXPECT_NO_THROW(CParser::vVerifyANSICompatibleKeyword(""));

    EXPECT_EQ(CParser::chParseHexDigit('F'), 15);
    EXPECT_EQ(CParser::chParseHexDigit('a'), 10);
    EXPECT_EQ(CParser::chParseHexDigit('7'), 7);
    EXPECT_EQ(CParser::chParseHexDigit('g'), 0);
}

TEST(CParserTest, PropertyElementsBecomeTypedProperties)
{
    const Snippet xml("<P>"
                      "<ByteProperty Name=\"b\">-56</ByteProperty>"
                      "<UByteProperty Name=\"ub\">255</UByteProperty>"
                      "<WordProperty Name=\"w\">-3</WordProperty>"
                      "<UWordProperty Name=\"uw\">65535</UWordProperty>"
                      "<LongProperty Name=\"l\">-70000</LongProperty>"
                      "<ULongProperty Name=\"ul\">4000000000</ULongProperty>"
                      "<Long64Property Name=\"l64\">-5000000000</Long64Property>"
                      "<ULong64Property Name=\"ul64\">9000000000</ULong64Property>"
                      "<Float32Property Name=\"f\">1.5e1</Float32Property>"
                      "<Float64Property Name=\"d\">0.25</Float64Property>"
                      "<StringProperty Name=\"s\">a b c</StringProperty>"
                      "<Property Name=\"p\">plain</Property>"
                      "<BlockProperty Name=\"k\">1 2</BlockProperty>"
                      "<property Name=\"lower\">ignored</property>"
                      "<Other/>"
                      "</P>");
    HolderMember member;
    CParser::vParsePropertyInstances(xml.root(), member);
    StructureMember::PropertyMap properties;
    member.getProperties(properties);
    PyxBlock block;
    block.push_back(1);
    block.push_back(2);
    const StructureMember::PropertyMap expected = {
        {"b", PyxValue(int8_t(-56))},
        {"ub", PyxValue(uint8_t(255))},
        {"w", PyxValue(int16_t(-3))},
        {"uw", PyxValue(uint16_t(65535))},
        {"l", PyxValue(int32_t(-70000))},
        {"ul", PyxValue(uint32_t(4000000000u))},
        {"l64", PyxValue(int64_t(-5000000000LL))},
        {"ul64", PyxValue(uint64_t(9000000000ULL))},
        {"f", PyxValue(15.0f)},
        {"d", PyxValue(0.25)},
        {"s", PyxValue(PyxString("a b c"))},
        {"p", PyxValue(PyxString("plain"))},
        {"k", PyxValue(block)},
    };
    EXPECT_EQ(properties.size(), expected.size());
    for (const auto& [name, value] : expected) {
        ASSERT_EQ(properties.count(name), 1u) << name;
        EXPECT_EQ(properties.at(name).getPyxDataType(), value.getPyxDataType()) << name;
        EXPECT_TRUE(properties.at(name) == value) << name;
    }
    EXPECT_TRUE(member.getMembers().empty());
}

TEST(CParserTest, ScriptedPropertiesBecomeDefinitionsAndBadOnesFail)
{
    const Snippet xml("<P>\n"
                      "<LongProperty Name=\"n\" Script=\"1+1\">99</LongProperty>\n"
                      "<StringProperty Name=\"e\" Script=\"\"/>\n"
                      "</P>");
    HolderMember member;
    CParser::vParsePropertyInstances(xml.root(), member);
    ASSERT_EQ(member.getMembers().size(), 2u);
    const auto* scripted = dynamic_cast<const PropertyInstanceDefinition<int32_t>*>(member.getMembers()[0].get());
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(scripted->getName(), "n");
    EXPECT_TRUE(scripted->hasScript());
    EXPECT_EQ(scripted->getScript(), "1+1");
    EXPECT_EQ(scripted->getValue(), 0); // the element's text is not read
    const auto* empty = dynamic_cast<const PropertyInstanceDefinition<PyxString>*>(member.getMembers()[1].get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getScript(), "");

    struct Bad {
        const char* xml;
        const char* quoted; // what the XML layer's message must name or quote
    };
    const Bad bad[] = {
        {"<P><LongProperty Name=\"n\"/></P>", "LongProperty"},
        {"<P><LongProperty>5</LongProperty></P>", "\"Name\""},
        {"<P><ByteProperty Name=\"b\">200</ByteProperty></P>", "\"200\""},
        {"<P><UByteProperty Name=\"b\">256</UByteProperty></P>", "\"256\""},
        {"<P><ByteProperty Name=\"b\">40000</ByteProperty></P>", "\"40000\""},
    };
    for (const Bad& b : bad) {
        const Snippet snippet(b.xml);
        HolderMember target;
        std::string message;
        try {
            CParser::vParsePropertyInstances(snippet.root(), target);
        } catch (const ticpp::Exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(b.quoted), std::string::npos) << b.xml << " -> " << message;
    }
}

TEST(CParserTest, DebugInfoIsTheElementLine)
{
    const Snippet xml("<A>\n\n  <B/>\n</A>");
    PyxString text("old");
    createDebugInfo(xml.root(), text);
    EXPECT_EQ(text, "@ LINE : 1");
    createDebugInfo(*xml.root().FirstChildElement("B"), text);
    EXPECT_EQ(text, "@ LINE : 3");
}

} // namespace
} // namespace OV2
