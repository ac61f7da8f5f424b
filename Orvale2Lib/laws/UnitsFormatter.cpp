#include "laws/UnitsFormatter.h"

namespace OV2 {

UnitsFormatter::UnitsFormatter() = default;

UnitsFormatter::UnitsFormatter(const PyxString& base) { tokeniseUnits(base, Base); }

UnitsFormatter::UnitsFormatter(PyxString base, PyxString kilo, PyxString mega, PyxString milli, PyxString micro)
{
    // A word listed for two scales ends up with the one tokenised last.
    tokeniseUnits(base, Base);
    tokeniseUnits(kilo, Kilo);
    tokeniseUnits(mega, Mega);
    tokeniseUnits(milli, Milli);
    tokeniseUnits(micro, Micro);
}

UnitsFormatter::~UnitsFormatter() = default;

bool UnitsFormatter::isValidIndex(UnitsType scale) { return scale >= 0 && scale < NUM_UNITS_TYPES; }

void UnitsFormatter::tokeniseUnits(const PyxString& list, UnitsType scale)
{
    if (!isValidIndex(scale)) {
        return;
    }
    Entry& entry = m_entries[scale];
    std::string::size_type start = 0;
    while (start <= list.size()) {
        std::string::size_type comma = list.find(',', start);
        if (comma == std::string::npos) {
            comma = list.size();
        }
        if (comma > start) {
            PyxString piece(list.substr(start, comma - start));
            m_aliases[piece] = scale;
            if (!entry.supported) {
                entry.name = piece;
                entry.supported = true;
            }
        }
        start = comma + 1;
    }
}

bool UnitsFormatter::supportsType(UnitsType scale) const { return isValidIndex(scale) && m_entries[scale].supported; }

PyxString UnitsFormatter::format(UnitsType scale, bool /*plural*/) const
{
    if (!isValidIndex(scale)) {
        return PyxString();
    }
    return m_entries[scale].name;
}

UnitsFormatter::UnitsType UnitsFormatter::getType(const PyxString& name) const
{
    auto found = m_aliases.find(name);
    return found == m_aliases.end() ? Base : found->second;
}

bool UnitsFormatter::isUnits(const PyxString& name) const { return m_aliases.count(name) != 0; }

} // namespace OV2
