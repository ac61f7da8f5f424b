// Reading configuration strings: fields, keywords, items, the SV part, and
// every failure with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/Exceptions.h"
#include "exceptions/OV2Exception.h"

namespace OV2 {
namespace {

std::string parseError(const std::string& text)
{
    VellWizardGuiHelper helper;
    try {
        helper.setConfigString(text);
    } catch (const OV2Exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(ConfigStringReader, ReadsObjectsReferencesEmptySlotsAndSVValues)
{
    VellWizardGuiHelper helper;
    helper.setConfigString("PRESET,Default,AUDIOPATH,CLASS,TarvoxRTA,RTA,AUDIOPATH,CLASS,TarvoxSignalGenerator,"
                           "SignalGenerator,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,AUDIOPATH,EMPTY,StereoGEQ,"
                           "SV,StereoGEQ,Gain,3,Band 1,-2 dB,");
    EXPECT_EQ(helper.getConfigurationName(), "Default");
    const auto& rows = helper.getRows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].classId, 1708);
    ASSERT_EQ(rows[1].size(), 2u);
    const ConfigObject& geq = rows[1][1];
    EXPECT_EQ(geq.instanceName, "StereoGEQ");
    EXPECT_EQ(geq.classId, 1700);
    EXPECT_EQ(geq.row, 1);
    EXPECT_EQ(geq.slot, 1);
    EXPECT_EQ(geq.isReference, 0);
    EXPECT_EQ(geq.properties.at("NumChans").get<uint8_t>(), 2);
    EXPECT_EQ(geq.svValues, (ConfigSVValues{{"Band 1", "-2 dB"}, {"Gain", "3"}}));
    ASSERT_EQ(rows[2].size(), 2u);
    EXPECT_TRUE(rows[2][0].isEmpty());
    EXPECT_EQ(rows[2][0].row, 2);
    EXPECT_EQ(rows[2][0].slot, 0);
    const ConfigObject& reference = rows[2][1];
    EXPECT_EQ(reference.isReference, 1);
    EXPECT_EQ(reference.instanceName, "StereoGEQ");
    EXPECT_EQ(reference.classId, 1700);
    EXPECT_EQ(reference.row, 1); // the row and slot of the object it repeats
    EXPECT_EQ(reference.slot, 1);
    EXPECT_EQ(reference.properties.at("NumChans").get<uint8_t>(), 2);
}

TEST(ConfigStringReader, LineEndsEmptyFieldsAndSurroundingBlanksDoNotCount)
{
    const std::vector<std::string> texts = {
        "PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans,2,",
        "  ,,PRESET,,X,,AUDIO\r\nPATH,CL\nASS,TarvoxGEQ,G,  NumChans,2\t\n",
        "PRESET, X,  AUDIOPATH,\tCLASS,TarvoxGEQ,G,NumChans, 2",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        VellWizardGuiHelper helper;
        helper.setConfigString(text);
        EXPECT_EQ(helper.getConfigurationName(), "X");
        ASSERT_EQ(helper.getRows().size(), 1u);
        ASSERT_EQ(helper.getRows()[0].size(), 1u);
        EXPECT_EQ(helper.getRows()[0][0].properties.at("NumChans").get<uint8_t>(), 2);
    }
}

TEST(ConfigStringReader, EmptyTextChangesNothingAndBlankTextEmpties)
{
    VellWizardGuiHelper helper;
    helper.setConfigString("PRESET,X,AUDIOPATH,EMPTY");
    helper.setConfigString("");
    EXPECT_EQ(helper.getConfigurationName(), "X");
    EXPECT_EQ(helper.getRows().size(), 1u);
    helper.setConfigString(" \r\n ");
    EXPECT_EQ(helper.getConfigurationName(), "");
    EXPECT_TRUE(helper.getRows().empty());
}

TEST(ConfigStringReader, KeywordsAreExactButEmptyIgnoresCase)
{
    VellWizardGuiHelper helper;
    helper.setConfigString("PRESET,X,AUDIOPATH,eMpTy,empty,EMPTY");
    EXPECT_EQ(helper.getRows()[0].size(), 3u);
    EXPECT_EQ(parseError("PRESET,X,AUDIOPATH,class,TarvoxGEQ,G"),
              "Error parsing config : Unrecognised start of row, at audio path 1, near class\n");
    EXPECT_EQ(parseError("PRESET,X,AUDIOPATH,CLASS ,TarvoxGEQ,G"),
              "Error parsing config : Unrecognised start of row, at audio path 1, near CLASS \n");
    EXPECT_EQ(parseError("PRESET,X,AUDIOPATH,CLASS,tarvoxGEQ,G"),
              "Error parsing config : Unrecognised class at audio path 1, near tarvoxGEQ\n");
}

TEST(ConfigStringReader, PropertyValuesMustBeNumbersThatFitAByte)
{
    struct Case {
        std::string value;
        int expected; // -1: the parse fails
    } cases[] = {{"0", 0},    {"255", 255}, {" +12", 12}, {"7 dB", 7}, {"-0", 0}, {"256", -1},
                 {"300", -1}, {"-1", -1},   {"x", -1},    {"-", -1},   {" ", -1}, {"99999999999999999999", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        VellWizardGuiHelper helper;
        const std::string text = "PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans," + c.value + ",EMPTY";
        if (c.expected < 0) {
            EXPECT_EQ(parseError(text).rfind("Error parsing config : Bad value of NumChans at audio path 1, near ", 0),
                      0u);
        } else {
            helper.setConfigString(text);
            EXPECT_EQ(helper.getRows()[0][0].properties.at("NumChans").get<uint8_t>(), c.expected);
        }
    }
}

TEST(ConfigStringReader, RepeatedPropertyAndSVNamesKeepTheLastValue)
{
    VellWizardGuiHelper helper;
    helper.setConfigString("PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans,2,NumChans,4,SV,G,Gain,1,Gain,2");
    const ConfigObject& g = helper.getRows()[0][0];
    EXPECT_EQ(g.properties.at("NumChans").get<uint8_t>(), 4);
    EXPECT_EQ(g.svValues.at("Gain"), "2");
}

TEST(ConfigStringReader, AudioPathEndsTheSVPart)
{
    // Without this rule "AUDIOPATH" and "G" would be taken as an SV pair of G.
    VellWizardGuiHelper helper;
    helper.setConfigString("PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans,2,SV,G,Gain,3,AUDIOPATH,G,EMPTY");
    const auto& rows = helper.getRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].svValues, (ConfigSVValues{{"Gain", "3"}}));
    ASSERT_EQ(rows[1].size(), 2u);
    EXPECT_EQ(rows[1][0].isReference, 1);
    EXPECT_TRUE(rows[1][1].isEmpty());
    // The SV command counts as an audio path in the numbering, like AUDIOPATH.
    EXPECT_EQ(rows[1][1].row, 2);

