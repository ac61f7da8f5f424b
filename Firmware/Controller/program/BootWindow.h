#ifndef CONTROLLER_BOOTWINDOW_H
#define CONTROLLER_BOOTWINDOW_H

#include "program/PowerUpDisplay.h"
#include "window/window.h"

// The whole screen while the controller starts: the boot picture with the
// firmware version, and the power-up action screens. It is not registered with
// the window manager; its paint operation does nothing.
class BootWindow : public window, public IPowerUpDisplay {
public:
    static constexpr const char* kFirmwareVersion = "1.2.0";
    static constexpr unsigned kTextBufferSize = 32;

    explicit BootWindow(display_i& display);

    // Clears the window, draws picture 0, "Firmware" and "V <version>", and
    // flushes.
    void OnBoot();
    void Show(PowerUpScreen screen) override;

private:
    struct Line {
        const char* text;
        int font; // 0 small, 1 medium, 2 big
        unsigned row;
    };
    // Each text is formatted into the text buffer and drawn centred on column 64.
    void DrawScreen(std::initializer_list<Line> lines);

    char m_text[kTextBufferSize] = {};
};

#endif
