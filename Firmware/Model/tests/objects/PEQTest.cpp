// The parametric EQ object on the product's class file and the simulated DSP:
// flatten remembers the gains in the restore scene and sets them to 0 dB,
// "Restore" brings them back, and a gain edited while flattened makes the flat
// curve with that edit the curve to restore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "objects/Node.h"
#include "objects/PEQ.h"
#include "objects/PyxObjectSettings.h"
#include "statevars/SVBase.h"
#include "statevars/Scene.h"
#include "tests/support/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

constexpr unsigned kPeqBands = 8;
constexpr uint32_t kPeqDA = 1;
const char* const kPeq = "High Outputs PEQ";

std::string bandSv(unsigned band, const char* value) { return "Band_" + std::to_string(band) + "_" + value; }

class ParametricEQ : public ::testing::Test {
protected:
    ParametricEQ()
        : rig([] { registerClass<PEQ>(PEQ::CLASS_ID, PEQ::CLASS_NAME); },
              [](ConfigVDInstance& preset) {
                  PyxObjectSettings settings;
                  settings.addProperty("NumChans", PyxValue(uint8_t{2}));
                  settings.addProperty("NumBands", PyxValue(uint8_t{kPeqBands}));
                  settings.addProperty("PEQType", PyxValue(uint8_t{2}));
                  preset.createChild(30, PEQ::CLASS_ID, kPeq, settings);
              })
    {
    }

    PyxObject& peq() { return rig.object(kPeq); }
    std::string set(const std::string& sv, const std::string& value)
    {
        return rig.set(*rig.user, ProductRig::svPath(kPeq, sv), value);
    }
    std::string flatten() { return rig.get(*rig.user, ProductRig::svPath(kPeq, "Flatten")); }
    float gain(unsigned band) { return peq().getSvValue<float>(PEQ::gainSvId(band)); }
    // Every gain SV and the DSP block's gain of every band.
    void expectGains(const std::vector<float>& gains, const std::string& what)
    {
        for (unsigned band = 1; band <= kPeqBands; ++band) {
            EXPECT_EQ(gains[band - 1], gain(band)) << what << " band " << band;
            EXPECT_EQ(gains[band - 1], rig.dspValue(kPeq, kPeqDA, "Gain", 0, static_cast<int32_t>(band - 1)))
                << what << " band " << band;
        }
    }
    // A preset of the object: what a preset store would keep of it.
    Scene preset()
    {
        Scene scene("preset", 1);
        peq().addToScene(scene);
        return scene;
    }

    ProductRig rig;
};

TEST_F(ParametricEQ, FlattenSetsEveryGainToZeroAndRestoreBringsThemBack)
{
    const std::vector<float> curve = {3, 0, -6, 0, 0, 0, 0, 9.5f};
    for (unsigned band : {1u, 3u, 8u})
        EXPECT_EQ(std::string::npos, set(bandSv(band, "Gain"), std::to_string(curve[band - 1])).find("error"));
    set(bandSv(2, "Frequency"), "250");
    set(bandSv(2, "Q"), "2");
    expectGains(curve, "edited");
    EXPECT_EQ("Restore", flatten());

    set("Flatten", "Flat");
    EXPECT_EQ("Flat", flatten()); // the class's own gain resets leave the switch
    expectGains(std::vector<float>(kPeqBands, 0.0f), "flat");
    // Frequencies and Qs are not the switch's business; editing one while
    // flattened keeps the flat curve.
    EXPECT_EQ(250.0f, peq().getSvValue<float>(15));
    EXPECT_EQ(2.0f, peq().getSvValue<float>(17));
    set(bandSv(4, "Frequency"), "2000");
    EXPECT_EQ("Flat", flatten());

    set("Flatten", "Restore");
    expectGains(curve, "restored");
    EXPECT_EQ(250.0f, peq().getSvValue<float>(15));
    EXPECT_EQ(2000.0f, peq().getSvValue<float>(35));
}

TEST_F(ParametricEQ, AGainEditedWhileFlatMakesTheFlatCurveWithTheEditTheCurve)
{
    set(bandSv(1, "Gain"), "4");
    set(bandSv(6, "Gain"), "-2");
    set("Flatten", "Flat");
    set(bandSv(3, "Gain"), "5");
    EXPECT_EQ("Restore", flatten());
    std::vector<float> edited(kPeqBands, 0.0f);
    edited[2] = 5.0f;
    expectGains(edited, "edited while flat");
    // The curve from before flattening is gone; the edited one is remembered.
    set("Flatten", "Flat");
    expectGains(std::vector<float>(kPeqBands, 0.0f), "flat again");
    set("Flatten", "Restore");
    expectGains(edited, "restored");
}

