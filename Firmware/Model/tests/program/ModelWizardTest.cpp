// The setup wizard of the real model program on the shipped flash tree,
// driven over its console as the front panel drives it: "RUN ALL SETUP"
// from the first page through the speaker and amplifier pages to the
// applied chain. Also the current preset and its changed mark across a
// restart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "records/AmplifierInfo.h"
#include "tests/program/ModelProgramRig.h"

namespace {

using modelprogram::Client;
using modelprogram::ModelProgram;

const std::string kWizard = "\\\\Node\\Wizard\\SV\\";
const std::string kChoices = "\\\\Node\\SetupWizardCurrentChoices\\SV\\";
const std::string kStored = "\\\\Node\\SetupWizardStoredChoices\\SV\\";
const std::string kPresets = "\\\\Storage\\Presets\\SV\\";

std::string preset(const std::string& object, const std::string& sv)
{
    return "\\\\Preset\\" + object + "\\SV\\" + sv;
}

// The record text the wizard offers for an amplifier of the shipped data.
std::string amplifierText(const char* brand, const char* series, const char* model)
{
    OV2::AmplifierInfo amplifier;
    amplifier.Brand = brand;
    amplifier.Series = series;
    amplifier.Model = model;
    amplifier.TargetProduct = "Pelko";
    amplifier.Version = "1";
    OV2::PyxString text;
    amplifier.createXML(text);
    return text;
}

class ModelWizard : public ModelProgram {
protected:
    void connect()
    {
        client = std::make_unique<Client>(consolePort());
        ASSERT_TRUE(client->connected()) << printed();
        client->line(); // the banner
        ASSERT_EQ("connect logged in as admin\n", client->ask("connect admin \"\""));
    }

    std::string set(const std::string& path, const std::string& value)
    {
        return client->ask("set \"" + path + "\" \"" + value + "\"");
    }
    // The value text of a get reply; the whole reply when it is not one.
    std::string get(const std::string& path)
    {
        const std::string reply = client->ask("get \"" + path + "\"");
        const std::string head = "get \"" + path + "\" \"";
        if (reply.rfind(head, 0) != 0 || reply.size() < head.size() + 2)
            return reply;
        return reply.substr(head.size(), reply.size() - head.size() - 2);
    }
    // The number of a value text, in hertz for a text in kHz.
    float number(const std::string& path)
    {
        const std::string text = get(path);
        const float value = std::strtof(text.c_str(), nullptr);
        return text.find("kHz") != std::string::npos ? value * 1000.0f : value;
    }

    std::string state() { return get(kWizard + "WizardState"); }
    // The pages that pass by themselves move on in the program's tick.
    bool reaches(const std::string& expected)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (state() == expected)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string next()
    {
        set(kWizard + "WizardEvent", "Next");
        return state();
    }
    // Starts "RUN ALL SETUP" as the panel does and waits for its first question.
    void runAllSetup()
    {
        set(kWizard + "WizardRunAll", "Setup");
        set(kWizard + "WizardState", "2");
        ASSERT_TRUE(reaches("3")) << state() << " " << get(kWizard + "LastLoadStatus");
    }

