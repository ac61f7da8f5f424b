#ifndef CONTROLLER_MENUS_MFGLEDTESTEDITOR_H
#define CONTROLLER_MENUS_MFGLEDTESTEDITOR_H

#include <cstdint>

#include "menus/factorytest/MfgTestScreen.h"
#include "ui/DisplayUI.h"

// The LED and meter test: 24 pictures of the single LEDs (by colour
// group), the dual LEDs and the meter segments, one per SELECT, which the
// technician confirms by eye. The panel changes together with the LCD.
class MfgLEDTestEditor : public MfgTestScreen, public DisplayUI {
public:
    static constexpr int32_t kLastStep = 23;

    explicit MfgLEDTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    void Draw() override;

    int Step() const { return step; }

private:
    // The single LEDs of one colour group on or off.
    void Group(const int* leds, int count, bool on);
    void AllDual(DLED_STATE state);
    void AllMeters(METER_STATE state);
    // Everything dark on the panel at once.
    void AllOff();
    void Picture();

    int32_t step = 0;
};

#endif
