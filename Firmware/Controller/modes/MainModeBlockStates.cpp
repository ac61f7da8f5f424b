// The main mode's nine DSP block menu states: each opens its block's menu
// host with its LED, passes BACK, SELECT, the encoder and its own key (the
// menu key, acting on release or hold) to it, and copies the model's
// changes of the block into the menu's records so the open menu shows them.
#include <any>
#include <atomic>

#include "fonts/Fonts.h"
#include "menus/blocks/CompMenu.h"
#include "menus/blocks/CompMenuParams.h"
#include "menus/blocks/CrossoverMenu.h"
#include "menus/blocks/CrossoverMenuParams.h"
#include "menus/blocks/DelayMenu.h"
#include "menus/blocks/DelayMenuParams.h"
#include "menus/blocks/FenrixEditor.h"
#include "menus/blocks/FenrixMenu.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/blocks/GEQMenu.h"
#include "menus/blocks/GEQMenuParams.h"
#include "menus/blocks/LimiterMenu.h"
#include "menus/blocks/LimiterMenuParams.h"
#include "menus/blocks/PEQMenu.h"
#include "menus/blocks/PEQMenuParams.h"
#include "menus/blocks/RTAMenu.h"
#include "menus/blocks/RTAMenuParams.h"
#include "menus/blocks/RtaGraphParams.h"
#include "menus/blocks/SubHMenu.h"
#include "menus/blocks/SubHMenuParams.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/MainMode.h"
#include "modes/MainModeKeyStates.h"
#include "modes/MenuConfigMapping.h"
#include "modes/ReportedValueStore.h"
#include "widgets/RtaGraph.h"

using ReportedValueStore::Write;
using ReportedValueStore::WriteClamped;
using ReportedValueStore::WriteOneOf;

namespace {

// Set by every entry into the Compressor state (cleared only by its
// initialize): the compressor's meters ask for a redraw only while set.
std::atomic<int> _compressorSubscribedToCompressor{0};
// Set by every entry into the Limiter state, cleared by its exit.
std::atomic<int> _limiterSubscribedToLimiter{0};
// The RTA state has bound the all-bands text.
std::atomic<int> _rtaSubscribedToRTA{0};
// The RTA state's analyser, drawn above the RTA menu.
RtaGraph _RTAGraph;

// A menu configuration record takes its new shape, clamped to its range;
// no shape keeps the one it has.
template <class Record>
void StoreShape(Record& record, std::optional<int> shape)
{
    // The test is on whether a shape is present, not on its number, so a shape of 0 is still
    // written; only an empty optional leaves the record alone.
    if (shape)
        WriteClamped(record, *shape);
}

} // namespace

// --- The family's hooks and keys ------------------------------------------------------

// Recipes for one member: host, LED and key-state word. The own key's press
// only arms the word; its release (after a press inside the state) is the
// menu key, its hold the menu key held; the release after a hold, or of the
// press that opened the state, does nothing.
#define MAINMODE_BLOCK_KEYS(State, Key, host, word)                                                                    \
    bool MainMode::State##_##Key##Pressed()                                                                            \
    {                                                                                                                  \
        word = 0;                                                                                                      \
        return true;                                                                                                   \
    }                                                                                                                  \
    bool MainMode::State##_##Key##Held()                                                                               \
    {                                                                                                                  \
        bool result = true;                                                                                            \
        if (word.load() == 0)                                                                                          \
            result = Forwarded(host.OnMenuKeyHeld());                                                                  \
        word = 2;                                                                                                      \
        return result;                                                                                                 \
    }                                                                                                                  \
    bool MainMode::State##_##Key##Release()                                                                            \
    {                                                                                                                  \
        bool result = true;                                                                                            \
        if (word.load() == 0)                                                                                          \
            result = Forwarded(host.OnMenuKeyPressed());                                                               \
        word = 1;                                                                                                      \
        return result;                                                                                                 \
    }                                                                                                                  \
    bool MainMode::State##_BackPressed() { return Forwarded(host.OnBackKeyPressed()); }                                \
    bool MainMode::State##_SelectPressed() { return Forwarded(host.OnSelectKeyPressed()); }                            \
    bool MainMode::State##_Encoder(int steps, unsigned long time) { return Forwarded(host.OnMainEncoder(steps, time)); }

