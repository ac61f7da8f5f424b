#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "devices/DAParameter.h"
#include "devices/DAParameterDefinition.h"
#include "exceptions/Exceptions.h"
#include "exceptions/OV2Exception.h"
#include "objects/DeviceAbstractionInterface.h"
#include "parsers/DAParser.h"
#include "tests/parsers/XmlTestSupport.h"
#include "values/DAParameterIndex.h"
#include "values/PyxValue.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace {

using testing::endsWith;
using testing::messageOf;

std::unique_ptr<DeviceAbstractionInterface> parse(const std::string& body,
                                                  const std::string& root = "Version=\"1\" Type=\"7\" Name=\"T\"")
{
    ticpp::Document document;
    document.Parse("<DeviceAbstraction " + root + ">\n" + body + "</DeviceAbstraction>");
    return std::unique_ptr<DeviceAbstractionInterface>(DAParser().pParseDefinitionFile(document));
}

// The error of a file with this body, whatever its type.
std::string failure(const std::string& body)
{
    return messageOf([&] { parse(body); });
}

template <class T> std::unique_ptr<DAParameter<T>> parameterOf(const DeviceAbstractionInterface& da, uint32_t id)
{
    const auto found = da.getParameterDefinitions().find(id);
    if (found == da.getParameterDefinitions().end())
        return nullptr;
    std::unique_ptr<DAParameterBase> parameter(found->second->createParameter());
    auto* typed = dynamic_cast<DAParameter<T>*>(parameter.get());
    if (typed != nullptr)
        parameter.release();
    return std::unique_ptr<DAParameter<T>>(typed);
}

TEST(DAParserTest, FileGivesTheTypeItsParametersPortsAndLiteralProperties)
{
    std::unique_ptr<DeviceAbstractionInterface> da(
        DAParser().pParseDefinitionFile(std::string(PELKO_TEST_DATA_DIR) + "/da/Mixer.xml"));
    EXPECT_EQ(da->getType(), 103u);
    EXPECT_EQ(da->getName(), "Mixer");
    ASSERT_EQ(da->getParameterDefinitions().size(), 4u); // the nested parameter is not read

    auto level = parameterOf<int32_t>(*da, 103 * 65536 + 3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getId(), 6750211u);
    EXPECT_EQ(level->getName(), "Level");
    EXPECT_EQ(level->getMin(), -100);
    EXPECT_EQ(level->getMax(), 10);
    EXPECT_EQ(level->getWidth(), 4u);
    EXPECT_EQ(level->getHeight(), 2u);
    EXPECT_EQ(level->getElementCount(), 8u);
    for (uint32_t row = 0; row < 2; ++row) {
        for (uint32_t column = 0; column < 4; ++column)
            EXPECT_EQ(level->getValue(DAParameterIndex(column, row)), -6) << column << "," << row;
    }
    EXPECT_EQ(level->getFlags(), 0u);
    EXPECT_EQ(level->getPortType(), 0u);

    auto trim = parameterOf<int8_t>(*da, 103 * 65536 + 1);
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->getMin(), -100); // a number, not the character '-'
    EXPECT_EQ(trim->getDefault(), -5);
    EXPECT_EQ(trim->getFlags(), 1u);
    EXPECT_EQ(trim->getElementCount(), 1u);

    auto in = parameterOf<PyxString>(*da, 103 * 65536 + 10);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->getFlags(), 0x10u);
    EXPECT_EQ(in->getPortType(), 1u);
    EXPECT_EQ(in->getMin(), "");
    EXPECT_EQ(in->getDefault(), "");
    auto out = parameterOf<PyxString>(*da, 103 * 65536 + 11);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getFlags(), 0x20u);
    EXPECT_EQ(out->getPortType(), 1u);
    EXPECT_EQ(out->getWidthOption(), "Channels");

    const auto& properties = da->getTypeProperties();
    ASSERT_EQ(properties.size(), 2u); // the scripted one is dropped
    EXPECT_TRUE(properties.at("Channels") == PyxValue(uint32_t(2)));
    EXPECT_TRUE(properties.at("Label") == PyxValue(PyxString("Main mix")));
}

