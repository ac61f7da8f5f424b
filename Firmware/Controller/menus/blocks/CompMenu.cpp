/*
 * Sets up the compressor menu and ties its records to the model's values. initialize gives the
 * records their starting values, limits and texts and builds the page; reconfig routes reports of
 * the six settings to the stored mode handler, and OnEntry does the same for the two meters just
 * before the page is drawn. ReleaseOnExit undoes the meter part alone, so the settings stay
 * registered after the menu is left. These four steps run under the state mutex, as the records
 * require.
 */
#include "menus/blocks/CompMenu.h"

#include <mutex>
#include <string>

#include "menus/blocks/BlockMenuSetup.h"
#include "menus/blocks/CompEditor.h"
#include "menus/blocks/CompMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

sMenuItem MenuCompMain{[] { return std::string("COMPRESSOR MENU"); },
                       [](IEditor::IEditorHost* host) {
                           // The array is passed as void**, indexed by compressor type. The count
                           // is the bound CompEditor::ListOf checks, so a type of 3 or more gets
                           // no rows instead of a read past the array.
                           return EditorNew3<CompEditor, void**, int>(host, MenuCompMainParamList,
                                                                      kMenuCompListCount);
                       }};

// The callbacks bound in reconfig and OnEntry capture this object's address, so it has to outlive
// their registrations; static storage gives it that.
CCompMenu _CompMenu;

sMenuItem* CompMenu::GetRootMenu() { return &MenuCompMain; }

sMenuItem* CCompMenu::GetRootMenu() { return CompMenu::GetRootMenu(); }

void CCompMenu::initialize(IModeEventHandler* handler)
{
    using BlockMenuSetup::Fill;
    // The mutex is recursive, so a thread that already holds it can enter here without
    // deadlocking.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    modeHandler = handler;
    // After the record come the starting value, the maximum, the minimum and the step. Threshold,
    // for example, starts at 0, may go no higher than 0 and no lower than -60, and has a step of
    // 1.
    Fill(CompressorEnable, false, true, false, true, "COMPRESSOR", "%d");
    Fill(CompType, static_cast<eCompType>(0), static_cast<eCompType>(1), static_cast<eCompType>(0),
         static_cast<eCompType>(1), "COMPRESSOR TYPE", "%d");
    Fill(Threshold, 0.0f, 0.0f, -60.0f, 1.0f, "THRESHOLD", "%0.1f dBu");
    Fill(Ratio, 1.0f, 100.0f, 1.0f, 1.0f, "RATIO", "%0.1f:1");
    Fill(CompGain, 0.0f, 20.0f, -20.0f, 1.0f, "GAIN", "%0.1f dBu");
    Fill(Glidek, 0, 10, 0, 1, "GLIDEK", "%d");
    // MORE has no proxy, so the value and the limits filled in here are the ones the page works
    // with: at 98, a turn of +5 asks for 103 and the record keeps 100.
    Fill(More, 0, 100, 0, 1, "MORE", "%d");
    Fill(CompressorThresholdMeter, static_cast<eCompressorThresholdMeter>(0), static_cast<eCompressorThresholdMeter>(2),
         static_cast<eCompressorThresholdMeter>(0), static_cast<eCompressorThresholdMeter>(1), "ThresholdMeter", "%d");
    Fill(CompressorGainReductionMeter, -50.0f, 0.0f, -50.0f, 1.0f, "GainReductionMeter", "%0.1f dBu");
    // Comes last because CompEditor's constructor already reads CompType to choose its list.
    BuildRootPage();
}

// Reports go to the handler that initialize stored, not to the argument given here.
void CCompMenu::reconfig(IModeEventHandler*)
{
    using BlockMenuSetup::Bind;
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The handler is looked up at each report: a report before initialize
    // has nobody to go to and is dropped.
    const char* menu = "Compressor menu";
    // The null test stands first, so with no handler the callback returns false without a call;
    // otherwise it passes on the handler's own answer.
    Bind<bool>(svCompressorEnable, menu, "Compressor", "Compressor", false,
               [this](bool v) { return modeHandler != nullptr && modeHandler->OnCompressorEnableChange(v); });
    Bind<unsigned int>(svCompType, menu, "Compressor", "CompressorType", false, [this](unsigned int v) {
        return modeHandler != nullptr && modeHandler->OnCompressorTypeChange(v);
    });
    Bind<float>(svThreshold, menu, "Compressor", "Threshold", false,
                [this](float v) { return modeHandler != nullptr && modeHandler->OnCompressorThresholdChange(v); });
    Bind<float>(svRatio, menu, "Compressor", "Ratio", false,
                [this](float v) { return modeHandler != nullptr && modeHandler->OnCompressorRatioChange(v); });
    Bind<float>(svCompGain, menu, "Compressor", "Gain", false,
                [this](float v) { return modeHandler != nullptr && modeHandler->OnCompressorGainChange(v); });
    // A negative Glidek from the model reaches the mode as 0, not as a huge
    // unsigned number.
    Bind<int>(svGlidek, menu, "Compressor", "Glidek", false, [this](int v) {
        return modeHandler != nullptr && modeHandler->OnCompressorGlidekChange(v < 0 ? 0u : static_cast<unsigned>(v));
    });
}

void CCompMenu::OnEntry()
{
    using BlockMenuSetup::Bind;
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The bound records' GetValue is the proxies' held value, never waited for.
    CompressorEnable.value = CompressorEnable.GetValue();
    // GetValue reads the proxy while value is the record's own copy, so this line brings the copy
    // up to date with the model.
    CompType.value = CompType.GetValue();
    Threshold.value = Threshold.GetValue();
    Ratio.value = Ratio.GetValue();
    CompGain.value = CompGain.GetValue();
    Glidek.value = Glidek.GetValue();
    const char* menu = "Compressor menu";
    // The meters are bound before the page is drawn, since CompEditor::DrawExtra reads both of
    // them.
    Bind<unsigned int>(svCompressorThresholdMeter, menu, "Compressor", "ThresholdMeter", true, [this](unsigned int v) {
        return modeHandler != nullptr && modeHandler->OnCompressorThresholdMeterChange(v);
    });
    CompressorThresholdMeter.value = CompressorThresholdMeter.GetValue();
    Bind<float>(svCompressorGainReductionMeter, menu, "Compressor", "GainReductionMeter", true, [this](float v) {
        return modeHandler != nullptr && modeHandler->OnCompressorGainReductionMeterChange(v);
    });
    CompressorGainReductionMeter.value = CompressorGainReductionMeter.GetValue();
    ActivateAndDrawTop();
}

void CCompMenu::ReleaseOnExit()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Destroying the registration ends the meter's reports; the next OnEntry binds it again.
    svCompressorThresholdMeter.registration.destroy();
    svCompressorGainReductionMeter.registration.destroy();
}
