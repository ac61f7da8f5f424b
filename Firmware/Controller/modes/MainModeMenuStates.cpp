// The main mode's Wizard, Reconfigure, Recall, Store and Utility states:
// their hooks open, draw and close the menu hosts, their handlers pass keys,
// the encoder and the wizard's model changes to them.
#include <any>
#include <memory>

#include "fonts/Fonts.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/presets/PresetRecallMenu.h"
#include "menus/presets/PresetStoreMenu.h"
#include "menus/utility/UtilityMenu.h"
#include "menus/wizard/CurrentWizardItem.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardMenuType.h"
#include "modes/MainMode.h"
#include "modes/MainModeKeyStates.h"
#include "modes/ReportedValueStore.h"

// --- Common steps --------------------------------------------------------------

void MainMode::StateLed(LED_ID led, bool on)
{
    ledOnOff(led, on ? LED_ON : LED_OFF, false);
    flush();
}

// Shared body of the menu states' display hooks: the window is cleared, the host draws its screen
// into it, and only then is the flush requested, so a half-drawn screen is not asked for.
void MainMode::MenuStateDisplay(IEditor::IEditorHost& host)
{
    // A screen may have left the colours swapped.
    _mainWindow.foreground = 0;
    _mainWindow.background = 1;
    _mainWindow.Clear(window::DRAW_NORMAL);
    host.OnDraw();
    _displayFlush = 1;
}

// The host has already handled the key when this runs, since its result is the argument. Every
// nonzero code becomes true; a 0 gives false but still asks for a redraw.
bool MainMode::Forwarded(int hostResult)
{
    _displayDirty = 1;
    return hostResult != 0;
}

namespace {

// The steps of a key that acts on its release, with its key-state word.
bool WordPressed(std::atomic<int>& word)
{
    // Arms the release: the matching release handler forwards the key only if it still finds 0
    // here. The press itself reaches no menu and asks for no redraw.
    word = 0;
    return false;
}

} // namespace

// --- Wizard ---------------------------------------------------------------------

void MainMode::initialize_Wizard()
{
    _WizardMenu.initialize(this);
    // onExit_Wizard repeats this call, so the entry value is put back to 0 after every stay in the
    // state.
    SetWizardEntryValue(0, true);
}

void MainMode::onEntry_Wizard()
{
    // The wizard screen pushes the running wizard's page (MenuCurrentWizard)
    // when the model runs one, then shows its top page.
    _WizardMenu.OnEntry();
    StateLed(LED_WIZARD, true);
}

void MainMode::onExit_Wizard()
{
    _WizardMenu.OnExit();
    StateLed(LED_WIZARD, false);
    SetWizardEntryValue(0, true);
}

void MainMode::onConfiguration_Wizard() { _WizardMenu.reconfig(this); }
void MainMode::display_Wizard() { MenuStateDisplay(_WizardMenu); }
bool MainMode::Wizard_BackPressed() { return Forwarded(_WizardMenu.OnBackKeyPressed()); }
bool MainMode::Wizard_SelectPressed() { return Forwarded(_WizardMenu.OnSelectKeyPressed()); }
bool MainMode::Wizard_Encoder(int steps, unsigned long time) { return Forwarded(_WizardMenu.OnMainEncoder(steps, time)); }
// For a host, the menu key is the key of its own state: the Wizard key here, Recall, Store and
// Utility further down. This one acts on the press, so it needs no key-state word.
bool MainMode::Wizard_WizardPressed() { return Forwarded(_WizardMenu.OnMenuKeyPressed()); }

// Asks the top page what the hold means to it. A result from eEditorRcClose to eEditorRcNext
// counts as a request to close: with two pages the top one is popped and false returned, with one
// page that page stays on the stack and true is returned instead. With no page, or with another
// result, nothing is popped and the answer is false.
bool MainMode::Wizard_WizardHeld()
{
    // The model's reports may push or pop wizard pages on another thread:
    // the stack's lock is held from reading the top to popping it.
    bool result = false;
    {
        const auto stack = _WizardMenu.HoldStack();
        IEditor* const top = _WizardMenu.TopEditor();
        if (top != nullptr) {
            const int rc = top->MenuKeyHeld();
            if (rc >= IEditor::eEditorRcClose && rc <= IEditor::eEditorRcNext) {
                if (_WizardMenu.EditorCount() == 1)
                    result = true;
                else
                    _WizardMenu.PopEditor();
            }
        }
    }
    _displayDirty = 1;
    return result;
}

