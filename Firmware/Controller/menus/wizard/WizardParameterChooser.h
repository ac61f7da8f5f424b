#ifndef CONTROLLER_MENUS_WIZARD_WIZARDPARAMETERCHOOSER_H
#define CONTROLLER_MENUS_WIZARD_WIZARDPARAMETERCHOOSER_H

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "menus/framework/FloatEditorBase.h"
#include "menus/wizard/CurrentWizardItem.h"
#include "menus/wizard/WizardListRows.h"
#include "widgets/SpeakerStackWidget.h"
#include "widgets/VerticalScrollBar.h"

// The wizard's list page for one wizard parameter P (value type E): a
// word-wrapped prompt above the list of the parameter's values 0 to
// GetMax(), each named by the value-text function, the current value
// highlighted; optionally a picture or a speaker stack chosen by the
// current value, and a scroll bar. Encoder steps go to the model at once as
// one bump of the parameter (nothing to confirm or undo); the page keeps no
// value of its own and reads the parameter at every draw. SELECT gives 1,
// BACK 2, the held menu key 3. As a wizard menu option it can follow the
// wizard: a wizard that starts while it is shown opens on top of it.
template <class P, class E>
class WizardParameterChooser : public FloatEditorBase {
public:
    using TextFunction = std::function<std::string(unsigned int)>;
    using PictureFunction = std::function<eBitMapIndex(unsigned int)>;
    using StackFunction = std::function<SpeakerStackWidget::eSpeakerStackConfig(unsigned int)>;

    // Plain list.
    WizardParameterChooser(IEditorHost* editorHost, std::string prompt, P* param, TextFunction text, unsigned int rows)
        : WizardParameterChooser(editorHost, std::move(prompt), param, std::move(text))
    {
        rowsPerPage = rows;
    }
    // Wizard menu option: the first flag is the scroll bar, the second opens
    // a wizard that starts; the last two are not used.
    WizardParameterChooser(IEditorHost* editorHost, std::string prompt, P* param, TextFunction text, unsigned int rows,
                           bool withScrollBar, bool followWizard, bool, bool)
        : WizardParameterChooser(editorHost, std::move(prompt), param, std::move(text))
    {
        rowsPerPage = rows;
        hasScrollBar = withScrollBar;
        openRunningWizard = followWizard;
    }
    // A picture of BitMapsFont at (x, y), chosen by the current value.
    WizardParameterChooser(IEditorHost* editorHost, std::string prompt, P* param, TextFunction text, unsigned int rows,
                           PictureFunction picture, unsigned int x, unsigned int y)
        : WizardParameterChooser(editorHost, std::move(prompt), param, std::move(text))
    {
        rowsPerPage = rows;
        hasPicture = true;
        pictureOf = std::move(picture);
        pictureX = x;
        pictureY = y;
    }
    // A speaker stack chosen by the current value.
    WizardParameterChooser(IEditorHost* editorHost, std::string prompt, P* param, TextFunction text, unsigned int rows,
                           StackFunction stack, bool withScrollBar)
        : WizardParameterChooser(editorHost, std::move(prompt), param, std::move(text))
    {
        rowsPerPage = rows;
        PlaceStack(std::move(stack));
        hasScrollBar = withScrollBar;
    }
    // A speaker stack, and as many rows as the parameter's largest value.
    WizardParameterChooser(IEditorHost* editorHost, std::string prompt, P* param, TextFunction text,
                           StackFunction stack)
        : WizardParameterChooser(editorHost, std::move(prompt), param, std::move(text))
    {
        PlaceStack(std::move(stack));
        rowsFromMaximum = true;
    }

    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }

    eEditorRc Event(unsigned int event, std::any const& data) override
    {
        if (openRunningWizard && event == 0 && std::any_cast<unsigned int>(data) != 0)
            OpenCurrentWizard(host);
        return eEditorRcNone;
    }

    // One bump of the whole steps (cut toward zero), at the binding's aspect.
    void BumpValue(float delta) override { parameter->BumpValue(StepOf(delta), Junctra::SV_ASPECT_UNITS); }
    float GetValue() override { return AsFloat(parameter->GetValue()); }
    std::string GetValueText(float value) override { return valueText(RowOf(value)); }

    void Draw() override
    {
        m_window.foreground = 0;
        m_window.background = 1;
        m_window.SetFont(Font7x13Font);
        m_window.Clear(window::DRAW_NORMAL);
        const E current = parameter->GetValue();
        if (hasPicture)
            m_window.DrawMonoBmp(static_cast<int>(pictureX), static_cast<int>(pictureY), BitMapsFont,
                                 pictureOf(RowOf(current)));
        if (hasSpeakerStack) {
            speakerStack.SetValue(stackOf(RowOf(current)));
            speakerStack.Draw();
        }
        const unsigned int maxRow = RowOf(parameter->GetMax());
        if (rowsFromMaximum)
            rowsPerPage = maxRow;

        m_window.SetFont(Font7x13Font);
        unsigned width = 0;
        unsigned lineHeight = 0;
        if (!promptLines.empty())
            m_window.MeasureString(width, lineHeight, promptLines.front().c_str());
        unsigned y = 0;
        for (std::string const& line : promptLines) {
            m_window.PutString(0, y, line.c_str(), window::JUSTIFY_LEFT);
            y += lineHeight + 2;
        }
        const unsigned listTop = y;

        m_window.SetFont(Font5x8Font);
        unsigned letterHeight = 0;
        m_window.MeasureString(width, letterHeight, "A");
        const unsigned wanted =
            static_cast<unsigned>(std::min<long long>(rowsPerPage, static_cast<long long>(maxRow) + 1));
        const WizardListRows list = WizardListRows::Fit(listTop + 2, wanted, letterHeight, 63);
        const unsigned shown = list.rows < wanted ? list.rows : rowsPerPage;
        y = list.firstY;

        selectedRow = RowOf(current);
        const long long shownEnd = static_cast<long long>(topRow) + shown;
        if (static_cast<long long>(selectedRow) > shownEnd - 1)
            topRow = static_cast<unsigned int>(static_cast<long long>(selectedRow) - shown + 1);
        else if (selectedRow < topRow)
            topRow = selectedRow;

        unsigned boxX = 0;
        unsigned textX = 2;
        unsigned widening = 0;
        if (hasScrollBar) {
            scrollBar.Init(&m_window, maxRow, shown, static_cast<unsigned char>((list.firstY - 1) % 256),
                           static_cast<unsigned char>((letterHeight + 1) % 256), 0);
            scrollBar.SetPageIndex(topRow);
            scrollBar.Draw();
            boxX = 8;
            textX = 10;
            widening = 8;
        }
        const long long end = static_cast<long long>(topRow) + shown;
        for (long long row = topRow; row < end && row <= static_cast<long long>(maxRow); ++row) {
            const std::string text = GetValueText(static_cast<float>(row));
            unsigned textWidth = 0;
            unsigned textHeight = 0;
            m_window.MeasureString(textWidth, textHeight, text.c_str());
            if (row == static_cast<long long>(selectedRow)) {
                m_window.Fill(rectangle(static_cast<int>(boxX), static_cast<int>(y) - 1,
                                        static_cast<int>(textWidth + 1 + widening), static_cast<int>(y + textHeight) - 1));
                m_window.foreground = 1;
                m_window.background = 0;
                m_window.PutString(textX, y, text.c_str(), window::JUSTIFY_LEFT);
                m_window.foreground = 0;
                m_window.background = 1;
            } else {
                m_window.PutString(textX, y, text.c_str(), window::JUSTIFY_LEFT);
            }
            y += textHeight + 2;
        }
        m_window.Invalidate();
    }

    unsigned int TopRow() const { return topRow; }
    unsigned int RowsPerPage() const { return rowsPerPage; }
    std::vector<std::string> const& PromptLines() const { return promptLines; }
    P* Parameter() const { return parameter; }
    bool HasPicture() const { return hasPicture; }
    bool HasSpeakerStack() const { return hasSpeakerStack; }
    bool HasScrollBar() const { return hasScrollBar; }
    bool RowsFromMaximum() const { return rowsFromMaximum; }

    // The step the parameter is bumped by for d encoder steps: cut toward
    // zero; a whole-number type saturates at its 32-bit range (NaN gives 0).
    static E StepOf(float d)
    {
        const double whole = std::trunc(static_cast<double>(d));
        if constexpr (std::is_floating_point_v<E>) {
            return static_cast<E>(whole);
        } else {
            long long n = 0;
            if (std::isnan(whole))
                n = 0;
            else if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
                n = std::numeric_limits<int>::max();
            else if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
                n = std::numeric_limits<int>::min();
            else
                n = static_cast<long long>(whole);
            return static_cast<E>(static_cast<int>(n));
        }
    }
    // The row of a value: an enumeration or int as unsigned, a float cut
    // toward zero (negative and NaN give 0, the largest row caps it).
    template <class V>
    static unsigned int RowOf(V v)
    {
        if constexpr (std::is_floating_point_v<V>) {
            const double d = static_cast<double>(v);
            if (std::isnan(d) || d < 1.0)
                return 0;
            if (d >= 4294967295.0)
                return std::numeric_limits<unsigned int>::max();
            return static_cast<unsigned int>(d);
        } else if constexpr (std::is_enum_v<V>) {
            return static_cast<unsigned int>(static_cast<std::underlying_type_t<V>>(v));
        } else {
            return static_cast<unsigned int>(v);
        }
    }

