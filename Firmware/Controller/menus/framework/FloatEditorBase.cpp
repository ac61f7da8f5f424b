#include "menus/framework/FloatEditorBase.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"

FloatEditorBase::FloatEditorBase(IEditorHost* editorHost, std::string pageTitle, float low, float high)
    : Editor(editorHost), title(std::move(pageTitle)),
      m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false), minimum(low), maximum(high)
{
    slider.Init(&m_window, rectangle(10, 20, 117, 27), minimum, maximum, minimum);
}

int FloatEditorBase::MainEncoder(int delta, unsigned long)
{
    BumpValue(static_cast<float>(delta));
    return eEditorRcNone;
}

void FloatEditorBase::Draw()
{
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font7x13Font);
    m_window.Clear(window::DRAW_NORMAL);
    m_window.PutString(0, 0, title.c_str(), window::JUSTIFY_LEFT);
    const float v = GetValue();
    slider.SetValue(v);
    slider.Draw();
    m_window.PutString(64, 30, GetValueText(v).c_str(), window::JUSTIFY_CENTER);
    m_window.Invalidate();
}
