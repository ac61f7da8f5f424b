#ifndef MODEL_TESTS_WIZARDTUNORA_TUNORARIG_H
#define MODEL_TESTS_WIZARDTUNORA_TUNORARIG_H

// The rig of the Tunora step tests: the product rig with the real wizard
// object in VD 0 (its step actions reachable through TunoraWizard), a
// measuring chain in VD 1 built from the product's class files, and a flash
// root of its own for the curve files.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "objects/PyxObject.h"
#include "tests/support/ProductRig.h"
#include "wizard/VellWizard.h"

namespace OV2 {
namespace tunoratest {

// The wizard object with the Tunora actions and working values opened up
// for the tests; created by the factory in place of the product's class.
class TunoraWizard : public VellWizard {
public:
    using VellWizard::VellWizard;

    using VellWizard::LoadMicResponse;
    using VellWizard::LoadTargetCurve;

    using VellWizard::ExitTunora_WizardTimer;
    using VellWizard::GoBackToOriginalConfig;
    using VellWizard::MoveToNextMicPosition;
    using VellWizard::onEntry_PromptMerluxic;
    using VellWizard::onEntry_PromptTunoraMeasurements;
    using VellWizard::onEntry_RunningTunora;
    using VellWizard::onEntry_StartTunora;
    using VellWizard::onEntry_TunoraCalculation;
    using VellWizard::onEntry_TunoraComplete;
    using VellWizard::onEntry_TunoraMeasuring;
    using VellWizard::RunningTunora_WizardTimer;
    using VellWizard::StartTunora_WizardTimer;
    using VellWizard::TunoraCalculation_WizardTimer;
    using VellWizard::TunoraCancel;
    using VellWizard::TunoraComplete_WizardTimer;
    using VellWizard::TunoraMeasuring_WizardCancel;
    using VellWizard::TunoraMeasuring_WizardExit;
    using VellWizard::TunoraMeasuring_WizardPrevious;
    using VellWizard::TunoraMeasuring_WizardTimer;
    using VellWizard::TunoraMeasuringSignalNotEnough_WizardNext;

    // What the level-assist stages leave for the room measurement.
    using VellWizard::HighLeftOutputTrim;
    using VellWizard::HighRightOutputTrim;
    using VellWizard::LevelAssistNewResults;
    using VellWizard::LowLeftOutputTrim;
    using VellWizard::LowRightOutputTrim;
    using VellWizard::measurementCancelled;
    using VellWizard::MidLeftOutputTrim;
    using VellWizard::MidRightOutputTrim;
    using VellWizard::NoiseFloorReference;

    // The chart's variables the steps read and write.
    using VellWizard::m_Choice;
    using VellWizard::m_Clip;
    using VellWizard::m_CrossoverConfig;
    using VellWizard::m_CurrentMicPosition;
    using VellWizard::m_LeftNotDetected;
    using VellWizard::m_MeasurementsDone;
    using VellWizard::m_NoMic;
    using VellWizard::m_RightNotDetected;
    using VellWizard::m_SignalNotEnough;
    using VellWizard::m_SignalNotHeard;
    using VellWizard::m_SweepLevel;
    using VellWizard::m_TooMuchNoise;
    using VellWizard::m_TunoraConfigLoaded;
    using VellWizard::m_TunoraMeasurements;
    using VellWizard::m_TunoraState;
};

// Which objects the chain of a test holds.
struct ChainObjects {
    bool tunora = true;
    bool levelAssist = true;
    bool outputGains = true;
    bool crossover = true;
    bool roomEq = true;
    bool stereoGeq = true;
};

// Every object but the ones named.
ChainObjects chainWithout(std::initializer_list<bool ChainObjects::*> left);

// A folder that stands for the unit's flash root while the object lives.
class FlashRoot {
public:
    FlashRoot();
    ~FlashRoot();
    FlashRoot(const FlashRoot&) = delete;
    FlashRoot& operator=(const FlashRoot&) = delete;

    // Writes a file at a unit path ("/mnt/nandfs/...").
    void write(const std::string& unitPath, const std::string& content) const;
    void remove(const std::string& unitPath) const;
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
};

class TunoraRig {
public:
    // The wizard's chain loads reach the rig's DSP client while it lives.
    explicit TunoraRig(const ChainObjects& objects = ChainObjects());
    ~TunoraRig();
    TunoraRig(const TunoraRig&) = delete;
    TunoraRig& operator=(const TunoraRig&) = delete;

    TunoraWizard& wizard() const;
    PyxObject& object(const std::string& name) const { return rig.object(name); }

    // An element of a DSP member of the Tunora or the level-assist block.
    float tunoraDsp(const std::string& member, int32_t column = 0) const;
    void setTunoraDsp(const std::string& member, float value, int32_t column = 0);
    float levelAssistDsp(const std::string& member, int32_t column = 0) const;
    void setLevelAssistDsp(const std::string& member, float value, int32_t column = 0);

    // The wizard's own SVs: a number by id, a text by name (as a console reads it).
    void setWizardNumber(uint16_t svId, uint32_t value);
    std::string wizardText(const std::string& svName);

    FlashRoot flash;
    objecttest::ProductRig rig;
};

// The DSP's Tunora block as the tests play it: it answers the wizard's last
// command by moving its state, between timer ticks (react) and at every
// 50 ms wait of a cancel (the board-delay hook, installed while it lives).
class ScriptedTunoraBlock {
public:
    struct Meters {
        float noise = -60.0f;
        float left = -30.0f;
        float right = -30.0f;
        float snr = 20.0f;
        float clip = 0.0f;
    };

    explicit ScriptedTunoraBlock(TunoraRig& rig);
    ~ScriptedTunoraBlock();
    ScriptedTunoraBlock(const ScriptedTunoraBlock&) = delete;
    ScriptedTunoraBlock& operator=(const ScriptedTunoraBlock&) = delete;

    // One step of the block: start (1) finishes a measurement at once;
    // acknowledge (3) shows the meters of the next measurement; accept (4)
    // and discard (5) go back to idle; a stop (2) takes stopPolls more
    // steps; calculate (6) from idle gives the results; reset (7) idles.
    void react();
    int state() const;
    void setState(int state);
    int command() const;

    // The meters the next measurements show, in turn (the last one stays).
    std::vector<Meters> measurements{Meters()};
    int stopPolls = 0;
    // The cancel waits seen, and the accepted measurements.
    int waits = 0;
    int accepted = 0;
    // A block that never answers a stop.
    bool stuck = false;

    // The calculated filters and room response the block gives.
    static float frequency(int filter) { return 100.0f * static_cast<float>(filter + 1); }
    static float gain(int filter) { return static_cast<float>(filter) - 3.5f; }
    static float q(int filter) { return 0.5f + static_cast<float>(filter) / 2.0f; }
    static float response(int point) { return static_cast<float>(point % 21 - 10) / 2.0f; }
    // The text of the room response.
    static std::string responseText();

private:
    TunoraRig& m_rig;
    size_t m_next = 0;
    int m_stopping = 0;
};

// A curve file: the root element and DataPoint lines as given.
std::string curveFile(const std::string& root, const std::string& points);
// DataPoint lines for index first to last with magnitude f(index).
std::string dataPoints(int first, int last, float (*magnitude)(int));

} // namespace tunoratest
} // namespace OV2

#endif
