/*
 * Draws a wizard page around a filter graph and turns the encoder into a band selection. Both
 * constructors wrap the text and place the graph once, through Build; Draw then reads the shared
 * Fenrix parameters afresh, fills the graph and paints everything into pageWindow. MainEncoder
 * writes FenrixSelectedBand and draws nothing itself, so a new selection shows at the next Draw.
 */
#include "menus/wizard/WizardFenrixEditor.h"
#include "menus/wizard/WizardLines.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardPromptBox.h"

const sFont& WizardFenrixEditor::text_font = Font7x13Font;

WizardFenrixEditor::WizardFenrixEditor(IEditorHost* editorHost, std::string text, std::string bottom, bool exits)
    : Editor(editorHost), bottomText(std::move(bottom)),
      pageWindow(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false), selectExits(exits)
{
    Build(text);
}

WizardFenrixEditor::WizardFenrixEditor(IEditorHost* editorHost, std::string text, std::string bottom, bool exits,
                                       eBitMapIndex pictureIndex, unsigned int x, unsigned int y)
    : Editor(editorHost), bottomText(std::move(bottom)),
      pageWindow(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false), selectExits(exits), hasPicture(true),
      picture(pictureIndex), pictureX(x), pictureY(y)
{
    // Build reads hasPicture to place the graph, so it runs in the body, once the members are set.
    Build(text);
}

void WizardFenrixEditor::Build(std::string const& text)
{
    lines = WizardLines(pageWindow, text, text_font);
    // Without a picture, a prompt takes the bottom rows and the graph moves up.
    const rectangle area = (!hasPicture && !bottomText.empty()) ? rectangle(1, 27, 126, 51) : rectangle(1, 39, 126, 63);
    // Either area is 25 rows high; the raised one ends at row 51 and leaves rows 52 to 63 to the
    // prompt.
    graph.Init(area, static_cast<int>(kFenrixFilters), &Font3x5Font, &Font5x8Font);
}

int WizardFenrixEditor::MainEncoder(int delta, unsigned long)
{
    // Added in long long so a large delta cannot overflow before the clamp: band 11 with a delta
    // of 5 gives 16, stored as 12.
    const long long moved = static_cast<long long>(FenrixSelectedBand.GetValue()) + delta;
    const long long low = 1;
    const long long high = kFenrixFilters;
    const long long band = moved < low ? low : (moved > high ? high : moved);
    FenrixSelectedBand.SetValue(static_cast<int>(band), Junctra::SV_ASPECT_UNITS);
    return eEditorRcNone;
}

void WizardFenrixEditor::Draw()
{
    pageWindow.foreground = 0;
    pageWindow.background = 1;
    pageWindow.SetFont(text_font);
    pageWindow.Clear(window::DRAW_NORMAL);

    if (hasPicture)
        pageWindow.DrawMonoBmp(static_cast<int>(pictureX), static_cast<int>(pictureY), BitMapsFont, picture,
                               window::DRAW_NORMAL);

    graph.SetMode(static_cast<int>(FenrixMode.GetValue()) != 0);
    graph.SetFixedCount(FixedFilters.GetValue());
    // Bands count from 1, the graph from 0: band 12 is filter 11.
    graph.SetSelectedBand(FenrixSelectedBand.GetValue() - 1);
    for (unsigned int i = 0; i < kFenrixFilters; ++i)
        graph.SetFilterParams(static_cast<int>(i), FilterFreqArray.GetValue(i), FilterQArray.GetValue(i),
                              FilterGainArray.GetValue(i), FilterFreqArray.Display(i));
    graph.Draw();

    if (!lines.empty()) {
        unsigned width = 0;
        unsigned h = 0;
        // The first line's height spaces the rows: with h = 13 they start at 0, 14 and 28. front()
        // relies on the check for an empty list.
        pageWindow.MeasureString(width, h, lines.front().c_str());
        for (std::size_t i = 0; i < lines.size() && i < 3; ++i) {
            const unsigned y = static_cast<unsigned>(i) * (h + 1);
            if (hasPicture)
                pageWindow.PutString(0, y, lines[i].c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
            else
                pageWindow.PutString(64, y, lines[i].c_str(), window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
        }
    }

    if (!bottomText.empty())
        WizardPromptBox::DrawCentred(pageWindow, bottomText);

    pageWindow.InvalidateAndFlush();
}
