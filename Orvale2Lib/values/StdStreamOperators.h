#ifndef OV2_STDSTREAMOPERATORS_H
#define OV2_STDSTREAMOPERATORS_H

#include <cstdint>
#include <iosfwd>

namespace OV2 {

class PyxString;
class PyxBlock;
struct PyxError;
struct PyxPercent;
struct PyxUnits;

// Text insertion and extraction on the standard character streams for the
// types the platform does not know, and for the 8-bit integers, which it
// would treat as characters.

// 8-bit integers as numbers, never as characters.
std::ostream& operator<<(std::ostream& os, uint8_t v);
std::ostream& operator<<(std::ostream& os, int8_t v);
// Extract a 16-bit number; one outside the 8-bit range throws OV2Exception
// ("Could not convert "..." to target type") and stores nothing.
std::istream& operator>>(std::istream& is, uint8_t& v);
std::istream& operator>>(std::istream& is, int8_t& v);

std::ostream& operator<<(std::ostream& os, const PyxError& v);
std::istream& operator>>(std::istream& is, PyxError& v);
std::ostream& operator<<(std::ostream& os, const PyxPercent& v);
std::istream& operator>>(std::istream& is, PyxPercent& v);
std::ostream& operator<<(std::ostream& os, const PyxUnits& v);
std::istream& operator>>(std::istream& is, PyxUnits& v);

// Bytes as numbers separated by ",": a text for messages, never read back.
std::ostream& operator<<(std::ostream& os, const PyxBlock& block);
// Parses one line with the block grammar; the stream is good afterwards.
std::istream& operator>>(std::istream& is, PyxBlock& block);

// The bytes of the text, padded to the stream's field width.
std::ostream& operator<<(std::ostream& os, const PyxString& text);

} // namespace OV2

#endif
