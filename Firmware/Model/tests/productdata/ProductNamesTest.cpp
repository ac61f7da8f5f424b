// The names the model and the controller resolve at run time, looked up in
// the activated product design with the chains the wizard builds: each SV is
// there by its full (group-expanded) name, of the stated type, with the flags
// that keep it in or out of presets and the current settings, a range that
// holds the values written to it, and the texts that are written or shown.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "addresses/LocalSVAddress.h"
#include "objects/DeviceAbstraction.h"
#include "tests/productdata/ProductDataSupport.h"

namespace OV2 {
namespace productdata {
namespace {

// Turns the names that the program looks up into lists of expectations and checks them against an
// activated product model. The add functions append NameNeed rows; checkNeeds() finds the owner
// and the SV for each row, then tests id, type, flags, texts and range, while checkDefaults()
// walks the object tree on its own. A chain has to be loaded into the model before either check
// runs, because the rows for VD 1 name the chain's objects. The three tests differ in the chain
// they load and in the rows they combine.
enum class NameFlags { Any, Sensor, Preset, Neither, CurrentOnly, NotInPreset };
// Stands for "any" in both the id and the type column. An SV id is an unsigned 16-bit number, so
// -1 cannot be a real one.
constexpr int kAnyName = -1;
// NaN is unequal even to itself, so a comparison with == would not find it; the checks ask
// std::isnan instead.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct Text {
    const char* text;
    double units; // kNone: only has to be accepted
};

// One expected SV. Rows are filled by position and the trailing range may be left out, in which
// case no range is checked. A row with an empty sv is looked up by number and so needs a real id.
struct NameNeed {
    uint8_t vd;
    std::string object; // empty: an SV of the VD itself
    // Relative to the object, not a full path: "Threshold" occurs in the compressor and in each
    // limiter, and the object decides which one is meant.
    std::string sv;
    int id;   // kAnyName: any id
    int type; // kAnyName: any type
    NameFlags flags;
    std::vector<Text> texts;
    // Give both ends or neither: checkNeeds() looks only at low to decide whether there is a range
    // and then tests high as well.
    double low = kNone; // units the range must hold
    double high = kNone;
};

// The text lists below are shared by many rows, so a changed label or number here applies to each
// SV that uses the list.
const std::vector<Text> kOnOff = {{"Off", 0}, {"On", 1}};
const std::vector<Text> kNoYes = {{"No", 0}, {"Yes", 1}};
const std::vector<Text> kFilterTypes = {{"Bell", 0}, {"Low Shelf", 1}, {"High Shelf", 2}};
// The crossover's filter shapes by the index the DSP takes as the slope.
const std::vector<Text> kCrossoverShapes = {{"BW 6", 0},  {"BW 12", 1},  {"BW 18", 2}, {"BW 24", 3},
                                            {"BW 30", 4}, {"BW 36", 5},  {"BW 42", 6}, {"BW 48", 7},
                                            {"LR 12", 8}, {"LR 24", 9},  {"LR 36", 10}, {"LR 48", 11}};

// Appends the rows for VD 0 (the node itself, the wizard and its two sets of choices) and for the
// preset store in VD 2. Only the test with the default chain uses them.
void addNodeNeeds(std::vector<NameNeed>& n)
{
    n.push_back({0, "", "Password", 1, PyxStringType, NameFlags::CurrentOnly, {}});
    n.push_back({0, "", "DeviceName", 3, PyxStringType, NameFlags::CurrentOnly, {}});
    // Neither presets nor the current settings may hold this SV, so a stored Yes cannot come back
    // with a recall or at the next start.
    n.push_back({0, "", "Shutdown", 2, kAnyName, NameFlags::Neither, kNoYes});
    const std::string w = "Wizard";
    n.push_back({0, w, "ConfigString", 10, PyxStringType, NameFlags::Neither, {}});
    n.push_back({0, w, "LoadedConfigString", 20, PyxStringType, NameFlags::Neither, {}});
    n.push_back({0, w, "LastLoadStatus", 30, PyxStringType, NameFlags::Neither, {}});
    // kNone leaves the number behind each text open. The text must still be accepted and survive
    // the range check unchanged.
    n.push_back(
        {0, w, "CopyChoices", 31, kAnyName, NameFlags::Neither, {{"StoredToCurrent", kNone}, {"CurrentToStored", kNone}}});
    // Only the two ends, 0 and 101, are tried; the states between them are not tested one by one.
    n.push_back({0, w, "WizardState", 40, PyxULong, NameFlags::Neither, {}, 0, 101});
    n.push_back({0, w, "WizardRunAll", 41, PyxULong, NameFlags::Neither, {{"None", 0}, {"Setup", 1}, {"Wizards", 2}}});
    n.push_back({0, w, "WizardChoice", 43, kAnyName, NameFlags::Neither, kNoYes});
    n.push_back({0,
                 w,
                 "TunoraChoice",
                 44,
                 kAnyName,
                 NameFlags::Neither,
                 {{"Level Assist & Tunora", 0}, {"Level Assist Only", 1}, {"Tunora Only", 2}}});
    // The value is the index of the choice and not the number of measurements: the choice of 2 is
    // stored as 0, and the choice of 4 as 2.
    n.push_back(
        {0, w, "TunoraMeasurements", 45, kAnyName, NameFlags::Neither, {{"2 (Good)", 0}, {"3 (Better)", 1}, {"4 (Best)", 2}}});
    n.push_back({0, w, "LevelAssistOutput", 46, PyxULong, NameFlags::Neither, {}, 0, 8});
    n.push_back({0, w, "CurrentMicPosition", 47, PyxULong, NameFlags::Neither, {}, 0, 5});
    n.push_back({0, w, "TargetCurve", 48, PyxULong, NameFlags::Any, {}, 0, 2});
    n.push_back({0, w, "MicResponse", 49, PyxULong, NameFlags::Any, {}, 0, 1});
    n.push_back({0,
                 w,
                 "WizardEvent",
                 50,
                 kAnyName,
                 NameFlags::Neither,
                 {{"Idle", 0}, {"Next", 1}, {"Previous", 2}, {"Exit", 3}, {"Cancel", 4}}});
    n.push_back({0, w, "LevelAssistAutoTrim", 51, PyxULong, NameFlags::Any, {}, 0, 1});
    n.push_back({0, w, "WizardExit", 53, kAnyName, NameFlags::Neither, kNoYes});
    // From here on the ids are left open, so these SVs may be renumbered in the design, but not
    // renamed.
    n.push_back({0, w, "WizardStartFrom", kAnyName, kAnyName, NameFlags::Neither, {{"Current Settings", 0}, {"New Settings", 1}}});
    n.push_back({0, w, "SetupAutoNaming", kAnyName, kAnyName, NameFlags::Any, {{"On", kNone}}});
    // The current and the stored choices must offer the same names with the same meaning. Each
    // object gets 17 rows here: 6 choices, 5 names of speakers and amplifiers, and 2 numbers for
    // each of the 3 amplifier groups.
    for (const char* choices : {"SetupWizardCurrentChoices", "SetupWizardStoredChoices"}) {
        n.push_back({0, choices, "InputMixing", kAnyName, kAnyName, NameFlags::Any, {{"Mono", 0}, {"Stereo", 1}}});
        n.push_back({0, choices, "GEQSetup", kAnyName, kAnyName, NameFlags::Any, {{"Dual Mono", 0}, {"Stereo Linked", 1}}});
        n.push_back({0, choices, "MainSpeakerMode", kAnyName, kAnyName, NameFlags::Any, {{"Passive", 0}, {"2Way", 1}}});
        n.push_back({0, choices, "UsingSubSpeaker", kAnyName, kAnyName, NameFlags::Any, {{"No", 0}}});
        n.push_back({0, choices, "SubSpeakerMode", kAnyName, kAnyName, NameFlags::Any, {{"Stereo", 0}}});
        n.push_back({0, choices, "LowAmplifierBridgeMode", kAnyName, kAnyName, NameFlags::Any, {{"Stereo", 0}, {"Bridged", 1}}});
        for (const char* speaker : {"MainSpeaker", "SubSpeaker", "HighAmplifier", "MidAmplifier", "LowAmplifier"})
            n.push_back({0, choices, speaker, kAnyName, PyxStringType, NameFlags::Any, {}});
        for (const char* group : {"High", "Mid", "Low"}) {
            // The explicit std::string is needed because two character pointers cannot be joined
            // with +. For "High" this gives "HighAmplifierSensitivity".
            n.push_back({0, choices, std::string(group) + "AmplifierSensitivity", kAnyName, PyxULong, NameFlags::Any, {}});
            n.push_back({0, choices, std::string(group) + "AmplifierLevel", kAnyName, PyxULong, NameFlags::Any, {}});
        }
    }
    const std::string p = "Presets";
    // Store must hold 1 to 100, while Recall must also hold 0. The rows do not demand that Store
    // refuses 0; they only name values that have to fit.
    n.push_back({2, p, "Store", 0, PyxUWord, NameFlags::Neither, {}, 1, 100});
    n.push_back({2, p, "Recall", 1, PyxUWord, NameFlags::Neither, {}, 0, 100});
    // Changed and CurrentPreset describe the state of the current settings, so they are saved with
    // those but must stay out of the presets themselves.
    n.push_back({2, p, "Changed", 2, PyxUByte, NameFlags::CurrentOnly, {}});
    n.push_back({2, p, "CurrentPreset", 3, PyxUWord, NameFlags::CurrentOnly, {}, 0, 100});
    n.push_back({2, p, "Enable", 8, kAnyName, NameFlags::Neither, {{"Enabled", kNone}, {"Disabled", kNone}}});
    // Reload, rename, bypass and the store count: protocol state that a
    // preset or the autosave must never carry (the count would dirty the
    // current settings with every save).
    n.push_back({2, p, "", 4, PyxUWord, NameFlags::Neither, {}});
    // An empty name makes checkNeeds() go straight to the id. A wrong number here would therefore
    // find a different SV or none, and the type and the flags are what tells them apart.
    n.push_back({2, p, "", 5, PyxUWord, NameFlags::Neither, {}});
    n.push_back({2, p, "", 6, PyxUByte, NameFlags::Neither, {}});
    n.push_back({2, p, "", 7, PyxUWord, NameFlags::Neither, {}});
    // The names count from 1 and the ids from 100: Name_1 has id 100 and Name_100 has id 199.
    // There is one name for each number that Store must accept.
    for (int k = 1; k <= 100; ++k)
        n.push_back({2, p, "Name_" + std::to_string(k), 99 + k, PyxStringType, NameFlags::CurrentOnly, {}});
}

// Appends the rows for the objects of the user's chain in VD 1, apart from the crossover, whose
// bands vary between chains. The dual mono test takes the graphic EQ rows from this list, so they
// must keep the object name "StereoGEQ".
void addUserChainNeeds(std::vector<NameNeed>& n)
{
    n.push_back({1, "RTA", "Rate", 1, kAnyName, NameFlags::Preset, {{"Slow", 0}, {"Fast", 1}}});
    // The float type and the range are both pinned: -30 and 24 must each be stored without being
    // clamped.
    n.push_back({1, "RTA", "Gain", 2, PyxFloat32, NameFlags::Preset, {}, -30, 24});
    n.push_back({1, "RTA", "AllMeters", 9, PyxStringType, NameFlags::Sensor, {}});
    n.push_back({1,
                 "SignalGenerator",
                 "Signal Generator",
                 kAnyName,
                 kAnyName,
                 NameFlags::Any,
                 {{"Off", kNone}, {"Pink", kNone}, {"White", kNone}}});
    n.push_back({1, "SignalGenerator", "Signal Amplitude", kAnyName, kAnyName, NameFlags::Any, {}, -120, 0});
    n.push_back({1, "InputMeters", "LeftInputClip", 2, PyxByte, NameFlags::Sensor, {}});
    n.push_back({1, "InputMeters", "RightInputClip", 3, PyxByte, NameFlags::Sensor, {}});
    for (const char* meter : {"LeftInput", "RightInput"})
        n.push_back({1, "InputMeters", meter, kAnyName, PyxFloat32, NameFlags::Sensor, {}, -48, -1});
    // One stem serves three SVs in two objects: "HighLeftOutput" is the meter, and with "Mute" and
    // "Gain" added it names the controls in OutputGains. Renaming an output means changing all
    // three.
    for (const char* meter :
         {"HighLeftOutput", "HighRightOutput", "MidLeftOutput", "MidRightOutput", "LowLeftOutput", "LowRightOutput"}) {
        n.push_back({1, "OutputMeters", meter, kAnyName, PyxFloat32, NameFlags::Sensor, {}, -48, -1});
        n.push_back({1, "OutputGains", std::string(meter) + "Mute", kAnyName, kAnyName, NameFlags::Preset, {{"0", 0}, {"1", 1}}});
        // The text "-6" has to be read as -6 units, not as an index into a list, and has to lie
        // within the range of -20 to 6 that is also checked.
        n.push_back({1, "OutputGains", std::string(meter) + "Gain", kAnyName, kAnyName, NameFlags::Preset, {{"-6", -6}}, -20, 6});
    }
    // Two outputs by three inputs give six mute names, from Output_1_Input_1_Mute to
    // Output_2_Input_3_Mute. The mixer of the measurement chain has four inputs and its own loop.
    for (int o = 1; o <= 2; ++o)
        for (int i = 1; i <= 3; ++i)
            n.push_back({1,
                         "StereoMixer",
                         "Output_" + std::to_string(o) + "_Input_" + std::to_string(i) + "_Mute",
                         kAnyName,
                         kAnyName,
                         NameFlags::Any,
                         {{"0", 0}, {"1", 1}}});

    // Ids 0 and 1 are taken by the switch and the quick curve, which is why the bands below start
    // at 2.
    n.push_back({1, "StereoGEQ", "GraphicEQ", 0, kAnyName, NameFlags::Preset, kOnOff});
    n.push_back({1, "StereoGEQ", "QuickCurve", 1, PyxUByte, NameFlags::Any, {{"Manual", 0}, {"Flat", kNone}}});
    // The labels are the SV names and must match to the character, including the space and the
    // ".0" in "1.0 kHz". Their order matters as well, because the position gives the id.
    const char* bands[] = {"20 Hz",   "25 Hz",   "31.5 Hz",  "40 Hz",    "50 Hz",    "63 Hz",    "80 Hz",    "100 Hz",
                           "125 Hz",  "160 Hz",  "200 Hz",   "250 Hz",   "315 Hz",   "400 Hz",   "500 Hz",   "630 Hz",
                           "800 Hz",  "1.0 kHz", "1.25 kHz", "1.6 kHz",  "2.0 kHz",  "2.5 kHz",  "3.15 kHz", "4.0 kHz",
                           "5.0 kHz", "6.3 kHz", "8.0 kHz",  "10.0 kHz", "12.5 kHz", "16.0 kHz", "20.0 kHz"};
    // "20 Hz" at position 0 gets id 2, "1.0 kHz" at position 17 gets id 19 and "20.0 kHz" at
    // position 30 gets id 32.
    for (int b = 0; b < 31; ++b)
        n.push_back({1, "StereoGEQ", bands[b], 2 + b, kAnyName, NameFlags::Preset, {}, -12, 12});

    const std::string c = "Compressor";
    // The on/off switch carries the same name as its object. There is no clash, since the lookup
    // starts inside the object; several other blocks follow this pattern.
    n.push_back({1, c, "Compressor", kAnyName, kAnyName, NameFlags::Preset, kOnOff});
    n.push_back(
        {1, c, "CompressorType", kAnyName, kAnyName, NameFlags::Preset, {{"Manual", 0}, {"One Knob", 1}}, 0, 1});
    // The text has its unit attached without a space. It must come back as -20 units, so both the
    // parsing of the suffix and the sign are tested.
    n.push_back({1, c, "Threshold", kAnyName, PyxFloat32, NameFlags::Preset, {{"-20dB", -20}}, -60, 0});
    n.push_back({1, c, "Ratio", kAnyName, PyxFloat32, NameFlags::Preset, {}, 1, 100});
    n.push_back({1, c, "Gain", kAnyName, PyxFloat32, NameFlags::Preset, {}, -20, 20});
    // "Off" maps to 0, whereas the other texts are numbers that stand for themselves: "4" gives 4
    // and not its place in a list.
    n.push_back({1, c, "Glidek", kAnyName, kAnyName, NameFlags::Preset, {{"Off", 0}, {"4", 4}, {"10", 10}}});
    n.push_back({1, c, "ThresholdMeter", kAnyName, PyxUByte, NameFlags::Sensor, {}, 0, 2});
    n.push_back({1, c, "GainReductionMeter", 7, PyxFloat32, NameFlags::Sensor, {}, -50, 0});

    const std::string f = "Fenrix";
    n.push_back({1, f, "Fenrix", kAnyName, kAnyName, NameFlags::Preset, kOnOff});
    n.push_back({1, f, "FilterMode", kAnyName, kAnyName, NameFlags::Preset, {{"Fixed", 0}, {"Live", 1}}});
    n.push_back({1, f, "ContentMode", kAnyName, kAnyName, NameFlags::Preset, {}, 0, 2});
    // The two clear commands are actions, not settings. Kept out of presets and the current
    // settings, they cannot be set by a recall or a restart.
    n.push_back({1, f, "ClearAll", 3, kAnyName, NameFlags::Neither, {}, 0, 1});
    n.push_back({1, f, "ClearLive", 4, kAnyName, NameFlags::Neither, {}, 0, 1});
    // The upper end of 12 equals the number of bands in the loop below; the two have to change
    // together.
    n.push_back({1, f, "MaxFixedFilters", 6, PyxUByte, NameFlags::Preset, {}, 0, 12});
    n.push_back({1, f, "LiveLiftEnable", kAnyName, kAnyName, NameFlags::Preset, kOnOff});
    n.push_back({1, f, "LiftTime", kAnyName, kAnyName, NameFlags::Preset, {}, 5, 3600});
    n.push_back({1, f, "NumFilters", kAnyName, kAnyName, NameFlags::Sensor, {}, 0, 12});
    // Ids go up in steps of ten while the names count from 1: Band_1 has ids 20 to 23, and
    // Band_12, with k at 11, has 130 to 133.
    for (int k = 0; k < 12; ++k) {
        const std::string band = "Band_" + std::to_string(k + 1) + "_";
        n.push_back({1, f, band + "Frequency", 20 + 10 * k, PyxFloat32, NameFlags::Any, {}});
        n.push_back({1, f, band + "Gain", 21 + 10 * k, PyxFloat32, NameFlags::Any, {}});
        n.push_back({1, f, band + "Q", 22 + 10 * k, PyxFloat32, NameFlags::Any, {}});
        // "Fixed" is 1 for the type of a band but 0 for FilterMode above, so the one list of texts
        // cannot be reused for the other.
        n.push_back({1, f, band + "Type", 23 + 10 * k, PyxUByte, NameFlags::Any, {{"Fixed", 1}}});
    }

    const std::string s = "SubharmonicSynth";
    n.push_back({1, s, "SubharmonicSynth", kAnyName, kAnyName, NameFlags::Preset, kOnOff});
    // These three and the meters below have names with different styles of spacing; they are
    // matched as written, blanks and hyphen included.
    for (const char* level : {"Subharmonics", "Synthesis Level 24-36Hz", "Synthesis Level 36-56Hz"})
        n.push_back({1, s, level, kAnyName, kAnyName, NameFlags::Preset, {}, 0, 100});
    for (const char* meter : {"SubSynthLevel", "LowerBandLevel", "UpperBandLevel"})
        n.push_back({1, s, meter, kAnyName, PyxFloat32, NameFlags::Sensor, {}, -120, 0});

    // Each output group has its own limiter, delay and parametric EQ, told apart by the object
    // name alone: the SV names and the fixed ids are the same in all three.
    for (const char* group : {"High", "Mid", "Low"}) {
        const std::string limiter = std::string(group) + " Outputs Limiter";
        n.push_back({1, limiter, "Limiter", kAnyName, kAnyName, NameFlags::Preset, kOnOff});
        // Two spellings are accepted here, with and without a decimal: "0.0dB" gives 0 and "-12dB"
        // gives -12.
        n.push_back({1, limiter, "Threshold", kAnyName, PyxFloat32, NameFlags::Preset, {{"0.0dB", 0}, {"-12dB", -12}}, -60, 0});
        n.push_back({1, limiter, "Glidek", kAnyName, kAnyName, NameFlags::Preset, {{"Off", 0}, {"4", 4}}});
        n.push_back({1, limiter, "GainReductionMeter", 4, PyxFloat32, NameFlags::Sensor, {}, -50, 0});
        n.push_back({1, limiter, "ThresholdMeter", kAnyName, PyxUByte, NameFlags::Sensor, {}, 0, 2});
        const std::string delay = std::string(group) + " Outputs Delay";
        n.push_back({1, delay, "Delay", kAnyName, kAnyName, NameFlags::Preset, kOnOff});
        // The text is in milliseconds but the units are seconds: "2.5 ms" must give 0.0025. The
        // range of 0 to 0.01 is thus 10 ms, ten times less than the Back Line Delay below has to
        // hold.
        n.push_back({1, delay, "Amount", kAnyName, kAnyName, NameFlags::Preset, {{"0.0 ms", 0}, {"2.5 ms", 0.0025}}, 0, 0.01});
        const std::string peq = std::string(group) + " Outputs PEQ";
        n.push_back({1, peq, "ParametricEQ", kAnyName, kAnyName, NameFlags::Preset, kOnOff});
        // "Restore" is 0 for these EQs. The RoomEQ below has an SV of the same name with other
        // texts, where 1 is "Manual" and 2 is "Tunora".
        n.push_back({1, peq, "Flatten", 1, PyxUByte, NameFlags::Any, {{"Restore", 0}}, 0, 1});
        for (int b = 1; b <= 8; ++b) {
            const std::string band = "Band_" + std::to_string(b) + "_";
            // Each band owns five ids in a row, starting at 10 * b - 5: band 1 has 5 to 9 and band
            // 8 has 75 to 79. The text "1kHz" must be scaled to 1000 units.
            n.push_back({1, peq, band + "Frequency", 10 * b - 5, kAnyName, NameFlags::Preset, {{"1kHz", 1000}}, 20, 20000});
            n.push_back({1, peq, band + "Gain", 10 * b - 4, PyxFloat32, NameFlags::Preset, {{"0dB", 0}}, -20, 20});
            n.push_back({1, peq, band + "Q", 10 * b - 3, kAnyName, NameFlags::Preset, {}, 0.1, 16});
            n.push_back({1, peq, band + "Slope", 10 * b - 2, kAnyName, NameFlags::Preset, {{"3", 3}}, 3, 12});
            // Stored as an index in a byte: 0 is Bell, 1 Low Shelf and 2 High Shelf.
            n.push_back({1, peq, band + "Type", 10 * b - 1, PyxUByte, NameFlags::Preset, kFilterTypes});
        }
    }
    n.push_back({1, "Back Line Delay", "Delay", kAnyName, kAnyName, NameFlags::Preset, kOnOff});
    n.push_back({1, "Back Line Delay", "Amount", kAnyName, kAnyName, NameFlags::Preset, {{"2.5 ms", 0.0025}}, 0, 0.1});

    // No texts are asked for here, only that 0 and 1 both fit, unlike the output EQs, whose switch
    // must accept "Off" and "On".
    n.push_back({1, "RoomEQ", "ParametricEQ", 0, kAnyName, NameFlags::Preset, {}, 0, 1});
    n.push_back({1, "RoomEQ", "Flatten", 1, PyxUByte, NameFlags::Any, {{"Manual", 1}, {"Tunora", 2}}});
    // Two unnamed string SVs that are found by id, so their numbers 2 and 3 are fixed while their
    // names may be anything.
    n.push_back({1, "RoomEQ", "", 2, PyxStringType, NameFlags::Any, {}});
    n.push_back({1, "RoomEQ", "", 3, PyxStringType, NameFlags::Any, {}});
    for (int b = 1; b <= 8; ++b) {
        const std::string band = "Band_" + std::to_string(b) + "_";
        // The band ids follow the same pattern as in the output EQs, but here all five SVs must be
        // floats.
        n.push_back({1, "RoomEQ", band + "Frequency", 10 * b - 5, PyxFloat32, NameFlags::Preset, {}, 20, 20000});
        n.push_back({1, "RoomEQ", band + "Gain", 10 * b - 4, PyxFloat32, NameFlags::Preset, {}, -20, 20});
        n.push_back({1, "RoomEQ", band + "Q", 10 * b - 3, PyxFloat32, NameFlags::Preset, {}});
        n.push_back({1, "RoomEQ", band + "Slope", 10 * b - 2, PyxFloat32, NameFlags::Preset, {{"3", 3}}});
        // A float, although it holds a choice. The same texts must work on it: "High Shelf" has to
        // give 2, as it does for the byte in the output EQs.
        n.push_back({1, "RoomEQ", band + "Type", 10 * b - 1, PyxFloat32, NameFlags::Preset, kFilterTypes});
        // Five more floats for each band, 1000 above the band's own ids: band 1 has 1005 to 1009
        // beside 5 to 9, and band 8 has 1075 to 1079 beside 75 to 79.
        for (int m = 0; m < 5; ++m)
            n.push_back({1, "RoomEQ", "", 10 * b + 995 + m, PyxFloat32, NameFlags::Any, {}});
    }
}

// The crossover's names for each band prefix the chain configures.
void addCrossoverNeeds(std::vector<NameNeed>& n, const std::vector<std::string>& prefixes)
{
    // The first id by position in the prefix list. There are three entries, so at most the first
    // three prefixes may be ordinary bands.
    const std::vector<int> firstIds = {0, 100, 200};
    for (std::size_t k = 0; k < prefixes.size(); ++k) {
        const std::string& prefix = prefixes[k];
        // The mono sub has its own block of ids at 10000 wherever it stands in the list, and
        // firstIds is not read for it. With Band_1_, Band_2_ and MonoSub_ the bases are 0, 100 and
        // 10000.
        const int base = prefix == "MonoSub_" ? 10000 : firstIds[k];
        // The label "21kHz" stands for 20100 units, not 21000. With a tolerance of about 2 at this
        // size, reading the label as a plain number would fail. "120" shows that a bare number
        // without a unit must be accepted too.
        n.push_back({1,
                     "Crossover",
                     prefix + "HPFrequency",
                     base,
                     PyxFloat32,
                     NameFlags::Preset,
                     {{"15.9Hz", 15.9}, {"21kHz", 20100}, {"120", 120}}});
        // The low-pass frequency sits three ids after the high-pass one, which gives 3, 103, 203
        // and, for the mono sub, 10003.
        n.push_back({1,
                     "Crossover",
                     prefix + "LPFrequency",
                     base + 3,
                     PyxFloat32,
                     NameFlags::Preset,
                     {{"15.9Hz", 15.9}, {"21kHz", 20100}}});
        // Both filter types accept the same twelve shapes. A label's index is the value itself, so
        // "LR 24" must give 9 on either side of the band.
        for (const char* type : {"HPType", "LPType"})
            n.push_back({1, "Crossover", prefix + type, kAnyName, kAnyName, NameFlags::Preset, kCrossoverShapes});
        n.push_back({1, "Crossover", prefix + "Gain", kAnyName, kAnyName, NameFlags::Preset, {{"0dB", 0}}, -60, 20});
        n.push_back({1, "Crossover", prefix + "Polarity", kAnyName, kAnyName, NameFlags::Preset, {{"Normal", 0}, {"Inverted", 1}}});
    }
}

// Compares the flags of an SV with one of the classes used in the rows. Sensor asks only for the
// sensor flag, whereas Preset, Neither and CurrentOnly each fix all three properties, so a sensor
// fails those whatever its other flags are.
bool flagsMatch(NameFlags flags, const SVBase& sv)
{
    switch (flags) {
    case NameFlags::Any: return true;
    case NameFlags::Sensor: return sv.isSensor();
    // A preset value has to be in the current settings as well; being in presets alone is not
    // enough.
    case NameFlags::Preset: return !sv.isSensor() && sv.isInPresets() && sv.isInCurrent();
    case NameFlags::Neither: return !sv.isSensor() && !sv.isInPresets() && !sv.isInCurrent();
    case NameFlags::CurrentOnly: return !sv.isSensor() && !sv.isInPresets() && sv.isInCurrent();
    case NameFlags::NotInPreset: return !sv.isInPresets();
    }
    return false;
}

// Whether a value of these units is kept as it is (the range check and the
// owner's validation would not change it).
bool holds(SVBase& sv, double units)
{
    // Goes from units to the SV's own representation first, because the range check works on that
    // and not on units.
    PyxValue value = sv.getPyxValueFromUnits(units);
    const PyxValue proposed = value;
    // value is passed by reference and may come back altered, for example clamped, which is why
    // the proposed value was copied beforehand.
    sv.peekSetValueFromPyxValue(value, Admin);
    // Two losses are caught: a change by the check, and one already made while converting, which
    // the first comparison cannot see. The tolerance grows with the size: 0.001 at 0 units and
    // about 20 at 20000.
    return value == proposed && std::fabs(sv.getUnitsFromPyxValue(value) - units) <= 1e-3 * (1 + std::fabs(units));
}

// Checks the rows one after another and reports as much as it can in one run. A missing name, a
// refused text or a wrong flag is recorded and the loop goes on. The asserts for a missing owner
// or a null SV leave only this function: the remaining rows are skipped, but the calling test
// continues with its next statement.
void checkNeeds(Node& node, const std::vector<NameNeed>& needs)
{
    for (const NameNeed& need : needs) {
        // Identifies the row in each message; rows without a name or an id can still be told apart
        // by the other parts.
        const std::string where = need.object + "\\" + need.sv + " (" + std::to_string(need.id) + ")";
        PyxObject* owner = node.findVD(need.vd, Admin);
        // With an empty object name the VD itself stays the owner, as for Password and DeviceName.
        if (!need.object.empty()) {
            owner = owner->findChildObject(PyxString(need.object), Admin, false);
            ASSERT_NE(owner, nullptr) << where;
        }
        SVBase* sv = nullptr;
        if (need.sv.empty()) {
            // The cast would turn -1 into 65535, so a row without a name must not use kAnyName as
            // its id.
            sv = owner->findSV(static_cast<uint16_t>(need.id), Admin);
        } else {
            try {
                // Resolved in two steps, from the name to an id or address and from that to the
                // SV. The name lookup reports an unknown name by throwing, and the handler turns
                // that into a failure for this row only.
                sv = owner->findSV(owner->findSV(PyxString(need.sv), Admin, true), Admin);
            } catch (const std::exception& error) {
                ADD_FAILURE() << where << " not found: " << error.what();
                continue;
            }
        }
        ASSERT_NE(sv, nullptr) << where;
        if (need.id != kAnyName) {
            EXPECT_EQ(need.id, sv->getLocalSVAddress().getSVId()) << where;
        }
        if (need.type != kAnyName) {
            EXPECT_EQ(need.type, static_cast<int>(sv->getPyxDataType())) << where;
        }
        EXPECT_TRUE(flagsMatch(need.flags, *sv)) << where << " flags " << std::hex << sv->getFlags();
        for (const Text& text : need.texts) {
            // The try block is inside the loop, so a text that the SV refuses does not keep the
            // other texts of the row from being tested.
            try {
                const PyxValue value = sv->getPyxValueFromString(PyxString(text.text));
                if (!std::isnan(text.units)) {
                    // The tolerance scales with the value: about 0.0001 for 0.0025 seconds and 0.1
                    // for 1000. Frequencies and delays can therefore share one check.
                    EXPECT_NEAR(text.units, sv->getUnitsFromPyxValue(value), 1e-4 * (1 + std::fabs(text.units)))
                        << where << " \"" << text.text << "\"";
                }
                // Checked on a copy, so that the parsed value is still there to compare with. A
                // text that parses but lies outside the range would be clamped and show up here.
                PyxValue kept = value;
                sv->peekSetValueFromPyxValue(kept, Admin);
                EXPECT_TRUE(kept == value) << where << " \"" << text.text << "\" is changed when set";
            } catch (const std::exception& error) {
                ADD_FAILURE() << where << " refuses \"" << text.text << "\": " << error.what();
            }
        }
        // Tests the two ends only. A limit set too tight at either end fails, while a wider range
        // passes.
        if (!std::isnan(need.low)) {
            EXPECT_TRUE(holds(*sv, need.low)) << where << " cannot hold " << need.low;
            EXPECT_TRUE(holds(*sv, need.high)) << where << " cannot hold " << need.high;
        }
    }
}

// Every SV below the object keeps its default when the default is range-checked.
void checkDefaults(PyxObject& object)
{
    for (const auto& [id, sv] : object.getSVs()) {
        // Reads what the SV holds at the moment of the call. That is the default as long as the
        // test has not written to it, so call this right after loading the chain.
        PyxValue value = sv->getValueAsPyxValue(Admin, false);
        const PyxValue before = value;
        sv->peekSetValueFromPyxValue(value, Admin);
        EXPECT_TRUE(value == before) << object.getName() << " SV " << id << " default is out of its range";
    }
    // Descends into each child, so one call on a VD covers its whole tree; an object without
    // children ends the recursion.
    for (PyxObject* child : object.getChildObjects())
        checkDefaults(*child);
}

TEST(ProductNames, UserChainAndDesignResolveEveryName)
{
    ProductModel model(usrFolder());
    // Has to come before the checks, since the rows for VD 1 refer to objects that the chain
    // creates.
    model.loadChain(model.defaultConfigString());
    std::vector<NameNeed> needs;
    addNodeNeeds(needs);
    addUserChainNeeds(needs);
    // The default chain uses three ordinary bands, so the frequencies are expected at ids 0 and 3,
    // 100 and 103, and 200 and 203.
    addCrossoverNeeds(needs, {"Band_1_", "Band_2_", "Band_3_"});
    checkNeeds(model.node(), needs);
    // Here the walk covers every SV in the three VDs, including those that no row mentions.
    for (uint8_t vd : {0, 1, 2})
        checkDefaults(*model.node().findVD(vd, Admin));

    // The DA parameters that class code and the wizard find by name.
    struct DAName {
        const char* object;
        const char* da;
        std::vector<const char*> parameters;
    } daNames[] = {
        {"SignalGenerator", "da_SignalGen", {"p_SignalGen", "p_NoiseType"}},
        {"RTA", "da_RTA", {"p_AveragingTime"}},
        {"Fenrix",
         "da_Fenrix",
         {"p_SetFixedFilter", "p_NewFixedFilterFrequency", "p_NewFixedFilterGain", "p_NewFixedFilterQ"}},
    };
    for (const DAName& entry : daNames) {
        // A DA hangs on the object, not on the VD, so the object is found first and is then asked
        // for the DA by name.
        PyxObject* object = model.node().findVD(1, Admin)->findChildObject(PyxString(entry.object), Admin, true);
        DeviceAbstraction* da = object->findDeviceAbstraction(PyxString(entry.da));
        // Checked because a null DA would be dereferenced in the loop below; the failure ends this
        // test.
        ASSERT_NE(da, nullptr) << entry.da;
        for (const char* parameter : entry.parameters)
            EXPECT_NO_THROW(da->findParameter(PyxString(parameter))) << entry.da << " " << parameter;
    }
    EXPECT_EQ(2u, model.node()
                      .findVD(1, Admin)
                      ->findChildObject(PyxString("RTA"), Admin, true)
                      ->findDeviceAbstractionId(PyxString("da_RTA")));
}

// The dual-mono EQ chain: each mono graphic EQ carries the names of the stereo one.
TEST(ProductNames, DualMonoGraphicEQsResolveTheirNames)
{
    ProductModel model(usrFolder());
    const std::string text = dualMonoConfigString(model.defaultConfigString());
    ASSERT_FALSE(text.empty());
    model.loadChain(text);
    // Builds the complete list and then picks from it, so the mono EQs are held to exactly the
    // rows of the stereo one without a second table.
    std::vector<NameNeed> all;
    addUserChainNeeds(all);
    std::vector<NameNeed> needs;
    for (const char* name : {"LeftGEQ", "RightGEQ"})
        for (NameNeed need : all)
            if (need.object == "StereoGEQ") {
                // need is a copy, so the rows in all keep the name "StereoGEQ" for the second
                // pass. Renaming them in place would leave nothing to find for RightGEQ.
                need.object = name;
                needs.push_back(need);
            }
    // 33 rows for each EQ: the switch, the quick curve and the 31 bands. The check also guards the
    // filter: if the object were renamed in the list, no row would match and the test would
    // otherwise pass without looking at anything.
    ASSERT_EQ(2u * 33u, needs.size());
    checkNeeds(model.node(), needs);
    checkDefaults(*model.node().findVD(1, Admin));
}

// The measurement chain's objects, and a crossover with the mono sub output.
TEST(ProductNames, MeasurementChainResolvesItsNames)
{
    ProductModel model(usrFolder());
    VellWizardGuiHelper chain;
    ASSERT_TRUE(describeMeasurementChain(chain));
    model.loadChain(chain);

    std::vector<NameNeed> needs = {
        {1, "LevelAssist", "SingleSpeakerAdjustAmountMeter", kAnyName, PyxFloat32, NameFlags::Sensor, {}, -12.5, 12.5},
        {1, "LevelAssist", "AdjustAmountMeter", kAnyName, PyxFloat32, NameFlags::Sensor, {}, -12.5, 12.5},
    };
    for (int o = 1; o <= 2; ++o)
        for (int i = 1; i <= 4; ++i)
            needs.push_back({1,
                             "Mixer",
                             "Output_" + std::to_string(o) + "_Input_" + std::to_string(i) + "_Mute",
                             kAnyName,
                             kAnyName,
                             NameFlags::Any,
                             {{"0", 0}, {"1", 1}}});
    // MonoSub_ stands third but gets the base 10000 instead of 200, so this chain is the one that
    // tests the separate id block.
    addCrossoverNeeds(needs, {"Band_1_", "Band_2_", "MonoSub_"});
    checkNeeds(model.node(), needs);
    checkDefaults(*model.node().findVD(1, Admin));

    // These lists repeat the named parameters that the DA file table requires, 16 for Tunora and
    // 13 for LevelAssist. Here they are looked up through the activated objects, which also proves
    // that the objects carry those DAs.
    const std::pair<const char*, std::vector<const char*>> daNames[] = {
        {"da_Tunora",
         {"p_Command", "p_ChirpGain", "p_Frequency", "p_Gain", "p_Q", "p_StartFrequency", "p_StopFrequency",
          "p_CurrentState", "p_NoiseFloorMeter", "p_LeftSignalLevelMeter", "p_RightSignalLevelMeter", "p_SnrMeter",
          "p_ClipMeter", "p_RoomResponseMeter", "p_TargetCurve", "p_MicResponse"}},
        {"da_LevelAssist",
         {"p_Command", "p_LowBoundaryFreq", "p_HighBoundaryFreq", "p_ChirpGain", "p_CurrentState",
          "p_AdjustAmountMeter", "p_ReferenceLevelMeter", "p_NoiseFloorMeter", "p_SignalLevelMeter", "p_SnrMeter",
          "p_ClipMeter", "p_SingleSpeakerAdjustAmountMeter", "p_TargetCurve"}},
    };
    for (const auto& [daName, parameters] : daNames) {
        // Drops the three characters "da_" to get the object's name: "da_Tunora" becomes "Tunora".
        // An entry whose object is named differently from its DA would not fit this list.
        const std::string objectName = std::string(daName).substr(3);
        PyxObject* object = model.node().findVD(1, Admin)->findChildObject(PyxString(objectName), Admin, true);
        DeviceAbstraction* da = object->findDeviceAbstraction(PyxString(daName));
        ASSERT_NE(da, nullptr) << daName;
        // An unknown name makes findParameter throw. As this is an EXPECT, each missing parameter
        // is reported and the rest are still tried.
        for (const char* parameter : parameters)
            EXPECT_NO_THROW(da->findParameter(PyxString(parameter))) << daName << " " << parameter;
    }
}

} // namespace
} // namespace productdata
} // namespace OV2
