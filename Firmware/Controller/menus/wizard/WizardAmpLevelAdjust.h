#ifndef CONTROLLER_MENUS_WIZARD_WIZARDAMPLEVELADJUST_H
#define CONTROLLER_MENUS_WIZARD_WIZARDAMPLEVELADJUST_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <locale>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/framework/CSVParam.h"
#include "menus/framework/FloatEditorBase.h"
#include "menus/wizard/WizardLines.h"
#include "menus/wizard/WizardListRows.h"
#include "menus/wizard/WizardMeterAmount.h"
#include "modes/MainMode.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "widgets/LevelAssistKnob.h"

// The level-assist page: the user turns an amplifier's level control until
// the measured level matches the reference. It follows a meter state
// variable of the model (dB to turn, positive up) and shows it as a knob
// whose arrow runs from the -60 dB mark by the amount, as "Turn up %d dB."
// or "Turn down %d dB.", and below a short list of the wizard's choices
// with the current one highlighted. The encoder bumps the choice parameter
// P (value type E) at once; SELECT gives 1, BACK 2, the held menu key 3.
//
// The meter proxy is subscribed from construction to destruction; a change
// only marks the main mode's display dirty (the console thread's store),
// and the next draw reads the value. The destructor removes the handler
// first, under the state mutex, so no change reaches a page being taken
// apart.
template <class P, class E> class WizardAmpLevelAdjust : public FloatEditorBase {
public:
    using TitleGenerator = std::function<std::string()>;
    using TextGenerator = std::function<std::string(unsigned int)>;

    static constexpr const sFont& title_font = Font7x13Font;
    static constexpr const sFont& item_font = Font5x8Font;

    WizardAmpLevelAdjust(IEditorHost* editorHost, TitleGenerator titleText, P* param, TextGenerator valueText,
                         unsigned int rows, std::string vd, std::string object, std::string sv)
        : FloatEditorBase(editorHost, std::string(), AsFloat(param->min), AsFloat(param->GetMax())), parameter(param),
          rows_per_page(rows), value_text_generator(std::move(valueText)), title_generator(std::move(titleText))
    {
        title_lines = WizardLines(m_window, title_generator(), title_font);
        meter.create(
            vd, object, sv, true, [this](float v) { return LevelAssistAdjustAmountMeterChange(v); },
            Junctra::SV_ASPECT_UNITS);
        knob.Init(rectangle(62, 33, 127, 63), -120.0f, 0.0f, 0, 210.0f, 150.0f);
    }
    ~WizardAmpLevelAdjust() override
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        meter.registration.destroy();
    }

    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }

    // Whole steps, cut toward zero (saturating at the 32-bit range).
    void BumpValue(float delta) override
    {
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
        parameter->BumpValue(static_cast<E>(steps), Junctra::SV_ASPECT_UNITS);
    }
    float GetValue() override { return AsFloat(parameter->GetValue()); }
    std::string GetValueText(float value) override { return value_text_generator(RowOf(value)); }

    // The meter's change handler (console input thread).
    bool LevelAssistAdjustAmountMeterChange(float)
    {
        if (MainMode* mode = getMainMode())
            mode->SetDisplayDirty();
        return true;
    }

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
        const unsigned t = static_cast<unsigned>(title_lines.size()) * (h + 2);

        m_window.SetFont(item_font);
        unsigned rowHeight = 0;
        m_window.MeasureString(width, rowHeight, "A");
        const long long largest = static_cast<long long>(RowOf(AsFloat(parameter->GetMax())));
        const unsigned wanted = static_cast<unsigned>(std::min<long long>(rows_per_page, largest + 1));
        const WizardListRows list = WizardListRows::Fit(t + h + 4, wanted, rowHeight, 63);
        const unsigned shown = list.rows < wanted ? list.rows : rows_per_page;

        selected_row = RowOf(GetValue());
        const long long shownEnd = static_cast<long long>(top_row) + shown;
        if (static_cast<long long>(selected_row) > shownEnd - 1)
            top_row = static_cast<unsigned int>(static_cast<long long>(selected_row) - shown + 1);
        else if (selected_row < top_row)
            top_row = selected_row;

        const WizardMeterAmount amount = WizardMeterAmount::Of(meter.GetValue(false));
        knob.SetValue(-60.0f);
        knob.SetAdjustOffset(static_cast<float>(amount.whole));
        knob.Draw();

        char sentence[48];
        if (amount.meter > 0.0f)
            std::snprintf(sentence, sizeof sentence, "Turn up %d dB.", amount.whole);
        else
            std::snprintf(sentence, sizeof sentence, "Turn down %d dB.", -amount.whole);
        m_window.SetFont(title_font);
        m_window.PutString(0, t, sentence, window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);

        m_window.SetFont(item_font);
        unsigned y = list.firstY;
        const long long end = static_cast<long long>(top_row) + shown;
        for (long long i = top_row; i < end && i <= largest; ++i) {
            std::string text = GetValueText(static_cast<float>(i));
            const std::locale global;
            for (char& c : text)
                c = std::toupper(c, global);
            unsigned w = 0;
            unsigned hi = 0;
            m_window.MeasureString(w, hi, text.c_str());
            if (i == static_cast<long long>(selected_row)) {
                m_window.Fill(
                    rectangle(0, static_cast<int>(y) - 1, static_cast<int>(w) + 1, static_cast<int>(y + hi) - 1),
                    window::DRAW_NORMAL);
                m_window.foreground = 1;
                m_window.background = 0;
                m_window.PutString(2, y, text.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
                m_window.foreground = 0;
                m_window.background = 1;
            } else {
                m_window.PutString(2, y, text.c_str(), window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
            }
            y += hi + 2;
        }
        m_window.Invalidate();
    }

    LevelAssistKnob const& Knob() const { return knob; }
    unsigned int TopRow() const { return top_row; }
    std::vector<std::string> const& TitleLines() const { return title_lines; }
    CSVParam<float>& Meter() { return meter; }

    // The row of a value: cut toward zero; negative and NaN give 0.
    static unsigned int RowOf(float v)
    {
        const double d = static_cast<double>(v);
        if (std::isnan(d) || d < 1.0)
            return 0;
        if (d >= 4294967295.0)
            return std::numeric_limits<unsigned int>::max();
        return static_cast<unsigned int>(d);
    }

private:
    // An enumeration reads as unsigned.
    static float AsFloat(E v)
    {
        if constexpr (std::is_enum_v<E>)
            return static_cast<float>(static_cast<unsigned int>(static_cast<std::underlying_type_t<E>>(v)));
        else
            return static_cast<float>(v);
    }

    P* parameter;
    unsigned int rows_per_page;
    unsigned int top_row = 0;
    unsigned int selected_row = 0;
    std::vector<std::string> title_lines;
    TextGenerator value_text_generator;
    TitleGenerator title_generator;
    CSVParam<float> meter;
    LevelAssistKnob knob;
};

#endif
