/*
 * Turns the speaker chooser into one for amplifier records by passing the amplifier reader to the
 * base's change, row text and drawing helpers. The powered form replaces only the drawing; change
 * handling and row texts stay the same in both forms.
 */
#include "menus/wizard/WizardAmpChooser.h"

WizardAmpChooser::WizardAmpChooser(IEditorHost* editorHost, std::string heading, std::string vd, std::string object,
                                   std::string sv, bool poweredForm)
    : WizardSpeakerChooser(editorHost, std::move(heading), std::move(vd), std::move(object), std::move(sv),
                           DeferBinding{}),
      powered(poweredForm)
{
    // Bound only now, so every report reaches the amplifier handler.
    Bind();
}

// The reports stop before anything of the page goes.
WizardAmpChooser::~WizardAmpChooser() { Release(); }

bool WizardAmpChooser::MainSpeakerChange(OV2::PyxString) { return HandleChange(&ReadAmplifierChoice); }

std::string WizardAmpChooser::GetValueText(float index) { return RowText(index, &ReadAmplifierChoice); }

void WizardAmpChooser::Draw()
{
    if (powered)
        DrawPowered();
    else
        DrawLists(&ReadAmplifierChoice);
}

void WizardAmpChooser::DrawPowered()
{
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(title_font);
    m_window.Clear(window::DRAW_NORMAL);
    const unsigned int y = DrawHeading(HeadingText());
    // Until the base has built its lists there is only the loading notice below the heading, and
    // no current record is read.
    if (!ListsBuilt()) {
        DrawLoading(y);
        return;
    }
    m_window.SetFont(item_font);
    const WizardChoiceIdentity current = CurrentRecord(&ReadAmplifierChoice);
    const std::string first = current.brand + " ";
    unsigned int w = 0;
    unsigned int h1 = 0;
    m_window.MeasureString(w, h1, first.c_str());
    m_window.PutString(1, y + 2, first.c_str(), window::JUSTIFY_LEFT);
    const std::string second = current.series + " " + current.model;
    // Two pixels above the brand line and two below it: y 20 and height 8 put the brand at 22 and
    // this line at 32.
    const unsigned int y3 = y + 2 + h1 + 2;
    unsigned int h = 0;
    m_window.MeasureString(w, h, second.c_str());
    // The text starts at x 2, so the bar runs to w + 2 to cover its full width.
    m_window.Fill(rectangle(0, static_cast<int>(y3) - 1, static_cast<int>(w) + 2, static_cast<int>(y3 + h) - 1));
    m_window.foreground = 1;
    m_window.background = 0;
    m_window.PutString(2, y3, second.c_str(), window::JUSTIFY_LEFT);
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.Invalidate();
}
