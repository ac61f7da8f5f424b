#ifndef OV2_VELLGRIDS_H
#define OV2_VELLGRIDS_H

#include <cstddef>
#include <cstdint>
#include <functional>

namespace OV2 {

// A grid whose spacing depends on where a value lies: sizes[i] holds below
// bounds[i], the last size from the last bound up. Stepping and snapping of a
// vell law share one grid, so a value set from text lands on the points that
// stepping reaches.
// Bounds are compared as floats. Sizes are the decimal constants as doubles:
// snapping divides and multiplies by them in double, stepping uses their
// float values.
struct vellGrid {
    const float* bounds;
    const double* sizes; // one more than bounds
    std::size_t boundCount;

    // The spacing at the value, a bound belonging to the interval above it
    // (the size for snapping and for a step up).
    double sizeAt(float value) const;
    // The spacing just below the value, a bound belonging to the interval
    // below it (the size for a step down).
    double sizeBelow(float value) const;

    // How many single steps can matter to a caller whose range is min..max:
    // enough to carry a value from anywhere in that range (widened to take
    // in the value) past either end, as a step moves the value by at least
    // half its size. The caller's range check treats every value past an end
    // alike, so more steps would change nothing but the time they take.
    // INT64_MAX (no limit) when the span is not finite.
    std::int64_t stepLimit(float value, float min, float max) const;

    static const vellGrid& frequency();
    static const vellGrid& q();
    static const vellGrid& slope();
    // Up to 40 only; the ratio law and its validator handle 40 and above.
    static const vellGrid& ratio();
    static const vellGrid& longTime();
};

// One step of the given size up (direction +1) or down (-1), landing on a
// multiple of the size: round((value + direction * size) / size) * size.
// The float form computes in float, the double form in double with each
// result rounded to float, as the laws that use them do.
float vellStepInFloat(float value, float size, int direction);
float vellStepInDouble(float value, double size, int direction);

// stepLimit for a law whose steps have one size everywhere.
std::int64_t vellStepLimit(float value, float min, float max, double size);

// Moves the value by |steps| single steps (up for steps above 0), each chosen
// afresh from the current value by oneStep(value, direction), but by no more
// than limit steps. Returns the number of steps made.
std::int64_t vellStepBy(int steps, std::int64_t limit, float& value, const std::function<float(float, int)>& oneStep);

} // namespace OV2

#endif
