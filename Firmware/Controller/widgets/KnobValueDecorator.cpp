/*
 * Reserves a text column beside a knob and prints the knob's current text in it. Init measures the
 * typical text to fix the column's width, ReduceRectangle then takes that width from the knob's
 * space, and Draw fetches the actual text each time. ReduceRectangle must therefore follow Init;
 * with no window it changes nothing. Old text is not erased by Draw but by the Clear that the knob
 * runs first.
 */
#include "widgets/KnobValueDecorator.h"

#include <string>

#include "lcd/LcdDisplay.h"
#include "widgets/KnobWidget.h"
#include "widgets/SavedColours.h"

void KnobValueDecorator::Init(KnobWidget* knob, rectangle const& r, Side side, window::eJustification justification,
                              sFont const* font, unsigned long colour)
{
    m_knob = knob;
    m_side = side;
    m_justification = justification;
    m_font = font;
    if (side != SIDE_LEFT || knob == nullptr) {
        return;
    }
    unsigned width = 0;
    unsigned height = 0;
    {
        // A temporary window, used just to measure in the chosen font, because the lasting one
        // cannot be made until the width is known.
        window measure(LcdDisplay::getInstance(), r, false);
        if (font != nullptr) {
            measure.SetFont(*font);
        }
        std::string typical = knob->GetTypicalValueText();
        measure.MeasureString(width, height, typical.c_str());
    }
    rectangle column = r;
    // The right edge is inclusive: left 10 and width 20 give columns 10 to 29.
    column.right = r.left + static_cast<int>(width) - 1;
    GraphDecorator::Init(column, colour);
}

void KnobValueDecorator::ReduceRectangle(rectangle& r)
{
    if (m_side == SIDE_LEFT && m_window) {
        rectangle client;
        m_window->GetClientRect(client);
        unsigned width = 0;
        unsigned height = 0;
        client.CalculateWidthHeight(width, height);
        r.left += static_cast<int>(width);
    }
}

void KnobValueDecorator::Draw()
{
    if (!m_window || m_knob == nullptr) {
        return;
    }
    {
        SavedColours saved(*m_window);
        m_window->foreground = m_colour;
        // The same rule as GraphWidget::Opposite, not the decorations' own: a colour above 1 gets
        // background 0 here. Colour 0 gets background 1, which matches what Clear fills in.
        m_window->background = m_colour <= 1 ? 1 - m_colour : 0;
        if (m_font != nullptr) {
            m_window->SetFont(*m_font);
        }
        std::string text = m_knob->GetValueText();
        rectangle p = window::AdjustForJustify(m_local, m_justification);
        m_window->PutString(static_cast<unsigned>(p.left), static_cast<unsigned>(p.top), text.c_str(), m_justification,
                            0, window::DRAW_NORMAL);
    }
    m_window->Invalidate();
}
