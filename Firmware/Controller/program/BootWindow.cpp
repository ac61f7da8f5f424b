#include "program/BootWindow.h"

#include <cstdio>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"

namespace {

constexpr unsigned kBootTextColumn = 94;
constexpr unsigned kScreenCentreColumn = 64;

rectangle wholeScreen() { return rectangle(0, 0, 127, 63); }

} // namespace

BootWindow::BootWindow(display_i& display) : window(display, wholeScreen(), false)
{
    SetFont(Font5x8Font);
    foreground = 0;
    background = 1;
}

void BootWindow::OnBoot()
{
    Clear();
    DrawMonoBmp(0, 0, BitMapsFont, 0);
    SetFont(Prop10ptFont);
    std::snprintf(m_text, sizeof m_text, "%s", "Firmware");
    PutString(kBootTextColumn, 5, m_text, JUSTIFY_CENTER);
    SetFont(Font5x8Font);
    std::snprintf(m_text, sizeof m_text, "V %s", kFirmwareVersion);
    PutString(kBootTextColumn, 19, m_text, JUSTIFY_CENTER);
    InvalidateAndFlush();
}

void BootWindow::DrawScreen(std::initializer_list<Line> lines)
{
    static const sFont* const fonts[] = {&Font5x8Font, &Font7x13Font, &Font8x16Font};
    Clear();
    for (const Line& line : lines) {
        SetFont(*fonts[line.font]);
        std::snprintf(m_text, sizeof m_text, "%s", line.text);
        PutString(kScreenCentreColumn, line.row, m_text, JUSTIFY_CENTER);
    }
    SetFont(Font5x8Font);
    InvalidateAndFlush();
}

void BootWindow::Show(PowerUpScreen screen)
{
    constexpr int small = 0;
    constexpr int medium = 1;
    constexpr int big = 2;
    switch (screen) {
    case PowerUpScreen::Boot: OnBoot(); break;
    case PowerUpScreen::FactoryResetRelease:
        DrawScreen({{"FACTORY RESET", big, 1}, {"Release STORE button", small, 28}});
        break;
    case PowerUpScreen::FactoryResetConfirm:
        DrawScreen({{"FACTORY RESET", big, 1},
                    {"Presets will be lost..", small, 20},
                    {"Yes:  Press WIZARD", small, 40},
                    {"No:  Press STORE", small, 48}});
        break;
    case PowerUpScreen::SoftResetRelease:
        DrawScreen({{"SOFT RESET", big, 1}, {"Release UTILITY button", small, 28}});
        break;
    case PowerUpScreen::SoftResetConfirm:
        DrawScreen({{"SOFT RESET", big, 1},
                    {"Utility settings will", small, 20},
                    {"be lost..", small, 28},
                    {"Yes:  Press WIZARD", small, 40},
                    {"No:  Press UTILITY", small, 48}});
        break;
    case PowerUpScreen::ResetRunning: DrawScreen({{"Please Wait", big, 24}}); break;
    case PowerUpScreen::ForcedMute:
        DrawScreen({{"MUTE BUTTON HELD", medium, 1},
                    {"All outputs will be", small, 28},
                    {"muted after", small, 36},
                    {"initialization.", small, 44}});
        break;
    }
}
