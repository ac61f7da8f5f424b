#ifndef CONTROLLER_MENUS_BLOCKS_PEQMENUTABLE_H
#define CONTROLLER_MENUS_BLOCKS_PEQMENUTABLE_H

// The PEQ menu's two tables, from which its 168 parameter classes, objects,
// proxies and enumerations, its four parameter lists, its bindings and its
// initial values are all made, so that they cannot drift apart.
//
// The block table: PEQ_MENU_BLOCKS(X) calls X(Block, index) for each block
// in binding order; index is the block's number towards the mode
// (PEQ_BANDS). The blocks' texts and model objects are in kPeqBlocks
// (PEQMenuKinds.h), in the same order.
//
// The parameter table of one block: PEQ_MENU_BLOCK_PARAMS(X, Block) calls
// X(Block, Name, Kind, Record, band) for the block's 42 parameters in list
// order: enable, flatten, then per band type, frequency, gain, Q and slope.
// Name is the object's name, Kind one of the seven kinds of PeqKind (their
// data in kPeqKinds), Record the record's value type, band 1 to 8 (0 for the
// two block-wide parameters).

#define PEQ_MENU_BLOCKS(X) X(Low, 0) X(Mid, 1) X(High, 2) X(Pre, 3)

#define PEQ_MENU_BAND_PARAMS(X, B, n)                                                                                  \
    X(B, B##Band##n##Type, Type, e##B##Band##n##Type, n)                                                               \
    X(B, B##Band##n##Freq, Freq, float, n)                                                                             \
    X(B, B##Band##n##Gain, Gain, float, n)                                                                             \
    X(B, B##Band##n##Q, Q, float, n)                                                                                   \
    X(B, B##Band##n##Slope, Slope, int, n)

#define PEQ_MENU_BLOCK_PARAMS(X, B)                                                                                    \
    X(B, B##PeqEnable, Enable, int, 0)                                                                                 \
    X(B, B##PeqFlatten, Flatten, e##B##PeqFlatten, 0)                                                                  \
    PEQ_MENU_BAND_PARAMS(X, B, 1)                                                                                      \
    PEQ_MENU_BAND_PARAMS(X, B, 2)                                                                                      \
    PEQ_MENU_BAND_PARAMS(X, B, 3)                                                                                      \
    PEQ_MENU_BAND_PARAMS(X, B, 4)                                                                                      \
    PEQ_MENU_BAND_PARAMS(X, B, 5)                                                                                      \
    PEQ_MENU_BAND_PARAMS(X, B, 6)                                                                                      \
    PEQ_MENU_BAND_PARAMS(X, B, 7)                                                                                      \
    PEQ_MENU_BAND_PARAMS(X, B, 8)

// The enumerations of one block: its flatten and its eight band types.
#define PEQ_MENU_BLOCK_ENUMS(X, B)                                                                                     \
    X(e##B##PeqFlatten)                                                                                                \
    X(e##B##Band1Type)                                                                                                 \
    X(e##B##Band2Type)                                                                                                 \
    X(e##B##Band3Type)                                                                                                 \
    X(e##B##Band4Type)                                                                                                 \
    X(e##B##Band5Type)                                                                                                 \
    X(e##B##Band6Type)                                                                                                 \
    X(e##B##Band7Type)                                                                                                 \
    X(e##B##Band8Type)

#endif
