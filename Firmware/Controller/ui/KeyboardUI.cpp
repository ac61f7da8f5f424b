#include "ui/KeyboardUI.h"

#include "frontpanel/IFrontPanelDriver.h"
#include "process/ProcessObjects.h"

KeyboardUI::KeyboardUI() : m_frontPanel(getFrontPanelDriver()) {}

KEY_STATE KeyboardUI::getKeyState(KEY_ID key) { return m_frontPanel ? m_frontPanel->getKeyState(key) : KEY_RELEASE; }

void KeyboardUI::setHoldTime(KEY_ID key, unsigned int ticks)
{
    if (m_frontPanel)
        m_frontPanel->setHoldTime(key, ticks);
}

void KeyboardUI::setRepeatTime(KEY_ID key, unsigned int ticks)
{
    if (m_frontPanel)
        m_frontPanel->setRepeatTime(key, ticks);
}

unsigned int KeyboardUI::getHoldTime(KEY_ID key) { return m_frontPanel ? m_frontPanel->getHoldTime(key) : 0; }

unsigned int KeyboardUI::getRepeatTime(KEY_ID key) { return m_frontPanel ? m_frontPanel->getRepeatTime(key) : 0; }