// Covers the states whose initialize only hands the mode to the host. Compressor, Limiter and RTA
// are left out because their initialize must also reset a subscribed flag; RTA draws its own
// screen as well.
#define MAINMODE_BLOCK_COMMON(State, host)                                                                             \
    void MainMode::initialize_##State() { host.initialize(this); }                                                     \
    void MainMode::display_##State() { MenuStateDisplay(host); }

// Entry sets the key word to 1, not 0, because the state may open while its own key is still down.
// The release that follows finds 1 and forwards nothing; the next press sets 0, and only then does
// a release or a hold reach the host.
#define MAINMODE_BLOCK_PLAIN_ENTRY_EXIT(State, host, led, word)                                                        \
    void MainMode::onEntry_##State()                                                                                   \
    {                                                                                                                  \
        host.OnEntry();                                                                                                \
        StateLed(led, true);                                                                                           \
        word = 1;                                                                                                      \
    }                                                                                                                  \
    void MainMode::onExit_##State()                                                                                    \
    {                                                                                                                  \
        host.OnExit();                                                                                                 \
        StateLed(led, false);                                                                                          \
    }

// State and Key are separate arguments because their spelling can differ: XOver with XOVER gives
// XOver_XOVERPressed but XOver_BackPressed. The word runs through 0 for pressed, 2 for held and 1
// for released. A short press goes 1, 0, 1 and sends OnMenuKeyPressed once; a long press goes 1,
// 0, 2, 1 and sends only OnMenuKeyHeld, since the release then finds 2. A repeated hold also finds
// 2 and returns true without forwarding.
MAINMODE_BLOCK_KEYS(GEQ, GEQ, _GEQMenu, GEQMenuKeyState)
MAINMODE_BLOCK_KEYS(Fenrix, Fenrix, _FenrixMenu, FenrixMenuKeyState)
MAINMODE_BLOCK_KEYS(Subharmonic, Subharmonic, _SubHMenu, SubHMenuKeyState)
MAINMODE_BLOCK_KEYS(XOver, XOVER, _CrossoverMenu, CrossoverMenuKeyState)
MAINMODE_BLOCK_KEYS(Compressor, Compressor, _CompMenu, CompMenuKeyState)
MAINMODE_BLOCK_KEYS(Limiter, Limiter, _LimiterMenu, LimiterMenuKeyState)
MAINMODE_BLOCK_KEYS(PEQ, PEQ, _PEQMenu, PEQMenuKeyState)
MAINMODE_BLOCK_KEYS(Delay, Delay, _DelayMenu, DelayMenuKeyState)
MAINMODE_BLOCK_KEYS(RTA, RTA, _RTAMenu, RTAMenuKeyState)

MAINMODE_BLOCK_COMMON(GEQ, _GEQMenu)
MAINMODE_BLOCK_COMMON(Fenrix, _FenrixMenu)
MAINMODE_BLOCK_COMMON(Subharmonic, _SubHMenu)
MAINMODE_BLOCK_COMMON(XOver, _CrossoverMenu)
MAINMODE_BLOCK_COMMON(PEQ, _PEQMenu)
MAINMODE_BLOCK_COMMON(Delay, _DelayMenu)
void MainMode::display_Compressor() { MenuStateDisplay(_CompMenu); }
void MainMode::display_Limiter() { MenuStateDisplay(_LimiterMenu); }

// Five states need nothing beyond host, LED and key word. Fenrix, Compressor, Limiter and RTA have
// written-out entries and exits below, so a change to the common sequence has to be made there
// too.
MAINMODE_BLOCK_PLAIN_ENTRY_EXIT(GEQ, _GEQMenu, LED_GEQ, GEQMenuKeyState)
MAINMODE_BLOCK_PLAIN_ENTRY_EXIT(Subharmonic, _SubHMenu, LED_SUBHARMONIC, SubHMenuKeyState)
MAINMODE_BLOCK_PLAIN_ENTRY_EXIT(XOver, _CrossoverMenu, LED_XOVER, CrossoverMenuKeyState)
MAINMODE_BLOCK_PLAIN_ENTRY_EXIT(PEQ, _PEQMenu, LED_PEQ, PEQMenuKeyState)
MAINMODE_BLOCK_PLAIN_ENTRY_EXIT(Delay, _DelayMenu, LED_DELAY, DelayMenuKeyState)

