/*
 * Builds the wizard menu tree and connects its parameters to the model. The items are globals made
 * before main runs; each holds a factory that creates its editor once a host is passed in. On the
 * model side, reconfig binds the proxies so that changes reach the mode's handler as unsigned
 * numbers, and OnEntry copies the current values into the parameters before the page is drawn. The
 * three CWizardMenu steps hold the same state mutex, and initialize has to come before the others
 * because it stores the handler and fills the parameters.
 */
#include "menus/wizard/WizardMenu.h"

#include <cmath>
#include <exception>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>

#include "menus/framework/EditorNew.h"
#include "menus/utility/Name.h"
#include "menus/wizard/CurrentWizardItem.h"
#include "menus/wizard/WizardEditor.h"
#include "menus/wizard/WizardMenuEditor.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardOptionTexts.h"
#include "menus/wizard/WizardParameterChooser.h"
#include "menus/wizard/WizardTransitionTable.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

using std::placeholders::_1;

namespace {

using ValueText = std::string (*)(unsigned int);
using Factory = std::function<IEditor*(IEditor::IEditorHost*)>;

// A flow editor that starts one wizard at its start state.
Factory StartWizardAt(eWizardStates start)
{
    // The bind stores the table pointer, the row count and the start state now and leaves only the
    // host open (_1). The table functions are therefore called while this file's globals are being
    // built, so they must already work at that point.
    return std::bind(EditorNew4<WizardEditor, WizardEditor::Transition const*, int, eWizardStates>, _1,
                     GetWizardTransitionTable(), GetWizardTransitionTableSize(), start);
}

// A flow editor that starts a complete run.
Factory RunAll(WizardEditor::eWizardEditorRunAll choice)
{
    // The enum type in the last place is what separates this from StartWizardAt: WizardEditor has
    // one constructor for each of the two enums, and this one sends "WizardRunAll" before the
    // start state.
    return std::bind(EditorNew4<WizardEditor, WizardEditor::Transition const*, int, WizardEditor::eWizardEditorRunAll>,
                     _1, GetWizardTransitionTable(), GetWizardTransitionTableSize(), choice);
}

// A wizard list over items, 7 rows shown.
Factory WizardList(const char* title, sMenuItem* items, int count)
{
    // Only the pointer to the items is stored, so the array must outlive the factory, and count
    // must match its length. The lists here have 4 or 5 items and fit without scrolling.
    return std::bind(EditorNew5<WizardMenuEditor, char const*, sMenuItem*, int, int>, _1, title, items, count, 7);
}

// An option chooser: no scroll bar, and a wizard that starts while it is
// shown opens on top of it.
template <class P, class E>
Factory OptionChooser(const char* prompt, P* param, ValueText text, int rows)
{
    // The parameter is bound by address, so the chooser works on the shared global and not on a
    // copy. The rows passed in match the number of values set in InitializeWizardMenuParams: a
    // range of 0 to 1 takes 2 rows, 0 to 2 takes 3.
    return std::bind(EditorNew9<WizardParameterChooser<P, E>, char const*, P*, ValueText, int, bool, bool, bool, bool>,
                     _1, prompt, param, text, rows, false, true, false, false);
}

} // namespace

sMenuItem MenuRunAllWizards{Name("RUN ALL WIZARDS"), RunAll(WizardEditor::WizardEditorRunAllWizards)};
sMenuItem MenuRunAllSetupItems{Name("RUN ALL SETUP"), RunAll(WizardEditor::WizardEditorRunSetup)};
sMenuItem MenuRunInput{Name("RUN INPUT SETUP"), StartWizardAt(StartInput)};
sMenuItem MenuRunGEQ{Name("RUN GEQ SETUP"), StartWizardAt(StartGEQ)};
sMenuItem MenuRunSpeaker{Name("RUN SPEAKER/AMP SETUP"), StartWizardAt(StartSpeaker)};
sMenuItem MenuRunTunora{Name("RUN Tunora/LEVEL ASSIST"), StartWizardAt(StartTunora)};
sMenuItem MenuRunFenrix{Name("RUN FENRIX WIZARD"), StartWizardAt(StartFenrix)};
// The label is a bound call with its prefix, so the text is made when the label is asked for and
// not once at start-up as a plain string would be.
sMenuItem MenuMicResponse{std::bind(MicResponseGenerator, std::string("MIC RESPONSE : ")),
                          OptionChooser<MicResponseType, eMicResponse>("RTA Mic Response", &MicResponse,
                                                                       StaticMicResponseGenerator, 2)};
sMenuItem MenuTargetCurve{std::bind(TargetCurveGenerator, std::string("Tunora TARGET : ")),
                          OptionChooser<TargetCurveType, eTargetCurve>("Tunora Target Curve", &TargetCurve,
                                                                       StaticTargetCurveGenerator, 3)};
