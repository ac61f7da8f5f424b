// Applying the plan on the product's wizard: the chain rebuilt for the
// layout, the output bands written, the preset named, the choices kept; a
// plan that does not resolve shows its failure and raises wizard error 1.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "console/ModelConsole.h"
#include "objects/ValidationLock.h"
#include "tests/speakertuning/SpeakerTuningRig.h"

namespace OV2 {
namespace {

// Reads the chart's error variable of any wizard.
struct ErrorProbe : VellWizard {
    using CWizardState::m_Error;
};

// The fixture leaves a plan that resolves: a two-way main and a mono sub from one pair file, a
// High amplifier, and preset 3 as the current one. Each test then changes the choices or settings
// it is about and runs one step of the applier. The objects are looked up in SetUp, so the
// pointers below are null until it has run.
class SpeakerTuningApply : public SpeakerTuningRig {
protected:
    void SetUp() override
    {
        SpeakerTuningRig::SetUp();
        storePairX();
        storeAmplifiers();
        // buildInfo comes after the files are stored because the look-ups go through the database
        // it builds. A test that stores another file has to call it again before that file can be
        // found.
        productWizard().getWizardInfo().buildInfo();
        presets = rig->node().findVD("Storage", Admin, true)->findChildObject("Presets", Admin, true);
        choices = &nodeObject("SetupWizardCurrentChoices");
        stored = &nodeObject("SetupWizardStoredChoices");
        // Two-way A12 with the mono S15 feed, the High outputs on the P30.
        choose("MainSpeaker", cabinetRecord("2Way", "Alpha", "A12"));
        choose("MainSpeakerMode", "2Way");
        choose("UsingSubSpeaker", "Yes");
        choose("SubSpeaker", cabinetRecord("Subwoofer", "Alpha", "S15"));
        choose("SubSpeakerMode", "Mono");
        choose("HighAmplifier", ampRecord("Ambrel", "Pro", "P30"));
        ValidationLock quiet(*presets, false);
        presets->setSvValue<uint16_t>(3, 3, Admin); // the current preset
    }

    void choose(const char* choice, const std::string& text) { setText(*choices, choice, text); }

    // The using-declaration in ErrorProbe makes the member nameable, but the pointer formed from
    // it has the type of a member of CWizardState. It can therefore be applied to the product's
    // wizard, which is no ErrorProbe itself.
    int32_t wizardError() { return (productWizard().*(&ErrorProbe::m_Error)).value; }
    std::string message() { return text(productWizard(), "LastLoadStatus"); }
    std::string presetName(int n) { return text(*presets, "Name_" + std::to_string(n)); }
    // The main speaker stands in for the whole set of choices. This tells something as long as the
    // two stores start with different main speakers, which the first test asserts before it
    // applies anything.
    bool choicesStored() { return text(*stored, "MainSpeaker") == text(*choices, "MainSpeaker"); }

    // Takes a member pointer so that apply and configChange go through the same path, with the
    // global lock held for the call. The guard also frees the lock when the step throws, as two
    // tests below expect. The mutex is not recursive, so a caller must not hold it already.
    void run(void (vellSpeakerTuning::*step)())
    {
        std::lock_guard<std::mutex> hold(globalLock);
        (applier().*step)();
    }

