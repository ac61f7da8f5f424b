#ifndef CONTROLLER_MENUS_GENERICSVEDITOR_H
#define CONTROLLER_MENUS_GENERICSVEDITOR_H

#include <string>

#include "menus/framework/Editor.h"
#include "window/window.h"

// A page that changes nothing: two texts around the line "Generic SV Editor".
class GenericSvEditor : public Editor {
public:
    GenericSvEditor(IEditorHost* host, std::string upper, std::string lower);

    eEditorRc BackKeyPressed() override { return eEditorRcClose; }
    eEditorRc SelectKeyPressed() override { return eEditorRcClose; }
    eEditorRc MenuKeyPressed() override { return eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return eEditorRcNext; }
    int MainEncoder(int, unsigned long) override { return eEditorRcNone; }
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    window& Window() { return m_window; }

private:
    std::string lowerText;
    std::string upperText;
    window m_window;
};

#endif
