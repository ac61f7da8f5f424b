#ifndef CONTROLLER_MENUS_UTILITY_LCDCONTRASTEDITOR_H
#define CONTROLLER_MENUS_UTILITY_LCDCONTRASTEDITOR_H

#include <string>

#include "menus/framework/FloatEditorBase.h"

// The LCD contrast page: each encoder step changes LcdContrast (0..100) and
// shows it on the LCD at once.
class LCDContrastEditor : public FloatEditorBase {
public:
    explicit LCDContrastEditor(IEditorHost* host);

    void BumpValue(float delta) override;
    float GetValue() override { return contrast; }
    std::string GetValueText(float v) override;

private:
    float contrast;
};

#endif
