#ifndef OV2_QUICKSTRINGCOMPARE_H
#define OV2_QUICKSTRINGCOMPARE_H

#include <cstring>

#include "text/PyxString.h"

namespace OV2 {

// Order of the object's name tables: shorter names first, names of equal
// length by unsigned byte comparison. Names of another length are rejected
// without looking at their bytes.
inline bool quickStringCompare(const PyxString& a, const PyxString& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.size() != 0 && std::memcmp(a.data(), b.data(), a.size()) < 0;
}

struct QuickStringCompare {
    bool operator()(const PyxString& a, const PyxString& b) const { return quickStringCompare(a, b); }
};

} // namespace OV2

#endif
