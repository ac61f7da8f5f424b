#ifndef OV2_CONTROLLAWSTRINGFORMAT_H
#define OV2_CONTROLLAWSTRINGFORMAT_H

#include <cstdint>

#include "laws/UnitsFormatter.h"
#include "values/StringFormat.h"

namespace OV2 {

// The number format a caller hands to a law's toString: the value format
// plus "append the unit name" (U), "use the law's own format" (D) and the
// scale to show the value in. Text form: ".6fZU[A]".
class ControlLawStringFormat : public StringFormat {
public:
    static constexpr uint32_t FLAG_USE_LAW_FORMAT = 0x10000; // 'D'
    static constexpr uint32_t FLAG_SHOW_UNITS = 0x20000;     // 'U'

    // Precision 6, flags Z and U, scale auto.
    ControlLawStringFormat();
    ControlLawStringFormat(int32_t precision, uint32_t flags, UnitsFormatter::UnitsType scale);

    void parseFlag(char flag, PyxStringIStream& in) override;
    void writeFlags(PyxStringOStream& out) const override;

    UnitsFormatter::UnitsType getScale() const { return m_scale; }
    void setScale(UnitsFormatter::UnitsType scale) { m_scale = scale; }
    bool usesLawFormat() const { return (m_flags & FLAG_USE_LAW_FORMAT) != 0; }
    bool showsUnits() const { return (m_flags & FLAG_SHOW_UNITS) != 0; }

private:
    // A scale outside 0..5 (some clients send 6, "none") is written as
    // nothing and shown as auto.
    UnitsFormatter::UnitsType m_scale = UnitsFormatter::Auto;
};

} // namespace OV2

#endif
