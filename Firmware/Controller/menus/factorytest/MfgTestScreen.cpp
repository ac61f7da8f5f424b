/*
 * Wraps one LCD window so that the test screens draw by row position alone, with shared colours
 * and font.
 */
#include "menus/factorytest/MfgTestScreen.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"

MfgTestScreen::MfgTestScreen(IEditorHost* editorHost, std::string screenTitle)
    : Editor(editorHost), title(std::move(screenTitle)), m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63))
{
    m_window.SetFont(Font5x8Font);
    m_window.foreground = 0;
    m_window.background = 1;
}

void MfgTestScreen::Begin(bool withTitle)
{
    // Set again on each draw because a screen may have changed them: the LCD test swaps both
    // colours for its dark picture, and without this its next text would be drawn inverted.
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font5x8Font);
    m_window.Clear(window::DRAW_NORMAL);
    if (withTitle)
        Line(0, title);
}

void MfgTestScreen::Line(int y, const std::string& text)
{
    m_window.PutString(0, static_cast<unsigned>(y), text.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
}

void MfgTestScreen::Prompt()
{
    Line(kPromptY, "Press SELECT to");
    Line(kPromptNextY, "advance.");
}

void MfgTestScreen::Finish() { m_window.InvalidateAndFlush(); }
