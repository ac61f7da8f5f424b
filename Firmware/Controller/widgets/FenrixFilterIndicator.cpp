/*
 * Shows one letter in a small cell, with two nested borders that are enabled while the filter is
 * selected. Init must run before Draw can paint; the setters store state for the next Draw, and
 * Select also switches the borders.
 */
#include "widgets/FenrixFilterIndicator.h"

#include <utility>

#include "fonts/Fonts.h"

void FenrixFilterIndicator::Init(rectangle const& r, sFont const* font)
{
    m_letterFont = font;
    rectangle inner = r;
    auto* outer = new BorderDecorator;
    outer->Init(inner, 2, 0, BorderDecorator::CORNER_ROUNDED);
    // Each border shrinks the rectangle before the next is placed, so the square frame sits inside
    // the rounded one and the letter's window gets what is left.
    outer->ReduceRectangle(inner);
    auto* frame = new BorderDecorator;
    frame->Init(inner, 1, 1, BorderDecorator::CORNER_SQUARE);
    frame->ReduceRectangle(inner);
    GraphWidget::Init(inner, 0, "", window::JUSTIFY_LEFT, &Font3x5Font);
    AddDecorator(outer);
    AddDecorator(frame);
    // Applies the current selection to the borders just added, so a selection made before Init is
    // kept.
    EnableDecorators(m_selected);
}

void FenrixFilterIndicator::Select(bool selected)
{
    m_selected = selected;
    EnableDecorators(selected);
}

void FenrixFilterIndicator::SetValue(boost::any const& value, int which, int)
{
    switch (which) {
    case 1: SetLetter(GetValueAsChar(value)); break;
    case 2: SetActive(GetValueAsBool(value)); break;
    case 3: Select(GetValueAsBool(value)); break;
    default: break;
    }
}

void FenrixFilterIndicator::Draw()
{
    if (!m_window) {
        return;
    }
    Clear();
    {
        SavedColours saved(*m_window);
        m_window->foreground = m_colour;
        m_window->background = Opposite(m_colour);
        if (m_letterFont != nullptr) {
            m_window->SetFont(*m_letterFont);
        }
        if (m_active) {
            m_window->Fill(window::DRAW_NORMAL);
            // The cell is now filled with the foreground colour; without the swap the letter would
            // be drawn in that same colour and vanish.
            std::swap(m_window->foreground, m_window->background);
        }
        char text[2] = {m_letter, '\0'};
        m_window->PutString(1, 0, text, window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
        GraphWidget::Draw();
    }
    m_window->Invalidate();
}
