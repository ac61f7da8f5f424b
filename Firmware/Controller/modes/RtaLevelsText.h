#ifndef CONTROLLER_MODES_RTALEVELSTEXT_H
#define CONTROLLER_MODES_RTALEVELSTEXT_H

#include <string>

// The analyser's band levels as the model sends them in one text: up to 31
// numbers, one space between two. Each number fills the next level; text
// that is not a finite number gives 0. Levels after the last number keep
// their values. Returns how many levels were written.
constexpr int kRtaBands = 31;
int ParseRtaLevels(const std::string& text, float (&levels)[kRtaBands]);

#endif
