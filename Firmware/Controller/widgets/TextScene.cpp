/*
 * Paints the stored lines into the banner's window, then hands over to the base scene, which is
 * drawn even without a window. Lines are painted in the order they were added.
 */
#include "widgets/TextScene.h"

#include "widgets/SalesBanner.h"
#include "widgets/SavedColours.h"

void TextScene::AddString(std::string const& text, rectangle const& rect, sFont const* font,
                          window::eJustification justification)
{
    m_lines.push_back(Info{text, rect, font, justification});
}

void TextScene::Draw()
{
    window* w = m_banner != nullptr ? m_banner->GetWindow() : nullptr;
    if (w != nullptr) {
        SavedColours saved(*w);
        // Lines may change the window's font, so it is copied here and put back after the last
        // one.
        sFont const font = w->GetFont();
        w->foreground = m_colour;
        w->background = m_colour == 1 ? 0 : 1;
        w->Clear(window::DRAW_NORMAL);
        for (Info const& line : m_lines) {
            rectangle anchor = window::AdjustForJustify(line.rect, line.justification);
            // A line without a font keeps the one set by an earlier line, or the window's own.
            if (line.font != nullptr) {
                w->SetFont(*line.font);
            }
            w->PutString(static_cast<unsigned>(anchor.left), static_cast<unsigned>(anchor.top), line.text.c_str(),
                         line.justification, 0, window::DRAW_NORMAL);
        }
        w->SetFont(font);
        w->Invalidate();
    }
    BannerScene::Draw();
}
