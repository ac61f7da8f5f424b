// Writing configuration strings, the lookups and the stream form; the
// shipped configuration string reads and writes back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryStream.h"
#include "tests/configstring/ShippedConfigString.h"

namespace OV2 {
namespace {

std::string written(const VellWizardGuiHelper& helper)
{
    PyxString text = "old text";
    EXPECT_EQ(helper.getConfigString(text), 1);
    return text;
}

TEST(ConfigStringWriter, EmptyDescriptionHasTheStandInName)
{
    VellWizardGuiHelper helper;
    EXPECT_EQ(written(helper), "PRESET,Name of Config,");
    VellWizardGuiHelper back;
    back.setConfigString(written(helper));
    EXPECT_EQ(back.getConfigurationName(), "Name of Config");
}

TEST(ConfigStringWriter, WritesAnEditedDescription)
{
    VellWizardGuiHelper helper;
    helper.setConfigurationName("Two Way");
    ConfigProperties two = {{"NumChans", PyxValue(uint8_t(2))}};
    ConfigProperties delay = {{"NumChans", PyxValue(uint8_t(1))}, {"MaxDelay", PyxValue(10.0f)}};
    ConfigSVValues gains = {{"Gain", "3"}, {"Band 1", "-2 dB"}};
    ASSERT_EQ(helper.addPO("TarvoxRTA", "RTA", 0, 0), 1);
    ASSERT_EQ(helper.addPO("TarvoxGEQ", "StereoGEQ", 1, 1, &two, &gains), 1);
    ASSERT_EQ(helper.addPO("TarvoxDelay", "D", 3, 0, &delay), 1);
    const std::string expected = "PRESET,Two Way,AUDIOPATH,CLASS,TarvoxRTA,RTA,AUDIOPATH,EMPTY,CLASS,TarvoxGEQ,"
                                 "StereoGEQ,NumChans,2,AUDIOPATH,EMPTY,StereoGEQ,AUDIOPATH,CLASS,TarvoxDelay,D,"
                                 "MaxDelay,10,NumChans,1,SV,StereoGEQ,Band 1,-2 dB,Gain,3,";
    EXPECT_EQ(written(helper), expected);

    // It reads back into the same grid, the float delay now a UByte.
    VellWizardGuiHelper back;
    back.setConfigString(expected);
    ASSERT_EQ(back.getRows().size(), 4u);
    EXPECT_EQ(back.getRows()[3][0].properties.at("MaxDelay").get<uint8_t>(), 10);
    EXPECT_EQ(back.getRows()[1][1].svValues, gains);
    EXPECT_EQ(back.getRows()[2][1].isReference, 1);
    EXPECT_EQ(written(back), expected);
}

TEST(ConfigStringWriter, ReferencesAreWrittenWithoutPropertiesSoTheTextReadsBack)
{
    const std::string text = "PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,G,NumChans,2,AUDIOPATH,G,";
    VellWizardGuiHelper helper;
    helper.setConfigString(text);
    ASSERT_FALSE(helper.getRows()[1][0].properties.empty()); // the reference holds the object's copy
    EXPECT_EQ(written(helper), text);
}

TEST(ConfigStringWriter, RowsWithoutEntriesAreNotWritten)
{
    VellWizardGuiHelper helper;
    helper.setConfigString("PRESET,X,AUDIOPATH,AUDIOPATH,EMPTY");
    EXPECT_EQ(helper.getRows().size(), 2u);
    EXPECT_EQ(written(helper), "PRESET,X,AUDIOPATH,EMPTY,");
}

TEST(ConfigStringWriter, ShippedConfigStringRoundTrips)
{
    const std::string text = shippedConfigString();
    ASSERT_FALSE(text.empty());
    VellWizardGuiHelper helper;
    helper.setConfigString(text);
    EXPECT_EQ(written(helper), text);
    ASSERT_NE(helper.pcFindPoFromName("Crossover"), nullptr);
    EXPECT_EQ(helper.pcFindPoFromName("Crossover")->classId, 1706);
    EXPECT_EQ(helper.pcFindPoFromName("StereoMixer")->properties.at("NumInputs").get<uint8_t>(), 3);
}

TEST(ConfigStringLookups, FindByNameClassAndPosition)
{
    VellWizardGuiHelper helper;
    helper.setConfigString("PRESET,X,AUDIOPATH,CLASS,TarvoxGEQ,L,CLASS,TarvoxPEQ,P,NumChans,2,AUDIOPATH,"
                           "CLASS,TarvoxGEQ,R,P,SV,P,Gain,1");
    EXPECT_EQ(helper.pcFindPoFromName("P"), &helper.getRows()[0][1]);
    EXPECT_EQ(helper.pcFindPoFromName("p"), nullptr);
    EXPECT_EQ(helper.pcFindPoFromClassID(1700, 1), &helper.getRows()[0][0]);
    EXPECT_EQ(helper.pcFindPoFromClassID(1700, 2), &helper.getRows()[1][0]);
    EXPECT_EQ(helper.pcFindPoFromClassID(1700, 3), nullptr);
    EXPECT_EQ(helper.pcFindPoFromClassID(1705, 2), nullptr); // the reference does not count
    EXPECT_EQ(helper.pcFindPoFromClassID(1700, 0), nullptr);

    PyxString className = "unchanged";
    PyxString instanceName;
    ConfigProperties properties = {{"Old", PyxValue(uint8_t(1))}};
    ConfigSVValues svValues;
    EXPECT_EQ(helper.queryPO(1, 1, className, instanceName, properties, svValues), 1);
    EXPECT_EQ(className, "TarvoxPEQ"); // a reference answers for its object
    EXPECT_EQ(instanceName, "P");
    EXPECT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties.at("NumChans").get<uint8_t>(), 2);
    EXPECT_EQ(svValues, (ConfigSVValues{}));
    EXPECT_EQ(helper.queryPO(0, 1, className, instanceName, properties, svValues), 1);
    EXPECT_EQ(svValues.at("Gain"), "1");
    className = "unchanged";
    EXPECT_EQ(helper.queryPO(1, 2, className, instanceName), 0);
    EXPECT_EQ(helper.queryPO(2, 0, className, instanceName), 0);
    EXPECT_EQ(className, "unchanged");

