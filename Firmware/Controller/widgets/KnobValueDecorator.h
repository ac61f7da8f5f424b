#ifndef CONTROLLER_KNOBVALUEDECORATOR_H
#define CONTROLLER_KNOBVALUEDECORATOR_H

#include "widgets/GraphDecorator.h"

class KnobWidget;

// A knob's value text in a column at its left (side 1), as wide as the
// knob's widest text.
class KnobValueDecorator : public GraphDecorator {
public:
    enum Side : int { SIDE_LEFT = 1 };

    using GraphDecorator::Init;
    // Other sides get no window and draw nothing.
    void Init(KnobWidget* knob, rectangle const& r, Side side, window::eJustification justification,
              sFont const* font, unsigned long colour);
    void Draw() override;
    void ReduceRectangle(rectangle& r) override;

private:
    KnobWidget* m_knob = nullptr;
    Side m_side = static_cast<Side>(0);
    window::eJustification m_justification = window::JUSTIFY_LEFT;
    sFont const* m_font = nullptr;
};

#endif
