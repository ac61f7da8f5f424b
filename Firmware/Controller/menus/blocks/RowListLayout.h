#ifndef CONTROLLER_MENUS_BLOCKS_ROWLISTLAYOUT_H
#define CONTROLLER_MENUS_BLOCKS_ROWLISTLAYOUT_H

#include "geometry/rectangle.h"

// Where a block page puts its rows: its window on the LCD, how many rows it
// shows at once, the window y of the first row below the title, the x of
// labels and values, and the inverted bars (window x, inclusive) behind
// the selected label in browsing and behind the value in editing.
struct RowListLayout {
    rectangle window;
    unsigned int rowsPerPage;
    int firstRowY;
    unsigned int labelX;
    unsigned int valueX;
    int labelBarLeft;
    int labelBarRight;
    int valueBarLeft;
    int valueBarRight;
};

#endif
