/*
 * Expands the parameter table into the records, their proxies, one untyped list per block and a
 * matching array of typed operations per block. A list from PeqParamList goes to PeqRowOpsOf, and
 * entry i of the result may be used only on entry i of that same list. The operations cast the
 * untyped pointer back to its record type and carry numbers as double.
 */
#include "menus/blocks/PEQMenuParams.h"

#include <type_traits>

// Block by block in binding order, each record and then its proxy.
#define PEQ_DEFINE_PARAM(B, Name, Kind, Record, band)                                                                  \
    Name##Type Name;                                                                                                   \
    CSVParam<PeqKindTraits<PeqKind::Kind>::Proxy> sv##Name;                                                            \
    Name##Type::Name##Type() : BoundMenuParam(sv##Name) {}
// Each record is defined ahead of its proxy, so a record's constructor may take hold of the proxy
// but must not rely on its contents yet.
#define PEQ_DEFINE_BLOCK(B, index) PEQ_MENU_BLOCK_PARAMS(PEQ_DEFINE_PARAM, B)
PEQ_MENU_BLOCKS(PEQ_DEFINE_BLOCK)
#undef PEQ_DEFINE_BLOCK
#undef PEQ_DEFINE_PARAM

PeqMenuConfigType PeqMenuConfig;

// The cast to the base record comes before the conversion to void*, because PeqRowAccess casts
// back to exactly that type; storing the derived pointer could give a wrong address.
#define PEQ_LIST_ENTRY(B, Name, Kind, Record, band) static_cast<CPEQMenuParam<Record>*>(&Name),
#define PEQ_DEFINE_LIST(B, index)                                                                                      \
    void* Menu##B##PEQParamList[kPeqParamsPerBlock] = {PEQ_MENU_BLOCK_PARAMS(PEQ_LIST_ENTRY, B)};
PEQ_MENU_BLOCKS(PEQ_DEFINE_LIST)
#undef PEQ_DEFINE_LIST
#undef PEQ_LIST_ENTRY

void** PeqParamList(unsigned int block)
{
    // The order is that of the block numbers, Low 0 to Pre 3, and must follow PEQ_MENU_BLOCKS.
    static void** const lists[kPeqBlockCount] = {MenuLowPEQParamList, MenuMidPEQParamList, MenuHighPEQParamList,
                                                 MenuPrePEQParamList};
    return block < kPeqBlockCount ? lists[block] : nullptr;
}

namespace {

// T must be the value type the table names for the entry, as nothing checks the untyped pointer at
// run time.
template <class T>

struct PeqRowAccess {
    static CPEQMenuParam<T>* Record(void* record) { return static_cast<CPEQMenuParam<T>*>(record); }
    static T From(double v)
    {
        // Integer and enumeration records lose the fraction, so 2.9 becomes 2 and -1.5 becomes -1;
        // the number must fit an int.
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(v);
        else
            return static_cast<T>(static_cast<int>(v));
    }
    static std::string Label(void* record) { return Record(record)->label; }
    static std::string Display(void* record) { return Record(record)->Display(); }
    static double Value(void* record)
    {
        const T v = Record(record)->GetValue();
        if constexpr (std::is_enum_v<T>)
            return static_cast<double>(static_cast<std::underlying_type_t<T>>(v));
        else
            return static_cast<double>(v);
    }
    static void Set(void* record, double v, Junctra::SV_ASPECT_TYPE aspect)
    {
        Record(record)->SetValue(From(v), aspect);
    }
    static void Bump(void* record, double delta, Junctra::SV_ASPECT_TYPE aspect)
    {
        // The delta is converted like a value, so 0.5 moves a float record by a half but an
        // integer one by 0.
        Record(record)->BumpValue(From(delta), aspect);
    }
    static bool Awaiting(void* record) { return Record(record)->Awaiting(); }
    static constexpr PeqRowOps ops{&Label, &Display, &Value, &Set, &Bump, &Awaiting};
};

#define PEQ_ROW_OPS_ENTRY(B, Name, Kind, Record, band) &PeqRowAccess<Record>::ops,
#define PEQ_DEFINE_ROW_OPS(B, index)                                                                                   \
    PeqRowOps const* const B##RowOps[kPeqParamsPerBlock] = {PEQ_MENU_BLOCK_PARAMS(PEQ_ROW_OPS_ENTRY, B)};
PEQ_MENU_BLOCKS(PEQ_DEFINE_ROW_OPS)
#undef PEQ_DEFINE_ROW_OPS
#undef PEQ_ROW_OPS_ENTRY

} // namespace

// A table is recognised by the address of its first entry, so a copy of a list, or a pointer into
// its middle, gives null.
PeqRowOps const* const* PeqRowOpsOf(void** table)
{
    if (table == nullptr)
        return nullptr;
    if (table == MenuLowPEQParamList)
        return LowRowOps;
    if (table == MenuMidPEQParamList)
        return MidRowOps;
    if (table == MenuHighPEQParamList)
        return HighRowOps;
    if (table == MenuPrePEQParamList)
        return PreRowOps;
    return nullptr;
}
