/*
 * Lays out one labelled block of a diagram and draws it together with the lines that leave it.
 * Init fixes its look and Connect stores the lines; until Connect has run, Draw paints no lines.
 * The edge methods turn the block's screen rectangle into attachment points.
 */
#include "widgets/ProcessingObjectBubble.h"

#include "widgets/SavedColours.h"

void ProcessingObjectBubble::Init(Channels channels, bool bordered, bool visible, window* lineWindow, rectangle r,
                                  std::string const& label, window::eJustification justification, sFont const* font,
                                  unsigned long colour)
{
    m_channels = channels;
    m_visible = visible;
    m_lineWindow = lineWindow;
    m_bordered = bordered;
    BorderDecorator* border = nullptr;
    if (bordered) {
        border = new BorderDecorator;
        border->Init(r, 1, Opposite(colour), BorderDecorator::CORNER_ROUNDED);
        // The border takes the full r first, and only then does r shrink, so the base class lays
        // its content out inside the frame. r is a by-value copy; the caller's rectangle stays as
        // it was.
        border->ReduceRectangle(r);
    }
    GraphWidget::Init(r, colour, label, justification, font);
    AddDecorator(border);
}

void ProcessingObjectBubble::Connect(rectangle const& line0, rectangle const& line1)
{
    m_line0 = line0;
    m_line1 = line1;
    m_connected = true;
}

int ProcessingObjectBubble::LeftEdge()
{
    rectangle const r = GetDisplayRect();
    // With left 10 and right 30, a visible bubble gives 8 and an invisible one gives the centre,
    // 20.
    return m_visible ? r.left - 2 : (r.left + r.right) / 2;
}

int ProcessingObjectBubble::RightEdge()
{
    rectangle const r = GetDisplayRect();
    if (!m_visible) {
        return (r.left + r.right) / 2;
    }
    return m_bordered ? r.right + 2 : r.right + 1;
}

int ProcessingObjectBubble::TopEdge()
{
    rectangle const r = GetDisplayRect();
    if (!m_visible) {
        return (r.top + r.bottom) / 2;
    }
    return m_bordered ? r.top - 1 : r.top;
}

int ProcessingObjectBubble::BottomEdge()
{
    rectangle const r = GetDisplayRect();
    if (!m_visible) {
        return (r.top + r.bottom) / 2;
    }
    return m_bordered ? r.bottom + 1 : r.bottom;
}

void ProcessingObjectBubble::Draw()
{
    if (m_visible) {
        GraphWidget::Draw();
    }
    if (!m_connected || m_lineWindow == nullptr) {
        return;
    }
    {
        SavedColours saved(*m_lineWindow);
        m_lineWindow->foreground = 0;
        m_lineWindow->background = 1;
        rectangle const* lines[] = {&m_line0, &m_line1};
        // Zero channels draw nothing and one draws only m_line0; the cap at 2 keeps the index
        // inside lines.
        for (int i = 0; i < m_channels && i < 2; ++i) {
            rectangle const& l = *lines[i];
            m_lineWindow->LineDraw(l.left, l.top, l.right, l.bottom, 1, window::DRAW_NORMAL);
        }
    }
    m_lineWindow->Invalidate();
}