#undef MAINMODE_BLOCK_KEYS
#undef MAINMODE_BLOCK_COMMON
#undef MAINMODE_BLOCK_PLAIN_ENTRY_EXIT

// The configuration-dependent menus take their shape, then rebind.
void MainMode::onConfiguration_GEQ()
{
    // The shape must be in the record before reconfig runs, or the menu would be rebuilt from the
    // previous shape.
    StoreShape(EqMenuConfig, MenuConfigMapping::EqMenuConfigFor(GEQConfig.value));
    _GEQMenu.reconfig(this);
}
// The crossover menu has its own mapping from CrossoverConfig, while Limiter, PEQ and Delay read
// the same value through BandMenuConfigFor.
void MainMode::onConfiguration_XOver()
{
    StoreShape(CrossoverMenuConfig, MenuConfigMapping::CrossoverMenuConfigFor(CrossoverConfig.value));
    _CrossoverMenu.reconfig(this);
}
// Limiter, PEQ and Delay start from one shared shape for a given CrossoverConfig, and each clamps
// it to its own record's range. A change in BandMenuConfigFor therefore reaches three menus.
void MainMode::onConfiguration_Limiter()
{
    StoreShape(LimiterMenuConfig, MenuConfigMapping::BandMenuConfigFor(CrossoverConfig.value));
    _LimiterMenu.reconfig(this);
}
void MainMode::onConfiguration_PEQ()
{
    StoreShape(PeqMenuConfig, MenuConfigMapping::BandMenuConfigFor(CrossoverConfig.value));
    _PEQMenu.reconfig(this);
}
void MainMode::onConfiguration_Delay()
{
    StoreShape(DelayMenuConfig, MenuConfigMapping::BandMenuConfigFor(CrossoverConfig.value));
    _DelayMenu.reconfig(this);
}
// These four have no shape record to fill here, so they go straight to reconfig.
void MainMode::onConfiguration_Fenrix() { _FenrixMenu.reconfig(this); }
void MainMode::onConfiguration_Subharmonic() { _SubHMenu.reconfig(this); }
void MainMode::onConfiguration_Compressor() { _CompMenu.reconfig(this); }
void MainMode::onConfiguration_RTA() { _RTAMenu.reconfig(this); }

// --- Fenrix: the lock-out level limits the page to clearing -------------------------

void MainMode::onEntry_Fenrix()
{
    // The first three steps are the same as in the plain entry recipe; the lock handling follows
    // once the host is open.
    _FenrixMenu.OnEntry();
    StateLed(LED_FENRIX, true);
    FenrixMenuKeyState = 1;
    // The level is read once, on entry. This function does not follow a later change of the level
    // while the page stays open; the next entry picks it up.
    const int level = FrontPanelLockout.value;
    // Only levels 2 and 3 lock the page. With level 1, for example, neither the editor's lock nor
    // ClearMode is touched, so the page opens with whatever ClearMode already holds.
    if (level == 2 || level == 3) {
        FenrixEditor::SetLockedMode(true);
        WriteClamped(ClearMode, 1);
    }
}

void MainMode::onExit_Fenrix()
{
    _FenrixMenu.OnExit();
    StateLed(LED_FENRIX, false);
    // Entry only ever switches the lock on, so it has to be switched off here. Without this, a
    // visit at level 2 followed by one at level 0 would open the page still locked. The call is
    // made whether or not this visit set the lock.
    FenrixEditor::SetLockedMode(false);
}

// --- Compressor and limiter: meters redraw only while their menu is open ---------------

void MainMode::onEntry_Compressor()
{
    _CompMenu.OnEntry();
    // From here on the two compressor meter handlers mark the display dirty; while the flag is 0
    // they only update their records.
    _compressorSubscribedToCompressor = 1;
    StateLed(LED_COMPRESSOR, true);
    CompMenuKeyState = 1;
}

void MainMode::onExit_Compressor()
{
    _CompMenu.OnExit();
    StateLed(LED_COMPRESSOR, false);
}

