// The room EQ object on the product's class file and the simulated DSP: the
// curve selector shows the user's curve ("Manual"), the measured curve
// ("Tunora") or a flat one, and an edit of a shown measured or flat curve
// makes it the user's.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "objects/Node.h"
#include "objects/PyxObjectSettings.h"
#include "objects/vellTunoraPEQ.h"
#include "statevars/SVBase.h"
#include "statevars/Scene.h"
#include "tests/support/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

constexpr unsigned kRoomBands = 8;
constexpr uint32_t kRoomDA = 1;
const char* const kRoomEQ = "RoomEQ";
using Curve = std::vector<std::array<float, vellTunoraPEQ::VALUES_PER_BAND>>; // by band, then k

// Values inside every SV's range, on the laws' steps and exact as floats
// (whole hertz and dB, Qs 1 and 2); frequencies and gains differ for each seed.
Curve makeCurve(float seed)
{
    Curve curve(kRoomBands);
    for (unsigned b = 0; b < kRoomBands; ++b)
        curve[b] = {100.0f * static_cast<float>(b + 1) + seed, static_cast<float>(b) - 3.0f + seed,
                    b % 2 == 0 ? 1.0f : 2.0f, 6.0f, static_cast<float>(b % 3)};
    return curve;
}

class RoomEQ : public ::testing::Test {
protected:
    RoomEQ()
        : rig([] { registerClass<vellTunoraPEQ>(vellTunoraPEQ::CLASS_ID, vellTunoraPEQ::CLASS_NAME); },
              [](ConfigVDInstance& preset) {
                  PyxObjectSettings settings;
                  settings.addProperty("NumChans", PyxValue(uint8_t{2}));
                  settings.addProperty("NumBands", PyxValue(uint8_t{kRoomBands}));
                  preset.createChild(40, vellTunoraPEQ::CLASS_ID, kRoomEQ, settings);
              })
    {
    }

    PyxObject& eq() { return rig.object(kRoomEQ); }
    std::string selector() { return rig.get(*rig.user, ProductRig::svPath(kRoomEQ, "Flatten")); }
    std::string choose(const std::string& entry)
    {
        return rig.set(*rig.user, ProductRig::svPath(kRoomEQ, "Flatten"), entry);
    }
    std::string setBand(unsigned band, const char* value, const std::string& text)
    {
        return rig.set(*rig.user, ProductRig::svPath(kRoomEQ, "Band_" + std::to_string(band) + "_" + value), text);
    }
    // What the wizard's Tunora steps write: the measured bands, then the
    // enable and the selector from units, as Admin with notification.
    void writeMeasurement(const Curve& curve)
    {
        for (unsigned b = 1; b <= kRoomBands; ++b)
            for (unsigned k = 0; k < vellTunoraPEQ::VALUES_PER_BAND; ++k)
                eq().findSV(vellTunoraPEQ::measuredSvId(b, k), Admin)->setValueFromUnits(curve[b - 1][k], Admin, true);
        eq().findSV(vellTunoraPEQ::SV_ID_ENABLE, Admin)->setValueFromUnits(1.0, Admin, true);
        eq().findSV(vellTunoraPEQ::SV_ID_FLATTEN, Admin)->setValueFromUnits(2.0, Admin, true);
    }
    // Sets the live bands as a user does, under "Manual".
    void editCurve(const Curve& curve)
    {
        const char* names[] = {"Frequency", "Gain", "Q", "Slope", "Type"};
        for (unsigned b = 1; b <= kRoomBands; ++b)
            for (unsigned k = 0; k < vellTunoraPEQ::VALUES_PER_BAND; ++k) {
                const std::string reply = setBand(b, names[k], std::to_string(curve[b - 1][k]));
                ASSERT_EQ(std::string::npos, reply.find("error")) << reply;
            }
    }
    Curve live()
    {
        Curve curve(kRoomBands);
        for (unsigned b = 1; b <= kRoomBands; ++b)
            for (unsigned k = 0; k < vellTunoraPEQ::VALUES_PER_BAND; ++k)
                curve[b - 1][k] = eq().getSvValue<float>(vellTunoraPEQ::liveSvId(b, k));
        return curve;
    }
    // The live bands and the DSP block's frequency, gain and Q hold the curve.
    void expectLive(const Curve& curve, const std::string& what)
    {
        EXPECT_EQ(curve, live()) << what;
        for (unsigned b = 1; b <= kRoomBands; ++b) {
            const auto column = static_cast<int32_t>(b - 1);
            EXPECT_EQ(curve[b - 1][0], rig.dspValue(kRoomEQ, kRoomDA, "Frequency", 0, column)) << what << " band " << b;
            EXPECT_EQ(curve[b - 1][1], rig.dspValue(kRoomEQ, kRoomDA, "Gain", 0, column)) << what << " band " << b;
            EXPECT_EQ(curve[b - 1][4], rig.dspValue(kRoomEQ, kRoomDA, "Filter Type", 0, column)) << what << " band " << b;
        }
    }
    static Curve flat(Curve curve)
    {
        for (auto& band : curve)
            band[1] = 0.0f;
        return curve;
    }

