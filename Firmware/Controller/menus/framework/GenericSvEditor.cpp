#include "menus/framework/GenericSvEditor.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"

namespace {
const char* const kGenericSvLine = "Generic SV Editor";
}

GenericSvEditor::GenericSvEditor(IEditorHost* editorHost, std::string upper, std::string lower)
    : Editor(editorHost), lowerText(std::move(lower)), upperText(std::move(upper)),
      m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false)
{
}

void GenericSvEditor::Draw()
{
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font5x8Font);
    m_window.Clear(window::DRAW_NORMAL);
    unsigned width = 0;
    unsigned upperHeight = 0;
    unsigned lineHeight = 0;
    m_window.MeasureString(width, upperHeight, upperText.c_str());
    m_window.MeasureString(width, lineHeight, kGenericSvLine);
    m_window.PutString(0, 0, upperText.c_str(), window::JUSTIFY_LEFT);
    m_window.PutString(0, upperHeight, kGenericSvLine, window::JUSTIFY_LEFT);
    m_window.PutString(0, upperHeight + lineHeight, lowerText.c_str(), window::JUSTIFY_LEFT);
    m_window.Invalidate();
}
