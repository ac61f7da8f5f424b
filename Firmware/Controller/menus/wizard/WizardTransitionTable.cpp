/*
 * Lists the wizard's pages as pairs of a page number and a factory that creates the page's editor
 * for a given host. Small helper functions turn an entry's constants into such a factory by
 * capturing them in a lambda, so building the table creates no editor; one is made each time a
 * factory is called. The entries that show or edit a setting refer to shared parameters by
 * address, so several pages can work on the same value. The two functions at the end give the rest
 * of the program the table's first entry and its length.
 */
#include "menus/wizard/WizardTransitionTable.h"

#include <functional>
#include <string>

#include "menus/blocks/FenrixMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "menus/presets/PresetStoreEditor.h"
#include "menus/wizard/WizardAmpChooser.h"
#include "menus/wizard/WizardAmpLevelAdjust.h"
#include "menus/wizard/WizardBitmapEditor.h"
#include "menus/wizard/WizardFenrixEditor.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardNextEditor.h"
#include "menus/wizard/WizardPageGenerators.h"
#include "menus/wizard/WizardParameterChooser.h"
#include "menus/wizard/WizardParameterEditor.h"
#include "menus/wizard/WizardParameterEditorKnob.h"
#include "menus/wizard/WizardSpeakerChooser.h"
#include "menus/wizard/WizardTunoraEditor.h"

// Every factory binds plain constants only: text literals, the addresses of
// process-wide parameters and generator functions, numbers. Building the
// table reads none of them, so it does not depend on the order in which
// the program's objects are initialised.

