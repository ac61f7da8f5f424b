#include "menus/utility/LCDContrastEditor.h"

#include <sstream>

#include "menus/framework/MenuParamArithmetic.h"
#include "menus/utility/UtilityParams.h"

LCDContrastEditor::LCDContrastEditor(IEditorHost* editorHost)
    : FloatEditorBase(editorHost, "LCD Contrast", 0.0f, 100.0f), contrast(static_cast<float>(LcdContrast.value))
{
}

void LCDContrastEditor::BumpValue(float delta)
{
    contrast += delta;
    unsigned int n = 0;
    if (contrast < 0.0f) {
        contrast = 0.0f;
        n = 0;
    } else if (contrast > 100.0f) {
        contrast = 100.0f;
        n = 100;
    } else {
        n = static_cast<unsigned int>(contrast);
    }
    LcdContrast.value = MenuParamArithmetic::clamped(static_cast<int>(n), LcdContrast.min, LcdContrast.max);
    LcdContrast.Update(static_cast<int>(n));
}

std::string LCDContrastEditor::GetValueText(float v)
{
    std::ostringstream text;
    text << v << "%";
    return text.str();
}
