/*
 * Fills the subharmonic records, ties their proxies to the model and puts the page on show.
 * Filling, binding, copying and releasing each run under the state mutex, so they cannot
 * interleave across threads. Reports from a proxy take the other direction: the callback made in
 * BindSubH passes them to the handler that initialize stored.
 */
#include "menus/blocks/SubHMenu.h"

#include <functional>
#include <mutex>
#include <string>

#include "menus/blocks/SubHEditor.h"
#include "menus/blocks/SubHMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

namespace {

using Handler = IModeEventHandler;

// T is deduced from four numbers at once, so int and float literals cannot be mixed in one call.
// The start value doubles as the default.
template <class Record, class T>
void FillSubHRecord(Record& record, T start, T max, T min, T step, const char* label, const char* format)
{
    record.value = start;
    record.defaultValue = start;
    record.max = max;
    record.min = min;
    record.step = step;
    record.label = label;
    record.format = format;
}

// Binds a record's proxy to its state variable, reporting to the host's
// handler in the handler's own type. A meter subscribes to its value only.
template <class P, class V>
void BindSubH(BlockMenuHost const& host, CSVParam<P>& proxy, const char* sv, bool meter, bool (Handler::*method)(V))
{
    // The callback keeps host by reference, so host must outlive the binding.
    proxy.create(
        "Preset", "SubharmonicSynth", sv, meter,
        [&host, method](P v) {
            // Without a handler the callback answers false; otherwise the value is cast from the
            // proxy's type to the handler's, and the handler's own answer is returned.
            Handler* handler = host.ModeHandler();
            return handler != nullptr && (handler->*method)(static_cast<V>(v));
        },
        Junctra::SV_ASPECT_UNITS);
}

} // namespace

// The bind keeps the list's address, not its entries, so this item can be constructed before the
// list's records are. The last argument is withDone, which SubHEditor ignores.
sMenuItem MenuSubH{[] { return std::string("SUBHARMONIC SYNTH MENU"); },
                   std::bind(EditorNew4<SubHEditor, void**, int, bool>, std::placeholders::_1, MenuSubHParamList,
                             static_cast<int>(kSubHRows), false)};

CSubHMenu _SubHMenu;

sMenuItem* SubHMenu::GetRootMenu() { return &MenuSubH; }

sMenuItem* CSubHMenu::GetRootMenu() { return SubHMenu::GetRootMenu(); }

void CSubHMenu::initialize(IModeEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    modeHandler = handler;
    FillSubHRecord(SubharmonicsEnable, 0, 1, 0, 1, "SUBHARMONIC SYNTH", "%s");
    FillSubHRecord(SubharmonicsLevel, 0, 100, 0, 1, "SUBHARMONICS", "%d%%");
    FillSubHRecord(SubharmonicsLevel2436, 0, 100, 0, 1, "24-36 HZ LEVEL", "%d%%");
    FillSubHRecord(SubharmonicsLevel3656, 0, 100, 0, 1, "36-56 HZ LEVEL", "%d%%");
    FillSubHRecord(SubharmonicsSubSynthLevel, -120.0f, 0.0f, -120.0f, 1.0f, "SubSynthLevel", "%0.1f");
    FillSubHRecord(SubharmonicsLowerBandLevel, -120.0f, 0.0f, -120.0f, 1.0f, "LowerBandLevel", "%0.1f");
    FillSubHRecord(SubharmonicsUpperBandLevel, -120.0f, 0.0f, -120.0f, 1.0f, "UpperBandLevel", "%0.1f");
    // Built last, so that the page finds labels and limits already filled.
    BuildRootPage();
}

// The argument is ignored: reports go to the handler that initialize stored.
void CSubHMenu::reconfig(IModeEventHandler*)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The handler is looked up at each report: a report before initialize
    // has nobody to go to and is dropped.
    BindSubH(*this, svSubharmonicsEnable, "SubharmonicSynth", false, &Handler::OnSubHEnableChange);
    BindSubH(*this, svSubharmonicsLevel, "Subharmonics", false, &Handler::OnSubHLevelChange);
    BindSubH(*this, svSubharmonicsLevel2436, "Synthesis Level 24-36Hz", false, &Handler::OnSubHLevel2436Change);
    BindSubH(*this, svSubharmonicsLevel3656, "Synthesis Level 36-56Hz", false, &Handler::OnSubHLevel3656Change);
}

void CSubHMenu::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The settings' held values, never waited for; nothing yet reads 0.
    SubharmonicsEnable.value = SubharmonicsEnable.GetValue();
    SubharmonicsLevel.value = SubharmonicsLevel.GetValue();
    SubharmonicsLevel2436.value = SubharmonicsLevel2436.GetValue();
    SubharmonicsLevel3656.value = SubharmonicsLevel3656.GetValue();
    // Each meter is bound before it is read, since an unbound one gives 0, which the page shows as
    // full scale.
    BindSubH(*this, svSubharmonicsSubSynthLevel, "SubSynthLevel", true, &Handler::OnSubHSubSynthMeterChange);
    SubharmonicsSubSynthLevel.value = SubharmonicsSubSynthLevel.GetValue();
    BindSubH(*this, svSubharmonicsLowerBandLevel, "LowerBandLevel", true, &Handler::OnSubHLowerBandMeterChange);
    SubharmonicsLowerBandLevel.value = SubharmonicsLowerBandLevel.GetValue();
    BindSubH(*this, svSubharmonicsUpperBandLevel, "UpperBandLevel", true, &Handler::OnSubHUpperBandMeterChange);
    SubharmonicsUpperBandLevel.value = SubharmonicsUpperBandLevel.GetValue();
    // Comes last, so the first drawing already has the copied values.
    ActivateAndDrawTop();
}

void CSubHMenu::ReleaseOnExit()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Only the meters are dropped; the settings stay bound, and the next OnEntry binds the meters
    // anew.
    svSubharmonicsSubSynthLevel.registration.destroy();
    svSubharmonicsLowerBandLevel.registration.destroy();
    svSubharmonicsUpperBandLevel.registration.destroy();
}
