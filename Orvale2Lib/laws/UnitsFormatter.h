#ifndef OV2_UNITSFORMATTER_H
#define OV2_UNITSFORMATTER_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"

namespace OV2 {

// The names of one physical unit at up to five decimal scales, each with any
// number of aliases. It answers which scales exist, how a scale is shown and
// which scale a typed unit word selects; the laws do the scaling themselves.
class UnitsFormatter {
public:
    // The value is also the scale's index in the formatter.
    enum UnitsType : int32_t {
        Mega = 0,
        Kilo = 1,
        Base = 2,
        Milli = 3,
        Micro = 4,
        Auto = 5, // the law chooses; only a string format asks for it
    };
    static constexpr int32_t NUM_UNITS_TYPES = 6;

    UnitsFormatter();
    explicit UnitsFormatter(const PyxString& base);
    // Each argument is a comma-separated alias list; the first alias of the
    // first list given for a scale becomes its display name.
    UnitsFormatter(PyxString base, PyxString kilo, PyxString mega, PyxString milli, PyxString micro);
    UnitsFormatter(const UnitsFormatter& other) = default;
    UnitsFormatter& operator=(const UnitsFormatter& other) = default;
    virtual ~UnitsFormatter();

    // Enters every non-empty piece of the list as an alias of the scale.
    // Pieces are taken byte for byte: no trimming, no case folding.
    void tokeniseUnits(const PyxString& list, UnitsType scale);

    // Scales outside 0..5 are never supported and have no name.
    virtual bool supportsType(UnitsType scale) const;
    virtual PyxString format(UnitsType scale, bool plural) const;
    // The scale of a unit word; a word that is no alias counts as base.
    virtual UnitsType getType(const PyxString& name) const;
    virtual bool isUnits(const PyxString& name) const;

private:
    struct Entry {
        PyxString name;
        bool supported = false;
    };

    static bool isValidIndex(UnitsType scale);

    std::map<PyxString, UnitsType> m_aliases;
    Entry m_entries[NUM_UNITS_TYPES];
};

} // namespace OV2

#endif
