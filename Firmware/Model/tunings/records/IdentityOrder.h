#ifndef OV2_IDENTITYORDER_H
#define OV2_IDENTITYORDER_H

// The orders of the database's sorted lists of cabinets and amplifiers.

#include <string>

namespace OV2 {

// Case-insensitive comparison: negative, 0 or positive as a sorts before,
// with or after b; bytes compared unsigned after ASCII upper-casing.
int compareNoCase(const std::string& a, const std::string& b);

// 0 for the brand listed first, 2 for "Custom", 1 for every other brand;
// both special brands are recognised in any letter case, so that case
// variants of one brand always rank alike (a strict weak order).
int brandRank(const std::string& brand, const char* firstBrand);

// Less-than by brand rank, then brand, series and model without regard to
// case. With customIsOne, all records of brand "Custom" are equivalent.
template <class Record> bool identityLess(const Record& a, const Record& b, const char* firstBrand, bool customIsOne)
{
    const int rankA = brandRank(a.Brand, firstBrand);
    const int rankB = brandRank(b.Brand, firstBrand);
    if (rankA != rankB)
        return rankA < rankB;
    if (customIsOne && rankA == 2)
        return false;
    int c = compareNoCase(a.Brand, b.Brand);
    if (c == 0)
        c = compareNoCase(a.Series, b.Series);
    if (c == 0)
        c = compareNoCase(a.Model, b.Model);
    return c < 0;
}

} // namespace OV2

#endif
