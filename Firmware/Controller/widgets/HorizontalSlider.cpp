/*
 * Draws a framed bar in the colours the window already has, swapping them to hollow out the frame.
 * Init derives three nested rectangles, for the frame, the gap and the bar, and every stored value
 * passes through Limited. SetValue paints nothing; Draw repaints the whole slider.
 */
#include "widgets/HorizontalSlider.h"

#include <cmath>
#include <utility>

#include "widgets/SavedColours.h"
#include "window/window.h"

void HorizontalSlider::Init(window* w, rectangle const& r, float minimum, float maximum, float value)
{
    m_window = w;
    m_outer = r;
    m_middle = rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    m_inner = rectangle(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    m_minimum = minimum;
    m_maximum = maximum;
    // Comes after the limits are stored, since Limited reads them.
    m_value = Limited(value);
}

float HorizontalSlider::Limited(float value) const
{
    // Plus infinity also becomes the minimum, because this test runs before the one against the
    // maximum.
    if (!std::isfinite(value) || value < m_minimum) {
        value = m_minimum;
    }
    if (value > m_maximum) {
        value = m_maximum;
    }
    return value;
}

void HorizontalSlider::SetValue(float value) { m_value = Limited(value); }

void HorizontalSlider::Draw()
{
    if (m_window == nullptr) {
        return;
    }
    SavedColours saved(*m_window);
    m_window->Fill(m_outer, window::DRAW_NORMAL);
    std::swap(m_window->foreground, m_window->background);
    m_window->Fill(m_middle, window::DRAW_NORMAL);
    std::swap(m_window->foreground, m_window->background);

    // A range that is empty (or not finite) has no fraction: no bar.
    float span = m_maximum - m_minimum;
    float fraction = span > 0 && std::isfinite(span) ? (m_value - m_minimum) / span : 0.0f;
    if (!std::isfinite(fraction) || fraction < 0) {
        fraction = 0;
    } else if (fraction > 1) {
        fraction = 1;
    }
    // Both edges count, hence the 1. An inner rectangle from 2 to 101 has n = 100; a fraction of
    // 0.25 gives 25 pixels and right = 26, so columns 2 to 26 are filled. Fraction 0 gives right =
    // 1, left of the bar's start, and nothing is filled.
    double n = static_cast<double>(m_inner.right) + 1 - m_inner.left;
    double right = std::trunc(std::floor(n * fraction + 0.5)) + m_inner.left - 1.0;
    if (right >= m_inner.left) {
        m_window->Fill(rectangle(m_inner.left, m_inner.top, static_cast<int>(right), m_inner.bottom),
                       window::DRAW_NORMAL);
    }
    m_window->Invalidate();
}