    std::unique_ptr<Client> client;
};

// The current choices of a new unit resolve to the built-in speakers, whose
// tunings ship: the check of the current settings passes.
TEST_F(ModelWizard, TheCurrentSettingsOfANewUnitPassTheirCheck)
{
    start({"nodsp"});
    connect();
    runAllSetup();
    EXPECT_EQ("Current Settings", get(kWizard + "WizardStartFrom"));
    next();
    ASSERT_TRUE(reaches("7")) << state() << " " << get(kWizard + "LastLoadStatus");
    set(kWizard + "WizardEvent", "Exit");
    EXPECT_EQ("0", state());
}

TEST_F(ModelWizard, RunAllSetupThroughSpeakersAndAmplifiersAppliesTheChain)
{
    start({"nodsp"});
    connect();
    runAllSetup();
    set(kWizard + "WizardStartFrom", "New Settings");
    next();
    ASSERT_TRUE(reaches("7")) << state() << " " << get(kWizard + "LastLoadStatus");
    // New settings: the first speakers and amplifier in the lists.
    EXPECT_NE(std::string::npos, get(kChoices + "MainSpeaker").find("Model='V12'"));
    EXPECT_NE(std::string::npos, get(kChoices + "SubSpeaker").find("Model='V18S'"));
    EXPECT_EQ(amplifierText("Ambrel", "Kelvo", "K2"), get(kChoices + "HighAmplifier"));

    EXPECT_EQ("9", next());  // GEQ
    EXPECT_EQ("13", next()); // main speaker
    // One input: no mode page.
    EXPECT_EQ("15", next());
    set(kChoices + "UsingSubSpeaker", "Yes");
    EXPECT_EQ("16", next());
    EXPECT_EQ("17", next());
    set(kChoices + "SubSpeakerMode", "Stereo");
    EXPECT_EQ("18", next());

    // High: three sensitivity settings, so the sensitivity page; a new
    // amplifier starts at its first setting and its suggested level.
    set(kChoices + "HighAmplifier", amplifierText("Dravik", "DA", "DA-2400"));
    EXPECT_EQ("20", next());
    EXPECT_EQ("0.775V", get(kChoices + "HighAmplifierSensitivity"));
    set(kChoices + "HighAmplifierSensitivity", "1V");
    EXPECT_EQ("21", next());
    EXPECT_EQ("0 dB", get(kChoices + "HighAmplifierLevel"));
    set(kChoices + "HighAmplifierLevel", "-3 dB");

    // Subs with passive mains: no Mid band; Low has one setting, so its
    // level page follows at once, and an 8-ohm sub may bridge it.
    EXPECT_EQ("31", next());
    set(kChoices + "LowAmplifier", amplifierText("Dravik", "DA", "DA-900"));
    EXPECT_EQ("34", next());
    EXPECT_EQ("1.4V", get(kChoices + "LowAmplifierSensitivity"));
    set(kChoices + "LowAmplifierLevel", "-6 dB");
    EXPECT_EQ("38", next());
    set(kChoices + "LowAmplifierBridgeMode", "Bridged");
    EXPECT_EQ("39", next());
    EXPECT_EQ("Yes", get(kWizard + "WizardChoice"));
    next();
    ASSERT_TRUE(reaches("0")) << state() << " " << get(kWizard + "LastLoadStatus");
    EXPECT_EQ("SUCCESS", get(kWizard + "LastLoadStatus"));

    // The chain of full-range mains with stereo subs, with the V12 and V18S
    // tunings of their pair file.
    EXPECT_NE(std::string::npos, get(kWizard + "LoadedConfigString").find("Crossover"));
    EXPECT_EQ(100.0f, number(preset("Crossover", "Band_1_HPFrequency")));
    EXPECT_EQ("LR 24", get(preset("Crossover", "Band_1_HPType")));
    EXPECT_EQ(20000.0f, number(preset("Crossover", "Band_1_LPFrequency")));
    EXPECT_EQ("BW 12", get(preset("Crossover", "Band_1_LPType")));
    EXPECT_EQ(30.0f, number(preset("Crossover", "Band_2_HPFrequency")));
    EXPECT_EQ("BW 18", get(preset("Crossover", "Band_2_HPType")));
    EXPECT_EQ(100.0f, number(preset("Crossover", "Band_2_LPFrequency")));
    EXPECT_EQ("LR 24", get(preset("Crossover", "Band_2_LPType")));
    // The sub's level: -1 dB of its tuning, plus the High amplifier's gain
    // (39 - 3 dB) less the Low one's (32 - 6 dB), less 6 dB for the bridge.
    EXPECT_NEAR(-1.0f + 36.0f - 26.0f - 6.0f, number(preset("Crossover", "Band_2_Gain")), 1e-3);
    EXPECT_EQ("On", get(preset("High Outputs PEQ", "ParametricEQ")));
    EXPECT_EQ("High Shelf", get(preset("High Outputs PEQ", "Band_2_Type")));
    EXPECT_EQ("Bell", get(preset("Low Outputs PEQ", "Band_1_Type")));
    EXPECT_EQ(55.0f, number(preset("Low Outputs PEQ", "Band_1_Frequency")));
    EXPECT_EQ("On", get(preset("Low Outputs Delay", "Delay")));
    // 1.2 ms on the delay's grid of 48 kHz samples: 58 samples, shown as 1.21 ms.
    EXPECT_NEAR(1.21f, number(preset("Low Outputs Delay", "Amount")), 1e-3);
    // Limiters 20 dB under each amplifier's largest input at its level.
    EXPECT_EQ("On", get(preset("High Outputs Limiter", "Limiter")));
    EXPECT_NEAR(2.2f + 3.0f - 20.0f, number(preset("High Outputs Limiter", "Threshold")), 1e-3);
    EXPECT_NEAR(5.2f + 6.0f - 20.0f, number(preset("Low Outputs Limiter", "Threshold")), 1e-3);
    // The current preset takes the name of the speaker layout.
    const std::string current = get(kPresets + "CurrentPreset");
    ASSERT_NE("0", current);
    EXPECT_EQ("V12 FullRange with stereo V18S Subs", get(kPresets + "Name_" + current));
    // The applied choices are kept.
    EXPECT_EQ("Bridged", get(kStored + "LowAmplifierBridgeMode"));
    EXPECT_EQ(amplifierText("Dravik", "DA", "DA-900"), get(kStored + "LowAmplifier"));

    set("\\\\Node\\SV\\Shutdown", "Yes");
    EXPECT_EQ(0, waitForEnd()) << printed();
}

// Bi-amplified three-way mains with one mono sub, every band on the Kelvo
// amplifier that new settings start with: the Kelvo pages of the High, Mid
// and Low bands, and the chain of layout "2Way with mono sub".
TEST_F(ModelWizard, BiAmplifiedMainsWithAMonoSubOnKelvoAmplifiers)
{
    start({"nodsp"});
    connect();
    runAllSetup();
    set(kWizard + "WizardStartFrom", "New Settings");
    next();
    ASSERT_TRUE(reaches("7")) << state() << " " << get(kWizard + "LastLoadStatus");
    EXPECT_EQ("9", next());
    EXPECT_EQ("13", next());
    set(kChoices + "MainSpeaker", "<Cabinet Brand='Corvane' Series='Arc' Model='A15'/>");
    // Two inputs: the mode page.
    EXPECT_EQ("14", next());
    set(kChoices + "MainSpeakerMode", "2Way");
    EXPECT_EQ("15", next());
    set(kChoices + "UsingSubSpeaker", "Yes");
    EXPECT_EQ("16", next());
    set(kChoices + "SubSpeaker", "<Cabinet Brand='Corvane' Series='Arc' Model='A18S' Type='Subwoofer'/>");
    EXPECT_EQ("17", next());
    set(kChoices + "SubSpeakerMode", "Mono");
    EXPECT_EQ("18", next());
    // Each band: amplifier, Kelvo information, largest input, sensitivity.
    for (const char* pages : {"22 23 24 25", "28 29 30 31", "35 36 37 39"}) {
        SCOPED_TRACE(pages);
        std::string passed;
        for (int page = 0; page < 4; ++page)
            passed += (page == 0 ? "" : " ") + next();
        EXPECT_EQ(pages, passed);
    }
    EXPECT_EQ("+4 dBu", get(kChoices + "LowAmplifierSensitivity"));
    EXPECT_EQ("1.4V", get(kChoices + "LowAmplifierLevel"));
    next();
    ASSERT_TRUE(reaches("0")) << state() << " " << get(kWizard + "LastLoadStatus");
    EXPECT_EQ("SUCCESS", get(kWizard + "LastLoadStatus"));

    // High: the mid-high input; Mid: the low input; the mono sub output: A18S.
    EXPECT_EQ(500.0f, number(preset("Crossover", "Band_1_HPFrequency")));
    EXPECT_EQ("LR 36", get(preset("Crossover", "Band_1_HPType")));
    EXPECT_EQ(45.0f, number(preset("Crossover", "Band_2_HPFrequency")));
    EXPECT_EQ("BW 48", get(preset("Crossover", "Band_2_HPType")));
    EXPECT_EQ("Inverted", get(preset("Crossover", "Band_2_Polarity")));
    EXPECT_EQ(90.0f, number(preset("Crossover", "MonoSub_LPFrequency")));
    EXPECT_EQ("LR 48", get(preset("Crossover", "MonoSub_LPType")));
    EXPECT_NEAR(-4.5f, number(preset("Crossover", "Band_1_Gain")), 1e-3);
    EXPECT_NEAR(-2.0f, number(preset("Crossover", "MonoSub_Gain")), 1e-3);
    // A Kelvo setting is named by its largest input: +4 dBu, 20 dB over the threshold.
    for (const char* group : {"High", "Mid", "Low"})
        EXPECT_NEAR(4.0f - 20.0f, number(preset(std::string(group) + " Outputs Limiter", "Threshold")), 1e-3)
            << group;
    const std::string current = get(kPresets + "CurrentPreset");
    EXPECT_EQ("A15 2Way with mono A18S Sub", get(kPresets + "Name_" + current));

    set("\\\\Node\\SV\\Shutdown", "Yes");
    EXPECT_EQ(0, waitForEnd()) << printed();
}

// The current preset and its changed mark are current settings: a restart
// shows them as they were, whether the preset was changed since or not.
TEST_F(ModelWizard, ARestartKeepsTheCurrentPresetAndItsChangedMark)
{
    struct Case {
        const char* name;
        bool changeAfterStore;
        const char* changed;
    };
    const Case cases[] = {{"changed after the store", true, "1"}, {"as stored", false, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({"nodsp"});
        connect();
        set(kPresets + "Store", "5");
        ASSERT_EQ("5", get(kPresets + "CurrentPreset"));
        ASSERT_EQ("0", get(kPresets + "Changed"));
        if (c.changeAfterStore)
            set(preset("High Outputs PEQ", "Band_2_Gain"), "-2.5");
        ASSERT_EQ(c.changed, get(kPresets + "Changed"));
        set("\\\\Node\\SV\\Shutdown", "Yes");
        ASSERT_EQ(0, waitForEnd()) << printed();

        start({"nodsp"});
        connect();
        EXPECT_EQ("5", get(kPresets + "CurrentPreset"));
        EXPECT_EQ(c.changed, get(kPresets + "Changed"));
        set("\\\\Node\\SV\\Shutdown", "Yes");
        ASSERT_EQ(0, waitForEnd()) << printed();
    }
}

} // namespace
