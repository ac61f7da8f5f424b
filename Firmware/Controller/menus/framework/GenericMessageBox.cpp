#include "menus/framework/GenericMessageBox.h"


#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"

namespace {

// Lines narrower than this fit beside the scroll bar.
constexpr unsigned kWrapWidth = 118;

std::string trimmed(std::string const& text)
{
    const char* const blanks = " \t\r\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

GenericMessageBox::GenericMessageBox(IEditorHost* editorHost, std::string boxTitle, std::string text)
    : Editor(editorHost), title(std::move(boxTitle)), m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false)
{
    m_window.SetFont(Font5x8Font);
    auto widthOf = [this](std::string const& s) {
        unsigned w = 0;
        unsigned h = 0;
        m_window.MeasureString(w, h, s.c_str());
        return s.empty() ? 0u : w;
    };
    const unsigned blank = widthOf(" ");
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (widthOf(paragraph) < kWrapWidth) {
            lines.push_back(paragraph);
        } else {
            std::string current;
            std::size_t at = 0;
            while (at <= paragraph.size()) {
                const std::size_t next = paragraph.find(' ', at);
                const std::string word =
                    paragraph.substr(at, next == std::string::npos ? std::string::npos : next - at);
                const unsigned w = widthOf(word);
                const unsigned c = widthOf(current);
                if (w >= kWrapWidth) {
                    if (!current.empty())
                        lines.push_back(current);
                    current.clear();
                    lines.push_back(word);
                } else if (w + c + blank > kWrapWidth - 1) {
                    if (!current.empty())
                        lines.push_back(current);
                    current = word;
                } else {
                    if (!current.empty())
                        current += ' ';
                    current += word;
                }
                if (next == std::string::npos)
                    break;
                at = next + 1;
            }
            if (!current.empty())
                lines.push_back(current);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    scrollBar.Init(&m_window, static_cast<unsigned>(lines.size()), 3, 8, 7, 0);
    scrollPositions = static_cast<int>(scrollBar.Positions());
}

void GenericMessageBox::Scroll(long long step)
{
    long long next = scrollPosition + step;
    if (next >= scrollPositions)
        next = scrollPositions - 1;
    if (next < 0)
        next = 0;
    scrollPosition = static_cast<int>(next);
}

IEditor::eEditorRc GenericMessageBox::MenuKeyPressed()
{
    Scroll(1);
    return eEditorRcNone;
}

int GenericMessageBox::MainEncoder(int delta, unsigned long)
{
    Scroll(delta);
    return eEditorRcNone;
}

void GenericMessageBox::Draw()
{
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font5x8Font);
    m_window.Clear(window::DRAW_NORMAL);
    m_window.PutString(0, 0, title.c_str(), window::JUSTIFY_LEFT);
    unsigned w = 0;
    unsigned y = 0;
    m_window.MeasureString(w, y, title.c_str());
    scrollBar.SetPageIndex(static_cast<unsigned>(scrollPosition));
    scrollBar.Draw();
    for (int i = scrollPosition; i < static_cast<int>(lines.size()) && i <= scrollPosition + 2; ++i) {
        m_window.PutString(10, y, lines[static_cast<std::size_t>(i)].c_str(), window::JUSTIFY_LEFT);
        unsigned h = 0;
        m_window.MeasureString(w, h, lines[static_cast<std::size_t>(i)].c_str());
        y += h;
    }
    m_window.Invalidate();
}
