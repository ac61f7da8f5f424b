#ifndef CONTROLLER_TESTS_XOVERDELAYMENU_XOVERDELAYRIG_H
#define CONTROLLER_TESTS_XOVERDELAYMENU_XOVERDELAYRIG_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "menus/blocks/CrossoverMenu.h"
#include "menus/blocks/CrossoverMenuParams.h"
#include "menus/blocks/DelayMenu.h"
#include "menus/blocks/DelayMenuParams.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/TcpModelConsoleRig.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"

namespace XoverDelayTest {

using StateGuard = std::lock_guard<std::recursive_mutex>;

// Stands for the main mode's XOver and Delay states: each report is
// written into its record, noted as text ("Band_2_HPType 5", "Pre length
// 20"), and the page is marked for redraw.
class XoverDelayStoringHandler : public CModeEventHandler {
public:
    bool OnXoverSubHighPassFreqChange(float v) override { return Float(SubHighPassFreq, "MonoSub_HPFrequency", v); }
    bool OnXoverSubHighPassTypeChange(int v) override { return Index(SubHighPassType, "MonoSub_HPType", v); }
    bool OnXoverSubGainChange(float v) override { return Float(SubGain, "MonoSub_Gain", v); }
    bool OnXoverSubLowPassFreqChange(float v) override { return Float(SubLowPassFreq, "MonoSub_LPFrequency", v); }
    bool OnXoverSubLowPassTypeChange(int v) override { return Index(SubLowPassType, "MonoSub_LPType", v); }
    bool OnXoverSubPolarityChange(int v) override { return Index(SubPolarity, "MonoSub_Polarity", v); }
    bool OnXoverBand3HighPassFreqChange(float v) override { return Float(Band3HighPassFreq, "Band_3_HPFrequency", v); }
    bool OnXoverBand3HighPassTypeChange(int v) override { return Index(Band3HighPassType, "Band_3_HPType", v); }
    bool OnXoverBand3GainChange(float v) override { return Float(Band3Gain, "Band_3_Gain", v); }
    bool OnXoverBand3LowPassFreqChange(float v) override { return Float(Band3LowPassFreq, "Band_3_LPFrequency", v); }
    bool OnXoverBand3LowPassTypeChange(int v) override { return Index(Band3LowPassType, "Band_3_LPType", v); }
    bool OnXoverBand3PolarityChange(int v) override { return Index(Band3Polarity, "Band_3_Polarity", v); }
    bool OnXoverBand2HighPassFreqChange(float v) override { return Float(Band2HighPassFreq, "Band_2_HPFrequency", v); }
    bool OnXoverBand2HighPassTypeChange(int v) override { return Index(Band2HighPassType, "Band_2_HPType", v); }
    bool OnXoverBand2GainChange(float v) override { return Float(Band2Gain, "Band_2_Gain", v); }
    bool OnXoverBand2LowPassFreqChange(float v) override { return Float(Band2LowPassFreq, "Band_2_LPFrequency", v); }
    bool OnXoverBand2LowPassTypeChange(int v) override { return Index(Band2LowPassType, "Band_2_LPType", v); }
    bool OnXoverBand2PolarityChange(int v) override { return Index(Band2Polarity, "Band_2_Polarity", v); }
    bool OnXoverBand1HighPassFreqChange(float v) override { return Float(Band1HighPassFreq, "Band_1_HPFrequency", v); }
    bool OnXoverBand1HighPassTypeChange(int v) override { return Index(Band1HighPassType, "Band_1_HPType", v); }
    bool OnXoverBand1GainChange(float v) override { return Float(Band1Gain, "Band_1_Gain", v); }
    bool OnXoverBand1LowPassFreqChange(float v) override { return Float(Band1LowPassFreq, "Band_1_LPFrequency", v); }
    bool OnXoverBand1LowPassTypeChange(int v) override { return Index(Band1LowPassType, "Band_1_LPType", v); }
    bool OnXoverBand1PolarityChange(int v) override { return Index(Band1Polarity, "Band_1_Polarity", v); }

    bool OnDelayEnableLowChange(int v) override { return Delay(DelayEnableLow, "Low switch", v); }
    bool OnDelayEnableMidChange(int v) override { return Delay(DelayEnableMid, "Mid switch", v); }
    bool OnDelayEnableHighChange(int v) override { return Delay(DelayEnableHigh, "High switch", v); }
    bool OnDelayEnablePreChange(int v) override { return Delay(DelayEnablePre, "Pre switch", v); }
    bool OnDelayLengthLowChange(int v) override { return Delay(DelayLengthLow, "Low length", v); }
    bool OnDelayLengthMidChange(int v) override { return Delay(DelayLengthMid, "Mid length", v); }
    bool OnDelayLengthHighChange(int v) override { return Delay(DelayLengthHigh, "High length", v); }
    bool OnDelayLengthPreChange(int v) override { return Delay(DelayLengthPre, "Pre length", v); }

