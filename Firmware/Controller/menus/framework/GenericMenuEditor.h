#ifndef CONTROLLER_MENUS_GENERICMENUEDITOR_H
#define CONTROLLER_MENUS_GENERICMENUEDITOR_H

#include <string>

#include "menus/framework/Editor.h"
#include "menus/framework/sMenuItem.h"
#include "widgets/VerticalScrollBar.h"
#include "window/window.h"

// The list screen of the menus: a title and a scrolling list of items, one
// highlighted. The encoder moves the highlight, the menu key steps it with
// wrap-around, SELECT opens the item, BACK closes the list. The items are
// not owned (menu trees are global); a list has at least one item.
class GenericMenuEditor : public Editor {
public:
    GenericMenuEditor(IEditorHost* host, std::string title, sMenuItem* items, unsigned int count,
                      unsigned char visibleRows, unsigned char windowTop = 0);

    eEditorRc BackKeyPressed() override { return eEditorRcClose; }
    eEditorRc SelectKeyPressed() override;
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override { return eEditorRcNext; }
    int MainEncoder(int steps, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    int Current() const { return current; }
    int TopRow() const { return top; }
    window& Window() { return m_window; }

protected:
    // A list whose window ends at windowBottom (the preview list's).
    GenericMenuEditor(IEditorHost* host, std::string title, sMenuItem* items, unsigned int count,
                      unsigned char visibleRows, unsigned char windowTop, int windowBottom);
    // Draws the title, scroll bar and visible rows into the window.
    void DrawList();

    sMenuItem* items;
    unsigned int count;
    unsigned char visibleRows;
    int current = 0;
    int top = 0;
    std::string title;

private:
    void Scroll();

    window m_window;
    VerticalScrollBar m_scrollBar;
};

#endif
