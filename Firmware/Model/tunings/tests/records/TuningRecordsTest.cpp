#include <gtest/gtest.h>

#include "records/AmplifierData.h"
#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"
#include "records/SpeakerTuning.h"
#include "records/SpeakerTuningInfo.h"
#include "xml/ticpp.h"

using namespace OV2;

namespace {
// Parses text and reads its root element into record.
template <class Record> void parseInto(Record& record, const std::string& text)
{
    ticpp::Document document;
    document.Parse(text);
    record.parse(*document.FirstChildElement());
}

CabinetInput parseInput(const std::string& body, const std::string& attributes = "")
{
    CabinetInput input;
    parseInto(input, "<Input" + attributes + ">" + body + "</Input>");
    return input;
}
} // namespace

TEST(TuningRecords, TuningReadsHeaderAndCopiesProductsIntoEveryCabinet)
{
    SpeakerTuning tuning;
    parseInto(tuning, "<SpeakerTuning Version='2' Name='N' CodeName='A' ClassName='B' Brand='Br' Series='S' "
                      "SourceProduct='Src' TargetProduct='Tgt' CabinetCount='2' Locked='True'>"
                      "<Cabinet Type='Main' Brand='X' Model='M' Powered='True' InputCount='2' DriverCount='3' "
                      "SourceProduct='other' TargetProduct='other'><Input Type='HF'/><Input Type='LF'/></Cabinet>"
                      "<!-- note --><Other/><Cabinet Type='Subwoofer'/></SpeakerTuning>");
    EXPECT_EQ(tuning.CodeName, "B"); // "ClassName" wins over "CodeName"
    EXPECT_EQ(tuning.CabinetCount, 2u);
    EXPECT_TRUE(tuning.Locked);
    ASSERT_EQ(tuning.Cabinets.size(), 2u);
    const Cabinet& main = tuning.Cabinets[0];
    EXPECT_EQ(main.Brand, "X");
    EXPECT_TRUE(main.Powered);
    EXPECT_EQ(main.InputCount, 2u);
    EXPECT_EQ(main.DriverCount, 3u);
    EXPECT_FALSE(main.Locked);
    ASSERT_EQ(main.Inputs.size(), 2u);
    EXPECT_EQ(main.Inputs[1].Type, "LF");
    for (const Cabinet& cabinet : tuning.Cabinets) {
        EXPECT_EQ(cabinet.SourceProduct, "Src");
        EXPECT_EQ(cabinet.TargetProduct, "Tgt");
    }
    EXPECT_TRUE(tuning.Cabinets[1].Inputs.empty());

    SpeakerTuning codeOnly;
    parseInto(codeOnly, "<SpeakerTuning CodeName='A'/>");
    EXPECT_EQ(codeOnly.CodeName, "A");
    EXPECT_TRUE(codeOnly.Cabinets.empty());
}

TEST(TuningRecords, UnitRulesForFrequencyAndTime)
{
    struct Case {
        const char* frequency;
        float hertz;
    } frequencies[] = {{"2.5kHz", 2500}, {"2500", 2500}, {"2.5 khz", 2.5f}, {"80", 80}};
    for (const Case& c : frequencies) {
        const CabinetInput input = parseInput(std::string("<HighPassFilter Frequency='") + c.frequency + "'/>");
        EXPECT_FLOAT_EQ(input.HighPassFilter.Frequency, c.hertz) << c.frequency;
        EXPECT_TRUE(input.HighPassFilter.Present);
    }
    struct TimeCase {
        const char* time;
        float ms;
    } times[] = {{"500us", 0.5f}, {"0.5", 0.5f}, {"0.5ms", 0.5f}, {"2000 us", 2.0f}};
    for (const TimeCase& c : times)
        EXPECT_FLOAT_EQ(parseInput(std::string("<Delay Time='") + c.time + "'/>").Delay, c.ms) << c.time;
}

