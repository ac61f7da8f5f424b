#ifndef CONTROLLER_KEYBOARDUI_H
#define CONTROLLER_KEYBOARDUI_H

#include <memory>

#include "frontpanel/FrontPanelIds.h"

class IFrontPanelDriver;

// A key's current state and its hold and repeat times (ticks), through the
// front-panel driver the process has at construction. Without a driver every
// key reads released and every time 0.
class KeyboardUI {
public:
    KeyboardUI();

    KEY_STATE getKeyState(KEY_ID key);
    void setHoldTime(KEY_ID key, unsigned int ticks);
    void setRepeatTime(KEY_ID key, unsigned int ticks);
    unsigned int getHoldTime(KEY_ID key);
    unsigned int getRepeatTime(KEY_ID key);

private:
    std::shared_ptr<IFrontPanelDriver> m_frontPanel;
};

#endif
