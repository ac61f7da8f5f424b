/*
 * Supplies what the Fenrix and sub-harmonic menu tests share: a fake console filled with
 * variables, a mode handler that records what it is told, and a reset to the unbound state. Values
 * added to the console travel, once a menu is bound, through the sv proxies to the handler, which
 * writes them into the records and notes each call as text. In the other direction, a record's set
 * or bump is compared with the line built by SentLine. Records, proxies and menus are globals, so
 * tests reset them before and after each run and touch them under the recursive state mutex.
 */
#ifndef CONTROLLER_TESTS_FENRIXMENU_FENRIXMENUTESTRIG_H
#define CONTROLLER_TESTS_FENRIXMENU_FENRIXMENUTESTRIG_H

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "menus/blocks/FenrixEditor.h"
#include "menus/blocks/FenrixMenu.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/blocks/SubHMenu.h"
#include "menus/blocks/SubHMenuParams.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/TcpModelConsoleRig.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdSingletonRig.h"

namespace FenrixMenuTest {

using StateGuard = std::lock_guard<std::recursive_mutex>;

// Stands for the main mode's Fenrix and sub-harmonic states: each report is
// written into its record (a filter's into element i of the value array,
// never through the record's clamped store), recorded as text ("enable 1",
// "gain 6 -3"), and the page is marked for redraw.
class FenrixStoringHandler : public CModeEventHandler {
public:
    // The value is passed twice, once in the field's type and once as the number for the text, so
    // a mode or type is noted as a number too, such as "mode 1".
    bool OnFenrixEnableChange(int v) override { return Store(FenrixEnable.value, v, "enable", v); }
    bool OnFenrixClearAllChange(int v) override { return Store(FenrixClearAll.value, v, "clearall", v); }
    bool OnFenrixClearLiveChange(int v) override { return Store(FenrixClearLive.value, v, "clearlive", v); }
    bool OnFenrixModeChange(int v) override { return Store(FenrixMode.value, static_cast<eFenrixMode>(v), "mode", v); }
    bool OnFenrixTypeChange(int v) override { return Store(FenrixType.value, static_cast<eFenrixType>(v), "type", v); }
    bool OnFenrixFixedFiltersChange(unsigned int v) override
    {
        // Store takes its type T from both the field and the value, so an unsigned value needs the
        // cast to the field's int or the call does not compile.
        return Store(FixedFilters.value, static_cast<int>(v), "fixed", static_cast<double>(v));
    }
    bool OnFenrixLiveLiftChange(int v) override { return Store(LiveLift.value, v, "lift", v); }
    bool OnFenrixLiftAfterChange(int v) override { return Store(LiftAfter.value, v, "after", v); }
    bool OnFenrixFilterFreqChange(unsigned int i, float v) override { return Filter(FilterFreqArray, "freq", i, v); }
    bool OnFenrixFilterQChange(unsigned int i, float v) override { return Filter(FilterQArray, "q", i, v); }
    bool OnFenrixFilterGainChange(unsigned int i, float v) override { return Filter(FilterGainArray, "gain", i, v); }

    bool OnSubHEnableChange(int v) override { return Store(SubharmonicsEnable.value, v, "subh", v); }
    bool OnSubHLevelChange(unsigned int v) override
    {
        return Store(SubharmonicsLevel.value, static_cast<int>(v), "amount", static_cast<double>(v));
    }
    bool OnSubHLevel2436Change(unsigned int v) override
    {
        return Store(SubharmonicsLevel2436.value, static_cast<int>(v), "low", static_cast<double>(v));
    }
    bool OnSubHLevel3656Change(unsigned int v) override
    {
        return Store(SubharmonicsLevel3656.value, static_cast<int>(v), "high", static_cast<double>(v));
    }
    bool OnSubHSubSynthMeterChange(float v) override
    {
        return Store(SubharmonicsSubSynthLevel.value, v, "synthmeter", static_cast<double>(v));
    }
    bool OnSubHLowerBandMeterChange(float v) override
    {
        return Store(SubharmonicsLowerBandLevel.value, v, "lowmeter", static_cast<double>(v));
    }
    bool OnSubHUpperBandMeterChange(float v) override
    {
        return Store(SubharmonicsUpperBandLevel.value, v, "highmeter", static_cast<double>(v));
    }

