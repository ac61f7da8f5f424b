/*
 * Shows and edits the fixed-filter count as a slider with a text below it. The constructor wraps
 * the title and derives the slider's place from the number of title lines, and Draw repeats that
 * sum to put the value text under the slider. Encoder turns go straight to the parameter, so the
 * slider gets its value afresh at each draw.
 */
#include "menus/wizard/WizardParameterEditor.h"
#include "menus/wizard/WizardLines.h"

#include <cmath>
#include <limits>

#include "fonts/Fonts.h"
#include "menus/wizard/WizardPromptBox.h"

const sFont& WizardParameterEditor<FixedFiltersType, int>::title_font = Font7x13Font;
const sFont& WizardParameterEditor<FixedFiltersType, int>::item_font = Font5x8Font;

WizardParameterEditor<FixedFiltersType, int>::WizardParameterEditor(IEditorHost* editorHost, std::string titleText,
                                                                    FixedFiltersType* param, std::string prompt)
    : FloatEditorBase(editorHost, titleText, static_cast<float>(param->min), static_cast<float>(param->GetMax())),
      title_text(std::move(titleText)), prompt_text(std::move(prompt)), parameter(param)
{
    title_lines = WizardLines(m_window, title_text, title_font);
    // The font is set before measuring, as the text height depends on it.
    m_window.SetFont(title_font);
    unsigned width = 0;
    unsigned h = 0;
    m_window.MeasureString(width, h, title_text.c_str());
    // Each title line takes its height plus 2. Two lines of height 13 give y = 30, so the slider
    // spans 34 to 41. Draw uses the same spacing; change both together.
    const int y = static_cast<int>(title_lines.size()) * static_cast<int>(h + 2);
    sliderRect = rectangle(70, y + 4, 124, y + 11);
    // The minimum is only a starting value, replaced in Draw before the slider is drawn.
    slider.Init(&m_window, sliderRect, minimum, maximum, minimum);
}

void WizardParameterEditor<FixedFiltersType, int>::BumpValue(float delta)
{
    // Worked in double, which holds both int limits exactly, where float would round the upper
    // one. 2.7 gives 2 steps and -0.9 gives 0.
    const double whole = std::trunc(static_cast<double>(delta));
    int steps = 0;
    if (std::isnan(whole))
        steps = 0;
    else if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        steps = std::numeric_limits<int>::max();
    else if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        steps = std::numeric_limits<int>::min();
    else
        steps = static_cast<int>(whole);
    parameter->BumpValue(steps, Junctra::SV_ASPECT_UNITS);
}

float WizardParameterEditor<FixedFiltersType, int>::GetValue() { return static_cast<float>(parameter->GetValue()); }

// The argument is ignored: the text is that of the parameter's present value.
std::string WizardParameterEditor<FixedFiltersType, int>::GetValueText(float) { return parameter->Display(); }

void WizardParameterEditor<FixedFiltersType, int>::Draw()
{
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(title_font);
    m_window.Clear(window::DRAW_NORMAL);
    unsigned width = 0;
    unsigned h = 0;
    if (!title_lines.empty())
        m_window.MeasureString(width, h, title_lines.front().c_str());
    for (std::size_t i = 0; i < title_lines.size(); ++i)
        m_window.PutString(0, static_cast<unsigned>(i) * (h + 2), title_lines[i].c_str(), window::JUSTIFY_LEFT, 0,
                           window::DRAW_NORMAL);
    const unsigned y = static_cast<unsigned>(title_lines.size()) * (h + 2);

    const float v = GetValue();
    slider.SetValue(v);
    slider.Draw();

    m_window.SetFont(item_font);
    // 97 is the middle of the slider (70 to 124), and y + 14 lies 3 below its lower edge.
    m_window.PutString(97, y + 14, GetValueText(v).c_str(), window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);

    WizardPromptBox::DrawLeft(m_window, prompt_text);
    m_window.Invalidate();
}
