#ifndef CONTROLLER_BITMAPSCENE_H
#define CONTROLLER_BITMAPSCENE_H

#include "fonts/sFont.h"
#include "geometry/rectangle.h"
#include "widgets/BannerScene.h"

// A banner scene of one picture of a picture font, drawn opaquely at the
// rectangle's top-left on a ground of the scene's colour.
class BitmapScene : public BannerScene {
public:
    BitmapScene(SalesBanner* banner, unsigned long colour, rectangle const& rect, sFont const* font, unsigned index,
                LED_ID led)
        : BannerScene(banner, led), m_colour(colour), m_rect(rect), m_font(font), m_index(index)
    {
    }

    void Draw() override;

private:
    unsigned long m_colour;
    rectangle m_rect;
    sFont const* m_font;
    unsigned m_index;
};

#endif
