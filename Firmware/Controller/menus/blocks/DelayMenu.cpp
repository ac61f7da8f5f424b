#include "menus/blocks/DelayMenu.h"

#include <functional>
#include <mutex>
#include <string>

#include "menus/blocks/DelayEditor.h"
#include "menus/blocks/DelayMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

namespace {

sMenuItem DelayItem(const char* text, const char* title, void** list, int band)
{
    const std::string itemText = text;
    return sMenuItem{[itemText] { return itemText; },
                     std::bind(EditorNew6<DelayEditor, char const*, void**, int, int, bool>, std::placeholders::_1,
                               title, list, static_cast<int>(kDelayRows), band, false)};
}

sMenuItem DelayRootItem(const char* text, sMenuItem* items, int count)
{
    const std::string itemText = text;
    return sMenuItem{[itemText] { return itemText; },
                     std::bind(EditorNew6<GenericMenuEditorDrawChild, char const*, sMenuItem*, int, int, int>,
                               std::placeholders::_1, "", items, count, 3, 8)};
}

// The mode's change handlers of each delay's switch and length, in the
// order of kDelayChannels.
struct DelayChannelHandlers {
    bool (IModeEventHandler::*enable)(int);
    bool (IModeEventHandler::*length)(int);
};
const DelayChannelHandlers kDelayHandlers[kDelayChannelCount] = {
    {&IModeEventHandler::OnDelayEnableLowChange, &IModeEventHandler::OnDelayLengthLowChange},
    {&IModeEventHandler::OnDelayEnableMidChange, &IModeEventHandler::OnDelayLengthMidChange},
    {&IModeEventHandler::OnDelayEnableHighChange, &IModeEventHandler::OnDelayLengthHighChange},
    {&IModeEventHandler::OnDelayEnablePreChange, &IModeEventHandler::OnDelayLengthPreChange},
};

template <class Record, class T> void FillDelayRecord(Record& record, T max, const char* label, const char* format)
{
    record.value = T{};
    record.defaultValue = T{};
    record.max = max;
    record.min = T{};
    record.step = static_cast<T>(1);
    record.label = label;
    record.format = format;
}

} // namespace

// The delay items, then the lists (copies, so after them), then the roots.
sMenuItem MenuLowDelay = DelayItem("LOW OUTPUT DELAY MENU", "LOW", MenuLowDelayParamList, 0);
sMenuItem MenuMidDelay = DelayItem("MID OUTPUT DELAY MENU", "MID", MenuMidDelayParamList, 1);
sMenuItem MenuHighDelay = DelayItem("HIGH OUTPUT DELAY MENU", "HIGH", MenuHighDelayParamList, 2);
sMenuItem MenuPreDelay = DelayItem("INPUT DELAY MENU", "INPUT", MenuPreDelayParamList, 3);

sMenuItem MenuDelayHMLItems[4] = {MenuPreDelay, MenuHighDelay, MenuMidDelay, MenuLowDelay};
sMenuItem MenuDelayHML = DelayRootItem("2x5,2x6 MENU", MenuDelayHMLItems, 4);
sMenuItem MenuDelayHLItems[3] = {MenuPreDelay, MenuHighDelay, MenuLowDelay};
sMenuItem MenuDelayHL = DelayRootItem("2x3,2x4 MENU", MenuDelayHLItems, 3);
sMenuItem MenuDelayHItems[2] = {MenuPreDelay, MenuHighDelay};
sMenuItem MenuDelayH = DelayRootItem("", MenuDelayHItems, 2);

CDelayMenu _DelayMenu;

sMenuItem* DelayMenu::GetRootMenu()
{
    switch (static_cast<int>(DelayMenuConfig.value)) {
    case 0: return &MenuDelayHML;
    case 1: return &MenuDelayHL;
    default: return &MenuDelayH;
    }
}

void DelayMenu::MapCrossoverConfig()
{
    static const int kDelayConfigOfLayout[] = {2, 1, 1, 0, 0};
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    const unsigned int layout = CrossoverConfig.value;
    if (layout > 4)
        return;
    DelayMenuConfig.SetValue(static_cast<eDelayMenuConfig>(kDelayConfigOfLayout[layout]), Junctra::SV_ASPECT_UNITS);
}

sMenuItem* CDelayMenu::GetRootMenu() { return DelayMenu::GetRootMenu(); }

void CDelayMenu::initialize(IModeEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    modeHandler = handler;
    for (DelayChannel const& channel : kDelayChannels)
        FillDelayRecord(*channel.enable, 1, "DELAY", "%s");
    for (DelayChannel const& channel : kDelayChannels)
        FillDelayRecord(*channel.length, channel.maxLength, "LENGTH", "%s");
    FillDelayRecord(DelayMenuConfig, static_cast<eDelayMenuConfig>(2), "MenuConfig", "%d");
    // DelayMenuConfig is 0 now: all four delays, until reconfig puts the
    // configured root in place.
    BuildRootPage();
}

void CDelayMenu::reconfig(IModeEventHandler*)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Every delay in every layout: one the chain lacks reads 0 until a later
    // reconfig finds it. The handler is looked up at each report, so a
    // report before initialize has nobody to go to and is dropped.
    const auto to = [this](bool (IModeEventHandler::*change)(int)) {
        return std::function<bool(int)>(
            [this, change](int v) { return modeHandler != nullptr && (modeHandler->*change)(v); });
    };
    for (unsigned int c = 0; c < kDelayChannelCount; ++c)
        kDelayChannels[c].enable->proxy.create("Preset", kDelayChannels[c].object, "Delay", false,
                                               to(kDelayHandlers[c].enable), Junctra::SV_ASPECT_UNITS);
    for (unsigned int c = 0; c < kDelayChannelCount; ++c) {
        CSVParam<int>& length = kDelayChannels[c].length->proxy;
        length.create("Preset", kDelayChannels[c].object, "Amount", false, to(kDelayHandlers[c].length),
                      Junctra::SV_ASPECT_UNITS);
        // The pages' graph places each output's speaker by its length in
        // percent of the range; the proxy's own callback ignores that aspect.
        if (c != kPreDelay && length.registration.getSV() != nullptr)
            length.registration.subscribe(Junctra::SV_ASPECT_NORMALISED);
    }
    BuildRootPage();
}

void CDelayMenu::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The proxies' held values, never waited for; nothing yet reads 0.
    for (DelayChannel const& channel : kDelayChannels)
        channel.enable->value = channel.enable->GetValue();
    for (DelayChannel const& channel : kDelayChannels)
        channel.length->value = channel.length->GetValue();
    ActivateAndDrawTop();
}