TEST(TuningRecords, InputChildren)
{
    const CabinetInput input =
        parseInput("<Filter Frequency='1kHz' Gain='-3' Q='2' Type='PEQ' Shape='Bell' Slope='12'/>"
                   "<Gain Level='-6'/><Delay Time='1'/><!-- c --><Unknown Level='9'/><PreDelay Time='3'/>"
                   "<LowPassFilter Frequency='100' Shape='LR'/><LowPassFilter Frequency='200'/>"
                   "<Polarity Invert='True'/>",
                   " Type='Band' Impedance='8' Sensitivity='98.5'");
    EXPECT_FLOAT_EQ(input.Impedance, 8);
    EXPECT_FLOAT_EQ(input.Sensitivity, 98.5f);
    ASSERT_EQ(input.Filters.size(), 1u);
    EXPECT_FLOAT_EQ(input.Filters[0].Frequency, 1000);
    EXPECT_FLOAT_EQ(input.Filters[0].Slope, 12);
    EXPECT_EQ(input.Filters[0].Shape, "Bell");
    EXPECT_FLOAT_EQ(input.Gain, -6);
    EXPECT_FLOAT_EQ(input.Delay, 3); // the later PreDelay
    EXPECT_FLOAT_EQ(input.LowPassFilter.Frequency, 200);
    EXPECT_EQ(input.LowPassFilter.Shape, "LR"); // a repeated element keeps what it does not carry
    EXPECT_EQ(input.Polarity, "Inverted");
    EXPECT_FALSE(input.HighPassFilter.Present);
    EXPECT_FLOAT_EQ(input.HighPassFilter.Frequency, 0);
    EXPECT_TRUE(input.HighPassFilter.Shape.empty());

    EXPECT_EQ(parseInput("").Polarity, "Normal");
    EXPECT_EQ(parseInput("<Polarity Invert='True'/><Polarity/>").Polarity, "Normal");
}

TEST(TuningRecords, FlagsAreTrueOnlyForExactTrue)
{
    const struct {
        const char* attribute;
        bool locked;
    } cases[] = {{" Locked='True'", true}, {" Locked='true'", false}, {" Locked='1'", false}, {"", false}};
    for (const auto& c : cases) {
        CabinetInfo cabinet;
        cabinet.Locked = true;
        parseInto(cabinet, std::string("<Cabinet") + c.attribute + "/>");
        EXPECT_EQ(cabinet.Locked, c.locked) << c.attribute;
    }
}

TEST(TuningRecords, NumbersThatDoNotConvertRaiseAndKeepWhatWasRead)
{
    const char* bad[] = {" Impedance='abc'", " Impedance=''"};
    for (const char* attribute : bad)
        EXPECT_THROW(parseInput("", std::string(" Type='HF'") + attribute), ticpp::Exception) << attribute;
    EXPECT_NO_THROW(parseInput("", " Type='HF'"));

    // A negative count fails like a non-number rather than wrapping.
    CabinetInfo cabinet;
    PyxString text = "<Cabinet Type='Main' Brand='B' Series='S' Model='M' Powered='True' InputCount='-1'/>";
    EXPECT_FALSE(cabinet.parseStringXML(text));
    EXPECT_EQ(cabinet.Model, "M");
    EXPECT_TRUE(cabinet.Powered);
    EXPECT_EQ(cabinet.InputCount, 0u);

    CabinetInfo letter;
    text = "<Cabinet Type='Main' Brand='B' Series='S' Model='M' Powered='True' InputCount='x'/>";
    EXPECT_FALSE(letter.parseStringXML(text));
    EXPECT_EQ(letter.Type, "Main");
    EXPECT_EQ(letter.Series, "S");
}