TEST_F(ParametricEQ, AGainSetToItsOwnValueChangesNeitherTheSwitchNorTheCurve)
{
    set(bandSv(2, "Gain"), "3");
    set("Flatten", "Flat");
    set(bandSv(5, "Gain"), "0"); // the value it has while flattened
    EXPECT_EQ("Flat", flatten());
    set("Flatten", "Restore");
    std::vector<float> curve(kPeqBands, 0.0f);
    curve[1] = 3.0f;
    expectGains(curve, "restored");
}

TEST_F(ParametricEQ, APresetRecallTouchesNeitherTheRememberedCurveNorTheSwitch)
{
    set(bandSv(1, "Gain"), "6");
    set("Flatten", "Flat");
    const Scene flatPreset = preset();
    set("Flatten", "Restore");
    set(bandSv(1, "Gain"), "-3");
    set(bandSv(2, "Gain"), "2");

    // Stored while flattened: 0 dB and the flattened switch come back.
    rig.node().recallScene(flatPreset, Admin);
    EXPECT_EQ("Flat", flatten());
    expectGains(std::vector<float>(kPeqBands, 0.0f), "recalled");
    // "Restore" brings back what the object remembered before the recall.
    set("Flatten", "Restore");
    std::vector<float> remembered(kPeqBands, 0.0f);
    remembered[0] = -3.0f;
    remembered[1] = 2.0f;
    expectGains(remembered, "remembered");
}

TEST_F(ParametricEQ, AGainsRecalledUnderRestoreAreStoredByTheNextFlatten)
{
    // The recalled gains never pass through the scene (validation is off);
    // the flatten stores them, since the scene knows every gain from the
    // object's start.
    std::vector<float> recalled(kPeqBands, 0.0f);
    Scene scene = preset();
    for (unsigned band = 1; band <= kPeqBands; ++band) {
        recalled[band - 1] = static_cast<float>(band) - 4.0f;
        scene[LocalSVAddress(peq().getLocalAddress(), PEQ::gainSvId(band))] = PyxValue(recalled[band - 1]);
    }
    rig.node().recallScene(scene, Admin);
    EXPECT_EQ("Restore", flatten());
    expectGains(recalled, "recalled");
    set("Flatten", "Flat");
    set("Flatten", "Restore");
    expectGains(recalled, "restored");
}

TEST_F(ParametricEQ, EveryBandValueAndTheEnableReachTheDspBlock)
{
    struct Case {
        unsigned band;
        const char* sv;
        const char* text;
        const char* member;
        float dsp;
    };
    const Case cases[] = {
        {1, "Frequency", "125", "Frequency", 125.0f},
        {8, "Frequency", "12000", "Frequency", 12000.0f},
        {2, "Gain", "-7.5", "Gain", -7.5f},
        {3, "Q", "4", "Q", 4.0f},
        {5, "Type", "High Shelf", "Filter Type", 2.0f},
        {6, "Type", "Low Shelf", "Filter Type", 1.0f},
    };
    for (const Case& c : cases) {
        const std::string reply = set(bandSv(c.band, c.sv), c.text);
        EXPECT_EQ(std::string::npos, reply.find("error")) << reply;
        EXPECT_EQ(c.dsp, rig.dspValue(kPeq, kPeqDA, c.member, 0, static_cast<int32_t>(c.band - 1)))
            << c.sv << " of band " << c.band;
    }
    // The enable reaches the block as its bypass.
    set("ParametricEQ", "Off");
    EXPECT_EQ(1.0f, rig.dspValue(kPeq, kPeqDA, "Bypass", 0, 0));
    set("ParametricEQ", "On");
    EXPECT_EQ(0.0f, rig.dspValue(kPeq, kPeqDA, "Bypass", 0, 0));
}

TEST_F(ParametricEQ, AShelfTypeEnablesTheSlopeAndABellTheQ)
{
    PEQ& object = dynamic_cast<PEQ&>(peq());
    const struct {
        const char* type;
        bool slope;
    } cases[] = {{"Low Shelf", true}, {"Bell", false}, {"High Shelf", true}};
    for (const auto& c : cases) {
        set(bandSv(2, "Type"), c.type);
        object.handleFilterType(19);
        EXPECT_EQ(c.slope, object.findSV(18, Admin)->isEnabled()) << c.type;
        EXPECT_EQ(!c.slope, object.findSV(17, Admin)->isEnabled()) << c.type;
    }
}

} // namespace
} // namespace objecttest
} // namespace OV2
