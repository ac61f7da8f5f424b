#ifndef TOLVANE_COORDINATE_H
#define TOLVANE_COORDINATE_H

#include <cstdint>

// One element of a DSP param or meter, or a size in elements: row, then
// column. Single-element params and meters use (0, 0).
struct Coordinate {
    int32_t row = 0;
    int32_t column = 0;

    Coordinate() = default;
    Coordinate(int32_t r, int32_t c) : row(r), column(c) {}
    bool operator==(const Coordinate& other) const { return row == other.row && column == other.column; }
    bool operator!=(const Coordinate& other) const { return !(*this == other); }
};

#endif
