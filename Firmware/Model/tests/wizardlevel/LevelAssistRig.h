#ifndef MODEL_TESTS_WIZARDLEVEL_LEVELASSISTRIG_H
#define MODEL_TESTS_WIZARDLEVEL_LEVELASSISTRIG_H

// The level-assist steps on the product: the real wizard object in the node
// VD, a processing chain with the output gains, the crossover and the
// level-assist block, and the simulated DSP standing in for the block. The
// test plays the block: it sets the block's state and meters on the DSP and
// reads back the commands, chirp gains and band edges the wizard sent.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/PyxObjectFactory.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"
#include "objects/vellCrossover.h"
#include "objects/vellLevelAssist.h"
#include "statevars/SVBase.h"
#include "structure/PyxObjectStructure.h"
#include "tests/support/ProductRig.h"
#include "tests/support/WizardRig.h"
#include "values/PyxValue.h"
#include "wizard/VellWizard.h"

namespace OV2 {
namespace levelassisttest {

using objecttest::ProductRig;

// The product's wizard with its step state in view; it adds no behaviour.
class ProbedWizard : public VellWizard {
public:
    using VellWizard::VellWizard;

    using VellWizard::duration;
    using VellWizard::HighLeftOutputTrim;
    using VellWizard::HighRightOutputTrim;
    using VellWizard::LevelAssistCancel;
    using VellWizard::LevelAssistNewResults;
    using VellWizard::levelFound;
    using VellWizard::LowLeftOutputTrim;
    using VellWizard::LowRightOutputTrim;
    using VellWizard::measurementCancelled;
    using VellWizard::MicPosition1_WizardNext;
    using VellWizard::MidLeftOutputTrim;
    using VellWizard::MidRightOutputTrim;
    using VellWizard::MoveToNextMatchChannel;
    using VellWizard::NoiseFloorReference;
    using VellWizard::startedMeasurment;

    using CWizardState::m_Choice;
    using CWizardState::m_Clip;
    using CWizardState::m_CrossoverConfig;
    using CWizardState::m_HighNoise;
    using CWizardState::m_LevelAssistOutput;
    using CWizardState::m_LevelAssistState;
    using CWizardState::m_NeedAdjust;
    using CWizardState::m_NoMic;
    using CWizardState::m_SignalNotEnough;
    using CWizardState::m_SignalNotHeard;
    using CWizardState::m_SweepLevel;
    using CWizardState::m_SweepsDone;
    using CWizardState::m_TooMuchNoise;
    using CWizardState::m_TunoraChoice;
};

// Which chain objects exist.
enum ChainObjects : unsigned {
    kWithGains = 1,
    kWithCrossover = 2,
    kWithLevelAssist = 4,
    kFullChain = kWithGains | kWithCrossover | kWithLevelAssist,
};

constexpr const char* kGainsObject = "OutputGains";
constexpr const char* kCrossoverObject = "Crossover";
constexpr const char* kLevelAssistObject = "LevelAssist";
constexpr uint16_t kOutputGainsClassId = 1711;

// Output gains SV ids, High left first: mutes 0 to 5, gains 10 to 15.
constexpr const char* kOutputNames[] = {"HighLeft", "HighRight", "MidLeft", "MidRight", "LowLeft", "LowRight"};

// The band edges the fixture gives the crossover, Hz.
struct BandEdges {
    const char* band;
    float hp;
    float lp;
};
constexpr BandEdges kBands[] = {
    {"Band_1", 2500.0f, 16000.0f}, {"Band_2", 400.0f, 2500.0f}, {"Band_3", 90.0f, 400.0f}, {"MonoSub", 30.0f, 110.0f}};

// An event that leaves a measuring state, and where it leads once the block
// is idle.
struct LeavingEvent {
    const char* name;
    int (CWizardState::*deliver)();
    CWizardState::eCWizardStateState target;
};
inline const std::vector<LeavingEvent>& leavingEvents()
{
    static const std::vector<LeavingEvent> events = {
        {"Previous", &CWizardState::UpdateWizardPrevious, CWizardState::MicPosition1},
        {"Exit", &CWizardState::UpdateWizardExit, CWizardState::ExitTunora},
        {"Cancel", &CWizardState::UpdateWizardCancel, CWizardState::MicPosition1}};
    return events;
}

// A busy block state and the command that ends it: a running chirp is
// stopped, a finished one acknowledged.
struct BusyBlock {
    float state;
    float command;
};
inline const std::vector<BusyBlock>& busyBlocks()
{
    static const std::vector<BusyBlock> busy = {{1.0f, 2.0f}, {2.0f, 3.0f}};
    return busy;
}

class LevelAssistRig {
public:
    explicit LevelAssistRig(unsigned objects = kFullChain)
        : wizardRig(
              [] {
                  // The product's wizard class, with its state in view.
                  PyxObjectFactory::getCreatorsMap()[VellWizard::kClassId] =
                      new PyxObjectCreator<ProbedWizard, PyxObjectStructure>(true);
              },
              [objects](ConfigVDInstance& preset) {
                  if ((objects & kWithGains) != 0)
                      preset.createChild(40, kOutputGainsClassId, kGainsObject, PyxObjectSettings());
                  if ((objects & kWithCrossover) != 0) {
                      PyxObjectSettings settings;
                      settings.addAttributeValue("NumSlots", PyxValue(uint8_t{2}));
                      settings.addAttributeValue("NumBands", PyxValue(uint8_t{3}));
                      settings.addAttributeValue("MonoSub", PyxValue(uint8_t{1}));
                      preset.createChild(41, vellCrossover::CLASS_ID, kCrossoverObject, settings);
                  }
                  if ((objects & kWithLevelAssist) != 0)
                      preset.createChild(42, vellLevelAssist::kClassId, kLevelAssistObject, PyxObjectSettings());
              }),
          rig(wizardRig.rig), wizard(dynamic_cast<ProbedWizard&>(wizardRig.wizard()))
    {
        if ((objects & kWithCrossover) != 0) {
            for (const BandEdges& edges : kBands) {
                setUnits(kCrossoverObject, std::string(edges.band) + "_HPFrequency", edges.hp);
                setUnits(kCrossoverObject, std::string(edges.band) + "_LPFrequency", edges.lp);
            }
        }
        rig.browser.log.clear();
    }

