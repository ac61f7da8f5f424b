#ifndef CONTROLLER_TESTS_MENUS_MENUTESTRIG_H
#define CONTROLLER_TESTS_MENUS_MENUTESTRIG_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/framework/Editor.h"
#include "menus/framework/EditorHost.h"
#include "menus/framework/EditorStack.h"
#include "menus/framework/Variables.h"
#include "menus/framework/sMenuItem.h"

namespace MenuTest {

// What happened to the recording editors, in order: "<name> activate",
// "<name> deactivate", "<name> draw", "<name> deleted", "<name> <key>".
using Journal = std::vector<std::string>;

// An editor that records its calls and answers every key with the result
// its test gives it.
class RecordingEditor : public Editor {
public:
    RecordingEditor(IEditorHost* editorHost, std::shared_ptr<Journal> log, std::string editorName, int result)
        : Editor(editorHost), journal(std::move(log)), name(std::move(editorName)), rc(result)
    {
    }
    ~RecordingEditor() override { note("deleted"); }
    eEditorRc BackKeyPressed() override { return answer("back"); }
    eEditorRc SelectKeyPressed() override { return answer("select"); }
    eEditorRc SelectKeyHeld() override { return answer("select held"); }
    eEditorRc MenuKeyPressed() override { return answer("menu"); }
    eEditorRc MenuKeyHeld() override { return answer("menu held"); }
    int MainEncoder(int steps, unsigned long) override
    {
        note("encoder " + std::to_string(steps));
        return rc;
    }
    eEditorRc Event(unsigned int event, std::any const&) override { return answer("event " + std::to_string(event)); }
    void Draw() override { note("draw"); }
    void ActivateEditor() override { note("activate"); }
    void DeactivateEditor() override { note("deactivate"); }
    bool IsActive() const { return active != 0; }
    // Asks its host to draw it, as a callback or timer of its own would.
    void RedrawFromElsewhere() { host->OnDrawEditor(this); }

    std::shared_ptr<Journal> journal;
    std::string name;
    int rc;

private:
    eEditorRc answer(std::string const& key)
    {
        note(key);
        return static_cast<eEditorRc>(rc);
    }
    void note(std::string const& what) { journal->push_back(name + " " + what); }
};

// A host built on the recipe every menu host follows, with a root item
// of its test's choice. When configurationDependent, reconfig starts over
// from the root of the current configuration.
class TestHost : public EditorHost {
public:
    void initialize(std::function<IEditor*(IEditorHost*)> rootFactory)
    {
        root = std::move(rootFactory);
        stack.Clear();
        OnEditorCreated(root(this));
    }
    void reconfig(bool configurationDependent)
    {
        if (!configurationDependent)
            return;
        stack.Clear();
        OnEditorCreated(root(this));
    }
    void OnEntry() override
    {
        stack.Activate();
        stack.Draw();
    }
    void OnExit() override { stack.Deactivate(); }
    void OnDraw() override { stack.Draw(); }
    int OnBackKeyPressed() override { return stack.BackKeyPressed(); }
    int OnSelectKeyPressed() override { return stack.SelectKeyPressed(); }
    int OnSelectKeyHeld() override { return stack.SelectKeyHeld(); }
    int OnMenuKeyPressed() override { return stack.MenuKeyPressed(); }
    int OnMenuKeyHeld() override { return stack.MenuKeyHeld(); }
    int OnMainEncoder(int steps, unsigned long ms) override { return stack.MainEncoder(steps, ms); }
    int OnEvent(unsigned int event, std::any const& data) override { return stack.Event(event, data); }
    void OnEditorCreated(IEditor* editor) override { stack.Push(editor); }
    void OnDrawEditor(IEditor* editor) override { stack.DrawIfTop(editor); }
    Variables* GetVariables() override { return &variables; }

    EditorStack stack;
    Variables variables;
    std::function<IEditor*(IEditorHost*)> root;
};

} // namespace MenuTest

#endif
