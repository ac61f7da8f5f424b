#ifndef CONTROLLER_MENUS_MFGDSPTESTEDITOR_H
#define CONTROLLER_MENUS_MFGDSPTESTEDITOR_H

#include <cstdint>

#include "menus/factorytest/MfgTestScreen.h"

// The DSP memory test: SELECT runs the DSP memory-test tool and shows
// whether it passed (exit status 1); the next SELECT moves on.
class MfgDSPTestEditor : public MfgTestScreen {
public:
    explicit MfgDSPTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override;
    void Draw() override;

    int Step() const { return step; }
    int Status() const { return status; }

private:
    int32_t status = 0;
    int32_t step = 0; // 0 before the test, 1 running, 2 result shown, 3 left
};

#endif
