#ifndef OV2_CONSOLESTRING_H
#define OV2_CONSOLESTRING_H

#include <cstdint>

#include "text/PyxString.h"

namespace OV2 {

// One token of a console line: a view (start, length) on the line, which must
// outlive it. A token with no line compares unequal to every text.
class ConsoleString {
public:
    ConsoleString() = default;
    ConsoleString(const PyxString* line, uint32_t first, uint32_t count) : text(line), start(first), length(count) {}

    // The viewed bytes, clamped to the end of the line, equal the whole other text.
    bool operator==(const PyxString& other) const;
    bool operator!=(const PyxString& other) const { return !(*this == other); }
    // Replaces target by the viewed bytes; leaves it unchanged without a line.
    void getString(PyxString& target) const;
    PyxString toString() const;

    const PyxString* text = nullptr;
    uint32_t start = 0;
    uint32_t length = 0;

private:
    uint32_t clampedLength() const;
};

} // namespace OV2

#endif
