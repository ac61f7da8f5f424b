#ifndef OV2_VALUETEXT_H
#define OV2_VALUETEXT_H

#include <cstdint>

#include "text/PyxString.h"
#include "values/BlockText.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/StringFormat.h"

namespace OV2 {

// The text of every value type. Only the float types look at the format;
// Units and Percent always use the default one.
PyxString toString(int8_t v, const StringFormat& format = StringFormat());
PyxString toString(uint8_t v, const StringFormat& format = StringFormat());
PyxString toString(int16_t v, const StringFormat& format = StringFormat());
PyxString toString(uint16_t v, const StringFormat& format = StringFormat());
PyxString toString(int32_t v, const StringFormat& format = StringFormat());
PyxString toString(uint32_t v, const StringFormat& format = StringFormat());
PyxString toString(float v, const StringFormat& format = StringFormat());
PyxString toString(double v, const StringFormat& format = StringFormat());
PyxString toString(int64_t v, const StringFormat& format = StringFormat());
PyxString toString(uint64_t v, const StringFormat& format = StringFormat());
PyxString toString(const PyxString& v, const StringFormat& format = StringFormat());
PyxString toString(PyxUnits v, const StringFormat& format = StringFormat());
PyxString toString(PyxPercent v, const StringFormat& format = StringFormat());
PyxString toString(PyxError v, const StringFormat& format = StringFormat());

// Appends the number's text instead of returning a new one.
void toString(float v, PyxString& text, const StringFormat& format);
void toString(double v, PyxString& text, const StringFormat& format);

// Reading never throws. The 8- to 32-bit signed rows and the 8/16-bit unsigned
// rows read like atol (0 when no digit comes first) and clamp to the type's
// range; the other numeric rows keep the old value when the text holds no
// number that fits.
void fromString(int8_t& v, const PyxString& text);
void fromString(uint8_t& v, const PyxString& text);
void fromString(int16_t& v, const PyxString& text);
void fromString(uint16_t& v, const PyxString& text);
void fromString(int32_t& v, const PyxString& text);
void fromString(uint32_t& v, const PyxString& text);
void fromString(float& v, const PyxString& text);
void fromString(double& v, const PyxString& text);
void fromString(int64_t& v, const PyxString& text);
void fromString(uint64_t& v, const PyxString& text);
void fromString(PyxString& v, const PyxString& text);
void fromString(PyxUnits& v, const PyxString& text);
void fromString(PyxPercent& v, const PyxString& text);
void fromString(PyxError& v, const PyxString& text);

// Strict number readers for callers that must tell "no number" from a value:
// leading blanks, optional sign, digits; false when nothing was read or the
// number does not fit ("-0" fits an unsigned type: it is 0). The rest of the
// text is ignored.
bool parseSigned(const char* text, int64_t lo, int64_t hi, int64_t& out);
bool parseUnsigned(const char* text, uint64_t hi, uint64_t& out);

} // namespace OV2

#endif
