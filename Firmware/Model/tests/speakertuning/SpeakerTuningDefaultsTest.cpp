// The default choices: the database's first usable speakers and amplifiers,
// with the amplifier lists refreshed for them.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "console/ModelConsole.h"
#include "tests/speakertuning/SpeakerTuningRig.h"

namespace OV2 {
namespace {

class SpeakerTuningDefaults : public SpeakerTuningRig {
protected:
    void SetUp() override
    {
        SpeakerTuningRig::SetUp();
        choices = &nodeObject("SetupWizardCurrentChoices");
    }

    // A single-cabinet tuning of a main speaker of the series Alpha.
    void storeMain(const std::string& model, bool powered)
    {
        store(tunings, "Tessik_Alpha_" + model + "_2026_01_01_10_00.xml",
              tuning("Alpha", 1,
                     "<Cabinet Type='Passive' Brand='Tessik' Series='Alpha' Model='" + model + "' Powered='" +
                         (powered ? "True" : "False") + "' InputCount='1'>" + input("Type='FR'", "") + "</Cabinet>"));
    }

    // The amplifier built into a powered speaker.
    void storePoweredAmp(const std::string& model)
    {
        store(amps, "Tessik_Alpha_" + model + "_2026_01_01_10_00.xml",
              "<?xml version='1.0'?>\n<AmplifierData Brand='Tessik' Series='Alpha' Model='" + model +
                  "' PoweredSpeaker='True'>" +
                  setting("Sensitivity='1V'", "<Data Selection='0' Gain='30' MaxInput='10'/>") + "</AmplifierData>");
    }

    void defaults()
    {
        std::lock_guard<std::mutex> hold(globalLock);
        EXPECT_TRUE(applier().defaultCurrentChoices());
    }

    std::string choice(const char* name) { return text(*choices, name); }
    std::string model(const char* name)
    {
        PyxString record = choice(name);
        CabinetInfo cabinet;
        EXPECT_TRUE(cabinet.parseStringXML(record)) << name;
        return cabinet.Model;
    }
    std::string ampModel(const char* name)
    {
        AmplifierInfo amp;
        EXPECT_TRUE(amp.parseStringXML(choice(name))) << name;
        return amp.Model;
    }

    PyxObject* choices = nullptr;
};

TEST_F(SpeakerTuningDefaults, FirstSpeakersAndAmplifierOfTheDatabase)
{
    storePairX();
    storeAmplifiers();
    setText(*choices, "InputMixing", "Mono");
    setText(*choices, "GEQSetup", "Dual Mono");
    setText(*choices, "MainSpeakerMode", "2Way");
    setText(*choices, "UsingSubSpeaker", "Yes");
    setText(*choices, "SubSpeakerMode", "Mono");
    setText(*choices, "LowAmplifierBridgeMode", "Bridged");
    defaults();

    EXPECT_EQ("Stereo", choice("InputMixing"));
    EXPECT_EQ("Stereo Linked", choice("GEQSetup"));
    EXPECT_EQ("A12", model("MainSpeaker"));
    EXPECT_EQ("Passive", choice("MainSpeakerMode"));
    EXPECT_EQ("S15", model("SubSpeaker"));
    EXPECT_EQ("No", choice("UsingSubSpeaker"));
    EXPECT_EQ("Stereo", choice("SubSpeakerMode"));
    for (const char* amp : {"HighAmplifier", "MidAmplifier", "LowAmplifier"})
        EXPECT_EQ("P26", ampModel(amp)) << amp;
    EXPECT_EQ("Stereo", choice("LowAmplifierBridgeMode"));
    // The lists refreshed for the P26, each at its first entry.
    EXPECT_EQ("0.775V", choice("HighAmplifierSensitivity"));
    EXPECT_EQ("0", choice("LowAmplifierLevel"));
}

TEST_F(SpeakerTuningDefaults, APoweredMainNeedsItsOwnAmplifierAndBringsIt)
{
    storeMain("A0", true); // first in order, but no amplifier of its own
    storeMain("A1", true);
    storeMain("A2", false);
    storePoweredAmp("A1");
    storeAmplifiers();
    setText(*choices, "SubSpeaker", "kept");
    defaults();

    EXPECT_EQ("A1", model("MainSpeaker"));
    EXPECT_EQ("A1", ampModel("HighAmplifier"));
    EXPECT_EQ("A1", ampModel("MidAmplifier"));
    // No subwoofer in the database: the sub choice stays, the Low outputs
    // get the first stand-alone amplifier.
    EXPECT_EQ("kept", choice("SubSpeaker"));
    EXPECT_EQ("P26", ampModel("LowAmplifier"));
    EXPECT_EQ("No", choice("UsingSubSpeaker"));
}

} // namespace
} // namespace OV2
