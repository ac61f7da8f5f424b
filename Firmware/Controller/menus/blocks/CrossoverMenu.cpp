/*
 * Builds the crossover menu's pages and band lists, and ties their records to the model and to the
 * mode's change handlers. The global items hold only factories; a page is made when its item's
 * factory is called with a host. At run time initialize comes first, as it stores the handler and
 * fills the limits; MapCrossoverConfig then picks the layout, and reconfig binds the proxies and
 * rebuilds the stack for it. OnEntry copies the proxies' values into the records before drawing.
 * These four take the same state mutex, and the tables indexed by section share the order of
 * kCrossoverSections.
 */
#include "menus/blocks/CrossoverMenu.h"

#include <exception>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>

#include "menus/blocks/CrossoverEditor.h"
#include "menus/blocks/CrossoverMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

namespace {

// The bound factory keeps title and list as bare pointers, so both must outlive the item, while
// text is copied into the lambda. The placeholder is the editor host, which is supplied when the
// page is opened.
sMenuItem CrossoverBandItem(const char* text, const char* title, void** list, int graphBand)
{
    const std::string itemText = text;
    return sMenuItem{[itemText] { return itemText; },
                     std::bind(EditorNew6<CrossoverEditor, char const*, void**, int, int, bool>, std::placeholders::_1,
                               title, list, static_cast<int>(kCrossoverRows), graphBand, false)};
}

// Binds the address of the items array, not its contents, so the array must live as long as the
// item and count must not exceed its length.
sMenuItem CrossoverRootItem(const char* text, sMenuItem* items, int count)
{
    const std::string itemText = text;
    return sMenuItem{[itemText] { return itemText; },
                     std::bind(EditorNew6<GenericMenuEditorDrawChild, char const*, sMenuItem*, int, int, int>,
                               std::placeholders::_1, "", items, count, 3, 8)};
}

// The mode's change handler of each value of a section, in row order.
struct CrossoverSectionHandlers {
    // The float and int signatures let the compiler catch a corner swapped with a type, but not
    // two handlers of the same signature: high-pass and low-pass exchanged would still compile and
    // report to the wrong handler.
    bool (IModeEventHandler::*highPassFreq)(float);
    bool (IModeEventHandler::*highPassType)(int);
    bool (IModeEventHandler::*gain)(float);
    bool (IModeEventHandler::*lowPassFreq)(float);
    bool (IModeEventHandler::*lowPassType)(int);
    bool (IModeEventHandler::*polarity)(int);
};

// Sub, Band3, Band2, Band1, as kCrossoverSections.
const CrossoverSectionHandlers kCrossoverHandlers[kCrossoverSectionCount] = {
    {&IModeEventHandler::OnXoverSubHighPassFreqChange, &IModeEventHandler::OnXoverSubHighPassTypeChange,
     &IModeEventHandler::OnXoverSubGainChange, &IModeEventHandler::OnXoverSubLowPassFreqChange,
     &IModeEventHandler::OnXoverSubLowPassTypeChange, &IModeEventHandler::OnXoverSubPolarityChange},
    {&IModeEventHandler::OnXoverBand3HighPassFreqChange, &IModeEventHandler::OnXoverBand3HighPassTypeChange,
     &IModeEventHandler::OnXoverBand3GainChange, &IModeEventHandler::OnXoverBand3LowPassFreqChange,
     &IModeEventHandler::OnXoverBand3LowPassTypeChange, &IModeEventHandler::OnXoverBand3PolarityChange},
    {&IModeEventHandler::OnXoverBand2HighPassFreqChange, &IModeEventHandler::OnXoverBand2HighPassTypeChange,
     &IModeEventHandler::OnXoverBand2GainChange, &IModeEventHandler::OnXoverBand2LowPassFreqChange,
     &IModeEventHandler::OnXoverBand2LowPassTypeChange, &IModeEventHandler::OnXoverBand2PolarityChange},
    {&IModeEventHandler::OnXoverBand1HighPassFreqChange, &IModeEventHandler::OnXoverBand1HighPassTypeChange,
     &IModeEventHandler::OnXoverBand1GainChange, &IModeEventHandler::OnXoverBand1LowPassFreqChange,
     &IModeEventHandler::OnXoverBand1LowPassTypeChange, &IModeEventHandler::OnXoverBand1PolarityChange},
};

// The corners a section starts from: the high band spans the top of the
// range, the others sit at its bottom.
struct CrossoverSectionCorners {
    // Starting values only; the limits are 20 to 20000 for every section. Band1, at index 3,
    // starts at 2400 and 20000, so its low-pass begins at the upper limit.
    float highPass;
    float lowPass;
};
const CrossoverSectionCorners kCrossoverCorners[kCrossoverSectionCount] = {
    {20.0f, 160.0f}, {20.0f, 160.0f}, {20.0f, 160.0f}, {2400.0f, 20000.0f}};

// T is deduced from start, max, min and step together, so all four must have exactly the same
// type; that is why callers write 20.0f or CrossoverIndex<Type>(11) and not plain integers. Note
// the order: max comes before min.
template <class Record, class T>
void FillCrossoverRecord(Record& record, T start, T max, T min, T step, const char* label, const char* format)
{
    record.value = start;
    record.defaultValue = start;
    record.max = max;
    record.min = min;
    record.step = step;
    record.label = label;
    record.format = format;
}

// The index enums have no enumerators but a fixed int base, so any int converts to a valid value
// of them.
template <class E> E CrossoverIndex(int v) { return static_cast<E>(v); }

} // namespace

