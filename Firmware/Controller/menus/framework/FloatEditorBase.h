#ifndef CONTROLLER_MENUS_FLOATEDITORBASE_H
#define CONTROLLER_MENUS_FLOATEDITORBASE_H

#include <string>

#include "menus/framework/Editor.h"
#include "widgets/HorizontalSlider.h"
#include "window/window.h"

// A full-screen page that changes one number with the encoder: a title, a
// slider and the value's text. Where the value lives is the subclass's
// business; every Draw asks for it, so a change made elsewhere shows on the
// next redraw. SELECT and BACK only leave the page.
class FloatEditorBase : public Editor {
public:
    FloatEditorBase(IEditorHost* host, std::string title, float minimum, float maximum);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override { return eEditorRcClose; }
    eEditorRc MenuKeyPressed() override { return eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return eEditorRcNext; }
    // One bump of the whole step count; the time is not used.
    int MainEncoder(int delta, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    virtual void BumpValue(float delta) = 0;
    virtual float GetValue() = 0;
    virtual std::string GetValueText(float value) = 0;

    window& Window() { return m_window; }

protected:
    std::string title;
    window m_window;
    float minimum;
    float maximum;
    HorizontalSlider slider;
};

#endif