// Meter elements 0, 1 and 2 go to Low, Mid and High, the same record order that
// Limiter_LimiterThresholdMeterChange uses. They are copied before the host opens, so its OnEntry
// already finds the current states. The gain reduction records are not refreshed here and keep
// what their change handler last wrote.
void MainMode::onEntry_Limiter()
{
    // The pages show the current over/under state at once.
    WriteClamped(LowLimiterThresholdMeter, _svLimiterThresholdMeter[0].GetValue(false));
    WriteClamped(MidLimiterThresholdMeter, _svLimiterThresholdMeter[1].GetValue(false));
    WriteClamped(HighLimiterThresholdMeter, _svLimiterThresholdMeter[2].GetValue(false));
    _LimiterMenu.OnEntry();
    _limiterSubscribedToLimiter = 1;
    StateLed(LED_LIMITER, true);
    LimiterMenuKeyState = 1;
}

void MainMode::onExit_Limiter()
{
    // Cleared before the host closes, so a meter change that arrives during the close no longer
    // asks for a redraw on the limiter's behalf. The meter records go on being written.
    _limiterSubscribedToLimiter = 0;
    _LimiterMenu.OnExit();
    StateLed(LED_LIMITER, false);
}

// The flag starts at 0, so meter changes that come before the first entry update the records
// without causing redraws.
void MainMode::initialize_Compressor()
{
    _CompMenu.initialize(this);
    _compressorSubscribedToCompressor = 0;
}

void MainMode::initialize_Limiter()
{
    _LimiterMenu.initialize(this);
    _limiterSubscribedToLimiter = 0;
}

// --- RTA --------------------------------------------------------------------------------

void MainMode::initialize_RTA()
{
    _RTAMenu.initialize(this);
    // Entry calls Init again with the same window and numbers, so a change to the graph's
    // placement has to be made in both calls.
    _RTAGraph.Init(&_mainWindow, 27, 63, 2);
    _rtaSubscribedToRTA = 0;
}

void MainMode::onEntry_RTA()
{
    _RTAMenu.OnEntry();
    // Set before the text is bound, so that meter values arriving while the binding is being made
    // can already request a redraw. The same flag tells the exit that there is a registration to
    // destroy.
    _rtaSubscribedToRTA = 1;
    _RTAGraph.Init(&_mainWindow, 27, 63, 2);
    // Each entry puts the stored levels back to -120.0f, so the ones left from an earlier visit
    // are not carried into this one.
    for (float& level : _rtaLevels)
        level = -120.0f;
    // The binding lasts only while the state is open. Its callback captures this mode by pointer,
    // so the registration must be destroyed before the mode goes away; onExit_RTA does that.
    _svAllRtaMeters.create("Preset", "RTA", "AllMeters", true,
                           [this](OV2::PyxString text) { return OnAllRtaMetersChange(text); }, Junctra::SV_ASPECT_TEXT);
    StateLed(LED_RTA, true);
    RTAMenuKeyState = 1;
}

void MainMode::onExit_RTA()
{
    // The exchange reads and clears the flag in one atomic step, which ties one destroy to one
    // entry. After an entry the first exit gets 1 and destroys the registration; a second exit, or
    // one without an entry, gets 0 and skips it.
    if (_rtaSubscribedToRTA.exchange(0) != 0)
        _svAllRtaMeters.registration.destroy();
    _RTAMenu.OnExit();
    // The settings file holds the graph's type and hold.
    ProductSetInfo();
    StateLed(LED_RTA, false);
}

