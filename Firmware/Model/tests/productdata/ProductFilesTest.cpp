// The unit's product data as shipped in the flash tree: every file of the
// start-up sequence exists, is well-formed and carries the right root; the DA
// files read through the DA reader and hold the types and parameters that the
// block classes, the class files and the wizard look up.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devices/DAParameter.h"
#include "devices/DAParameterDefinition.h"
#include "objects/DeviceAbstractionInterface.h"
#include "parsers/DAParser.h"
#include "tests/productdata/ProductDataSupport.h"
#include "values/PyxDataType.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace productdata {
namespace {

// Checks the shipped XML and text files in two ways: as raw XML through ticpp, for roots,
// versions, ids and curve points, and through DAParser, for the parameter definitions inside the
// DA files. load() and unsignedAttribute() serve the raw checks, find() and dataTypeOf() the
// parsed ones. The table in daNeeds() drives the main DA test, while two smaller tables pin array
// shapes and value ranges. Each test reads its files afresh, so the tests hand no state to each
// other and can run in any order.
std::unique_ptr<ticpp::Document> load(const std::string& path)
{
    // The elements a caller takes from the document belong to it, so the returned pointer has to
    // outlive them. A missing or malformed file makes ticpp throw from LoadFile, which gtest
    // reports as a failure of the running test.
    auto document = std::make_unique<ticpp::Document>(path);
    document->LoadFile();
    return document;
}

unsigned unsignedAttribute(const ticpp::Element& element, const std::string& name)
{
    // Starts at 0 so that the result is defined even when nothing is written to it; 0 cannot pass
    // for the version 1 that the callers expect.
    unsigned value = 0;
    element.GetAttribute(name, &value);
    return value;
}

TEST(ProductFiles, EveryStartUpFileLoadsWithItsRootAndVersion)
{
    // The set drops repeated names. 19 reads over 18 distinct names mean that exactly one file is
    // read twice, and the loop below then opens each file once.
    std::set<std::string> distinct(daReads().begin(), daReads().end());
    EXPECT_EQ(daReads().size(), 19u);
    EXPECT_EQ(distinct.size(), 18u); // 17 block types and the preset store's type
    for (const std::string& file : distinct) {
        // Adds the file name to each failure message inside this scope, since the expectations
        // themselves do not say which file they looked at.
        SCOPED_TRACE(file);
        auto document = load(daPath(file));
        // Without a second argument ticpp throws when the element is absent, so a wrong root name
        // ends the test here and root is not null below.
        const ticpp::Element* root = document->FirstChildElement("DeviceAbstraction");
        EXPECT_TRUE(root->HasAttribute("Version"));
        EXPECT_FALSE(root->GetAttribute("Name").empty());
    }

    // ASSERT rather than EXPECT: with a wrong number of class files the checks that follow would
    // cover the wrong set. A new class file means raising this number along with the table.
    ASSERT_EQ(classFiles().size(), 21u);
    std::set<unsigned> ids;
    for (const ClassFile& expected : classFiles()) {
        SCOPED_TRACE(expected.file);
        auto document = load(poPath(expected.file));
        const ticpp::Element* root = document->FirstChildElement("ProcessingObject");
        EXPECT_EQ(unsignedAttribute(*root, "Version"), 1u);
        EXPECT_EQ(unsignedAttribute(*root, "ClassID"), expected.classId);
        EXPECT_EQ(root->GetAttribute("ClassName"), expected.className);
        // insert() reports false in second for an id already in the set, so two class files that
        // share a ClassID fail at the later one, even if each agrees with its own row.
        EXPECT_TRUE(ids.insert(expected.classId).second);
    }

    auto design = load(designPath());
    const ticpp::Element* root = design->FirstChildElement("Design");
    EXPECT_EQ(unsignedAttribute(*root, "Version"), 1u);
    // Passing false makes ticpp return null instead of throwing, which turns a design without any
    // Device into an ordinary failed expectation.
    EXPECT_NE(root->FirstChildElement("Device", false), nullptr);
}

// Only the first line of the names file counts; at most 25 names are used.
TEST(ProductFiles, PresetNamesAreOneLineOfTwentyFiveNames)
{
    std::ifstream in(usrFolder() + "/factorypresets/presetNames.txt");
    // Stops here if the file cannot be opened; otherwise the empty line would only show up as a
    // count of 0 names, which hides the cause.
    ASSERT_TRUE(in.good());
    std::string line;
    std::getline(in, line);
    // getline cuts at the newline only. In a file with CRLF line ends the carriage return would
    // stay in the line and become part of the last name.
    EXPECT_EQ(line.find('\r'), std::string::npos);
    std::vector<std::string> names;
    std::stringstream split(line);
    // Empty pieces are not counted: "A;;B" splits into A, an empty piece and B and gives two
    // names. Blanks around a name are kept, so a piece holding only a space counts as a name.
    for (std::string name; std::getline(split, name, ';');)
        if (!name.empty())
            names.push_back(name);
    EXPECT_EQ(names.size(), 25u);
}

// Curves: every one of the 672 points, no negative index (which would make
// the model drop the whole curve), magnitudes inside the DA parameters' range.
TEST(ProductFiles, CurvesGiveEveryPointOnce)
{
    // Each pair is a path below the user folder and the root element expected in it. The two
    // target curves share a root, the microphone response has its own.
    const std::vector<std::pair<std::string, std::string>> curves = {
        {"/xml/TargetCurves/750PersonRoom.xml", "TargetCurveData"},
        {"/xml/TargetCurves/750PersonRoomDT.xml", "TargetCurveData"},
        {"/xml/MicResponses/vellMerlux.xml", "MicrophoneResponse"}};
    for (const auto& curve : curves) {
        SCOPED_TRACE(curve.first);
        auto document = load(usrFolder() + curve.first);
        const ticpp::Element* root = document->FirstChildElement(curve.second);
        // Together three checks prove completeness: each index lies in 0 to 671, none repeats, and
        // 672 different ones were seen. So no gap is possible, whatever order the points have in
        // the file.
        std::set<int> seen;
        // The false arguments make the search return null after the last DataPoint, which ends the
        // loop; with the throwing default the end of the list would be an exception.
        for (const ticpp::Element* point = root->FirstChildElement("DataPoint", false); point != nullptr;
             point = point->NextSiblingElement("DataPoint", false)) {
            // Starts outside the valid range, so an index that is not filled in fails the check
            // against 0 instead of passing as point 0.
            int index = -1;
            float magnitude = 0;
            point->GetAttribute("Index", &index);
            point->GetAttribute("Magnitude", &magnitude);
            EXPECT_GE(index, 0);
            EXPECT_LT(index, 672);
            // On a repeated index the insert is refused and the index is printed. The set then
            // also ends up short, so the count below fails as well.
            EXPECT_TRUE(seen.insert(index).second) << index;
            // Both limits are inclusive. A magnitude that is not a number fails both comparisons,
            // because each is false for NaN.
            EXPECT_GE(magnitude, -200.0f);
            EXPECT_LE(magnitude, 200.0f);
        }
        EXPECT_EQ(seen.size(), 672u);
    }
}

// What one DA parameter must be: its own id, its name where code looks it up
// by name (empty: free), its element type (-1: any) and its sensor flag.
struct ParameterNeed {
    // The id within its own type, not the full key of the definitions map; find() puts the two
    // together.
    uint32_t id;
    std::string name;
    int dataType;
    bool sensor;
};

// The expectations for one DA file. The parameter list is a minimum: a file may define more, but
// those extra entries are only checked for their names and port flags. input and output say
// whether the type has at least one port of that direction.
struct DAFileNeed {
    std::string file;
    uint32_t type;
    std::vector<ParameterNeed> parameters;
    bool input;
    bool output;
};

// Negative so that it stays apart from the data types named below; the test skips the type
// comparison when it meets this value.
constexpr int kAnyRow = -1;
// The data types are copied to int so that rows can be written in braces and compared with the int
// that dataTypeOf() returns.
constexpr int kUByte = PyxUByte;
constexpr int kFloat = PyxFloat32;

const std::vector<DAFileNeed>& daNeeds()
{
    // Built on the first call and then shared by reference. Rows are filled by position, so a new
    // field in either struct has to go at the end or be added to each row.
    static const std::vector<DAFileNeed> needs = {
        {"vellCompressorDA.xml",
         103,
         {{1, "", kAnyRow, false},
          {2, "", kAnyRow, false},
          {3, "", kAnyRow, false},
          {4, "", kAnyRow, false},
          {5, "", kAnyRow, false},
          {6, "", kFloat, true},
          {7, "", kUByte, true},
          {8, "", kFloat, true}},
         true,
         true},
        {"vellLimiterDA.xml",
         100,
         {{1, "", kAnyRow, false},
          {2, "", kAnyRow, false},
          {3, "", kAnyRow, false},
          {10, "", kFloat, true},
          {11, "", kUByte, true},
          {12, "", kFloat, true}},
         true,
         true},
        {"vellXOverElementDA.xml", 116, {{1, "", kAnyRow, false}, {2, "", kAnyRow, false}, {3, "", kAnyRow, false}}, true, true},
        {"vellMixerDA.xml", 113, {{1, "", kAnyRow, false}, {2, "", kAnyRow, false}}, true, true},
        {"vellGainDA.xml", 107, {{1, "", kAnyRow, false}, {2, "", kAnyRow, false}, {3, "", kAnyRow, false}}, true, true},
        {"vellGraphicEqDA.xml", 102, {{1, "", kAnyRow, false}, {2, "", kAnyRow, false}}, true, true},
        {"vellParametricEqDA.xml",
         121,
         {{1, "", kAnyRow, false},
          {2, "", kAnyRow, false},
          {3, "", kFloat, false},
          {4, "", kAnyRow, false},
          {5, "", kAnyRow, false},
          {6, "", kUByte, false}},
         true,
         true},
        {"vellParametricEqBandDA.xml",
         105,
         {{1, "", kAnyRow, false},
          {2, "", kAnyRow, false},
          {3, "", kFloat, false},
          {4, "", kAnyRow, false},
          {5, "", kAnyRow, false},
          {6, "", kUByte, false}},
         true,
         true},
        {"vellParametricEqMatrixDA.xml",
         106,
         {{1, "", kAnyRow, false},
          {2, "", kAnyRow, false},
          {3, "", kFloat, false},
          {4, "", kAnyRow, false},
          {5, "", kAnyRow, false},
          {6, "", kUByte, false}},
         true,
         true},
        {"vellLevelMeterDA.xml", 115, {{1, "", kAnyRow, false}, {2, "", kAnyRow, false}, {3, "", kFloat, true}}, true, false},
        {"vellRtaDA.xml", 110, {{2, "", kFloat, true}, {3, "p_AveragingTime", kAnyRow, false}}, true, false},
        {"vellSignalGenDA.xml",
         111,
         {{1, "p_SignalGen", kAnyRow, false},
          {2, "", kAnyRow, false},
          {3, "", kAnyRow, false},
          {4, "", kAnyRow, false},
          {5, "", kAnyRow, false},
          {6, "p_NoiseType", kAnyRow, false}},
         false,
         true},
        {"vellSubSynthDA.xml",
         118,
         {{1, "", kAnyRow, false},
          {2, "", kAnyRow, false},
          {3, "", kAnyRow, false},
          {4, "", kAnyRow, false},
          {5, "", kAnyRow, true},
          {6, "", kAnyRow, true},
          {7, "", kAnyRow, true}},
         true,
         true},
        {"vellFenrixDA.xml",
         119,
         {{4, "", kAnyRow, false},
          {5, "", kAnyRow, false},
          {7, "", kAnyRow, false},
          {13, "p_SetFixedFilter", kAnyRow, false},
          {14, "p_NewFixedFilterFrequency", kAnyRow, false},
          {15, "p_NewFixedFilterGain", kAnyRow, false},
          {16, "p_NewFixedFilterQ", kAnyRow, false},
          {20, "", kAnyRow, true},
          {21, "", kAnyRow, true},
          {22, "", kAnyRow, true},
          {23, "", kAnyRow, true},
          {24, "", kAnyRow, true}},
         true,
         true},
        {"vellTunoraDA.xml",
         122,
         {{1, "p_Command", kAnyRow, false},
          {2, "p_ChirpGain", kAnyRow, false},
          {3, "p_Frequency", kAnyRow, false},
          {4, "p_Gain", kAnyRow, false},
          {5, "p_Q", kAnyRow, false},
          {6, "p_StartFrequency", kAnyRow, false},
          {7, "p_StopFrequency", kAnyRow, false},
          {8, "p_CurrentState", kAnyRow, true},
          {9, "p_NoiseFloorMeter", kAnyRow, true},
          {10, "p_LeftSignalLevelMeter", kAnyRow, true},
          {11, "p_RightSignalLevelMeter", kAnyRow, true},
          {12, "p_SnrMeter", kAnyRow, true},
          {13, "p_ClipMeter", kAnyRow, true},
          {14, "p_RoomResponseMeter", kAnyRow, false},
          {15, "p_TargetCurve", kAnyRow, false},
          {16, "p_MicResponse", kAnyRow, false}},
         true,
         true},
        {"vellLevelAssistDA.xml",
         123,
         {{1, "p_Command", kAnyRow, false},
          {2, "p_LowBoundaryFreq", kAnyRow, false},
          {3, "p_HighBoundaryFreq", kAnyRow, false},
          {4, "p_ChirpGain", kAnyRow, false},
          {5, "p_CurrentState", kAnyRow, true},
          {6, "p_AdjustAmountMeter", kAnyRow, true},
          {7, "p_ReferenceLevelMeter", kAnyRow, true},
          {8, "p_NoiseFloorMeter", kAnyRow, true},
          {9, "p_SignalLevelMeter", kAnyRow, true},
          {10, "p_SnrMeter", kAnyRow, true},
          {11, "p_ClipMeter", kAnyRow, true},
          {12, "p_SingleSpeakerAdjustAmountMeter", kAnyRow, true},
          {13, "p_TargetCurve", kAnyRow, false}},
         true,
         true},
        {"vellDelayDA.xml", 120, {{1, "", kAnyRow, false}, {2, "", kAnyRow, false}}, true, true},
        {"vellPresetStoreDA.xml", 1000, {{103, "", kUByte, false}}, false, false},
    };
    return needs;
}

// Looks up a definition by the type's number in the upper 16 bits and the parameter's own id in
// the lower 16. Limiter type 100 with id 10 gives 100 * 65536 + 10 = 6553610. The own id must stay
// below 65536, or it would run into the type's half. Returns null for an undeclared id; the
// pointer is borrowed, so keep the type alive while using it.
const DAParameterDefinitionBase* find(const DeviceAbstractionInterface& type, uint32_t ownId)
{
    const auto& definitions = type.getParameterDefinitions();
    const auto found = definitions.find(type.getType() * 65536u + ownId);
    return found == definitions.end() ? nullptr : found->second;
}

// Finds the element type by creating a parameter from the definition and asking that. The created
// object belongs to the caller, hence the unique_ptr that deletes it on return.
int dataTypeOf(const DAParameterDefinitionBase& definition)
{
    std::unique_ptr<DAParameterBase> parameter(definition.createParameter());
    return parameter->getPyxDataType();
}

TEST(ProductDAFiles, EveryFileReadsWithTheParametersThatAreLookedUp)
{
    // The same 18 as the distinct names in the start-up test: a DA file added to the start-up
    // sequence needs a row in this table too.
    ASSERT_EQ(daNeeds().size(), 18u);
    const DAParser parser;
    for (const DAFileNeed& need : daNeeds()) {
        SCOPED_TRACE(need.file);
        std::unique_ptr<DeviceAbstractionInterface> type(parser.pParseDefinitionFile(daPath(need.file)));
        // Leaves the whole test, not just this file, because everything below dereferences the
        // type. Files later in the table are then not examined in that run.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->getType(), need.type);
        for (const ParameterNeed& parameter : need.parameters) {
            SCOPED_TRACE(parameter.id);
            const DAParameterDefinitionBase* definition = find(*type, parameter.id);
            ASSERT_NE(definition, nullptr);
            // 0x30 joins the two port bits that are tested separately further down: 0x10 for an
            // input and 0x20 for an output.
            EXPECT_EQ(definition->getFlags() & 0x30u, 0u); // a parameter, not a port
            if (!parameter.name.empty()) {
                EXPECT_EQ(std::string(definition->getName()), parameter.name);
            }
            if (parameter.dataType != kAnyRow) {
                EXPECT_EQ(dataTypeOf(*definition), parameter.dataType);
            }
            // Bit 0 is compared in both directions: a meter without the sensor flag fails, and so
            // does a setting that carries it.
            EXPECT_EQ((definition->getFlags() & 1u) != 0, parameter.sensor);
        }
        bool input = false;
        bool output = false;
        std::set<std::string> names;
        // Goes over every definition of the type, ports included, not only the ones in the table.
        // Names must be unique within the type and free of slashes.
        for (const auto& entry : type->getParameterDefinitions()) {
            const DAParameterDefinitionBase& definition = *entry.second;
            EXPECT_EQ(std::string(definition.getName()).find('/'), std::string::npos);
            EXPECT_TRUE(names.insert(definition.getName()).second) << definition.getName();
            input = input || (definition.getFlags() & 0x10u) != 0;
            output = output || (definition.getFlags() & 0x20u) != 0;
        }
        // Also fails on a port that should not be there: the signal generator must have no input,
        // the level meter and the RTA no output, and the preset store neither.
        EXPECT_EQ(input, need.input);
        EXPECT_EQ(output, need.output);
    }
}

// Each limiter parameter 4 to 9 would drive the DSP's Glidek: none is declared.
// The meters are read element by element: the shapes the blocks fix.
TEST(ProductDAFiles, FixedShapesAndUndeclaredLimiterIds)
{
    const DAParser parser;
    std::unique_ptr<DeviceAbstractionInterface> limiter(parser.pParseDefinitionFile(daPath("vellLimiterDA.xml")));
    // Searches the keys 6553604 to 6553609. The ids on either side, 1 to 3 and 10 to 12, are the
    // ones the table above requires.
    for (uint32_t id = 4; id <= 9; ++id)
        EXPECT_EQ(find(*limiter, id), nullptr) << id;

    struct Shape {
        std::string file;
        uint32_t id;
        uint32_t width;
    };
    // The 672 wide rows have one element for each index that the curve test counts, so the curve
    // length and these widths have to change together.
    const std::vector<Shape> shapes = {
        {"vellRtaDA.xml", 2, 31},           {"vellFenrixDA.xml", 21, 12},  {"vellFenrixDA.xml", 22, 12},
        {"vellFenrixDA.xml", 23, 12},       {"vellFenrixDA.xml", 24, 12},  {"vellTunoraDA.xml", 3, 8},
        {"vellTunoraDA.xml", 14, 672},      {"vellTunoraDA.xml", 15, 672}, {"vellTunoraDA.xml", 16, 672},
        {"vellLevelAssistDA.xml", 13, 672}, {"vellGraphicEqDA.xml", 2, 1}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.file + " " + std::to_string(shape.id));
        std::unique_ptr<DeviceAbstractionInterface> type(parser.pParseDefinitionFile(daPath(shape.file)));
        // The file is parsed again for each row, so the Fenrix file is read four times. That keeps
        // each row independent of its neighbours.
        const DAParameterDefinitionBase* definition = find(*type, shape.id);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->getWidth(), shape.width);
    }
    std::unique_ptr<DeviceAbstractionInterface> geq(parser.pParseDefinitionFile(daPath("vellGraphicEqDA.xml")));
    // The result is used without a null check because the last row of the table has already
    // asserted that id 2 exists in this file. That row pins the width of 1; with the height of 31
    // the gains form a single column of 31 rows.
    EXPECT_EQ(find(*geq, 2)->getHeight(), 31u);
}

