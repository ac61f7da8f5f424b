// The class files and the design as the model reads them: every SV element
// reads through the SV reader with the product's control laws, the names the
// model and the controller look up are there with their types, flags and
// enumeration texts, every binding names a parameter its DA type has, and the
// shipped default configuration string states every structural property.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devices/DAParameterDefinition.h"
#include "laws/ControlLawFactory.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "objects/DeviceAbstractionInterface.h"
#include "parsers/CSVParser.h"
#include "parsers/DAParser.h"
#include "statevars/ISVDefinition.h"
#include "statevars/SVDefinitionBase.h"
#include "structure/StructureMember.h"
#include "tests/productdata/ProductDataSupport.h"
#include "values/PyxDataType.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace productdata {
namespace {

// A minimal concrete container for the parser to put one SV definition in. A fresh one is made per
// SV element, so its member 0 is the definition just read.
class Holder : public StructureMember {
public:
    uint32_t getMemberType() const override { return 2; }
};

// One SV as read: its own (ungrouped) name and id, type, flags, enumeration texts.
struct ReadSV {
    std::string name;
    // Contains the start ids of the enclosing groups: an SV with id 1 in a group that starts at 5
    // is kept as 6.
    unsigned id;
    int type;
    uint32_t flags;
    // In document order, so that the index in this vector is the entry number the tests compare.
    std::vector<std::string> enums;
};

// flagsFit tests these bits one by one, so an SV may carry several of them.
constexpr uint32_t kSensor = 0x2;
constexpr uint32_t kInPreset = 0x10000;
constexpr uint32_t kInCurrent = 0x40000;

// The control laws live in a factory shared by the whole process. The fixture fills it before a
// test and empties it afterwards, so no test depends on laws that an earlier one registered.
class ProductClassFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops whatever is registered at this point, so that the startup begins from an empty
        // factory.
        ControlLawFactory::shutdown();
        ControlLawFactory::startup();
        // The product's own laws have to be there before a class file is read, since the SV reader
        // resolves the laws that the SV elements name.
        add_vellControlLaws();
        addDorrelControlLaws();
    }
    void TearDown() override { ControlLawFactory::shutdown(); }

    // Reads every SV element below the element; a failure is reported with
    // the file and the SV's name. Ids are those of a group's first repetition.
    std::vector<ReadSV> readSVs(const ticpp::Element& root, const std::string& where)
    {
        std::vector<ReadSV> found;
        readBelow(root, 0, where, found);
        return found;
    }

    // Walks the element tree depth first. The offset is passed by value, so what a group adds
    // holds for the elements below it and not for its siblings.
    void readBelow(const ticpp::Element& element, unsigned idOffset, const std::string& where,
                   std::vector<ReadSV>& found)
    {
        // Matched by suffix, so element names with a type in front count too. The walk stops here:
        // what is inside an SV element, such as its enumeration texts, is left to readOne.
        if (endsWith(element.Value(), "StateVariable")) {
            readOne(element, idOffset, where, found);
            return;
        }
        // A group is recognised by both its start id and a name beginning with "Per". Nested
        // groups add up: an outer start of 10000 and an inner one of 5 shift the ids below by
        // 10005.
        if (element.HasAttribute("SVIDStart") && element.Value().compare(0, 3, "Per") == 0) {
            unsigned start = 0;
            element.GetAttribute("SVIDStart", &start);
            idOffset += start;
        }
        // With false, ticpp returns null when there is no further element instead of throwing, and
        // that null ends the loop.
        for (const ticpp::Element* child = element.FirstChildElement(false); child != nullptr;
             child = child->NextSiblingElement(false))
            readBelow(*child, idOffset, where, found);
    }

    void readOne(const ticpp::Element& element, unsigned idOffset, const std::string& where, std::vector<ReadSV>& found)
    {
        Holder holder;
        try {
            CSVParser::vParseStateVariableElement(element, holder);
        } catch (const std::exception& e) {
            // Reports and goes on, so one run names each SV that does not parse. Such an SV is
            // missing from the result, and a later lookup of its name fails as well.
            ADD_FAILURE() << where << ": " << element.GetAttribute("Name") << ": " << e.what();
            return;
        }
        // Two interfaces of the same object are needed: SVDefinitionBase gives the data type,
        // ISVDefinitionBase the name, id and flags. A dynamic_cast of null gives null, so the one
        // check below covers both casts.
        const auto* definition = dynamic_cast<const SVDefinitionBase*>(holder.getMembers().at(0).get());
        const auto* read = dynamic_cast<const ISVDefinitionBase*>(definition);
        // Being an ASSERT in a void helper, this leaves readOne alone; the walk through the file
        // continues.
        ASSERT_NE(read, nullptr);
        ReadSV sv{read->getName(), read->getId() + idOffset, definition->getPyxDataType(), read->getFlags(), {}};
        // The texts are taken from the XML itself and not from the parsed definition, so the tests
        // compare what the class file says.
        for (const ticpp::Element* text = element.FirstChildElement("Enum", false); text != nullptr;
             text = text->NextSiblingElement("Enum", false))
            sv.enums.push_back(text->GetText());
        found.push_back(sv);
    }

    // Parses the class files and the design anew on each call and returns copies, so nothing in
    // the result points into a document. The keys are the file names as classFiles() gives them,
    // plus "design"; the tables below must use the same keys.
    std::map<std::string, std::vector<ReadSV>> readAll()
    {
        std::map<std::string, std::vector<ReadSV>> all;
        for (const ClassFile& file : classFiles()) {
            ticpp::Document document(poPath(file.file));
            document.LoadFile();
            all[file.file] = readSVs(*document.FirstChildElement("ProcessingObject"), file.file);
        }
        // Handled apart from the class files because its root element is Design and not
        // ProcessingObject.
        ticpp::Document design(designPath());
        design.LoadFile();
        all["design"] = readSVs(*design.FirstChildElement("Design"), "design");
        return all;
    }
};

