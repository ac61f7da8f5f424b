#ifndef OV2_CONSOLEFORMATS_H
#define OV2_CONSOLEFORMATS_H

#include "laws/ControlLawStringFormat.h"
#include "text/PyxString.h"

namespace OV2 {

// The number formats of console replies, listings and asynchronous lines.
namespace ConsoleFormats {

// Precision 6, trailing zeros stripped, the law's own format, units
// appended, automatic unit scale: what listings use.
ControlLawStringFormat listingFormat();
// The same, then set from the text when it is not empty: the format of
// reads and subscriptions (the optional format argument of a command).
ControlLawStringFormat readFormat(const PyxString& text);
// Fixed notation, 6 decimals, trailing zeros and a bare point removed
// (0.5, 1000000): units and percent in replies and change lines.
PyxString plainNumber(double value);
// Six significant digits, exponent form below 1e-4 and from 1e6 on (0.5,
// 1e+06): units and percent in listings.
PyxString generalNumber(double value);

} // namespace ConsoleFormats

} // namespace OV2

#endif
