/*
 * Records the keys in a bit mask and turns their LEDs off, until the mask is full and SELECT may
 * advance. BACK and Event feed Seen; SELECT does not, because its bit is set from the start.
 */
#include "menus/factorytest/MfgButtonTestEditor.h"

MfgButtonTestEditor::MfgButtonTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "Button Test")
{
    initLEDs();
}

void MfgButtonTestEditor::initLEDs()
{
    // The key LEDs only: the clip LEDs 19 and 20 belong to no key.
    for (int led = LED_WIZARD; led <= LED_MUTE_HIGH_R; ++led)
        ledOnOff(static_cast<LED_ID>(led), LED_ON, false);
}

void MfgButtonTestEditor::Seen(unsigned int key)
{
    // A shift by 32 or more is undefined, so larger event numbers leave the mask alone.
    if (key < 32)
        keysSeen |= 1u << key;
    // LED numbers are taken to start at 0 and to follow the key order from KEY_WIZARD.
    if (key >= KEY_WIZARD && key <= KEY_MUTE_HIGH_R)
        ledOnOff(static_cast<LED_ID>(key - KEY_WIZARD), LED_OFF, false);
    if (keysSeen == kAllKeys)
        done = 1;
}

IEditor::eEditorRc MfgButtonTestEditor::BackKeyPressed()
{
    Seen(KEY_BACK);
    return eEditorRcNone;
}

IEditor::eEditorRc MfgButtonTestEditor::SelectKeyPressed() { return done ? eEditorRcNext : eEditorRcNone; }

IEditor::eEditorRc MfgButtonTestEditor::Event(unsigned int event, std::any const&)
{
    Seen(event);
    return eEditorRcNone;
}

void MfgButtonTestEditor::Draw()
{
    Begin();
    if (done) {
        Line(8, "All buttons confirmed.");
        Line(16, "Press SELECT to");
        Line(24, "advance.");
    } else {
        Line(8, "Press every button.");
        Line(16, "Use LEDs to confirm");
        Line(24, "operation.");
    }
    Finish();
    flush();
}
