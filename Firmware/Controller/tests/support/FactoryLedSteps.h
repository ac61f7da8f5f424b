/*
 * Gives the expected panel state for each step of the LED test, as a PanelPicture that compares by
 * value and prints itself. LedStepPicture looks a step up in a compact table and expands the row
 * into a value for each LED, dual LED and meter.
 */
#ifndef CONTROLLER_TESTS_FACTORYLEDSTEPS_H
#define CONTROLLER_TESTS_FACTORYLEDSTEPS_H

#include <array>
#include <ostream>

#include "frontpanel/FrontPanelIds.h"

namespace ControllerTest {

// The LEDs, dual LEDs and meters the panel shows, as the driver's calls left
// them at a flush.
struct PanelPicture {
    std::array<int, kNumberOfLeds> leds{};
    std::array<int, kNumberOfDualLeds> dual{};
    std::array<int, kNumberOfMeters> meters{};
    bool operator==(const PanelPicture& other) const
    {
        return leds == other.leds && dual == other.dual && meters == other.meters;
    }
};

// Prints the values in index order after the words leds, dual and meters, so two pictures that
// differ can be compared by position.
inline std::ostream& operator<<(std::ostream& out, const PanelPicture& picture)
{
    out << "leds";
    for (int led : picture.leds)
        out << ' ' << led;
    out << " dual";
    for (int led : picture.dual)
        out << ' ' << led;
    out << " meters";
    for (int meter : picture.meters)
        out << ' ' << meter;
    return out;
}

// The picture each LED-test step must show, from the step table.
inline PanelPicture LedStepPicture(int step)
{
    // With LED 3, which is set on its own, these two lists cover LEDs 0 to 20 once each.
    const int green[] = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const int red[] = {0, 2, 13, 14, 15, 16, 17, 18, 19, 20};
    struct Row {
        bool g, r, y;
        int dualAll, meterAll; // -1: one only (below)
        int dualOne, meterOne; // the one lit: dual at 2, meter at 6
        int extraA, extraB;
    };
    // The row's position is the step. There are 24 rows, and step is not checked, so it must be 0
    // to 23.
    static const Row rows[] = {
        {0, 0, 0, 0, 0, -1, -1, -1, -1},  {1, 1, 1, 2, 6, -1, -1, -1, -1},  {1, 0, 0, 3, 4, -1, -1, -1, -1},
        {0, 1, 0, 1, 11, -1, -1, -1, -1}, {0, 0, 1, 2, 10, -1, -1, -1, -1}, {0, 0, 0, 0, 1, -1, -1, -1, -1},
        {0, 0, 0, 0, 7, -1, -1, -1, -1},  {0, 0, 0, 0, 8, -1, -1, -1, -1},  {0, 0, 0, 0, 9, -1, -1, -1, -1},
        {0, 0, 0, 0, 10, -1, -1, -1, -1}, {0, 0, 0, 0, 11, -1, -1, -1, -1}, {0, 0, 0, 0, 0, -1, -1, 19, 20},
        {0, 0, 0, 3, 0, -1, -1, -1, -1},  {0, 0, 0, 1, 0, -1, -1, -1, -1},  {0, 0, 0, 2, 0, -1, -1, -1, -1},
        {0, 0, 0, 0, -1, -1, 0, 19, -1},  {0, 0, 0, 0, -1, -1, 1, 20, -1},  {0, 0, 0, -1, -1, 0, 2, -1, -1},
        {0, 0, 0, -1, -1, 1, 3, -1, -1},  {0, 0, 0, -1, -1, 2, 4, -1, -1},  {0, 0, 0, -1, -1, 3, 5, -1, -1},
        {0, 0, 0, -1, -1, 4, 6, -1, -1},  {0, 0, 0, -1, -1, 5, 7, -1, -1},  {0, 0, 0, 0, 0, -1, -1, -1, -1},
    };
    const Row& row = rows[step];
    PanelPicture picture;
    for (int led : green)
        picture.leds[static_cast<std::size_t>(led)] = row.g;
    for (int led : red)
        picture.leds[static_cast<std::size_t>(led)] = row.r;
    picture.leds[3] = row.y;
    // Step 17 has dualAll -1 and dualOne 0: dual LED 0 shows 2 and the others 0. Its meterAll -1
    // and meterOne 2 likewise put meter 2 at 6 and the others at 0.
    for (int i = 0; i < kNumberOfDualLeds; ++i)
        picture.dual[static_cast<std::size_t>(i)] = row.dualAll >= 0 ? row.dualAll : (i == row.dualOne ? 2 : 0);
    for (int i = 0; i < kNumberOfMeters; ++i)
        picture.meters[static_cast<std::size_t>(i)] = row.meterAll >= 0 ? row.meterAll : (i == row.meterOne ? 6 : 0);
    // Must follow the red list, which contains LEDs 19 and 20 and would set them back to 0. Step
    // 11 lights both this way, step 15 just LED 19; -1 adds none.
    for (int extra : {row.extraA, row.extraB})
        if (extra >= 0)
            picture.leds[static_cast<std::size_t>(extra)] = 1;
    return picture;
}

} // namespace ControllerTest

#endif