// The band items, then the lists (copies, so after them), then the roots.
sMenuItem MenuMonoSub = CrossoverBandItem("MONO SUB MENU", "SUB", MenuMonoSubParamList, 2);
sMenuItem MenuLowBand3 = CrossoverBandItem("LOW BAND MENU", "LOW", MenuLowBand3ParamList, 2);
sMenuItem MenuLowBand2 = CrossoverBandItem("LOW BAND MENU", "LOW", MenuLowBand2ParamList, 2);
sMenuItem MenuMidBand = CrossoverBandItem("MID BAND MENU", "MID", MenuMidBandParamList, 1);
sMenuItem MenuHighBand = CrossoverBandItem("HIGH BAND MENU", "HIGH", MenuHighBandParamList, 0);

// The elements are copies taken here, so a later change to MenuHighBand would not reach the lists.
// With three bands the low page is band 3, because band 2 serves as the mid.
sMenuItem MenuCrossoverHMLItems[3] = {MenuHighBand, MenuMidBand, MenuLowBand3};
sMenuItem MenuCrossoverHML = CrossoverRootItem("2x6 MENU", MenuCrossoverHMLItems, 3);
sMenuItem MenuCrossoverHMSItems[3] = {MenuHighBand, MenuMidBand, MenuMonoSub};
sMenuItem MenuCrossoverHMS = CrossoverRootItem("2x5 MENU", MenuCrossoverHMSItems, 3);
// With two bands the low page is band 2, the same section that the three-band lists show as mid.
sMenuItem MenuCrossoverHLItems[2] = {MenuHighBand, MenuLowBand2};
sMenuItem MenuCrossoverHL = CrossoverRootItem("2x4 MENU", MenuCrossoverHLItems, 2);
sMenuItem MenuCrossoverHSItems[2] = {MenuHighBand, MenuMonoSub};
sMenuItem MenuCrossoverHS = CrossoverRootItem("2x3 MENU", MenuCrossoverHSItems, 2);

CCrossoverMenu _CrossoverMenu;

sMenuItem* CrossoverMenu::GetRootMenu()
{
    // The default also covers 4, the one-band layout, so the result is never null.
    switch (static_cast<int>(CrossoverMenuConfig.value)) {
    case 0: return &MenuCrossoverHML;
    case 1: return &MenuCrossoverHMS;
    case 2: return &MenuCrossoverHL;
    case 3: return &MenuCrossoverHS;
    default: return &MenuHighBand;
    }
}

void CrossoverMenu::MapCrossoverConfig()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Unsigned, so a negative value wraps to a large one and the single test below rejects it too.
    const unsigned int layout = CrossoverConfig.value;
    if (layout > 4)
        return;
    // The two numberings run in opposite directions: 4 ("2X6") gives 0, the "2x6 MENU" list, and 0
    // ("2X2") gives 4, the high band alone. Only the number changes here; the stack follows at the
    // next reconfig. Mapping before initialize would be lost, as initialize sets the configuration
    // back to 0.
    CrossoverMenuConfig.SetValue(static_cast<eCrossoverMenuConfig>(4 - static_cast<int>(layout)),
                                 Junctra::SV_ASPECT_UNITS);
}

sMenuItem* CCrossoverMenu::GetRootMenu() { return CrossoverMenu::GetRootMenu(); }