// A namespace of its own: in a unity build these short names must not meet
// another file's.
namespace WizardPageTable {

using Host = IEditor::IEditorHost;
using Factory = std::function<IEditor*(Host*)>;
using TextGenerator = std::string (*)();
using ValueTextGenerator = std::string (*)(unsigned int);
using IntTextGenerator = std::string (*)(int);
using PictureGenerator = eBitMapIndex (*)(unsigned int);
using StackGenerator = SpeakerStackWidget::eSpeakerStackConfig (*)(unsigned int);

// The same code WizardSpeakerChooser returns when SELECT accepts an entry, so prompts and choosers
// report "go on" alike.
constexpr IEditor::eEditorRc kNext = IEditor::eEditorRcClose;
// The pages that offer to stop a running measurement.
constexpr IEditor::eEditorRc kCancelMeasurement = IEditor::eEditorRcOther;
// Given to the picture pages by their factories, and by the table to the titled Kelvo pages.
constexpr window::eJustification kLeft = window::JUSTIFY_LEFT;

const char* const kNoPrompt = "";
const char* const kPressSelect = "PRESS SELECT";
// Speaker and Amplifier supply this VD and the object below themselves, so an entry names only the
// state variable. Entries with the same name share one choice: pages 18 and 19 both work on
// "HighAmplifier".
const char* const kVd = "Node";
const char* const kChoices = "SetupWizardCurrentChoices";
// Shared by the high, mid and low amplifier pages 22, 28 and 35, so an edit here changes all
// three. The line break is part of the text.
const char* const kKelvoSetup = "1-Set (Attn) to 0dB.\n2-Set DSP to flat or bypassed.";
// This message and the four below it recur in each measuring stage, so changing one changes
// several pages: this one is the title of 51, 58, 66 and 76.
const char* const kNoMic = "No RTA mic detected.\nCheck connection.";
const char* const kClip = "RTA Mic Input clip detected.";
const char* const kNotHeard = "Test signal not detected.";
const char* const kNoise = "High background noise level detected.";
const char* const kLowSignal = "Low test signal level detected.";

// The lambda copies the pointers, not the characters, so the texts must outlive the table. String
// literals do; the c_str() of a temporary string would not. The same holds for each factory below
// that takes a const char*.
Factory Prompt(const char* text, const char* prompt)
{
    // The editor is allocated anew on each call and the factory keeps no pointer to it, so its
    // lifetime is up to whoever called the factory.
    return [text, prompt](Host* host) -> IEditor* { return new WizardNextEditor(host, text, prompt, kNext); };
}

// Like Prompt, but the entry chooses the result. The measuring pages 50 and 75 pass
// kCancelMeasurement, which lets the wizard tell their SELECT from the ordinary kNext.
Factory PromptWithResult(const char* text, const char* prompt, IEditor::eEditorRc result)
{
    return [text, prompt, result](Host* host) -> IEditor* {
        return new WizardNextEditor(host, text, prompt, result);
    };
}

// Selects the constructor that takes a bool before the result; page 84 is the one entry that uses
// it. StackPrompt also passes five arguments, so the argument types alone separate the two
// overloads and must be kept exact: a pointer converts silently to bool.
Factory TimedPrompt(const char* text, const char* prompt, bool flag)
{
    return [text, prompt, flag](Host* host) -> IEditor* {
        return new WizardNextEditor(host, text, prompt, flag, kNext);
    };
}

// Adds a title and a justification for the text. Title, text and prompt have the same type, so
// exchanging them would still compile.
Factory TitledPrompt(const char* title, const char* text, window::eJustification justification, const char* prompt)
{
    return [title, text, justification, prompt](Host* host) -> IEditor* {
        return new WizardNextEditor(host, title, text, justification, prompt, kNext);
    };
}

// Hands the page the function itself instead of its result, so the text is not fixed when the
// table is built. Page 1 needs this, as the error it shows is not known at that time.
Factory GeneratedPrompt(TextGenerator text)
{
    return [text](Host* host) -> IEditor* { return new WizardNextEditor(host, text, kNext); };
}

// The stack function takes no argument here, unlike a StackGenerator, which is given a value: the
// page shows one configuration rather than one for each row of a list. Pages 57 and 65 use it with
// the same two generators.
Factory StackPrompt(TextGenerator text, SpeakerStackWidget::eSpeakerStackConfig (*stack)(), const char* prompt,
                    IEditor::eEditorRc result)
{
    return [text, stack, prompt, result](Host* host) -> IEditor* {
        return new WizardNextEditor(host, text, stack, prompt, result);
    };
}

// The entry gives the picture as a plain number, which is cast to eBitMapIndex without a check
// when the page is created. It therefore has to be a valid index, and renumbering the bitmaps
// means going through the table's numbers too. Page 49, for example, places picture 104 at x 80, y
// 12.
Factory Picture(int picture, unsigned int x, unsigned int y, const char* text, const char* prompt)
{
    return [picture, x, y, text, prompt](Host* host) -> IEditor* {
        return new WizardBitmapEditor(host, static_cast<eBitMapIndex>(picture), x, y, text, prompt, kNext, kLeft);
    };
}

// The counterpart of Picture for a bitmap and a text that are both found by functions. Page 74
// uses it at the same position as page 49, x 80 and y 12, so a bitmap the generator returns has to
// fit there.
Factory GeneratedPicture(eBitMapIndex (*picture)(), unsigned int x, unsigned int y, TextGenerator text,
                         const char* prompt)
{
    return [picture, x, y, text, prompt](Host* host) -> IEditor* {
        return new WizardBitmapEditor(host, picture, x, y, text, prompt, kNext, kLeft);
    };
}

// Takes no result code, in contrast to the prompt factories: the table leaves the outcome of these
// pages to WizardFenrixEditor.
Factory Fenrix(const char* text, const char* bottomText)
{
    return [text, bottomText](Host* host) -> IEditor* { return new WizardFenrixEditor(host, text, bottomText, false); };
}

// Same editor as Fenrix through its longer constructor, with the picture number cast as in
// Picture. Page 94 is the entry that uses it.
Factory FenrixPicture(const char* text, const char* bottomText, int picture, unsigned int x, unsigned int y)
{
    return [text, bottomText, picture, x, y](Host* host) -> IEditor* {
        return new WizardFenrixEditor(host, text, bottomText, false, static_cast<eBitMapIndex>(picture), x, y);
    };
}

// Unlike the Fenrix editor, this one is told its result, and gets kNext.
Factory Tunora(const char* text, const char* bottomText)
{
    return [text, bottomText](Host* host) -> IEditor* { return new WizardTunoraEditor(host, text, bottomText, kNext); };
}

Factory Speaker(const char* heading, const char* sv)
{
    // The arguments follow the order of the chooser's public constructor: heading, VD, object,
    // state variable. All four are plain strings, so a swapped pair would compile and bind the
    // page to the wrong variable.
    return [heading, sv](Host* host) {
        return EditorNew5<WizardSpeakerChooser, const char*, const char*, const char*, const char*>(host, heading, kVd,
                                                                                                   kChoices, sv);
    };
}

// The powered flag is what separates pages 18 and 19, and likewise 31 and 32, apart from their
// headings: each pair uses one state variable. The mid amplifier has a single page, 25, with the
// flag false.
Factory Amplifier(const char* heading, const char* sv, bool powered)
{
    return [heading, sv, powered](Host* host) {
        return EditorNew6<WizardAmpChooser, const char*, const char*, const char*, const char*, bool>(
            host, heading, kVd, kChoices, sv, powered);
    };
}

// P is the parameter's type and E the type of its value. E cannot be deduced from the arguments,
// so an entry spells out both, while Text follows from the generator it passes. That leaves the
// generator free to take an enum, an int or an unsigned value.
template <class P, class E, class Text>
Factory List(const char* title, P* param, Text text, unsigned int rows)
{
    // Captures the parameter's address, not its value, so the parameter has to exist for as long
    // as the table does.
    return [title, param, text, rows](Host* host) -> IEditor* {
        return new WizardParameterChooser<P, E>(host, title, param, text, rows);
    };
}

// A List with a bitmap beside it. The picture function takes an unsigned value, whatever type E
// is, and x and y place the bitmap: page 7 puts it at (64, 0), page 9 at (77, 29).
template <class P, class E, class Text>
Factory PictureList(const char* title, P* param, Text text, unsigned int rows, PictureGenerator picture,
                    unsigned int x, unsigned int y)
{
    return [title, param, text, rows, picture, x, y](Host* host) -> IEditor* {
        return new WizardParameterChooser<P, E>(host, title, param, text, rows, picture, x, y);
    };
}

// A List with a speaker stack drawing. In the table, scrollBar goes together with the row count:
// the level pages 24, 30 and 37 show three rows and a bar, the mode and sub pages 14, 15 and 17
// two rows and none.
template <class P, class E, class Text>
Factory StackList(const char* title, P* param, Text text, unsigned int rows, StackGenerator stack, bool scrollBar)
{
    return [title, param, text, rows, stack, scrollBar](Host* host) -> IEditor* {
        return new WizardParameterChooser<P, E>(host, title, param, text, rows, stack, scrollBar);
    };
}

// Fixes the value type to int and passes no row count, which selects a shorter constructor. P is
// deduced from the parameter, so entries need no template arguments. Pages 20 and 23 edit the same
// sensitivity under different titles, as do 26 and 29, and 33 and 36.
template <class P>
Factory SensitivityList(const char* title, P* param, IntTextGenerator text, StackGenerator stack)
{
    return [title, param, text, stack](Host* host) -> IEditor* {
        return new WizardParameterChooser<P, int>(host, title, param, text, stack);
    };
}

// The error pages: a two-row list over the wizard's choice.
Factory ChoiceList(const char* title, ValueTextGenerator text)
{
    // Serves the yes/no questions such as 39 and 42 as well. All of these pages share the one
    // WizardChoice parameter, so an answer must be read before another such page can change it.
    return List<WizardChoiceType, eWizardChoice>(title, &WizardChoice, text, 2);
}

// Edits a float parameter with a knob. Pages 21, 27 and 34 use it on the same levels that pages
// 24, 30 and 37 offer as lists, so a value set on one kind of page is the one the other kind
// starts from.
template <class P>
Factory Knob(const char* title, P* param, const char* prompt)
{
    return [title, param, prompt](Host* host) -> IEditor* {
        return new WizardParameterEditorKnob<P, float>(host, title, param, prompt);
    };
}

// Tied to FixedFilters, so the entry supplies only the title and prompt. It uses the plain
// parameter editor with an int value, not the knob.
Factory FixedFilterCount(const char* title, const char* prompt)
{
    return [title, prompt](Host* host) -> IEditor* {
        return new WizardParameterEditor<FixedFiltersType, int>(host, title, &FixedFilters, prompt);
    };
}

// A two-row WizardChoice list together with a meter. The first two meter names are the same for
// both pages that use it, and the entry adds the last: "SingleSpeakerAdjustAmountMeter" on page
// 64, "AdjustAmountMeter" on page 72. The title comes from a function, as both pages share
// ReferenceAdjustGenerator.
Factory LevelAdjust(TextGenerator title, ValueTextGenerator text, const char* meter)
{
    return [title, text, meter](Host* host) -> IEditor* {
        return new WizardAmpLevelAdjust<WizardChoiceType, eWizardChoice>(host, title, &WizardChoice, text, 2,
                                                                         "Preset", "LevelAssist", meter);
    };
}

// Forwards the flag by value to PresetStoreEditor; page 101 passes true.
Factory PresetStore(bool selectStores)
{
    return [selectStores](Host* host) { return EditorNew2<PresetStoreEditor, bool>(host, selectStores); };
}

// These two supply the row texts of the error pages and have no other effect here. The noise
// message appears with both: pages 54 and 55 have the same title and parameter and differ in this
// generator alone.
const ValueTextGenerator kRedoExit = StaticWizardChoiceRedoExitGenerator;
const ValueTextGenerator kRedoContinue = StaticWizardChoiceRedoContGenerator;

// The numbers run from 1 to 101 without a gap, so page n stands at index n - 1; a new page should
// keep that order. Pages with equal contents, such as 43 and 44 or 51 and 58, are separate entries
// because the number is what identifies a page.
const WizardEditor::Transition wizardTransitionTable[] = {
    // Start.
    {1, GeneratedPrompt(DisplayErrorTextGenerator)},
    {2, Prompt("Running Setup\nWizard...", kNoPrompt)},
    {3, List<WizardStartFromType, eWizardStartFrom>("Choose starting point.", &WizardStartFrom,
                                                    StaticStartFromWhatGenerator, 2)},
    {4, Prompt("Starting from new settings...", kNoPrompt)},
    {5, Prompt("Starting from current settings...", kNoPrompt)},
    // Input, GEQ and compressor.
    {6, Prompt("Now setting up\nInput...", kNoPrompt)},
    {7, PictureList<InputMixingType, eInputMixing>("Select Input configuration.", &InputMixing,
                                                   StaticInputMixingGenerator, 2, StaticInputMixingBitmapGenerator,
                                                   64, 0)},
    {8, Prompt("Now setting up\nGEQ...", kNoPrompt)},
    {9, PictureList<GEQSetupType, eGEQSetup>("Select GEQ configuration.", &GEQSetup, StaticGEQSetupGenerator, 2,
                                             StaticGEQSetupBitmapGenerator, 77, 29)},
    {10, Prompt("Now setting up Compressor.", kPressSelect)},
    {11, Prompt("Trenmo Compressor.", kPressSelect)},
    // Speakers and amplifiers.
    {12, Prompt("Now setting up Speakers/Amps...", kNoPrompt)},
    {13, Speaker("Select Main Speaker", "MainSpeaker")},
    {14, StackList<MainSpeakerModeType, int>("Select main\nspeaker\nmode.", &MainSpeakerMode,
                                             MainSpeakerModeGenerator, 2, MainSpeakerModeSpeakerStackGenerator,
                                             false)},
    {15, StackList<UsingSubSpeakerType, eUsingSubSpeaker>("Are you using subs?", &UsingSubSpeaker,
                                                          UsingSubSpeakerGenerator, 2,
                                                          UsingSubSpeakerStackGenerator, false)},
    {16, Speaker("Select Sub Speaker", "SubSpeaker")},
    {17, StackList<SubSpeakerModeType, int>("Select sub speaker\nconfiguration.", &SubSpeakerMode,
                                            SubSpeakerModeGenerator, 2, SubSpeakerModeSpeakerStackGenerator, false)},
    {18, Amplifier("Select high amplifier.", "HighAmplifier", false)},
    {19, Amplifier("Powered speaker high amplifier.", "HighAmplifier", true)},
    {20, SensitivityList("Select high amp sensitivity.", &HighAmplifierSensitivity,
                         HighAmplifierSensitivityGenerator, HighAmplifierSensitivitySpeakerStackGenerator)},
    {21, Knob("Match your high amp levels to this:", &HighAmplifierLevel, kPressSelect)},
    {22, TitledPrompt("High amp Kelvo setup", kKelvoSetup, kLeft, kPressSelect)},
    {23, SensitivityList("Select Kelvo max analog input.", &HighAmplifierSensitivity,
                         HighAmplifierSensitivityGenerator, HighAmplifierSensitivitySpeakerStackGenerator)},
    {24, StackList<HighAmplifierLevelType, float>("Set Kelvo sensitivity level to this:", &HighAmplifierLevel,
                                                  HighAmplifierLevelGenerator, 3,
                                                  HighAmplifierSensitivitySpeakerStackGenerator, true)},
    {25, Amplifier("Select mid amplifier.", "MidAmplifier", false)},
    {26, SensitivityList("Select mid amp sensitivity.", &MidAmplifierSensitivity, MidAmplifierSensitivityGenerator,
                         MidAmplifierSensitivitySpeakerStackGenerator)},
    {27, Knob("Match your mid amp levels to this:", &MidAmplifierLevel, kPressSelect)},
    {28, TitledPrompt("Mid amp Kelvo setup", kKelvoSetup, kLeft, kPressSelect)},
    {29, SensitivityList("Select Kelvo max analog input.", &MidAmplifierSensitivity,
                         MidAmplifierSensitivityGenerator, MidAmplifierSensitivitySpeakerStackGenerator)},
    {30, StackList<MidAmplifierLevelType, float>("Set Kelvo sensitivity level to this:", &MidAmplifierLevel,
                                                 MidAmplifierLevelGenerator, 3,
                                                 MidAmplifierSensitivitySpeakerStackGenerator, true)},
    {31, Amplifier("Select low amplifier.", "LowAmplifier", false)},
    {32, Amplifier("Powered speaker low amplifier.", "LowAmplifier", true)},
    {33, SensitivityList("Select low amp sensitivity.", &LowAmplifierSensitivity, LowAmplifierSensitivityGenerator,
                         LowAmplifierSensitivitySpeakerStackGenerator)},
    {34, Knob("Match your low amp levels to this:", &LowAmplifierLevel, kPressSelect)},
    {35, TitledPrompt("Low amp Kelvo setup", kKelvoSetup, kLeft, kPressSelect)},
    {36, SensitivityList("Select Kelvo max analog input.", &LowAmplifierSensitivity,
                         LowAmplifierSensitivityGenerator, LowAmplifierSensitivitySpeakerStackGenerator)},
    {37, StackList<LowAmplifierLevelType, float>("Set Kelvo sensitivity level to this:", &LowAmplifierLevel,
                                                 LowAmplifierLevelGenerator, 3,
                                                 LowAmplifierSensitivitySpeakerStackGenerator, true)},
    {38, PictureList<LowAmplifierBridgeModeType, int>("Select low amp\nbridge mode.", &LowAmplifierBridgeMode,
                                                      LowAmpBridgeModeGenerator, 2,
                                                      StaticLowAmplifierBridgeBitmapGenerator, 74, 16)},
    // Applying the set-up.
    {39, ChoiceList("Apply the current changes?", StaticWizardChoiceGenerator)},
    {40, Prompt("Applying setup changes.\nPlease Wait...", kNoPrompt)},
    {41, Prompt("Setup complete...", kNoPrompt)},
    // Level assist and Tunora.
    {42, ChoiceList("Do you have an RTA mic?", StaticWizardChoiceGenerator)},
    {43, Prompt("Please Wait...", kNoPrompt)},
    {44, Prompt("Please Wait...", kNoPrompt)},
    {45, List<TunoraChoiceType, eTunoraChoice>("Select wizard option.", &TunoraChoice, StaticTunoraChoiceGenerator,
                                               3)},
    {46, Prompt("Running Level Assist...", kNoPrompt)},
    {47, Prompt("Running Tunora...", kNoPrompt)},
    {48, List<TunoraMeasurementsType, eTunoraMeasurements>("Select number of RTA mic measurements.",
                                                           &TunoraMeasurements, StaticTunoraMeasurementsGenerator,
                                                           3)},
    {49, Picture(104, 80, 12, "Connect RTA mic and place it\nas shown.", kPressSelect)},
    {50, PromptWithResult("Setting test tone level...", "PRESS SELECT TO CANCEL", kCancelMeasurement)},
    {51, ChoiceList(kNoMic, kRedoExit)},
    {52, ChoiceList(kClip, kRedoExit)},
    {53, ChoiceList(kNotHeard, kRedoExit)},
    {54, ChoiceList(kNoise, kRedoContinue)},
    {55, ChoiceList(kNoise, kRedoExit)},
    {56, ChoiceList(kLowSignal, kRedoContinue)},
    {57, StackPrompt(OutputLevelCheckGenerator, OutputLevelCheckSpeakerStackGenerator, "CANCEL",
                     kCancelMeasurement)},
    {58, ChoiceList(kNoMic, kRedoExit)},
    {59, ChoiceList(kClip, kRedoExit)},
    {60, ChoiceList(kNotHeard, kRedoExit)},
    {61, ChoiceList(kNoise, kRedoContinue)},
    {62, ChoiceList(kNoise, kRedoExit)},
    {63, ChoiceList(kLowSignal, kRedoExit)},
    {64, LevelAdjust(ReferenceAdjustGenerator, StaticWizardChoiceRedoExitGenerator, "SingleSpeakerAdjustAmountMeter")},
    {65, StackPrompt(OutputLevelCheckGenerator, OutputLevelCheckSpeakerStackGenerator, "CANCEL",
                     kCancelMeasurement)},
    {66, ChoiceList(kNoMic, kRedoExit)},
    {67, ChoiceList(kClip, kRedoExit)},
    {68, ChoiceList(kNotHeard, kRedoExit)},
    {69, ChoiceList(kNoise, kRedoContinue)},
    {70, ChoiceList(kNoise, kRedoExit)},
    {71, ChoiceList(kLowSignal, kRedoContinue)},
    {72, LevelAdjust(ReferenceAdjustGenerator, StaticWizardChoiceMatchReferenceGenerator, "AdjustAmountMeter")},
    {73, Prompt("Level Assist complete...", kNoPrompt)},
    {74, GeneratedPicture(TunoraMicPositionBitmapGenerator, 80, 12, TunoraPromptTextGenerator, kPressSelect)},
    {75, PromptWithResult("Measuring...", "PRESS SELECT TO CANCEL", kCancelMeasurement)},
    {76, ChoiceList(kNoMic, kRedoExit)},
    {77, ChoiceList(kClip, kRedoExit)},
    {78, ChoiceList(kNotHeard, kRedoExit)},
    {79, ChoiceList("Left output not detected.", kRedoExit)},
    {80, ChoiceList("Right output not detected.", kRedoExit)},
    {81, ChoiceList(kNoise, kRedoContinue)},
    {82, ChoiceList(kNoise, kRedoExit)},
    {83, ChoiceList(kLowSignal, kRedoContinue)},
    {84, TimedPrompt("Calculating\nTunora...", kNoPrompt, true)},
    {85, Tunora("Tunora Results", "SELECT TO CONTINUE")},
    {86, Prompt("Tunora Wizard Complete...", kNoPrompt)},
    // Fenrix.
    {87, Prompt("Running Fenrix Wizard...", kNoPrompt)},
    {88, Prompt("Perform sound check and setup rough mix for all mics.", kPressSelect)},
    {89, Prompt("Bypass any active noise gates.", kPressSelect)},
    {90, Picture(108, 88, 24, "Fully lower mixer outputs.", kPressSelect)},
    {91, ChoiceList("Use default number of 6 FIXED filters?", StaticWizardChoiceGenerator)},
    {92, FixedFilterCount("Select the number of FIXED filters.", kPressSelect)},
    {93, PictureList<FenrixTypeType, eFenrixType>("Select Fenrix filter type (width).", &FenrixType,
                                                  StaticFenrixTypeGenerator, 3, StaticFenrixTypeBitmapGenerator, 88,
                                                  22)},
    {94, FenrixPicture("Slowly raise\nmixer outputs.", "", 112, 88, 0)},
    {95, ChoiceList("Are you done setting FIXED filters?", StaticWizardChoiceGenerator)},
    {96, Prompt("Fixed filters set...\nStop raising mixer outputs.", kNoPrompt)},
    {97, Picture(113, 88, 24, "Lower mixer outputs to performance level.", kPressSelect)},
    {98, Fenrix("Fenrix LIVE filters now active.", kPressSelect)},
    {99, Prompt("Fenrix Wizard complete...", kNoPrompt)},
    // Storing a preset: SELECT in the preset list stores as well.
    {100, ChoiceList("Store as preset?", StaticWizardChoiceGenerator)},
    {101, PresetStore(true)},
};

} // namespace WizardPageTable

// The array is const at namespace scope and so has internal linkage; other files reach it through
// this pointer. It points to static storage, which the caller must not free.
WizardEditor::Transition const* GetWizardTransitionTable() { return WizardPageTable::wizardTransitionTable; }

int GetWizardTransitionTableSize()
{
    // Has to be computed here, where the array type is known, since the pointer returned above no
    // longer carries a length. The division gives 101 and follows the table when entries are
    // added. No end marker closes the table, so a loop over it must stop at this count.
    return static_cast<int>(sizeof WizardPageTable::wizardTransitionTable /
                            sizeof WizardPageTable::wizardTransitionTable[0]);
}
