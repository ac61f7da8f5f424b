/*
 * Runs each key, encoder, event and draw call on the editor stack under the state mutex and hands
 * the stack's answer back unchanged. A derived menu first has BuildRootPage put its root editor on
 * an emptied stack, and ActivateAndDrawTop then shows it on entry. OnExit undoes the showing but
 * leaves the editors on the stack.
 */
#include "menus/blocks/BlockMenuHost.h"

#include <memory>
#include <mutex>

#include "modes/StateMutex.h"

namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

} // namespace

void BlockMenuHost::OnExit()
{
    StateGuard guard(getStateMutex());
    editors.Deactivate();
    ReleaseOnExit();
}

void BlockMenuHost::OnDraw()
{
    StateGuard guard(getStateMutex());
    editors.Draw();
}

int BlockMenuHost::OnBackKeyPressed()
{
    StateGuard guard(getStateMutex());
    return editors.BackKeyPressed();
}

int BlockMenuHost::OnSelectKeyPressed()
{
    StateGuard guard(getStateMutex());
    return editors.SelectKeyPressed();
}

int BlockMenuHost::OnSelectKeyHeld()
{
    StateGuard guard(getStateMutex());
    return editors.SelectKeyHeld();
}

int BlockMenuHost::OnMenuKeyPressed()
{
    StateGuard guard(getStateMutex());
    return editors.MenuKeyPressed();
}

int BlockMenuHost::OnMenuKeyHeld()
{
    StateGuard guard(getStateMutex());
    return editors.MenuKeyHeld();
}

int BlockMenuHost::OnMainEncoder(int steps, unsigned long time)
{
    StateGuard guard(getStateMutex());
    return editors.MainEncoder(steps, time);
}

int BlockMenuHost::OnEvent(unsigned int id, std::any const& value)
{
    StateGuard guard(getStateMutex());
    return editors.Event(id, value);
}

void BlockMenuHost::OnEditorCreated(IEditor* editor)
{
    StateGuard guard(getStateMutex());
    editors.Push(editor);
}

void BlockMenuHost::OnDrawEditor(IEditor* editor)
{
    StateGuard guard(getStateMutex());
    editors.DrawIfTop(editor);
}

void BlockMenuHost::ClearEditorList()
{
    StateGuard guard(getStateMutex());
    editors.Clear();
}

void BlockMenuHost::PopEditor()
{
    StateGuard guard(getStateMutex());
    editors.Pop();
}

void BlockMenuHost::BuildRootPage()
{
    StateGuard guard(getStateMutex());
    ClearEditorList();
    // The unique_ptr owns the editor until the push has returned, and release then leaves it to
    // the stack. GetRootMenu is pure virtual in this class, so this must not run from its
    // constructor, and its result must not be null.
    std::unique_ptr<IEditor> root(GetRootMenu()->factory(this));
    OnEditorCreated(root.get());
    root.release();
}

void BlockMenuHost::ActivateAndDrawTop()
{
    StateGuard guard(getStateMutex());
    // Both steps run under one lock, so no key or report that takes the state mutex gets between
    // activation and the first draw.
    editors.Activate();
    editors.Draw();
}