sMenuItem MenuLevelAssistAutoTrim{
    std::bind(LevelAssistAutoTrimGenerator, std::string("LEVEL ASSIST AUTO TRIM : ")),
    OptionChooser<LevelAssistAutoTrimType, eLevelAssistAutoTrim>("Level Assist Auto Trim", &LevelAssistAutoTrim,
                                                                 StaticLevelAssistAutoTrimGenerator, 2)};
sMenuItem MenuSetupAutoNaming{std::bind(SetupAutoNamingGenerator, std::string("SETUP AUTO NAMING : ")),
                              OptionChooser<SetupAutoNamingType, eSetupAutoNaming>(
                                  "Setup Auto Naming", &SetupAutoNaming, StaticSetupAutoNamingGenerator, 2)};

// Lists hold copies, so each item above is complete before it is copied.
sMenuItem MenuRunSetupItems[4] = {MenuRunAllSetupItems, MenuRunInput, MenuRunGEQ, MenuRunSpeaker};
// The factory points at MenuRunSetupItems itself, while MenuWizardItems below takes a copy of this
// item; both copies open the same list.
sMenuItem MenuRunSetup{Name("RUN SETUP WIZARD"), WizardList("RUN SETUP WIZARD", MenuRunSetupItems, 4)};
sMenuItem MenuWizardOptionsItems[4] = {MenuTargetCurve, MenuLevelAssistAutoTrim, MenuMicResponse,
                                       MenuSetupAutoNaming};
sMenuItem MenuWizardOptions{Name("WIZARD OPTIONS"), WizardList("WIZARD OPTIONS MENU", MenuWizardOptionsItems, 4)};
// MenuRunSetup and MenuWizardOptions must be defined above this line. Later changes to an original
// item do not reach its copy in the list.
sMenuItem MenuWizardItems[5] = {MenuRunAllWizards, MenuRunSetup, MenuRunTunora, MenuRunFenrix, MenuWizardOptions};
sMenuItem MenuWizard{Name("WIZARD MENU"), WizardList("WIZARD MENU", MenuWizardItems, 5)};

namespace {

using Report = bool (IModeEventHandler::*)(unsigned int);

// The reports of int and float bindings reach the handler as unsigned
// numbers: an int by its bit pattern, a float cut toward zero (negative and
// NaN give 0, beyond the range its largest).
unsigned int ReportedNumber(unsigned int v) { return v; }
// A negative value wraps: -1 is reported as 4294967295.
unsigned int ReportedNumber(int v) { return static_cast<unsigned int>(v); }
unsigned int ReportedNumber(float v)
{
    // A double holds 4294967295 exactly, which a float cannot.
    const double d = static_cast<double>(v);
    // NaN needs its own test: it compares false with both bounds and would reach the cast, which
    // is undefined for values outside the target's range. 0.7 and -3.0 both end here as 0.
    if (std::isnan(d) || d < 1.0)
        return 0;
    if (d >= 4294967295.0)
        return 4294967295u;
    // Only values from 1 up to below the limit get here, so the cast is defined: 3.9 gives 3.
    return static_cast<unsigned int>(d);
}

// Binds one wizard proxy; a state variable the model cannot give leaves it
// unbound (reading 0) and keeps the other bindings going.
template <class T>
void BindWizard(CSVParam<T>& proxy, const char* object, const char* sv, CWizardMenu* menu, Report report)
{
    // Each proxy has its own try block, so one failed create is logged and the next BindWizard
    // call still runs.
    try {
        proxy.create(
            "Node", object, sv, false,
            [menu, report](T v) {
                // The handler is looked up at each report and not captured, so a handler stored
                // later is used without binding again. Without one the report gives false. The
                // menu pointer is captured, so the menu must outlive the binding.
                IModeEventHandler* handler = menu->ModeHandler();
                return handler != nullptr && (handler->*report)(ReportedNumber(v));
            },
            Junctra::SV_ASPECT_UNITS);
    } catch (const std::exception& error) {
        std::cerr << "wizard menu: Node/" << object << "/" << sv << " cannot be bound: " << error.what() << "\n";
    }
}

// The model's value straight into the value field: not clamped, nothing
// sent (the state may exceed its menu maximum).
template <class Param>
void CopyIn(Param& param)
{
    // Writing the field directly avoids SetValue: WizardState has a maximum of 1, yet a state of
    // 43 must arrive as 43.
    param.value = param.GetValue();
}

} // namespace

sMenuItem* WizardMenu::GetRootMenu() { return &MenuWizard; }

sMenuItem* CWizardMenu::GetRootMenu() { return WizardMenu::GetRootMenu(); }

void CWizardMenu::initialize(IModeEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The handler and the parameter ranges are in place before the root page is built on them.
    modeHandler = handler;
    InitializeWizardMenuParams();
    BuildRootPage();
}

