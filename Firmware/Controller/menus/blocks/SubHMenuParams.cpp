/*
 * Holds the seven subharmonic records, their proxies and the list of the page's rows. Each
 * constructor ties its record to one proxy; binding that proxy to the model is left to CSubHMenu.
 */
#include "menus/blocks/SubHMenuParams.h"

// Each record, then its proxy: built in this order, destroyed in reverse.
SubharmonicsEnableType SubharmonicsEnable;
CSVParam<int> svSubharmonicsEnable;
SubharmonicsLevelType SubharmonicsLevel;
CSVParam<int> svSubharmonicsLevel;
SubharmonicsLevel2436Type SubharmonicsLevel2436;
CSVParam<int> svSubharmonicsLevel2436;
SubharmonicsLevel3656Type SubharmonicsLevel3656;
CSVParam<int> svSubharmonicsLevel3656;
SubharmonicsSubSynthLevelType SubharmonicsSubSynthLevel;
CSVParam<float> svSubharmonicsSubSynthLevel;
SubharmonicsLowerBandLevelType SubharmonicsLowerBandLevel;
CSVParam<float> svSubharmonicsLowerBandLevel;
SubharmonicsUpperBandLevelType SubharmonicsUpperBandLevel;
CSVParam<float> svSubharmonicsUpperBandLevel;

// The proxies are constructed after these records, so a constructor may pass on the reference but
// not use the proxy yet.
SubharmonicsEnableType::SubharmonicsEnableType() : SubHSettingRecord(svSubharmonicsEnable) {}
SubharmonicsLevelType::SubharmonicsLevelType() : SubHSettingRecord(svSubharmonicsLevel) {}
SubharmonicsLevel2436Type::SubharmonicsLevel2436Type() : SubHSettingRecord(svSubharmonicsLevel2436) {}
SubharmonicsLevel3656Type::SubharmonicsLevel3656Type() : SubHSettingRecord(svSubharmonicsLevel3656) {}
SubharmonicsSubSynthLevelType::SubharmonicsSubSynthLevelType() : SubHMeterRecord(svSubharmonicsSubSynthLevel) {}
SubharmonicsLowerBandLevelType::SubharmonicsLowerBandLevelType() : SubHMeterRecord(svSubharmonicsLowerBandLevel) {}
SubharmonicsUpperBandLevelType::SubharmonicsUpperBandLevelType() : SubHMeterRecord(svSubharmonicsUpperBandLevel) {}

// The switch must stay first, as SubHEditor steps entry 0 in its own units. The float meter
// records must not be added, since the page casts every entry to the int base.
void* MenuSubHParamList[kSubHRows] = {
    static_cast<CSubHMenuParam<int>*>(&SubharmonicsEnable),
    static_cast<CSubHMenuParam<int>*>(&SubharmonicsLevel),
    static_cast<CSubHMenuParam<int>*>(&SubharmonicsLevel3656),
    static_cast<CSubHMenuParam<int>*>(&SubharmonicsLevel2436),
};
