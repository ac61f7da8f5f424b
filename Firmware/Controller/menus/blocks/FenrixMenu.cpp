/*
 * Prepares the feedback suppressor's records, ties them to the model and puts the page on screen.
 * initialize stores the handler and gives the records their labels and limits before the page is
 * built. reconfig connects the proxies, whose reports go to that stored handler. OnEntry copies
 * the proxies' held values into the records and then draws. Each of the three holds the state
 * mutex throughout.
 */
#include "menus/blocks/FenrixMenu.h"

#include <functional>
#include <mutex>
#include <string>

#include "menus/blocks/FenrixEditor.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

namespace {

template <class Record, class T>
void FillFenrixRecord(Record& record, T start, T max, T min, T step, const char* label, const char* format)
{
    // Mind the argument order, max before min: LiftAfter's 5, 3600, 5, 1 means start 5, range 5 to
    // 3600, step 1. The fields are written directly, so start is not checked against the limits.
    record.value = start;
    record.defaultValue = start;
    record.max = max;
    record.min = min;
    record.step = step;
    record.label = label;
    record.format = format;
}

template <class E> void FillFenrixEnum(CFenrixMenuParam<E>& record, int start, int max, int min, const char* label)
{
    // T must be deduced as one type from all four numbers, so each int is cast to E, the step
    // included.
    FillFenrixRecord(record, static_cast<E>(start), static_cast<E>(max), static_cast<E>(min), static_cast<E>(1), label,
                     "%s");
}

// Each filter's value comes from the model alone: a range of 0 to 0.
void FillFenrixFilters(FenrixFilterArrayRecord& filters)
{
    filters.defaultValue = 0.0f;
    filters.max = 0.0f;
    filters.min = 0.0f;
    filters.step = 1.0f;
    for (unsigned int i = 0; i < kFenrixFilters; ++i) {
        filters.value[i] = filters.defaultValue;
        filters.label[i].clear();
    }
    filters.format = "%s";
}

using Handler = IModeEventHandler;

// Binds a scalar to its state variable, reporting to the host's handler in
// the handler's own type.
template <class P, class V>
void BindFenrixScalar(BlockMenuHost const& host, CSVParam<P>& proxy, const char* sv, bool (Handler::*method)(V))
{
    // The callback keeps a reference to host, so the host must outlive the binding; here it is the
    // global menu object.
    proxy.create(
        "Preset", "Fenrix", sv, false,
        [&host, method](P v) {
            Handler* handler = host.ModeHandler();
            return handler != nullptr && (handler->*method)(static_cast<V>(v));
        },
        Junctra::SV_ASPECT_UNITS);
}

} // namespace

// Only the list's address is stored, so this item can be built before the records in the other
// source file are constructed. The placeholder takes the editor host when the page is opened.
sMenuItem MenuFenrix{[] { return std::string("FENRIX MENU"); },
                     std::bind(EditorNew4<FenrixEditor, void**, int, bool>, std::placeholders::_1, MenuFenrixParamList,
                               static_cast<int>(kFenrixRows), false)};

CFenrixMenu _FenrixMenu;

sMenuItem* FenrixMenu::GetRootMenu() { return &MenuFenrix; }

sMenuItem* CFenrixMenu::GetRootMenu() { return FenrixMenu::GetRootMenu(); }

void CFenrixMenu::initialize(IModeEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    modeHandler = handler;
    FillFenrixRecord(FenrixEnable, 0, 1, 0, 1, "FENRIX", "%s");
    FillFenrixEnum(ClearMode, CLEAR_LIVE_ONLY, CLEAR_ALL, CLEAR_NONE, "CLEAR MODE");
    // The range is 0 to 0 because this row is only pressed: EditEntry ignores it and SELECT runs
    // DoFilterClear.
    FillFenrixRecord(FenrixClear, 0, 0, 0, 1, "CLEAR (PRESS SELECT)", "%s");
    FillFenrixEnum(FenrixMode, 0, 1, 0, "MODE");
    FillFenrixEnum(FenrixType, FENRIX_SPEECH, FENRIX_MUSIC, FENRIX_SPEECH, "TYPE");
    FillFenrixRecord(FixedFilters, 0, 12, 0, 1, "FIXED FILTERS", "%d");
    FillFenrixRecord(LiveLift, 0, 1, 0, 1, "LIVE LIFT", "%s");
    FillFenrixRecord(LiftAfter, 5, 3600, 5, 1, "LIFT AFTER", "%d");
    // Counts from 1 for the display; DrawGraph subtracts 1, so 12 marks the graph's band 11.
    FillFenrixRecord(SelectedBand, 1, 12, 1, 1, "SELECTED FILTER", "%d");
    FillFenrixFilters(FilterFreqArray);
    FillFenrixFilters(FilterQArray);
    FillFenrixFilters(FilterGainArray);
    FillFenrixRecord(FenrixClearAll, 0, 1, 0, 1, "", "%s");
    FillFenrixRecord(FenrixClearLive, 0, 1, 0, 1, "", "%s");
    BuildRootPage();
}

