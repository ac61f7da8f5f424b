/*
 * Draws a prompt as an inverted text box against screen row 63. Each public function measures the
 * text, derives the box and text position from that size, and passes both to Draw; they differ
 * only in horizontal placement.
 */
#include "menus/wizard/WizardPromptBox.h"

#include "fonts/Fonts.h"

namespace WizardPromptBox {
namespace {

struct Size {
    int width;
    int height;
};

Size Measure(window& w, std::string const& text)
{
    // Draw sets no font, so the one selected here is also the one the text is printed in.
    w.SetFont(Font5x8Font);
    unsigned width = 0;
    unsigned height = 0;
    w.MeasureString(width, height, text.c_str());
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

void Draw(window& w, rectangle const& box, unsigned x, int top, std::string const& text,
          window::eJustification justification)
{
    w.foreground = 0;
    w.Fill(box, window::DRAW_NORMAL);
    w.foreground = 1;
    w.background = 0;
    w.PutString(x, static_cast<unsigned>(top), text.c_str(), justification, 0, window::DRAW_NORMAL);
    w.foreground = 0;
    w.background = 1;
}

} // namespace

void DrawCentred(window& w, std::string const& text)
{
    const Size s = Measure(w, text);
    const int top = 63 - s.height;
    // A text 50 wide and 8 high gives top 55 and the box (35, 54)-(90, 63).
    Draw(w, rectangle(60 - s.width / 2, top - 1, 65 + s.width / 2, 63), 63, top, text, window::JUSTIFY_CENTER);
}

void DrawLeft(window& w, std::string const& text)
{
    const Size s = Measure(w, text);
    const int top = 63 - s.height;
    Draw(w, rectangle(0, top - 1, s.width + 4, 63), 2, top, text, window::JUSTIFY_LEFT);
}

void DrawRight(window& w, std::string const& text)
{
    const Size s = Measure(w, text);
    const int top = 63 - s.height;
    Draw(w, rectangle(123 - s.width, top - 1, 127, 63), 125, top, text, window::JUSTIFY_RIGHT);
}

} // namespace WizardPromptBox
