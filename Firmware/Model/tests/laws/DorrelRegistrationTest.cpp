#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "exceptions/Exceptions.h"
#include "laws/ControlLawFactory.h"
#include "laws/DorrelControlLaws.h"
#include "laws/DorrelGainControlLaw.h"
#include "laws/DorrelLinearControlLaws.h"
#include "laws/DorrelLogControlLaw.h"
#include "laws/DorrelScalarControlLaw.h"
#include "laws/DorrelTextControlLaws.h"
#include "tests/laws/LawTestSupport.h"

namespace OV2 {
namespace {

using test::lawFormat;

constexpr int32_t FULL_MIN = DorrelControlLaw::FULL_MIN;
constexpr int32_t FULL_MAX = DorrelControlLaw::FULL_MAX;

class DorrelRegistration : public ::testing::Test {
protected:
    void SetUp() override { addDorrelControlLaws(); }
    void TearDown() override { ControlLawFactory::shutdown(); }

    static const ControlLaw<int32_t>& longLaw(uint16_t id)
    {
        return dynamic_cast<const ControlLaw<int32_t>&>(*ControlLawFactory::getControlLaw(id));
    }
};

struct OutRow {
    const char* text; // nullptr: the law has no such out value
    int32_t value;
};
constexpr OutRow NONE{nullptr, 0};

struct Row {
    uint16_t id;
    const char* name;
    std::type_index type;
    const char* unit; // display name of the base scale
    int32_t min, max;
    OutRow minOut, maxOut;
    std::vector<std::string> enums;
    double scale;
};

std::vector<Row> longRows()
{
    const std::type_index plain = typeid(DorrelControlLaw);
    const std::type_index scalar = typeid(DorrelScalarControlLaw);
    const std::type_index unsignedLaw = typeid(DorrelUnsignedControlLaw);
    auto plainRow = [&](uint16_t id, const char* name) {
        return Row{id, name, plain, "", FULL_MIN, FULL_MAX, NONE, NONE, {}, 1.0};
    };
    return {
        plainRow(105, "DorrelDiscrete"),
        {106, "DorrelGain", typeid(DorrelGainControlLaw), "dB", -800000, 300000, {"-inf", -280617}, NONE, {}, 1.0},
        {107, "DorrelDecibels", scalar, "dB", FULL_MIN, FULL_MAX, NONE, NONE, {}, 0.0001},
        {109, "DorrelDecibelsOut", scalar, "dB", FULL_MIN, 0, {"out", 0}, NONE, {}, 0.0001},
        {110, "DorrelLevel", scalar, "dB", FULL_MIN, FULL_MAX, NONE, NONE, {}, 0.0001},
        {111, "DorrelMute", plain, "", 0, 1, NONE, NONE, {"Unmuted", "Muted"}, 1.0},
        {112, "DorrelPolarity", plain, "", 0, 1, NONE, NONE, {"Normal", "Inverted"}, 1.0},
        {113, "DorrelSwitch", plain, "", 0, 1, NONE, NONE, {"Off", "On"}, 1.0},
        {114, "DorrelGate", plain, "", 0, 1, NONE, NONE, {"Closed", "Open"}, 1.0},
        {115, "DorrelOnline", plain, "", 0, 2, NONE, NONE, {"Offline", "Pending", "Online"}, 1.0},
        {116, "DorrelYesNo", plain, "", 0, 1, NONE, NONE, {"No", "Yes"}, 1.0},
        {117, "DorrelDelay", typeid(DorrelDelayControlLaw), "s", 0, FULL_MAX, NONE, NONE, {}, 1.0 / 96000.0},
        {118, "DorrelCompressorThreshold", scalar, "dB", FULL_MIN, 200000, NONE, {"inf", 200000}, {}, 0.0001},
        {119, "DorrelRatio", typeid(DorrelRatioControlLaw), ":1", FULL_MIN, 200000, NONE, {"inf", 200001}, {}, 0.0001},
        plainRow(120, "DorrelFilterShape"),
        {121, "DorrelFrequency", typeid(DorrelLogControlLaw), "Hz", FULL_MIN, FULL_MAX, NONE, NONE, {}, 1.0},
        {122, "DorrelPercentage", typeid(DorrelPercentControlLaw), "%", 0, 10000, NONE, NONE, {}, 0.01},
        plainRow(123, "DorrelPEQFilter"),
        plainRow(124, "DorrelFilterSlope"),
        {125, "DorrelFilterWidth", scalar, "Oct", FULL_MIN, FULL_MAX, NONE, NONE, {}, 0.0001},
        {126, "DorrelNotch", scalar, "dB", -150000, 150000, {"Notch", -150001}, NONE, {}, 0.0001},
        {127, "DorrelPhase", scalar, "Degrees", FULL_MIN, FULL_MAX, NONE, NONE, {}, 0.0001},
        plainRow(128, "DorrelSource"),
        plainRow(129, "DorrelNoiseType"),
        plainRow(130, "DorrelExpanderRatio"),
        {131, "DorrelSpeed", typeid(DorrelSpeedControlLaw), "s", FULL_MIN, FULL_MAX, NONE, NONE, {}, 1.0},
        plainRow(132, "DorrelCrossoverFilter"),
        {133, "DorrelMatrixGain", scalar, "dB", FULL_MIN, FULL_MAX, NONE, NONE, {}, 0.0001},
        {134, "DorrelPan", scalar, "", FULL_MIN, FULL_MAX, NONE, NONE, {}, 0.0001},
        plainRow(135, "DorrelRangedPercentage"),
        {136, "DorrelIPAddress", typeid(DorrelIPAddressControlLaw), "", 0, -1, NONE, NONE, {}, 1.0},
        {137, "DorrelRealTimeClock", typeid(DorrelRealTimeClockControlLaw), "", 0, -1, NONE, NONE, {}, 1.0},
        {138, "DorrelCardInputGain", typeid(DorrelInputGainControlLaw), "", 0, FULL_MAX, NONE, NONE, {}, 6.0},
        plainRow(139, "DorrelFreeMemory"),
        plainRow(140, "DorrelFreeMemory"),
        {900, "DorrelSeconds", plain, "s", FULL_MIN, FULL_MAX, NONE, NONE, {}, 1.0},
        {901, "DorrelByte", unsignedLaw, "", 0, -1, NONE, NONE, {}, 1.0},
        plainRow(902, "DorrelSignedByte"),
        plainRow(903, "DorrelSignedWord"),
        {904, "DorrelWord", unsignedLaw, "", 0, -1, NONE, NONE, {}, 1.0},
        plainRow(905, "DorrelLong"),
        {906, "DorrelUnsignedLong", unsignedLaw, "", 0, -1, NONE, NONE, {}, 1.0},
        plainRow(907, "DorrelFreeMemory"),
        {909, "DorrelHex", typeid(DorrelHexControlLaw), "", 0, -1, NONE, NONE, {}, 1.0},
        {910, "DorrelHex8", typeid(DorrelHexControlLaw), "", 0, -1, NONE, NONE, {}, 1.0},
        plainRow(911, "DorrelVexoFreeCycles"),
        plainRow(912, "DorrelFreeMemory"),
        {913, "DorrelTimeSpan", typeid(DorrelTimeSpanControlLaw), "", 0, -1, NONE, NONE, {}, 1.0},
        plainRow(914, "DorrelPercentageControl"),
        plainRow(915, "DorrelTemperature"),
        {916,
         "DorrelLevelPerSec",
         typeid(DorrelLevelPerSecControlLaw),
         "dB/s",
         FULL_MIN,
         FULL_MAX,
         NONE,
         NONE,
         {},
         0.01},
        plainRow(917, "DorrelFreeMemory"),
    };
}

void expectOut(const OutRow& row, const OutValue<int32_t>& out, const char* which, uint16_t id)
{
    EXPECT_EQ(row.text != nullptr, out.isPresent()) << which << " " << id;
    if (row.text != nullptr && out.isPresent()) {
        EXPECT_EQ(row.text, out.getText()) << which << " " << id;
        EXPECT_EQ(row.value, out.getValue()) << which << " " << id;
    }
}

TEST_F(DorrelRegistration, EveryLongLawHasItsClassRangeOutValuesAndNames)
{
    for (const Row& row : longRows()) {
        SCOPED_TRACE(row.id);
        const ControlLawBase* base = ControlLawFactory::getControlLaw(row.id);
        ASSERT_NE(nullptr, base);
        EXPECT_EQ(row.type, std::type_index(typeid(*base)));
        EXPECT_EQ(PyxLong, base->getPyxDataType());
        const ControlLaw<int32_t>& law = longLaw(row.id);
        EXPECT_EQ(row.min, law.getMin());
        EXPECT_EQ(row.max, law.getMax());
        expectOut(row.minOut, law.getMinOut(), "min out", row.id);
        expectOut(row.maxOut, law.getMaxOut(), "max out", row.id);
        EXPECT_EQ(row.unit, law.getUnitsFormatter().format(UnitsFormatter::Base, false));
        EXPECT_DOUBLE_EQ(row.scale, law.getLinearScale());
        const std::vector<PyxString>& enums = law.getEnums();
        ASSERT_EQ(row.enums.size(), enums.size());
        for (std::size_t i = 0; i < enums.size(); ++i)
            EXPECT_EQ(row.enums[i], enums[i]);
        EXPECT_EQ(!row.enums.empty(), law.areEnumsSet());
        // Only the gain law has scale marks and a format of its own.
        const bool gain = row.id == 106;
        EXPECT_EQ(gain ? 9u : 0u, law.getSuggestedScaleMarks().size());
        EXPECT_EQ(gain ? 2 : 6, law.getFormat().getPrecision());
        EXPECT_EQ(0x20001u, law.getFormat().getFlags());
        EXPECT_EQ(nullptr, law.getFirstValidator());
    }
}

TEST_F(DorrelRegistration, TextLawsAreStringLaws)
{
    for (const uint16_t id : {908, 918, 919}) {
        const ControlLawBase* law = ControlLawFactory::getControlLaw(id);
        EXPECT_EQ(std::type_index(typeid(ControlLaw<PyxString>)), std::type_index(typeid(*law))) << id;
        EXPECT_EQ(PyxStringType, law->getPyxDataType()) << id;
        EXPECT_EQ(PyxString(), law->getMinAsPyxValue().get<PyxString>()) << id;
        EXPECT_EQ(PyxString(), law->getMaxAsPyxValue().get<PyxString>()) << id;
    }
}

TEST_F(DorrelRegistration, ExactlyTheSetsIdsAreTaken)
{
    EXPECT_EQ(55u, ControlLawFactory::getIDMap().size());
    for (uint16_t id = 105; id <= 140; ++id) {
        if (id != 108) {
            EXPECT_NO_THROW(ControlLawFactory::getControlLaw(id)) << id;
        }
    }
    for (uint16_t id = 900; id <= 919; ++id)
        EXPECT_NO_THROW(ControlLawFactory::getControlLaw(id)) << id;
    for (const uint16_t id : {104, 108, 141, 899, 920})
        EXPECT_THROW(ControlLawFactory::getControlLaw(id), BadSVTypeException) << id;
}

TEST_F(DorrelRegistration, NamesFindTheirIds)
{
    const struct {
        const char* name;
        uint16_t id;
    } cases[] = {
        {"DorrelDiscrete", 105},
        {"DorrelGain", 106},
        {"DorrelIPAddress", 136},
        {"DorrelRealTimeClock", 137},
        {"DorrelString", 908},
        {"DorrelSignalNaming", 918},
        {"DorrelNamingOverride", 919},
        {"DorrelHex8", 910},
        {"DorrelTemperature", 915},
        // Five ids share this name; the last one registered keeps it.
        {"DorrelFreeMemory", 917},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, ControlLawFactory::getSVClassID(c.name)) << c.name;
        EXPECT_EQ(ControlLawFactory::getControlLaw(c.id), ControlLawFactory::getControlLaw(PyxString(c.name)));
    }
    for (const Row& row : longRows()) {
        if (PyxString(row.name) != "DorrelFreeMemory") {
            EXPECT_EQ(row.id, ControlLawFactory::getSVClassID(row.name)) << row.name;
        }
    }
    EXPECT_EQ(51u, ControlLawFactory::getNameMap().size());
    EXPECT_THROW(ControlLawFactory::getSVClassID("dorrelgain"), BadSVTypeException);
}

TEST_F(DorrelRegistration, RegisteredLawsBehaveAsTheirRowsSay)
{
    // Gain: position 0 is its "-inf" value, about -80 dB.
    EXPECT_EQ(-280617, longLaw(106).fromNormalized(0.0, -800000, 300000, 0));

    // The decibels-out law's maximum and minimum out value are both 0: 0 is
    // position 0, and its text is "out" only at or below the caller's minimum.
    const ControlLaw<int32_t>& decibelsOut = longLaw(109);
    EXPECT_EQ(0.0, decibelsOut.toNormalized(0, FULL_MIN, 0));
    EXPECT_EQ(0, decibelsOut.fromNormalized(0.0, FULL_MIN, 0, -5));
    EXPECT_EQ("out", decibelsOut.toString(0, 0, 0, true, false, lawFormat()));
    EXPECT_EQ("0dB", decibelsOut.toString(0, FULL_MIN, 0, true, false, lawFormat()));
    EXPECT_EQ("-1.5dB", decibelsOut.toString(-15000, FULL_MIN, 0, true, false, lawFormat()));
    EXPECT_EQ(0, decibelsOut.fromString("out"));

    // Threshold: "inf" at its maximum 200000; ratio: 200000 is 20:1 and only
    // 200001 is "inf".
    EXPECT_EQ("inf", longLaw(118).toString(200000, FULL_MIN, 200000, false, true, lawFormat()));
    EXPECT_EQ("20dB", longLaw(118).toString(200000, FULL_MIN, 200000, false, false, lawFormat()));
    EXPECT_EQ("20:1", longLaw(119).toString(200000, FULL_MIN, 200000, false, true, lawFormat()));
    EXPECT_EQ("inf", longLaw(119).toString(200001, FULL_MIN, 200000, false, true, lawFormat()));
    int32_t ratio = 200000;
    EXPECT_FALSE(longLaw(119).rangeCheckValue(FULL_MIN, 200000, false, true, ratio));

    // Notch: -15 to 15 dB, "Notch" below.
    const ControlLaw<int32_t>& notch = longLaw(126);
    EXPECT_EQ("-15dB", notch.toString(-150000, -150000, 150000, false, false, lawFormat()));
    EXPECT_EQ("Notch", notch.toString(-150001, -150000, 150000, true, false, lawFormat()));
    int32_t below = -200000;
    EXPECT_TRUE(notch.rangeCheckValue(-150000, 150000, true, false, below));
    EXPECT_EQ(-150001, below);

    const struct {
        uint16_t id;
        int32_t value;
        const char* text;
    } named[] = {
        {111, 0, "Unmuted"}, {111, 1, "Muted"},   {112, 1, "Inverted"}, {113, 0, "Off"}, {114, 1, "Open"},
        {115, 0, "Offline"}, {115, 1, "Pending"}, {115, 2, "Online"},   {116, 1, "Yes"}, {115, 3, "3"},
    };
    for (const auto& c : named) {
        const ControlLaw<int32_t>& law = longLaw(c.id);
        EXPECT_EQ(c.text, law.toString(c.value, law.getMin(), 3, false, false, lawFormat())) << c.id;
    }

    // The frequency law stores 1000000 times the logarithm; the pan id is a
    // plain scalar law, not the L/R pan law.
    EXPECT_EQ(3000000, longLaw(121).fromString("1kHz"));
    EXPECT_EQ("0.5", longLaw(134).toString(5000, FULL_MIN, FULL_MAX, false, false, lawFormat()));
    EXPECT_EQ("0x000000ff", longLaw(910).toString(255, 0, -1, false, false, lawFormat()));
    EXPECT_EQ("01:01:01", longLaw(913).toString(3661, 0, -1, false, false, lawFormat()));
    EXPECT_EQ("-250", longLaw(915).toString(-250, FULL_MIN, FULL_MAX, false, false, lawFormat()));
}

TEST_F(DorrelRegistration, ASecondCallReplacesEveryLaw)
{
    const ControlLawBase* before = ControlLawFactory::getControlLaw(106);
    addDorrelControlLaws();
    EXPECT_NE(before, ControlLawFactory::getControlLaw(106));
    EXPECT_EQ(55u, ControlLawFactory::getIDMap().size());
    EXPECT_EQ(917, ControlLawFactory::getSVClassID("DorrelFreeMemory"));
}

} // namespace
} // namespace OV2
