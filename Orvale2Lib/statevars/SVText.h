#ifndef OV2_SVTEXT_H
#define OV2_SVTEXT_H

#include "text/PyxString.h"

namespace OV2 {

template <class T> class ControlLaw;

// Whether the law finds anything in a text it is asked to read: a number, an
// out value's text or, for the 64-bit integers, a decimal that fits and is not
// the start of a float in exponent form ("1e+20" is no 1). The laws
// themselves turn such text into 0, which a state variable must not store as
// if someone had asked for it. Text and block values read every text, and
// laws with a grammar of their own (derived laws that replace fromString)
// are trusted with any text.
template <class T> bool lawReadsText(const ControlLaw<T>& law, const PyxString& text);

} // namespace OV2

#endif
