#ifndef LCDPROBE_BOOTWINDOW_H
#define LCDPROBE_BOOTWINDOW_H

#include <functional>
#include <initializer_list>

#include "window/window.h"

namespace Lcdprobe {

// The LCD test's window over the whole display, not registered with the
// window manager. Each OnPaint draws one round of a test:
//   0  the test screens (the picture and its inverse, text in three fonts and
//      three justifications, 32 nested rectangles), with pauses to look;
//   1  the picture and its inverse, without pauses;
//   2  clear and fill;
//   3  the inverse picture, then flushes until the program is stopped;
//   any other: a greeting.
class BootWindow : public window {
public:
    static constexpr unsigned kScreenPauseMs = 500;
    static constexpr unsigned kRectanglePauseMs = 50;

    // running tells whether to go on with a test that has no end of its own.
    BootWindow(display_i& d, std::function<bool()> running);

    using window::OnPaint;
    // The text arguments are not read.
    void OnPaint(unsigned char testIndex, unsigned char bitmap, char* = nullptr, char* = nullptr, char* = nullptr,
                 char* = nullptr, char* = nullptr, char* = nullptr, char* = nullptr, char* = nullptr);

private:
    void picture(unsigned char bitmap, unsigned long fg, unsigned long bg);
    void textScreens(sFont const& font, std::initializer_list<unsigned> rows);
    void rectangles();
    void pause(unsigned milliseconds);

    std::function<bool()> m_running;
};

} // namespace Lcdprobe

#endif
