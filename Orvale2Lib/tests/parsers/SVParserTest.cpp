/*
 * Checks how CSVParser builds a typed definition from a state variable element: which type is
 * chosen, where limits and default come from, how flags are formed and what a refusal says. The
 * fixture adds one law with out values to the registry before each test, then hands XML text to
 * the parser and looks at the parent the result was appended to. Refused elements go through a
 * helper that returns the exception's message, and several tests also count the parent's members
 * to show that a refusal appends nothing. The tests mostly run tables of attribute texts against
 * exact messages or values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "laws/ControlLaw.h"
#include "laws/ControlLawFactory.h"
#include "laws/OutValue.h"
#include "laws/StandardFormatters.h"
#include "parsers/CSVParser.h"
#include "parsers/ParsedDefinitions.h"
#include "statevars/SVDefinition.h"
#include "structure/AttributeValueDefinition.h"
#include "tests/parsers/XmlTestSupport.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

using testing::HolderMember;
using testing::messageOf;
using testing::Snippet;

// Built-in laws used below: 1500 BYTE ... 1511 ULONG64, 1512 BIGBLOCK,
// 1513 UNITS, 1606 LinearGain (float, dB).
constexpr uint16_t kLongLaw = 1504;
constexpr uint16_t kOutLaw = 900; // Long 0..100 with "Off" below and "Full" above

// The parent is shared by the reads of one test, so indexes and counts in the tests follow the
// order of the successful reads.
class SVParserTest : public testing::LawRegistryTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the extra law is added to the registry state which
        // that leaves behind.
        LawRegistryTest::SetUp();
        // The two out values, -1 and 101, lie directly outside the range 0 to 100. The last
        // argument is the name under which ClassName can find the same law.
        ControlLawFactory::addControlLaw(
            kOutLaw,
            new ControlLaw<int32_t>(noUnits(), 0, 100, OutValue<int32_t>(-1, "Off"), OutValue<int32_t>(101, "Full")),
            "Outs");
    }

    // Reads the element (the snippet's root) into the parent.
    void read(const std::string& xml)
    {
        // The snippet lives for this call alone, so the parent's members are looked at after the
        // XML has been destroyed.
        const Snippet snippet(xml);
        CSVParser::vParseStateVariableElement(snippet.root(), parent);
    }
    std::string failure(const std::string& xml)
    {
        // The parent is left as the failed parse leaves it, which lets a test check afterwards
        // that nothing was added.
        return messageOf([&] { read(xml); });
    }
    // The cast succeeds for exactly the value type asked for, so using this helper is a type check
    // too: definition<float> throws for a member that was parsed as a long. An index past the end
    // throws from at().
    template <class T> const SVDefinition<T>& definition(size_t index = 0)
    {
        const auto* found = dynamic_cast<const SVDefinition<T>*>(parent.getMembers().at(index).get());
        if (found == nullptr)
            throw std::runtime_error("member is no definition of the type asked for");
        return *found;
    }

    HolderMember parent;
};

// The minimal element shows the values that apply when optional attributes are absent: an empty
// alias, an empty condition and the default flags.
TEST_F(SVParserTest, TypedElementGivesItsDefinition)
{
    read("<LongStateVariable ID=\"7\" Name=\"Level\" ClassID=\"1504\" Min=\"0\" Max=\"100\" Default=\"50\"/>");
    ASSERT_EQ(parent.getMembers().size(), 1u);
    const SVDefinition<int32_t>& sv = definition<int32_t>();
    EXPECT_EQ(sv.getId(), 7);
    EXPECT_EQ(sv.getClassId(), kLongLaw);
    EXPECT_EQ(sv.getName(), "Level");
    EXPECT_EQ(sv.getAlias(), "");
    // In decimal this is 327680, the number that the range check messages further down print.
    EXPECT_EQ(sv.getFlags(), 0x50000u);
    EXPECT_EQ(sv.getDefaultInstanceFlags(), 0x7);
    EXPECT_EQ(sv.getMin(), 0);
    EXPECT_EQ(sv.getMax(), 100);
    EXPECT_EQ(sv.getDefault(), 50);
    EXPECT_EQ(sv.getCondition(), "");
    EXPECT_EQ(sv.getDebugInfo(), "@ LINE : 1");
}

// Laws are looked up by name here, where most other tests use the numeric class ID.
TEST_F(SVParserTest, EveryTypedWordSelectsItsType)
{
    struct Case {
        const char* word;
        const char* law;
        const char* values;
        PyxDataType type;
    };
    // Several values fit just the type they are meant for: 200 is too large for a signed byte,
    // 60000 for a signed word, 4000000000 for a signed long, and -5000000000 needs more than 32
    // bits. The rows without Min and Max take their limits from the law.
    const Case cases[] = {
        {"ByteStateVariable", "BYTE", "Min=\"-5\" Max=\"5\" Default=\"-1\"", PyxByte},
        {"UByteStateVariable", "UBYTE", "Min=\"0\" Max=\"255\" Default=\"200\"", PyxUByte},
        {"WordStateVariable", "WORD", "Min=\"-300\" Max=\"300\" Default=\"1\"", PyxWord},
        {"UWordStateVariable", "UWORD", "Min=\"0\" Max=\"60000\" Default=\"1\"", PyxUWord},
        {"LongStateVariable", "LONG", "Min=\"-70000\" Max=\"0\" Default=\"-1\"", PyxLong},
        {"ULongStateVariable", "ULONG", "Min=\"0\" Max=\"4000000000\" Default=\"1\"", PyxULong},
        {"Long64StateVariable", "LONG64", "Default=\"-5000000000\"", PyxLong64},
        {"ULong64StateVariable", "ULONG64", "Default=\"9000000000\"", PyxULong64},
        {"Float32StateVariable", "FLOAT32", "Min=\"-1.5\" Max=\"1\" Default=\"0.5\"", PyxFloat32},
        {"Float64StateVariable", "FLOAT64", "Min=\"0\" Max=\"1e10\" Default=\"1\"", PyxFloat64},
        {"StringStateVariable", "STRING", "Default=\"two words\"", PyxStringType},
        {"BlockStateVariable", "BLOCK", "Default=\"1 2\"", PyxBlockType},
    };
    for (const Case& c : cases) {
        read(std::string("<") + c.word + " ID=\"1\" Name=\"n\" ClassName=\"" + c.law + "\" " + c.values + "/>");
        // Each read appends one member, so back() is the one just parsed and a row's position in
        // the table is also its index in the parent.
        const auto* sv = dynamic_cast<const SVDefinitionBase*>(parent.getMembers().back().get());
        ASSERT_NE(sv, nullptr) << c.word;
        EXPECT_EQ(sv->getPyxDataType(), c.type) << c.word;
    }
    // The indexes are table positions: 1 is the unsigned byte, 6 the signed 64-bit value, 10 the
    // string and 11 the block, whose text "1 2" gives two bytes.
    EXPECT_EQ(definition<uint8_t>(1).getDefault(), 200);
    EXPECT_EQ(definition<int64_t>(6).getDefault(), -5000000000LL);
    EXPECT_EQ(definition<PyxString>(10).getDefault(), "two words");
    EXPECT_EQ(definition<PyxBlock>(11).getDefault().size(), 2u);

    // One word has a letter too many and the other a lower-case first letter. Neither throws and
    // neither appends, so the count stays at the twelve table rows.
    read("<LongStateVariables ID=\"1\" Name=\"n\" ClassID=\"1504\" Default=\"0\"/>");
    read("<longStateVariable ID=\"1\" Name=\"n\" ClassID=\"1504\" Default=\"0\"/>");
    EXPECT_EQ(parent.getMembers().size(), 12u); // other words are ignored
}

// Calls the two flag readers directly on a bare element, whose name and missing ID do not matter
// to them.
TEST_F(SVParserTest, FlagsAndInstanceFlags)
{
    struct Case {
        const char* attributes;
        uint32_t flags;
        uint16_t instanceFlags;
    };
    // The fourth row isolates single bits: InPreset="false" takes 0x10000 from 0x50000 and leaves
    // 0x40000, and UseMinOut="false" takes 2 from 7 and leaves 5. In the last row Event adds 4 to
    // the flags and Enabled="false" takes 1 from 7. An empty Sensor counts as not set.
    const Case cases[] = {
        {"", 0x50000, 0x7},
        {"Developer=\"true\" Sensor=\"true\" Event=\"true\" Modified=\"true\" InPreset=\"true\" InCurrent=\"true\"",
         0x5000F, 0x7},
        {"Developer=\"false\" Sensor=\"false\" Event=\"false\" Modified=\"false\" InPreset=\"false\" "
         "InCurrent=\"false\" Enabled=\"false\" UseMinOut=\"false\" UseMaxOut=\"false\"",
         0, 0},
        {"Sensor=\"\" InPreset=\"false\" UseMinOut=\"false\"", 0x40000, 0x5},
        {"Event=\"true\" Enabled=\"false\"", 0x50004, 0x6},
    };
    for (const Case& c : cases) {
        const Snippet xml(std::string("<E ") + c.attributes + "/>");
        // Both results start with every bit set, so the expected values are reached only if the
        // readers overwrite the variable and do not merely add bits to it.
        uint32_t flags = 0xFFFFFFFF;
        uint16_t instanceFlags = 0xFFFF;
        CSVParser::vParseSVFlags(xml.root(), flags);
        CSVParser::vParseSVInstanceFlags(xml.root(), instanceFlags);
        EXPECT_EQ(flags, c.flags) << c.attributes;
        EXPECT_EQ(instanceFlags, c.instanceFlags) << c.attributes;
    }
    // Boolean texts are case sensitive. The boolean message ends in a line break of its own and
    // the position adds another, hence the empty line in between.
    EXPECT_EQ(failure("<LongStateVariable ID=\"1\" Name=\"n\" ClassID=\"1504\" Default=\"0\" Sensor=\"True\"/>"),
              "Invalid boolean statement for xml attribute: Sensor, value: \"True\" (should equal \"true\" or "
              "\"false\")\n\n@ LINE : 1");
}

// Shows the order in which a limit or default is looked for, and that the law fills in for limits
// but not for a missing default.
TEST_F(SVParserTest, LimitsComeFromUnitsTextPlainValuesOrTheLaw)
{
    // Without Min and Max the law's own limits; the default is still needed.
    read("<WordStateVariable ID=\"1\" Name=\"a\" ClassID=\"1502\" Default=\"3\"/>");
    // These are the full limits of a signed 16-bit value, which the law supplies because the
    // element names none.
    EXPECT_EQ(definition<int16_t>(0).getMin(), -32768);
    EXPECT_EQ(definition<int16_t>(0).getMax(), 32767);
    // Units win over the plain value, which is then not even read.
    read("<Float32StateVariable ID=\"2\" Name=\"g\" ClassID=\"1606\" MinUnits=\"-20\" Min=\"junk\" "
         "MaxString=\"12 dB\" DefaultUnits=\"-6\"/>");
    // Min="junk" would be refused if it were read, so the value -20 proves that MinUnits was used
    // and Min was left alone. The maximum comes from display text, "12 dB", which the law itself
    // turns into 12.
    EXPECT_FLOAT_EQ(definition<float>(1).getMin(), -20.0f);
    EXPECT_FLOAT_EQ(definition<float>(1).getMax(), 12.0f);
    EXPECT_FLOAT_EQ(definition<float>(1).getDefault(), -6.0f);
    read("<Float32StateVariable ID=\"3\" Name=\"h\" ClassID=\"1606\" DefaultString=\"-3 dB\"/>");
    EXPECT_FLOAT_EQ(definition<float>(2).getDefault(), -3.0f);
    // No minimum is given in this element, so -200 is the lower limit of the law.
    EXPECT_FLOAT_EQ(definition<float>(2).getMin(), -200.0f);

    // Display text the law cannot read is refused, not taken as its fallback value.
    const std::string unreadable =
        failure("<Float32StateVariable ID=\"4\" Name=\"i\" ClassID=\"1606\" DefaultString=\"loud\"/>");
    EXPECT_EQ(unreadable, "Attribute DefaultString: the control law cannot read \"loud\"\n@ LINE : 1");
    // Three elements were accepted before, and the refused one must not have added a fourth.
    EXPECT_EQ(parent.getMembers().size(), 3u);
}

// The exact texts matter because they also reveal which check runs first when an element breaks
// more than one rule.
TEST_F(SVParserTest, VerificationFailuresNameTheSVAndItsLine)
{
    struct Case {
        const char* name;
        const char* xml;
        // A std::string, unlike the other two fields, because the rows join the message with the
        // shared position suffix.
        std::string message;
    };
    const std::string line = "\n@ LINE : 1";
    // The first row has an empty name and also a minimum above its maximum, and the message is
    // about the name, so that check precedes the range check. The next two rows use the same wrong
    // law but fail differently: with plain limits the law check refuses, while without them
    // fetching the limits from the law already fails on the value type.
    const Case cases[] = {
        {"empty name", "<LongStateVariable ID=\"12\" Name=\"\" ClassID=\"1506\" Min=\"5\" Max=\"1\" Default=\"0\"/>",
         "SV ID: 12, not all resources provided" + line},
        {"law of another type, plain values",
         "<LongStateVariable ID=\"5\" Name=\"n\" ClassID=\"1606\" Min=\"0\" Max=\"1\" Default=\"0\"/>",
         "Control law type mismatch while parsing SV: 5" + line},
        {"law of another type, limits from the law",
         "<LongStateVariable ID=\"5\" Name=\"n\" ClassID=\"1606\" Default=\"0\"/>", "PyxValue type missmatch" + line},
        {"range", "<WordStateVariable ID=\"3\" Name=\"Gain\" ClassID=\"1502\" Min=\"-10\" Max=\"10\" Default=\"20\"/>",
         "State variable ID 3, name Gain failed range check, min: -10, max: 10, default: 20, flags: 327680, "
         "instance flags: 7" +
             line},
        {"default below",
         "<LongStateVariable ID=\"1\" Name=\"n\" ClassID=\"1504\" Min=\"0\" Max=\"10\" Default=\"-1\"/>",
         "State variable ID 1, name n failed range check, min: 0, max: 10, default: -1, flags: 327680, instance "
         "flags: 7" +
             line},
        {"unknown law", "<LongStateVariable ID=\"1\" Name=\"n\" ClassID=\"999\" Default=\"0\"/>",
         "SV type missmatch. SV id = 999" + line},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.xml), c.message) << c.name;
    // Bytes print as numbers, not as characters ('A' is 65).
    EXPECT_EQ(failure("<ByteStateVariable ID=\"4\" Name=\"b\" ClassID=\"1500\" Min=\"65\" Max=\"70\" Default=\"80\"/>"),
              "State variable ID 4, name b failed range check, min: 65, max: 70, default: 80, flags: 327680, "
              "instance flags: 7" +
                  line);
    EXPECT_TRUE(parent.getMembers().empty()); // nothing appended for a refused element

    // Edges that pass: the bounds themselves, and types whose laws check no range.
    for (const char* value : {"0", "5", "10"})
        read(std::string("<LongStateVariable ID=\"1\" Name=\"n\" ClassID=\"1504\" Min=\"0\" Max=\"10\" Default=\"") +
             value + "\"/>");
    // The limits are reversed and the default lies outside them, which a law that checks ranges
    // would refuse. The string below does the same with "z" and "a".
    read("<Long64StateVariable ID=\"1\" Name=\"n\" ClassID=\"1510\" Min=\"9\" Max=\"1\" Default=\"100\"/>");
    read("<StringStateVariable ID=\"1\" Name=\"n\" ClassID=\"1509\" Min=\"z\" Max=\"a\" Default=\"q\"/>");
    EXPECT_EQ(parent.getMembers().size(), 5u);
}

// With out values in use, a default at the very end of the range is refused, although the plain
// law 1504 accepts it. Clearing the matching instance flag lifts that.
TEST_F(SVParserTest, OutValuesAtTheEndsFollowTheInstanceFlags)
{
    const std::string atMin =
        "<LongStateVariable ID=\"1\" Name=\"n\" ClassID=\"900\" Min=\"0\" Max=\"100\" Default=\"0\"";
    // The default flags 7 include the bit for UseMinOut, so a default of 0 equal to the minimum
    // fails here and passes in the next read, where the bit is off.
    EXPECT_EQ(failure(atMin + "/>"), "State variable ID 1, name n failed range check, min: 0, max: 100, default: 0, "
                                     "flags: 327680, instance flags: 7\n@ LINE : 1");
    read(atMin + " UseMinOut=\"false\"/>");
    // This half reaches law 900 through its name and repeats the pattern at the upper end, with
    // 100 and UseMaxOut.
    const std::string atMax =
        "<LongStateVariable ID=\"1\" Name=\"n\" ClassName=\"Outs\" Min=\"0\" Max=\"100\" Default=\"100\"";
    EXPECT_NE(failure(atMax + "/>").find("failed range check"), std::string::npos);
    read(atMax + " UseMaxOut=\"false\"/>");
    read("<LongStateVariable ID=\"1\" Name=\"n\" ClassID=\"900\" Min=\"0\" Max=\"100\" Default=\"50\"/>");
    // One read at each end passed with its flag off, and the default of 50 passed with both flags
    // on.
    EXPECT_EQ(parent.getMembers().size(), 3u);
}

// These failures happen while attributes are read, before verification, and the message has to
// quote either the attribute or the text that would not convert.
TEST_F(SVParserTest, ReadErrorsNameTheAttribute)
{
    struct Case {
        const char* xml;
        const char* named;
    };
    // If both ClassID and ClassName are missing, the message asks for ClassName. IDs are unsigned
    // 16-bit numbers, so -1 and 70000 are refused and not wrapped; 70000 would otherwise become
    // 4464. A maximum of 300 does not fit an unsigned byte, whose top is 255.
    const Case cases[] = {
        {"<LongStateVariable Name=\"n\" ClassID=\"1504\" Default=\"0\"/>", "\"ID\""},
        {"<LongStateVariable ID=\"1\" ClassID=\"1504\" Default=\"0\"/>", "\"Name\""},
        {"<LongStateVariable ID=\"1\" Name=\"n\" Default=\"0\"/>", "\"ClassName\""},
        {"<LongStateVariable ID=\"1\" Name=\"n\" ClassID=\"1504\"/>", "\"Default\""},
        {"<LongStateVariable ID=\"-1\" Name=\"n\" ClassID=\"1504\" Default=\"0\"/>", "\"-1\""},
        {"<LongStateVariable ID=\"70000\" Name=\"n\" ClassID=\"1504\" Default=\"0\"/>", "\"70000\""},
        {"<UByteStateVariable ID=\"1\" Name=\"n\" ClassID=\"1501\" Max=\"300\" Default=\"0\"/>", "\"Max\""},
        {"<LongStateVariable ID=\"1\" Name=\"n\" ClassID=\"1504\" Default=\"x\"/>", "\"x\""},
        {"<Float32StateVariable ID=\"1\" Name=\"n\" ClassID=\"1606\" MinUnits=\"low\" Default=\"0\"/>", "\"MinUnits\""},
    };
    for (const Case& c : cases) {
        const std::string message = failure(c.xml);
        EXPECT_NE(message.find(c.named), std::string::npos) << c.xml << " -> " << message;
        EXPECT_TRUE(testing::endsWith(message, "\n@ LINE : 1")) << message;
    }
}

// The plain StateVariable word carries no type, so the parser must find the law first and then go
// on as for the matching typed word.
TEST_F(SVParserTest, UntypedElementTakesItsTypeFromTheLaw)
{
    // ClassID takes precedence: the name given beside it belongs to no law, and the element is
    // still accepted.
    read("<StateVariable ID=\"1\" Name=\"a\" ClassID=\"1504\" ClassName=\"NoSuchLaw\" Default=\"4\"/>");
    read("<StateVariable ID=\"2\" Name=\"b\" ClassName=\"LinearGain\" Default=\"-1\"/>");
    // The type arguments do part of the checking, since the helper throws unless law 1504 led to a
    // long and LinearGain to a float.
    EXPECT_EQ(definition<int32_t>(0).getDefault(), 4);
    EXPECT_FLOAT_EQ(definition<float>(1).getDefault(), -1.0f);

    // Errors of the body carry the position twice, those of a typed word once.
    EXPECT_EQ(failure("<StateVariable ID=\"3\" Name=\"\" ClassID=\"1504\" Default=\"0\"/>"),
              "SV ID: 3, not all resources provided\n@ LINE : 1\n@ LINE : 1");
    EXPECT_EQ(failure("<LongStateVariable ID=\"3\" Name=\"\" ClassID=\"1504\" Default=\"0\"/>"),
              "SV ID: 3, not all resources provided\n@ LINE : 1");
    // A big-block law goes to the block reader, whose law check refuses it.
    EXPECT_EQ(failure("<StateVariable ID=\"4\" Name=\"k\" ClassID=\"1512\" Min=\"\" Max=\"\" Default=\"1\"/>"),
              "Control law type mismatch while parsing SV: 4\n@ LINE : 1\n@ LINE : 1");
    // Here the refusal comes while the type is being chosen, before the typed body runs, so the
    // position is added once. The same holds for the unknown law and the missing law below.
    EXPECT_EQ(failure("<StateVariable ID=\"5\" Name=\"u\" ClassID=\"1513\" Default=\"1\"/>"),
              "Control law of class ID 1513 handles Units values, which no state variable can hold\n@ LINE : 1");
    EXPECT_EQ(failure("<StateVariable ID=\"6\" Name=\"x\" ClassID=\"4242\" Default=\"1\"/>"),
              "SV type missmatch. SV id = 4242\n@ LINE : 1");
    const std::string neither = failure("<StateVariable ID=\"6\" Name=\"x\" Default=\"1\"/>");
    EXPECT_NE(neither.find("\"ClassName\""), std::string::npos) << neither;
    EXPECT_TRUE(testing::endsWith(neither, "\n@ LINE : 1")) << neither;
    // The two elements read at the start are still the only members after six refusals.
    EXPECT_EQ(parent.getMembers().size(), 2u);
}

} // namespace
} // namespace OV2