TEST(TuningRecords, AmplifierDataReplacesSpecificationsOnReload)
{
    AmplifierData data;
    parseInto(data, "<AmplifierData Brand='A' Model='M' PoweredSpeaker='True' DSP='True'>"
                    "<Specification Selections='3' SuggestedSelection='2' Sensitivity='1.4V' Bridge4Ohms='True'>"
                    "<Data Selection='1' MaxInput='1.5' Gain='26'/><Data/></Specification>"
                    "<Specification MaxAnalogInput='+4dBu'/></AmplifierData>");
    ASSERT_EQ(data.Specifications.size(), 2u);
    const AmpSpecs& setting = data.Specifications[0];
    EXPECT_EQ(setting.Selections, 3u);
    EXPECT_TRUE(setting.Bridge4Ohms);
    EXPECT_FALSE(setting.Bridge8Ohms);
    ASSERT_EQ(setting.Data.size(), 2u);
    EXPECT_FLOAT_EQ(setting.Data[0].Gain, 26);
    EXPECT_EQ(setting.Data[1].Selection, "0");
    EXPECT_FLOAT_EQ(setting.Data[1].MaxInput, 0);
    EXPECT_TRUE(data.PoweredSpeaker);

    parseInto(data, "<AmplifierData Brand='A'/>");
    EXPECT_TRUE(data.Specifications.empty());
    EXPECT_FALSE(data.PoweredSpeaker);
}

TEST(TuningRecords, RecordTextsAreGolden)
{
    CabinetInfo cabinet;
    cabinet.Type = "Subwoofer";
    cabinet.Brand = "B";
    cabinet.Model = "M";
    cabinet.InputCount = 1;
    cabinet.Powered = true;
    PyxString text;
    cabinet.createXML(text);
    EXPECT_EQ(text, "<Cabinet Version = '1' Brand='B' Model='M' Type='Subwoofer' InputCount='1' Powered='True' "
                    "Locked='False'/>");

    Cabinet full;
    full.Brand = "B";
    full.DriverCount = 2;
    full.createXML(text);
    EXPECT_EQ(text, "<Cabinet Version = '1' Brand='B' DriverCount='2' Powered='False'/>");

    AmplifierInfo amp;
    amp.createXML(text);
    EXPECT_EQ(text, "<AmplifierInfo PoweredSpeaker='False' DSP='False'/>");
    amp.Brand = "A";
    amp.Model = "M";
    amp.DSP = true;
    amp.TargetProduct = "T";
    amp.Version = "3";
    amp.createXML(text);
    EXPECT_EQ(text, "<AmplifierInfo Brand='A' Model='M' PoweredSpeaker='False' DSP='True' TargetProduct='T' "
                    "Version='3'/>");

    AmpData data;
    data.Gain = 26;
    data.MaxInput = 1.5f;
    data.Selection = "x";
    data.createXML(text);
    EXPECT_EQ(text, "<Data Gain='26' MaxInput='1.5' Selection='x'/>");

    AmpSpecs setting;
    setting.Selections = 4;
    setting.Bridge8Ohms = true;
    setting.createXML(text);
    EXPECT_EQ(text, "<Specification Selections='4' SuggestedSelection='' Sensitivity='' MaxAnalogInput='' "
                    "Bridge8Ohms='True' Bridge4Ohms='False'/>");

    SpeakerTuningInfo tuning;
    tuning.Name = "N";
    tuning.CabinetCount = 2;
    tuning.createXML(text);
    EXPECT_EQ(text, "<SpeakerTuning Name='N' CabinetCount='2' Locked='False'/>");

    AmplifierData ampData;
    ampData.Brand = "A";
    ampData.SourceProduct = "S";
    ampData.createXML(text);
    EXPECT_EQ(text, "<AmplifierData Brand='A' PoweredSpeaker='False' DSP='False' SourceProduct='S'/>");
}

