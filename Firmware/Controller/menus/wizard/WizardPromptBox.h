#ifndef CONTROLLER_MENUS_WIZARD_WIZARDPROMPTBOX_H
#define CONTROLLER_MENUS_WIZARD_WIZARDPROMPTBOX_H

#include <string>

#include "window/window.h"

// The highlighted prompt at the bottom of a wizard page: the text in
// Font5x8Font, inverted (colour 1 glyphs in a box of colour 0), the box's
// top one row above the text. The window is left in Font5x8Font with
// foreground 0 and background 1. An empty text still draws its (small)
// box: the pages that show no empty prompt test for it themselves.
namespace WizardPromptBox {

// Box (60 - w/2, 62 - h)-(65 + w/2, 63), text centred on x 63 at row 63 - h.
void DrawCentred(window& w, std::string const& text);
// Box (0, 62 - h)-(w + 4, 63), text from x 2 at row 63 - h.
void DrawLeft(window& w, std::string const& text);
// The left box mirrored: (123 - w, 62 - h)-(127, 63), text ending at x 125.
void DrawRight(window& w, std::string const& text);

} // namespace WizardPromptBox

#endif
