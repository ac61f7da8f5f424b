#include "menus/framework/GenericMenuEditor.h"

#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "widgets/SavedColours.h"

namespace {

constexpr unsigned kRowTextX = 10;

// A row's text as the lines it takes. A row too long for its line keeps
// its label there and moves its value (what follows the last " : ") left,
// to the start of the line below; a row without a value wraps at words.
std::vector<std::string> RowLines(window& list, std::string const& text)
{
    rectangle client;
    list.GetClientRect(client);
    unsigned width = 0;
    unsigned height = 0;
    list.MeasureString(width, height, text.c_str());
    const unsigned room = static_cast<unsigned>(client.right + 1) - kRowTextX;
    if (text.empty() || width <= room)
        return {text};
    const std::size_t separator = text.rfind(" : ");
    if (separator != std::string::npos)
        return {text.substr(0, separator + 2), text.substr(separator + 3)};
    return list.BreakIntoLines(text, nullptr, rectangle(kRowTextX, 0, client.right, 0));
}

} // namespace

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
        const std::vector<std::string> lines = RowLines(m_window, text);
        const unsigned pitch = rowHeight + 1;
        const unsigned rowBottom = y + static_cast<unsigned>(lines.size()) * pitch - 1;
        if (i == current) {
            m_window.Fill(rectangle(8, static_cast<int>(y), 127, static_cast<int>(rowBottom) - 1), window::DRAW_NORMAL);
            m_window.foreground = 1;
            m_window.background = 0;
        }
        for (std::size_t line = 0; line < lines.size(); ++line)
            m_window.PutString(kRowTextX, y + static_cast<unsigned>(line) * pitch, lines[line].c_str(),
                               window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
        m_window.foreground = 0;
        m_window.background = 1;
        y = rowBottom + 1;
    }
    m_window.Invalidate();
}
