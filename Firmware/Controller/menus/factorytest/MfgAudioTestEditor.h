#ifndef CONTROLLER_MENUS_MFGAUDIOTESTEDITOR_H
#define CONTROLLER_MENUS_MFGAUDIOTESTEDITOR_H

#include <cstdint>

#include "menus/factorytest/MfgTestScreen.h"

// The audio path test: each step sets the DSP up for one signal path with
// the test tool, which the technician checks by ear; the last step checks
// that muted outputs stay silent. Leaving, by SELECT at the end or by BACK,
// sets the DSP to unity with the outputs playing.
class MfgAudioTestEditor : public MfgTestScreen {
public:
    static constexpr int32_t kLeft = 6;

    // Runs the tool for the first step before the screen exists.
    explicit MfgAudioTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    void Draw() override;

    int Step() const { return step; }

private:
    void updateDSP();

    int32_t step = 0;
};

#endif
