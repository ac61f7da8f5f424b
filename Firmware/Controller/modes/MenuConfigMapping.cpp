/*
 * Translates configuration numbers into menu shapes, each function checking the range first and
 * answering nullopt past it.
 */
#include "modes/MenuConfigMapping.h"

namespace MenuConfigMapping {

std::optional<int> EqMenuConfigFor(unsigned int geqConfig)
{
    if (geqConfig > 1)
        return std::nullopt;
    return static_cast<int>(geqConfig);
}

std::optional<int> CrossoverMenuConfigFor(unsigned int crossoverConfig)
{
    if (crossoverConfig > 4)
        return std::nullopt;
    return 4 - static_cast<int>(crossoverConfig);
}

std::optional<int> BandMenuConfigFor(unsigned int crossoverConfig)
{
    // Configurations 1 and 2 share shape 1, and 3 and 4 share shape 0. The test below must come
    // before the lookup, as 5 would read past the table.
    static constexpr int kShapes[5] = {2, 1, 1, 0, 0};
    if (crossoverConfig > 4)
        return std::nullopt;
    return kShapes[crossoverConfig];
}

} // namespace MenuConfigMapping
