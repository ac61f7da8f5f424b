#include "screens/BootWindow.h"

#include <chrono>

#include "fonts/Fonts.h"
#include "pictures/BitMapsFont.h"
#include "threads/BoardDelay.h"

namespace Lcdprobe {
namespace {

// Screens with more rows repeat the lines from the top.
constexpr char const* kLines[] = {"ABCDEFGHIJKLMNOPQ", "RSTUVWXYZ123456789", "abcdefghijklmnopq", "rstuvwxyz!@#$%^&*("};
constexpr std::size_t kLineCount = sizeof kLines / sizeof kLines[0];

struct Placement {
    unsigned x;
    window::eJustification justification;
};
constexpr Placement kPlacements[] = {
    {1, window::JUSTIFY_LEFT}, {127, window::JUSTIFY_RIGHT}, {64, window::JUSTIFY_CENTER}};

} // namespace

BootWindow::BootWindow(display_i& d, std::function<bool()> running)
    : window(d, rectangle(0, 0, 127, 63), false), m_running(std::move(running))
{
}

void BootWindow::pause(unsigned milliseconds) { Platform::boardDelay(std::chrono::milliseconds(milliseconds)); }

// A bitmap number past the table draws nothing.
void BootWindow::picture(unsigned char bitmap, unsigned long fg, unsigned long bg)
{
    foreground = fg;
    background = bg;
    DrawMonoBmp(0, 0, BitMapsFont, bitmap);
}

// One screen per justification.
void BootWindow::textScreens(sFont const& font, std::initializer_list<unsigned> rows)
{
    SetFont(font);
    for (const Placement& placement : kPlacements) {
        Clear();
        std::size_t line = 0;
        for (unsigned y : rows) {
            PutString(placement.x, y, kLines[line % kLineCount], placement.justification);
            ++line;
        }
        InvalidateAndFlush();
        pause(kScreenPauseMs);
    }
}

void BootWindow::rectangles()
{
    for (int d = 127; d >= 96; --d) {
        const int e = 127 - d;
        foreground = e % 2 == 0 ? 1 : 0;
        Fill(rectangle(e, e, d, d - 64));
        InvalidateAndFlush();
        pause(kRectanglePauseMs);
    }
}

void BootWindow::OnPaint(unsigned char testIndex, unsigned char bitmap, char*, char*, char*, char*, char*, char*, char*,
                         char*)
{
    switch (testIndex) {
    case 0:
        picture(bitmap, 1, 0);
        InvalidateAndFlush();
        pause(kScreenPauseMs);
        picture(bitmap, 0, 1);
        InvalidateAndFlush();
        pause(kScreenPauseMs);
        textScreens(Prop10ptFont, {1, 11, 22, 33, 44, 55});
        textScreens(Font7x13Font, {1, 15, 29, 43});
        textScreens(Font5x8Font, {1, 9, 17, 25, 33, 41, 49, 57});
        rectangles();
        break;
    case 1:
        picture(bitmap, 1, 0);
        InvalidateAndFlush();
        picture(bitmap, 0, 1);
        InvalidateAndFlush();
        break;
    case 2:
        Clear();
        InvalidateAndFlush();
        Fill();
        InvalidateAndFlush();
        break;
    case 3:
        picture(bitmap, 0, 1);
        while (m_running()) {
            InvalidateAndFlush();
        }
        break;
    default:
        PutString(1, 1, "Welcome To:");
        PutString(1, 14, "Glyphwin!");
        InvalidateAndFlush();
        break;
    }
}

} // namespace Lcdprobe
