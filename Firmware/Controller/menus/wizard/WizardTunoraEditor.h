#ifndef CONTROLLER_MENUS_WIZARD_WIZARDTUNORAEDITOR_H
#define CONTROLLER_MENUS_WIZARD_WIZARDTUNORAEDITOR_H

#include <any>
#include <string>
#include <vector>

#include "fonts/sFont.h"
#include "menus/framework/Editor.h"
#include "widgets/PeqGraph.h"
#include "window/window.h"

// The wizard page with the result of the room measurement: the response of
// the input PEQ's eight bands (read from the PEQ menu's "Pre" parameters at
// every draw; "Loading..." while every band frequency is still 0), up to
// three heading lines and an optional highlighted prompt. The encoder moves
// the band marker TunoraSelectedBand (0 none, 1 to 8, clamped); each new
// page starts with none marked. SELECT gives the select result, BACK 2,
// the held menu key 3.
class WizardTunoraEditor : public Editor {
public:
    static const sFont& text_font;

    WizardTunoraEditor(IEditorHost* host, std::string text, std::string bottomText, eEditorRc selectResult);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override { return selectResult; }
    eEditorRc MenuKeyPressed() override { return eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }
    int MainEncoder(int delta, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    PeqGraph const& Graph() const { return graph; }
    std::vector<std::string> const& Lines() const { return lines; }

private:
    std::vector<std::string> lines;
    std::string bottomText;
    window pageWindow;
    eEditorRc selectResult;
    PeqGraph graph;
};

#endif
