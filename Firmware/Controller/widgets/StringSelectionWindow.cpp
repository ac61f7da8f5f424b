/*
 * Keeps one entry of a string list selected and paints the rows around it under a title.
 * BumpSelection and SetSelectedIndex change the indices under the mutex and draw nothing; the new
 * state shows at the next OnPaint. That hands m_firstVisible to the scroll bar and starts its rows
 * at the same index, so bar and rows agree.
 */
#include "widgets/StringSelectionWindow.h"

#include <algorithm>
#include <cctype>

#include "fonts/Fonts.h"

StringSelectionWindow::StringSelectionWindow(display_i& d, std::string const* strings, int count, int visibleRows)
    : window(d, rectangle(0, 0, 127, 63), false), m_strings(strings),
      m_count(strings != nullptr ? std::max(count, 0) : 0), m_visibleRows(visibleRows)
{
    m_scrollBar.Init(this, static_cast<unsigned>(m_count), static_cast<unsigned>(std::max(visibleRows, 0)), 8, 7, 0);
}

void StringSelectionWindow::BumpSelection(int delta)
{
    Lock lock(m_mutex);
    if (m_count == 0) {
        return;
    }
    // The sum is made in 64 bits, so a large delta cannot overflow before it is limited. With 5
    // entries, 3 rows, selection 2 and delta 10, 12 becomes 4, and the first visible row becomes 4
    // - 3 + 1 = 2.
    long long selected = static_cast<long long>(m_selected) + delta;
    selected = std::max(0LL, std::min<long long>(selected, m_count - 1));
    m_selected = static_cast<int>(selected);
    if (m_selected >= m_firstVisible + m_visibleRows) {
        m_firstVisible = m_selected - m_visibleRows + 1;
    } else if (m_selected < m_firstVisible) {
        m_firstVisible = m_selected;
    }
}

void StringSelectionWindow::SetSelectedIndex(int i)
{
    Lock lock(m_mutex);
    if (i >= 0 && i < m_count) {
        m_selected = i;
    }
    // The selected entry moves to the top row even when the index was refused and the selection
    // stayed.
    m_firstVisible = m_selected;
}

int StringSelectionWindow::GetSelectedIndex()
{
    Lock lock(m_mutex);
    return m_selected;
}

std::string StringSelectionWindow::GetSelectedString()
{
    Lock lock(m_mutex);
    return m_selected >= 0 && m_selected < m_count ? m_strings[m_selected] : std::string();
}

void StringSelectionWindow::OnPaint()
{
    Lock lock(m_mutex);
    foreground = 0;
    background = 1;
    SetFont(Font5x8Font);
    Clear(DRAW_NORMAL);
    unsigned w = 0, h = 0;
    MeasureString(w, h, title.c_str(), 0);
    PutString(0, 0, title.c_str(), JUSTIFY_LEFT, 0, DRAW_NORMAL);
    if (m_count == 0) {
        Invalidate();
        return;
    }
    m_scrollBar.SetPageIndex(static_cast<unsigned>(std::max(m_firstVisible, 0)));
    m_scrollBar.Draw();

    SetFont(Font3x5Font);
    unsigned y = h;
    for (int i = std::max(m_firstVisible, 0); i < m_firstVisible + m_visibleRows && i < m_count; ++i) {
        // Upper-casing works on a copy because the list belongs to the caller. The cast to
        // unsigned char matters: toupper is undefined for negative char values.
        std::string entry = m_strings[i];
        for (char& c : entry) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        unsigned wi = 0, hi = 0;
        MeasureString(wi, hi, entry.c_str(), 0);
        if (i == m_selected) {
            Fill(rectangle(8, static_cast<int>(y), 127, static_cast<int>(y + hi) - 1), DRAW_NORMAL);
            foreground = 1;
            background = 0;
            PutString(10, y, entry.c_str(), JUSTIFY_LEFT, 0, DRAW_NORMAL);
            foreground = 0;
            background = 1;
        } else {
            PutString(10, y, entry.c_str(), JUSTIFY_LEFT, 0, DRAW_NORMAL);
        }
        y += hi + 1;
    }
    Invalidate();
}