// Each key built from this returns true only while WizardState reads 0, and false for any other
// value. In neither case does the key reach the wizard host or ask for a redraw.
#define MAINMODE_WIZARD_KEY(Key)                                                                                       \
    bool MainMode::Wizard_##Key##Pressed() { return WizardState.GetValue() == 0; }
MAINMODE_WIZARD_KEY(Recall)
MAINMODE_WIZARD_KEY(Store)
MAINMODE_WIZARD_KEY(Utility)
MAINMODE_WIZARD_KEY(GEQ)
MAINMODE_WIZARD_KEY(XOVER)
MAINMODE_WIZARD_KEY(PEQ)
MAINMODE_WIZARD_KEY(Fenrix)
MAINMODE_WIZARD_KEY(Compressor)
MAINMODE_WIZARD_KEY(Delay)
MAINMODE_WIZARD_KEY(Subharmonic)
MAINMODE_WIZARD_KEY(Limiter)
MAINMODE_WIZARD_KEY(RTA)
#undef MAINMODE_WIZARD_KEY

bool MainMode::Wizard_WizardStateChange(unsigned int value)
{
    // The host gets the event for every value, 0 included, before the result is chosen. A 0 then
    // returns true whatever the host answered; a 3, say, returns true only if the host's answer
    // was nonzero. std::any keeps the exact type, so the value has to be taken out as unsigned
    // int.
    const int rc = _WizardMenu.OnEvent(0, std::any(value));
    _displayDirty = 1;
    return value == 0 ? true : rc != 0;
}

// The reported value goes unused in this handler and the next three: they ask for a redraw and
// return false, whereas the filter and equaliser handlers below return true.
bool MainMode::Wizard_WizardStartFromChange(unsigned int)
{
    _displayDirty = 1;
    return false;
}
bool MainMode::Wizard_WizardChoiceChange(unsigned int)
{
    _displayDirty = 1;
    return false;
}
bool MainMode::Wizard_FenrixFixedFiltersChange(unsigned int)
{
    _displayDirty = 1;
    return false;
}
bool MainMode::Wizard_FenrixTypeChange(int)
{
    _displayDirty = 1;
    return false;
}

namespace {

// A wizard page's Fenrix filter: the array element and the page's selection.
// The bindings send 0 .. 11 only; any other index changes nothing.
template <class Array>
void WizardFilterChange(Array& array, unsigned int filter, float value)
{
    // Tested before both writes, so that a refused index leaves the page's selection alone as well
    // as the array.
    if (filter >= Array::Size)
        return;
    array.value[filter] = value;
    // The selection counts from 1 and the array from 0: filter 0 selects 1, filter 11 selects 12.
    FenrixSelectedBand.value = static_cast<int>(filter) + 1;
}

} // namespace

// Like the Q and gain handlers that follow, stores the value and moves the selection to the
// reported filter, so the filter that changed last becomes the selected one. A refused index still
// brings a redraw and true.
bool MainMode::Wizard_FenrixFilterFreqChange(unsigned int filter, float value)
{
    WizardFilterChange(FilterFreqArray, filter, value);
    _displayDirty = 1;
    return true;
}
bool MainMode::Wizard_FenrixFilterQChange(unsigned int filter, float value)
{
    WizardFilterChange(FilterQArray, filter, value);
    _displayDirty = 1;
    return true;
}
bool MainMode::Wizard_FenrixFilterGainChange(unsigned int filter, float value)
{
    WizardFilterChange(FilterGainArray, filter, value);
    _displayDirty = 1;
    return true;
}

// The wizard pages read these values from their proxies as they draw.
#define MAINMODE_WIZARD_REDRAW(Name, params)                                                                           \
    bool MainMode::Wizard_##Name params                                                                                \
    {                                                                                                                  \
        _displayDirty = 1;                                                                                             \
        return true;                                                                                                   \
    }