    // Returns a copy made under the lock, so a test can walk through it while further reports are
    // being added.
    std::vector<std::string> Calls()
    {
        StateGuard guard(getStateMutex());
        return calls;
    }
    // Compares the whole text: "gain 6 -9" does not count "gain 6 -90". The lock makes it usable
    // from a polling wait.
    std::size_t CountOf(std::string const& call)
    {
        StateGuard guard(getStateMutex());
        std::size_t n = 0;
        for (std::string const& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
    // Clears the list only; the records and the redraw flag stay as they are.
    void Forget()
    {
        StateGuard guard(getStateMutex());
        calls.clear();
    }

    // Atomic, so that it can be read without the state mutex. This class only ever raises it.
    std::atomic<bool> redraw{false};

private:
    // Assigns straight to the field, past the record's range, so a model value below the local
    // minimum is kept as reported. "%g" drops trailing zeros: 120.0 becomes "120" and 2.5 stays
    // "2.5".
    template <class T> bool Store(T& field, T v, const char* what, double shown)
    {
        // One lock covers both the write and the note, so a test that has seen the call under the
        // mutex also finds the value in the record.
        StateGuard guard(getStateMutex());
        field = v;
        char text[64];
        std::snprintf(text, sizeof text, "%s %g", what, shown);
        return Note(text);
    }
    bool Filter(FenrixFilterArrayRecord& array, const char* what, unsigned int i, float v)
    {
        StateGuard guard(getStateMutex());
        // An index of 12 or more writes no element but is still noted below, so a test can see
        // that it came.
        if (i < kFenrixFilters)
            array.value[i] = v;
        char text[64];
        std::snprintf(text, sizeof text, "%s %u %g", what, i, static_cast<double>(v));
        return Note(text);
    }
    // Takes no lock itself: both callers already hold the state mutex. Its true is what every
    // override above returns.
    bool Note(std::string call)
    {
        calls.push_back(std::move(call));
        redraw = true;
        return true;
    }

    // Guarded by the state mutex, in the order the reports came in.
    std::vector<std::string> calls;
};

using FenrixConsoleRig = ControllerTest::TcpModelConsoleRig;

// The console path of a Fenrix or sub-harmonic state variable.
inline std::string FenrixPath(std::string const& sv) { return "\\\\Preset\\Fenrix\\SV\\" + sv; }
// Each backslash is doubled in the source, so the real path begins with two and has single ones
// after that: \\Preset\SubharmonicSynth\SV\Subharmonics.
inline std::string SubHPath(std::string const& sv) { return "\\\\Preset\\SubharmonicSynth\\SV\\" + sv; }

// A set or bump line as the console client sends it ("f" aspect 1, "%"
// aspect 2, "step" aspect 8).
inline std::string SentLine(const char* word, std::string const& path, const char* view, const char* value)
{
    // SentLine("bump", FenrixPath("Band_12_Gain"), "f", "-1") gives bump
    // "\\Preset\Fenrix\SV\Band_12_Gain\f" "-1" and a line break. The value is compared as text, so
    // it has to be written just as the client prints it, "-1" and not "-1.0".
    return std::string(word) + " \"" + path + "\\" + view + "\" \"" + value + "\"\n";
}

// Every Fenrix state variable in the fake console: off, filter mode
// "Auto", content "Speech", 2 fixed filters, lift off after 60, and filter
// i at (i + 1) kHz, Q i + 1 (text "1.0 q", unitless) and -(i + 1) dB.
inline void AddFenrixVariables(ControllerTest::FakeModelConsole& fake)
{
    // An entry starts with the text behind Display and the number behind GetValue. Tests rely on
    // both: "Auto" is expected as AUTO, and LiftTime's 60 as the value of LiftAfter.
    fake.addVariable(FenrixPath("Fenrix"), {"Off", 0, 0, "0", {"Off", "On"}});
    fake.addVariable(FenrixPath("FilterMode"), {"Auto", 0, 0, "0", {"Auto", "Manual"}});
    fake.addVariable(FenrixPath("ContentMode"), {"Speech", 0, 0, "0", {"Speech", "Music and Speech", "Music"}});
    fake.addVariable(FenrixPath("MaxFixedFilters"), {"2", 2, 16, "2", {}});
    fake.addVariable(FenrixPath("LiveLiftEnable"), {"Off", 0, 0, "0", {"Off", "On"}});
    fake.addVariable(FenrixPath("LiftTime"), {"60 s", 60, 1, "60", {}});
    fake.addVariable(FenrixPath("ClearAll"), {"0", 0, 0, "0", {}});
    fake.addVariable(FenrixPath("ClearLive"), {"0", 0, 0, "0", {}});
    // Every filter gets its own numbers, so a swapped index is noticed. For i = 11 that is "12.0
    // kHz" with 12000, "12.0 q" with 12, and "-12.0 dB" with -12.
    for (unsigned int i = 0; i < kFenrixFilters; ++i) {
        const std::string n = std::to_string(i + 1);
        fake.addVariable(FenrixPath(FenrixBandName(i, "Frequency")), {n + ".0 kHz", (i + 1) * 1000.0, 50, n, {}});
        fake.addVariable(FenrixPath(FenrixBandName(i, "Q")), {n + ".0 q", static_cast<double>(i + 1), 10, n, {}});
        // Adding 1.0 makes the sum a double before the minus sign is applied. With i + 1 it would
        // stay unsigned, and negating it would wrap to a huge positive number.
        fake.addVariable(FenrixPath(FenrixBandName(i, "Gain")), {"-" + n + ".0 dB", -(i + 1.0), 50, n, {}});
    }
}

// The sub-harmonic settings and meters: on, 40 %, 30 % and 20 %; the
// meters at -24, -12 and -6 dB.
inline void AddSubHVariables(ControllerTest::FakeModelConsole& fake)
{
    // The switch has the same name as the object that holds it, so SubharmonicSynth stands in this
    // path twice.
    fake.addVariable(SubHPath("SubharmonicSynth"), {"On", 1, 100, "1", {"Off", "On"}});
    fake.addVariable(SubHPath("Subharmonics"), {"40%", 40, 40, "40", {}});
    fake.addVariable(SubHPath("Synthesis Level 24-36Hz"), {"30%", 30, 30, "30", {}});
    fake.addVariable(SubHPath("Synthesis Level 36-56Hz"), {"20%", 20, 20, "20", {}});
    // The three meters differ from one another, so a value that lands in the wrong one is noticed.
    fake.addVariable(SubHPath("SubSynthLevel"), {"-24.0 dB", -24, 50, "-24", {}});
    fake.addVariable(SubHPath("LowerBandLevel"), {"-12.0 dB", -12, 60, "-12", {}});
    fake.addVariable(SubHPath("UpperBandLevel"), {"-6.0 dB", -6, 70, "-6", {}});
}

// Drops every binding of both menus, empties their stacks and unlocks the
// Fenrix page, as before the model's first configuration done.
inline void UnbindFenrixAndSubH()
{
    // Held throughout, so the storing handler cannot write a report into a record halfway through
    // the reset. A caller may already hold it.
    StateGuard guard(getStateMutex());
    // The proxies are grouped by value type, since one loop can only run over pointers of a single
    // type; the two enum proxies follow on their own. With the filter arrays this makes 6 + 2 + 36
    // = 44 Fenrix bindings, and 4 + 3 for the sub-harmonics. A proxy added to either menu has to
    // be added here too, or its binding lives on into the next test.
    for (CSVParam<int>* p :
         {&svFenrixEnable, &svFixedFilters, &svLiveLift, &svLiftAfter, &svFenrixClearAll, &svFenrixClearLive,
          &svSubharmonicsEnable, &svSubharmonicsLevel, &svSubharmonicsLevel2436, &svSubharmonicsLevel3656})
        p->registration.destroy();
    svFenrixMode.registration.destroy();
    svFenrixType.registration.destroy();
    for (FenrixFilterProxies* proxies : {&svFilterFreqArray, &svFilterQArray, &svFilterGainArray})
        for (CSVParam<float>& p : *proxies)
            p.registration.destroy();
    for (CSVParam<float>* p :
         {&svSubharmonicsSubSynthLevel, &svSubharmonicsLowerBandLevel, &svSubharmonicsUpperBandLevel})
        p->registration.destroy();
    // Only the stacks are emptied. The records keep their last values until initialize fills them
    // again.
    _FenrixMenu.ClearEditorList();
    _SubHMenu.ClearEditorList();
    // The lock belongs to the class and not to one page, so emptying the stack does not undo it.
    FenrixEditor::SetLockedMode(false);
}

// The LCD frame of the given host's page drawn alone.
template <class Host> ControllerTest::LcdFrame DrawnHost(Host& host)
{
    // Held from the clearing to the reading of the frame, so no report can change a record while
    // the page is being drawn.
    StateGuard guard(getStateMutex());
    // Wipes what an earlier page left, so the frame shows this host alone.
    ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
    host.OnDraw();
    LcdDisplay& lcd = LcdDisplay::getInstance();
    // Marks the full 128 by 64 pixels as changed, so the flush sends the whole picture and not
    // just the parts that OnDraw touched.
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return ControllerTest::LcdSingletonRig::Get().LastFrame();
}

} // namespace FenrixMenuTest

#endif
