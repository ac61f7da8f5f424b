#include "widgets/BannerScene.h"

#include "ui/DisplayUI.h"
#include "widgets/SalesBanner.h"

void BannerScene::Draw()
{
    DisplayUI* display = m_banner != nullptr ? m_banner->GetDisplay() : nullptr;
    if (display == nullptr) {
        return;
    }
    display->allLedsOff(true);
    // A scene without an LED (-1) blinks nothing: the DisplayUI ignores it.
    display->ledBlinkOnOff(m_led, LED_ON, true);
}
