#ifndef CONTROLLER_MENUS_MFGENCODERTESTEDITOR_H
#define CONTROLLER_MENUS_MFGENCODERTESTEDITOR_H

#include <cstdint>

#include "menus/factorytest/MfgTestScreen.h"

// The encoder test: turning right fills a line with the numbers 1 to 10,
// turning left then empties it; both directions seen verify the encoder.
class MfgEncoderTestEditor : public MfgTestScreen {
public:
    static constexpr int32_t kTop = 10;

    explicit MfgEncoderTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override { return step == 2 ? eEditorRcNext : eEditorRcNone; }
    int MainEncoder(int steps, unsigned long ms) override;
    void Draw() override;

    int Position() const { return position; }
    int Step() const { return step; }

private:
    int32_t position = 0;
    int32_t step = 0; // 0 right turn wanted, 1 left turn wanted, 2 verified
};

#endif