    std::vector<std::string> Calls()
    {
        StateGuard guard(getStateMutex());
        return calls;
    }
    std::size_t CountOf(std::string const& call)
    {
        StateGuard guard(getStateMutex());
        std::size_t n = 0;
        for (std::string const& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
    void Forget()
    {
        StateGuard guard(getStateMutex());
        calls.clear();
    }

    std::atomic<bool> redraw{false};

private:
    bool Float(CrossoverFloatRecord& record, const char* name, float v)
    {
        StateGuard guard(getStateMutex());
        record.value = v;
        char text[96];
        std::snprintf(text, sizeof text, "%s %g", name, static_cast<double>(v));
        return Note(text);
    }
    template <class Record> bool Index(Record& record, const char* name, int v)
    {
        StateGuard guard(getStateMutex());
        record.value = static_cast<typename Record::T>(v);
        return Note(std::string(name) + " " + std::to_string(v));
    }
    bool Delay(DelayRecord& record, const char* name, int v)
    {
        StateGuard guard(getStateMutex());
        record.value = v;
        return Note(std::string(name) + " " + std::to_string(v));
    }
    bool Note(std::string call)
    {
        calls.push_back(std::move(call));
        redraw = true;
        return true;
    }

    std::vector<std::string> calls;
};

using XoverConsoleRig = ControllerTest::TcpModelConsoleRig;

// The console path of a state variable ("\\Preset\Crossover\SV\Band_1_Gain").
inline std::string XoverPath(std::string const& object, std::string const& sv)
{
    return "\\\\Preset\\" + object + "\\SV\\" + sv;
}

inline std::vector<std::string> XoverFilterTypeTexts()
{
    return {"BW 6", "BW 12", "BW 18", "BW 24", "BW 30", "BW 36", "BW 42", "BW 48", "LR 12", "LR 24", "LR 36", "LR 48"};
}

// Every crossover state variable in the fake console. Section s (0 Sub ...
// 3 Band1, as kCrossoverSections) holds values that name it: high-pass
// 100 * (s + 1) Hz type s, gain -(s + 1) dB, low-pass 1000 * (s + 1) Hz
// type s + 4, polarity s % 2.
inline void AddCrossoverVariables(ControllerTest::FakeModelConsole& fake)
{
    for (unsigned int s = 0; s < kCrossoverSectionCount; ++s) {
        const std::string prefix = kCrossoverSections[s].prefix;
        const double n = s + 1;
        const auto number = [](double v, const char* unit) {
            char text[32];
            std::snprintf(text, sizeof text, "%g%s", v, unit);
            return std::string(text);
        };
        fake.addVariable(XoverPath("Crossover", prefix + "HPFrequency"), {number(100 * n, "Hz"), 100 * n, 10, "", {}});
        fake.addVariable(XoverPath("Crossover", prefix + "HPType"),
                         {XoverFilterTypeTexts()[s], static_cast<double>(s), 0, "", XoverFilterTypeTexts()});
        fake.addVariable(XoverPath("Crossover", prefix + "Gain"), {number(-n, "dB"), -n, 50, "", {}});
        fake.addVariable(XoverPath("Crossover", prefix + "LPFrequency"),
                         {number(1000 * n, "Hz"), 1000 * n, 40, "", {}});
        fake.addVariable(XoverPath("Crossover", prefix + "LPType"),
                         {XoverFilterTypeTexts()[s + 4], static_cast<double>(s + 4), 0, "", XoverFilterTypeTexts()});
        fake.addVariable(XoverPath("Crossover", prefix + "Polarity"),
                         {s % 2 ? "Inverted" : "Normal", static_cast<double>(s % 2), 0, "", {"Normal", "Inverted"}});
    }
}

// Every delay state variable in the fake console: channel c (0 Low ... 3
// Pre, as kDelayChannels) switched on, length (c + 1) ms at 10 * (c + 1) %.
inline void AddDelayVariables(ControllerTest::FakeModelConsole& fake)
{
    for (unsigned int c = 0; c < kDelayChannelCount; ++c) {
        const double n = c + 1;
        fake.addVariable(XoverPath(kDelayChannels[c].object, "Delay"), {"On", 1, 100, "", {"Off", "On"}});
        fake.addVariable(XoverPath(kDelayChannels[c].object, "Amount"),
                         {std::to_string(c + 1) + " ms", n, 10 * n, "", {}});
    }
}

// The sets and bumps the fake console received (a reconfig's
// subscriptions may still be arriving beside them).
inline std::vector<std::string> XoverEditLines(ControllerTest::FakeModelConsole& fake)
{
    std::vector<std::string> edits;
    for (std::string const& line : fake.lines())
        if (line.rfind("set ", 0) == 0 || line.rfind("bump ", 0) == 0)
            edits.push_back(line);
    return edits;
}

// Drops every binding of both menus, empties their stacks and forgets their
// configurations, as before the model's first configuration done.
inline void UnbindXoverDelayMenus()
{
    StateGuard guard(getStateMutex());
    for (CrossoverSection const& section : kCrossoverSections) {
        section.highPassFreq->proxy.registration.destroy();
        section.highPassType->proxy.registration.destroy();
        section.gain->proxy.registration.destroy();
        section.lowPassFreq->proxy.registration.destroy();
        section.lowPassType->proxy.registration.destroy();
        section.polarity->proxy.registration.destroy();
    }
    for (DelayChannel const& channel : kDelayChannels) {
        channel.enable->proxy.registration.destroy();
        channel.length->proxy.registration.destroy();
    }
    _CrossoverMenu.ClearEditorList();
    _DelayMenu.ClearEditorList();
    CrossoverMenuConfig.value = static_cast<eCrossoverMenuConfig>(0);
    CrossoverConfig.value = 4;
    DelayMenuConfig.value = static_cast<eDelayMenuConfig>(0);
}

// The three rows at LCD y 8, 16 and 24 as "label|value" (values from x
// valueX), inverted stretches in [ ].
inline std::vector<std::string> XoverPageRows(ControllerTest::LcdFrame const& frame, int valueX)
{
    const ControllerTest::LcdTextReader reader(frame);
    std::vector<std::string> rows;
    for (int y : {8, 16, 24}) {
        const std::string label = BlockMenuTest::MarkedBefore(reader.ReadAt(10, y, Font3x5Font), valueX - 1);
        const std::string value = BlockMenuTest::MarkedBefore(reader.ReadAt(valueX, y, Font3x5Font), 128);
        rows.push_back(label + "|" + value);
    }
    return rows;
}

} // namespace XoverDelayTest

#endif
