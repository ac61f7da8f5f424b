/*
 * Maps a level to a bar length through reference points joined by straight segments, and draws the
 * bar from a chosen origin. Init fixes the origin pixel that later offsets are counted from, so it
 * precedes AddReferencePoint; the points in turn set the limits that SetValue applies. Draw
 * clears, paints the bar and finishes with the decorations. ProgressMeter is the two-point case.
 */
#include "widgets/LevelMeterWidget.h"

#include <cmath>

#include "fonts/Fonts.h"
#include "widgets/TruncatedToInt.h"

void LevelMeterWidget::Init(rectangle const& r, Orientation orientation, Origin origin)
{
    GraphWidget::Init(r, 0, "", window::JUSTIFY_LEFT, &Font3x5Font);
    m_orientation = orientation;
    m_origin = origin;
    if (origin == ORIGIN_MIDDLE) {
        m_originPixel = (m_local.right - m_local.left) / 2;
    } else if (origin == ORIGIN_RIGHT) {
        m_originPixel = m_local.right;
    } else {
        m_originPixel = m_local.left;
    }
}

void LevelMeterWidget::AddReferencePoint(float value, int offset)
{
    // Values must rise strictly, as the search in DecibelsToPixels relies on it; a duplicate,
    // lower or non-finite value is dropped.
    if (!std::isfinite(value) || (!m_points.empty() && !(value > m_points.back().value))) {
        return;
    }
    int pixel = static_cast<int>(static_cast<long long>(offset) + m_originPixel);
    m_maximum = value;
    if (m_points.empty()) {
        m_minimum = value;
    } else {
        ReferencePoint& last = m_points.back();
        int span = static_cast<int>(static_cast<long long>(pixel) - last.pixel);
        if (m_origin == ORIGIN_RIGHT && value == 0.0f) {
            span += 1; // the right end's own pixel belongs to the last segment
        }
        last.span = span;
        // Each point stores the slope towards its successor, so it is filled in when the next
        // point arrives and stays 0 for the last. Offsets should rise with the values, since the
        // span is read as unsigned.
        last.slope = static_cast<float>(static_cast<unsigned>(span)) / (value - last.value);
    }
    m_points.push_back({value, 0.0f, pixel, 0});
}

float LevelMeterWidget::LimitValue(float value) const
{
    if (!std::isfinite(value) || value < m_minimum) {
        return m_minimum;
    }
    return value > m_maximum ? m_maximum : value;
}

void LevelMeterWidget::SetValue(float value) { m_value = LimitValue(value); }

void LevelMeterWidget::SetValue(boost::any const& value, int, int) { SetValue(GetValueAsFloat(value)); }

int LevelMeterWidget::DecibelsToPixels(float value) const
{
    if (m_points.empty()) {
        return 0;
    }
    float v = LimitValue(value);
    ReferencePoint const* segment = &m_points.back();
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i].value > v) {
            // The first point above v ends the segment, which starts one point earlier. With
            // points 0, 10 and 20 at offsets 0, 50 and 70, v = 15 uses the point at 10 with slope
            // 2 and gives 50 + 10 = 60.
            segment = &m_points[i > 0 ? i - 1 : 0];
            break;
        }
        if (m_points[i].value == v) {
            segment = &m_points[i];
            break;
        }
    }
    double along = static_cast<double>((v - segment->value) * segment->slope);
    // The result is relative to the origin, so it is negative for levels left of it.
    long long pixels = static_cast<long long>(TruncatedToInt(along < 0 ? 0 : along)) + segment->pixel - m_originPixel;
    return TruncatedToInt(static_cast<double>(pixels));
}

void LevelMeterWidget::Draw()
{
    if (!m_window) {
        return;
    }
    Clear();
    SavedColours saved(*m_window);
    m_window->foreground = m_colour;
    // The meters take the decorations' opposite here (0 for colour 1, else 1).
    m_window->background = GraphDecorator::Opposite(m_colour);
    if (!m_points.empty()) {
        int length = DecibelsToPixels(m_value);
        if (length != 0 && m_orientation == ORIENTATION_HORIZONTAL) {
            rectangle bar = m_local;
            if (m_origin == ORIGIN_LEFT) {
                bar.right = bar.left + length;
            } else if (m_origin == ORIGIN_RIGHT) {
                // Length is negative or 0 for points left of a right-hand origin, so adding it
                // moves the left edge leftwards.
                bar.left = bar.right + length;
            } else if (m_origin == ORIGIN_MIDDLE) {
                bar.left = length > 0 ? m_originPixel : m_originPixel + length;
                bar.right = length > 0 ? m_originPixel + length : m_originPixel;
            }
            m_window->Fill(bar, window::DRAW_NORMAL);
        }
    }
    // With the empty title from Init this paints just the decorations and leaves the bar in place.
    GraphWidget::Draw();
    m_window->Invalidate();
}

void ProgressMeter::Init(rectangle const& r, int maximum, Orientation orientation)
{
    LevelMeterWidget::Init(r, orientation, ORIGIN_LEFT);
    int width = r.right - r.left + 1;
    AddReferencePoint(0.0f, 0);
    // The maximum falls on the last column: for a width of 100 and a maximum of 50, value 25 gives
    // 25 * 99 / 50 = 49.5, a length of 49. A maximum of 0 or less is dropped as not rising, and
    // the meter stays empty.
    AddReferencePoint(static_cast<float>(maximum), width - 1);
}