// What a table row demands of an SV's flag bits; flagsFit holds the exact rules. The kinds are
// demands and not a partition: one SV can satisfy more than one of them.
enum class Flags { Any, Sensor, Preset, Neither, CurrentOnly };
// Stands for "not checked" in both the id and the type column, which is why those two fields are
// signed.
constexpr int kAny = -1;

// One row of the lookup table. An empty name leaves the name free, so that the row is matched by
// its id; a row should fix at least one of the two, or any SV of the file would match it.
struct SVNeed {
    std::string file;
    int id; // -1: any id
    std::string name;
    int type;
    Flags flags;
};

// The table is built once, on the first call, and the reference stays valid afterwards. Rows that
// follow a pattern are added by the loops after the fixed list. A name that the code looks up in a
// new place needs a row here to be guarded.
const std::vector<SVNeed>& svNeeds()
{
    static const std::vector<SVNeed> needs = [] {
        std::vector<SVNeed> n = {
            {"vellCompressor.xml", kAny, "Compressor", kAny, Flags::Preset},
            {"vellCompressor.xml", kAny, "CompressorType", kAny, Flags::Preset},
            {"vellCompressor.xml", kAny, "Threshold", PyxFloat32, Flags::Preset},
            {"vellCompressor.xml", kAny, "Ratio", PyxFloat32, Flags::Preset},
            {"vellCompressor.xml", kAny, "Gain", PyxFloat32, Flags::Preset},
            {"vellCompressor.xml", kAny, "Glidek", kAny, Flags::Preset},
            {"vellCompressor.xml", kAny, "ThresholdMeter", PyxUByte, Flags::Sensor},
            {"vellCompressor.xml", 7, "GainReductionMeter", PyxFloat32, Flags::Sensor},
            {"vellLimiter.xml", kAny, "Limiter", kAny, Flags::Preset},
            {"vellLimiter.xml", kAny, "Threshold", PyxFloat32, Flags::Preset},
            {"vellLimiter.xml", kAny, "Glidek", kAny, Flags::Preset},
            {"vellLimiter.xml", kAny, "ThresholdMeter", PyxUByte, Flags::Sensor},
            {"vellLimiter.xml", 4, "GainReductionMeter", PyxFloat32, Flags::Sensor},
            {"vellCrossover.xml", 0, "HPFrequency", PyxFloat32, Flags::Preset},
            {"vellCrossover.xml", 3, "LPFrequency", PyxFloat32, Flags::Preset},
            {"vellCrossover.xml", kAny, "HPType", kAny, Flags::Preset},
            {"vellCrossover.xml", kAny, "LPType", kAny, Flags::Preset},
            {"vellCrossover.xml", kAny, "Gain", kAny, Flags::Preset},
            {"vellCrossover.xml", kAny, "Polarity", kAny, Flags::Preset},
            {"vellCrossover.xml", 10000, "MonoSub_HPFrequency", PyxFloat32, Flags::Preset},
            {"vellCrossover.xml", 10003, "MonoSub_LPFrequency", PyxFloat32, Flags::Preset},
            {"vellDelay.xml", kAny, "Delay", kAny, Flags::Preset},
            {"vellDelay.xml", kAny, "Amount", PyxFloat32, Flags::Preset},
            {"vellGraphicEQ.xml", 0, "GraphicEQ", kAny, Flags::Preset},
            {"vellGraphicEQ.xml", 1, "QuickCurve", PyxUByte, Flags::Preset},
            {"vellGraphicEQ.xml", 2, "20 Hz", kAny, Flags::Preset},
            {"vellGraphicEQ.xml", 19, "1.0 kHz", kAny, Flags::Preset},
            {"vellGraphicEQ.xml", 32, "20.0 kHz", kAny, Flags::Preset},
            {"vellPelkoInputMeters.xml", kAny, "LeftInput", PyxFloat32, Flags::Sensor},
            {"vellPelkoInputMeters.xml", kAny, "RightInput", PyxFloat32, Flags::Sensor},
            {"vellPelkoInputMeters.xml", 2, "LeftInputClip", PyxByte, Flags::Sensor},
            {"vellPelkoInputMeters.xml", 3, "RightInputClip", PyxByte, Flags::Sensor},
            {"vellPEQ.xml", kAny, "ParametricEQ", kAny, Flags::Preset},
            {"vellPEQ.xml", 1, "Flatten", PyxUByte, Flags::Preset},
            {"vellPEQ.xml", 5, "Frequency", kAny, Flags::Preset},
            {"vellPEQ.xml", 6, "Gain", PyxFloat32, Flags::Preset},
            {"vellPEQ.xml", 7, "Q", kAny, Flags::Preset},
            {"vellPEQ.xml", 8, "Slope", kAny, Flags::Preset},
            {"vellPEQ.xml", 9, "Type", kAny, Flags::Preset},
            {"vellTunoraPEQ.xml", 0, "ParametricEQ", kAny, Flags::Preset},
            {"vellTunoraPEQ.xml", 1, "Flatten", PyxUByte, Flags::Preset},
            {"vellTunoraPEQ.xml", 2, "", PyxStringType, Flags::Any},
            {"vellTunoraPEQ.xml", 3, "", PyxStringType, Flags::Any},
            {"vellTunoraPEQ.xml", 5, "Frequency", PyxFloat32, Flags::Preset},
            {"vellTunoraPEQ.xml", 6, "Gain", PyxFloat32, Flags::Preset},
            {"vellTunoraPEQ.xml", 7, "Q", PyxFloat32, Flags::Preset},
            {"vellTunoraPEQ.xml", 8, "Slope", PyxFloat32, Flags::Preset},
            {"vellTunoraPEQ.xml", 9, "Type", PyxFloat32, Flags::Preset},
            {"vellTunoraPEQ.xml", 1005, "", PyxFloat32, Flags::Any},
            {"vellTunoraPEQ.xml", 1009, "", PyxFloat32, Flags::Any},
            {"vellLevelAssist.xml", kAny, "AdjustAmountMeter", PyxFloat32, Flags::Sensor},
            {"vellLevelAssist.xml", kAny, "SingleSpeakerAdjustAmountMeter", PyxFloat32, Flags::Sensor},
            {"vellMixer.xml", kAny, "Mute", kAny, Flags::Any},
            {"vellRTA.xml", 1, "Rate", kAny, Flags::Any},
            {"vellRTA.xml", 2, "Gain", PyxFloat32, Flags::Any},
            {"vellRTA.xml", 9, "AllMeters", PyxStringType, Flags::Sensor},
            {"vellSubHarmonicSynth.xml", kAny, "SubharmonicSynth", kAny, Flags::Preset},
            {"vellSubHarmonicSynth.xml", kAny, "Subharmonics", kAny, Flags::Preset},
            {"vellSubHarmonicSynth.xml", kAny, "Synthesis Level 24-36Hz", kAny, Flags::Preset},
            {"vellSubHarmonicSynth.xml", kAny, "Synthesis Level 36-56Hz", kAny, Flags::Preset},
            {"vellSubHarmonicSynth.xml", kAny, "SubSynthLevel", PyxFloat32, Flags::Sensor},
            {"vellSubHarmonicSynth.xml", kAny, "LowerBandLevel", PyxFloat32, Flags::Sensor},
            {"vellSubHarmonicSynth.xml", kAny, "UpperBandLevel", PyxFloat32, Flags::Sensor},
            {"vellFenrix.xml", kAny, "Fenrix", kAny, Flags::Any},
            {"vellFenrix.xml", kAny, "FilterMode", kAny, Flags::Any},
            {"vellFenrix.xml", kAny, "ContentMode", kAny, Flags::Any},
            {"vellFenrix.xml", 3, "ClearAll", kAny, Flags::Any},
            {"vellFenrix.xml", 4, "ClearLive", kAny, Flags::Any},
            {"vellFenrix.xml", 5, "", PyxUByte, Flags::Any},
            {"vellFenrix.xml", 6, "MaxFixedFilters", PyxUByte, Flags::Any},
            {"vellFenrix.xml", kAny, "LiveLiftEnable", kAny, Flags::Any},
            {"vellFenrix.xml", kAny, "LiftTime", kAny, Flags::Any},
            {"vellFenrix.xml", kAny, "NumFilters", kAny, Flags::Sensor},
            {"vellFenrix.xml", 20, "Frequency", PyxFloat32, Flags::Any},
            {"vellFenrix.xml", 21, "Gain", PyxFloat32, Flags::Any},
            {"vellFenrix.xml", 22, "Q", PyxFloat32, Flags::Any},
            {"vellFenrix.xml", 23, "Type", PyxUByte, Flags::Any},
            {"vellSignalGen.xml", kAny, "Signal Generator", kAny, Flags::Any},
            {"vellSignalGen.xml", kAny, "Signal Amplitude", kAny, Flags::Any},
            {"vellWizard.xml", 10, "ConfigString", PyxStringType, Flags::Neither},
            {"vellWizard.xml", 20, "LoadedConfigString", PyxStringType, Flags::Neither},
            {"vellWizard.xml", 30, "LastLoadStatus", PyxStringType, Flags::Neither},
            {"vellWizard.xml", 31, "CopyChoices", kAny, Flags::Neither},
            {"vellWizard.xml", 40, "WizardState", PyxULong, Flags::Neither},
            {"vellWizard.xml", 41, "WizardRunAll", PyxULong, Flags::Neither},
            {"vellWizard.xml", 43, "WizardChoice", kAny, Flags::Neither},
            {"vellWizard.xml", 44, "TunoraChoice", kAny, Flags::Neither},
            {"vellWizard.xml", 45, "TunoraMeasurements", kAny, Flags::Neither},
            {"vellWizard.xml", 46, "LevelAssistOutput", PyxULong, Flags::Neither},
            {"vellWizard.xml", 47, "CurrentMicPosition", PyxULong, Flags::Neither},
            {"vellWizard.xml", 48, "TargetCurve", PyxULong, Flags::Any},
            {"vellWizard.xml", 49, "MicResponse", PyxULong, Flags::Any},
            {"vellWizard.xml", 50, "WizardEvent", kAny, Flags::Neither},
            {"vellWizard.xml", 51, "LevelAssistAutoTrim", PyxULong, Flags::Any},
            {"vellWizard.xml", 53, "WizardExit", kAny, Flags::Neither},
            {"vellWizard.xml", kAny, "WizardStartFrom", kAny, Flags::Neither},
            {"vellWizard.xml", kAny, "SetupAutoNaming", kAny, Flags::Any},
            {"vellPelkoSetupWizard.xml", kAny, "InputMixing", kAny, Flags::Any},
            {"vellPelkoSetupWizard.xml", kAny, "GEQSetup", kAny, Flags::Any},
            {"vellPelkoSetupWizard.xml", kAny, "MainSpeaker", PyxStringType, Flags::Any},
            {"vellPelkoSetupWizard.xml", kAny, "MainSpeakerMode", kAny, Flags::Any},
            {"vellPelkoSetupWizard.xml", kAny, "UsingSubSpeaker", kAny, Flags::Any},
            {"vellPelkoSetupWizard.xml", kAny, "SubSpeaker", PyxStringType, Flags::Any},
            {"vellPelkoSetupWizard.xml", kAny, "SubSpeakerMode", kAny, Flags::Any},
            {"vellPelkoSetupWizard.xml", kAny, "LowAmplifierBridgeMode", kAny, Flags::Any},
            {"Preset.xml", 0, "Store", PyxUWord, Flags::Neither},
            {"Preset.xml", 1, "Recall", PyxUWord, Flags::Neither},
            {"Preset.xml", 2, "Changed", PyxUByte, Flags::CurrentOnly},
            {"Preset.xml", 3, "CurrentPreset", PyxUWord, Flags::CurrentOnly},
            {"Preset.xml", 4, "", kAny, Flags::Neither},
            {"Preset.xml", 5, "", kAny, Flags::Neither},
            {"Preset.xml", 6, "", kAny, Flags::Neither},
            {"Preset.xml", 7, "", kAny, Flags::Neither},
            {"Preset.xml", 8, "Enable", kAny, Flags::Neither},
            {"design", 1, "Password", PyxStringType, Flags::CurrentOnly},
            {"design", 2, "", kAny, Flags::Neither},
            {"design", 3, "DeviceName", PyxStringType, Flags::CurrentOnly},
        };
        // Three bands and two sides give six outputs with three rows each, 18 rows in all. The
        // first output gives HighLeftOutputMute, HighLeftOutputGain and HighLeftOutput.
        for (const char* group : {"High", "Mid", "Low"})
            for (const char* side : {"Left", "Right"}) {
                const std::string output = std::string(group) + side;
                n.push_back({"vellPelkoOutputGains.xml", kAny, output + "OutputMute", kAny, Flags::Preset});
                n.push_back({"vellPelkoOutputGains.xml", kAny, output + "OutputGain", kAny, Flags::Preset});
                n.push_back({"vellPelkoOutputMeters.xml", kAny, output + "Output", PyxFloat32, Flags::Sensor});
            }
        // The amplifiers are named per band without a side, so this adds nine rows, for example
        // HighAmplifier, HighAmplifierSensitivity and HighAmplifierLevel.
        for (const char* group : {"High", "Mid", "Low"}) {
            const std::string amplifier = std::string(group) + "Amplifier";
            n.push_back({"vellPelkoSetupWizard.xml", kAny, amplifier, PyxStringType, Flags::Any});
            n.push_back({"vellPelkoSetupWizard.xml", kAny, amplifier + "Sensitivity", PyxULong, Flags::Any});
            n.push_back({"vellPelkoSetupWizard.xml", kAny, amplifier + "Level", PyxULong, Flags::Any});
        }
        // Name_1 has id 100 and Name_100 has id 199. The id is fixed here because a name is
        // addressed by its distance from the first one.
        for (int k = 1; k <= 100; ++k)
            n.push_back({"Preset.xml", 99 + k, "Name_" + std::to_string(k), PyxStringType, Flags::CurrentOnly});
        return n;
    }();
    return needs;
}

