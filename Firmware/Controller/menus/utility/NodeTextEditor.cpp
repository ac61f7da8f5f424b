#include "menus/utility/NodeTextEditor.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"

NodeTextEditor::NodeTextEditor(IEditorHost* editorHost, std::string headingText, std::string confirmationText)
    : Editor(editorHost), m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false),
      editWindow(LcdDisplay::getInstance(), kMaximumLength, true), heading(std::move(headingText)),
      confirmation(std::move(confirmationText))
{
    editWindow.SetCursorMode(EncoderStringEditWindow::CURSOR_MODE_TOGGLE);
    InitEditWindow();
}

void NodeTextEditor::InitEditWindow()
{
    editWindow.SetCursorPos(0);
    editWindow.title = heading;
    editWindow.titleFont = &Font7x13Font;
    editWindow.SetString(text);
}

IEditor::eEditorRc NodeTextEditor::BackKeyPressed()
{
    if (!confirming && editWindow.OnBack())
        return eEditorRcNone;
    return eEditorRcCancel;
}

IEditor::eEditorRc NodeTextEditor::SelectKeyPressed()
{
    if (!confirming)
        editWindow.OnSelect();
    return eEditorRcNone;
}

IEditor::eEditorRc NodeTextEditor::SelectKeyHeld()
{
    if (!confirming)
        editWindow.OnSelectHold();
    return eEditorRcNone;
}

int NodeTextEditor::MainEncoder(int delta, unsigned long)
{
    if (!confirming)
        editWindow.OnEncoderChanged(delta);
    return eEditorRcNone;
}

IEditor::eEditorRc NodeTextEditor::MenuKeyPressed()
{
    if (!confirming) {
        confirming = true;
        return eEditorRcNone;
    }
    text = editWindow.GetString();
    if (!Send(text)) {
        // Nothing reached the model: back to the entry, the text kept, so
        // the operator is not told it was saved.
        confirming = false;
        return eEditorRcNone;
    }
    return eEditorRcClose;
}

void NodeTextEditor::Draw()
{
    if (!confirming) {
        editWindow.OnPaint();
        m_window.foreground = 0;
        m_window.background = 1;
        m_window.SetFont(Font3x5Font);
        m_window.PutString(0, 56, Footer(), window::JUSTIFY_LEFT);
        return;
    }
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font5x8Font);
    m_window.Clear(window::DRAW_NORMAL);
    m_window.PutString(64, 10, "Press <UTILITY> to", window::JUSTIFY_CENTER);
    m_window.PutString(64, 20, confirmation.c_str(), window::JUSTIFY_CENTER);
    m_window.PutString(64, 35, "PRESS <BACK> TO EXIT", window::JUSTIFY_CENTER);
}