// Values the model writes or the DSP reports must fit the parameters' ranges
// (a parameter clamps): the RTA's two averaging times, the chirp level the
// wizard starts from, the level meters' clip threshold and the delay in seconds.
TEST(ProductDAFiles, RangesHoldTheValuesThatAreWritten)
{
    // low and high are values that must fit, not the exact limits: a parameter with a wider range
    // passes.
    struct Covers {
        std::string file;
        uint32_t id;
        float low;
        float high;
    };
    const std::vector<Covers> cases = {
        {"vellRtaDA.xml", 3, 25.0f, 350.0f},         {"vellTunoraDA.xml", 2, -120.0f, 0.0f},
        {"vellLevelAssistDA.xml", 4, -120.0f, 0.0f}, {"vellLevelMeterDA.xml", 3, -48.0f, -0.5f},
        {"vellTunoraDA.xml", 9, -90.0f, 12.5f},      {"vellLevelAssistDA.xml", 8, -90.0f, -20.0f},
        {"vellLevelAssistDA.xml", 6, -12.5f, 12.5f}, {"vellDelayDA.xml", 2, 0.0f, 0.1f},
        {"vellSignalGenDA.xml", 1, 0.0f, 2.0f},      {"vellFenrixDA.xml", 21, -100.0f, 0.0f},
        {"vellFenrixDA.xml", 22, 20.0f, 20000.0f},   {"vellFenrixDA.xml", 23, 0.1f, 200.0f}};
    const DAParser parser;
    for (const Covers& need : cases) {
        SCOPED_TRACE(need.file + " " + std::to_string(need.id));
        std::unique_ptr<DeviceAbstractionInterface> type(parser.pParseDefinitionFile(daPath(need.file)));
        const DAParameterDefinitionBase* definition = find(*type, need.id);
        ASSERT_NE(definition, nullptr);
        std::unique_ptr<DAParameterBase> made(definition->createParameter());
        // getMin() and getMax() are reached through the float form of the parameter, so the cast
        // also proves the element type: for any other type it yields null and the assert stops the
        // test. The pointer is borrowed from made.
        const auto* parameter = dynamic_cast<const DAParameter<float>*>(made.get());
        ASSERT_NE(parameter, nullptr);
        // For the delay's row the minimum must be 0 or less and the maximum 0.1 or more; a maximum
        // of 0.05 would fail, since longer delays would be clamped to it.
        EXPECT_LE(parameter->getMin(), need.low);
        EXPECT_GE(parameter->getMax(), need.high);
    }
}

} // namespace
} // namespace productdata
} // namespace OV2