// The argument is unused: reports go to the handler stored by initialize. The page is not rebuilt,
// as GetRootMenu has one answer whatever the configuration.
void CFenrixMenu::reconfig(IModeEventHandler*)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The handler is looked up at each report: a report before initialize
    // has nobody to go to and is dropped.
    auto scalar = [this](auto& proxy, const char* sv, auto method) { BindFenrixScalar(*this, proxy, sv, method); };
    auto filters = [this](FenrixFilterProxies& proxies, const char* quantity,
                          bool (Handler::*method)(unsigned int, float)) {
        // Each callback captures its own copy of i, so a report from the fourth proxy passes 3 to
        // the handler; a captured reference would dangle after the loop.
        for (unsigned int i = 0; i < kFenrixFilters; ++i) {
            proxies[i].create(
                "Preset", "Fenrix", FenrixBandName(i, quantity), false,
                [this, method, i](float v) { return ModeHandler() != nullptr && (ModeHandler()->*method)(i, v); },
                Junctra::SV_ASPECT_UNITS);
        }
    };
    // ClearMode, FenrixClear and SelectedBand are not bound here, as they belong to the panel and
    // not to the model.
    scalar(svFenrixEnable, "Fenrix", &Handler::OnFenrixEnableChange);
    scalar(svFenrixMode, "FilterMode", &Handler::OnFenrixModeChange);
    scalar(svFenrixType, "ContentMode", &Handler::OnFenrixTypeChange);
    scalar(svFixedFilters, "MaxFixedFilters", &Handler::OnFenrixFixedFiltersChange);
    scalar(svLiveLift, "LiveLiftEnable", &Handler::OnFenrixLiveLiftChange);
    scalar(svLiftAfter, "LiftTime", &Handler::OnFenrixLiftAfterChange);
    filters(svFilterFreqArray, "Frequency", &Handler::OnFenrixFilterFreqChange);
    filters(svFilterQArray, "Q", &Handler::OnFenrixFilterQChange);
    filters(svFilterGainArray, "Gain", &Handler::OnFenrixFilterGainChange);
    scalar(svFenrixClearAll, "ClearAll", &Handler::OnFenrixClearAllChange);
    scalar(svFenrixClearLive, "ClearLive", &Handler::OnFenrixClearLiveChange);
}

void CFenrixMenu::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The proxies' held values, never waited for; nothing yet reads 0.
    // Clear mode, the clear row and the selected filter are left alone.
    FenrixEnable.value = FenrixEnable.GetValue();
    FenrixMode.value = FenrixMode.GetValue();
    FenrixType.value = FenrixType.GetValue();
    FixedFilters.value = FixedFilters.GetValue();
    LiveLift.value = LiveLift.GetValue();
    LiftAfter.value = LiftAfter.GetValue();
    // The casts give the three pointers one common type, which a braced list in a range-for needs.
    for (FenrixFilterArrayRecord* filters :
         {static_cast<FenrixFilterArrayRecord*>(&FilterFreqArray), static_cast<FenrixFilterArrayRecord*>(&FilterQArray),
          static_cast<FenrixFilterArrayRecord*>(&FilterGainArray)}) {
        // Written past the record's 0-to-0 range: these are the model's.
        for (unsigned int i = 0; i < kFenrixFilters; ++i)
            filters->value[i] = filters->GetValue(i);
    }
    FenrixClearAll.value = FenrixClearAll.GetValue();
    FenrixClearLive.value = FenrixClearLive.GetValue();
    // Comes last so that the page draws the values just copied.
    ActivateAndDrawTop();
}