// This state paints its whole screen itself instead of going through MenuStateDisplay, because the
// graph has to share the window with the menu. The order matters: the clear comes first, then
// title and graph, and the menu is drawn last so that it lies on top.
void MainMode::display_RTA()
{
    _mainWindow.foreground = 0;
    _mainWindow.background = 1;
    _mainWindow.Clear(window::DRAW_NORMAL);
    _mainWindow.SetFont(Font5x8Font);
    _mainWindow.PutString(0, 0, "RTA MENU", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    // Type and hold are taken from their records on each draw, so an edit in the menu shows at the
    // next draw without a change handler. The cast does not check the number, so the record must
    // hold a valid graph type.
    _RTAGraph.Rta_SetGraphType(static_cast<RtaGraph::eRtaGraphType>(RtaGraphType.value));
    _RTAGraph.Rta_SetGraphHold(RtaGraphHold.value);
    _RTAGraph.Draw();
    _RTAMenu.OnDraw();
    // Redrawn every cycle while shown: the peak holds move with each draw.
    _displayDirty = 1;
}

// --- Model changes ----------------------------------------------------------------------

namespace {

// The flag is a mark, not a count: three changes before the next draw still leave it at 1. The
// constant true lets a handler store its value and end with a single return statement.
bool Redraw(std::atomic<int>& dirty)
{
    dirty = 1;
    return true;
}

} // namespace

// The side picks one of three records, handed over in the order Left, Right, Stereo. The quick
// curve handler below relies on the same order.
bool MainMode::GEQ_EqEnableChange(unsigned int side, bool value)
{
    WriteOneOf(side, value, LeftEqEnable, RightEqEnable, StereoEqEnable);
    return Redraw(_displayDirty);
}

bool MainMode::GEQ_EqQuickCurveChange(unsigned int side, unsigned int value)
{
    WriteOneOf(side, value, LeftQuickCurve, RightQuickCurve, StereoQuickCurve);
    return Redraw(_displayDirty);
}

bool MainMode::GEQ_EqBandGainChange(unsigned int side, unsigned int band, float value)
{
    // The bindings send bands 0 .. 30 only; a larger one writes nothing.
    if (band < kGeqBands) {
        // The gains live in one array per side, so the element is written directly instead of
        // through WriteOneOf. With GEQ_RIGHT and band 30, RightGainArray.value[30] changes; an
        // unknown side changes nothing. The redraw is requested either way.
        switch (side) {
        case GEQ_LEFT:
            LeftGainArray.value[band] = value;
            break;
        case GEQ_RIGHT:
            RightGainArray.value[band] = value;
            break;
        case GEQ_STEREO:
            StereoGainArray.value[band] = value;
            break;
        default:
            break;
        }
    }
    return Redraw(_displayDirty);
}

// Serves changes that go into one fixed record with no further step. Handlers that carry an index,
// notify a page or redraw only under a condition are written out by hand.
#define MAINMODE_STORE_HANDLER(Handler, Type, Record)                                                                  \
    bool MainMode::Handler(Type value)                                                                                 \
    {                                                                                                                  \
        Write(Record, value);                                                                                          \
        return Redraw(_displayDirty);                                                                                  \
    }
// The type given here has to match the handler's declaration in MainMode, or the definition does
// not compile. The crossover recipe further down makes six handlers per band, so its four bands
// give 24; their names are pasted together, as in XOver_XoverSubGainChange, which writes SubGain.
MAINMODE_STORE_HANDLER(Fenrix_FenrixEnableChange, int, FenrixEnable)
MAINMODE_STORE_HANDLER(Fenrix_FenrixClearAllChange, int, FenrixClearAll)
MAINMODE_STORE_HANDLER(Fenrix_FenrixClearLiveChange, int, FenrixClearLive)
MAINMODE_STORE_HANDLER(Fenrix_FenrixModeChange, int, FenrixMode)
MAINMODE_STORE_HANDLER(Fenrix_FenrixTypeChange, int, FenrixType)
MAINMODE_STORE_HANDLER(Fenrix_FenrixFixedFiltersChange, unsigned int, FixedFilters)
MAINMODE_STORE_HANDLER(Fenrix_FenrixLiveLiftChange, int, LiveLift)
MAINMODE_STORE_HANDLER(Fenrix_FenrixLiftAfterChange, int, LiftAfter)
MAINMODE_STORE_HANDLER(Subharmonic_SubHEnableChange, int, SubharmonicsEnable)
MAINMODE_STORE_HANDLER(Subharmonic_SubHLevelChange, unsigned int, SubharmonicsLevel)
MAINMODE_STORE_HANDLER(Subharmonic_SubHLevel2436Change, unsigned int, SubharmonicsLevel2436)
MAINMODE_STORE_HANDLER(Subharmonic_SubHLevel3656Change, unsigned int, SubharmonicsLevel3656)
MAINMODE_STORE_HANDLER(Subharmonic_SubHSubSynthMeterChange, float, SubharmonicsSubSynthLevel)
MAINMODE_STORE_HANDLER(Subharmonic_SubHLowerBandMeterChange, float, SubharmonicsLowerBandLevel)
MAINMODE_STORE_HANDLER(Subharmonic_SubHUpperBandMeterChange, float, SubharmonicsUpperBandLevel)
#define MAINMODE_XOVER_HANDLERS(Band)                                                                                  \
    MAINMODE_STORE_HANDLER(XOver_Xover##Band##HighPassFreqChange, float, Band##HighPassFreq)                           \
    MAINMODE_STORE_HANDLER(XOver_Xover##Band##HighPassTypeChange, int, Band##HighPassType)                             \
    MAINMODE_STORE_HANDLER(XOver_Xover##Band##GainChange, float, Band##Gain)                                           \
    MAINMODE_STORE_HANDLER(XOver_Xover##Band##LowPassFreqChange, float, Band##LowPassFreq)                             \
    MAINMODE_STORE_HANDLER(XOver_Xover##Band##LowPassTypeChange, int, Band##LowPassType)                               \
    MAINMODE_STORE_HANDLER(XOver_Xover##Band##PolarityChange, int, Band##Polarity)
MAINMODE_XOVER_HANDLERS(Sub)
MAINMODE_XOVER_HANDLERS(Band1)
MAINMODE_XOVER_HANDLERS(Band2)
MAINMODE_XOVER_HANDLERS(Band3)
#undef MAINMODE_XOVER_HANDLERS
MAINMODE_STORE_HANDLER(Compressor_CompressorEnableChange, bool, CompressorEnable)
MAINMODE_STORE_HANDLER(Compressor_CompressorGlidekChange, unsigned int, Glidek)
MAINMODE_STORE_HANDLER(Compressor_CompressorThresholdChange, float, Threshold)
MAINMODE_STORE_HANDLER(Compressor_CompressorRatioChange, float, Ratio)
MAINMODE_STORE_HANDLER(Compressor_CompressorGainChange, float, CompGain)
MAINMODE_STORE_HANDLER(Delay_DelayEnableLowChange, int, DelayEnableLow)
MAINMODE_STORE_HANDLER(Delay_DelayEnableMidChange, int, DelayEnableMid)
MAINMODE_STORE_HANDLER(Delay_DelayEnableHighChange, int, DelayEnableHigh)
MAINMODE_STORE_HANDLER(Delay_DelayEnablePreChange, int, DelayEnablePre)
MAINMODE_STORE_HANDLER(Delay_DelayLengthLowChange, int, DelayLengthLow)
MAINMODE_STORE_HANDLER(Delay_DelayLengthMidChange, int, DelayLengthMid)
MAINMODE_STORE_HANDLER(Delay_DelayLengthHighChange, int, DelayLengthHigh)
MAINMODE_STORE_HANDLER(Delay_DelayLengthPreChange, int, DelayLengthPre)
MAINMODE_STORE_HANDLER(RTA_RtaRateChange, unsigned int, RtaRate)
MAINMODE_STORE_HANDLER(RTA_RtaGainChange, float, RtaGain)
MAINMODE_STORE_HANDLER(RTA_RtaGeneratorChange, unsigned int, RtaSignalGenerator)
MAINMODE_STORE_HANDLER(RTA_RtaAmplitudeChange, float, RtaSignalAmplitude)
#undef MAINMODE_STORE_HANDLER

namespace {

// A Fenrix filter array's element; the bindings send 0 .. 11 only.
template <class Array>
void StoreFilter(Array& array, unsigned int filter, float value)
{
    // The limit comes from the array type itself, so one template fits the frequency, Q and gain
    // arrays. The index is unsigned, which makes this single comparison enough: with a size of 12,
    // filter 11 is stored and 12 is dropped.
    if (filter < Array::Size)
        array.value[filter] = value;
}

} // namespace

// The redraw is requested even when the filter number was out of range and nothing was stored; the
// Q and gain handlers below act alike.
bool MainMode::Fenrix_FenrixFilterFreqChange(unsigned int filter, float value)
{
    StoreFilter(FilterFreqArray, filter, value);
    return Redraw(_displayDirty);
}
bool MainMode::Fenrix_FenrixFilterQChange(unsigned int filter, float value)
{
    StoreFilter(FilterQArray, filter, value);
    return Redraw(_displayDirty);
}
bool MainMode::Fenrix_FenrixFilterGainChange(unsigned int filter, float value)
{
    StoreFilter(FilterGainArray, filter, value);
    return Redraw(_displayDirty);
}

bool MainMode::Compressor_CompressorTypeChange(unsigned int value)
{
    // Stored before the event is sent, so that the rebuild finds the new type in the record and
    // not the old one.
    Write(CompType, value);
    // The compressor page rebuilds itself for the new type.
    _CompMenu.OnEvent(1, std::any(0));
    return Redraw(_displayDirty);
}

// The record is updated whether or not a redraw follows, so the page has the latest value when it
// is next drawn. Meters can change often, which is why this handler does not use the unconditional
// Redraw.
bool MainMode::Compressor_CompressorThresholdMeterChange(unsigned int value)
{
    Write(CompressorThresholdMeter, value);
    if (_compressorSubscribedToCompressor.load() != 0)
        _displayDirty = 1;
    return true;
}

bool MainMode::Compressor_CompressorGainReductionMeterChange(float value)
{
    Write(CompressorGainReductionMeter, value);
    if (_compressorSubscribedToCompressor.load() != 0)
        _displayDirty = 1;
    return true;
}

// Band order for the limiter handlers is Low, Mid, High. The enable, glidek and threshold changes
// redraw unconditionally, while the two meter handlers ask the subscribed flag first.
bool MainMode::Limiter_LimiterEnableChange(unsigned int band, bool value)
{
    WriteOneOf(band, value, LowLimiterEnable, MidLimiterEnable, HighLimiterEnable);
    return Redraw(_displayDirty);
}

bool MainMode::Limiter_LimiterGlidekChange(unsigned int band, unsigned int value)
{
    WriteOneOf(band, value, LowLimiterGlidek, MidLimiterGlidek, HighLimiterGlidek);
    return Redraw(_displayDirty);
}

bool MainMode::Limiter_LimiterThresholdChange(unsigned int band, float value)
{
    WriteOneOf(band, value, LowLimiterThreshold, MidLimiterThreshold, HighLimiterThreshold);
    return Redraw(_displayDirty);
}

bool MainMode::Limiter_LimiterThresholdMeterChange(unsigned int band, unsigned int value)
{
    WriteOneOf(band, value, LowLimiterThresholdMeter, MidLimiterThresholdMeter, HighLimiterThresholdMeter);
    // With the limiter closed the flag is 0 and the new state only goes into the record.
    if (_limiterSubscribedToLimiter.load() != 0)
        _displayDirty = 1;
    return true;
}

bool MainMode::Limiter_LimiterGainReductionMeterChange(unsigned int band, float value)
{
    WriteOneOf(band, value, LowLimiterGainReductionMeter, MidLimiterGainReductionMeter, HighLimiterGainReductionMeter);
    if (_limiterSubscribedToLimiter.load() != 0)
        _displayDirty = 1;
    return true;
}

// --- PEQ: the record of a block, band (1 .. 8, 0 block-wide) and kind --------------------

namespace {

// The constant true means that a table row matched; it lets the row macro below store and leave
// the function in one statement.
template <class Record, class V>
bool StorePeqValue(Record& record, V value)
{
    Write(record, value);
    return true;
}

// Becomes one test per table row, and the first row with this band number and kind takes the
// value. The tests are ordinary ifs, so the Write of every row is compiled for each value type
// used (int, unsigned int and float), even where that pairing does not occur at run time. A new
// record type must accept all three.
#define MAINMODE_PEQ_ROW(B, Name, Kind, Record, n)                                                                     \
    if (band == n && kind == PeqKind::Kind)                                                                            \
        return StorePeqValue(Name, value);
// Builds one lookup function per block from the block's parameter table. False means that no row
// has this band and kind, and then nothing was written.
#define MAINMODE_PEQ_BLOCK(B, index)                                                                                   \
    template <class V>                                                                                                 \
    bool StorePeq##B(unsigned int band, PeqKind kind, V value)                                                         \
    {                                                                                                                  \
        PEQ_MENU_BLOCK_PARAMS(MAINMODE_PEQ_ROW, B)                                                                     \
        return false;                                                                                                  \
    }
PEQ_MENU_BLOCKS(MAINMODE_PEQ_BLOCK)
#undef MAINMODE_PEQ_BLOCK
#undef MAINMODE_PEQ_ROW

// Blocks 0 Low, 1 Mid, 2 High, 3 Pre; anything else writes nothing.
template <class V>
void StorePeq(unsigned int block, unsigned int band, PeqKind kind, V value)
{
    // The lookup's result is dropped on purpose of the void return: a band or kind without a row
    // is ignored, just as an unknown block is.
    switch (block) {
#define MAINMODE_PEQ_CASE(B, index)                                                                                    \
    case index:                                                                                                        \
        StorePeq##B(band, kind, value);                                                                                \
        break;
        // The cases come from the same list that generated the lookup functions, so a block added
        // to the list gets both its function and its case. Two blocks with the same index would
        // not compile.
        PEQ_MENU_BLOCKS(MAINMODE_PEQ_CASE)
#undef MAINMODE_PEQ_CASE
    default:
        break;
    }
}

// A band index 0 .. 7 as the band number of the table; 8 or more names no band.
unsigned int PeqBand(unsigned int band) { return band < kPeqBandCount ? band + 1 : 0xffffffffu; }

} // namespace

// Band 0 is passed directly because enable and flatten belong to the whole block; PeqBand would
// turn index 0 into band 1. The bool becomes an int 1 or 0, so the lookup is not instantiated for
// bool as well.
bool MainMode::PEQ_PeqEnableChange(unsigned int block, bool value)
{
    StorePeq(block, 0, PeqKind::Enable, value ? 1 : 0);
    return Redraw(_displayDirty);
}
bool MainMode::PEQ_PeqFlattenChange(unsigned int block, unsigned int value)
{
    StorePeq(block, 0, PeqKind::Flatten, value);
    return Redraw(_displayDirty);
}
bool MainMode::PEQ_PeqTypeChange(unsigned int block, unsigned int band, unsigned int value)
{
    // Index 0 becomes band 1 and index 7 becomes band 8. Index 8 becomes 0xffffffff, which matches
    // no row and so cannot hit the block-wide band 0 by mistake. The store comes before the event
    // so that the page rebuilds from the new type.
    StorePeq(block, PeqBand(band), PeqKind::Type, value);
    // Also for a block or band out of range: the band page rebuilds its rows
    // (Q or slope) for the types it shows.
    _PEQMenu.OnEvent(0, std::any(0));
    return Redraw(_displayDirty);
}
// Frequency, gain, Q and slope need only the store and a redraw, because unlike a type change they
// do not alter which rows the band page shows.
bool MainMode::PEQ_PeqFrequencyChange(unsigned int block, unsigned int band, float value)
{
    StorePeq(block, PeqBand(band), PeqKind::Freq, value);
    return Redraw(_displayDirty);
}
bool MainMode::PEQ_PeqGainChange(unsigned int block, unsigned int band, float value)
{
    StorePeq(block, PeqBand(band), PeqKind::Gain, value);
    return Redraw(_displayDirty);
}
bool MainMode::PEQ_PeqQChange(unsigned int block, unsigned int band, float value)
{
    StorePeq(block, PeqBand(band), PeqKind::Q, value);
    return Redraw(_displayDirty);
}
bool MainMode::PEQ_PeqSlopeChange(unsigned int block, unsigned int band, unsigned int value)
{
    StorePeq(block, PeqBand(band), PeqKind::Slope, value);
    return Redraw(_displayDirty);
}

// --- RTA analyser ---------------------------------------------------------------------

bool MainMode::RTA_RtaMeterChange(unsigned int band, float value)
{
    // The graph takes a signed band, so a number above the int range is held at 0x7fffffff.
    // Without that, 0xffffffff would turn into -1 in the cast; this way it stays a large positive
    // band.
    _RTAGraph.Rta_SetRtaValue(static_cast<int>(band > 0x7fffffffu ? 0x7fffffffu : band), value);
    if (_rtaSubscribedToRTA.load() != 0)
        _displayDirty = 1;
    return true;
}

// The array must hold at least RtaGraph::kBands values, since that many are read without a length
// to check against. A null pointer leaves the graph as it is and still returns true.
bool MainMode::RTA_AllRtaMetersChange(const float* levels)
{
    // The RTA screen redraws on every cycle anyway.
    if (levels != nullptr)
        for (int band = 0; band < RtaGraph::kBands; ++band)
            _RTAGraph.Rta_SetRtaValue(band, levels[band]);
    return true;
}
