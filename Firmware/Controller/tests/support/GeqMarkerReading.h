#ifndef CONTROLLER_TESTS_GEQMARKERREADING_H
#define CONTROLLER_TESTS_GEQMARKERREADING_H

#include <set>

#include "tests/support/LcdFrame.h"

namespace ControllerTest {

// The bands whose marker the GEQ page's graph shows (graph top 35, bottom
// 61, left 2): the dotted column above band b, at x = 4 b + 3, has at least
// twelve lit pixels between the panel's edges; an unmarked column shows at
// most its grid dots and the bar's middle pixel.
inline std::set<int> GeqMarkedBands(LcdFrame const& frame)
{
    constexpr int kLeft = 2;
    constexpr int kTop = 35;
    constexpr int kBottom = 61;
    std::set<int> marked;
    for (int band = 0; band < 31; ++band) {
        const int x = kLeft + 4 * band + 1;
        int lit = 0;
        for (int y = kTop + 1; y <= kBottom - 1; ++y)
            lit += frame.Pixel(x, y) ? 1 : 0;
        if (lit >= 12)
            marked.insert(band);
    }
    return marked;
}

} // namespace ControllerTest

#endif