TEST(DAParserTest, EveryParameterWordReadsItsType)
{
    const auto da = parse("<ByteParameter ID=\"0\" Name=\"a\" Min=\"-1\" Max=\"1\" Default=\"0\"/>"
                          "<UByteParameter ID=\"1\" Name=\"b\" Min=\"0\" Max=\"255\" Default=\"200\"/>"
                          "<WordParameter ID=\"2\" Name=\"c\" Min=\"-300\" Max=\"0\" Default=\"-1\"/>"
                          "<UWordParameter ID=\"3\" Name=\"d\" Min=\"0\" Max=\"60000\" Default=\"1\"/>"
                          "<LongParameter ID=\"4\" Name=\"e\" Min=\"-70000\" Max=\"0\" Default=\"0\"/>"
                          "<ULongParameter ID=\"5\" Name=\"f\" Min=\"0\" Max=\"4000000000\" Default=\"1\"/>"
                          "<Long64Parameter ID=\"6\" Name=\"g\" Min=\"-5000000000\" Max=\"0\" Default=\"0\"/>"
                          "<ULong64Parameter ID=\"7\" Name=\"h\" Min=\"0\" Max=\"9000000000\" Default=\"0\"/>"
                          "<Float32Parameter ID=\"8\" Name=\"i\" Min=\"-1.5\" Max=\"1\" Default=\"0\"/>"
                          "<Float64Parameter ID=\"9\" Name=\"j\" Min=\"0\" Max=\"1e10\" Default=\"0\"/>"
                          "<StringParameter ID=\"10\" Name=\"k\" Min=\"\" Max=\"\" Default=\"two words\"/>"
                          "<BlockParameter ID=\"11\" Name=\"l\" Min=\"\" Max=\"\" Default=\"1 2\"/>");
    const uint32_t base = 7 * 65536;
    const PyxDataType expected[] = {PyxByte,   PyxUByte,   PyxWord,    PyxUWord,   PyxLong,       PyxULong,
                                    PyxLong64, PyxULong64, PyxFloat32, PyxFloat64, PyxStringType, PyxBlockType};
    ASSERT_EQ(da->getParameterDefinitions().size(), 12u);
    for (uint32_t id = 0; id < 12; ++id) {
        std::unique_ptr<DAParameterBase> p(da->getParameterDefinitions().at(base + id)->createParameter());
        EXPECT_EQ(p->getPyxDataType(), expected[id]) << id;
    }
    EXPECT_EQ(parameterOf<uint8_t>(*da, base + 1)->getDefault(), 200);
    EXPECT_EQ(parameterOf<int64_t>(*da, base + 6)->getMin(), -5000000000LL);
    EXPECT_FLOAT_EQ(parameterOf<float>(*da, base + 8)->getMin(), -1.5f);
    EXPECT_EQ(parameterOf<PyxString>(*da, base + 10)->getDefault(), "two words");
    EXPECT_EQ(parameterOf<PyxBlock>(*da, base + 11)->getDefault().size(), 2u);
}

TEST(DAParserTest, RootWithoutChildrenAndAnyVersion)
{
    for (const char* version : {"0", "999"}) {
        const auto da = parse("", std::string("Version=\"") + version + "\" Type=\"1\" Name=\"Empty\"");
        EXPECT_TRUE(da->getParameterDefinitions().empty());
        EXPECT_TRUE(da->getTypeProperties().empty());
    }
}

TEST(DAParserTest, SizesAreTakenAsWrittenWithinBounds)
{
    const auto da = parse("<LongParameter ID=\"1\" Name=\"z\" Min=\"0\" Max=\"1\" Default=\"1\" Width=\"0\"/>"
                          "<LongParameter ID=\"2\" Name=\"big\" Min=\"0\" Max=\"1\" Default=\"1\" Width=\"256\" "
                          "Height=\"256\"/>");
    auto zero = parameterOf<int32_t>(*da, 7 * 65536 + 1);
    EXPECT_EQ(zero->getWidth(), 1u);
    EXPECT_EQ(zero->getElementCount(), 1u);
    EXPECT_EQ(da->getParameterDefinitions().at(7 * 65536 + 2)->getWidth(), 256u);

    // Refused before anything is allocated, naming the parameter and its line.
    const std::string tooLarge = failure(
        "\n<LongParameter ID=\"1\" Name=\"Huge\" Min=\"0\" Max=\"1\" Default=\"1\" Width=\"257\" Height=\"256\"/>");
    EXPECT_EQ(tooLarge, "DA parameter \"Huge\": Width = 257, Height = 256 is no valid size (at most 65536 "
                        "elements)\n@ LINE : 3");
    const std::string negative =
        failure("<LongParameter ID=\"1\" Name=\"Neg\" Min=\"0\" Max=\"1\" Default=\"1\" Height=\"-1\"/>");
    EXPECT_TRUE(endsWith(negative, "\"Neg\": Width = 1, Height = -1 is no valid size (at most 65536 "
                                   "elements)\n@ LINE : 2"))
        << negative;
    const std::string port = failure("<InPort ID=\"1\" Name=\"P\" Width=\"2000000000\"/>");
    EXPECT_NE(port.find("\"P\": Width = 2000000000"), std::string::npos) << port;
    EXPECT_NE(failure("<InPort ID=\"1\" Name=\"P\" Width=\"4294967295\"/>").find("\"Width\""), std::string::npos);
}

