/*
 * Links windows into a ring closed by a head node, and walks it twice, first to paint and then to
 * flush.
 */
#include "window/window_manager.h"

#include "window/window.h"

void window_manager::RegisterWindow(window_list* node)
{
    node->SetNext(m_head.GetNext());
    node->SetPrev(&m_head);
    // Must run before the head's next link changes, while that still names the old first node.
    m_head.GetNext()->SetPrev(node);
    m_head.SetNext(node);
}

void window_manager::UnregisterWindow(window_list* node)
{
    if (node->GetNext() == node) {
        return;
    }
    node->GetPrev()->SetNext(node->GetNext());
    node->GetNext()->SetPrev(node->GetPrev());
    node->SetNext(node);
    node->SetPrev(node);
}

void window_manager::OnPaint()
{
    // A window must not unregister itself while painting: its node would point to itself and this
    // walk would not end.
    for (window_list* n = m_head.GetNext(); n != &m_head; n = n->GetNext()) {
        if (n->GetObject() != nullptr) {
            n->GetObject()->OnPaint();
        }
    }
    for (window_list* n = m_head.GetNext(); n != &m_head; n = n->GetNext()) {
        if (n->GetObject() != nullptr) {
            n->GetObject()->m_display.FlushIfNeeded();
        }
    }
}
