/*
 * Keeps a gain for each band and repaints the whole graph from those stored values. Setting a gain
 * or the current band paints nothing; the change shows at the next Draw, which lays down panel,
 * grid, marker and bars in that order, so bars go over the marker. Init must supply the window
 * first, and the graph keeps just a pointer to it, so the window has to outlive the drawing.
 */
#include "widgets/GeqGraph.h"

#include <cmath>

#include "fonts/BitMapsFont.h"
#include "widgets/SavedColours.h"
#include "widgets/TruncatedToInt.h"

void GeqGraph::Init(window* w, unsigned char top, unsigned char bottom, unsigned char left)
{
    m_window = w;
    m_top = top;
    m_bottom = bottom;
    m_left = left;
    m_gains.fill(0.0f);
    m_current = 0;
}

void GeqGraph::Geq_SetGeqValue(unsigned int band, float gain)
{
    if (band >= kBands) {
        return;
    }
    m_gains[band] = gain;
}

// Paints in the colours the window has at the call, which Draw sets beforehand, and does not store
// the gain it is given.
void GeqGraph::Geq_ScaleAndPlotBand(unsigned int band, float gain)
{
    if (m_window == nullptr || band >= kBands) {
        return;
    }
    // Written as a negated comparison so that NaN lands here too; plus infinity also goes to the
    // floor, not to 12.
    if (!(gain > -12.0f) || !std::isfinite(gain)) {
        gain = -12.0f; // at or below the floor, or not finite
    } else if (gain >= 12.0f) {
        gain = 12.0f;
    }
    int height = m_bottom - m_top;
    // With top 0 and bottom 32, gain 0 gives 12.5 / 24 * 30 = 15.6, so y is 15 and both bar edges
    // fall on row 16; gain 12 gives y 30 and a bar from row 1 to row 16.
    int y = TruncatedToInt((gain + 12.0f + 0.5f) / 24.0f * static_cast<float>(height - 2));
    int x = m_left + 4 * static_cast<int>(band);
    m_window->Fill(rectangle(x, m_bottom - 1 - y, x + 2, m_bottom - height / 2));
}

void GeqGraph::Geq_OnPaintBands()
{
    for (unsigned b = 0; b < kBands; ++b) {
        Geq_ScaleAndPlotBand(b, m_gains[b]);
    }
}

void GeqGraph::Draw()
{
    if (m_window == nullptr) {
        return;
    }
    window& w = *m_window;
    SavedColours saved(w);
    int left = m_left;
    int top = m_top;
    int bottom = m_bottom;
    w.foreground = 0;
    w.background = 1;
    // The second fill is one pixel wider at each side and one shorter at top and bottom, which
    // leaves the panel's corner pixels out.
    w.Fill(rectangle(left - 1, top, left + 123, bottom));
    w.Fill(rectangle(left - 2, top + 1, left + 124, bottom - 1));
    w.foreground = 1;
    w.background = 0;
    const int grid[] = {1, 7, 13, 19, 25};
    for (int k : grid) {
        w.DrawMonoBmp(left - 1, top + k, BitMapsFont, BMP_DOTTED_LINE_4, window::DRAW_NORMAL);
    }
    // n marks band n - 1; 0 marks none, and so does a value past the last band.
    if (m_current != 0 && m_current <= kBands) {
        w.DrawMonoBmp(left + 4 * static_cast<int>(m_current) - 3, top + 1, BitMapsFont, BMP_DOTTED_COLUMN,
                      window::DRAW_NORMAL);
    }
    Geq_OnPaintBands();
    w.Invalidate();
}
