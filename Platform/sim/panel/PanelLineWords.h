#ifndef PLATFORM_PANELLINEWORDS_H
#define PLATFORM_PANELLINEWORDS_H

#include <cstddef>
#include <string>

namespace Platform {

// What every key line of the simulated panel (PanelCommandLine.h,
// PanelAmpLine.h) must be before its words are looked at: plain text of at
// most kPanelLineMaxBytes bytes, words apart by spaces or tabs, and its
// numbers plain decimal numbers.

constexpr std::size_t kPanelLineMaxBytes = 1024;

// Why the line is no key line at all: it holds a control byte (a byte below
// 0x20 but the tab, or 0x7F: a NUL would end the text a number reads early)
// or is longer than kPanelLineMaxBytes; the line is quoted printably. Empty
// for a line whose words may be read.
std::string panelLineFault(const std::string& line);

// A number of a key line: decimal digits with an optional sign and, when
// `fraction`, a decimal point with digits before or after it ("+6", "-4.5",
// ".5"). Anything else is refused: hexadecimal, exponents, "inf", "nan",
// other scripts' digits, trailing text.
bool panelLineNumber(const std::string& word, bool fraction, double& value);

// A word of a line as a refusal quotes it (printable, cut short).
std::string quotedPanelWord(const std::string& word);

} // namespace Platform

#endif
