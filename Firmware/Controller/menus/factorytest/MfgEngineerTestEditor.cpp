/*
 * Turns a step counter into runs of the test tool: the constructor, SELECT and BACK all go through
 * updateDSP, which reads step, so step has to be set before the call.
 */
#include "menus/factorytest/MfgEngineerTestEditor.h"

#include "board/Hal.h"
#include "menus/factorytest/FactoryCommand.h"

MfgEngineerTestEditor::MfgEngineerTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "Engineer Test")
{
    updateDSP();
}

void MfgEngineerTestEditor::updateDSP()
{
    Hal::getHalInstance()->setAnalogOutputMute(true);
    // Step 0 and kLeft both end up at Unity, so the command that starts the test also restores the
    // DSP on the way out by either key.
    const char* command = step == 1 ? "Plantcheck HighGain" : step == 2 ? "Plantcheck Zero" : "Plantcheck Unity";
    RunFactoryCommand(command);
}

IEditor::eEditorRc MfgEngineerTestEditor::SelectKeyPressed()
{
    ++step;
    updateDSP();
    return step == kLeft ? eEditorRcDone : eEditorRcNone;
}

IEditor::eEditorRc MfgEngineerTestEditor::BackKeyPressed()
{
    step = kLeft;
    updateDSP();
    return eEditorRcCancel;
}

void MfgEngineerTestEditor::Draw()
{
    Begin();
    if (step == 0) {
        Line(8, "Unity Test");
    } else if (step == 1) {
        Line(8, "High Gain Test");
        Line(16, "to All Outputs.");
    } else if (step == 2) {
        Line(8, "DSP Mute");
        Line(16, "to All Outputs.");
    }
    Prompt();
    Finish();
}
