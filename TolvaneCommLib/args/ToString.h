#ifndef TOLVANE_TOSTRING_H
#define TOLVANE_TOSTRING_H

#include <string>

// A number as the preset files write it: fixed notation with ten decimals
// for a float ("1.5000000000"), plain decimal for an int ("-12").
template <class V> std::string ToString(V value);

template <> std::string ToString<int>(int value);
template <> std::string ToString<float>(float value);

#endif
