#ifndef CONTROLLER_MENUS_BLOCKS_DELAYMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_DELAYMENUPARAMS_H

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/framework/CSVParam.h"

// The delay menu's settings: the switch ("Delay") and length ("Amount") of
// the model's input delay ("Preset"/"Back Line Delay", the Pre records) and
// of the low, mid and high output delays ("Low Outputs Delay", ...), and the
// controller's own DelayMenuConfig, which picks the outputs offered.

// 0 high, mid and low outputs; 1 high and low; 2 high only.
enum eDelayMenuConfig : int {};

// Every delay record: a number sent and read as Long.
using DelayRecord = BoundMenuParam<CDelayMenuParam<int>, int, int>;

class DelayEnableLowType : public DelayRecord {
public:
    DelayEnableLowType();
};
class DelayEnableMidType : public DelayRecord {
public:
    DelayEnableMidType();
};
class DelayEnableHighType : public DelayRecord {
public:
    DelayEnableHighType();
};
class DelayEnablePreType : public DelayRecord {
public:
    DelayEnablePreType();
};
class DelayLengthLowType : public DelayRecord {
public:
    DelayLengthLowType();
};
class DelayLengthMidType : public DelayRecord {
public:
    DelayLengthMidType();
};
class DelayLengthHighType : public DelayRecord {
public:
    DelayLengthHighType();
};
class DelayLengthPreType : public DelayRecord {
public:
    DelayLengthPreType();
};

class DelayMenuConfigType : public CDelayMenuParam<eDelayMenuConfig> {};

extern DelayEnableLowType DelayEnableLow;
extern CSVParam<int> svDelayEnableLow;
extern DelayEnableMidType DelayEnableMid;
extern CSVParam<int> svDelayEnableMid;
extern DelayEnableHighType DelayEnableHigh;
extern CSVParam<int> svDelayEnableHigh;
extern DelayEnablePreType DelayEnablePre;
extern CSVParam<int> svDelayEnablePre;
extern DelayLengthLowType DelayLengthLow;
extern CSVParam<int> svDelayLengthLow;
extern DelayLengthMidType DelayLengthMid;
extern CSVParam<int> svDelayLengthMid;
extern DelayLengthHighType DelayLengthHigh;
extern CSVParam<int> svDelayLengthHigh;
extern DelayLengthPreType DelayLengthPre;
extern CSVParam<int> svDelayLengthPre;
extern DelayMenuConfigType DelayMenuConfig;

// A delay page's rows: the switch, then the length, both as
// CDelayMenuParam<int>.
constexpr unsigned int kDelayRows = 2;
extern void* MenuLowDelayParamList[kDelayRows];
extern void* MenuMidDelayParamList[kDelayRows];
extern void* MenuHighDelayParamList[kDelayRows];
extern void* MenuPreDelayParamList[kDelayRows];

// One delay of the chain and its two records.
struct DelayChannel {
    const char* object;
    DelayRecord* enable;
    DelayRecord* length;
    int maxLength; // what the menu stores; the model limits the length itself
};

constexpr unsigned int kDelayChannelCount = 4;
// Low, Mid, High, Pre: the order of filling, binding and entry.
extern const DelayChannel kDelayChannels[kDelayChannelCount];
enum DelayChannelIndex : unsigned int { kLowDelay = 0, kMidDelay, kHighDelay, kPreDelay };

#endif
