#ifndef CONTROLLER_MENUS_MFGENGINEERTESTEDITOR_H
#define CONTROLLER_MENUS_MFGENGINEERTESTEDITOR_H

#include <cstdint>

#include "menus/factorytest/MfgTestScreen.h"

// The engineering audio check: unity, high gain and a DSP mute on all
// outputs, set up with the test tool; leaving sets the DSP back to unity.
class MfgEngineerTestEditor : public MfgTestScreen {
public:
    static constexpr int32_t kLeft = 3;

    // Runs the tool for the first step before the screen exists.
    explicit MfgEngineerTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    void Draw() override;

    int Step() const { return step; }

private:
    void updateDSP();

    int32_t step = 0;
};

#endif
