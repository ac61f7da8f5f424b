/*
 * Paints the ground and then the picture into the banner's window, and ends with the base class's
 * LED step even when there is no window or font.
 */
#include "widgets/BitmapScene.h"

#include "widgets/SalesBanner.h"
#include "widgets/SavedColours.h"

void BitmapScene::Draw()
{
    window* w = m_banner != nullptr ? m_banner->GetWindow() : nullptr;
    if (w != nullptr) {
        SavedColours saved(*w);
        w->background = m_colour;
        // A ground of 1 gets a picture in 0; any other ground gets one in 1.
        w->foreground = m_colour == 1 ? 0 : 1;
        w->Clear(window::DRAW_NORMAL);
        if (m_font != nullptr) {
            w->DrawMonoBmp(m_rect.left, m_rect.top, *m_font, m_index, window::DRAW_NORMAL);
        }
        w->Invalidate();
    }
    BannerScene::Draw();
}
