#ifndef CONTROLLER_TESTS_GEQMENU_GEQMENUTESTRIG_H
#define CONTROLLER_TESTS_GEQMENU_GEQMENUTESTRIG_H

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "menus/blocks/GEQMenu.h"
#include "menus/blocks/GEQMenuParams.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/TcpModelConsoleRig.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"

namespace GeqMenuTest {

using StateGuard = std::lock_guard<std::recursive_mutex>;

// Stands for the main mode's GEQ state: each report is written into the
// record of its channel (0 left, 1 right, 2 stereo) and band, recorded as
// text ("enable 2 0", "curve 1 2", "band 0 30 3"), and the page is marked
// for redraw.
class GeqStoringHandler : public CModeEventHandler {
public:
    bool OnEqEnableChange(unsigned int channel, bool on) override
    {
        StateGuard guard(getStateMutex());
        if (GeqSide const* side = SideOf(channel))
            side->enable->value = on;
        return Note("enable " + std::to_string(channel) + " " + std::to_string(on));
    }
    bool OnEqQuickCurveChange(unsigned int channel, unsigned int curve) override
    {
        StateGuard guard(getStateMutex());
        if (GeqSide const* side = SideOf(channel))
            side->quickCurve->value = static_cast<eStereoQuickCurve>(curve);
        return Note("curve " + std::to_string(channel) + " " + std::to_string(curve));
    }
    bool OnEqBandGainChange(unsigned int channel, unsigned int band, float gain) override
    {
        StateGuard guard(getStateMutex());
        if (GeqSide const* side = SideOf(channel))
            side->gains->SetValue(band, gain);
        char text[64];
        std::snprintf(text, sizeof text, "band %u %u %g", channel, band, static_cast<double>(gain));
        return Note(text);
    }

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
    static GeqSide const* SideOf(unsigned int channel)
    {
        for (GeqSide const& side : kGeqSides)
            if (side.channel == channel)
                return &side;
        return nullptr;
    }
    bool Note(std::string call)
    {
        calls.push_back(std::move(call));
        redraw = true;
        return true;
    }

    std::vector<std::string> calls;
};

using GeqConsoleRig = ControllerTest::TcpModelConsoleRig;

// The console path of a GEQ state variable ("\\Preset\LeftGEQ\SV\1.0 kHz").
inline std::string GeqPath(std::string const& object, std::string const& sv)
{
    return "\\\\Preset\\" + object + "\\SV\\" + sv;
}

// The six quick curves of the product's GEQ class.
inline std::vector<std::string> GeqQuickCurveTexts()
{
    return {"Manual", "Flat", "Speech", "Music", "Loudness", "Bass Boost"};
}

// Every state variable of the three sides in the fake console: on, curve
// "Flat", every band 0.0 dB.
inline void AddGeqVariables(ControllerTest::FakeModelConsole& fake)
{
    for (GeqSide const& side : kGeqSides) {
        fake.addVariable(GeqPath(side.object, "GraphicEQ"), {"On", 1, 100, "1", {"Off", "On"}});
        fake.addVariable(GeqPath(side.object, "QuickCurve"), {"Flat", 1, 20, "1", GeqQuickCurveTexts()});
        for (const char* band : kGeqBandNames)
            fake.addVariable(GeqPath(side.object, band), {"0.0 dB", 0, 50, "0", {}});
    }
}

// Drops all 99 bindings, empties the stack and forgets the configuration,
// as before the model's first configuration done.
inline void UnbindGeqMenu()
{
    StateGuard guard(getStateMutex());
    for (GeqSide const& side : kGeqSides) {
        side.enable->proxy.registration.destroy();
        side.quickCurve->proxy.registration.destroy();
        for (CSVParam<float>& band : side.gains->proxies)
            band.registration.destroy();
    }
    _GEQMenu.ClearEditorList();
    EqMenuConfig.value = static_cast<eEqMenuConfig>(0);
}

// The three rows of the band page at LCD y 8, 16 and 24 as "label|value",
// inverted stretches in [ ].
inline std::vector<std::string> GeqPageRows(ControllerTest::LcdFrame const& frame)
{
    const ControllerTest::LcdTextReader reader(frame);
    std::vector<std::string> rows;
    for (int y : {8, 16, 24}) {
        const std::string label = BlockMenuTest::MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 89);
        const std::string value = BlockMenuTest::MarkedBefore(reader.ReadAt(90, y, Font3x5Font), 128);
        rows.push_back(label + "|" + value);
    }
    return rows;
}

} // namespace GeqMenuTest

#endif
