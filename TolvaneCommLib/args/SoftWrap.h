#ifndef TOLVANE_SOFTWRAP_H
#define TOLVANE_SOFTWRAP_H

#include <cstdint>
#include <string>

// Cuts the first output line of at most width characters off the front of
// text and returns it: up to a line feed that comes soon enough (the line
// feed is dropped), else at the last space that fits (dropped too), else hard
// at width.
std::string GetSoftWrapLine(std::string& text, uint32_t width);

// The text wrapped to lines of firstWidth, then otherWidth (0: firstWidth)
// characters, each behind its prefix, joined by line feeds, without a line
// feed at the end. An empty text gives the first prefix alone.
std::string SoftWrap(std::string text, uint32_t firstWidth, uint32_t otherWidth, const std::string& firstPrefix,
                     const std::string& otherPrefix);

#endif