// Each parameter list comes in its own parentheses, so the preprocessor takes it as one argument
// despite the commas inside.
MAINMODE_WIZARD_REDRAW(PeqEnableChange, (unsigned int, bool))
MAINMODE_WIZARD_REDRAW(PeqFlattenChange, (unsigned int, unsigned int))
MAINMODE_WIZARD_REDRAW(PeqTypeChange, (unsigned int, unsigned int, unsigned int))
MAINMODE_WIZARD_REDRAW(PeqFrequencyChange, (unsigned int, unsigned int, float))
MAINMODE_WIZARD_REDRAW(PeqGainChange, (unsigned int, unsigned int, float))
MAINMODE_WIZARD_REDRAW(PeqQChange, (unsigned int, unsigned int, float))
MAINMODE_WIZARD_REDRAW(PeqSlopeChange, (unsigned int, unsigned int, unsigned int))
MAINMODE_WIZARD_REDRAW(EqEnableChange, (unsigned int, bool))
MAINMODE_WIZARD_REDRAW(EqQuickCurveChange, (unsigned int, unsigned int))
MAINMODE_WIZARD_REDRAW(EqBandGainChange, (unsigned int, unsigned int, float))
#undef MAINMODE_WIZARD_REDRAW

// --- Reconfigure ------------------------------------------------------------------