// Worked values: 0x50000 fits Preset; 0x50002 fits Sensor but not Preset, because of the sensor
// bit; 0x40000 fits CurrentOnly; 0 fits Neither.
bool flagsFit(uint32_t flags, Flags need)
{
    switch (need) {
    case Flags::Any: return true;
    case Flags::Sensor: return (flags & kSensor) != 0;
    // The sensor bit overrules the preset bit: an SV that carries both does not count as one that
    // belongs in presets.
    case Flags::Preset: return (flags & kInPreset) != 0 && (flags & kSensor) == 0;
    // Looks at the two storage bits alone, so a sensor without them passes too.
    case Flags::Neither: return (flags & (kInPreset | kInCurrent)) == 0;
    case Flags::CurrentOnly: return (flags & kInPreset) == 0 && (flags & kInCurrent) != 0;
    }
    // Reached for a value outside the enumeration; it fits nothing, so the test would fail instead
    // of passing unnoticed.
    return false;
}

TEST_F(ProductClassFiles, EverySVReadsAndTheNamesLookedUpHaveTheirTypeAndFlags)
{
    // Read once and used twice: first for rules that hold for any SV name, then for the table of
    // names that are looked up.
    const auto all = readAll();
    for (const auto& file : all)
        for (const ReadSV& sv : file.second) {
            SCOPED_TRACE(file.first + ": " + sv.name);
            EXPECT_FALSE(sv.name.empty());
            EXPECT_NE(sv.name, "*");
            // find_first_of takes the text as a set of characters: a backslash or a comma anywhere
            // in the name fails, not just the two in a row.
            EXPECT_EQ(sv.name.find_first_of("\\,"), std::string::npos);
            EXPECT_NE(sv.name.front(), ' ');
        }
    for (const SVNeed& need : svNeeds()) {
        SCOPED_TRACE(need.file + ": " + need.name + " " + std::to_string(need.id));
        // at() throws for a file that was not read, so a misspelt or dropped file fails the test
        // and is not taken for one without SVs.
        const auto& svs = all.at(need.file);
        const ReadSV* found = nullptr;
        // There is no break, so the last match counts. Where a name occurs more than once in a
        // file and the row leaves the id open, the type and flags of the last one are checked; fix
        // the id in the row to check another.
        for (const ReadSV& sv : svs)
            if ((need.id == kAny || static_cast<int>(sv.id) == need.id) && (need.name.empty() || sv.name == need.name))
                found = &sv;
        // Ends the whole test, so the rows after a missing SV are not checked in that run. The
        // trace above tells which row it was.
        ASSERT_NE(found, nullptr);
        if (need.type != kAny) {
            EXPECT_EQ(found->type, need.type);
        }
        EXPECT_TRUE(flagsFit(found->flags, need.flags)) << std::hex << found->flags;
    }
}