void CCrossoverMenu::initialize(IModeEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The callbacks made in reconfig read this member at each report, so a handler stored here
    // reaches them without binding again.
    modeHandler = handler;
    using Type = eCrossoverFilterType;
    using Polarity = eCrossoverPolarity;
    for (unsigned int s = 0; s < kCrossoverSectionCount; ++s) {
        CrossoverSection const& section = kCrossoverSections[s];
        CrossoverSectionCorners const& corners = kCrossoverCorners[s];
        FillCrossoverRecord(*section.highPassFreq, corners.highPass, 20000.0f, 20.0f, 1.0f, "HP FREQUENCY", "%s");
        // Twelve filter types, 0 to 11, one index per step; the low-pass type below has the same
        // limits.
        FillCrossoverRecord(*section.highPassType, CrossoverIndex<Type>(0), CrossoverIndex<Type>(11),
                            CrossoverIndex<Type>(0), CrossoverIndex<Type>(1), "HP TYPE", "%s");
        FillCrossoverRecord(*section.gain, 0.0f, 20.0f, -60.0f, 1.0f, "GAIN", "%0.1f");
        FillCrossoverRecord(*section.lowPassFreq, corners.lowPass, 20000.0f, 20.0f, 1.0f, "LP FREQUENCY", "%s");
        FillCrossoverRecord(*section.lowPassType, CrossoverIndex<Type>(0), CrossoverIndex<Type>(11),
                            CrossoverIndex<Type>(0), CrossoverIndex<Type>(1), "LP TYPE", "%s");
        FillCrossoverRecord(*section.polarity, CrossoverIndex<Polarity>(0), CrossoverIndex<Polarity>(1),
                            CrossoverIndex<Polarity>(0), CrossoverIndex<Polarity>(1), "POLARITY", "%s");
    }
    using Config = eCrossoverMenuConfig;
    // This record has no proxy and no section. Its limits of 0 to 4 match the five roots that
    // GetRootMenu can return.
    FillCrossoverRecord(CrossoverMenuConfig, CrossoverIndex<Config>(0), CrossoverIndex<Config>(4),
                        CrossoverIndex<Config>(0), CrossoverIndex<Config>(1), "MenuConfig", "%d");
    // CrossoverMenuConfig is 0 now: the three-band list, until reconfig puts
    // the configured root in place.
    BuildRootPage();
}

// The parameter is ignored: reports go to the handler that initialize stored.
void CCrossoverMenu::reconfig(IModeEventHandler*)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Every section in every layout: a section the chain lacks reads 0 until
    // a later reconfig finds it. The handler is looked up at each report, so
    // a report before initialize has nobody to go to and is dropped. The
    // filter types and polarity arrive as the proxy's unsigned index and
    // reach the handler as int.
    const auto onFloat = [this](bool (IModeEventHandler::*change)(float)) {
        // change is captured by value because the function outlives this call. With no handler the
        // && stops before the member call and the report returns false.
        return std::function<bool(float)>(
            [this, change](float v) { return modeHandler != nullptr && (modeHandler->*change)(v); });
    };
    const auto onIndex = [this](bool (IModeEventHandler::*change)(int)) {
        return std::function<bool(unsigned int)>([this, change](unsigned int v) {
            return modeHandler != nullptr && (modeHandler->*change)(static_cast<int>(v));
        });
    };
    for (unsigned int s = 0; s < kCrossoverSectionCount; ++s) {
        CrossoverSection const& section = kCrossoverSections[s];
        CrossoverSectionHandlers const& handlers = kCrossoverHandlers[s];
        // Each model name is the prefix plus a suffix: for the first section "MonoSub_" and
        // "HPFrequency" give "MonoSub_HPFrequency".
        const std::string prefix = section.prefix;
        const auto own = Junctra::SV_ASPECT_UNITS;
        section.highPassFreq->proxy.create("Preset", "Crossover", prefix + "HPFrequency", false,
                                           onFloat(handlers.highPassFreq), own);
        section.highPassType->proxy.create("Preset", "Crossover", prefix + "HPType", false,
                                           onIndex(handlers.highPassType), own);
        section.gain->proxy.create("Preset", "Crossover", prefix + "Gain", false, onFloat(handlers.gain), own);
        section.lowPassFreq->proxy.create("Preset", "Crossover", prefix + "LPFrequency", false,
                                          onFloat(handlers.lowPassFreq), own);
        section.lowPassType->proxy.create("Preset", "Crossover", prefix + "LPType", false,
                                          onIndex(handlers.lowPassType), own);
        section.polarity->proxy.create("Preset", "Crossover", prefix + "Polarity", false, onIndex(handlers.polarity),
                                       own);
    }
    BuildRootPage();
}

void CCrossoverMenu::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The proxies' held values as they are (the model limits them), never
    // waited for; nothing yet reads 0. The configuration is the mode's.
    for (CrossoverSection const& section : kCrossoverSections) {
        // Assigns the field directly and not through SetValue, since this is a refresh from the
        // model and not an edit.
        section.highPassFreq->value = section.highPassFreq->GetValue();
        section.highPassType->value = section.highPassType->GetValue();
        section.gain->value = section.gain->GetValue();
        section.lowPassFreq->value = section.lowPassFreq->GetValue();
        section.lowPassType->value = section.lowPassType->GetValue();
        section.polarity->value = section.polarity->GetValue();
    }
    // Last, so that the page is drawn from the values just copied.
    ActivateAndDrawTop();
}
