/*
 * Lays out and draws a text page with an optional title, speaker picture, progress bar and prompt.
 * Each public constructor delegates to a private one and then sets the flags that Draw and the
 * timer methods test. SetBody breaks the text into lines and picks the larger font that still
 * fits, so the prompt and the timed flag must be set before it runs. On a timed page
 * ActivateEditor starts a thread that raises an atomic second count and asks for a redraw, and
 * Draw turns that count into the bar.
 */
#include "menus/wizard/WizardNextEditor.h"

#include <algorithm>

#include "menus/wizard/WizardLines.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/wizard/WizardPromptBox.h"
#include "menus/wizard/WizardTextPlacement.h"
#include "modes/MainMode.h"
#include "process/ProcessObjects.h"
#include "threads/ThreadName.h"

const sFont& WizardNextEditor::text_font = Font7x13Font;
const sFont& WizardNextEditor::smText_font = Font5x8Font;
const sFont& WizardNextEditor::button_font = Font5x8Font;

// The common part of all forms. Every page gets a tick source, but only a timed page ever starts a
// thread on it.
WizardNextEditor::WizardNextEditor(IEditorHost* editorHost, eEditorRc result)
    : Editor(editorHost), pageWindow(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false), selectResult(result),
      ticks(std::make_shared<SteadyWizardTickSource>())
{
}

WizardNextEditor::WizardNextEditor(IEditorHost* editorHost, std::string text, std::string promptText, eEditorRc result)
    : WizardNextEditor(editorHost, result)
{
    prompt = std::move(promptText);
    SetBody(text);
}

// Breaks the text in the small font directly, without the fit test of SetBody, because Draw places
// a titled body below the title.
WizardNextEditor::WizardNextEditor(IEditorHost* editorHost, std::string titleText, std::string text,
                                   window::eJustification placement, std::string promptText, eEditorRc result)
    : WizardNextEditor(editorHost, result)
{
    justification = placement;
    prompt = std::move(promptText);
    title = std::move(titleText);
    hasTitle = true;
    bodyFont = &smText_font;
    lines = Break(text, smText_font);
}

WizardNextEditor::WizardNextEditor(IEditorHost* editorHost, TextGenerator text, eEditorRc result)
    : WizardNextEditor(editorHost, result)
{
    prompt = "PRESS SELECT";
    SetBody(text());
}

WizardNextEditor::WizardNextEditor(IEditorHost* editorHost, TextGenerator text, StackGenerator stack,
                                   std::string promptText, eEditorRc result)
    : WizardNextEditor(editorHost, result)
{
    // No lines exist until the first Draw, which calls both generators. Lines() is therefore empty
    // before that.
    prompt = std::move(promptText);
    textGenerator = std::move(text);
    stackGenerator = std::move(stack);
    generated = true;
    speakerStack.Init(rectangle(85, 23, 128, 63), 0);
}

WizardNextEditor::WizardNextEditor(IEditorHost* editorHost, std::string text, std::string promptText, bool,
                                   eEditorRc result)
    : WizardNextEditor(editorHost, result)
{
    prompt = std::move(promptText);
    // Set before SetBody, which keeps the text above row 44 only when it knows that a bar will be
    // drawn.
    timed = true;
    SetBody(text);
    waitSeconds = 20;
    progressBar.Init(rectangle(20, 45, 107, 50), static_cast<int>(waitSeconds),
                     LevelMeterWidget::ORIENTATION_HORIZONTAL);
}

WizardNextEditor::~WizardNextEditor()
{
    // A page dropped without being deactivated must not be freed under its
    // own thread.
    StopTimer();
}

std::vector<std::string> WizardNextEditor::Break(std::string const& text, sFont const& font)
{
    return WizardLines(pageWindow, text, font);
}

