/*
 * Lets the value decorator take its share of the rectangle first, then builds the knob in what is
 * left, 3 further from the left.
 */
#include "widgets/AmpLevelKnob.h"

#include "fonts/Fonts.h"
#include "widgets/KnobValueDecorator.h"

void AmpLevelKnob::Init(rectangle const& r, unsigned long colour, float minimumAngle, float maximumAngle)
{
    auto* value = new KnobValueDecorator;
    value->Init(this, r, KnobValueDecorator::SIDE_LEFT, window::JUSTIFY_RIGHT_MIDDLE, &Font5x8Font, 0);
    rectangle r2 = r;
    value->ReduceRectangle(r2);
    r2.left += 3;
    PercentKnob::Init(r2, colour, minimumAngle, maximumAngle);
    AddDecorator(value);
}
