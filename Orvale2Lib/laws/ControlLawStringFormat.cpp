#include "laws/ControlLawStringFormat.h"

namespace OV2 {

namespace {

const char* const SCALE_TOKENS[UnitsFormatter::NUM_UNITS_TYPES] = {"[M]", "[K]", "[N]", "[m]", "[u]", "[A]"};

} // namespace

ControlLawStringFormat::ControlLawStringFormat() : StringFormat(6, FLAG_STRIP_ZEROS | FLAG_SHOW_UNITS) {}

ControlLawStringFormat::ControlLawStringFormat(int32_t precision, uint32_t flags, UnitsFormatter::UnitsType scale)
    : StringFormat(precision, flags), m_scale(scale)
{
}

void ControlLawStringFormat::parseFlag(char flag, PyxStringIStream& in)
{
    StringFormat::parseFlag(flag, in);
    switch (flag) {
    case 'U': m_flags |= FLAG_SHOW_UNITS; break;
    case 'D': m_flags |= FLAG_USE_LAW_FORMAT; break;
    case '[': {
        // Blanks inside the brackets do not count; the last scale letter wins
        // and an unclosed bracket reads to the end of the text.
        char c = 0;
        while (in >> c && c != ']') {
            switch (c) {
            case 'M': m_scale = UnitsFormatter::Mega; break;
            case 'K': m_scale = UnitsFormatter::Kilo; break;
            case 'N': m_scale = UnitsFormatter::Base; break;
            case 'm': m_scale = UnitsFormatter::Milli; break;
            case 'u': m_scale = UnitsFormatter::Micro; break;
            case 'A': m_scale = UnitsFormatter::Auto; break;
            default: break;
            }
        }
        break;
    }
    default: break;
    }
}

void ControlLawStringFormat::writeFlags(PyxStringOStream& out) const
{
    StringFormat::writeFlags(out);
    if (showsUnits())
        out << 'U';
    if (usesLawFormat())
        out << 'D';
    if (m_scale >= 0 && m_scale < UnitsFormatter::NUM_UNITS_TYPES)
        out << SCALE_TOKENS[m_scale];
}

} // namespace OV2
