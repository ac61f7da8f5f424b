/*
 * Sets up the RTA menu and joins four of its records to the model. initialize stores the handler,
 * fills the limits and builds the page; reconfig binds the proxies whose reports go to that
 * handler; OnEntry copies the proxies' values into the records and draws. All three hold the state
 * mutex while they work. Graph type and graph hold get no binding here.
 */
#include "menus/blocks/RTAMenu.h"

#include <exception>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>

#include "menus/blocks/RTAEditor.h"
#include "menus/blocks/RTAMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

// The page receives the global list itself, so its edits act on the same records that initialize
// fills.
sMenuItem MenuRTA{[] { return std::string("RTA MENU"); },
                  [](IEditor::IEditorHost* host) {
                      return EditorNew4<RTAEditor, void**, int, bool>(host, MenuRTAParamList, kMenuRTAParamCount,
                                                                      false);
                  }};

CRTAMenu _RTAMenu;

namespace {

// All four numbers must have one type for T to be deduced, hence the casts and float literals at
// the calls. The maximum comes before the minimum.
template <class Record, class T>
void Fill(Record& record, T start, T max, T min, T step, const char* label, const char* format)
{
    record.value = start;
    record.defaultValue = start;
    record.max = max;
    record.min = min;
    record.step = step;
    record.label = label;
    record.format = format;
}

// Binds one model record's proxy; a state variable the model cannot give
// leaves it unbound (reading 0) and keeps the other bindings going.
template <class T>
void Bind(CSVParam<T>& proxy, const char* object, const char* sv, std::function<bool(T)> callback)
{
    // Catching per proxy means a failed gain still lets the two generator values be bound; an
    // exception not derived from std::exception leaves reconfig.
    try {
        proxy.create("Preset", object, sv, false, std::move(callback), Junctra::SV_ASPECT_UNITS);
    } catch (const std::exception& error) {
        std::cerr << "RTA menu: Preset/" << object << "/" << sv << " cannot be bound: " << error.what() << "\n";
    }
}

} // namespace

sMenuItem* RTAMenu::GetRootMenu() { return &MenuRTA; }

sMenuItem* CRTAMenu::GetRootMenu() { return RTAMenu::GetRootMenu(); }

void CRTAMenu::initialize(IModeEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    modeHandler = handler;
    // The rate has two choices, 0 and 1, and starts at the upper one.
    Fill(RtaRate, static_cast<eRate>(1), static_cast<eRate>(1), static_cast<eRate>(0), static_cast<eRate>(1),
         "RATE", "%d");
    Fill(RtaGain, 0.0f, 24.0f, -30.0f, 0.5f, "GRAPH OFFSET", "%0.1f dB");
    // The graph settings may already hold what the settings file stored.
    RtaGraphType.FillLimits();
    // FillLimits is used because Fill would overwrite the value with a start value.
    RtaGraphHold.FillLimits();
    // The amplitude starts at its lower limit, -120, so at first it can only be raised.
    Fill(RtaSignalAmplitude, -120.0f, 0.0f, -120.0f, 1.0f, "SIGNAL AMPLITUDE", "%0.0f dB");
    // Five choices, 0 to 4, starting at 0.
    Fill(RtaSignalGenerator, static_cast<eSignalGenerator>(0), static_cast<eSignalGenerator>(4),
         static_cast<eSignalGenerator>(0), static_cast<eSignalGenerator>(1), "SIGNAL GENERATOR", "%d");
    // Comes last, when the records have their labels, formats and limits.
    BuildRootPage();
}

// The handler passed here is ignored; reports go to the one given to initialize. The callbacks
// capture this, so the menu object must outlive the bindings.
void CRTAMenu::reconfig(IModeEventHandler*)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The handler is looked up at each report: a report before initialize
    // has nobody to go to and is dropped.
    Bind<unsigned int>(svRtaRate, "RTA", "Rate", [this](unsigned int v) {
        return modeHandler != nullptr && modeHandler->OnRtaRateChange(v);
    });
    Bind<float>(svRtaGain, "RTA", "Gain",
                [this](float v) { return modeHandler != nullptr && modeHandler->OnRtaGainChange(v); });
    Bind<float>(svRtaSignalAmplitude, "SignalGenerator", "Signal Amplitude",
                [this](float v) { return modeHandler != nullptr && modeHandler->OnRtaAmplitudeChange(v); });
    Bind<unsigned int>(svRtaSignalGenerator, "SignalGenerator", "Signal Generator", [this](unsigned int v) {
        return modeHandler != nullptr && modeHandler->OnRtaGeneratorChange(v);
    });
}

void CRTAMenu::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The bound records' GetValue is the proxies' held value, never waited for.
    RtaRate.value = RtaRate.GetValue();
    RtaGain.value = RtaGain.GetValue();
    RtaSignalAmplitude.value = RtaSignalAmplitude.GetValue();
    RtaSignalGenerator.value = RtaSignalGenerator.GetValue();
    // Drawn after the copies, so that the records already hold the current model values.
    ActivateAndDrawTop();
}
