#ifndef CONTROLLER_PELKOSALESBANNER_H
#define CONTROLLER_PELKOSALESBANNER_H

#include <array>

#include "widgets/SalesBanner.h"

// The product's banner: twelve feature texts in the large font, centred on
// the whole window, each with the LED of the key that reaches the feature.
class PelkoSalesBanner : public SalesBanner {
public:
    static constexpr std::size_t kScenes = 12;
    static std::array<char const*, kScenes> const bannerText;
    static std::array<LED_ID, kScenes> const bannerLed;

    PelkoSalesBanner(window* w, std::function<void()> callback, DisplayUI* display,
                     std::shared_ptr<BannerClock> clock = nullptr);
};

#endif
