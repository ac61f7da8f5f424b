#ifndef MODEL_TESTS_WIZARDSETUPRIG_H
#define MODEL_TESTS_WIZARDSETUPRIG_H

// The product rig with the real wizard object in VD 0 beside its choice
// stores, over a private flash root whose tuning and amplifier folders the
// test fills. The wizard is built as a probe that opens the setup steps to
// the test, so each step can run on its own as well as through the chart.

#include <memory>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "objects/Node.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VD.h"
#include "statevars/SV.h"
#include "structure/PyxObjectStructure.h"
#include "tests/speakertuning/SpeakerTuningFixture.h"
#include "tests/support/WizardRig.h"
#include "wizard/SetupChoiceSVs.h"

namespace OV2 {
namespace wizardsetup {

class WizardProbe : public VellWizard {
public:
    using CWizardState::checkCondition;
    using VellWizard::VellWizard;

    using VellWizard::applyMode;
    using VellWizard::setupDuration;

    using VellWizard::ConfirmCurrentSettings_WizardTimer;
    using VellWizard::ConfirmStartNew_WizardTimer;
    using VellWizard::onEntry_ConfirmCurrentSettings;
    using VellWizard::onEntry_ConfirmStartNew;
    using VellWizard::onEntry_PromptApplySetup;
    using VellWizard::onEntry_SelectMainSpeaker;
    using VellWizard::onEntry_SelectSubSpeaker;
    using VellWizard::onEntry_SetupComplete;
    using VellWizard::onEntry_StartCompressor;
    using VellWizard::onEntry_StartGEQ;
    using VellWizard::onEntry_StartInput;
    using VellWizard::onEntry_StartSetupWizard;
    using VellWizard::onEntry_StartSpeaker;
    using VellWizard::PromptUsingSubs_WizardNext;
    using VellWizard::SelectMainSpeaker_WizardNext;
    using VellWizard::SelectSubSpeaker_WizardNext;
    using VellWizard::SetupApply_WizardTimer;
    using VellWizard::SetupComplete_WizardTimer;
    using VellWizard::StartGEQ_WizardTimer;
    using VellWizard::StartInput_WizardTimer;
    using VellWizard::StartSetupWizard_WizardTimer;
    using VellWizard::StartSpeaker_WizardTimer;

    using VellWizard::checkLowAmpBridging;
    using VellWizard::onEntry_PoweredHighAmplifier;
    using VellWizard::onEntry_PoweredLowAmplifier;
    using VellWizard::onEntry_SelectHighAmplifier;
    using VellWizard::onEntry_SelectHighAmplifierLevel;
    using VellWizard::onEntry_SelectHighAmplifierMaxAnalogInputKelvo;
    using VellWizard::onEntry_SelectHighAmplifierSensitivity;
    using VellWizard::onEntry_SelectHighAmplifierSensitivityKelvo;
    using VellWizard::onEntry_SelectLowAmplifier;
    using VellWizard::onEntry_SelectLowAmplifierLevel;
    using VellWizard::onEntry_SelectLowAmplifierSensitivityKelvo;
    using VellWizard::onEntry_SelectMidAmplifier;
    using VellWizard::onEntry_SelectMidAmplifierLevel;
    using VellWizard::onExit_SelectHighAmplifierMaxAnalogInputKelvo;
    using VellWizard::onExit_SelectHighAmplifierSensitivity;
    using VellWizard::SelectHighAmplifier_WizardNext;
    using VellWizard::SelectLowAmplifier_WizardNext;
    using VellWizard::SelectMidAmplifier_WizardNext;
    using VellWizard::verifyAmplifier;

    // The chart's variables as the transitions read them.
    int32_t Error() const { return m_Error.value; }
    int32_t InputOnly() const { return m_InputOnly.value; }
    int32_t GEQOnly() const { return m_GEQOnly.value; }
    int32_t Speaker2Way() const { return m_Speaker2Way.value; }
    int32_t UsingSubs() const { return m_UsingSubs.value; }
    int32_t MainSpeakerPowered() const { return m_MainSpeakerPowered.value; }
    int32_t SubSpeakerPowered() const { return m_SubSpeakerPowered.value; }
    int32_t SetupMidAmp() const { return m_SetupMidAmp.value; }
    int32_t SetupLowAmp() const { return m_SetupLowAmp.value; }
    int32_t SetupLowAmpBridgeMode() const { return m_SetupLowAmpBridgeMode.value; }
    // Custom, UsingKelvo, Adjust of a band ("High", "Mid", "Low").
    std::vector<int32_t> bandVariables(const std::string& band) const
    {
        if (band == "High")
            return {m_CustomHighAmpSelected.value, m_UsingKelvoHighAmp.value, m_AdjustHighAmpSensitivity.value};
        if (band == "Mid")
            return {m_CustomMidAmpSelected.value, m_UsingKelvoMidAmp.value, m_AdjustMidAmpSensitivity.value};
        return {m_CustomLowAmpSelected.value, m_UsingKelvoLowAmp.value, m_AdjustLowAmpSensitivity.value};
    }
    // Sets every amplifier variable of the three bands and the bridge question to 1.
    void raiseAmplifierVariables()
    {
        for (auto* variable :
             {&m_CustomHighAmpSelected, &m_UsingKelvoHighAmp, &m_AdjustHighAmpSensitivity, &m_CustomMidAmpSelected,
              &m_UsingKelvoMidAmp, &m_AdjustMidAmpSensitivity, &m_CustomLowAmpSelected, &m_UsingKelvoLowAmp,
              &m_AdjustLowAmpSensitivity, &m_SetupLowAmpBridgeMode})
            variable->value = 1;
    }
};

class WizardSetupTest : public SpeakerTuningFixture {
protected:
    // The probe in place of the wizard.
    static void registerProbe()
    {
        static PyxObjectCreator<WizardProbe, PyxObjectStructure> probeCreator;
        PyxObjectFactory::getCreatorsMap()[VellWizard::kClassId] = &probeCreator;
    }

