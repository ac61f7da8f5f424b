#ifndef CONTROLLER_MENUS_WIZARD_WIZARDFENRIXEDITOR_H
#define CONTROLLER_MENUS_WIZARD_WIZARDFENRIXEDITOR_H

#include <any>
#include <string>
#include <vector>

#include "fonts/BitMapsFont.h"
#include "fonts/sFont.h"
#include "menus/framework/Editor.h"
#include "widgets/FenrixFilterGraph.h"
#include "window/window.h"

// The wizard page over the feedback suppressor: a graph of its 12 filters
// (read from the Fenrix menu's parameters at every draw), up to three lines
// of instruction text, an optional highlighted prompt and, in one form, a
// picture. The encoder moves FenrixSelectedBand (1 to 12, clamped); the
// main mode also moves it to each filter the model changes. SELECT gives 3
// when it exits, else 1; BACK 2, the held menu key 3.
class WizardFenrixEditor : public Editor {
public:
    static const sFont& text_font;

    WizardFenrixEditor(IEditorHost* host, std::string text, std::string bottomText, bool selectExits);
    WizardFenrixEditor(IEditorHost* host, std::string text, std::string bottomText, bool selectExits,
                       eBitMapIndex picture, unsigned int x, unsigned int y);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override { return selectExits ? eEditorRcDone : eEditorRcClose; }
    eEditorRc MenuKeyPressed() override { return eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }
    int MainEncoder(int delta, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    FenrixFilterGraph& Graph() { return graph; }
    std::vector<std::string> const& Lines() const { return lines; }

private:
    void Build(std::string const& text);

    std::vector<std::string> lines;
    std::string bottomText;
    window pageWindow;
    bool selectExits;
    FenrixFilterGraph graph;
    bool hasPicture = false;
    eBitMapIndex picture = static_cast<eBitMapIndex>(0);
    unsigned int pictureX = 0;
    unsigned int pictureY = 0;
};

#endif