TEST(DAParserTest, BadFilesFailWithTheirCause)
{
    struct Case {
        const char* name;
        std::string body;
        std::string expected; // contained in the message
    };
    const Case cases[] = {
        {"missing ID", "<LongParameter Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"/>", "\"ID\""},
        {"missing Min", "<LongParameter ID=\"1\" Name=\"a\" Max=\"1\" Default=\"0\"/>", "\"Min\""},
        {"missing port Name", "<OutPort ID=\"1\"/>", "\"Name\""},
        {"UByte 300", "<UByteParameter ID=\"1\" Name=\"a\" Min=\"0\" Max=\"300\" Default=\"0\"/>", "\"300\""},
        {"ID -1", "<LongParameter ID=\"-1\" Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"/>", "\"-1\""},
        {"not a number", "<LongParameter ID=\"1\" Name=\"a\" Min=\"x\" Max=\"1\" Default=\"0\"/>", "\"x\""},
        {"sensor in capitals",
         "<LongParameter ID=\"1\" Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\" IsSensor=\"TRUE\"/>",
         "Invalid boolean statement for xml attribute: IsSensor, value: \"TRUE\""},
        {"duplicate id across sections",
         "<Float32Parameter ID=\"4\" Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"/><OutPort ID=\"4\" Name=\"o\"/>",
         "Duplicate control found. Control ID = 458756"},
    };
    for (const Case& c : cases)
        EXPECT_NE(failure(c.body).find(c.expected), std::string::npos) << c.name << ": " << failure(c.body);

    EXPECT_THROW(parse("", "Type=\"1\" Name=\"x\""), ticpp::Exception);
    EXPECT_THROW(parse("<LongParameter Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"/>"), ticpp::Exception);
    EXPECT_THROW(parse("<LongParameter ID=\"1\" Name=\"a\" Min=\"0\" Max=\"1\" Default=\"0\"/>"
                       "<LongParameter ID=\"1\" Name=\"b\" Min=\"0\" Max=\"1\" Default=\"0\"/>"),
                 DuplicateDAParameterException);
    ticpp::Document noRoot;
    noRoot.Parse("<Other/>");
    EXPECT_THROW(DAParser().pParseDefinitionFile(noRoot), ticpp::Exception);
    EXPECT_THROW(DAParser().pParseDefinitionFile(std::string("/nonexistent/da.xml")), ticpp::Exception);
}

TEST(DAParserTest, TextFormTurnsEveryFailureIntoAFrameworkError)
{
    std::unique_ptr<DeviceAbstractionInterface> da(
        DAParser().vParseDefinitionData("<DeviceAbstraction Version=\"1\" Type=\"2\" Name=\"Gain\"/>"));
    EXPECT_EQ(da->getName(), "Gain");

    try {
        DAParser().vParseDefinitionData("<DeviceAbstraction Version=\"1\" Type=\"2\"");
        FAIL() << "malformed text was read";
    } catch (const ticpp::Exception&) {
        FAIL() << "the XML layer's error passed through";
    } catch (const OV2Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Could not parse"), std::string::npos) << e.what();
    }
    EXPECT_THROW(DAParser().vParseDefinitionData("<DeviceAbstraction Type=\"2\" Name=\"x\"/>"), OV2Exception);
}

} // namespace
} // namespace OV2
