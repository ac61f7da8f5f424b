#ifndef CONTROLLER_MENUS_WIZARD_WIZARDLINES_H
#define CONTROLLER_MENUS_WIZARD_WIZARDLINES_H

#include <string>
#include <vector>

#include "fonts/sFont.h"
#include "window/window.h"

// A wizard page's text word-wrapped for a font over the window's client
// width. An empty text gives no lines (the window library would give one
// empty line, which would move a page's layout down by a line).
inline std::vector<std::string> WizardLines(window& w, std::string const& text, sFont const& font)
{
    if (text.empty())
        return {};
    rectangle client;
    w.GetClientRect(client);
    return w.BreakIntoLines(text, &font, client);
}

#endif
