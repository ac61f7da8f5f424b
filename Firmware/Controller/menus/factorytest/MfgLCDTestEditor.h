#ifndef CONTROLLER_MENUS_MFGLCDTESTEDITOR_H
#define CONTROLLER_MENUS_MFGLCDTESTEDITOR_H

#include <cstdint>

#include "menus/factorytest/MfgTestScreen.h"

// The LCD test: the technician turns the contrast down to its lowest and up
// to its highest, then confirms an all-dark and an all-light screen.
class MfgLCDTestEditor : public MfgTestScreen {
public:
    static constexpr uint8_t kMidContrast = 31;
    static constexpr uint8_t kMaxContrast = 63;

    explicit MfgLCDTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    int MainEncoder(int steps, unsigned long ms) override;
    void Draw() override;

    int Step() const { return step; }
    int Contrast() const { return contrast; }

private:
    void SendContrast(uint8_t value);

    uint8_t contrast = kMidContrast;
    int32_t step = 0;
};

#endif
