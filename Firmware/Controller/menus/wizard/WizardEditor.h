#ifndef CONTROLLER_MENUS_WIZARD_WIZARDEDITOR_H
#define CONTROLLER_MENUS_WIZARD_WIZARDEDITOR_H

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stack>

#include "menus/framework/Editor.h"
#include "menus/framework/EditorHost.h"
#include "menus/framework/Variables.h"
#include "menus/wizard/WizardEnums.h"

// The screen of a running setup wizard. The model runs the wizard's
// statechart and reports its state number ("WizardState"); this editor
// shows the page of that state, built from the page table, and turns the
// page's answers into wizard events ("WizardEvent": Next, Previous, Exit,
// Cancel) that the model acts on. State 0 means the wizard is over and the
// editor asks its host to close it.
//
// It is an editor on the wizard menu's stack and the host of its pages.
// The page stack has its own leaf lock, held only to read or replace the
// top element: pages, factories and parameter writes always run on a
// shared copy of the page, so a page another thread replaces stays alive
// until the call on it returns, and a page that calls back (OnDrawEditor,
// GetVariables) never waits. A state change builds the new page, then
// deactivates the old one, swaps the top in one locked step and activates
// the new one, so no thread finds the stack empty in between. Calls on an
// empty stack (after a local Previous closed the last page) do nothing and
// give 0.
class WizardEditor : public EditorHost, public Editor {
public:
    // One row of the page table: a state number and the factory of its page.
    struct Transition {
        int state;
        std::function<IEditor*(IEditor::IEditorHost*)> factory;
    };
    // One element of the page stack.
    struct sState {
        int state;
        std::shared_ptr<IEditor> page;
    };
    // The part of the wizard a complete run covers.
    enum eWizardEditorRunAll : int { WizardEditorRunSetup = 0, WizardEditorRunAllWizards = 1 };

    // Follows the wizard the model is running: the first page is that of
    // the current "WizardState".
    WizardEditor(IEditor::IEditorHost* host, Transition const* table, int rows);
    // Starts one wizard: shows the start page and sends the start state.
    WizardEditor(IEditor::IEditorHost* host, Transition const* table, int rows, eWizardStates start);
    // Starts a complete run: sends "WizardRunAll" (1 for the setup part, 2
    // for all wizards, 0 for any other choice), then state 2.
    WizardEditor(IEditor::IEditorHost* host, Transition const* table, int rows, eWizardEditorRunAll choice);
    ~WizardEditor() override;
    WizardEditor(WizardEditor const&) = delete;
    WizardEditor& operator=(WizardEditor const&) = delete;

    void InitStack(int state);
    // Removes the top page; the number of pages left.
    int PopState();
    void ClearStack();
    // A page's result as a wizard event (with a wizard running) or as the
    // result for the host (without one).
    int ProcessReturn(IEditor::eEditorRc rc);

    // The host its pages see.
    void OnEntry() override {}
    void OnExit() override {}
    void OnDraw() override {}
    int OnBackKeyPressed() override { return 1; }
    int OnSelectKeyPressed() override { return 1; }
    int OnMenuKeyPressed() override { return 1; }
    int OnMenuKeyHeld() override { return 1; }
    int OnMainEncoder(int, unsigned long) override { return 1; }
    int OnEvent(unsigned int, std::any const&) override { return 1; }
    // Wizard pages open no editors of their own: one handed over is released.
    void OnEditorCreated(IEditor* editor) override;
    void OnDrawEditor(IEditor* editor) override;
    Variables* GetVariables() override { return &wizardVariables; }

    // The editor its host sees.
    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override;
    int MainEncoder(int steps, unsigned long ms) override;
    // Event 0 is a new wizard state from the model (an unsigned int).
    eEditorRc Event(unsigned int event, std::any const& data) override;
    void Draw() override;

    // The state whose page is shown (-1 with no page) and the page count.
    int ShownState() const;
    std::size_t PageCount() const;

private:
    void LoadTable(Transition const* table, int rows);
    // The page of a state, or none (reported) when the table has no row.
    std::shared_ptr<IEditor> BuildPage(int state);
    std::shared_ptr<IEditor> TopPage() const;
    eEditorRc Forward(IEditor::eEditorRc (IEditor::*key)());
    void ReplaceTop(int state, std::shared_ptr<IEditor> page);

    std::stack<sState, std::deque<sState>> pages;
    std::map<int, Transition> transitions;
    Variables wizardVariables;
    mutable std::recursive_mutex pageLock;
};

#endif
