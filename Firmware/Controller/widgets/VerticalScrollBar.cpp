/*
 * Computes the geometry of a scroll bar and draws it. Init fixes the bar height, the number of
 * scroll positions and the thumb length; SetPageIndex then derives the thumb offset from them, and
 * Draw only reads the results. Init therefore comes first, and a changed index shows at the next
 * Draw.
 */
#include "widgets/VerticalScrollBar.h"

#include <cmath>

#include "fonts/BitMapsFont.h"
#include "widgets/SavedColours.h"
#include "window/window.h"

void VerticalScrollBar::Init(window* w, unsigned int total, unsigned int perPage, unsigned char top,
                             unsigned char lineHeight, unsigned int extra)
{
    m_window = w;
    m_perPage = perPage;
    m_top = top;
    // With 10 items, 4 per page and line height 7, there are 7 positions, the height is 4 * 8 - 2
    // = 30, the track 20 and the thumb 20 * 4 / 10 = 8.
    m_positions = perPage < total ? total - perPage + 1 : 1;
    // Worked in 64 bits and never below 0: no unsigned wrap for tiny bars.
    long long height = static_cast<long long>(perPage) * (lineHeight + 1) + extra - 2;
    m_height = height > 0 ? static_cast<unsigned>(height) : 0;
    if (perPage == 1) {
        m_thumbLength = 1.0f;
    } else if (perPage < total) {
        m_thumbLength = static_cast<float>(Track() * perPage) / static_cast<float>(total);
    } else {
        m_thumbLength = static_cast<float>(Track());
    }
    if (!(m_thumbLength > 1.0f)) {
        m_thumbLength = 1.0f;
    }
}

void VerticalScrollBar::SetPageIndex(unsigned int index)
{
    // The count is 0 until Init has run; this also keeps m_positions - 1 from wrapping.
    if (m_positions == 0) {
        m_thumbOffset = 0;
        return;
    }
    if (index >= m_positions) {
        index = m_positions - 1;
    }
    if (m_positions <= 1) {
        m_thumbOffset = 0;
        return;
    }
    // In the same example index 3 gives (20 - 8) * 3 / 6 = 6.
    float offset = (static_cast<float>(Track()) - m_thumbLength) * static_cast<float>(index) /
                   static_cast<float>(m_positions - 1);
    // A thumb longer than its track stays at the top.
    m_thumbOffset = offset > 0 ? static_cast<unsigned>(offset) : 0;
}

void VerticalScrollBar::Draw()
{
    if (m_window == nullptr) {
        return;
    }
    SavedColours saved(*m_window);
    int top = static_cast<int>(m_top);
    int height = static_cast<int>(m_height);
    m_window->foreground = 0;
    m_window->Fill(rectangle(0, top, 6, top + height), window::DRAW_NORMAL);
    m_window->foreground = 1;
    m_window->background = 0;
    // The 5 skips the up arrow. Fill includes its end row, hence the - 1 in the thumb's bottom
    // edge.
    int y = static_cast<int>(m_thumbOffset) + top + 5;
    m_window->Fill(rectangle(1, y, 5, static_cast<int>(std::trunc(y + m_thumbLength - 1.0f))), window::DRAW_NORMAL);
    m_window->DrawMonoBmp(0, top, BitMapsFont, BMP_ARROW_UP, window::DRAW_NORMAL);
    m_window->DrawMonoBmp(0, top + height - 5, BitMapsFont, BMP_ARROW_DOWN, window::DRAW_NORMAL);
    m_window->Invalidate();
}
