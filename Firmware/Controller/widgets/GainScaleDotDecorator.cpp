/*
 * Draws one vertical tick for each reference point of a level meter. Init must come before
 * ReduceRectangle, which depends on the stored position, and the points are read from the meter at
 * each Draw, so ticks follow its current scale.
 */
#include "widgets/GainScaleDotDecorator.h"

#include "widgets/SavedColours.h"
#include "widgets/LevelMeterWidget.h"

void GainScaleDotDecorator::Init(LevelMeterWidget* meter, rectangle const& r, Position position)
{
    m_meter = meter;
    m_position = position;
    rectangle area = r;
    if (position == POSITION_BOTTOM) {
        // Edges are inclusive, so equal top and bottom make an area one row high.
        area.top = area.bottom;
    }
    GraphDecorator::Init(area, 0);
}

void GainScaleDotDecorator::ReduceRectangle(rectangle& r)
{
    if (m_position == POSITION_BOTTOM) {
        r.bottom -= 1;
    }
}

void GainScaleDotDecorator::DrawDot(int x)
{
    if (m_window) {
        // x is an offset from the left edge, not a window column.
        m_window->VertLineDraw(m_local.left + x, m_local.top, m_local.bottom, window::DRAW_NORMAL);
    }
}

void GainScaleDotDecorator::Draw()
{
    if (!m_window || m_meter == nullptr) {
        return;
    }
    SavedColours saved(*m_window);
    m_window->foreground = m_colour;
    m_window->background = Opposite(m_colour);
    for (LevelMeterWidget::ReferencePoint const& p : m_meter->GetReferencePoints()) {
        DrawDot(p.pixel);
    }
    m_window->Invalidate();
}
