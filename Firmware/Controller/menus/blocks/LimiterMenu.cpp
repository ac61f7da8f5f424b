/*
 * Builds the limiter menu's pages and lists and ties each band's records to the mode. The menu
 * items are created at start-up and hold pointers to their texts, titles and record lists; an
 * editor is made when an item's second function is called with a host. The work on the records
 * loops over the one table in LimiterBands, so filling, binding, copying in and releasing treat
 * the three bands alike. A report from the model goes through a bound proxy to the handler that
 * initialize stored. The state mutex is held throughout initialize, reconfig, OnEntry and
 * ReleaseOnExit.
 */
#include "menus/blocks/LimiterMenu.h"

#include <mutex>
#include <string>

#include "menus/blocks/BlockMenuSetup.h"
#include "menus/blocks/LimiterEditor.h"
#include "menus/blocks/LimiterMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

namespace {

// Both lambdas keep pointers, not copies of what they point to, so the texts and the list must
// outlive the item; string literals and the global lists do. With a count of 3 only enable,
// threshold and Glidek become rows, though the page is given the whole five-entry list.
sMenuItem LimiterBandItem(const char* text, const char* title, void** params)
{
    return sMenuItem{[text] { return std::string(text); },
                     [title, params](IEditor::IEditorHost* host) {
                         return EditorNew5<LimiterEditor, char const*, void**, int, bool>(host, title, params, 3,
                                                                                           false);
                     }};
}

// Keeps the address of the item array, so the array must stay in place, and count must match its
// length: 3 for High, Mid, Low and 2 for High, Low.
sMenuItem LimiterListItem(const char* text, sMenuItem* items, int count)
{
    return sMenuItem{[text] { return std::string(text); },
                     [items, count](IEditor::IEditorHost* host) {
                         return EditorNew6<GenericMenuEditorDrawChild, char const*, sMenuItem*, int, int, int>(
                             host, "", items, count, 3, 8);
                     }};
}

// The records of one band and the mode's number for it.
struct LimiterBand {
    LIMITER_BANDS band;
    const char* object;
    CLimiterMenuParam<bool>& enable;
    CSVParam<bool>& svEnable;
    CLimiterMenuParam<float>& threshold;
    CSVParam<float>& svThreshold;
    CLimiterMenuParam<int>& glidek;
    CSVParam<int>& svGlidek;
    CLimiterMenuParam<float>& reduction;
    CSVParam<float>& svReduction;
    // The meter has no proxy beside it, so it is filled in initialize but neither bound in
    // reconfig nor copied in by OnEntry.
    CLimiterMenuParam<eLimiterThresholdMeter>& meter;
};

// Low, Mid, High: the order of every step over the bands.
LimiterBand const* LimiterBands()
{
    // Built at the first call and shared afterwards. The initialisers follow the field order of
    // LimiterBand, with the reduction before the meter; the parameter lists have these two the
    // other way round.
    static const LimiterBand bands[3] = {
        {LIMITER_LOW, "Low Outputs Limiter", LowLimiterEnable, svLowLimiterEnable, LowLimiterThreshold,
         svLowLimiterThreshold, LowLimiterGlidek, svLowLimiterGlidek, LowLimiterGainReductionMeter,
         svLowLimiterGainReductionMeter, LowLimiterThresholdMeter},
        {LIMITER_MID, "Mid Outputs Limiter", MidLimiterEnable, svMidLimiterEnable, MidLimiterThreshold,
         svMidLimiterThreshold, MidLimiterGlidek, svMidLimiterGlidek, MidLimiterGainReductionMeter,
         svMidLimiterGainReductionMeter, MidLimiterThresholdMeter},
        {LIMITER_HIGH, "High Outputs Limiter", HighLimiterEnable, svHighLimiterEnable, HighLimiterThreshold,
         svHighLimiterThreshold, HighLimiterGlidek, svHighLimiterGlidek, HighLimiterGainReductionMeter,
         svHighLimiterGainReductionMeter, HighLimiterThresholdMeter},
    };
    return bands;
}

constexpr const char* kLimiterMenuName = "Limiter menu";

} // namespace

// The three pages are defined ahead of the arrays below because the arrays copy them, and objects
// in one source file are constructed in the order of their definitions.
sMenuItem MenuLowLimiter = LimiterBandItem("LOW OUTPUT LIMITER MENU", "LOW", MenuLowLimiterParamList);
sMenuItem MenuMidLimiter = LimiterBandItem("MID OUTPUT LIMITER MENU", "MID", MenuMidLimiterParamList);
sMenuItem MenuHighLimiter = LimiterBandItem("HIGH OUTPUT LIMITER MENU", "HIGH", MenuHighLimiterParamList);
sMenuItem MenuLimiterHMLItems[3] = {MenuHighLimiter, MenuMidLimiter, MenuLowLimiter};
sMenuItem MenuLimiterHML = LimiterListItem("2x5,2x6 MENU", MenuLimiterHMLItems, 3);
sMenuItem MenuLimiterHLItems[2] = {MenuHighLimiter, MenuLowLimiter};
sMenuItem MenuLimiterHL = LimiterListItem("2x3,2x4 MENU", MenuLimiterHLItems, 2);

