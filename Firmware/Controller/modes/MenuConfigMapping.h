#ifndef CONTROLLER_MODES_MENUCONFIGMAPPING_H
#define CONTROLLER_MODES_MENUCONFIGMAPPING_H

#include <optional>

// Which shape each block menu takes for the processing configuration the
// model reports; nothing for a configuration value that has no shape (the
// menu then keeps the one it has).
namespace MenuConfigMapping {

// EqMenuConfig from GEQConfig: 0 stereo, 1 dual mono.
std::optional<int> EqMenuConfigFor(unsigned int geqConfig);
// CrossoverMenuConfig from CrossoverConfig (0 .. 4 give 4 .. 0).
std::optional<int> CrossoverMenuConfigFor(unsigned int crossoverConfig);
// LimiterMenuConfig, PeqMenuConfig and DelayMenuConfig from CrossoverConfig:
// 2 the high band alone, 1 high and low, 0 high, mid and low.
std::optional<int> BandMenuConfigFor(unsigned int crossoverConfig);

} // namespace MenuConfigMapping

#endif
