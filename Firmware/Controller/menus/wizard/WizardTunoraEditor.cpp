/*
 * Draws a wizard page with the input PEQ's response, heading lines and a prompt. The constructor
 * prepares the lines and the graph and sets the marker to none. From then on the marker lives in
 * TunoraSelectedBand, which the encoder writes and Draw reads back. Draw also reads the band
 * parameters afresh through kTunoraBands.
 */
#include "menus/wizard/WizardTunoraEditor.h"
#include "menus/wizard/WizardLines.h"

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/blocks/PEQMenuParams.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardPromptBox.h"

const sFont& WizardTunoraEditor::text_font = Font7x13Font;

namespace {

// The input PEQ's band n (1 to 8) as the graph takes it.
struct TunoraBandReading {
    float (*frequency)();
    unsigned int (*type)();
    float (*gain)();
    float (*q)();
    int (*slope)();
};

// The lambdas capture nothing, which lets them convert to the plain function pointers. With n as 3
// the entry reads PreBand3Freq, PreBand3Type and so on.
#define TUNORA_BAND_READING(n)                                                                                         \
    TunoraBandReading                                                                                                  \
    {                                                                                                                  \
        [] { return PreBand##n##Freq.GetValue(); },                                                                    \
            [] { return static_cast<unsigned int>(PreBand##n##Type.GetValue()); },                                     \
            [] { return PreBand##n##Gain.GetValue(); }, [] { return PreBand##n##Q.GetValue(); },                       \
            [] { return PreBand##n##Slope.GetValue(); }                                                                \
    }

// Index n holds band n + 1: entry 0 reads PreBand1, entry 7 PreBand8.
const TunoraBandReading kTunoraBands[PeqGraph::kBands] = {
    TUNORA_BAND_READING(1), TUNORA_BAND_READING(2), TUNORA_BAND_READING(3), TUNORA_BAND_READING(4),
    TUNORA_BAND_READING(5), TUNORA_BAND_READING(6), TUNORA_BAND_READING(7), TUNORA_BAND_READING(8)};
#undef TUNORA_BAND_READING

} // namespace

WizardTunoraEditor::WizardTunoraEditor(IEditorHost* editorHost, std::string text, std::string bottom, eEditorRc result)
    : Editor(editorHost), bottomText(std::move(bottom)),
      pageWindow(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false), selectResult(result)
{
    // Assigned in the body because lines is declared before pageWindow: an initialiser in the list
    // would use the window before it is constructed.
    lines = WizardLines(pageWindow, text, text_font);
    TunoraSelectedBand.SetValue(0, Junctra::SV_ASPECT_UNITS);
    graph.Peq_SetCurBand(0);
    graph.Init(&pageWindow, 20, 50, 2);
}

int WizardTunoraEditor::MainEncoder(int delta, unsigned long)
{
    // Widened before the addition, so a large delta cannot overflow int.
    const long long moved = static_cast<long long>(TunoraSelectedBand.GetValue()) + delta;
    // Nine positions, as 0 means no band: from 7 a delta of 3 gives 10 and stops at 8, from 2 a
    // delta of -5 stops at 0.
    const long long band = moved < 0 ? 0 : (moved > PeqGraph::kBands ? PeqGraph::kBands : moved);
    TunoraSelectedBand.SetValue(static_cast<int>(band), Junctra::SV_ASPECT_UNITS);
    return eEditorRcNone;
}

void WizardTunoraEditor::Draw()
{
    pageWindow.foreground = 0;
    pageWindow.background = 1;
    pageWindow.SetFont(text_font);
    pageWindow.Clear(window::DRAW_NORMAL);

    const int marked = TunoraSelectedBand.GetValue();
    // A negative marker becomes 0 before the cast, which would otherwise turn -1 into a huge band
    // number.
    graph.Peq_SetCurBand(marked < 0 ? 0u : static_cast<unsigned int>(marked));

    bool anyFrequency = false;
    for (int n = 0; n < PeqGraph::kBands; ++n) {
        graph.bands[n].frequency = static_cast<double>(kTunoraBands[n].frequency());
        if (graph.bands[n].frequency != 0.0)
            anyFrequency = true;
    }
    if (!anyFrequency) {
        pageWindow.PutString(64, 25, "Loading...", window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
    } else {
        for (int n = 0; n < PeqGraph::kBands; ++n) {
            graph.bands[n].type = static_cast<int>(kTunoraBands[n].type());
            graph.bands[n].gain = static_cast<double>(kTunoraBands[n].gain());
            graph.bands[n].Q = static_cast<double>(kTunoraBands[n].q());
            graph.bands[n].slope = static_cast<double>(kTunoraBands[n].slope());
        }
        graph.Draw();
    }

    if (!lines.empty()) {
        pageWindow.SetFont(text_font);
        unsigned width = 0;
        unsigned h = 0;
        pageWindow.MeasureString(width, h, lines.front().c_str());
        // The first line's height sets the pitch for all: with h at 13 the lines start at y 4, 19
        // and 34.
        for (std::size_t i = 0; i < lines.size() && i < 3; ++i)
            pageWindow.PutString(64, 4 + static_cast<unsigned>(i) * (h + 2), lines[i].c_str(), window::JUSTIFY_CENTER,
                                 0, window::DRAW_NORMAL);
    }

    if (!bottomText.empty())
        WizardPromptBox::DrawCentred(pageWindow, bottomText);

    pageWindow.InvalidateAndFlush();
}
