#ifndef OV2_STANDARDFORMATTERS_H
#define OV2_STANDARDFORMATTERS_H

#include "laws/UnitsFormatter.h"

namespace OV2 {

// The thirteen unit formatters every law set shares. Each is built on first
// use, so laws built during static initialisation may use them safely.
const UnitsFormatter& noUnits();
const UnitsFormatter& hzFormatter();
const UnitsFormatter& dBFormatter();
const UnitsFormatter& dBuFormatter();
const UnitsFormatter& secondsFormatter();
const UnitsFormatter& ratioFormatter();
const UnitsFormatter& percentFormatter();
const UnitsFormatter& metresFormatter();
const UnitsFormatter& feetFormatter();
const UnitsFormatter& octaveFormatter();
const UnitsFormatter& slopeFormatter();
const UnitsFormatter& degreesFormatter();
const UnitsFormatter& dbSpeedFormatter();

} // namespace OV2

#endif
