/*
 * Holds the storage behind the delay pages: eight records, each tied to the proxy that links it to
 * the model, and the local configuration record. The parameter lists give an editor page the two
 * records of one delay, while kDelayChannels lets CDelayMenu fill, bind and refresh the delays in
 * loops.
 */
#include "menus/blocks/DelayMenuParams.h"

// The switches, then the lengths (Low, Mid, High, Pre): each record, then
// its proxy; the local configuration last.
DelayEnableLowType DelayEnableLow;
CSVParam<int> svDelayEnableLow;
DelayEnableMidType DelayEnableMid;
CSVParam<int> svDelayEnableMid;
DelayEnableHighType DelayEnableHigh;
CSVParam<int> svDelayEnableHigh;
DelayEnablePreType DelayEnablePre;
CSVParam<int> svDelayEnablePre;
DelayLengthLowType DelayLengthLow;
CSVParam<int> svDelayLengthLow;
DelayLengthMidType DelayLengthMid;
CSVParam<int> svDelayLengthMid;
DelayLengthHighType DelayLengthHigh;
CSVParam<int> svDelayLengthHigh;
DelayLengthPreType DelayLengthPre;
CSVParam<int> svDelayLengthPre;
DelayMenuConfigType DelayMenuConfig;

// Each proxy is defined after its record, so the base constructor can bind to it but must not rely
// on its contents yet.
DelayEnableLowType::DelayEnableLowType() : DelayRecord(svDelayEnableLow) {}
DelayEnableMidType::DelayEnableMidType() : DelayRecord(svDelayEnableMid) {}
DelayEnableHighType::DelayEnableHighType() : DelayRecord(svDelayEnableHigh) {}
DelayEnablePreType::DelayEnablePreType() : DelayRecord(svDelayEnablePre) {}
DelayLengthLowType::DelayLengthLowType() : DelayRecord(svDelayLengthLow) {}
DelayLengthMidType::DelayLengthMidType() : DelayRecord(svDelayLengthMid) {}
DelayLengthHighType::DelayLengthHighType() : DelayRecord(svDelayLengthHigh) {}
DelayLengthPreType::DelayLengthPreType() : DelayRecord(svDelayLengthPre) {}

// A void pointer drops the type, so the cast fixes the exact pointer type that readers must cast
// back to.
void* MenuLowDelayParamList[kDelayRows] = {
    static_cast<CDelayMenuParam<int>*>(&DelayEnableLow),
    static_cast<CDelayMenuParam<int>*>(&DelayLengthLow),
};
void* MenuMidDelayParamList[kDelayRows] = {
    static_cast<CDelayMenuParam<int>*>(&DelayEnableMid),
    static_cast<CDelayMenuParam<int>*>(&DelayLengthMid),
};
void* MenuHighDelayParamList[kDelayRows] = {
    static_cast<CDelayMenuParam<int>*>(&DelayEnableHigh),
    static_cast<CDelayMenuParam<int>*>(&DelayLengthHigh),
};
void* MenuPreDelayParamList[kDelayRows] = {
    static_cast<CDelayMenuParam<int>*>(&DelayEnablePre),
    static_cast<CDelayMenuParam<int>*>(&DelayLengthPre),
};

// An entry's index also picks its handlers in kDelayHandlers and is compared with kPreDelay, so
// these orders must change together. The last number becomes the length record's max.
const DelayChannel kDelayChannels[kDelayChannelCount] = {
    {"Low Outputs Delay", &DelayEnableLow, &DelayLengthLow, 10},
    {"Mid Outputs Delay", &DelayEnableMid, &DelayLengthMid, 10},
    {"High Outputs Delay", &DelayEnableHigh, &DelayLengthHigh, 10},
    {"Back Line Delay", &DelayEnablePre, &DelayLengthPre, 100},
};
