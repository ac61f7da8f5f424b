#ifndef OV2_PYXSTRINGSTREAMS_H
#define OV2_PYXSTRINGSTREAMS_H

#include <sstream>

#include "text/PyxString.h"

namespace OV2 {

// Parses text with the standard formatted-extraction rules, over its own copy.
class PyxStringIStream : public std::istringstream {
public:
    explicit PyxStringIStream(const PyxString& text) : std::istringstream(text) {}
};

// Composes text; take the result with str().
class PyxStringOStream : public std::ostringstream {
public:
    PyxStringOStream() = default;
};

} // namespace OV2

#endif
