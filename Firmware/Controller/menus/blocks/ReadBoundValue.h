#ifndef CONTROLLER_MENUS_BLOCKS_READBOUNDVALUE_H
#define CONTROLLER_MENUS_BLOCKS_READBOUNDVALUE_H

#include "menus/framework/CSVParam.h"

// The one read of a bound record's number: the proxy's value at its own
// aspect, never waiting, saturated into T (NaN 0, out of range the type's
// limit, a fraction cut toward zero; a float rounded). An unbound proxy, or
// one that has received nothing, reads 0.
template <class T>
T ReadBoundValue(CSVParam<T>& proxy)
{
    return proxy.GetValue(false);
}

template <class T>
T ReadSVValue(CSVParam<T>& proxy)
{
    return ReadBoundValue(proxy);
}

#endif