    helper.setConfigString("PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,SV,G,AUDIOPATH,EMPTY");
    ASSERT_EQ(helper.getRows().size(), 2u);
    EXPECT_TRUE(helper.getRows()[0][0].svValues.empty());
    EXPECT_EQ(parseError("PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,SV,G,Gain,AUDIOPATH,EMPTY"),
              "Error parsing config : SV 'Gain' has missing value.\n");
}

TEST(ConfigStringReader, InstanceNamesMustBeGivenAndUnique)
{
    EXPECT_EQ(parseError("PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,  ,NumChans,2"),
              "Error parsing config : Missing instance name at audio path 1\n");
    EXPECT_EQ(parseError("PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,AUDIOPATH,CLASS,TarvoxPEQ,G"),
              "Error parsing config : Duplicate instance name at audio path 2, near G\n");
    EXPECT_EQ(parseError("PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,CLASS,TarvoxPEQ,G"),
              "Error parsing config : Duplicate instance name at audio path 1, near G\n");
    // A blank field where a reference could stand names nothing.
    EXPECT_EQ(parseError("PRESET,X,AUDIOPATH,EMPTY,AUDIOPATH, ,EMPTY"),
              "Error parsing config : Unrecognised start of row, at audio path 2, near \n");
}

TEST(ConfigStringReader, FailuresCarryTheirMessages)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"PRESET", "unexpected end of config string."},
        {"PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ", "unexpected end of config string."},
        {"PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans", "unexpected end of config string."},
        {"PRESET,X,AUDIOPATH,CLASS", "Unrecognised class at audio path 1, near "},
        {"PRESET,X,CLASS,TarvoxGEQ,G", "Misplaced AUDIOPATH definition"},
        {"PRESET,X,G", "Misplaced AUDIOPATH definition"},
        {"PRESET,X,AUDIOPATH,EMPTY,SV,A", "Unrecognised P.O. instance name 'A', after SV command."},
        {"PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,SV,G,CLASS,TarvoxPEQ,P", "Misplaced AUDIOPATH definition"},
        {"PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,SV,G,Gain", "unexpected end of config string."},
        {"PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,SV,G,Gain,SV", "SV 'Gain' has missing value."},
        {"PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,AUDIOPATH,EMPTY,Z",
         "Unrecognised start of row, at audio path 2, near Z"},
        {"PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,G", "Unrecognised start of row, at audio path 1, near G"},
        {"PRESET,X,AUDIOPATH,CLASS,TarvoxWizard,W", "Unrecognised class at audio path 1, near TarvoxWizard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseError(c.text), std::string("Error parsing config : ") + c.message + "\n");
    }
}

TEST(ConfigStringReader, CompleteEndingsAndAFailureKeepTheRowsReadBefore)
{
    for (const char* text :
         {"PRESET,X", "PRESET,X,AUDIOPATH", "PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G",
          "PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans,2", "PRESET,X,AUDIOPATH,EMPTY",
          "PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,SV,G", "PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,SV,G,A,1"})
        EXPECT_EQ(parseError(text), "no error") << text;

    VellWizardGuiHelper helper;
    EXPECT_THROW(helper.setConfigString("PRESET,X,AUDIOPATH,EMPTY,AUDIOPATH,EMPTY,Z"), OV2Exception);
    EXPECT_EQ(helper.getConfigurationName(), "X");
    EXPECT_EQ(helper.getRows().size(), 1u); // the failing row is dropped
    // The reader starts over after a failure.
    helper.setConfigString("PRESET,Y,AUDIOPATH,CLASS,TarvoxGEQ,G");
    EXPECT_EQ(helper.getRows()[0][0].row, 0);
}

} // namespace
} // namespace OV2
