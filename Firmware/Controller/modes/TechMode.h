#ifndef CONTROLLER_TECHMODE_H
#define CONTROLLER_TECHMODE_H

#include "modes/CModeEventHandler.h"
#include "ui/DisplayUI.h"
#include "ui/EncoderUI.h"
#include "ui/KeyboardUI.h"
#include "ui/PotUI.h"

// The factory-test mode, chosen at power-up with SELECT and BACK held. Its
// screen and the factory-test menu it passes keys and the encoder to come
// with the menus; until then it uses no event.
class TechMode : public CModeEventHandler, public DisplayUI, public KeyboardUI, public PotUI, public EncoderUI {
public:
    TechMode() = default;
    ~TechMode() override = default;

    void Initialize() override {}
    void CleanUp() override {}
};

#endif
