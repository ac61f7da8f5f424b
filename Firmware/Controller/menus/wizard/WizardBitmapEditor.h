#ifndef CONTROLLER_MENUS_WIZARD_WIZARDBITMAPEDITOR_H
#define CONTROLLER_MENUS_WIZARD_WIZARDBITMAPEDITOR_H

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "fonts/BitMapsFont.h"
#include "fonts/sFont.h"
#include "menus/framework/Editor.h"
#include "window/window.h"

// The wizard page with a picture of BitMapsFont beside up to three lines
// of instruction text and a highlighted prompt at the bottom. Justification
// 0 puts the lines and the prompt at the left, 2 centres them, 1 puts them
// at the right (ending at x 127; the prompt box mirrors the left one). The
// generated form takes picture and text from generators called once, at
// construction. SELECT gives the select result, BACK 2, the held menu key
// 3; the rest does nothing.
class WizardBitmapEditor : public Editor {
public:
    using PictureGenerator = std::function<eBitMapIndex()>;
    using TextGenerator = std::function<std::string()>;

    static const sFont& text_font;
    static const sFont& button_font;

    WizardBitmapEditor(IEditorHost* host, eBitMapIndex picture, unsigned int x, unsigned int y, std::string text,
                       std::string prompt, eEditorRc selectResult, window::eJustification justification);
    WizardBitmapEditor(IEditorHost* host, PictureGenerator picture, unsigned int x, unsigned int y, TextGenerator text,
                       std::string prompt, eEditorRc selectResult, window::eJustification justification);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override { return selectResult; }
    eEditorRc MenuKeyPressed() override { return eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }
    int MainEncoder(int, unsigned long) override { return eEditorRcNone; }
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    eBitMapIndex Picture() const { return pictureIndex; }
    std::vector<std::string> const& Lines() const { return lines; }

private:
    WizardBitmapEditor(IEditorHost* host, unsigned int x, unsigned int y, std::string prompt, eEditorRc selectResult,
                       window::eJustification justification);
    void BreakText(std::string const& text);

    std::vector<std::string> lines;
    eBitMapIndex pictureIndex = static_cast<eBitMapIndex>(0);
    unsigned int pictureX;
    unsigned int pictureY;
    std::string prompt;
    window pageWindow;
    eEditorRc selectResult;
    window::eJustification justification;
};

#endif
