#ifndef CONTROLLER_GAINSCALENUMERICDECORATOR_H
#define CONTROLLER_GAINSCALENUMERICDECORATOR_H

#include "fonts/sFont.h"
#include "widgets/GraphDecorator.h"

class LevelMeterWidget;

// The numbers of a level meter's reference points, without their sign
// unless the signed flag is set. At position 4 it is one label high along
// the bottom of the rectangle it is given and takes that height; at any
// other position it fills the rectangle and takes nothing.
class GainScaleNumericDecorator : public GraphDecorator {
public:
    enum Position : int { POSITION_BOTTOM = 4 };

    using GraphDecorator::Init;
    // Sets the font as the font of the caller's window w, where the label
    // height is measured.
    void Init(LevelMeterWidget* meter, rectangle const& r, sFont const* font, window* w, Position position,
              bool isSigned);
    void Draw() override;
    void ReduceRectangle(rectangle& r) override;
    void DrawNumber(float value, int x, bool first, bool last);

    unsigned GetLabelHeight() const { return m_labelHeight; }

private:
    Position m_position = static_cast<Position>(0);
    LevelMeterWidget* m_meter = nullptr; // owns this decoration
    sFont const* m_font = nullptr;
    unsigned m_labelHeight = 0;
    bool m_signed = false;
};

#endif