void MainMode::display_Reconfigure()
{
    _mainWindow.Clear(window::DRAW_NORMAL);
    _mainWindow.SetFont(Font8x16Font);
    // With centre justification the x of 64 is the middle of the text, halfway across a display
    // 128 pixels wide.
    _mainWindow.PutString(64, 12, "Configuring", window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
    _mainWindow.SetFont(Font7x13Font);
    _mainWindow.PutString(64, 32, "Please Wait...", window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
    _displayFlush = 1;
}

// --- Recall -----------------------------------------------------------------------

void MainMode::initialize_Recall() { _PresetRecallMenu.initialize(this); }

void MainMode::onEntry_Recall()
{
    _PresetRecallMenu.OnEntry();
    StateLed(LED_RECALL, true);
    // The key that opened the state may still be down. A 0 left here would let its release through
    // to the menu as if it were a new short press.
    PresetRecallMenuKeyState = 1;
}

void MainMode::onExit_Recall()
{
    _PresetRecallMenu.OnExit();
    StateLed(LED_RECALL, false);
}

void MainMode::display_Recall() { MenuStateDisplay(_PresetRecallMenu); }
bool MainMode::Recall_BackPressed() { return Forwarded(_PresetRecallMenu.OnBackKeyPressed()); }
bool MainMode::Recall_SelectPressed() { return Forwarded(_PresetRecallMenu.OnSelectKeyPressed()); }
bool MainMode::Recall_Encoder(int steps, unsigned long time)
{
    return Forwarded(_PresetRecallMenu.OnMainEncoder(steps, time));
}
bool MainMode::Recall_RecallPressed() { return WordPressed(PresetRecallMenuKeyState); }

// A short press takes the word from 1 to 0, and the release then calls the menu and puts 1 back. A
// long one goes 1, 0, 2, so the release skips the menu and only restores 1. A release without a
// press inside the state finds 1 and is skipped too.
bool MainMode::Recall_RecallRelease()
{
    bool result = false;
    if (PresetRecallMenuKeyState.load() == 0)
        result = Forwarded(_PresetRecallMenu.OnMenuKeyPressed());
    // Restored after a skipped release as well; otherwise the 2 of a hold would stay behind until
    // the next press.
    PresetRecallMenuKeyState = 1;
    return result;
}

// The word is not tested here, so a hold reaches the menu even while it is still 1 from the entry.
bool MainMode::Recall_RecallHeld()
{
    const bool result = Forwarded(_PresetRecallMenu.OnMenuKeyHeld());
    // Marks the press as used up: the release that ends this hold must not count as a short press
    // too.
    PresetRecallMenuKeyState = 2;
    return result;
}

// --- Store ------------------------------------------------------------------------

void MainMode::initialize_Store() { _PresetStoreMenu.initialize(this); }

void MainMode::onEntry_Store()
{
    _PresetStoreMenu.OnEntry();
    StateLed(LED_STORE, true);
    // Select and Store both act on their release in this state. Each has a word of its own, so
    // holding one key does not silence the release of the other.
    PresetStoreSelectKeyState = 1;
    PresetStoreMenuKeyState = 1;
}

void MainMode::onExit_Store()
{
    _PresetStoreMenu.OnExit();
    // The STORE LED stays lit while the current preset holds unsaved changes.
    if (_svPresetChanged.GetValue(false) == 0)
        StateLed(LED_STORE, false);
}

void MainMode::display_Store() { MenuStateDisplay(_PresetStoreMenu); }
bool MainMode::Store_BackPressed() { return Forwarded(_PresetStoreMenu.OnBackKeyPressed()); }
bool MainMode::Store_Encoder(int steps, unsigned long time) { return Forwarded(_PresetStoreMenu.OnMainEncoder(steps, time)); }
bool MainMode::Store_SelectPressed() { return WordPressed(PresetStoreSelectKeyState); }

// The menu hears of a short Select press only here, because at the press it cannot yet be told
// from a hold. The host call is therefore OnSelectKeyPressed although the key is going up.
bool MainMode::Store_SelectReleased()
{
    bool result = false;
    if (PresetStoreSelectKeyState.load() == 0)
        result = Forwarded(_PresetStoreMenu.OnSelectKeyPressed());
    PresetStoreSelectKeyState = 1;
    return result;
}

bool MainMode::Store_SelectHeld()
{
    const bool result = Forwarded(_PresetStoreMenu.OnSelectKeyHeld());
    PresetStoreSelectKeyState = 2;
    return result;
}

// Repeats of a held Select are dropped: no menu call, no redraw, and the word stays as the hold
// left it.
bool MainMode::Store_SelectRepeat() { return false; }
bool MainMode::Store_StorePressed() { return WordPressed(PresetStoreMenuKeyState); }

// Press and release write 0 then 1 and call OnMenuKeyPressed alone; press, hold and release write
// 0, 2, 1 and call OnMenuKeyHeld alone.
bool MainMode::Store_StoreRelease()
{
    bool result = false;
    if (PresetStoreMenuKeyState.load() == 0)
        result = Forwarded(_PresetStoreMenu.OnMenuKeyPressed());
    PresetStoreMenuKeyState = 1;
    return result;
}

bool MainMode::Store_StoreHeld()
{
    const bool result = Forwarded(_PresetStoreMenu.OnMenuKeyHeld());
    PresetStoreMenuKeyState = 2;
    return result;
}

// --- Utility ----------------------------------------------------------------------

void MainMode::initialize_Utility() { _UtilityMenu.initialize(this); }
void MainMode::onConfiguration_Utility() { _UtilityMenu.reconfig(this); }

void MainMode::onEntry_Utility()
{
    _UtilityMenu.OnEntry();
    StateLed(LED_UTILITY, true);
    // Select is the one key with a word in this state, because the Utility key is forwarded as
    // soon as it is pressed.
    UtilitySelectKeyState = 1;
}

void MainMode::onExit_Utility()
{
    // Runs before the save below, so that anything the menu still settles while closing is
    // included in it.
    _UtilityMenu.OnExit();
    // Every setting changed in the menu is saved when the menu is left.
    ProductSetInfo();
    StateLed(LED_UTILITY, false);
}

void MainMode::display_Utility() { MenuStateDisplay(_UtilityMenu); }
bool MainMode::Utility_BackPressed() { return Forwarded(_UtilityMenu.OnBackKeyPressed()); }
bool MainMode::Utility_Encoder(int steps, unsigned long time) { return Forwarded(_UtilityMenu.OnMainEncoder(steps, time)); }
bool MainMode::Utility_UtilityPressed() { return Forwarded(_UtilityMenu.OnMenuKeyPressed()); }
// No word separates this from the press: by the time a hold arrives, Utility_UtilityPressed has
// already forwarded the same key as a press.
bool MainMode::Utility_UtilityHeld() { return Forwarded(_UtilityMenu.OnMenuKeyHeld()); }
bool MainMode::Utility_SelectPressed() { return WordPressed(UtilitySelectKeyState); }

// Works as Store_SelectReleased does, but on a separate word, so a value left by the Store state
// has no effect here.
bool MainMode::Utility_SelectReleased()
{
    bool result = false;
    if (UtilitySelectKeyState.load() == 0)
        result = Forwarded(_UtilityMenu.OnSelectKeyPressed());
    UtilitySelectKeyState = 1;
    return result;
}

bool MainMode::Utility_SelectHeld()
{
    const bool result = Forwarded(_UtilityMenu.OnSelectKeyHeld());
    UtilitySelectKeyState = 2;
    return result;
}

bool MainMode::Utility_SelectRepeat() { return false; }
