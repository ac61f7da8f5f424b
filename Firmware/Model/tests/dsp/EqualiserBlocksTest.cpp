/*
 * Runs the graphic, parametric, single-band and matrix equaliser blocks against a simulated DSP
 * and checks how each turns a DA element into a DSP address. A block is made from a DA type,
 * downloaded and connected, after which the sets in the browser's log are compared by name,
 * position, value and order. Much of the file is about "Q", which has two source parameters, 4 and
 * 5, with the filter type in parameter 6 choosing between them. That choice depends on values set
 * earlier, so the steps within a test build on each other and cannot be reordered freely. The
 * remaining tests cover wrong or absent parameters, a shape that changes after connect, and blocks
 * that have no connection.
 */
#include <gmock/gmock.h>

#include "DspTestRig.h"
#include "dsp/DATolvaneGEQ.h"
#include "dsp/DATolvanePeq.h"
#include "dsp/DATolvanePeqBand.h"
#include "dsp/DATolvanePeqMbyN.h"

namespace dsptest {
namespace {

using OV2Tolvane::DATolvaneGEQ;
using OV2Tolvane::DATolvaneParametric;
using OV2Tolvane::DATolvanePeq;
using OV2Tolvane::DATolvanePeqBand;
using OV2Tolvane::DATolvanePeqMbyN;

constexpr uint32_t kGeq = DATolvaneGEQ::kClassId;
constexpr uint32_t kPeq = DATolvanePeq::kClassId;
constexpr uint32_t kBand = DATolvanePeqBand::kClassId;
constexpr uint32_t kMbyN = DATolvanePeqMbyN::kClassId;

// A parametric DA type: parameters 1 to 5 Float32 and 6 (the filter type)
// UByte, all of width x height, unless gainType or typeType say otherwise
// (0 leaves the parameter out).
std::unique_ptr<OV2::DeviceAbstractionInterface> parametricType(uint32_t classId, uint32_t width, uint32_t height,
                                                                OV2::PyxDataType gainType = OV2::PyxFloat32,
                                                                OV2::PyxDataType typeType = OV2::PyxUByte)
{
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(classId, "Parametric");
    for (uint32_t n = 1; n <= 6; ++n) {
        // Only parameters 3 and 6 can be changed by the caller. A wanted type that is neither
        // UByte nor Float32 matches no branch below, and that is how a parameter is left out.
        const OV2::PyxDataType wanted = n == 3 ? gainType : n == 6 ? typeType : OV2::PyxFloat32;
        if (wanted == OV2::PyxUByte) {
            addParameter<uint8_t>(*type, pid(classId, n), "P", 0, width, height, 0, 255);
        } else if (wanted == OV2::PyxFloat32) {
            // Wide enough for frequencies such as 1000 as well as for negative gains, so the
            // values used here are not limited on the way.
            addParameter<float>(*type, pid(classId, n), "P", 0, width, height, -20000.0f, 20000.0f);
        }
    }
    return type;
}

// Adds to the rig a way to make equalisers and to see the whole sequence of sets that one change
// causes, where checkSets accepts exactly one.
class Equalisers : public DspRig {
protected:
    // Both properties are set whatever the block; the single-band block compiles "channels" alone
    // and leaves "bands" out.
    template <class Block> std::unique_ptr<Block> make(OV2::DeviceAbstractionInterface& type, long channels, long bands)
    {
        auto block = std::make_unique<Block>(5, "Eq", type, nullptr);
        block->setParentPO(&parent);
        block->setInstanceProperty("channels", OV2::PyxValue(static_cast<int32_t>(channels)));
        block->setInstanceProperty("bands", OV2::PyxValue(static_cast<int32_t>(bands)));
        return block;
    }
    // Sets one element and gives the (DSP name, value) of each set sent.
    std::vector<std::pair<std::string, float>> sent(OV2::DeviceAbstraction& block, const char* label, uint32_t id,
                                                    double value, DAParameterIndex index,
                                                    const std::vector<const char*>& names)
    {
        // Earlier sets that prepared the element must not show up in the result.
        browser.log.clear();
        block.setParameterFromDouble(id, value, index);
        std::vector<std::pair<std::string, float>> out;
        for (const Request& r : sets()) {
            // A handle that matches none of the given names stays "?", so a set that went to an
            // unexpected param fails the comparison instead of being skipped.
            std::string name = "?";
            for (const char* n : names) {
                if (handle(label, n) == r.handle) {
                    name = n;
                }
            }
            // The DSP position is written row first, the reverse of DAParameterIndex: a set to row
            // 0, column 4 reads "Gain (0, 4)".
            out.emplace_back(name + " (" + std::to_string(r.row) + ", " + std::to_string(r.column) + ")", r.value);
        }
        return out;
    }
    using Sent = std::vector<std::pair<std::string, float>>;
};

// Here both indices count, and they swap places: DA column 1, row 30 becomes DSP row 1, column 30.
// With 4 columns and 31 rows a mix-up of the two would leave the valid range.
TEST_F(Equalisers, GraphicEqTurnsTheDAColumnsIntoDspRows)
{
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(kGeq, "GEQ");
    addParameter<float>(*type, pid(kGeq, 1), "Bypass", 0, 4, 1, 0.0f, 1.0f);
    addParameter<float>(*type, pid(kGeq, 2), "Gain", 0, 4, 31, -15.0f, 15.0f);
    // Declared in the type so that the set further down is accepted by the DA side, although the
    // block has no DSP param for it.
    addParameter<float>(*type, pid(kGeq, 3), "Other", 0, 1, 1, 0.0f, 1.0f);
    auto geq = make<DATolvaneGEQ>(*type, 4, 31);
    EXPECT_EQ("CGeq", download(*geq, "Eq01000005"));
    geq->connect(&browser);
    checkSets(*geq, kGeq, "Eq01000005",
              {{1, 3, 0, 1.0, "Bypass", 3, 0},
               {2, 1, 30, -6.5, "Gain", 1, 30},
               {2, 3, 0, 2.0, "Gain", 3, 0},
               {2, 0, 7, 4.25, "Gain", 0, 7}});
    browser.log.clear();
    geq->setParameterFromDouble(pid(kGeq, 3), 1.0, DAParameterIndex(0, 0));
    EXPECT_TRUE(browser.log.empty()); // not a DSP-bound parameter
}

TEST_F(Equalisers, CompileNamesTheClassAndTruncatesChannelsAndBands)
{
    auto geqType = std::make_unique<OV2::DeviceAbstractionInterface>(kGeq, "GEQ");
    auto peqType = parametricType(kPeq, 1, 1);
    auto bandType = parametricType(kBand, 1, 1);
    auto mbynType = parametricType(kMbyN, 1, 1);
    // Built directly and not through make, which would set both properties and hide the defaults.
    DATolvaneGEQ geq(1, "G", *geqType, nullptr);
    DATolvanePeq peq(1, "P", *peqType, nullptr);
    DATolvanePeqBand band(1, "B", *bandType, nullptr);
    DATolvanePeqMbyN mbyn(1, "M", *mbynType, nullptr);
    struct Case {
        OV2Tolvane::DATolvane* block;
        const char* className;
        std::vector<std::string> names;
    };
    // The names are in the order in which compile adds them, as the comparison below is of whole
    // vectors. The single-band block must not emit "bands" even though the property is set on it.
    const Case cases[] = {{&geq, "CGeq", {"channels", "bands"}},
                          {&peq, "CPeq", {"channels", "bands"}},
                          {&band, "CPeqBand", {"channels"}},
                          {&mbyn, "CPeqMbyN", {"channels", "bands"}}};
    for (const Case& c : cases) {
        struct Values {
            bool set;
            OV2::PyxValue value;
            long expected;
        };
        // The unset case runs first, while the block has neither property; the later cases
        // overwrite them and do not remove them. 2.9 and -2.9 lose their fraction toward zero.
        for (const Values& v : {Values{false, OV2::PyxValue(), 1}, Values{true, OV2::PyxValue(2.9), 2},
                                Values{true, OV2::PyxValue(-2.9), -2}}) {
            if (v.set) {
                c.block->setInstanceProperty("channels", v.value);
                c.block->setInstanceProperty("bands", v.value);
            }
            Tolvane::String className;
            CPropertyCollection properties;
            Tolvane::String path("M/L");
            c.block->compile(className, properties, path);
            EXPECT_STREQ(c.className, className.c_str());
            // The path is taken over by compile itself, without any browser.
            EXPECT_STREQ("M/L", c.block->getModulePath().c_str());
            std::vector<std::string> names;
            for (auto* e = properties.GetHead(); e != nullptr; e = e->nextInOrder) {
                names.push_back(e->property->GetName().c_str());
                EXPECT_EQ(v.expected, e->property->GetLongValue(nullptr)) << c.className;
            }
            EXPECT_EQ(c.names, names) << c.className;
        }
    }
}

// The DSP address is always row 0 with the DA column as its column, so elements in different rows
// of one column drive the same DSP value. The row still matters on the DA side, where each element
// keeps its own gain, frequency and filter type.
TEST_F(Equalisers, ParametricEqSendsEveryParameterToItsColumnWhateverTheRow)
{
    auto type = parametricType(kPeq, 6, 3);
    auto peq = make<DATolvanePeq>(*type, 3, 6); // 3 channels, 6 bands: DA column c is band c
    EXPECT_EQ("CPeq", download(*peq, "Eq01000005"));
    peq->connect(&browser);
    // Parameter 5 is left out of the table: while the filter type is 0, setting it would send the
    // value of parameter 4 and not its own.
    checkSets(*peq, kPeq, "Eq01000005",
              {{1, 5, 2, 1.0, "Bypass", 0, 5},
               {2, 5, 0, 1000.0, "Frequency", 0, 5},
               {3, 0, 1, -3.0, "Gain", 0, 0},
               {4, 2, 2, 0.7, "Q", 0, 2}}); // filter type 0 takes "Q" from parameter 4
    const std::vector<const char*> names = {"Bypass", "Gain", "Frequency", "Q", "Filter Type"};
    const DAParameterIndex at(4, 1);
    // Gives the element known values first, so that the resend after a change of filter type can
    // be told from initial zeros.
    peq->setParameterFromDouble(pid(kPeq, 2), 250.0, at);
    peq->setParameterFromDouble(pid(kPeq, 3), -4.0, at);
    peq->setParameterFromDouble(pid(kPeq, 4), 1.5, at);
    // Type 20 resends gain and frequency, and its "Q" comes from parameter 4,
    // also when parameter 5 is the one set.
    EXPECT_EQ(
        (Sent{{"Filter Type (0, 4)", 20.0f}, {"Gain (0, 4)", -4.0f}, {"Frequency (0, 4)", 250.0f}, {"Q (0, 4)", 1.5f}}),
        sent(*peq, "Eq01000005", pid(kPeq, 6), 20, at, names));
    // The 9.0 is stored in parameter 5 but does not go out; the DSP gets 1.5 from parameter 4 once
    // more. The next step shows that the 9.0 was kept.
    EXPECT_EQ((Sent{{"Q (0, 4)", 1.5f}}), sent(*peq, "Eq01000005", pid(kPeq, 5), 9.0, at, names));
    // Type 2 switches the source to parameter 5, so the 9.0 stored a step earlier now reaches the
    // DSP.
    EXPECT_EQ(
        (Sent{{"Filter Type (0, 4)", 2.0f}, {"Gain (0, 4)", -4.0f}, {"Frequency (0, 4)", 250.0f}, {"Q (0, 4)", 9.0f}}),
        sent(*peq, "Eq01000005", pid(kPeq, 6), 2, at, names));
    // The mirror image: with type 2 a set of parameter 4 sends the 9.0 of parameter 5 again, and
    // 1.25 stays on the DA side.
    EXPECT_EQ((Sent{{"Q (0, 4)", 9.0f}}), sent(*peq, "Eq01000005", pid(kPeq, 4), 1.25, at, names));
    EXPECT_EQ(9.0f, server.value(handle("Eq01000005", "Q"), 0, 4));
}

TEST(ParametricQ, FilterTypesZeroOneTwentyAndTwentyOneTakeParameterFour)
{
    // Covers all the values a byte can hold. The counter is an int because a uint8_t would wrap
    // from 255 to 0 and the loop would never end.
    for (int type = 0; type < 256; ++type) {
        const bool four = type == 0 || type == 1 || type == 20 || type == 21;
        EXPECT_EQ(four, DATolvaneParametric::qFromParameter4(static_cast<uint8_t>(type))) << type;
    }
}

// One band has one address, (0, 0), so the DA column is dropped too: column 1 lands where column 0
// would. This block also checks the type of parameter 3 when it connects.
TEST_F(Equalisers, SingleBandSendsToZeroZeroAndChecksItsGainParameter)
{
    auto type = parametricType(kBand, 2, 1);
    auto band = make<DATolvanePeqBand>(*type, 2, 1);
    EXPECT_EQ("CPeqBand", download(*band, "Eq01000005"));
    band->connect(&browser);
    checkSets(*band, kBand, "Eq01000005",
              {{1, 1, 0, 1.0, "Bypass", 0, 0}, {2, 1, 0, 80.0, "Frequency", 0, 0}, {3, 1, 0, 6.0, "Gain", 0, 0}});
    const std::vector<const char*> names = {"Bypass", "Gain", "Frequency", "Q", "Filter Type"};
    const DAParameterIndex at(1, 0);
    // Different values in parameters 4 and 5 make the source of "Q" visible: 0.5 with type 20, 2.5
    // with type 2.
    band->setParameterFromDouble(pid(kBand, 4), 0.5, at);
    band->setParameterFromDouble(pid(kBand, 5), 2.5, at);
    EXPECT_EQ(
        (Sent{{"Filter Type (0, 0)", 20.0f}, {"Gain (0, 0)", 6.0f}, {"Frequency (0, 0)", 80.0f}, {"Q (0, 0)", 0.5f}}),
        sent(*band, "Eq01000005", pid(kBand, 6), 20, at, names));
    EXPECT_EQ(
        (Sent{{"Filter Type (0, 0)", 2.0f}, {"Gain (0, 0)", 6.0f}, {"Frequency (0, 0)", 80.0f}, {"Q (0, 0)", 2.5f}}),
        sent(*band, "Eq01000005", pid(kBand, 6), 2, at, names));

    // Parameter 3 of another type: connect fails before any look-up.
    auto byteGain = parametricType(kBand, 1, 1, OV2::PyxUByte);
    auto other = make<DATolvanePeqBand>(*byteGain, 1, 1);
    download(*other, "Eq01000006");
    // Counted after the download, so that an equal count later proves that connect sent nothing at
    // all.
    const int before = server.totalRequests();
    try {
        other->connect(&browser);
        FAIL() << "no error";
    } catch (const OV2::BadDAParameterTypeException& e) {
        // The number is the id of parameter 3, the gain, declared as UByte in this type.
        EXPECT_STREQ("Incorrect control type. Control ID = 6881283", e.what());
    }
    EXPECT_EQ(before, server.totalRequests());
    // The browser is kept: every set then fails the same way, sending nothing.
    parent.reports.clear();
    // It is the bypass that is set here, not the gain, and it still fails. The exception comes
    // before the object is told, so there is no report either.
    EXPECT_THROW(other->setParameterFromDouble(pid(kBand, 1), 1.0, DAParameterIndex(0, 0)),
                 OV2::BadDAParameterTypeException);
    EXPECT_EQ(before, server.totalRequests());
    EXPECT_TRUE(parent.reports.empty());
}

TEST_F(Equalisers, AFilterTypeParameterOfAnotherTypeOrMissingIsAnErrorBeforeAnythingIsSent)
{
    // Connect accepts this type, as the filter type is not examined until a set has to choose the
    // source of "Q".
    auto floatType = parametricType(kPeq, 1, 1, OV2::PyxFloat32, OV2::PyxFloat32);
    auto peq = make<DATolvanePeq>(*floatType, 1, 1);
    download(*peq, "Eq01000005");
    peq->connect(&browser);
    browser.log.clear();
    EXPECT_THROW(peq->setParameterFromDouble(pid(kPeq, 4), 1.0, DAParameterIndex(0, 0)),
                 OV2::BadDAParameterTypeException);
    // The data type 0 leaves parameter 6 out, which gives the exception for a missing parameter
    // and not the one for a wrong type.
    auto noType = parametricType(kPeq, 1, 1, OV2::PyxFloat32, OV2::PyxDataType(0));
    auto other = make<DATolvanePeq>(*noType, 1, 1);
    download(*other, "Eq01000006");
    other->connect(&browser);
    browser.log.clear();
    EXPECT_THROW(other->setParameterFromDouble(pid(kPeq, 5), 1.0, DAParameterIndex(0, 0)),
                 OV2::BadDAParameterException);
    other->setParameterFromDouble(pid(kPeq, 1), 1.0, DAParameterIndex(0, 0)); // bypass needs no filter type
    // The log was last cleared before the failed set of parameter 5, so this one entry, the
    // bypass, also proves that the failed set sent nothing.
    EXPECT_EQ(1u, sets().size());
}

// In the matrix the address is in the name and not in the position: DA column c and row r pick the
// sub-module "Channel c Band r", and the set goes to (0, 0) inside it.
TEST_F(Equalisers, MatrixResolvesOneSubModulePerElementAndTakesQAsItsOwnRule)
{
    auto type = parametricType(kMbyN, 2, 8);
    auto mbyn = make<DATolvanePeqMbyN>(*type, 2, 8);
    EXPECT_EQ("CPeqMbyN", download(*mbyn, "Eq01000005"));
    port.types.clear();
    mbyn->connect(&browser);
    EXPECT_EQ(2u, mbyn->getConnectedWidth());
    EXPECT_EQ(8u, mbyn->getConnectedHeight());
    // The last two cases use the same element with filter type 0. Both reach "Q" with their own
    // value, 0.9 and then 3.0, whereas the parametric block would have sent parameter 4 both
    // times.
    checkSets(*mbyn, kMbyN, "Eq01000005",
              {{1, 0, 0, 1.0, "Channel 0 Band 0/Bypass", 0, 0},
               {1, 1, 7, 1.0, "Channel 1 Band 7/Bypass", 0, 0}, // entry 15
               {2, 1, 7, 500.0, "Channel 1 Band 7/Frequency", 0, 0},
               {3, 0, 6, -2.0, "Channel 0 Band 6/Gain", 0, 0},
               {4, 1, 2, 0.9, "Channel 1 Band 2/Q", 0, 0},
               {5, 1, 2, 3.0, "Channel 1 Band 2/Q", 0, 0}});
    const std::vector<const char*> names = {"Channel 1 Band 4/Bypass", "Channel 1 Band 4/Gain",
                                            "Channel 1 Band 4/Frequency", "Channel 1 Band 4/Q",
                                            "Channel 1 Band 4/Filter Type"};
    const DAParameterIndex at(1, 4);
    // Parameters 4 and 5 get 0.5 and 4.0, so the "Q" in each resend below tells which of them was
    // used.
    mbyn->setParameterFromDouble(pid(kMbyN, 2), 100.0, at);
    mbyn->setParameterFromDouble(pid(kMbyN, 3), 1.0, at);
    mbyn->setParameterFromDouble(pid(kMbyN, 4), 0.5, at);
    mbyn->setParameterFromDouble(pid(kMbyN, 5), 4.0, at);
    // Only type 1 takes parameter 4 here: type 0 takes parameter 5 (unlike the
    // other parametric blocks), while a set of parameter 4 still goes to "Q".
    EXPECT_EQ((Sent{{"Channel 1 Band 4/Filter Type (0, 0)", 1.0f},
                    {"Channel 1 Band 4/Gain (0, 0)", 1.0f},
                    {"Channel 1 Band 4/Frequency (0, 0)", 100.0f},
                    {"Channel 1 Band 4/Q (0, 0)", 0.5f}}),
              sent(*mbyn, "Eq01000005", pid(kMbyN, 6), 1, at, names));
    EXPECT_EQ((Sent{{"Channel 1 Band 4/Filter Type (0, 0)", 0.0f},
                    {"Channel 1 Band 4/Gain (0, 0)", 1.0f},
                    {"Channel 1 Band 4/Frequency (0, 0)", 100.0f},
                    {"Channel 1 Band 4/Q (0, 0)", 4.0f}}),
              sent(*mbyn, "Eq01000005", pid(kMbyN, 6), 0, at, names));
    // The filter type is 0 by now, which takes its resend from parameter 5, yet the 0.75 set in
    // parameter 4 goes out as it is.
    EXPECT_EQ((Sent{{"Channel 1 Band 4/Q (0, 0)", 0.75f}}), sent(*mbyn, "Eq01000005", pid(kMbyN, 4), 0.75, at, names));
}

// The matrix is sized by parameter 3 at connect time, and each set is checked against that shape,
// so no index can reach beyond the sub-modules that were resolved.
TEST_F(Equalisers, MatrixNeverAddressesPastTheShapeItConnected)
{
    // Parameter 1 is wider than parameter 3: its column 2 has no sub-module.
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(kMbyN, "Matrix");
    addParameter<float>(*type, pid(kMbyN, 1), "Wide", 0, 3, 2, 0.0f, 1.0f);
    for (uint32_t n = 2; n <= 5; ++n) {
        addParameter<float>(*type, pid(kMbyN, n), "P", 0, 2, 2, -100.0f, 100.0f);
    }
    addParameter<uint8_t>(*type, pid(kMbyN, 6), "Type", 0, 2, 2, 0, 255);
    auto mbyn = make<DATolvanePeqMbyN>(*type, 2, 2);
    download(*mbyn, "Eq01000005");
    mbyn->connect(&browser);
    browser.log.clear();
    // Column 2 is valid for parameter 1 itself, which has three columns; it is refused because the
    // connected shape has two.
    EXPECT_THROW(mbyn->setParameterFromDouble(pid(kMbyN, 1), 1.0, DAParameterIndex(2, 0)),
                 OV2::BadDAParameterIndexException);
    EXPECT_TRUE(browser.log.empty());

    // Parameter 3 reshaped after connect: the addresses no longer fit it.
    mbyn->getParameterBase(pid(kMbyN, 3))->setSize(4, 2);
    EXPECT_THROW(mbyn->setParameterFromDouble(pid(kMbyN, 3), 1.0, DAParameterIndex(3, 1)),
                 OV2::BadDAParameterIndexException);
    // Even (0, 0) of an untouched parameter is refused. Once the shape of parameter 3 differs from
    // the connected one, no stored address is used, not just those outside the old range.
    EXPECT_THROW(mbyn->setParameterFromDouble(pid(kMbyN, 2), 1.0, DAParameterIndex(0, 0)),
                 OV2::BadDAParameterIndexException);
    EXPECT_TRUE(browser.log.empty());
    // A new connect takes the new shape.
    mbyn->getParameterBase(pid(kMbyN, 3))->setSize(2, 2);
    // Connecting again needs no disconnect in between.
    mbyn->connect(&browser);
    mbyn->setParameterFromDouble(pid(kMbyN, 2), 3.0, DAParameterIndex(1, 1));
    // The log has not been cleared since the refused sets, so a single entry also shows that none
    // of them went out.
    ASSERT_EQ(1u, sets().size());
    // DA element (1, 1) is the last of the 2 x 2 shape and resolves to channel 1, band 1.
    EXPECT_EQ(handle("Eq01000005", "Channel 1 Band 1/Frequency"), sets()[0].handle);
}

// None of these blocks is downloaded or connected. A set must still update the DA side and reach
// the parent, since the object depends on the report and not on the DSP.
TEST_F(Equalisers, BlocksThatAreNotConnectedSendNothingButTellTheirObject)
{
    auto geqType = std::make_unique<OV2::DeviceAbstractionInterface>(kGeq, "GEQ");
    addParameter<float>(*geqType, pid(kGeq, 1), "Bypass", 0, 1, 1, 0.0f, 1.0f);
    auto peqType = parametricType(kPeq, 1, 1);
    auto bandType = parametricType(kBand, 1, 1);
    auto mbynType = parametricType(kMbyN, 1, 1);
    auto geq = make<DATolvaneGEQ>(*geqType, 1, 1);
    auto peq = make<DATolvanePeq>(*peqType, 1, 1);
    auto band = make<DATolvanePeqBand>(*bandType, 1, 1);
    auto mbyn = make<DATolvanePeqMbyN>(*mbynType, 1, 1);
    // Each block is paired with its class id because pid needs it to form the id of parameter 1,
    // the bypass in all four.
    const std::pair<OV2::DeviceAbstraction*, uint32_t> blocks[] = {
        {geq.get(), kGeq}, {peq.get(), kPeq}, {band.get(), kBand}, {mbyn.get(), kMbyN}};
    const int before = server.totalRequests();
    for (const auto& b : blocks) {
        // Cleared for each block, so that one report is expected every time and not a growing
        // count.
        parent.reports.clear();
        b.first->setParameterFromDouble(pid(b.second, 1), 1.0, DAParameterIndex(0, 0));
        EXPECT_EQ(1u, parent.reports.size()) << b.second;
    }
    EXPECT_EQ(before, server.totalRequests());
}

} // namespace
} // namespace dsptest
