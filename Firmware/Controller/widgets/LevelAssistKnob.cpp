/*
 * Lays out the knob, its text column and its arrow from one rectangle, each taking its share
 * before the next is placed. The knob comes to own both decorations through AddDecorator.
 */
#include "widgets/LevelAssistKnob.h"

#include "fonts/Fonts.h"
#include "widgets/KnobTurnDecorator.h"
#include "widgets/KnobValueDecorator.h"

void LevelAssistKnob::Init(rectangle const& r, float minimumDb, float maximumDb, unsigned long colour,
                           float minimumAngle, float maximumAngle)
{
    auto* turn = new KnobTurnDecorator(KnobTurnDecorator::STYLE_OVER_THE_TOP);
    auto* value = new KnobValueDecorator;
    rectangle space = turn->SpaceUsage();
    rectangle below = r;
    // Starts the text column 7 pixels down, below the arrow's strip.
    below.top += space.top;
    value->Init(this, below, KnobValueDecorator::SIDE_LEFT, window::JUSTIFY_RIGHT_MIDDLE, &Font5x8Font, 0);
    rectangle r2 = r;
    value->ReduceRectangle(r2);
    rectangle r3 = r2;
    turn->ReduceRectangle(r3);
    DecibelKnob::Init(r3, minimumDb, maximumDb, colour, minimumAngle, maximumAngle);
    // Follows the knob's Init because it reads the knob's centre and radius. It gets r2, not r3,
    // so that the arrow has the margin around the knob.
    turn->Init(this, r2);
    AddDecorator(value);
    AddDecorator(turn);
    ShowPosition(false);
}