void WizardNextEditor::SetBody(std::string const& text)
{
    bodyFont = &text_font;
    lines = Break(text, text_font);
    if (lines.empty())
        return;
    unsigned width = 0;
    unsigned h = 0;
    pageWindow.SetFont(text_font);
    pageWindow.MeasureString(width, h, lines.front().c_str());
    // Where Draw puts the last line (short texts stand lower).
    const unsigned first = lines.size() == 1 ? h + 2 : lines.size() == 2 ? (h + 2) / 2 : 0;
    // With a measured height of 13, three lines start at row 0 and end at 0 + 2 * 15 + 12 = 42,
    // and four lines end at 57. A prompt 8 rows high gives a limit of 53, so three lines keep the
    // large font and four change to the small one. The start offsets must stay equal to those in
    // Draw.
    const unsigned bottom = first + static_cast<unsigned>(lines.size() - 1) * (h + 2) + h - 1;
    unsigned limit = 63;
    if (!prompt.empty()) {
        unsigned promptHeight = 0;
        pageWindow.SetFont(button_font);
        pageWindow.MeasureString(width, promptHeight, prompt.c_str());
        limit = 61 - promptHeight; // above the prompt box, which starts a row above its text
    }
    if (timed)
        limit = std::min(limit, 44u); // above the progress bar
    if (bottom <= limit)
        return;
    bodyFont = &smText_font;
    lines = Break(text, smText_font);
}

// Ignores a null source, and any source while the thread is joinable: the thread uses this pointer
// without a lock, so replacing it then would be a data race.
void WizardNextEditor::SetTickSource(std::shared_ptr<WizardTickSource> source)
{
    if (source && !timerThread.joinable())
        ticks = std::move(source);
}

void WizardNextEditor::Draw()
{
    pageWindow.foreground = 0;
    pageWindow.background = 1;
    pageWindow.SetFont(text_font);
    pageWindow.Clear(window::DRAW_NORMAL);

    // SetBody runs again because new text may need another font. It also leaves its own measuring
    // font selected in pageWindow, which is why the body font is set again before the lines are
    // drawn.
    if (generated) {
        speakerStack.SetValue(stackGenerator());
        speakerStack.Draw();
        SetBody(textGenerator());
    }

    unsigned y = 0;
    if (hasTitle) {
        unsigned width = 0;
        unsigned titleHeight = 0;
        pageWindow.MeasureString(width, titleHeight, title.c_str());
        pageWindow.PutString(64, 0, title.c_str(), window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
        pageWindow.SetFont(smText_font);
        y = titleHeight + 2;
    }

    if (timed) {
        // The count is atomic because the timer thread writes it while the display thread reads it
        // here.
        progressBar.SetValue(static_cast<float>(elapsedSeconds.load()));
        progressBar.Draw();
    }

    if (!lines.empty()) {
        pageWindow.SetFont(*bodyFont);
        unsigned width = 0;
        unsigned h = 0;
        pageWindow.MeasureString(width, h, lines.front().c_str());
        // Short texts stand in the middle of the screen.
        if (lines.size() == 1)
            y += h + 2;
        else if (lines.size() == 2)
            y += (h + 2) / 2;
        const WizardTextPlacement place = WizardTextPlacement::Of(justification);
        for (std::string const& line : lines) {
            pageWindow.PutString(place.x, y, line.c_str(), place.justification, 0, window::DRAW_NORMAL);
            y += h + 2;
        }
    }

    if (!prompt.empty())
        WizardPromptBox::DrawCentred(pageWindow, prompt);

    pageWindow.InvalidateAndFlush();
}

void WizardNextEditor::ActivateEditor()
{
    if (!timed)
        return;
    // Assigning to a std::thread that is still joinable ends the program, so an earlier run is
    // stopped first. Joining it before the reset also keeps an old tick from raising the new
    // count.
    StopTimer();
    elapsedSeconds = 0;
    ticks->Restart();
    timerThread = std::thread(&WizardNextEditor::TimerCallback, this);
}

void WizardNextEditor::DeactivateEditor()
{
    if (timed)
        StopTimer();
}

void WizardNextEditor::StopTimer()
{
    if (!timerThread.joinable())
        return;
    // The interrupt must come before the join, since the thread may be blocked in Wait and leaves
    // its loop only when Wait returns false. After the join the thread is no longer joinable, so a
    // second call does nothing.
    ticks->Interrupt();
    timerThread.join();
}

void WizardNextEditor::TimerCallback(WizardNextEditor* page) { page->TimerFunction(); }

void WizardNextEditor::TimerFunction()
{
    Platform::nameThread("wizard-next");
    while (ticks->Wait()) {
        const unsigned int now = elapsedSeconds.load();
        // The count goes from 19 to 20 and then stays there, while the thread keeps waiting until
        // it is interrupted. Load and store may be separate because nothing else writes the count
        // while this thread runs.
        if (now < waitSeconds) {
            elapsedSeconds = now + 1;
            if (MainMode* mode = getMainMode())
                mode->SetDisplayDirty();
        }
    }
}
