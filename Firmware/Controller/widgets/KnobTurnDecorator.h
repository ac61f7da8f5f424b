#ifndef CONTROLLER_KNOBTURNDECORATOR_H
#define CONTROLLER_KNOBTURNDECORATOR_H

#include "geometry/point.h"
#include "widgets/GraphDecorator.h"

class KnobWidget;

// A curved arrow that tells the user which way to turn a knob: style 1 a
// fixed arc over the top of the knob, style 2 along the knob's own arc.
class KnobTurnDecorator : public GraphDecorator {
public:
    enum Style : int { STYLE_OVER_THE_TOP = 1, STYLE_ALONG_THE_ARC = 2 };

    explicit KnobTurnDecorator(Style style) : m_style(style) {}
    using GraphDecorator::Init;
    void Init(KnobWidget* knob, rectangle const& r);
    // Other styles draw nothing.
    void Draw() override;
    void ReduceRectangle(rectangle& r) override;
    point GetCentre() const { return m_centre; }
    int GetRadius() const { return m_radius; }

private:
    KnobWidget* m_knob = nullptr;
    point m_centre;
    int m_radius = 0;
    Style m_style;
};

#endif
