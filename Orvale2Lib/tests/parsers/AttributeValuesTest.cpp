/*
 * Checks how CAttributeParser::vParseAttributeValues stores the values of an instance element in a
 * PyxObjectSettings. Each test builds a small XML document, parses it into new settings and looks
 * values up by ID or by name. The element word picks the stored type and also the reading order,
 * which decides the winner when an ID appears more than once. An error stops the call but leaves
 * the values stored before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "exceptions/OV2Exception.h"
#include "objects/PyxObjectSettings.h"
#include "parsers/CAttributeParser.h"
#include "tests/parsers/XmlTestSupport.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

using testing::Snippet;

// Looks a value up by ID. A missing ID is recorded as a failure without ending the test, and a
// default PyxValue comes back, so the caller's comparison still runs.
PyxValue attributeValue(const PyxObjectSettings& settings, uint16_t id)
{
    PyxValue value;
    EXPECT_TRUE(settings.findAttributeValue(id, value)) << id;
    return value;
}

TEST(AttributeValuesTest, EveryValueWordStoresItsType)
{
    struct Case {
        const char* word;
        const char* text;
        PyxValue expected;
    };
    PyxBlock block;
    block.push_back(7);
    // Several texts sit at or beyond the edge of a narrower type: 255 and 65535 are the unsigned
    // limits, 4000000000 is above the int32_t maximum of 2147483647, and -5000000000 is below its
    // minimum. "12abc" is read as 12. The word without a type keeps its text, so "42" stays a
    // string.
    const Case cases[] = {
        {"ByteAttributeValue", "12abc", PyxValue(int8_t(12))},
        {"UByteAttributeValue", "255", PyxValue(uint8_t(255))},
        {"WordAttributeValue", "-300", PyxValue(int16_t(-300))},
        {"UWordAttributeValue", "65535", PyxValue(uint16_t(65535))},
        {"LongAttributeValue", "42", PyxValue(int32_t(42))},
        {"ULongAttributeValue", "4000000000", PyxValue(uint32_t(4000000000u))},
        {"Long64AttributeValue", "-5000000000", PyxValue(int64_t(-5000000000LL))},
        {"ULong64AttributeValue", "9000000000", PyxValue(uint64_t(9000000000ULL))},
        {"Float32AttributeValue", "0.5", PyxValue(0.5f)},
        {"Float64AttributeValue", "1e10", PyxValue(1e10)},
        {"StringAttributeValue", "Left side", PyxValue(PyxString("Left side"))},
        {"BlockAttributeValue", "7", PyxValue(block)},
        {"AttributeValue", "42", PyxValue(PyxString("42"))},
    };
    for (const Case& c : cases) {
        const Snippet xml(std::string("<Instance>\n\n<") + c.word + " ID=\"5\" Name=\"Ignored\">" + c.text + "</" +
                          c.word + "></Instance>");
        // Settings are new in each round, since every row uses ID 5 and an old value could hide a
        // failed one.
        PyxObjectSettings settings;
        CAttributeParser::vParseAttributeValues(xml.root(), settings);
        const PyxValue value = attributeValue(settings, 5);
        EXPECT_EQ(value.getPyxDataType(), c.expected.getPyxDataType()) << c.word;
        EXPECT_TRUE(value == c.expected) << c.word << ": " << value.toString();
        EXPECT_EQ(value.getDebugInfo(), "@ LINE : 3") << c.word;
        PyxValue byName;
        // With both attributes present the value is filed under its ID only. The name counts only
        // when there is no ID, as with "Label" in the next test.
        EXPECT_FALSE(settings.findAttributeValue(PyxString("Ignored"), byName)) << c.word;
    }
}

TEST(AttributeValuesTest, UntypedValuesComeLastWhateverTheirPlace)
{
    // A later store replaces an earlier one with the same ID. For ID 5 the Long value 1 is stored
    // first and the untyped "text" last, although it is written first. For ID 6 the order is Byte
    // 3, Long 1, Long 2, so 2 remains. The word in small letters is not recognised and stores
    // nothing.
    const Snippet xml("<Instance>"
                      "<AttributeValue ID=\"5\">text</AttributeValue>"
                      "<LongAttributeValue ID=\"5\">1</LongAttributeValue>"
                      "<LongAttributeValue ID=\"6\">1</LongAttributeValue>"
                      "<LongAttributeValue ID=\"6\">2</LongAttributeValue>"
                      "<ByteAttributeValue ID=\"6\">3</ByteAttributeValue>"
                      "<StringAttributeValue Name=\"Label\">Left</StringAttributeValue>"
                      "<attributevalue ID=\"9\">x</attributevalue>"
                      "</Instance>");
    PyxObjectSettings settings;
    CAttributeParser::vParseAttributeValues(xml.root(), settings);
    EXPECT_TRUE(attributeValue(settings, 5) == PyxValue(PyxString("text")));
    EXPECT_TRUE(attributeValue(settings, 6) == PyxValue(int32_t(2))); // Long comes after Byte in type order
    PyxValue value;
    ASSERT_TRUE(settings.findAttributeValue(PyxString("Label"), value));
    EXPECT_TRUE(value == PyxValue(PyxString("Left")));
    EXPECT_FALSE(settings.findAttributeValue(uint16_t(9), value));
}

TEST(AttributeValuesTest, BadValuesStopTheCallWithTheElementsLine)
{
    struct Case {
        const char* element;
        const char* expected;
    };
    // A closed element and an empty one give the same error. 300 exceeds 255 and 200 exceeds 127,
    // so the text is quoted. With neither ID nor Name, the error is about Name.
    const Case cases[] = {
        {"<LongAttributeValue ID=\"1\"/>", "Text missing"},
        {"<AttributeValue ID=\"1\"></AttributeValue>", "Text missing"},
        {"<UByteAttributeValue ID=\"1\">300</UByteAttributeValue>", "\"300\""},
        {"<ByteAttributeValue ID=\"1\">200</ByteAttributeValue>", "\"200\""},
        {"<LongAttributeValue ID=\"-1\">3</LongAttributeValue>", "\"-1\""},
        {"<LongAttributeValue>3</LongAttributeValue>", "\"Name\""},
        {"<Float32AttributeValue ID=\"1\">loud</Float32AttributeValue>", "\"loud\""},
    };
    for (const Case& c : cases) {
        const Snippet xml(std::string("<I><ByteAttributeValue ID=\"2\">1</ByteAttributeValue>\n") + c.element +
                          "<AttributeValue ID=\"3\">1</AttributeValue></I>");
        PyxObjectSettings settings;
        // Stays empty if nothing is thrown, and then the search for the expected text fails and
        // reports the missing error.
        std::string message;
        try {
            CAttributeParser::vParseAttributeValues(xml.root(), settings);
        } catch (const OV2Exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.element << " -> " << message;
        EXPECT_TRUE(testing::endsWith(message, "\n@ LINE : 2")) << message;
        PyxValue value;
        EXPECT_TRUE(settings.findAttributeValue(uint16_t(2), value)) << c.element;
        EXPECT_FALSE(settings.findAttributeValue(uint16_t(3), value)) << c.element;
    }
}

} // namespace
} // namespace OV2
