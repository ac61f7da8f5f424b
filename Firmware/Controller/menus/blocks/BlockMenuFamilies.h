/*
 * Gives each block menu its own record types by instantiating the shared record templates with an
 * empty tag struct, so the menus share code but not types.
 */
#ifndef CONTROLLER_MENUS_BLOCKS_BLOCKMENUFAMILIES_H
#define CONTROLLER_MENUS_BLOCKS_BLOCKMENUFAMILIES_H

#include "menus/blocks/CBlockMenuParam.h"
#include "menus/blocks/CBlockMenuParamArray.h"

// One record family per block menu: the same template, a type of its own.
struct GEQMenuFamily {};
// The tags hold no data and serve as template arguments: CRTAMenuParam<float> and
// CCompMenuParam<float> are unrelated classes, so a pointer to one does not convert to the other.
struct RTAMenuFamily {};
struct CompMenuFamily {};
struct LimiterMenuFamily {};
struct CrossoverMenuFamily {};
struct FenrixMenuFamily {};
struct SubHMenuFamily {};
struct DelayMenuFamily {};
struct PEQMenuFamily {};

template <class T>
using CGEQMenuParam = CBlockMenuParam<T, GEQMenuFamily>;
template <class T>
using CRTAMenuParam = CBlockMenuParam<T, RTAMenuFamily>;
template <class T>
using CCompMenuParam = CBlockMenuParam<T, CompMenuFamily>;
template <class T>
using CLimiterMenuParam = CBlockMenuParam<T, LimiterMenuFamily>;
template <class T>
using CCrossoverMenuParam = CBlockMenuParam<T, CrossoverMenuFamily>;
template <class T>
using CFenrixMenuParam = CBlockMenuParam<T, FenrixMenuFamily>;
template <class T>
using CSubHMenuParam = CBlockMenuParam<T, SubHMenuFamily>;
template <class T>
using CDelayMenuParam = CBlockMenuParam<T, DelayMenuFamily>;
template <class T>
using CPEQMenuParam = CBlockMenuParam<T, PEQMenuFamily>;

// The tag comes last here, after N. Arrays of a different N are different types too, even within
// one family.
template <class T, unsigned N>
using CGEQMenuParamArray = CBlockMenuParamArray<T, N, GEQMenuFamily>;
template <class T, unsigned N>
using CFenrixMenuParamArray = CBlockMenuParamArray<T, N, FenrixMenuFamily>;

#endif
