/*
 * Leads through the audio checks with one counter, step, which picks the tool command, the output
 * setting and the two lines of text. Entering a step runs the tool and waits for it before the key
 * handler returns.
 */
#include "menus/factorytest/MfgAudioTestEditor.h"

#include "board/Hal.h"
#include "menus/factorytest/FactoryCommand.h"

namespace {

const char* AudioCommand(int step)
{
    switch (step) {
    case 1:
        return "Plantcheck UnityLow";
    case 2:
        return "Plantcheck UnityMid";
    case 3:
        return "Plantcheck UnityHigh";
    case 4:
    case 5:
        return "Plantcheck RtaToAll";
    // Covers step 0 and also step 6 (kLeft), so leaving sets up unity again.
    default:
        return "Plantcheck Unity";
    }
}

} // namespace

MfgAudioTestEditor::MfgAudioTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "Audio Test")
{
    updateDSP();
}

void MfgAudioTestEditor::updateDSP()
{
    Hal* hal = Hal::getHalInstance();
    hal->setAnalogOutputMute(true);
    if (step == 5)
        hal->setAnalogOutputMute(false); // the muted-output check
    // The tool's outcome is not examined: the technician judges by ear.
    RunFactoryCommand(AudioCommand(step));
}

IEditor::eEditorRc MfgAudioTestEditor::SelectKeyPressed()
{
    // From step 5 this gives 6: unity is set up first, then the screen reports done.
    ++step;
    updateDSP();
    return step == kLeft ? eEditorRcDone : eEditorRcNone;
}

IEditor::eEditorRc MfgAudioTestEditor::BackKeyPressed()
{
    step = kLeft;
    updateDSP();
    return eEditorRcCancel;
}

void MfgAudioTestEditor::Draw()
{
    static const char* const kLines[][2] = {
        {"Test Left and Right", "Input Gain Switch."}, {"Test Left and Right", "to Low Outputs."},
        {"Test Left and Right", "to Mid Outputs."},    {"Test Left and Right", "to High Outputs."},
        {"Test RTA Input", "to All Outputs."},         {"Test Muted.", "RTA to All Outputs."},
    };
    Begin();
    // The table has rows 0 to 5 only, so at kLeft there is no text to look up.
    if (step >= 0 && step < kLeft) {
        Line(8, kLines[step][0]);
        Line(16, kLines[step][1]);
    }
    Prompt();
    Finish();
}