private:
    WizardParameterChooser(IEditorHost* editorHost, std::string prompt, P* param, TextFunction text)
        : FloatEditorBase(editorHost, prompt, AsFloat(param->min), AsFloat(param->GetMax())), parameter(param),
          promptText(std::move(prompt)), valueText(std::move(text))
    {
        parameter->refresh();
        rectangle client;
        m_window.GetClientRect(client);
        promptLines = m_window.BreakIntoLines(promptText, &Font7x13Font, client);
    }

    void PlaceStack(StackFunction stack)
    {
        hasSpeakerStack = true;
        stackOf = std::move(stack);
        speakerStack.Init(rectangle(85, 23, 128, 63), 0);
    }

    // An enumeration reads as unsigned, an int as signed.
    static float AsFloat(E v)
    {
        if constexpr (std::is_enum_v<E>)
            return static_cast<float>(static_cast<unsigned int>(static_cast<std::underlying_type_t<E>>(v)));
        else
            return static_cast<float>(v);
    }

    P* parameter;
    unsigned int rowsPerPage = 0;
    unsigned int topRow = 0;
    unsigned int selectedRow = 0;
    std::string promptText;
    std::vector<std::string> promptLines;
    TextFunction valueText;
    bool hasPicture = false;
    PictureFunction pictureOf;
    unsigned int pictureX = 0;
    unsigned int pictureY = 0;
    bool hasSpeakerStack = false;
    StackFunction stackOf;
    SpeakerStackWidget speakerStack;
    bool rowsFromMaximum = false;
    bool hasScrollBar = false;
    bool openRunningWizard = false;
    VerticalScrollBar scrollBar;
};

#endif
