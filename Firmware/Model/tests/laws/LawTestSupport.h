#ifndef OV2_TESTS_LAWTESTSUPPORT_H
#define OV2_TESTS_LAWTESTSUPPORT_H

#include "laws/ControlLawStringFormat.h"

namespace OV2::test {

// The law's own display format, as a console asks for it with flag D.
inline ControlLawStringFormat lawFormat()
{
    ControlLawStringFormat format;
    format.setFlags(format.getFlags() | ControlLawStringFormat::FLAG_USE_LAW_FORMAT);
    return format;
}

} // namespace OV2::test

#endif
