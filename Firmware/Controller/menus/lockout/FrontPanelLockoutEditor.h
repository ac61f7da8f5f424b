#ifndef CONTROLLER_MENUS_LOCKOUT_FRONTPANELLOCKOUTEDITOR_H
#define CONTROLLER_MENUS_LOCKOUT_FRONTPANELLOCKOUTEDITOR_H

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/framework/Editor.h"
#include "net/GuiSV.h"
#include "widgets/VerticalScrollBar.h"
#include "window/window.h"

// The lock-out level chooser: the encoder changes the level at once, SELECT
// switches to the confirmation page, and the menu key (RTA) then answers 1
// (confirmed) instead of 0. Nothing leads back from the confirmation page;
// the encoder still changes the level there.
template <class T>
class FrontPanelLockoutEditor : public Editor {
public:
    FrontPanelLockoutEditor(IEditorHost* editorHost, T* param, std::string (*valueText)(unsigned int), int rows)
        : Editor(editorHost), m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false), parameter(param),
          visibleRows(static_cast<unsigned>(rows)), text(valueText), title(param->label)
    {
        current = static_cast<unsigned>(parameter->GetValue());
        ScrollIntoView();
        scrollBar.Init(&m_window, static_cast<unsigned>(parameter->GetMax() + 1), visibleRows, 8, 7, 0);
    }

    eEditorRc BackKeyPressed() override { return eEditorRcClose; }
    eEditorRc SelectKeyPressed() override
    {
        confirming = 1;
        return eEditorRcNone;
    }
    eEditorRc MenuKeyPressed() override { return static_cast<eEditorRc>(confirming); }
    eEditorRc MenuKeyHeld() override { return eEditorRcNext; }
    int MainEncoder(int steps, unsigned long) override
    {
        BumpValue(static_cast<float>(steps));
        return eEditorRcNone;
    }
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void ActivateEditor() override
    {
        current = static_cast<unsigned>(parameter->GetValue());
        ScrollIntoView();
    }

    void BumpValue(float steps)
    {
        parameter->BumpValue(static_cast<int>(std::trunc(steps)), Junctra::SV_ASPECT_UNITS);
        current = static_cast<unsigned>(parameter->GetValue());
        ScrollIntoView();
    }
    float GetValue() { return static_cast<float>(parameter->GetValue()); }
    std::string GetValueText(float v) { return text(static_cast<unsigned int>(v)); }

    void Draw() override
    {
        m_window.foreground = 0;
        m_window.background = 1;
        m_window.SetFont(Font5x8Font);
        m_window.Clear(window::DRAW_NORMAL);
        if (confirming) {
            m_window.PutString(64, 10, "Press <RTA> to", window::JUSTIFY_CENTER);
            m_window.PutString(64, 20, "Confirm Selection", window::JUSTIFY_CENTER);
            m_window.PutString(64, 35, "PRESS ANY KEY TO EXIT", window::JUSTIFY_CENTER);
            m_window.Invalidate();
            return;
        }
        unsigned width = 0;
        unsigned y = 0;
        m_window.PutString(0, 0, title.c_str(), window::JUSTIFY_LEFT);
        m_window.MeasureString(width, y, title.c_str());
        scrollBar.SetPageIndex(firstVisible);
        scrollBar.Draw();
        m_window.SetFont(Font3x5Font);
        for (unsigned i = firstVisible;
             i < firstVisible + visibleRows && static_cast<long long>(i) <= static_cast<long long>(parameter->GetMax());
             ++i) {
            std::string row = GetValueText(static_cast<float>(i));
            for (char& c : row)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            unsigned h = 0;
            m_window.MeasureString(width, h, row.c_str());
            if (i == current) {
                m_window.Fill(rectangle(8, static_cast<int>(y), 127, static_cast<int>(y + h) - 1), window::DRAW_NORMAL);
                std::swap(m_window.foreground, m_window.background);
                m_window.PutString(10, y, row.c_str(), window::JUSTIFY_LEFT);
                std::swap(m_window.foreground, m_window.background);
            } else {
                m_window.PutString(10, y, row.c_str(), window::JUSTIFY_LEFT);
            }
            y += h + 1;
        }
        m_window.PutString(0, y + 3, "<ROTATE> - TO CHANGE", window::JUSTIFY_LEFT);
        m_window.PutString(0, y + 9, "<SELECT> - TO CONTINUE", window::JUSTIFY_LEFT);
        m_window.PutString(0, y + 16, "PRESS ANY KEY TO EXIT", window::JUSTIFY_LEFT);
        m_window.Invalidate();
    }

    unsigned Current() const { return current; }
    unsigned FirstVisible() const { return firstVisible; }
    bool Confirming() const { return confirming != 0; }
    window& Window() { return m_window; }

private:
    void ScrollIntoView()
    {
        if (current > firstVisible + visibleRows - 1)
            firstVisible = current - visibleRows + 1;
        else if (current < firstVisible)
            firstVisible = current;
    }

    window m_window;
    T* parameter;
    unsigned visibleRows;
    unsigned firstVisible = 0;
    unsigned current = 0;
    VerticalScrollBar scrollBar;
    std::function<std::string(unsigned int)> text;
    std::string title;
    unsigned confirming = 0;
};

#endif
