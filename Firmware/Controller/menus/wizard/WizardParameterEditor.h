#ifndef CONTROLLER_MENUS_WIZARD_WIZARDPARAMETEREDITOR_H
#define CONTROLLER_MENUS_WIZARD_WIZARDPARAMETEREDITOR_H

#include <string>
#include <vector>

#include "fonts/sFont.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/framework/FloatEditorBase.h"

// A wizard page that edits one number of a parameter P of value type T
// with the encoder. The wizard has one: the Fenrix set-up's count of fixed
// filters.
template <class P, class T> class WizardParameterEditor;

// The fixed-filter count page: a title, a slider over the count, the
// parameter's own text of the count and the prompt at the bottom left. An
// encoder turn bumps the count in the model at once; the page reads it at
// every draw. SELECT gives 1, BACK 2, the held menu key 3.
template <> class WizardParameterEditor<FixedFiltersType, int> : public FloatEditorBase {
public:
    static const sFont& title_font;
    static const sFont& item_font;

    WizardParameterEditor(IEditorHost* host, std::string title, FixedFiltersType* param, std::string prompt);

    eEditorRc MenuKeyHeld() override { return eEditorRcDone; }
    // Whole steps, cut toward zero (saturating at the 32-bit range).
    void BumpValue(float delta) override;
    float GetValue() override;
    std::string GetValueText(float) override;
    void Draw() override;

    // Where the slider and the value text stand below the title.
    rectangle SliderRect() const { return sliderRect; }
    std::vector<std::string> const& TitleLines() const { return title_lines; }

private:
    std::string title_text;
    std::vector<std::string> title_lines;
    std::string prompt_text;
    FixedFiltersType* parameter;
    rectangle sliderRect;
};

#endif