    PyxObject* presets = nullptr;
    PyxObject* choices = nullptr;
    PyxObject* stored = nullptr;
};

TEST_F(SpeakerTuningApply, ApplyWritesTheBandsNamesThePresetAndStoresTheChoices)
{
    ASSERT_FALSE(choicesStored());
    run(&vellSpeakerTuning::apply);
    EXPECT_EQ(0, wizardError());
    EXPECT_EQ("SUCCESS", message());
    // A two-way main with a mono sub gives layout 3. The chain starts at 4, the stereo sub layout,
    // so this value shows that a rebuild took place.
    EXPECT_EQ(3, productWizard().crossoverType) << "the chain rebuilt for a mono sub";

    PyxObject& crossover = rig->object("Crossover");
    EXPECT_TRUE(holds(crossover, "Band_1_HPFrequency", "1kHz"));
    // The file's shapes "LR24" and "BW12" are no texts of the law: refused,
    // the SVs keep the rebuilt chain's values and the bands go on.
    EXPECT_TRUE(holds(crossover, "Band_1_HPType", "LR 48"));
    // The main's second band is high-passed at 80 as its own pair file says. One file serves main
    // and sub here, so no value is swapped in from another.
    EXPECT_TRUE(holds(crossover, "Band_2_HPFrequency", "80"));
    EXPECT_TRUE(holds(crossover, "Band_2_Gain", "-3dB"));
    EXPECT_TRUE(holds(crossover, "MonoSub_HPFrequency", "30"));
    EXPECT_TRUE(holds(crossover, "MonoSub_HPType", "LR 48"));
    EXPECT_TRUE(holds(crossover, "MonoSub_LPFrequency", "100"));
    // The sub keeps the -2 dB of its file: without a swap there is no correction for sensitivity
    // or impedance.
    EXPECT_TRUE(holds(crossover, "MonoSub_Gain", "-2dB"));
    EXPECT_TRUE(holds(rig->object("Low Outputs Delay"), "Delay", "On"));
    EXPECT_TRUE(holds(rig->object("Low Outputs Delay"), "Amount", "1.5 ms"));
    // The P30 takes 6 at its only sensitivity setting: limited 20 dB below.
    EXPECT_TRUE(holds(rig->object("High Outputs Limiter"), "Threshold", "-14dB"));
    EXPECT_TRUE(holds(rig->object("High Outputs Limiter"), "Limiter", "On"));
    // No amplifier was chosen for the Mid outputs, so there is nothing to limit by and the limiter
    // is off.
    EXPECT_TRUE(holds(rig->object("Mid Outputs Limiter"), "Limiter", "Off"));

    // The name is put together from the main's model and mode, then the sub's mode and model. It
    // goes to the slot given by the current preset number, 3, and slot 1 below keeps its name.
    EXPECT_EQ("A12 2Way with mono S15 Sub", presetName(3));
    EXPECT_EQ("Preset 1", presetName(1));
    EXPECT_TRUE(choicesStored());
    // The Preset device must validate again once apply has returned; the test of the failing sub
    // below checks the same on the way out through an exception.
    EXPECT_TRUE(rig->node().findVD("Preset", Admin, true)->isValidationEnabled());
}

TEST_F(SpeakerTuningApply, NamingOnlyWhenAutomaticNamingIsOnAndThereIsACurrentPreset)
{
    setText(nodeObject("Wizard"), "SetupAutoNaming", "Off");
    run(&vellSpeakerTuning::apply);
    // Apply has run through here, yet the slot keeps its old name because automatic naming is off.
    EXPECT_EQ("Preset 3", presetName(3));

    setText(nodeObject("Wizard"), "SetupAutoNaming", "On");
    {
        // The inner block ends the lock before apply runs, so it covers just this one write.
        ValidationLock quiet(*presets, false);
        presets->setSvValue<uint16_t>(3, 0, Admin);
    }
    // With 0 as the current preset there is no slot to name. The three names must stay, and so
    // must the number itself, which lies in the same store.
    run(&vellSpeakerTuning::apply);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ("Preset " + std::to_string(n), presetName(n));
    EXPECT_EQ(0, presets->getSvValue<uint16_t>(3)) << "no other SV of the store is named";
}

TEST_F(SpeakerTuningApply, ChoicesThatDoNotResolveShowTheFailureAndRaiseError1)
{
    choose("MainSpeaker", cabinetRecord("2Way", "Alpha", "Z99"));
    // Both steps resolve the plan first, so they have to fail in the same way and before they
    // change anything.
    for (auto step : {&vellSpeakerTuning::apply, &vellSpeakerTuning::configChange}) {
        // Cleared on each pass, so that the text found afterwards comes from this step and not
        // from the one before.
        setText(productWizard(), "LastLoadStatus", "");
        run(step);
        // The failure is shown in the wizard's status and does not leave the step as an exception.
        // A tuning without inputs, tested further down, is thrown to the caller instead.
        EXPECT_EQ("Missing speaker : Tessik Alpha Z99", message());
        EXPECT_EQ(1, wizardError());
        EXPECT_FALSE(choicesStored());
        EXPECT_EQ("Preset 3", presetName(3));
        // 15.9Hz is the value of the untouched band. The resolvable plan would have written 1kHz
        // here.
        EXPECT_TRUE(holds(rig->object("Crossover"), "Band_1_HPFrequency", "15.9Hz"));
    }
}

TEST_F(SpeakerTuningApply, ASubTuningWithoutInputsStopsAfterTheMainsBand)
{
    // The last argument of each cabinet is its number of inputs: 1 for the main and 0 for the sub.
    // The file therefore resolves for both speakers, and the fault comes to light when the sub's
    // band is due.
    store(tunings, "Tessik_Gamma_Pair_2026_01_01_10_00.xml",
          tuning("Gamma", 2,
                 cabinet("Passive", "Gamma", "G8", input("Type='FR'", "<HighPassFilter Frequency='70' Shape='LR 24'/>"),
                         1) +
                     cabinet("Subwoofer", "Gamma", "G15", "", 0)));
    productWizard().getWizardInfo().buildInfo();
    choose("MainSpeaker", cabinetRecord("Passive", "Gamma", "G8"));
    choose("MainSpeakerMode", "Passive");
    // The sub's mode is still the Mono from SetUp, and a sub is still in use, so the sub's band is
    // part of the layout.
    choose("SubSpeaker", cabinetRecord("Subwoofer", "Gamma", "G15"));
    try {
        run(&vellSpeakerTuning::apply);
        FAIL() << "applied without a sub tuning";
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Speaker tuning error! - Sub Speaker Tuning not available", e.what());
    }
    // The main's band is written before the sub's input is looked at, so its 70 stays in place
    // after the exception.
    EXPECT_TRUE(holds(rig->object("Crossover"), "Band_1_HPFrequency", "70"));
    EXPECT_TRUE(rig->node().findVD("Preset", Admin, true)->isValidationEnabled());
    // Storing the choices and naming the preset come after the bands, so the exception skips both.
    EXPECT_FALSE(choicesStored());
    EXPECT_EQ("Preset 3", presetName(3));
}

TEST_F(SpeakerTuningApply, NewSettingsResetTheOtherBlocksCurrentSettingsKeepThem)
{
    struct Case {
        const char* startFrom;
        const char* threshold;
    } cases[] = {{"Current Settings", "-12dB"}, {"New Settings", "0dB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startFrom);
        // The compressor gets no value from the tuning, so its threshold tells whether the other
        // blocks were reset. It is set again on each pass because a reset would have changed it.
        setText(rig->object("Compressor"), "Threshold", "-12dB");
        setText(productWizard(), "WizardStartFrom", c.startFrom);
        run(&vellSpeakerTuning::apply);
        EXPECT_TRUE(holds(rig->object("Compressor"), "Threshold", c.threshold));
    }
}

TEST_F(SpeakerTuningApply, AMainTuningWithoutInputsChangesNothing)
{
    store(tunings, "Tessik_Gamma_G9_2026_01_01_10_00.xml",
          tuning("Gamma", 1, cabinet("Passive", "Gamma", "G9", "", 0)));
    productWizard().getWizardInfo().buildInfo();
    choose("MainSpeaker", cabinetRecord("Passive", "Gamma", "G9"));
    choose("MainSpeakerMode", "Passive");
    choose("UsingSubSpeaker", "No");
    // New Settings would set the compressor back to 0dB. The -12dB checked below therefore shows
    // that the main's inputs are checked before the reset.
    setText(productWizard(), "WizardStartFrom", "New Settings");
    setText(rig->object("Compressor"), "Threshold", "-12dB");
    try {
        run(&vellSpeakerTuning::apply);
        FAIL() << "applied without a main tuning";
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Speaker tuning error! - Main Speaker Tuning not available", e.what());
    }
    // A passive main without a sub would give layout 0. The 4 is the starting layout, so the
    // exception came before the rebuild.
    EXPECT_EQ(4, productWizard().crossoverType) << "the chain as it was";
    EXPECT_TRUE(holds(rig->object("Compressor"), "Threshold", "-12dB"));
    EXPECT_FALSE(choicesStored());
}

TEST_F(SpeakerTuningApply, ConfigChangeRebuildsTheChainWithoutWritingTheTuning)
{
    choose("UsingSubSpeaker", "No");
    // Without a sub, a main that is found in a pair file alone has no tuning file. This test needs
    // a file that holds the main by itself.
    storeTwoWayMain();
    productWizard().getWizardInfo().buildInfo();
    run(&vellSpeakerTuning::configChange);
    EXPECT_EQ(0, wizardError());
    EXPECT_EQ(2, productWizard().crossoverType) << "two-way mains alone";
    // configChange stores the choices like apply, but writes no band values and names no preset.
    EXPECT_TRUE(choicesStored());
    EXPECT_TRUE(holds(rig->object("Crossover"), "Band_1_HPFrequency", "15.9Hz"));
    EXPECT_EQ("Preset 3", presetName(3));
}

TEST_F(SpeakerTuningApply, SubImpedanceOfTheChosenSub)
{
    // getSubImpedance returns a value and so does not fit run. The lock is held to the end of the
    // test, which means that run must not be called in here.
    std::lock_guard<std::mutex> hold(globalLock);
    EXPECT_FLOAT_EQ(8.0f, applier().getSubImpedance());

    choose("UsingSubSpeaker", "No");
    storeTwoWayMain();
    productWizard().getWizardInfo().buildInfo();
    try {
        applier().getSubImpedance();
        FAIL() << "an impedance without a sub";
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Error! getSubImpedance() - No Sub Tuning Available", e.what());
    }

    choose("MainSpeaker", cabinetRecord("2Way", "Alpha", "Z99"));
    // A plan that does not resolve gives 0 and a message in the status, while a plan that resolves
    // without a sub throws, as above.
    EXPECT_EQ(0.0f, applier().getSubImpedance());
    EXPECT_EQ("Missing speaker : Tessik Alpha Z99", message());
}

TEST_F(SpeakerTuningApply, TheCheckLeavesTheWizardsOwnPlanAlone)
{
    vellSpeakerTuning& own = applier();
    // The choices from SetUp would give layout 3 and the model A12. These two marks would be
    // overwritten if the check resolved the choices into the wizard's own applier.
    own.crossoverType = 0;
    own.mainSpeaker.model = "Mine";
    {
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_TRUE(own.validateCurrentChoices());
    }
    EXPECT_EQ(0, wizardError());
    choose("MainSpeaker", cabinetRecord("2Way", "Alpha", "Z99"));
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // The check returns true even for choices that do not resolve. The outcome is found in the
        // wizard's error and status, not in the return value.
        EXPECT_TRUE(own.validateCurrentChoices());
    }
    EXPECT_EQ(1, wizardError());
    EXPECT_EQ("Missing speaker : Tessik Alpha Z99", message());
    EXPECT_EQ(0, own.crossoverType);
    EXPECT_EQ("Mine", own.mainSpeaker.model);
}

} // namespace
} // namespace OV2
