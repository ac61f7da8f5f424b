#include "menus/framework/GenericMenuEditor.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "widgets/SavedColours.h"

GenericMenuEditor::GenericMenuEditor(IEditorHost* editorHost, std::string listTitle, sMenuItem* listItems,
                                     unsigned int itemCount, unsigned char rows, unsigned char windowTop)
    : GenericMenuEditor(editorHost, std::move(listTitle), listItems, itemCount, rows, windowTop, 63)
{
}

GenericMenuEditor::GenericMenuEditor(IEditorHost* editorHost, std::string listTitle, sMenuItem* listItems,
                                     unsigned int itemCount, unsigned char rows, unsigned char windowTop,
                                     int windowBottom)
    : Editor(editorHost), items(listItems), count(itemCount), visibleRows(rows), title(std::move(listTitle)),
      m_window(LcdDisplay::getInstance(), rectangle(0, windowTop, 127, windowBottom), false)
{
    unsigned width = 0;
    unsigned titleHeight = 0;
    m_window.SetFont(Font5x8Font);
    m_window.MeasureString(width, titleHeight, title.c_str());
    unsigned letterHeight = 0;
    m_window.SetFont(Font3x5Font);
    m_window.MeasureString(width, letterHeight, "A");
    m_scrollBar.Init(&m_window, count, visibleRows, static_cast<unsigned char>(titleHeight),
                     static_cast<unsigned char>(letterHeight), 0);
}

void GenericMenuEditor::Scroll()
{
    if (current > top + visibleRows - 1)
        top = current - visibleRows + 1;
    else if (current < top)
        top = current;
}

IEditor::eEditorRc GenericMenuEditor::SelectKeyPressed()
{
    IEditor* opened = items[current].factory(host);
    host->OnEditorCreated(opened);
    opened->Activate();
    return eEditorRcNone;
}

IEditor::eEditorRc GenericMenuEditor::MenuKeyPressed()
{
    ++current;
    if (current >= static_cast<int>(count))
        current = 0;
    Scroll();
    return eEditorRcNone;
}

int GenericMenuEditor::MainEncoder(int steps, unsigned long)
{
    // In a wide type, so no step count can overflow the index.
    long long next = static_cast<long long>(current) + steps;
    if (next < 0)
        next = 0;
    if (next >= static_cast<long long>(count))
        next = static_cast<long long>(count) - 1;
    current = static_cast<int>(next);
    Scroll();
    return eEditorRcNone;
}

void GenericMenuEditor::Draw() { DrawList(); }

void GenericMenuEditor::DrawList()
{
    SavedColours saved(m_window);
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font5x8Font);
    m_window.Clear(window::DRAW_NORMAL);
    m_window.PutString(0, 0, title.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    unsigned width = 0;
    unsigned height = 0;
    m_window.MeasureString(width, height, title.c_str());
    m_scrollBar.SetPageIndex(static_cast<unsigned>(top));
    m_scrollBar.Draw();
    m_window.SetFont(Font3x5Font);
    unsigned y = height;
    for (int i = top; i < top + visibleRows && i < static_cast<int>(count); ++i) {
        const std::string text = items[i].text();
        unsigned rowHeight = 0;
        m_window.MeasureString(width, rowHeight, text.c_str());
        if (i == current) {
            m_window.Fill(rectangle(8, static_cast<int>(y), 127, static_cast<int>(y + rowHeight) - 1), window::DRAW_NORMAL);
            m_window.foreground = 1;
            m_window.background = 0;
            m_window.PutString(10, y, text.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
            m_window.foreground = 0;
            m_window.background = 1;
        } else {
            m_window.PutString(10, y, text.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
        }
        y += rowHeight + 1;
    }
    m_window.Invalidate();
}
