#include "menus/factorytest/MfgDSPTestEditor.h"

#include <cstdio>

#include "menus/factorytest/FactoryCommand.h"
#include "process/ToolCommand.h"

MfgDSPTestEditor::MfgDSPTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "DSP Test") {}

IEditor::eEditorRc MfgDSPTestEditor::SelectKeyPressed()
{
    if (step == 2) {
        step = 3;
        return eEditorRcNext;
    }
    if (step != 0)
        return eEditorRcNone;
    step = 1;
    Draw(); // "Running" stays on the LCD while the tool runs
    status = 0;
    const int result = RunFactoryCommand("Dspramcheck");
    if (result == -1) {
        std::printf("shell could not be run\n");
        // What is missing is the test program, not a shell: name it and
        // where it was looked for.
        std::printf("The DSP memory test program Dspramcheck could not be started: %s (the tools folder is "
                    "PELKO_TOOLS_DIR, by default the flash root's boot folder)\n",
                    Platform::toolStartProblem("Dspramcheck").c_str());
        std::fflush(stdout);
    } else {
        status = (result >> 8) & 0xFF;
    }
    step = 2;
    return eEditorRcNone;
}

void MfgDSPTestEditor::Draw()
{
    Begin();
    if (step == 0) {
        Line(8, "Start of DSP Tests");
        Prompt();
    } else if (step == 1) {
        Line(8, "DSP Memory Test");
        Line(16, "Running");
    } else {
        Line(8, "DSP Memory Test");
        Line(16, status == 1 ? "Passed" : "Failed!!");
        Prompt();
    }
    Finish();
}