    // --- The chart ---------------------------------------------------------------------
    void enter(CWizardState::eCWizardStateState state)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard.setCWizardStateState(state);
    }
    CWizardState::eCWizardStateState state() const { return wizard.getCWizardStateState(); }
    // One 50 ms timer event; gives the Timer flag.
    int tick(unsigned long ms = 50)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        return wizard.UpdateWizardTimer(ms);
    }
    // Ticks until the state changes or the count runs out; gives the ticks made.
    int tickUntilMoved(int most)
    {
        const auto from = state();
        for (int n = 1; n <= most; ++n) {
            tick();
            if (state() != from)
                return n;
        }
        return most + 1;
    }

    // With the block running a chirp of the measuring state: the event
    // stops it at once, and the chart leaves on the first tick that finds
    // the block idle.
    void expectStopThenLeave(const LeavingEvent& event)
    {
        const auto measuring = state();
        forgetSent();
        {
            std::lock_guard<std::mutex> hold(globalLock);
            EXPECT_EQ(1, (wizard.*event.deliver)());
        }
        EXPECT_EQ(std::vector<float>{2.0f}, commands());
        EXPECT_EQ(measuring, state());
        tick();
        EXPECT_EQ(measuring, state());
        blockState(0);
        tick();
        EXPECT_EQ(event.target, state());
    }

    // --- The block on the DSP --------------------------------------------------------
    void blockState(float value) { meter("Current State", value); }
    void meter(const char* name, float value) { rig.setDspValue(kLevelAssistObject, 1, name, value); }
    // A finished chirp's readings.
    void readings(float noise, float signal, float clip = 0.0f)
    {
        meter("Noise Floor", noise);
        meter("Signal Level", signal);
        meter("Clip", clip);
    }
    float dsp(const char* param) const { return rig.dspValue(kLevelAssistObject, 1, param); }
    // Every value the wizard sent to one param of the block, in order.
    std::vector<float> sent(const char* param) const
    {
        const uint32_t handle = rig.server.find(rig.dspBlock(kLevelAssistObject, 1) + "/" + param);
        std::vector<float> values;
        for (const auto& request : rig.browser.log) {
            if (request.kind == 'S' && request.handle == handle)
                values.push_back(request.value);
        }
        return values;
    }
    std::vector<float> commands() const { return sent("Level Assist Command"); }
    void forgetSent() { rig.browser.log.clear(); }
    // Puts the block's command back to 0, so the next command is a change
    // and reaches the DSP.
    void resetCommand()
    {
        std::lock_guard<std::mutex> hold(globalLock);
        rig.object(kLevelAssistObject)
            .findDeviceAbstraction(1)
            ->setParameterFromDouble(PyxString("p_Command"), 0.0, DAParameterIndex(0, 0));
    }

    // --- Chain SVs ---------------------------------------------------------------------
    double units(const char* object, const std::string& sv)
    {
        PyxObject& owner = rig.object(object);
        return owner.findSV(owner.findSV(PyxString(sv), Admin, true), Admin)->getValueAsUnits(Admin, false);
    }
    void setUnits(const char* object, const std::string& sv, double value)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        PyxObject& owner = rig.object(object);
        owner.findSV(owner.findSV(PyxString(sv), Admin, true), Admin)->setValueFromUnits(value, Admin, true);
    }
    double mute(const std::string& output) { return units(kGainsObject, output + "OutputMute"); }
    double gain(const std::string& output) { return units(kGainsObject, output + "OutputGain"); }
    // The outputs that play (mute 0), as a text such as "MidLeft LowRight".
    std::string playing()
    {
        std::string text;
        for (const char* output : kOutputNames) {
            if (mute(output) == 0.0)
                text += (text.empty() ? "" : " ") + std::string(output);
        }
        return text;
    }
    void setAllOutputs(double muteValue, double gainValue)
    {
        for (const char* output : kOutputNames) {
            setUnits(kGainsObject, std::string(output) + "OutputMute", muteValue);
            setUnits(kGainsObject, std::string(output) + "OutputGain", gainValue);
        }
    }

    // The user's answer on a yes/no page (1 yes), as the controller writes it.
    void choose(int32_t choice)
    {
        const std::string reply = wizardRig.set("WizardChoice", choice == 1 ? "Yes" : "No");
        EXPECT_EQ(std::string::npos, reply.find("error")) << reply;
        EXPECT_EQ(choice, wizard.m_Choice.value);
    }

    // --- The wizard's own SVs --------------------------------------------------------------
    std::string wizardText(uint16_t id)
    {
        return wizard.findSV(id, Admin)->getValueAsString(Admin, ControlLawStringFormat(), false);
    }

    wizardtest::WizardRig wizardRig;
    ProductRig& rig;
    ProbedWizard& wizard;
};

} // namespace levelassisttest
} // namespace OV2

#endif
