#ifndef CONTROLLER_MENUS_EDITORSTACK_H
#define CONTROLLER_MENUS_EDITORSTACK_H

#include <any>
#include <deque>
#include <mutex>
#include <stack>

#include "menus/framework/IEditor.h"

// A menu host's stack of editors with the steps every host shares. The last
// element is the top editor, the only one that gets input; the stack owns
// every editor on it. Callers hold the state mutex; the stack's own
// recursive lock (a leaf lock) lets an editor open or close editors from
// inside a host operation. On an empty stack (a host used before its first
// initialize) every operation does nothing: key and event results are 0.
class EditorStack {
public:
    EditorStack() = default;
    EditorStack(EditorStack const&) = delete;
    EditorStack& operator=(EditorStack const&) = delete;
    ~EditorStack();

    IEditor* Top() const;
    std::size_t Size() const;
    // The stack's lock held for a step of several operations that must see
    // one stack (read the top, ask it, pop it).
    std::unique_lock<std::recursive_mutex> Hold() const { return std::unique_lock<std::recursive_mutex>(m_lock); }

    // Deactivates the top (if any) and pushes the editor.
    void Push(IEditor* editor);
    // With two or more editors deactivates, deletes and pops the top; then
    // activates the (new) top.
    void Pop();
    // Deactivates and deletes every editor, top first.
    void Clear();
    // Draws the editor when it is the top; a covered editor draws nothing.
    void DrawIfTop(IEditor* editor);

    void Activate();
    void Deactivate();
    void Draw();
    // The host's key and event operations: the top editor's result handled.
    int BackKeyPressed() { return Handle(&IEditor::BackKeyPressed); }
    int SelectKeyPressed() { return Handle(&IEditor::SelectKeyPressed); }
    int SelectKeyHeld() { return Handle(&IEditor::SelectKeyHeld); }
    int MenuKeyPressed() { return Handle(&IEditor::MenuKeyPressed); }
    int MenuKeyHeld() { return Handle(&IEditor::MenuKeyHeld); }
    int Event(unsigned int event, std::any const& data);
    // The top editor's result is ignored; always 1.
    int MainEncoder(int steps, unsigned long ms);

    // 0 keeps the editor (also every code outside 1 to 4); a close asked by
    // the only editor gives 1 and leaves it on the stack; otherwise pops,
    // and for 4 steps the new top to its next item and opens it.
    int HandleResult(int rc);

private:
    int Handle(IEditor::eEditorRc (IEditor::*key)());

    mutable std::recursive_mutex m_lock;
    std::stack<IEditor*, std::deque<IEditor*>> m_editors;
};

#endif