TEST(TuningRecords, RecordTextsEscapeAndReadBack)
{
    CabinetInfo cabinet;
    cabinet.Brand = "R&D <\"Pro\">";
    cabinet.Series = "O'Neil";
    cabinet.Model = "M";
    cabinet.InputCount = 3;
    cabinet.Locked = true;
    PyxString text;
    cabinet.createXML(text);
    EXPECT_EQ(text, "<Cabinet Version = '1' Brand='R&amp;D &lt;&quot;Pro&quot;&gt;' Series='O&apos;Neil' Model='M' "
                    "InputCount='3' Powered='False' Locked='True'/>");
    CabinetInfo back;
    ASSERT_TRUE(back.parseStringXML(text));
    EXPECT_EQ(back.Brand, cabinet.Brand);
    EXPECT_EQ(back.Series, cabinet.Series);
    EXPECT_EQ(back.InputCount, 3u);
    EXPECT_TRUE(back.Locked);

    AmplifierInfo amp;
    amp.Brand = "A&B";
    amp.Series = "'";
    amp.PoweredSpeaker = true;
    amp.createXML(text);
    AmplifierInfo ampBack;
    ASSERT_TRUE(ampBack.parseStringXML(text));
    EXPECT_EQ(ampBack.Brand, "A&B");
    EXPECT_EQ(ampBack.Series, "'");
    EXPECT_TRUE(ampBack.PoweredSpeaker);
}

TEST(TuningRecords, ParseStringXmlResults)
{
    CabinetInfo cabinet;
    PyxString ampText = "<AmplifierInfo Brand='A'/>";
    EXPECT_TRUE(cabinet.parseStringXML(ampText)); // another root: true, nothing read
    EXPECT_TRUE(cabinet.Brand.empty());

    cabinet.InputCount = 4;
    PyxString sparse = "<Cabinet Version = '1' Powered='True'/>";
    EXPECT_TRUE(cabinet.parseStringXML(sparse));
    EXPECT_EQ(cabinet.InputCount, 4u); // absent attribute keeps the field
    EXPECT_TRUE(cabinet.Powered);

    AmplifierInfo amp;
    EXPECT_FALSE(amp.parseStringXML(""));
    EXPECT_FALSE(amp.parseStringXML("<AmplifierInfo Brand='A'>"));
    EXPECT_FALSE(amp.parseStringXML("just text"));

    AmplifierInfo fromFile;
    EXPECT_TRUE(fromFile.parseAmplifierDataElement(
        "<?xml version='1.0'?><AmplifierData Version='2' Name='n' Brand='A' Series='S' Model='M' "
        "PoweredSpeaker='True' DSP='True' TargetProduct='T'><Specification Selections='x'/></AmplifierData>"));
    EXPECT_EQ(fromFile.Model, "M");
    EXPECT_EQ(fromFile.Version, "2");
    EXPECT_EQ(fromFile.TargetProduct, "T");
    EXPECT_TRUE(fromFile.PoweredSpeaker);
    EXPECT_TRUE(fromFile.DSP);

    SpeakerTuningInfo tuning;
    PyxString tuningText = "<SpeakerTuning Brand='B'><Cabinet Model='M'><Input Impedance='x'/></Cabinet>"
                           "</SpeakerTuning>";
    EXPECT_TRUE(tuning.parseStringXML(tuningText)); // inputs are not read
    ASSERT_EQ(tuning.Cabinets.size(), 1u);
    EXPECT_EQ(tuning.Cabinets[0].Model, "M");
}

TEST(TuningRecords, AmplifierParseFilename)
{
    const struct {
        const char* name;
        const char* brand;
        const char* series;
        const char* model;
    } cases[] = {
        {"A_B_C_D", "A", "B", "C"}, {"A__C", "A", "", "C"}, {"A_B", "A", "B", "old"}, {"A", "A", "old", "old"}};
    for (const auto& c : cases) {
        AmplifierInfo amp;
        amp.Brand = amp.Series = amp.Model = "old";
        amp.parseFilename(c.name);
        EXPECT_EQ(amp.Brand, c.brand) << c.name;
        EXPECT_EQ(amp.Series, c.series) << c.name;
        EXPECT_EQ(amp.Model, c.model) << c.name;
    }
}
