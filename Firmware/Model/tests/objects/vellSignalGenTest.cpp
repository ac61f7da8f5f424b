// The signal generator on the product's class file and the simulated DSP:
// the selector drives the generator block's mode and noise colour, the
// amplitude reaches the block through its binding.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "devices/DAParameter.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObjectSettings.h"
#include "objects/vellSignalGen.h"
#include "statevars/SVBase.h"
#include "tests/support/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

const char* const kGenerator = "SignalGenerator";
const uint32_t kDa = 1;
const char* const kMode = "Signal Type";
const char* const kNoise = "Noise/Noise Type";

class SignalGen : public ::testing::Test {
protected:
    SignalGen()
        : rig([] { registerClass<vellSignalGen>(vellSignalGen::CLASS_ID, "TarvoxSignalGenerator"); },
              [](ConfigVDInstance& preset) {
                  preset.createChild(40, vellSignalGen::CLASS_ID, kGenerator, PyxObjectSettings());
              })
    {
    }

    std::string select(const std::string& choice)
    {
        return rig.set(*rig.user, ProductRig::svPath(kGenerator, "Signal Generator"), choice);
    }
    float dsp(const char* member) const { return rig.dspValue(kGenerator, kDa, member); }
    // Sets the browser sent to the generator's mode or noise colour.
    int generatorSets() const
    {
        const uint32_t mode = rig.server.find(rig.dspBlock(kGenerator, kDa) + "/" + kMode);
        const uint32_t noise = rig.server.find(rig.dspBlock(kGenerator, kDa) + "/" + kNoise);
        int count = 0;
        for (const dsptest::Request& r : rig.browser.log)
            count += r.kind == 'S' && (r.handle == mode || r.handle == noise) ? 1 : 0;
        return count;
    }

    ProductRig rig;
};

TEST_F(SignalGen, TheClassIsTheProductsOwn)
{
    EXPECT_NE(nullptr, dynamic_cast<vellSignalGen*>(&rig.object(kGenerator)));
}

TEST_F(SignalGen, EachChoiceSetsModeAndNoiseColourOnTheDsp)
{
    struct Step {
        const char* choice;
        float mode, noise;
    };
    // Off leaves the colour as the last noise choice set it.
    const Step steps[] = {{"Pink", 2.0f, 1.0f}, {"White", 2.0f, 0.0f}, {"Off", 0.0f, 0.0f},
                          {"Pink", 2.0f, 1.0f}, {"Off", 0.0f, 1.0f},   {"White", 2.0f, 0.0f}};
    for (const Step& s : steps) {
        EXPECT_EQ(std::string::npos, select(s.choice).find("error")) << s.choice;
        EXPECT_EQ(s.mode, dsp(kMode)) << s.choice;
        EXPECT_EQ(s.noise, dsp(kNoise)) << s.choice;
    }
}

TEST_F(SignalGen, PinkToWhiteChangesOnlyTheColour)
{
    select("Pink");
    rig.browser.log.clear();
    select("White");
    // The mode is written again with the same 2.0, which the DA does not resend.
    EXPECT_EQ(1, generatorSets());
    EXPECT_EQ(0.0f, dsp(kNoise));
}

TEST_F(SignalGen, TheSameChoiceAgainWritesNothing)
{
    select("Pink");
    // Make the DA's stored mode differ from what the class would write, so a
    // write on an unchanged selector would reach the DSP.
    DeviceAbstraction& da = *rig.object(kGenerator).findDeviceAbstraction(kDa);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        da.getParameter<float>(da.findParameter("p_SignalGen")).setValue(0.0f, DAParameterIndex(0, 0));
    }
    rig.browser.log.clear();
    select("Pink");
    EXPECT_EQ(0, generatorSets());
    EXPECT_EQ(2.0f, dsp(kMode));
}

TEST_F(SignalGen, AmplitudeReachesTheBlockAndLeavesTheGeneratorAlone)
{
    select("Pink");
    rig.browser.log.clear();
    EXPECT_EQ(std::string::npos,
              rig.set(*rig.user, ProductRig::svPath(kGenerator, "Signal Amplitude"), "-30").find("error"));
    EXPECT_EQ(-30.0f, dsp("Amplitude"));
    EXPECT_EQ(0, generatorSets());
}

TEST_F(SignalGen, AnUnknownEntryChangesNothingOnTheDa)
{
    select("White");
    SVBase& selector = *rig.object(kGenerator).findSV(0, Admin);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        selector.setEnums({"Off", "Sine", "White"});
    }
    rig.browser.log.clear();
    EXPECT_EQ(std::string::npos, select("Sine").find("error"));
    EXPECT_EQ("Sine", rig.get(*rig.user, ProductRig::svPath(kGenerator, "Signal Generator")));
    EXPECT_EQ(0, generatorSets());
    EXPECT_EQ(2.0f, dsp(kMode));
    EXPECT_EQ(0.0f, dsp(kNoise));
}

} // namespace
} // namespace objecttest
} // namespace OV2