    ProductRig rig;
};

TEST_F(RoomEQ, TheMeasuredCurveIsCopiedOnlyWhenTunoraIsSelected)
{
    choose("Manual");
    const Curve manual = makeCurve(5.0f);
    editCurve(manual);
    expectLive(manual, "manual");
    // Writing the measured bands is no edit of the shown curve, here the flat one.
    choose("Flat");
    const Curve measured = makeCurve(7.0f);
    for (unsigned b = 1; b <= kRoomBands; ++b)
        for (unsigned k = 0; k < vellTunoraPEQ::VALUES_PER_BAND; ++k)
            eq().findSV(vellTunoraPEQ::measuredSvId(b, k), Admin)->setValueFromUnits(measured[b - 1][k], Admin, true);
    EXPECT_EQ("Flat", selector());
    expectLive(flat(manual), "measurement written");

    writeMeasurement(measured);      // selects "Tunora" from units 2.0
    EXPECT_EQ("Tunora", selector()); // no copied value switched it
    expectLive(measured, "tunora");

    choose("Manual");
    expectLive(manual, "manual again");
}

TEST_F(RoomEQ, SelectingTunoraAgainCopiesNothing)
{
    const Curve first = makeCurve(1.0f);
    writeMeasurement(first);
    expectLive(first, "first measurement");
    const Curve second = makeCurve(2.0f);
    writeMeasurement(second); // the selector shows "Tunora" already
    expectLive(first, "second measurement");
    // Leaving and selecting again takes the new curve.
    choose("Manual");
    choose("Tunora");
    expectLive(second, "selected again");
}

TEST_F(RoomEQ, AnEditOfTheMeasuredCurveMakesItTheManualCurve)
{
    choose("Manual");
    editCurve(makeCurve(6.0f));
    const Curve measured = makeCurve(3.0f);
    writeMeasurement(measured);
    EXPECT_EQ(std::string::npos, setBand(2, "Q", "1").find("error"));
    EXPECT_EQ("Manual", selector());
    Curve edited = measured;
    edited[1][2] = 1.0f;
    expectLive(edited, "edited");
    // That curve is the user's now: flat and back bring it again.
    choose("Flat");
    expectLive(flat(edited), "flat");
    choose("Manual");
    expectLive(edited, "manual");
}

TEST_F(RoomEQ, FlatZeroesOnlyTheGainsAndAnEditThereKeepsTheFlatCurve)
{
    choose("Manual");
    const Curve manual = makeCurve(8.0f);
    editCurve(manual);
    choose("Flat");
    EXPECT_EQ("Flat", selector());
    expectLive(flat(manual), "flat");
    // A value set to what it holds is no edit.
    setBand(3, "Frequency", std::to_string(manual[2][0]));
    EXPECT_EQ("Flat", selector());
    choose("Manual");
    expectLive(manual, "manual");

    choose("Flat");
    setBand(4, "Gain", "2");
    EXPECT_EQ("Manual", selector());
    Curve edited = flat(manual);
    edited[3][1] = 2.0f;
    expectLive(edited, "edited while flat");
}

TEST_F(RoomEQ, APresetRecallTouchesNeitherTheManualCurveNorTheSelector)
{
    choose("Manual");
    const Curve manual = makeCurve(5.0f);
    editCurve(manual);
    const Curve measured = makeCurve(4.0f);
    writeMeasurement(measured);
    Scene tunoraPreset("preset", 1);
    eq().addToScene(tunoraPreset);

    choose("Manual");
    choose("Flat");
    rig.node().recallScene(tunoraPreset, Admin);
    EXPECT_EQ("Tunora", selector());
    expectLive(measured, "recalled");
    choose("Manual");
    expectLive(manual, "manual remembered before the recall");
}

TEST_F(RoomEQ, TheWizardsTextsAndEnableAreKept)
{
    eq().findSV(vellTunoraPEQ::SV_ID_ENABLE, Admin)->setValueFromUnits(0.0, Admin, true);
    EXPECT_EQ(1.0f, rig.dspValue(kRoomEQ, kRoomDA, "Bypass", 0, 0));
    writeMeasurement(makeCurve(1.0f));
    EXPECT_EQ(0.0f, rig.dspValue(kRoomEQ, kRoomDA, "Bypass", 0, 0));
    eq().setSvValue<PyxString>(vellTunoraPEQ::SV_ID_ROOM_RESPONSE, "1 2 3", Admin);
    eq().setSvValue<PyxString>(vellTunoraPEQ::SV_ID_TARGET_CURVE, "4 5 6", Admin);
    EXPECT_EQ("Tunora", selector());
    EXPECT_EQ("1 2 3", rig.get(*rig.user, ProductRig::svPath(kRoomEQ, "RoomResponse")));
    EXPECT_EQ("4 5 6", rig.get(*rig.user, ProductRig::svPath(kRoomEQ, "TargetCurve")));
}

} // namespace
} // namespace objecttest
} // namespace OV2