void CWizardMenu::reconfig(IModeEventHandler*)
{
    // The mutex is recursive, so a thread that already holds it can call this without blocking
    // itself.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    const char* const wizard = "Wizard";
    const char* const choices = "SetupWizardCurrentChoices";
    using H = IModeEventHandler;
    // Five parameters have a handler method of their own: state, event, run all, start from and
    // exit. The others share OnWizardChoiceChange, which gets the number but not which parameter
    // changed.
    BindWizard(svLastLoadStatus, wizard, "LastLoadStatus", this, &H::OnWizardChoiceChange);
    BindWizard(svWizardState, wizard, "WizardState", this, &H::OnWizardStateChange);
    BindWizard(svWizardEvent, wizard, "WizardEvent", this, &H::OnWizardEventChange);
    BindWizard(svWizardRunAll, wizard, "WizardRunAll", this, &H::OnWizardRunAllChange);
    BindWizard(svWizardStartFrom, wizard, "WizardStartFrom", this, &H::OnWizardStartFromChange);
    BindWizard(svWizardChoice, wizard, "WizardChoice", this, &H::OnWizardChoiceChange);
    BindWizard(svTunoraChoice, wizard, "TunoraChoice", this, &H::OnWizardChoiceChange);
    BindWizard(svTunoraMeasurements, wizard, "TunoraMeasurements", this, &H::OnWizardChoiceChange);
    BindWizard(svLevelAssistOutput, wizard, "LevelAssistOutput", this, &H::OnWizardChoiceChange);
    BindWizard(svCurrentMicPosition, wizard, "CurrentMicPosition", this, &H::OnWizardChoiceChange);
    BindWizard(svMicResponse, wizard, "MicResponse", this, &H::OnWizardChoiceChange);
    BindWizard(svTargetCurve, wizard, "TargetCurve", this, &H::OnWizardChoiceChange);
    BindWizard(svLevelAssistAutoTrim, wizard, "LevelAssistAutoTrim", this, &H::OnWizardChoiceChange);
    BindWizard(svSetupAutoNaming, wizard, "SetupAutoNaming", this, &H::OnWizardChoiceChange);
    BindWizard(svWizardExit, wizard, "WizardExit", this, &H::OnWizardExitChange);
    BindWizard(svInputMixing, choices, "InputMixing", this, &H::OnWizardChoiceChange);
    BindWizard(svGEQSetup, choices, "GEQSetup", this, &H::OnWizardChoiceChange);
    BindWizard(svMainSpeakerMode, choices, "MainSpeakerMode", this, &H::OnWizardChoiceChange);
    BindWizard(svUsingSubSpeaker, choices, "UsingSubSpeaker", this, &H::OnWizardChoiceChange);
    BindWizard(svSubSpeakerMode, choices, "SubSpeakerMode", this, &H::OnWizardChoiceChange);
    // The report of a float level carries its whole part only: 12.7 arrives as 12.
    BindWizard(svHighAmplifierLevel, choices, "HighAmplifierLevel", this, &H::OnWizardChoiceChange);
    BindWizard(svHighAmplifierSensitivity, choices, "HighAmplifierSensitivity", this, &H::OnWizardChoiceChange);
    BindWizard(svMidAmplifierLevel, choices, "MidAmplifierLevel", this, &H::OnWizardChoiceChange);
    BindWizard(svMidAmplifierSensitivity, choices, "MidAmplifierSensitivity", this, &H::OnWizardChoiceChange);
    BindWizard(svLowAmplifierLevel, choices, "LowAmplifierLevel", this, &H::OnWizardChoiceChange);
    BindWizard(svLowAmplifierSensitivity, choices, "LowAmplifierSensitivity", this, &H::OnWizardChoiceChange);
    BindWizard(svLowAmplifierBridgeMode, choices, "LowAmplifierBridgeMode", this, &H::OnWizardChoiceChange);
}

void CWizardMenu::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // A parameter bound in reconfig needs its line here too; otherwise it keeps its earlier value
    // field when the screen is entered.
    CopyIn(LastLoadStatus);
    CopyIn(WizardState);
    CopyIn(WizardEvent);
    CopyIn(WizardRunAll);
    CopyIn(WizardStartFrom);
    CopyIn(WizardChoice);
    CopyIn(TunoraChoice);
    CopyIn(TunoraMeasurements);
    CopyIn(LevelAssistOutput);
    CopyIn(CurrentMicPosition);
    CopyIn(MicResponse);
    CopyIn(TargetCurve);
    CopyIn(LevelAssistAutoTrim);
    CopyIn(SetupAutoNaming);
    CopyIn(WizardExit);
    CopyIn(InputMixing);
    CopyIn(GEQSetup);
    CopyIn(MainSpeakerMode);
    CopyIn(UsingSubSpeaker);
    CopyIn(SubSpeakerMode);
    CopyIn(HighAmplifierLevel);
    CopyIn(HighAmplifierSensitivity);
    CopyIn(MidAmplifierLevel);
    CopyIn(MidAmplifierSensitivity);
    CopyIn(LowAmplifierLevel);
    CopyIn(LowAmplifierSensitivity);
    CopyIn(LowAmplifierBridgeMode);
    // Comes last, so the top page is activated and drawn with the values just copied.
    ActivateAndDrawTop();
}
