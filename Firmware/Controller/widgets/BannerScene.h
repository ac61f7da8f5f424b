#ifndef CONTROLLER_BANNERSCENE_H
#define CONTROLLER_BANNERSCENE_H

#include "frontpanel/FrontPanelIds.h"

class SalesBanner;

// One scene of the sales banner: what it draws, and the key LED that blinks
// while it is shown (-1 for none).
class BannerScene {
public:
    BannerScene(SalesBanner* banner, LED_ID led) : m_banner(banner), m_led(led) {}
    BannerScene(BannerScene const&) = delete;
    BannerScene& operator=(BannerScene const&) = delete;
    virtual ~BannerScene() = default;

    // The LED step that ends every scene's drawing: all LEDs off, then the
    // scene's own LED blinking.
    virtual void Draw();

    LED_ID GetLed() const { return m_led; }

protected:
    SalesBanner* m_banner;
    LED_ID m_led;
};

#endif
