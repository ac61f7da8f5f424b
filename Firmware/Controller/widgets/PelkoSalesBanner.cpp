/*
 * Builds one word-wrapped scene per feature by walking two tables with the same index, so text i
 * goes with LED i. The scenes are laid out in the constructor, against the window's client
 * rectangle at that moment.
 */
#include "widgets/PelkoSalesBanner.h"

#include "fonts/Fonts.h"
#include "widgets/LongTextScene.h"
#include "window/window.h"

constexpr std::size_t PelkoSalesBanner::kScenes;

// 0x81 and 0x82 are the large font's trade-mark and registered signs.
std::array<char const*, PelkoSalesBanner::kScenes> const PelkoSalesBanner::bannerText = {
    "All New Setup Wizard",
    "All New Tunora\x81",
    "All New Fenrix\x81 (Fenrix)",
    "Mobile Control (Android\x82, iOS\x82, Mac\x82, Windows\x82)",
    "vell Compression",
    "Graphic EQ",
    "8-Band Parametric EQ (adjusted when using the Tunora\x81) Input",
    "Subharmonic Synthesis",
    "Crossover (supports full range, 2-way, and 3-way systems)",
    "8-Band Parametric EQs (used for speaker tunings) Output",
    "vell Limiting",
    "Driver Alignment Delays",
};

// Must stay in the order of bannerText, as only the index ties an LED to its text. LED_PEQ serves
// entries 1, 6 and 9, and entry 3, the mobile text, holds -1 in place of a named LED.
std::array<LED_ID, PelkoSalesBanner::kScenes> const PelkoSalesBanner::bannerLed = {
    LED_WIZARD,     LED_PEQ,         LED_FENRIX, static_cast<LED_ID>(-1), LED_COMPRESSOR, LED_GEQ,
    LED_PEQ,        LED_SUBHARMONIC, LED_XOVER,  LED_PEQ,                 LED_LIMITER,    LED_DELAY,
};

PelkoSalesBanner::PelkoSalesBanner(window* w, std::function<void()> callback, DisplayUI* display,
                                   std::shared_ptr<BannerClock> clock)
    : SalesBanner(w, std::move(callback), display, std::move(clock))
{
    rectangle whole(0, 0, 0, 0);
    if (w != nullptr) {
        w->GetClientRect(whole);
    }
    for (std::size_t i = 0; i < kScenes; ++i) {
        auto* scene = new LongTextScene(this, 1, bannerLed[i]);
        scene->AddString(bannerText[i], whole, &Font7x13Font, window::JUSTIFY_CENTER_MIDDLE);
        AddScene(scene);
    }
}
