#include "modes/RtaLevelsText.h"

#include <cmath>
#include <cstdlib>

int ParseRtaLevels(const std::string& text, float (&levels)[kRtaBands])
{
    std::size_t position = 0;
    int i = 0;
    while (i < kRtaBands) {
        const char* start = text.c_str() + position;
        char* end = nullptr;
        const double number = std::strtod(start, &end);
        const float level = end == start ? 0.0f : static_cast<float>(number);
        // An infinity or NaN (written out, or a number past the float range)
        // would reach the graph's scaling; it counts as no number.
        levels[i++] = std::isfinite(level) ? level : 0.0f;
        const std::size_t space = text.find(' ', position);
        if (space == std::string::npos)
            break;
        position = space + 1;
    }
    return i;
}
