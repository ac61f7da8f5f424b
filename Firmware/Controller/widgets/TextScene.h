#ifndef CONTROLLER_TEXTSCENE_H
#define CONTROLLER_TEXTSCENE_H

#include <string>
#include <vector>

#include "fonts/sFont.h"
#include "geometry/rectangle.h"
#include "widgets/BannerScene.h"
#include "window/window.h"

// A banner scene of text lines on a cleared window. Colour 1 draws set
// pixels on a clear ground, colour 0 the reverse.
class TextScene : public BannerScene {
public:
    struct Info {
        std::string text;
        rectangle rect;
        sFont const* font = nullptr;
        window::eJustification justification = window::JUSTIFY_LEFT;
    };

    TextScene(SalesBanner* banner, unsigned long colour, LED_ID led) : BannerScene(banner, led), m_colour(colour) {}

    void Draw() override;
    // Appends one line as it is.
    virtual void AddString(std::string const& text, rectangle const& rect, sFont const* font,
                           window::eJustification justification);

    std::vector<Info> const& Lines() const { return m_lines; }

protected:
    unsigned long m_colour;
    std::vector<Info> m_lines;
};

#endif
