#ifndef CONTROLLER_GAINSCALEDOTDECORATOR_H
#define CONTROLLER_GAINSCALEDOTDECORATOR_H

#include "widgets/GraphDecorator.h"

class LevelMeterWidget;

// Tick marks at a level meter's reference points. At position 4 it is one
// row along the bottom of the rectangle it is given and takes that row;
// at any other position it fills the rectangle and takes nothing.
class GainScaleDotDecorator : public GraphDecorator {
public:
    enum Position : int { POSITION_BOTTOM = 4 };

    using GraphDecorator::Init;
    void Init(LevelMeterWidget* meter, rectangle const& r, Position position);
    void Draw() override;
    void ReduceRectangle(rectangle& r) override;
    void DrawDot(int x);

private:
    Position m_position = static_cast<Position>(0);
    LevelMeterWidget* m_meter = nullptr; // owns this decoration
};

#endif
