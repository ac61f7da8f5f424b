/*
 * Builds the configuration string of a complete signal chain, for one or two graphic EQ blocks and
 * one of five crossover layouts. The layout number is first turned into grid rows, then the blocks
 * are added to a codec with a row and a column, from the inputs in column 0 to the output meters
 * in column 13, and the codec writes the string.
 */
#include "tests/support/ChainConfigStrings.h"

#include <cstdint>
#include <stdexcept>

#include "configstring/VellWizardGuiHelper.h"

namespace ControllerTest {

namespace {

using OV2::ConfigProperties;
using OV2::ConfigSVValues;
using OV2::PyxValue;

ConfigProperties channels(uint8_t count) { return {{"NumChans", PyxValue(count)}}; }

ConfigProperties delayLine(uint8_t count, float maxDelay)
{
    return {{"NumChans", PyxValue(count)}, {"MaxDelay", PyxValue(maxDelay)}};
}

// Where a crossover layout puts the output groups (-1: no such group).
struct GroupRows {
    // The number of output groups is bands plus monoSub: layout 3 has 2 + 1, giving High, Mid and
    // a mono Low.
    uint8_t bands;
    uint8_t monoSub;
    int midRow;
    int lowRow;
    // Differs from lowRow in layouts 1 and 2, where the low PEQ and limiter are on row 3 but the
    // delay is on row 5.
    int lowDelayRow;
    bool monoLow;
};

GroupRows groupRows(int crossoverType)
{
    // Counting two channels for a group and one for a mono Low, layouts 0 to 4 have 2, 3, 4, 5 and
    // 6 outputs.
    switch (crossoverType) {
    case 0: return {1, 0, -1, -1, -1, false};
    case 1: return {1, 1, -1, 3, 5, true};
    case 2: return {2, 0, -1, 3, 5, false};
    case 3: return {2, 1, 3, 5, 5, true};
    case 4: return {3, 0, 3, 5, 5, false};
    default: throw std::invalid_argument("crossover layout " + std::to_string(crossoverType) + " is not 0 to 4");
    }
}

} // namespace

std::string chainConfigString(bool stereoGeq, int crossoverType)
{
    // Comes first, so a bad layout number throws before anything is built.
    const GroupRows rows = groupRows(crossoverType);
    OV2::VellWizardHelper codec;
    codec.vClearConfiguration();
    codec.setConfigurationName("Default");

    ConfigProperties inputMixer = {{"NumInputs", PyxValue(uint8_t(3))}, {"NumOutputs", PyxValue(uint8_t(2))}};
    ConfigSVValues inputMutes;
    const char* const muteTexts[] = {"0", "0", "1", "0", "1", "0"};
    // k runs through three inputs for each of two outputs: k = 2 is Output_1_Input_3 and k = 4 is
    // Output_2_Input_2, the two that get "1".
    for (int k = 0; k < 6; ++k)
        inputMutes["Output_" + std::to_string(k / 3 + 1) + "_Input_" + std::to_string(k % 3 + 1) + "_Mute"] =
            muteTexts[k];
    // addPO takes properties and values by address, so they are named variables; stereo, mono and
    // graphicEQ each serve several calls.
    ConfigProperties stereo = channels(2);
    ConfigProperties mono = channels(1);
    ConfigSVValues graphicEQ = {{"GraphicEQ", "On"}, {"QuickCurve", "Flat"}};
    ConfigProperties room = {{"NumChans", PyxValue(uint8_t(2))}, {"NumBands", PyxValue(uint8_t(8))}};
    ConfigSVValues compressor = {{"Compressor", "Off"}};
    ConfigProperties backLine = delayLine(2, 100.0f);

    codec.addPO("TarvoxRTA", "RTA", 0, 0);
    codec.addPO("TarvoxSignalGenerator", "SignalGenerator", 1, 0);
    codec.addPO("vellTarvoxPelkoInputMeters", "InputMeters", 2, 0);
    codec.addPO("TarvoxMixer", "StereoMixer", 1, 1, &inputMixer, &inputMutes);
    // Either one two-channel block on row 1, or two one-channel blocks on rows 1 and 2 of the same
    // column with the same values.
    if (stereoGeq) {
        codec.addPO("TarvoxGEQ", "StereoGEQ", 1, 2, &stereo, &graphicEQ);
    } else {
        codec.addPO("TarvoxGEQ", "LeftGEQ", 1, 2, &mono, &graphicEQ);
        codec.addPO("TarvoxGEQ", "RightGEQ", 2, 2, &mono, &graphicEQ);
    }
    codec.addPO("TarvoxPelkoTunoraPEQ", "RoomEQ", 1, 3, &room);
    codec.addPO("TarvoxFenrix", "Fenrix", 1, 4, &stereo);
    codec.addPO("TarvoxSubHarmonicSynth", "SubharmonicSynth", 1, 5, &stereo);
    codec.addPO("TarvoxCompressor", "Compressor", 1, 6, &stereo, &compressor);
    codec.addPO("TarvoxDelay", "Back Line Delay", 1, 7, &backLine);

    ConfigProperties crossover = {{"NumSlots", PyxValue(uint8_t(2))},
                                  {"NumBands", PyxValue(rows.bands)},
                                  {"MonoSub", PyxValue(rows.monoSub)}};
    ConfigSVValues noValues;
    codec.addPO("TarvoxCrossover", "Crossover", 1, 8, &crossover, &noValues);

    // Adds one group's PEQ, limiter and delay in columns 9 to 11. For layout 2 the Low call puts
    // "Low Outputs PEQ" and "Low Outputs Limiter" on row 3 and "Low Outputs Delay" on row 5, each
    // with two channels.
    const auto addGroup = [&codec](const char* band, unsigned row, unsigned delayRow, bool monoGroup) {
        const uint8_t count = monoGroup ? 1 : 2;
        ConfigProperties peq = {{"NumChans", PyxValue(count)},
                                {"NumBands", PyxValue(uint8_t(8))},
                                {"PEQType", PyxValue(uint8_t(0))}};
        ConfigProperties limiter = channels(count);
        ConfigProperties delay = delayLine(count, 10.0f);
        ConfigSVValues peqValues = {{"ParametricEQ", "On"}};
        ConfigSVValues limiterValues = {{"Limiter", "On"}};
        const std::string prefix = std::string(band) + " Outputs ";
        codec.addPO("TarvoxPEQ", prefix + "PEQ", row, 9, &peq, &peqValues);
        codec.addPO("TarvoxLimiter", prefix + "Limiter", row, 10, &limiter, &limiterValues);
        codec.addPO("TarvoxDelay", prefix + "Delay", delayRow, 11, &delay);
    };
    addGroup("High", 1, 1, false);
    // The test for -1 must come before the cast, which would turn it into a huge unsigned row.
    if (rows.midRow >= 0)
        addGroup("Mid", static_cast<unsigned>(rows.midRow), static_cast<unsigned>(rows.midRow), false);
    if (rows.lowRow >= 0)
        addGroup("Low", static_cast<unsigned>(rows.lowRow), static_cast<unsigned>(rows.lowDelayRow), rows.monoLow);

    // The output gains and meters are single blocks on row 1 in every layout, however many groups
    // precede them.
    codec.addPO("vellTarvoxPelkoOutputGains", "OutputGains", 1, 12);
    codec.addPO("vellTarvoxPelkoOutputMeters", "OutputMeters", 1, 13);

    OV2::PyxString text;
    codec.getConfigString(text);
    return text;
}

} // namespace ControllerTest
