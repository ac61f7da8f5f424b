/*
 * Splits a text into lines that fit the rectangle's width and hands each one to
 * TextScene::AddString as a text of its own, one line height plus two pixels below the last.
 * Without a banner window the text goes through unwrapped.
 */
#include "widgets/LongTextScene.h"

#include "widgets/SalesBanner.h"

void LongTextScene::AddString(std::string const& text, rectangle const& rect, sFont const* font,
                              window::eJustification justification)
{
    window* w = m_banner != nullptr ? m_banner->GetWindow() : nullptr;
    if (w == nullptr) {
        TextScene::AddString(text, rect, font, justification);
        return;
    }
    sFont const before = w->GetFont();
    std::vector<std::string> const lines = w->BreakIntoLines(text, font, rect);
    unsigned width = 0;
    unsigned height = 0;
    if (font != nullptr) {
        w->SetFont(*font);
    }
    w->MeasureString(width, height, text.c_str());
    w->SetFont(before);

    long long const h = height;
    long long const n = static_cast<long long>(lines.size());
    rectangle r = rect;
    // The 3 is one for the inclusive bottom and two for the gap the last line does not need: rows
    // 0 to 63 with two lines of 13 give (63 + 3 - 26 - 4) / 2 = 18.
    if (justification == window::JUSTIFY_CENTER_MIDDLE) {
        // A block taller than the rectangle starts at its top rather than
        // above it.
        long long const offset = (static_cast<long long>(rect.bottom) - rect.top + 3 - n * h - 2 * n) / 2;
        if (offset > 0) {
            r.top += static_cast<int>(offset);
        }
        justification = window::JUSTIFY_CENTER;
    }
    for (std::string const& line : lines) {
        TextScene::AddString(line, r, font, justification);
        r.top += static_cast<int>(h) + 2;
    }
}
