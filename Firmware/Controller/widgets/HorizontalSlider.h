#ifndef CONTROLLER_HORIZONTALSLIDER_H
#define CONTROLLER_HORIZONTALSLIDER_H

#include "geometry/rectangle.h"

class window;

// A value bar drawn into a window the screen gives it: a one-pixel frame
// around a bar whose length follows the value between minimum and maximum.
class HorizontalSlider {
public:
    void Init(window* w, rectangle const& r, float minimum, float maximum, float value);
    // Limited to minimum .. maximum; a value that is not finite counts as
    // the minimum.
    void SetValue(float value);
    float GetValue() const { return m_value; }
    void Draw();

private:
    float Limited(float value) const;

    rectangle m_outer;
    rectangle m_middle;
    rectangle m_inner;
    float m_minimum = 0;
    float m_maximum = 0;
    float m_value = 0;
    window* m_window = nullptr;
};

#endif
