/*
 * Runs a sequence of steps 0 to 8 in which the encoder completes steps 0 and 2 and SELECT
 * completes the others. Contrast changes go through SendContrast, which keeps the member equal to
 * the value last sent to the display, and Draw chooses its picture from step and contrast.
 */
#include "menus/factorytest/MfgLCDTestEditor.h"

#include <string>

#include "lcd/LcdDisplay.h"

MfgLCDTestEditor::MfgLCDTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "LCD Test") {}

void MfgLCDTestEditor::SendContrast(uint8_t value)
{
    contrast = value;
    LcdDisplay::getInstance().SetLcdContrast(value);
}

IEditor::eEditorRc MfgLCDTestEditor::BackKeyPressed()
{
    // The LCD is left readable whatever the test had set.
    SendContrast(kMidContrast);
    return eEditorRcCancel;
}

IEditor::eEditorRc MfgLCDTestEditor::SelectKeyPressed()
{
    switch (step) {
    case 0:
    case 2:
        return eEditorRcNone; // only the encoder completes these
    case 8:
        return eEditorRcNext;
    default:
        ++step;
        return eEditorRcNone;
    }
}

int MfgLCDTestEditor::MainEncoder(int steps, unsigned long)
{
    // Turns are ignored outside the two contrast steps, so the mid contrast set on completing them
    // holds for the screens that follow.
    if (step != 0 && step != 2)
        return eEditorRcNone;
    const long long wanted = static_cast<long long>(contrast) + steps;
    // Clamped to 0..kMaxContrast before the narrowing to uint8_t: from 31, a turn of -40 gives -9
    // and sends 0.
    SendContrast(wanted <= 0 ? 0 : wanted > kMaxContrast - 1 ? kMaxContrast : static_cast<uint8_t>(wanted));
    if (step == 0 && contrast == 0) {
        // Going back to the middle keeps the next text readable and means step 2 starts at 31, 32
        // counts below its goal.
        SendContrast(kMidContrast);
        step = 1;
    } else if (step == 2 && contrast == kMaxContrast) {
        SendContrast(kMidContrast);
        step = 3;
    }
    return eEditorRcNone;
}

void MfgLCDTestEditor::Draw()
{
    if (step == 5 || step == 7) {
        // All dark, then all light: only the clear, in swapped colours for dark.
        m_window.foreground = step == 5 ? 1 : 0;
        m_window.background = step == 5 ? 0 : 1;
        m_window.Clear(window::DRAW_NORMAL);
        Finish();
        return;
    }
    Begin();
    // Shown one higher than stored, so 0..63 reads as 1..64.
    const std::string shown = std::to_string(contrast + 1);
    switch (step) {
    case 0:
        Line(8, "Turn SELECT left CCW to");
        Line(16, "minimize contrast.");
        Line(24, shown);
        break;
    case 1:
        Line(8, "Low Contrast verified.");
        Line(16, "SELECT to advance.");
        break;
    case 2:
        Line(8, "Turn SELECT right CW to");
        Line(16, "maximize contrast.");
        Line(24, shown);
        break;
    case 3:
        Line(8, "High Contrast verified.");
        Line(16, "SELECT to advance.");
        break;
    case 4:
        Line(8, "Confirm all on.");
        Line(16, "Press SELECT to start");
        Line(24, "and then to confirm.");
        break;
    case 6:
        Line(8, "Confirm all off.");
        Line(16, "Press SELECT to start");
        Line(24, "and then to confirm.");
        break;
    // Of the valid steps only 8 gets here, as 5 and 7 have returned above.
    default:
        Line(8, "Test Complete.");
        Line(16, "Press SELECT to");
        Line(24, "advance.");
        break;
    }
    Finish();
}
