#ifndef CONTROLLER_MENUS_MFGTESTSCREEN_H
#define CONTROLLER_MENUS_MFGTESTSCREEN_H

#include <string>

#include "menus/framework/Editor.h"
#include "window/window.h"

// What every factory-test screen shares: a title and a window over the
// whole LCD in the small font, light background and dark text. A draw
// starts with Begin (colours, font, a cleared window, the title), puts its
// lines with Line and ends with Finish, which writes the LCD at once: the
// screens are drawn by the key-delivering thread, which may then block in a
// tool run with that picture on show. The menu key, the encoder and other
// keys do nothing unless a screen says otherwise.
class MfgTestScreen : public Editor {
public:
    static constexpr int kPromptY = 32;
    static constexpr int kPromptNextY = 40;

    MfgTestScreen(IEditorHost* host, std::string screenTitle);

    eEditorRc MenuKeyPressed() override { return eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return eEditorRcNone; }
    int MainEncoder(int, unsigned long) override { return eEditorRcNone; }
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }

    window& Window() { return m_window; }
    const std::string& Title() const { return title; }

protected:
    void Begin(bool withTitle = true);
    void Line(int y, const std::string& text);
    // "Press SELECT to" and "advance." at y 32 and 40.
    void Prompt();
    void Finish();

    std::string title;
    window m_window;
};

#endif
