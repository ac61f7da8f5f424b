/*
 * Draws a right-aligned title tab as two overlapping filled bars with inverted text on top, sized
 * from the measured text.
 */
#include "menus/blocks/BlockTitleTab.h"

#include "fonts/Fonts.h"
#include "widgets/SavedColours.h"

void DrawBlockTitleTab(window& page, std::string const& text, int right)
{
    SavedColours saved(page);
    page.foreground = 0;
    page.background = 1;
    page.SetFont(Font3x5Font);
    unsigned width = 0;
    unsigned height = 0;
    page.MeasureString(width, height, text.c_str());
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // A bar one pixel wider each side below its top and above its bottom row.
    page.Fill(rectangle(right - w, 0, right, h - 1), window::DRAW_NORMAL);
    // For text 12 wide and 5 high with right at 126, the first bar spans x 114 to 126 and y 0 to
    // 4, this one x 113 to 127 and y 1 to 3.
    page.Fill(rectangle(right - 1 - w, 1, right + 1, h - 2), window::DRAW_NORMAL);
    page.foreground = 1;
    page.background = 0;
    page.PutString(static_cast<unsigned>(right), 0, text.c_str(), window::JUSTIFY_RIGHT, 0, window::DRAW_NORMAL);
}
