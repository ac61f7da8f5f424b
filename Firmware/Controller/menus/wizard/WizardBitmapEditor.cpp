/*
 * Shows a picture with instruction text and a prompt. Both public constructors delegate to the
 * private one for layout and result, then set the picture and wrap the text, so drawing only reads
 * finished members. One justification value, translated by WizardTextPlacement, steers both the
 * text and the prompt box.
 */
#include "menus/wizard/WizardBitmapEditor.h"
#include "menus/wizard/WizardLines.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/wizard/WizardPromptBox.h"
#include "menus/wizard/WizardTextPlacement.h"

const sFont& WizardBitmapEditor::text_font = Font7x13Font;
const sFont& WizardBitmapEditor::button_font = Font5x8Font;

// Leaves the lines empty and the picture at index 0; a public constructor must set both after
// delegating.
WizardBitmapEditor::WizardBitmapEditor(IEditorHost* editorHost, unsigned int x, unsigned int y, std::string promptText,
                                       eEditorRc result, window::eJustification placement)
    : Editor(editorHost), pictureX(x), pictureY(y), prompt(std::move(promptText)),
      pageWindow(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false), selectResult(result),
      justification(placement)
{
}

WizardBitmapEditor::WizardBitmapEditor(IEditorHost* editorHost, eBitMapIndex picture, unsigned int x, unsigned int y,
                                       std::string text, std::string promptText, eEditorRc result,
                                       window::eJustification placement)
    : WizardBitmapEditor(editorHost, x, y, std::move(promptText), result, placement)
{
    pictureIndex = picture;
    BreakText(text);
}

WizardBitmapEditor::WizardBitmapEditor(IEditorHost* editorHost, PictureGenerator picture, unsigned int x,
                                       unsigned int y, TextGenerator text, std::string promptText, eEditorRc result,
                                       window::eJustification placement)
    : WizardBitmapEditor(editorHost, x, y, std::move(promptText), result, placement)
{
    // The picture generator runs before the text generator. Both must hold a callable, since
    // calling an empty std::function throws.
    pictureIndex = picture();
    BreakText(text());
}

// Called from constructor bodies because it needs pageWindow: lines is declared ahead of it, so
// wrapping in the initializer list would use a window not yet constructed.
void WizardBitmapEditor::BreakText(std::string const& text) { lines = WizardLines(pageWindow, text, text_font); }

void WizardBitmapEditor::Draw()
{
    pageWindow.foreground = 0;
    pageWindow.background = 1;
    pageWindow.SetFont(text_font);
    pageWindow.Clear(window::DRAW_NORMAL);

    pageWindow.DrawMonoBmp(static_cast<int>(pictureX), static_cast<int>(pictureY), BitMapsFont, pictureIndex,
                           window::DRAW_NORMAL);

    if (!lines.empty()) {
        unsigned width = 0;
        unsigned h = 0;
        pageWindow.MeasureString(width, h, lines.front().c_str());
        const WizardTextPlacement place = WizardTextPlacement::Of(justification);
        // The first line's height sets the pitch for all: height 13 gives rows at 0, 15 and 30.
        // Lines past the third are not drawn.
        for (std::size_t i = 0; i < lines.size() && i < 3; ++i)
            pageWindow.PutString(place.x, static_cast<unsigned>(i) * (h + 2), lines[i].c_str(), place.justification, 0,
                                 window::DRAW_NORMAL);
    }

    if (!prompt.empty()) {
        // Switches on the translated justification, so the prompt lands on the same side as the
        // text; other values take the left box.
        switch (WizardTextPlacement::Of(justification).justification) {
        case window::JUSTIFY_CENTER: WizardPromptBox::DrawCentred(pageWindow, prompt); break;
        case window::JUSTIFY_RIGHT: WizardPromptBox::DrawRight(pageWindow, prompt); break;
        default: WizardPromptBox::DrawLeft(pageWindow, prompt); break;
        }
    }

    pageWindow.InvalidateAndFlush();
}
