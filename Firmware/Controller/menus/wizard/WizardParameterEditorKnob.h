#ifndef CONTROLLER_MENUS_WIZARD_WIZARDPARAMETEREDITORKNOB_H
#define CONTROLLER_MENUS_WIZARD_WIZARDPARAMETEREDITORKNOB_H

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/framework/FloatEditorBase.h"
#include "menus/wizard/WizardLines.h"
#include "menus/wizard/WizardPromptBox.h"
#include "widgets/AmpLevelKnob.h"

// The amplifier level-matching page: a word-wrapped title, a knob showing
// the level parameter P as a percentage of its largest value, and the
// prompt highlighted at the bottom left. An encoder turn bumps the
// parameter at once (the model keeps the value; the page reads it at every
// draw). SELECT gives 1, BACK 2, the held menu key 3. A largest value of 0
// (or one that is not finite) shows the knob at 0 %.
template <class P, class T = float> class WizardParameterEditorKnob : public FloatEditorBase {
    static_assert(std::is_same_v<T, float>, "the level knob shows a float level");

public:
    static constexpr const sFont& title_font = Font7x13Font;
    static constexpr const sFont& item_font = Font5x8Font;

    WizardParameterEditorKnob(IEditorHost* editorHost, std::string titleText, P* param, std::string prompt)
        : FloatEditorBase(editorHost, titleText, static_cast<float>(param->min), static_cast<float>(param->GetMax())),
          title_text(std::move(titleText)), prompt_text(std::move(prompt)), parameter(param)
    {
        title_lines = WizardLines(m_window, title_text, title_font);
        knob.Init(rectangle(80, 40, 125, 63), 0, 210.0f, 150.0f);
    }

    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }

    // Whole steps, cut toward zero.
    void BumpValue(float delta) override
    {
        const float whole = std::trunc(delta);
        parameter->BumpValue(std::isfinite(whole) ? whole : 0.0f, Junctra::SV_ASPECT_UNITS);
    }
    float GetValue() override
    {
        const float largest = static_cast<float>(parameter->GetMax());
        if (largest == 0.0f || !std::isfinite(largest))
            return 0.0f;
        return static_cast<float>(parameter->GetValue()) / largest * 100.0f;
    }
    std::string GetValueText(float) override { return parameter->Display(); }

    void Draw() override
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
        knob.SetValue(GetValue());
        knob.Draw();
        WizardPromptBox::DrawLeft(m_window, prompt_text);
        m_window.Invalidate();
    }

    AmpLevelKnob const& Knob() const { return knob; }
    std::vector<std::string> const& TitleLines() const { return title_lines; }

private:
    std::string title_text;
    std::vector<std::string> title_lines;
    std::string prompt_text;
    P* parameter;
    AmpLevelKnob knob;
};

#endif