// Meters never enter presets or the current settings: an SV that is not a
// sensor and changes with every meter report would rewrite flash for ever.
TEST_F(ProductClassFiles, EveryMeterIsASensor)
{
    for (const auto& file : readAll())
        for (const ReadSV& sv : file.second)
            if (endsWith(sv.name, "Meter") || endsWith(sv.name, "Meters") || endsWith(sv.name, "BandLevel") ||
                endsWith(sv.name, "SynthLevel")) {
                EXPECT_NE(sv.flags & kSensor, 0u) << file.first << ": " << sv.name;
            }
}

// One enumeration as the code relies on it: the first texts by position and, where the remaining
// ones are free, just how many there are.
struct EnumNeed {
    std::string file;
    std::string name;
    std::vector<std::string> texts; // in this order from entry 0
    // QuickCurve has two texts and the count 6, so entries 2 to 5 may read anything. TargetCurve
    // has no texts and the count 3, so its number of entries alone is checked.
    size_t count;                   // 0: exactly the texts
};

TEST_F(ProductClassFiles, EnumerationTextsThatAreWrittenOrShown)
{
    const std::vector<EnumNeed> needs = {
        {"vellGraphicEQ.xml", "QuickCurve", {"Manual", "Flat"}, 6},
        {"vellPEQ.xml", "Flatten", {"Restore"}, 2},
        {"vellPEQ.xml", "Type", {"Bell", "Low Shelf", "High Shelf"}, 0},
        {"vellTunoraPEQ.xml", "Type", {"Bell", "Low Shelf", "High Shelf"}, 0},
        {"vellTunoraPEQ.xml", "Flatten", {"Flat", "Manual", "Tunora"}, 0},
        {"vellCrossover.xml", "Polarity", {"Normal", "Inverted"}, 0},
        {"vellCrossover.xml", "MonoSub_Polarity", {"Normal", "Inverted"}, 0},
        {"vellCompressor.xml", "Glidek", {"Off", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 0},
        {"vellLimiter.xml", "Glidek", {"Off", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 0},
        {"vellCompressor.xml", "CompressorType", {"Manual", "One Knob"}, 0},
        {"vellFenrix.xml", "Type", {"None", "Fixed"}, 3},
        {"vellFenrix.xml", "FilterMode", {"Fixed", "Live"}, 0},
        {"vellFenrix.xml", "ContentMode", {"Speech", "Music and Speech", "Music"}, 0},
        {"vellSignalGen.xml", "Signal Generator", {"Off", "Pink", "White"}, 0},
        {"vellRTA.xml", "Rate", {"Slow", "Fast"}, 0},
        {"vellWizard.xml", "WizardRunAll", {"None", "Setup", "Wizards"}, 0},
        {"vellWizard.xml", "WizardChoice", {"No", "Yes"}, 0},
        {"vellWizard.xml", "TunoraChoice", {"Level Assist & Tunora", "Level Assist Only", "Tunora Only"}, 0},
        {"vellWizard.xml", "TunoraMeasurements", {"2 (Good)", "3 (Better)", "4 (Best)"}, 0},
        {"vellWizard.xml", "TargetCurve", {}, 3},
        {"vellWizard.xml", "MicResponse", {}, 2},
        {"vellWizard.xml", "LevelAssistAutoTrim", {}, 2},
        {"vellWizard.xml", "WizardEvent", {"Idle", "Next", "Previous", "Exit", "Cancel"}, 0},
        {"vellWizard.xml", "WizardExit", {"No", "Yes"}, 0},
        {"vellWizard.xml", "WizardStartFrom", {"Current Settings", "New Settings"}, 0},
        {"vellWizard.xml", "SetupAutoNaming", {"Off", "On"}, 0},
        {"vellPelkoSetupWizard.xml", "InputMixing", {"Mono", "Stereo"}, 0},
        {"vellPelkoSetupWizard.xml", "GEQSetup", {"Dual Mono", "Stereo Linked"}, 0},
        {"vellPelkoSetupWizard.xml", "MainSpeakerMode", {"Passive", "2Way"}, 0},
        {"vellPelkoSetupWizard.xml", "UsingSubSpeaker", {"No"}, 2},
        {"vellPelkoSetupWizard.xml", "SubSpeakerMode", {"Stereo"}, 2},
        {"vellPelkoSetupWizard.xml", "LowAmplifierBridgeMode", {"Stereo", "Bridged"}, 0},
        {"Preset.xml", "Enable", {"Disabled", "Enabled"}, 0},
        {"design", "Shutdown", {"No", "Yes"}, 0},
    };
    const auto all = readAll();
    for (const EnumNeed& need : needs) {
        SCOPED_TRACE(need.file + ": " + need.name);
        // As in the SV test, the last SV of that name counts; rows here have no id to tell
        // repeated names apart.
        const ReadSV* found = nullptr;
        for (const ReadSV& sv : all.at(need.file))
            if (sv.name == need.name)
                found = &sv;
        ASSERT_NE(found, nullptr);
        // An EXPECT, so that the texts are compared even when the number is wrong and the output
        // shows which entry moved.
        EXPECT_EQ(found->enums.size(), need.count == 0 ? need.texts.size() : need.count);
        // Bounded by both lists, because after a failed size check either one can be the shorter.
        for (size_t k = 0; k < need.texts.size() && k < found->enums.size(); ++k)
            EXPECT_EQ(found->enums[k], need.texts[k]);
    }
    // The crossover's filter shapes, in the order of the slope codes the DSP
    // and the panel's graph take: Butterworth 6 to 48, Linkwitz-Riley 12 to 48.
    const std::vector<std::string> shapes = {"BW 6",  "BW 12", "BW 18", "BW 24", "BW 30", "BW 36",
                                             "BW 42", "BW 48", "LR 12", "LR 24", "LR 36", "LR 48"};
    // Counts the filter type SVs that were compared. Without it a renamed SV would drop out of the
    // loop and the test would still pass.
    int typed = 0;
    for (const ReadSV& sv : all.at("vellCrossover.xml"))
        if (endsWith(sv.name, "Type")) { // NOLINT
            // Compares the whole list, so number, spelling and order all matter: entry 0 is "BW 6"
            // and entry 8 is "LR 12".
            EXPECT_EQ(sv.enums, shapes) << sv.name;
            ++typed;
        }
    EXPECT_EQ(typed, 4); // HP and LP of the band group and of the mono sub
}

// A binding to a parameter its DA type lacks fails when the object is built;
// so does a DA of a type no DA file declares.
TEST_F(ProductClassFiles, EveryBindingAndLayoutNamesWhatItsDAHas)
{
    // Parameter names by DA type. Files that declare the same type add to one set, and a type
    // without any parameter gets no entry, so the check of the DA's type below fails for it.
    std::map<uint32_t, std::set<std::string>> parameters;
    const DAParser reader;
    for (const std::string& file : daReads()) {
        // The parser returns a plain pointer; the unique_ptr takes it over and frees the
        // definition after its names are copied.
        std::unique_ptr<DeviceAbstractionInterface> type(reader.pParseDefinitionFile(daPath(file)));
        for (const auto& entry : type->getParameterDefinitions())
            parameters[type->getType()].insert(entry.second->getName());
    }
    for (const ClassFile& file : classFiles()) {
        SCOPED_TRACE(file.file);
        ticpp::Document document(poPath(file.file));
        document.LoadFile();
        const ticpp::Element& root = *document.FirstChildElement("ProcessingObject");
        // Made anew for each class file, since a DA name has to be unique within its own file and
        // not across files.
        std::map<std::string, uint32_t> das;
        // A first pass over the whole file collects the DAs before the second one resolves names,
        // so a binding may stand before the DA it refers to.
        forEachElement(root, [&](const ticpp::Element& element) {
            if (element.Value() != "DeviceAbstraction")
                return;
            unsigned type = 0;
            element.GetAttribute("Type", &type);
            // count() does not insert, so an unknown type is reported here without becoming a
            // known one.
            EXPECT_EQ(parameters.count(type), 1u) << type;
            // emplace leaves an existing entry alone and returns false, so two DAs whose names are
            // equal after unscoped() are a failure.
            EXPECT_TRUE(das.emplace(unscoped(element.GetAttribute("Name")), type).second);
        });
        forEachElement(root, [&](const ticpp::Element& element) {
            const std::string word = element.Value();
            std::vector<std::pair<std::string, std::string>> uses; // (DA, parameter or port)
            if (word == "Binding")
                uses.emplace_back(element.GetAttribute("DeviceAbstraction"), element.GetAttribute("Parameter"));
            // LayoutDA is in this condition and in the next, so one such element is checked twice,
            // for its in port and its out port. ToDA gives an in port and FromDA an out port;
            // ports are looked up among the DA's parameters just as bindings are.
            if (word == "LayoutDA" || word == "ToDA")
                uses.emplace_back(element.GetAttribute("Name"), element.GetAttribute("InPort"));
            if (word == "LayoutDA" || word == "FromDA")
                uses.emplace_back(element.GetAttribute("Name"), element.GetAttribute("OutPort"));
            for (const auto& use : uses) {
                const auto da = das.find(unscoped(use.first));
                // Guards the use of da on the next line. Inside the lambda it returns from this
                // one element, so later elements are still checked.
                ASSERT_NE(da, das.end()) << use.first;
                // For a type that was not declared, the index operator gives an empty set, so this
                // reports the use as missing and does not throw.
                EXPECT_EQ(parameters[da->second].count(use.second), 1u) << use.first << " " << use.second;
            }
        });
    }
}

// The DA ids and names that the classes' code finds their DA by.
TEST_F(ProductClassFiles, DAsFoundByIdOrName)
{
    struct DANeed {
        std::string file;
        unsigned id;
        unsigned type;
        std::string name; // empty: free
    };
    // Id and type are checked as a pair, because neither is enough alone: the input meters have
    // two DAs of type 115, told apart by the ids 2 and 3. A change to an id or type in a class
    // file has to be matched in the code that looks the DA up, and here.
    const std::vector<DANeed> needs = {{"vellCompressor.xml", 1, 103, ""},
                                       {"vellLimiter.xml", 100, 100, ""},
                                       {"vellPelkoInputMeters.xml", 2, 115, ""},
                                       {"vellPelkoInputMeters.xml", 3, 115, ""},
                                       {"vellRTA.xml", 2, 110, "da_RTA"},
                                       {"Preset.xml", 0, 1000, ""},
                                       {"vellTunora.xml", 1, 122, "da_Tunora"},
                                       {"vellLevelAssist.xml", 1, 123, "da_LevelAssist"},
                                       {"vellSignalGen.xml", 1, 111, "da_SignalGen"},
                                       {"vellFenrix.xml", 1, 119, "da_Fenrix"}};
    for (const DANeed& need : needs) {
        SCOPED_TRACE(need.file + " " + std::to_string(need.id));
        ticpp::Document document(poPath(need.file));
        document.LoadFile();
        bool found = false;
        forEachElement(*document.FirstChildElement("ProcessingObject"), [&](const ticpp::Element& element) {
            unsigned id = 0;
            unsigned type = 0;
            // Leaves other elements before their attributes are read; by default ticpp throws when
            // an attribute is missing, and they need not have an ID or a Type.
            if (element.Value() != "DeviceAbstraction")
                return;
            element.GetAttribute("ID", &id);
            element.GetAttribute("Type", &type);
            // Id, type and name have to match on the same element. The name is compared as it is
            // written in the file, without unscoped(), and is read just for the rows that demand
            // one.
            if (id == need.id && type == need.type && (need.name.empty() || element.GetAttribute("Name") == need.name))
                found = true;
        });
        // An EXPECT, so the remaining rows are still checked after one DA is not found.
        EXPECT_TRUE(found);
    }
}

} // namespace
} // namespace productdata
} // namespace OV2
