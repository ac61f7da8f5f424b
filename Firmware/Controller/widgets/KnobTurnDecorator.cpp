/*
 * Paints an arrow from a knob's current value towards its adjust-to value, reading both afresh at
 * each Draw. The margins depend on the style alone, so ReduceRectangle can be used before Init.
 * Init itself needs a knob that is already set up, because it copies the centre and radius once.
 * Draw erases nothing; KnobWidget::Draw clears the decorations beforehand.
 */
#include "widgets/KnobTurnDecorator.h"

#include "widgets/KnobWidget.h"
#include "widgets/SavedColours.h"

void KnobTurnDecorator::Init(KnobWidget* knob, rectangle const& r)
{
    GraphDecorator::Init(r, 0);
    m_knob = knob;
    if (knob != nullptr) {
        // The knob reports its centre in screen coordinates, which are then converted to this
        // window's own, as the two windows start at different points.
        m_centre = knob->GetCenter();
        if (m_window) {
            m_window->TransformToClient(m_centre);
        }
        m_radius = static_cast<int>(knob->GetRadius()) + 5;
    }
}

void KnobTurnDecorator::ReduceRectangle(rectangle& r)
{
    if (m_style == STYLE_OVER_THE_TOP) {
        r.left += 3;
        r.top += 7;
        r.right -= 3;
    } else if (m_style == STYLE_ALONG_THE_ARC) {
        r.top += 7;
        r.right -= 7;
        r.bottom -= 7;
    }
}

void KnobTurnDecorator::Draw()
{
    if (!m_window || m_knob == nullptr || (m_style != STYLE_OVER_THE_TOP && m_style != STYLE_ALONG_THE_ARC)) {
        return;
    }
    {
        SavedColours saved(*m_window);
        m_window->foreground = m_colour;
        m_window->background = m_colour == 1 ? 0 : 1;
        float v = m_knob->GetValue();
        float a = m_knob->GetAdjustToValue();
        if (v != a) {
            unsigned radius = static_cast<unsigned>(m_radius);
            if (m_style == STYLE_OVER_THE_TOP) {
                // The arc runs clockwise across the top from 309 to 51 degrees. A value that must
                // rise passes 51, the right end, and one that must fall passes 309, the left end.
                m_window->DrawCurvedArrow(m_centre, radius, 309.0f, 51.0f, 30.0f, v < a ? 51.0f : 309.0f, 5,
                                          window::DRAW_NORMAL);
            } else {
                float p = m_knob->GetPosition();
                float q = m_knob->GetAdjustToPosition();
                // The arc goes from the lower value's angle to the higher one's, whichever way the
                // knob has to turn; the target's angle q is passed separately.
                m_window->DrawCurvedArrow(m_centre, radius, v < a ? p : q, v < a ? q : p, 30.0f, q, 5,
                                          window::DRAW_NORMAL);
            }
        }
    }
    m_window->Invalidate();
}
