#ifndef CONTROLLER_MENUS_BLOCKS_BLOCKMENUHOST_H
#define CONTROLLER_MENUS_BLOCKS_BLOCKMENUHOST_H

#include <any>

#include "menus/framework/EditorHost.h"
#include "menus/framework/EditorStack.h"
#include "menus/framework/Variables.h"
#include "menus/framework/sMenuItem.h"

class IModeEventHandler;

// What every block menu's host shares: the stack of editors (bottom the
// menu's root page, top the screen shown), the routing of keys, encoder,
// events and draws to the top editor with its result handling, the named
// values editors may keep, and the mode handler that initialize stores and
// the bindings report to. A menu adds its initialize, reconfig, OnEntry,
// what its OnExit also releases and its root item.
//
// Every operation takes the state mutex (the mode's steps and the console
// client's reports already hold it; the lock is recursive), then the
// stack's own lock, so keys, encoder, draws and model reports on different
// threads see one stack. On an empty stack (a menu not yet initialised)
// keys and events give 0, the encoder 1, and nothing is drawn.
class BlockMenuHost : public EditorHost {
public:
    BlockMenuHost() = default;
    BlockMenuHost(BlockMenuHost const&) = delete;
    BlockMenuHost& operator=(BlockMenuHost const&) = delete;

    void OnExit() override;
    void OnDraw() override;
    int OnBackKeyPressed() override;
    int OnSelectKeyPressed() override;
    int OnSelectKeyHeld() override;
    int OnMenuKeyPressed() override;
    int OnMenuKeyHeld() override;
    int OnMainEncoder(int steps, unsigned long time) override;
    int OnEvent(unsigned int id, std::any const& value) override;
    void OnEditorCreated(IEditor* editor) override;
    void OnDrawEditor(IEditor* editor) override;
    Variables* GetVariables() override { return &menuVariables; }

    void ClearEditorList();
    void PopEditor();

    // The menu's root item, whose editor heads a fresh stack.
    virtual sMenuItem* GetRootMenu() = 0;

    IModeEventHandler* ModeHandler() const { return modeHandler; }
    std::size_t EditorCount() const { return editors.Size(); }
    IEditor* TopEditor() const { return editors.Top(); }
    // The stack's own lock, for a caller's step of several operations.
    std::unique_lock<std::recursive_mutex> HoldStack() const { return editors.Hold(); }

protected:
    // A fresh stack headed by the root item's editor (inactive until the
    // menu is entered). The editor is not leaked when the push fails.
    void BuildRootPage();
    // The end of every OnEntry: the top editor activated and drawn.
    void ActivateAndDrawTop();
    // Whatever the menu holds only while it is shown (meter bindings);
    // released after the top editor is deactivated.
    virtual void ReleaseOnExit() {}

    EditorStack editors;
    Variables menuVariables;
    IModeEventHandler* modeHandler = nullptr;
};

#endif
