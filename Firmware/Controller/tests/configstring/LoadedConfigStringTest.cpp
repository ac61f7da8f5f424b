// The controller reads the model's loaded chain with the shared codec: a fresh
// parser per report, look-ups by instance name, the crossover's properties,
// and parse errors as framework errors. Where the controller's older notes on
// the parser differ, the codec's own rules hold (checked here from the
// controller's side: references answer for their object, a stream read is not
// parsed, parsed references carry no properties when written).
#include <gtest/gtest.h>

#include <string>

#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/OV2Exception.h"
#include "streams/PyxMemoryStream.h"
#include "tests/configstring/ShippedConfigString.h"

namespace OV2 {
namespace {

TEST(ControllerConfigString, ShippedChainShowsItsMixerGEQAndCrossover)
{
    VellWizardGuiHelper parser;
    parser.setConfigString(shippedConfigString());
    EXPECT_NE(parser.pcFindPoFromName("StereoMixer"), nullptr);
    EXPECT_NE(parser.pcFindPoFromName("StereoGEQ"), nullptr);
    EXPECT_EQ(parser.pcFindPoFromName("MonoMixer"), nullptr);
    const ConfigObject* crossover = parser.pcFindPoFromName("Crossover");
    ASSERT_NE(crossover, nullptr);
    EXPECT_EQ(crossover->isReference, 0); // the object entry comes before its references
    EXPECT_EQ(crossover->getProperty("NumSlots", PyxValue(uint8_t(2))).toString(), "2");
    EXPECT_EQ(crossover->getProperty("NumBands", PyxValue(uint8_t(3))).toString(), "3");
    EXPECT_EQ(crossover->getProperty("MonoSub", PyxValue(uint8_t(0))).toString(), "0");
    EXPECT_EQ(crossover->getProperty("Absent", PyxValue(uint8_t(7))).toString(), "7");
}

TEST(ControllerConfigString, TwoWayMonoSubChainAndMalformedReports)
{
    VellWizardGuiHelper parser;
    parser.setConfigString("PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,MonoMixer,NumInputs,1,NumOutputs,1,"
                           "CLASS,TarvoxGEQ,LeftGEQ,NumChans,1,CLASS,TarvoxCrossover,Crossover,MonoSub,1,"
                           "NumBands,2,NumSlots,2,AUDIOPATH,EMPTY,CLASS,TarvoxGEQ,RightGEQ,NumChans,1,Crossover");
    EXPECT_EQ(parser.pcFindPoFromName("StereoMixer"), nullptr);
    EXPECT_EQ(parser.pcFindPoFromName("StereoGEQ"), nullptr);
    const ConfigObject* crossover = parser.pcFindPoFromName("Crossover");
    ASSERT_NE(crossover, nullptr);
    EXPECT_EQ(crossover->getProperty("NumBands", PyxValue(uint8_t(3))).get<uint8_t>(), 2);
    EXPECT_EQ(crossover->getProperty("MonoSub", PyxValue(uint8_t(0))).get<uint8_t>(), 1);

    PyxString className;
    PyxString instanceName;
    ConfigProperties properties;
    EXPECT_EQ(parser.queryPO(1, 2, className, instanceName, properties), 1); // the reference answers for its object
    EXPECT_EQ(className, "TarvoxCrossover");
    EXPECT_EQ(instanceName, "Crossover");
    EXPECT_EQ(properties.size(), 3u);
    EXPECT_EQ(parser.queryPO(1, 0, className, instanceName, properties), 0); // an empty slot names nothing

    // A malformed report is a framework error whose text names the fault.
    VellWizardGuiHelper other;
    try {
        other.setConfigString("PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,StereoMixer,NumInputs,300");
        ADD_FAILURE() << "no error";
    } catch (const OV2Exception& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Error parsing config : ", 0), 0u);
    }
}

TEST(ControllerConfigString, StreamFormIsStoredNotParsed)
{
    VellWizardGuiHelper model;
    model.setConfigString("PRESET,User,AUDIOPATH,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,AUDIOPATH,StereoGEQ");
    PyxMemoryStream stream(100);
    model.serializeConfigString(stream);
    VellWizardGuiHelper parser;
    parser.deserializeConfigString(stream);
    EXPECT_EQ(parser.pcFindPoFromName("StereoGEQ"), nullptr);
    parser.parse();
    EXPECT_NE(parser.pcFindPoFromName("StereoGEQ"), nullptr);
    PyxString text;
    parser.getConfigString(text);
    EXPECT_EQ(text, "PRESET,User,AUDIOPATH,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,AUDIOPATH,StereoGEQ,");
}

} // namespace
} // namespace OV2
