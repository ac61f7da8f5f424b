#include "records/CabinetInfo.h"

namespace OV2 {

const PyxString CustomString = "Custom";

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
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

namespace {
// 0 for the brand listed first, 2 for "Custom", 1 for every other brand.
int brandRank(const std::string& brand)
{
    if (compareNoCase(brand, "Tessik") == 0)
        return 0;
    return compareNoCase(brand, CustomString) == 0 ? 2 : 1;
}
} // namespace

bool CabinetInfo::operator<(const CabinetInfo& other) const
{
    const int rankA = brandRank(Brand);
    const int rankB = brandRank(other.Brand);
    if (rankA != rankB)
        return rankA < rankB;
    int c = compareNoCase(Brand, other.Brand);
    if (c == 0)
        c = compareNoCase(Series, other.Series);
    if (c == 0)
        c = compareNoCase(Model, other.Model);
    return c < 0;
}

void CabinetInfo::parse(ticpp::Element& element) { readCabinetIdentity(element, *this); }

bool CabinetInfo::parseStringXML(PyxString& text)
{
    return parseRecordText(text, "Cabinet", [this](ticpp::Element& element) { parse(element); });
}

void CabinetInfo::createXML(PyxString& out) { writeCabinetIdentity(*this).flag("Locked", Locked).finish(out); }

bool CabinetInfo::isCustom() const { return Brand == CustomString; }

} // namespace OV2