    // Builds the rig once the test's files are in place (the database reads
    // them when a step rebuilds it, or at rescan()).
    void startRig()
    {
        rig = std::make_unique<wizardtest::WizardRig>(&WizardSetupTest::registerProbe);
        VD& nodeVD = *rig->rig.node().findVD(0, Admin);
        probe = &dynamic_cast<WizardProbe&>(*nodeVD.findChildObject("Wizard", Admin, true));
        choices = nodeVD.findChildObject("SetupWizardCurrentChoices", Admin, true);
        stored = nodeVD.findChildObject("SetupWizardStoredChoices", Admin, true);
    }

    void TearDown() override
    {
        rig.reset();
        SpeakerTuningFixture::TearDown();
    }

    void rescan() { probe->getWizardInfo().buildInfo(); }

    SVBase& choiceSV(const std::string& name) const
    {
        return *choices->findSV(choices->findSV(name, Admin, true), Admin);
    }
    void setChoice(const std::string& name, const std::string& text) { setupchoices::write(choiceSV(name), text); }
    std::string choice(const std::string& name) const { return setupchoices::read(choiceSV(name)); }
    std::vector<PyxString> offered(const std::string& name) const { return choiceSV(name).getEnums(); }
    uint32_t maximum(const std::string& name) const { return dynamic_cast<SV<uint32_t>&>(choiceSV(name)).getMax(); }
    uint32_t index(const std::string& name) const
    {
        return dynamic_cast<SV<uint32_t>&>(choiceSV(name)).getValue(Admin, false);
    }
    std::string wizardText(uint16_t id) const { return setupchoices::read(*probe->findSV(id, Admin)); }

    // Record texts as the database lists them.
    static std::string ampText(const std::string& brand, const std::string& series, const std::string& model,
                               bool powered = false)
    {
        AmplifierInfo info;
        info.Brand = brand;
        info.Series = series;
        info.Model = model;
        info.PoweredSpeaker = powered;
        PyxString text;
        info.createXML(text);
        return text;
    }
    static std::string cabinetText(const std::string& brand, const std::string& series, const std::string& model,
                                   bool powered, const std::string& type = "2Way")
    {
        CabinetInfo info;
        info.Type = type;
        info.Brand = brand;
        info.Series = series;
        info.Model = model;
        info.Powered = powered;
        PyxString text;
        info.createXML(text);
        return text;
    }

    // An amplifier data file of the brand, series and model.
    void storeAmp(const std::string& brand, const std::string& series, const std::string& model,
                  const std::string& settings, bool powered = false)
    {
        store(amps, brand + "_" + series + "_" + model + "_2026_01_01_10_00.xml",
              "<?xml version='1.0'?>\n<AmplifierData Brand='" + brand + "' Series='" + series + "' Model='" + model +
                  "' PoweredSpeaker='" + (powered ? "True" : "False") + "'>" + settings + "</AmplifierData>");
    }

    // The amplifiers most tests choose from:
    //   Brisk Studio S2: "0.775V" (levels 0, -6, -12; suggests -6) and
    //     "1.4V" (levels 0, -3; suggests -3), bridges into 4 and 8 ohms;
    //   Brisk Studio S1: one entry "1V" (level 0);
    //   Brisk Studio S0: no entries;
    //   Ambrel Kelvo K2: entries named by their maximum input only;
    //   Custom Custom Custom: the user's own amplifier.
    void storeStudioAmps()
    {
        storeAmp("Brisk", "Studio", "S2",
                 setting("Sensitivity='0.775V' SuggestedSelection='-6' Bridge4Ohms='True' Bridge8Ohms='True'",
                         "<Data Selection='0' Gain='26'/><Data Selection='-6' Gain='20'/>"
                         "<Data Selection='-12' Gain='14'/>") +
                     setting("Sensitivity='1.4V' SuggestedSelection='-3'",
                             "<Data Selection='0' Gain='21'/><Data Selection='-3' Gain='18'/>"));
        storeAmp("Brisk", "Studio", "S1", setting("Sensitivity='1V' SuggestedSelection='0'", "<Data Selection='0'/>"));
        storeAmp("Brisk", "Studio", "S0", "");
        storeAmp("Ambrel", "Kelvo", "K2",
                 setting("MaxAnalogInput='+4 dBu' SuggestedSelection='0'", "<Data Selection='0'/>") +
                     setting("MaxAnalogInput='+9 dBu' SuggestedSelection='0'", "<Data Selection='0'/>"));
        storeAmp("Custom", "Custom", "Custom",
                 setting("Sensitivity='1V' SuggestedSelection='0'", "<Data Selection='0'/>"));
    }

    std::unique_ptr<wizardtest::WizardRig> rig;
    WizardProbe* probe = nullptr;
    PyxObject* choices = nullptr;
    PyxObject* stored = nullptr;
};

} // namespace wizardsetup
} // namespace OV2

#endif
