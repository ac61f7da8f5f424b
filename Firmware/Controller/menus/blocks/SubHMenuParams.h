#ifndef CONTROLLER_MENUS_BLOCKS_SUBHMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_SUBHMENUPARAMS_H

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/framework/CSVParam.h"

// The sub-harmonic synthesiser's settings and meters
// ("Preset"/"SubharmonicSynth"), all the model's: the switch, the amount
// and the two bands' levels stay bound from the first reconfig on; the
// three level meters are bound only while the menu is shown.

using SubHSettingRecord = BoundMenuParam<CSubHMenuParam<int>, int, int>;
using SubHMeterRecord = BoundMenuParam<CSubHMenuParam<float>, float, float>;

class SubharmonicsEnableType : public SubHSettingRecord {
public:
    SubharmonicsEnableType();
};
class SubharmonicsLevelType : public SubHSettingRecord {
public:
    SubharmonicsLevelType();
};
class SubharmonicsLevel2436Type : public SubHSettingRecord {
public:
    SubharmonicsLevel2436Type();
};
class SubharmonicsLevel3656Type : public SubHSettingRecord {
public:
    SubharmonicsLevel3656Type();
};
class SubharmonicsSubSynthLevelType : public SubHMeterRecord {
public:
    SubharmonicsSubSynthLevelType();
};
class SubharmonicsLowerBandLevelType : public SubHMeterRecord {
public:
    SubharmonicsLowerBandLevelType();
};
class SubharmonicsUpperBandLevelType : public SubHMeterRecord {
public:
    SubharmonicsUpperBandLevelType();
};

extern SubharmonicsEnableType SubharmonicsEnable;
extern CSVParam<int> svSubharmonicsEnable;
extern SubharmonicsLevelType SubharmonicsLevel;
extern CSVParam<int> svSubharmonicsLevel;
extern SubharmonicsLevel2436Type SubharmonicsLevel2436;
extern CSVParam<int> svSubharmonicsLevel2436;
extern SubharmonicsLevel3656Type SubharmonicsLevel3656;
extern CSVParam<int> svSubharmonicsLevel3656;
extern SubharmonicsSubSynthLevelType SubharmonicsSubSynthLevel;
extern CSVParam<float> svSubharmonicsSubSynthLevel;
extern SubharmonicsLowerBandLevelType SubharmonicsLowerBandLevel;
extern CSVParam<float> svSubharmonicsLowerBandLevel;
extern SubharmonicsUpperBandLevelType SubharmonicsUpperBandLevel;
extern CSVParam<float> svSubharmonicsUpperBandLevel;

// The page's rows, each as CSubHMenuParam<int>: the switch, the amount,
// then the 36-56 Hz level before the 24-36 Hz level.
constexpr unsigned int kSubHRows = 4;
extern void* MenuSubHParamList[kSubHRows];

#endif
