// The whole unit at rest on the simulated DSP in its built-in room: the
// panel shows silence. The meters' LEDs stay dark, no clip LED lights, the
// limiters' LEDs show "under the threshold", and Home's dynamics and RTA
// views draw their bars at the floor (golden frames).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/program/PanelMeterLeds.h"
#include "tests/program/WizardPanelWalk.h"

namespace {

using ControllerTest::LcdTextReader;
using ProgramTest::LedImage;
using std::chrono::seconds;

class RoomSilence : public ControllerTest::WizardPanelWalk {
protected:
    RoomSilence() : WizardPanelWalk("roomsilence") {}
};

TEST_F(RoomSilence, FromAFreshStartThePanelShowsSilence)
{
    // A fresh start: no controller settings, the built-in room.
    ASSERT_TRUE(model.start(ControllerTest::ModelProgramRig::kWithSimulatedDsp)) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    StartController();
    ASSERT_TRUE(ViewerOpen());
    ASSERT_TRUE(Home()) << LastTexts();

    // The limiters' threshold meters reach the panel ("Under": green), so the
    // DSP's readings have arrived; the level meters and clip flags with them.
    const auto under = [](const LedImage& image) {
        for (int led = 0; led < 6; ++led)
            if (ProgramTest::dualLedState(image, led) != 3)
                return false;
        return true;
    };
    ASSERT_TRUE(Within(seconds(60), [&] { return under(panel.ledImage()); })) << "limiter LEDs never green";
    // A few of the meters' display cycles later the picture is the same.
    const auto silent = [&] {
        const LedImage image = panel.ledImage();
        return ProgramTest::meterPicture(image) == std::array<int, 8>{} && !ProgramTest::clipLit(image, 0) &&
               !ProgramTest::clipLit(image, 1) && under(image);
    };
    ASSERT_TRUE(Within(seconds(60), silent));
    EXPECT_FALSE(Within(seconds(2), [&] { return !silent(); })) << "a meter or clip LED lit";

    // Home's dynamics view (compressor and limiters) and its RTA view: bars
    // at their floor. SELECT steps through the views.
    ASSERT_TRUE(Press(KEY_SELECT, [&] { return FrameShowing({"COMPRESSOR", "HIGH LIMITER"}, Font3x5Font); }));
    EXPECT_TRUE(GoldenPage("home-dynamics-silent", {"COMPRESSOR", "HIGH LIMITER", "LOW LIMITER"}));
    ASSERT_TRUE(Press(KEY_SELECT, [&] { return FrameShowing({"RTA"}, Font3x5Font); }));
    EXPECT_TRUE(GoldenPage("home-rta-silent", {"RTA"}));
    EXPECT_TRUE(silent());
}

} // namespace