    helper.setConfigString("PRESET,X,AUDIOPATH,EMPTY");
    EXPECT_EQ(helper.queryPO(0, 0, className, instanceName), 0);
}

TEST(ConfigStringLookups, PropertiesDictionariesAndStreamForm)
{
    VellWizardGuiHelper helper;
    ConfigProperties properties = {{"NumChans", PyxValue(uint8_t(2))}, {"MaxDelay", PyxValue(10.0f)}};
    EXPECT_EQ(helper.getProperty(properties, "NumChans", PyxValue(uint8_t(9))).get<uint8_t>(), 2);
    EXPECT_EQ(helper.getProperty(properties, "NumBands", PyxValue(uint8_t(9))).get<uint8_t>(), 9);
    EXPECT_THROW(helper.getProperty(properties, "MaxDelay", PyxValue(uint8_t(0))), PyxValueTypeException);
    ConfigObject entry;
    entry.properties = properties;
    EXPECT_EQ(entry.getProperty("MaxDelay", PyxValue(uint8_t(0))).get<float>(), 10.0f);

    EXPECT_EQ(helper.findInDictionary(VellWizardGuiHelper::classDictionary(), "TarvoxMixer"), 1707);
    EXPECT_EQ(helper.findInDictionary(VellWizardGuiHelper::classDictionary(), "TarvoxMixe"), 0);
    EXPECT_EQ(helper.findDictionaryKeyword(VellWizardGuiHelper::propertyDictionary(), 8)->keyword, "MaxDelay");
    EXPECT_EQ(helper.findDictionaryKeyword(VellWizardGuiHelper::rowDictionary(), 9)->keyword, "");

    helper.setConfigString("  PRESET,S,AUDIOPATH,EMPTY\n");
    PyxMemoryStream stream(100);
    helper.serializeConfigString(stream);
    VellWizardGuiHelper other;
    other.deserializeConfigString(stream);
    EXPECT_EQ(other.getStoredConfigString(), "PRESET,S,AUDIOPATH,EMPTY");
    EXPECT_TRUE(other.getRows().empty()); // stored, not read
    helper.vClearConfiguration();
    EXPECT_TRUE(helper.getRows().empty());
    EXPECT_EQ(helper.getConfigurationName(), "");
    EXPECT_EQ(helper.getStoredConfigString(), "PRESET,S,AUDIOPATH,EMPTY");
}

} // namespace
} // namespace OV2