CLimiterMenu _LimiterMenu;

sMenuItem* LimiterMenu::GetRootMenu()
{
    // A value of 0 takes the default branch like any unexpected number, so the result is never
    // null. With 2 the root is the High page itself, not a list with one item.
    switch (static_cast<int>(LimiterMenuConfig.value)) {
    case 1:
        return &MenuLimiterHL;
    case 2:
        return &MenuHighLimiter;
    default:
        return &MenuLimiterHML;
    }
}

sMenuItem* CLimiterMenu::GetRootMenu() { return LimiterMenu::GetRootMenu(); }

void CLimiterMenu::initialize(IModeEventHandler* handler)
{
    using BlockMenuSetup::Fill;
    // The mutex is recursive, so code called from here on the same thread can lock it again
    // without deadlock.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    modeHandler = handler;
    for (int i = 0; i < 3; ++i) {
        LimiterBand const& b = LimiterBands()[i];
        Fill(b.enable, true, true, false, true, "LIMITER", "%d");
        // The numbers are start, maximum, minimum and step: the threshold starts at its top, 0
        // dBu, and reaches down to -60 in steps of 1.
        Fill(b.threshold, 0.0f, 0.0f, -60.0f, 1.0f, "THRESHOLD", "%0.1f dBu");
        Fill(b.glidek, 0, 10, 0, 1, "GLIDEK", "%d");
        Fill(b.meter, static_cast<eLimiterThresholdMeter>(0), static_cast<eLimiterThresholdMeter>(2),
             static_cast<eLimiterThresholdMeter>(0), static_cast<eLimiterThresholdMeter>(1), "THRESHOLDMETER", "%d");
        Fill(b.reduction, -50.0f, 0.0f, -50.0f, 1.0f, "GAINREDUCTIONMETER", "%0.1f dBu");
    }
    Fill(LimiterMenuConfig, static_cast<eLimiterMenuConfig>(0), static_cast<eLimiterMenuConfig>(2),
         static_cast<eLimiterMenuConfig>(0), static_cast<eLimiterMenuConfig>(1), "MenuConfig", "%d");
    // Runs after the config record is filled, because the root is chosen from it; the 0 just set
    // gives the three-band list.
    BuildRootPage();
}

void CLimiterMenu::reconfig(IModeEventHandler*)
{
    using BlockMenuSetup::Bind;
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The handler is looked up at each report: a report before initialize
    // has nobody to go to and is dropped.
    for (int i = 0; i < 3; ++i) {
        LimiterBand const& b = LimiterBands()[i];
        // Copied into a local so that the callbacks can capture the number by value; they run long
        // after this turn of the loop has ended.
        const unsigned int band = b.band;
        Bind<bool>(b.svEnable, kLimiterMenuName, b.object, "Limiter", false, [this, band](bool v) {
            return modeHandler != nullptr && modeHandler->OnLimiterEnableChange(band, v);
        });
        Bind<float>(b.svThreshold, kLimiterMenuName, b.object, "Threshold", false, [this, band](float v) {
            return modeHandler != nullptr && modeHandler->OnLimiterThresholdChange(band, v);
        });
        // A negative Glidek from the model reaches the mode as 0, not as a
        // huge unsigned number.
        Bind<int>(b.svGlidek, kLimiterMenuName, b.object, "Glidek", false, [this, band](int v) {
            return modeHandler != nullptr &&
                   modeHandler->OnLimiterGlidekChange(band, v < 0 ? 0u : static_cast<unsigned int>(v));
        });
    }
    BuildRootPage();
}

void CLimiterMenu::OnEntry()
{
    using BlockMenuSetup::Bind;
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (int i = 0; i < 3; ++i) {
        LimiterBand const& b = LimiterBands()[i];
        const unsigned int band = b.band;
        // The bound records' GetValue is the proxies' held value, never
        // waited for.
        b.enable.value = b.enable.GetValue();
        b.threshold.value = b.threshold.GetValue();
        b.glidek.value = b.glidek.GetValue();
        // Bound again at each entry, because ReleaseOnExit destroys this registration. The
        // record's value is read after the binding, when the proxy is registered again.
        Bind<float>(b.svReduction, kLimiterMenuName, b.object, "GainReductionMeter", true, [this, band](float v) {
            return modeHandler != nullptr && modeHandler->OnLimiterGainReductionMeterChange(band, v);
        });
        b.reduction.value = b.reduction.GetValue();
    }
    // Comes last so that the page is drawn from the values copied in above.
    ActivateAndDrawTop();
}

// Undoes only the binding that OnEntry makes. Enable, threshold and Glidek keep theirs from
// reconfig, so their changes still reach the mode while the menu is closed.
void CLimiterMenu::ReleaseOnExit()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (int i = 0; i < 3; ++i)
        LimiterBands()[i].svReduction.registration.destroy();
}
