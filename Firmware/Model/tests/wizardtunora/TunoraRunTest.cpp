// Whole Tunora runs through the wizard's own protocol: the controller's SV
// writes and the 50 ms tick move the chart; the run measures on the
// measuring chain and ends on the user's chain, with the results in it when
// the calculation finished.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"
#include "tests/wizardtunora/TunoraRig.h"

namespace OV2 {
namespace tunoratest {
namespace {

class TunoraRun : public ::testing::Test {
protected:
    std::string setWizard(const std::string& sv, const std::string& value)
    {
        return rig.rig.set(*rig.rig.privateConsole, "\\\\Node\\Wizard\\SV\\" + sv, value);
    }
    void event(const char* name) { setWizard("WizardEvent", name); }
    int state() { return rig.wizard().getCWizardStateState(); }
    // One device tick of the wizard, then the block's answer.
    void tick()
    {
        {
            std::lock_guard<std::mutex> hold(globalLock);
            static_cast<PyxObject&>(rig.wizard()).timerTick(50);
        }
        if (hasObject("Tunora"))
            block.react();
    }
    // Ticks until the chart shows the state.
    void tickUntil(int wanted, int most = 60)
    {
        for (int n = 0; n < most && state() != wanted; ++n)
            tick();
        ASSERT_EQ(wanted, state());
    }
    bool hasObject(const char* name) { return rig.rig.node().findVD(1, Admin)->hasProcessingObject(name, Admin, true); }
    // From the first page of the run to the first measuring position of a
    // Tunora-only run.
    void startTunoraOnly()
    {
        setWizard("WizardState", "43"); // StartTunora
        ASSERT_EQ(43, state());
        tickUntil(45); // PromptTunoraChoice, on the measuring chain
        ASSERT_TRUE(hasObject("Tunora"));
        setWizard("TunoraChoice", "Tunora Only");
        event("Next");
        ASSERT_EQ(47, state()); // RunningTunora
        tickUntil(49);          // MicPosition1
        // The level-assist block hears the first chirp 30 dB over a room
        // noise of -60 dB, which the Tunora measurements then see too.
        rig.setLevelAssistDsp("Current State", 0);
        rig.setLevelAssistDsp("Noise Floor", -60);
        rig.setLevelAssistDsp("Signal Level", -30);
        rig.setLevelAssistDsp("Clip", 0);
        event("Next");
        ASSERT_EQ(50, state()); // SetChirpLevel
        tickUntil(48, 400);     // the level found, on to the measurements
        EXPECT_EQ(-60.0, rig.wizard().NoiseFloorReference);
        event("Next");
        ASSERT_EQ(74, state()); // TunoraPlaceMic
    }

    // The user's chain has no measuring blocks.
    TunoraRig rig{chainWithout({&ChainObjects::tunora, &ChainObjects::levelAssist})};
    ScriptedTunoraBlock block{rig};
};

TEST_F(TunoraRun, AFinishedRunLeavesTheResultsInTheUsersChain)
{
    ASSERT_FALSE(hasObject("Tunora"));
    startTunoraOnly();
    for (int position = 1; position <= 2; ++position) {
        event("Next");
        ASSERT_EQ(75, state()); // TunoraMeasuring
        tickUntil(position < 2 ? 74 : 84);
    }
    EXPECT_EQ(2, block.accepted);
    tickUntil(85); // TunoraResult: the user's chain is back
    EXPECT_FALSE(hasObject("Tunora"));
    EXPECT_EQ(0, rig.wizard().m_TunoraConfigLoaded.value);
    PyxObject& eq = rig.object("RoomEQ");
    EXPECT_FLOAT_EQ(ScriptedTunoraBlock::frequency(7), eq.getSvValue<float>(1075));
    EXPECT_EQ(ScriptedTunoraBlock::responseText(), eq.findSV(2, Admin)->getValueAsPyxValue(Admin, false).toString());

    event("Next");
    ASSERT_EQ(86, state()); // TunoraComplete
    tickUntil(44);          // ExitTunora
    tickUntil(0);
    EXPECT_EQ("SUCCESS", rig.wizardText("LastLoadStatus")); // no step failed on the way
    EXPECT_FALSE(hasObject("Tunora"));
    EXPECT_FLOAT_EQ(ScriptedTunoraBlock::gain(3), rig.object("RoomEQ").getSvValue<float>(1036));
}

TEST_F(TunoraRun, ExitWhileMeasuringStopsTheBlockAndGoesBackToTheUsersChain)
{
    const std::string mute = objecttest::ProductRig::svPath("OutputGains", "LowRightOutputMute");
    rig.rig.set(*rig.rig.user, mute, "1");
    startTunoraOnly();
    ASSERT_EQ("0", rig.rig.get(*rig.rig.user, mute)); // every output plays while measuring
    event("Next");
    ASSERT_EQ(75, state());
    tick(); // the measurement runs
    block.setState(1);
    event("Exit");
    EXPECT_EQ(0, block.state()); // stopped before the console line returned
    EXPECT_EQ(2, block.command());
    tickUntil(44);
    tickUntil(0);
    EXPECT_EQ("SUCCESS", rig.wizardText("LastLoadStatus"));
    EXPECT_FALSE(hasObject("Tunora"));
    EXPECT_EQ(0, rig.wizard().m_TunoraConfigLoaded.value);
    EXPECT_EQ(0, block.accepted);
    EXPECT_EQ("1", rig.rig.get(*rig.rig.user, mute));
}

} // namespace
} // namespace tunoratest
} // namespace OV2
