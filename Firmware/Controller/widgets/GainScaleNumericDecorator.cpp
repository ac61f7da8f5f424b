/*
 * Prints the values of a level meter's reference points as whole numbers beside a meter. Init
 * measures the label height, which ReduceRectangle then uses, so Init must run first; Draw reads
 * the points from the meter each time.
 */
#include "widgets/GainScaleNumericDecorator.h"

#include <cmath>
#include <cstdio>

#include "widgets/SavedColours.h"
#include "widgets/LevelMeterWidget.h"

void GainScaleNumericDecorator::Init(LevelMeterWidget* meter, rectangle const& r, sFont const* font, window* w,
                                     Position position, bool isSigned)
{
    m_meter = meter;
    m_position = position;
    m_font = font;
    m_signed = isSigned;
    // Without a window or a font the height stays 0, and ReduceRectangle then takes no rows.
    m_labelHeight = 0;
    if (w != nullptr && font != nullptr) {
        w->SetFont(*font);
        unsigned width = 0;
        w->MeasureString(width, m_labelHeight, "A", 1);
    }
    rectangle area = r;
    if (position == POSITION_BOTTOM) {
        // Both edges are inclusive: with a height of 6 and a bottom of 31, the labels use rows 26
        // to 31 and ReduceRectangle leaves a bottom of 25.
        area.top = area.bottom - static_cast<int>(m_labelHeight) + 1;
    }
    GraphDecorator::Init(area, 0);
}

void GainScaleNumericDecorator::ReduceRectangle(rectangle& r)
{
    if (m_position == POSITION_BOTTOM) {
        r.bottom -= static_cast<int>(m_labelHeight);
    }
}

void GainScaleNumericDecorator::DrawNumber(float value, int x, bool first, bool last)
{
    if (!m_window) {
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%0.0f", static_cast<double>(m_signed ? value : std::fabs(value)));
    unsigned w = 0, h = 0;
    m_window->MeasureString(w, h, text, 0);
    int at = m_local.left + x;
    if (last) {
        // The measured box includes the font's spacing column: the text
        // ends one pixel right of the point.
        at += 2 - static_cast<int>(w);
    } else if (!first) {
        // Centres the text without its spacing column: a width of 9 moves it 4 pixels left. The
        // first label starts at its point instead, so it does not extend left of it.
        at -= (static_cast<int>(w) - 1) / 2;
    }
    m_window->PutString(static_cast<unsigned>(at), static_cast<unsigned>(m_local.top), text, window::JUSTIFY_LEFT, 0,
                        window::DRAW_NORMAL);
}

void GainScaleNumericDecorator::Draw()
{
    if (!m_window || m_meter == nullptr) {
        return;
    }
    SavedColours saved(*m_window);
    m_window->foreground = m_colour;
    m_window->background = Opposite(m_colour);
    if (m_font != nullptr) {
        m_window->SetFont(*m_font);
    }
    std::vector<LevelMeterWidget::ReferencePoint> const& points = m_meter->GetReferencePoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A single point is both first and last; DrawNumber tests last first, so its label is
        // aligned to the right.
        DrawNumber(points[i].value, points[i].pixel, i == 0, i + 1 == points.size());
    }
    m_window->Invalidate();
}
