/*
 * Checks how CSVParser reads the state variable values under an instance element into a
 * PyxObjectSettings, from which the tests fetch them again by ID or name. The three tests cover
 * the type each element word stores, the rules for keys, untyped values and repeated entries, and
 * the behaviour on bad input. Values are stored one by one as the children are visited, so an
 * error leaves the earlier ones in place and the later ones unread.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "exceptions/OV2Exception.h"
#include "objects/PyxObjectSettings.h"
#include "parsers/CSVParser.h"
#include "tests/parsers/XmlTestSupport.h"
#include "values/PyxPayloads.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

using testing::messageOf;
using testing::Snippet;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the ID is
// missing, the failure is recorded with the ID and a default PyxValue goes back to the caller,
// whose own comparison then follows.
PyxValue svValue(const PyxObjectSettings& settings, uint16_t id)
{
    PyxValue value;
    EXPECT_TRUE(settings.findSVValue(id, value)) << id;
    return value;
}

TEST(SVValuesTest, EveryValueWordStoresItsTypeUnderItsId)
{
    // The long and the short word are alternative spellings for the same type, and each row is run
    // with both.
    struct Case {
        const char* longWord;
        const char* shortWord;
        const char* text;
        PyxValue expected;
    };
    PyxBlock block;
    block.push_back(1);
    block.push_back(2);
    // Two rows show that a number ends at the first character that does not belong to it: "12abc"
    // gives 12 and "0x10" gives 0. The string row keeps its blanks, and the block row turns "1 2"
    // into two bytes.
    const Case cases[] = {
        {"ByteStateVariableValue", "ByteSVV", "-56", PyxValue(int8_t(-56))},
        {"UByteStateVariableValue", "UByteSVV", "255", PyxValue(uint8_t(255))},
        {"WordStateVariableValue", "WordSVV", "-300", PyxValue(int16_t(-300))},
        {"UWordStateVariableValue", "UWordSVV", "0x10", PyxValue(uint16_t(0))},
        {"LongStateVariableValue", "LongSVV", "12abc", PyxValue(int32_t(12))},
        {"ULongStateVariableValue", "ULongSVV", "4000000000", PyxValue(uint32_t(4000000000u))},
        {"Long64StateVariableValue", "Long64SVV", "-5000000000", PyxValue(int64_t(-5000000000LL))},
        {"ULong64StateVariableValue", "ULong64SVV", "9000000000", PyxValue(uint64_t(9000000000ULL))},
        {"Float32StateVariableValue", "Float32SVV", "1.5", PyxValue(1.5f)},
        {"Float64StateVariableValue", "Float64SVV", "-2.25", PyxValue(-2.25)},
        {"StringStateVariableValue", "StringSVV", "several words here", PyxValue(PyxString("several words here"))},
        {"BlockStateVariableValue", "BlockSVV", "1 2", PyxValue(block)},
        {"UnitsStateVariableValue", "UnitsSVV", "1000", PyxValue(PyxUnits(1000))},
        {"PercentStateVariableValue", "PercentSVV", "50", PyxValue(PyxPercent(50))},
    };
    for (const Case& c : cases) {
        for (const char* word : {c.longWord, c.shortWord}) {
            const Snippet xml(std::string("<Instance>\n<") + word + " ID=\"5\" Name=\"Ignored\">" + c.text + "</" +
                              word + "></Instance>");
            // New settings for each word, as otherwise ID 5 could still be filled by the word
            // before.
            PyxObjectSettings settings;
            CSVParser::vParseStateVariableValues(xml.root(), settings);
            const PyxValue value = svValue(settings, 5);
            EXPECT_EQ(value.getPyxDataType(), c.expected.getPyxDataType()) << word;
            EXPECT_TRUE(value == c.expected) << word << ": " << value.toString();
            EXPECT_EQ(value.getDebugInfo(), "@ LINE : 2") << word;
            // The element carries both an ID and a name. The ID is the key, and nothing may be
            // stored under the name.
            PyxValue byName;
            EXPECT_FALSE(settings.findSVValue(PyxString("Ignored"), byName)) << word;
        }
    }
}

TEST(SVValuesTest, UntypedValuesAreTextAndTheLastOneForAKeyStays)
{
    // ID 7 appears twice with the same type and ID 5 twice with different types, so the later
    // entry has to replace value and type alike. The lower-case word is unknown and skipped, and
    // the value inside Nested is not a direct child and is not reached.
    const Snippet xml("<Instance>"
                      "<StateVariableValue Name=\"Level\" Value=\"-3.5\">ignored</StateVariableValue>"
                      "<SvValue Name=\"Label\">Left side</SvValue>"
                      "<WordSVV ID=\"7\">1</WordSVV>"
                      "<WordSVV ID=\"7\">2</WordSVV>"
                      "<SvValue ID=\"5\" Value=\"x\"/>"
                      "<LongSVV ID=\"5\">42</LongSVV>"
                      "<longsvv ID=\"9\">1</longsvv>"
                      "<Nested><LongSVV ID=\"10\">1</LongSVV></Nested>"
                      "</Instance>");
    PyxObjectSettings settings;
    CSVParser::vParseStateVariableValues(xml.root(), settings);
    PyxValue value;
    ASSERT_TRUE(settings.findSVValue(PyxString("Level"), value));
    // An untyped value stays text even if it looks like a number. It comes from the Value
    // attribute, which wins over the element's text.
    EXPECT_TRUE(value == PyxValue(PyxString("-3.5")));
    ASSERT_TRUE(settings.findSVValue(PyxString("Label"), value));
    EXPECT_TRUE(value == PyxValue(PyxString("Left side")));
    EXPECT_TRUE(svValue(settings, 7) == PyxValue(int16_t(2)));
    EXPECT_TRUE(svValue(settings, 5) == PyxValue(int32_t(42)));
    // The cast marks the key as an ID, in contrast to the PyxString keys used for the lookups by
    // name.
    EXPECT_FALSE(settings.findSVValue(uint16_t(9), value));
    EXPECT_FALSE(settings.findSVValue(uint16_t(10), value));
}

// An error ends the whole call, so the place of the bad element among good ones decides what the
// settings hold afterwards.
TEST(SVValuesTest, BadValuesStopTheCallWithTheElementsLine)
{
    struct Case {
        const char* element;
        const char* expected;
    };
    // The two signed byte rows differ in size: 200 would still fit 16 bits, 40000 would not even
    // fit a signed word, and both must be refused with the full text quoted. Without an ID the
    // message asks for Name, the other possible key.
    const Case cases[] = {
        {"<Float32SVV ID=\"1\"/>", "Text missing"},
        {"<ByteSVV ID=\"1\">200</ByteSVV>", "\"200\""},
        {"<ByteSVV ID=\"1\">40000</ByteSVV>", "\"40000\""},
        {"<UByteSVV ID=\"1\">300</UByteSVV>", "\"300\""},
        {"<UWordSVV ID=\"1\">70000</UWordSVV>", "\"70000\""},
        {"<ULongSVV ID=\"1\">-1</ULongSVV>", "\"-1\""},
        {"<LongSVV ID=\"x\">1</LongSVV>", "\"x\""},
        {"<LongSVV>1</LongSVV>", "\"Name\""},
        {"<SvValue ID=\"1\"/>", "Text missing"},
    };
    for (const Case& c : cases) {
        const Snippet xml(std::string("<I><LongSVV ID=\"2\">1</LongSVV>\n\n") + c.element +
                          "<LongSVV ID=\"3\">1</LongSVV></I>");
        PyxObjectSettings settings;
        std::string message;
        // Catching OV2Exception also checks the type, since any other exception would escape and
        // fail the test. If nothing is thrown, the message stays empty and the search for the
        // expected text fails.
        try {
            CSVParser::vParseStateVariableValues(xml.root(), settings);
        } catch (const OV2Exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.element << " -> " << message;
        EXPECT_TRUE(testing::endsWith(message, "\n@ LINE : 3")) << message;
        PyxValue value;
        EXPECT_TRUE(settings.findSVValue(uint16_t(2), value)) << c.element;  // read before: kept
        EXPECT_FALSE(settings.findSVValue(uint16_t(3), value)) << c.element; // after: not read
    }
}

} // namespace
} // namespace OV2
