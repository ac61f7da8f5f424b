#ifndef CONTROLLER_MENUS_BLOCKS_PEQMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_PEQMENUPARAMS_H

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/blocks/PEQMenuKinds.h"
#include "menus/blocks/PEQMenuTable.h"
#include "menus/framework/CSVParam.h"

// The PEQ menu's parameters: per block (Low, Mid, High and the room EQ
// Pre) an enable, a flatten and eight bands of type, frequency, gain, Q and
// slope, each a global record of a class of its own (LowBand5FreqType
// LowBand5Freq) over the model's state variable through its proxy
// (svLowBand5Freq), and the menu's layout selector PeqMenuConfig, which
// lives here alone.

// The model's enumeration indices of each flatten and band type; their
// texts come from the model.
#define PEQ_DECLARE_ENUM(E) enum E : int {};
#define PEQ_DECLARE_BLOCK_ENUMS(B, index) PEQ_MENU_BLOCK_ENUMS(PEQ_DECLARE_ENUM, B)
PEQ_MENU_BLOCKS(PEQ_DECLARE_BLOCK_ENUMS)
#undef PEQ_DECLARE_BLOCK_ENUMS
#undef PEQ_DECLARE_ENUM

// The record class of one parameter of a kind: the bound record over the
// kind's proxy type and the kind of number it sends.
template <class Record, PeqKind K>
using PeqBoundParam =
    BoundMenuParam<CPEQMenuParam<Record>, typename PeqKindTraits<K>::Proxy, typename PeqKindTraits<K>::Sent>;

#define PEQ_DECLARE_PARAM(B, Name, Kind, Record, band)                                                                 \
    class Name##Type : public PeqBoundParam<Record, PeqKind::Kind> {                                                   \
    public:                                                                                                            \
        Name##Type();                                                                                                  \
    };                                                                                                                 \
    extern Name##Type Name;                                                                                            \
    extern CSVParam<PeqKindTraits<PeqKind::Kind>::Proxy> sv##Name;
#define PEQ_DECLARE_BLOCK(B, index) PEQ_MENU_BLOCK_PARAMS(PEQ_DECLARE_PARAM, B)
PEQ_MENU_BLOCKS(PEQ_DECLARE_BLOCK)
#undef PEQ_DECLARE_BLOCK
#undef PEQ_DECLARE_PARAM

// Which block list the menu opens: 0 all four blocks, 1 without Mid, 2 the
// room EQ and High alone. Set by the mode from the crossover layout through
// the record's own clamping SetValue.
enum ePeqMenuConfig : int {};

class PeqMenuConfigType : public CPEQMenuParam<ePeqMenuConfig> {};

extern PeqMenuConfigType PeqMenuConfig;

// Each block's 42 records in row order (PeqListIndex), each as its
// CPEQMenuParam<T>.
extern void* MenuLowPEQParamList[kPeqParamsPerBlock];
extern void* MenuMidPEQParamList[kPeqParamsPerBlock];
extern void* MenuHighPEQParamList[kPeqParamsPerBlock];
extern void* MenuPrePEQParamList[kPeqParamsPerBlock];

// The list of a block by its number (Low 0 ... Pre 3).
void** PeqParamList(unsigned int block);

// The operations of one list entry with the entry's own record type, so a
// page walking an untyped list reaches each record as what it is (the
// flatten and band types are each an enumeration of their own). Numbers
// travel as double: every int and float of the records fits exactly.
struct PeqRowOps {
    std::string (*label)(void* record);
    std::string (*display)(void* record);
    double (*value)(void* record);
    void (*set)(void* record, double v, Junctra::SV_ASPECT_TYPE aspect);
    void (*bump)(void* record, double delta, Junctra::SV_ASPECT_TYPE aspect);
    // The model's first value has not come yet.
    bool (*awaiting)(void* record);
};

// The entry operations of one of the four lists, in its order; null for
// any other table.
PeqRowOps const* const* PeqRowOpsOf(void** table);

#endif
