/*
 * Adds encoder turns to a clamped position and moves step on when the position reaches each end,
 * which Draw shows as a growing, then shrinking row of numbers.
 */
#include "menus/factorytest/MfgEncoderTestEditor.h"

#include <string>

MfgEncoderTestEditor::MfgEncoderTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "Encoder Test") {}

int MfgEncoderTestEditor::MainEncoder(int steps, unsigned long)
{
    const long long wanted = static_cast<long long>(position) + steps;
    // The sum is 64-bit so a large turn cannot overflow before the clamp: from 8, a turn of 5
    // gives 13 and stores 10.
    position = wanted <= 0 ? 0 : wanted > kTop - 1 ? kTop : static_cast<int32_t>(wanted);
    // Position 0 counts only after kTop has been reached, so the untouched start position cannot
    // pass as a left turn.
    if (step == 0 && position == kTop)
        step = 1;
    else if (step == 1 && position == 0)
        step = 2;
    return eEditorRcNone;
}

void MfgEncoderTestEditor::Draw()
{
    Begin();
    if (step == 2) {
        Line(8, "Encoder Verified.");
        Line(16, "Press SELECT to");
        Line(24, "advance.");
    } else {
        Line(8, step == 0 ? "Rotate SELECT right CW." : "Rotate SELECT left CCW.");
        Line(16, step == 0 ? "Confirm increment..." : "Confirm decrement...");
        for (int number = 1; number <= position; ++number)
            m_window.PutString(static_cast<unsigned>(10 * (number - 1)), 24, std::to_string(number).c_str(),
                               window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    }
    Finish();
}
