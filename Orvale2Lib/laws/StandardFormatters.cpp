#include "laws/StandardFormatters.h"

namespace OV2 {

// Lists in constructor order: base, kilo, mega, milli, micro. The aliases are
// kept byte for byte, leading blanks included, since design files and
// clients already use them as they are.

const UnitsFormatter& noUnits()
{
    static const UnitsFormatter formatter;
    return formatter;
}

const UnitsFormatter& hzFormatter()
{
    static const UnitsFormatter formatter("Hz,hz,hertz,Hertz", "kHz,KHz,khz,K,k", "MHz,mhz,M,m", "", "");
    return formatter;
}

const UnitsFormatter& dBFormatter()
{
    static const UnitsFormatter formatter("dB,db,dBs,dbs", "", "", "", "");
    return formatter;
}

const UnitsFormatter& dBuFormatter()
{
    static const UnitsFormatter formatter("dBu,dbu", "", "", "", "");
    return formatter;
}

const UnitsFormatter& secondsFormatter()
{
    static const UnitsFormatter formatter("s,S,secs", "", "", "ms,MS,m", "us,US,u");
    return formatter;
}

const UnitsFormatter& ratioFormatter()
{
    static const UnitsFormatter formatter(":1", "", "", "", "");
    return formatter;
}

const UnitsFormatter& percentFormatter()
{
    static const UnitsFormatter formatter("%", "", "", "", "");
    return formatter;
}

const UnitsFormatter& metresFormatter()
{
    static const UnitsFormatter formatter("m,M,meter,metre", "", "", "", "");
    return formatter;
}

const UnitsFormatter& feetFormatter()
{
    static const UnitsFormatter formatter("ft,FT", "", "", "", "");
    return formatter;
}

const UnitsFormatter& octaveFormatter()
{
    static const UnitsFormatter formatter("Oct,oct, Ocatave, octave", "", "", "", "");
    return formatter;
}

const UnitsFormatter& slopeFormatter()
{
    static const UnitsFormatter formatter("dB/Oct", "", "", "", "");
    return formatter;
}

const UnitsFormatter& degreesFormatter()
{
    static const UnitsFormatter formatter("Degrees, degrees", "", "", "", "");
    return formatter;
}

const UnitsFormatter& dbSpeedFormatter()
{
    static const UnitsFormatter formatter("dB/s", "", "", "", "");
    return formatter;
}

} // namespace OV2
