/*
 * Draws the three marks from left to right, with x handed by reference from one DrawItem to the
 * next so that each mark starts where the last one ended. SetValue only stores the state; the
 * marks change at the next Draw.
 */
#include "widgets/OverUnderThresholdMeter.h"

#include "fonts/Fonts.h"

void OverUnderThresholdMeter::Init(rectangle const& r)
{
    rectangle grown(r.left - 1, r.top - 1, r.right + 1, r.bottom);
    GraphWidget::Init(grown, 0, "", window::JUSTIFY_LEFT, &Font3x5Font);
}

void OverUnderThresholdMeter::SetValue(boost::any const& value, int, int)
{
    m_state = static_cast<State>(GetValueAsInt(value));
}

void OverUnderThresholdMeter::DrawItem(char c, bool highlighted, unsigned int& x, unsigned int y)
{
    char text[2] = {c, '\0'};
    unsigned w = 0, h = 0;
    m_window->MeasureString(w, h, text, 1);
    SavedColours saved(*m_window);
    if (highlighted) {
        m_window->foreground = m_colour;
        // The box starts one pixel left of the mark: at x = 1 and a width of 5 it covers columns 0
        // to 5. The next mark then starts at 7 with its box at 6, so neighbouring boxes do not
        // overlap.
        m_window->Fill(rectangle(static_cast<int>(x) - 1, 1, static_cast<int>(x + w) - 1, static_cast<int>(h)),
                       window::DRAW_NORMAL);
        m_window->foreground = Opposite(m_colour);
        m_window->background = m_colour;
    } else {
        m_window->foreground = m_colour;
        m_window->background = Opposite(m_colour);
    }
    m_window->PutString(x, y, text, window::JUSTIFY_LEFT, 1, window::DRAW_NORMAL);
    x += w + 1;
}

void OverUnderThresholdMeter::Draw()
{
    if (!m_window) {
        return;
    }
    Clear();
    SavedColours saved(*m_window);
    m_window->foreground = m_colour;
    m_window->background = Opposite(m_colour);
    m_window->SetFont(Font5x8Font);
    unsigned x = 1;
    DrawItem('-', m_state == STATE_UNDER, x, 1);
    DrawItem('o', m_state == STATE_AT, x, 0);
    DrawItem('+', m_state == STATE_OVER, x, 1);
    m_window->Invalidate();
}
