#include "menus/framework/EditorStack.h"

using Guard = std::lock_guard<std::recursive_mutex>;

EditorStack::~EditorStack() { Clear(); }

IEditor* EditorStack::Top() const
{
    Guard guard(m_lock);
    return m_editors.empty() ? nullptr : m_editors.top();
}

std::size_t EditorStack::Size() const
{
    Guard guard(m_lock);
    return m_editors.size();
}

void EditorStack::Push(IEditor* editor)
{
    Guard guard(m_lock);
    if (!m_editors.empty())
        m_editors.top()->Deactivate();
    m_editors.push(editor);
}

void EditorStack::Pop()
{
    Guard guard(m_lock);
    if (m_editors.empty())
        return;
    if (m_editors.size() >= 2) {
        IEditor* top = m_editors.top();
        top->Deactivate();
        m_editors.pop();
        delete top;
    }
    m_editors.top()->Activate();
}

void EditorStack::Clear()
{
    Guard guard(m_lock);
    while (!m_editors.empty()) {
        IEditor* top = m_editors.top();
        top->Deactivate();
        m_editors.pop();
        delete top;
    }
}

void EditorStack::DrawIfTop(IEditor* editor)
{
    Guard guard(m_lock);
    if (!m_editors.empty() && m_editors.top() == editor)
        editor->Draw();
}

void EditorStack::Activate()
{
    Guard guard(m_lock);
    if (!m_editors.empty())
        m_editors.top()->Activate();
}

void EditorStack::Deactivate()
{
    Guard guard(m_lock);
    if (!m_editors.empty())
        m_editors.top()->Deactivate();
}

void EditorStack::Draw()
{
    Guard guard(m_lock);
    if (!m_editors.empty())
        m_editors.top()->Draw();
}

int EditorStack::Handle(IEditor::eEditorRc (IEditor::*key)())
{
    Guard guard(m_lock);
    if (m_editors.empty())
        return 0;
    return HandleResult((m_editors.top()->*key)());
}

int EditorStack::Event(unsigned int event, std::any const& data)
{
    Guard guard(m_lock);
    if (m_editors.empty())
        return 0;
    return HandleResult(m_editors.top()->Event(event, data));
}

int EditorStack::MainEncoder(int steps, unsigned long ms)
{
    Guard guard(m_lock);
    if (!m_editors.empty())
        m_editors.top()->MainEncoder(steps, ms);
    return 1;
}

int EditorStack::HandleResult(int rc)
{
    Guard guard(m_lock);
    // Only 1 to 4 change anything; a negative code keeps the editor too.
    if (rc < IEditor::eEditorRcClose || rc > IEditor::eEditorRcNext)
        return 0;
    if (m_editors.size() <= 1)
        return 1;
    Pop();
    if (rc == IEditor::eEditorRcNext) {
        m_editors.top()->MenuKeyPressed();
        m_editors.top()->SelectKeyPressed();
    }
    return 0;
}
