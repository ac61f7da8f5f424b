#ifndef CONTROLLER_MENUS_GENERICMESSAGEBOX_H
#define CONTROLLER_MENUS_GENERICMESSAGEBOX_H

#include <string>
#include <vector>

#include "menus/framework/Editor.h"
#include "widgets/VerticalScrollBar.h"
#include "window/window.h"

// A title and a longer text, word-wrapped once to the LCD's width, shown
// three lines at a time and scrolled line by line with the encoder or the
// menu key.
class GenericMessageBox : public Editor {
public:
    GenericMessageBox(IEditorHost* host, std::string title, std::string text);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override { return eEditorRcClose; }
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override { return eEditorRcNext; }
    int MainEncoder(int delta, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    std::vector<std::string> const& Lines() const { return lines; }
    int ScrollPosition() const { return scrollPosition; }
    int ScrollPositions() const { return scrollPositions; }
    window& Window() { return m_window; }

private:
    void Scroll(long long step);

    std::vector<std::string> lines;
    std::string title;
    int scrollPosition = 0;
    int scrollPositions = 1;
    window m_window;
    VerticalScrollBar scrollBar;
};

#endif
