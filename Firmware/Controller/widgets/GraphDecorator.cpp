/*
 * Gives each decoration its own LCD window with local coordinates, and implements the plain border
 * on top of that. Layout and painting are separate: ReduceRectangle and SpaceUsage work out
 * margins, while Clear and Draw return at once until Init has made the window. A border's width is
 * 0 before its Init, so its margins can be asked for only afterwards.
 */
#include "widgets/GraphDecorator.h"

#include "lcd/LcdDisplay.h"
#include "widgets/SavedColours.h"

void GraphDecorator::Init(rectangle const& r, unsigned long colour)
{
    m_window = std::make_shared<window>(LcdDisplay::getInstance(), r, false);
    // Right and bottom are the last pixels inside, not one past them: a rectangle from 10 to 29 is
    // 20 pixels wide and becomes 0 to 19.
    m_local = rectangle(0, 0, r.right - r.left, r.bottom - r.top);
    m_colour = colour;
}

void GraphDecorator::Clear()
{
    if (!m_window) {
        return;
    }
    SavedColours saved(*m_window);
    m_window->foreground = 0;
    m_window->background = 1;
    m_window->Clear(window::DRAW_NORMAL);
    m_window->Invalidate();
}

rectangle GraphDecorator::SpaceUsage()
{
    // Shrinking an all-zero rectangle leaves just the margins, with right and bottom negative. A
    // border of width 2 yields (2, 2, -2, -2), which the sign changes turn into (2, 2, 2, 2).
    rectangle r(0, 0, 0, 0);
    ReduceRectangle(r);
    r.right = -r.right;
    r.bottom = -r.bottom;
    return r;
}

void BorderDecorator::Init(rectangle const& r, int width, unsigned long colour, CornerType corners)
{
    m_width = width;
    m_corners = corners;
    GraphDecorator::Init(r, colour);
}

void BorderDecorator::ReduceRectangle(rectangle& r)
{
    r.left += m_width;
    r.top += m_width;
    r.right -= m_width;
    r.bottom -= m_width;
}

void BorderDecorator::Draw()
{
    if (!m_window) {
        return;
    }
    SavedColours saved(*m_window);
    m_window->foreground = m_colour;
    m_window->background = Opposite(m_colour);
    rectangle const& l = m_local;
    for (int i = 0; i < m_width; ++i) {
        m_window->LineDraw(l.left, l.top + i, l.right, l.top + i, window::DRAW_NORMAL);
        m_window->LineDraw(l.left, l.bottom - i, l.right, l.bottom - i, window::DRAW_NORMAL);
        m_window->LineDraw(l.left + i, l.top, l.left + i, l.bottom, window::DRAW_NORMAL);
        m_window->LineDraw(l.right - i, l.top, l.right - i, l.bottom, window::DRAW_NORMAL);
    }
    if (m_corners == CORNER_ROUNDED) {
        // Rounding repaints the four outermost corner pixels in the background colour, so it has
        // to follow the frame lines. It is one pixel per corner whatever the width.
        std::swap(m_window->foreground, m_window->background);
        m_window->LineDraw(l.left, l.top, l.left, l.top, window::DRAW_NORMAL);
        m_window->LineDraw(l.left, l.bottom, l.left, l.bottom, window::DRAW_NORMAL);
        m_window->LineDraw(l.right, l.top, l.right, l.top, window::DRAW_NORMAL);
        m_window->LineDraw(l.right, l.bottom, l.right, l.bottom, window::DRAW_NORMAL);
    }
    m_window->Invalidate();
}
