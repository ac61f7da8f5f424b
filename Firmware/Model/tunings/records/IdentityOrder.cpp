/*
 * Ranks and compares brand, series and model texts for identityLess, which builds the sort order
 * of both record types from these two functions.
 */
#include "records/IdentityOrder.h"

#include "records/CabinetInfo.h"

namespace OV2 {

int compareNoCase(const std::string& a, const std::string& b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return x < y ? -1 : 1;
    }
    // All common bytes match, so the shorter text sorts first: "Gen" before "Gen2".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// firstBrand is tested before "Custom", so rank 0 wins if both name the same brand.
int brandRank(const std::string& brand, const char* firstBrand)
{
    if (compareNoCase(brand, firstBrand) == 0)
        return 0;
    return compareNoCase(brand, CustomString) == 0 ? 2 : 1;
}

} // namespace OV2
