#ifndef CONTROLLER_MENUS_BLOCKS_LIMITERMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_LIMITERMENUPARAMS_H

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/framework/CSVParam.h"

// The limiter menu's records: for each output band (Low, Mid, High: the
// objects "Preset"/"<band> Outputs Limiter") the limiter's enable,
// threshold and Glidek and its gain reduction, all the model's, and its
// threshold-meter state, which the mode writes from its own subscription;
// and the menu's shape, LimiterMenuConfig.

// 0 under, 1 at, 2 over the threshold. One enumeration serves the three
// bands, so the limiter page reads any band's list the same way.
enum eLimiterThresholdMeter : unsigned int {};
using eLowLimiterThresholdMeter = eLimiterThresholdMeter;
using eMidLimiterThresholdMeter = eLimiterThresholdMeter;
using eHighLimiterThresholdMeter = eLimiterThresholdMeter;

// 0 three bands (High, Mid, Low listed), 1 High and Low listed, 2 the High
// band's page alone.
enum eLimiterMenuConfig : int {};

// The band number of the mode's limiter change handlers.
enum LIMITER_BANDS : unsigned int { LIMITER_LOW = 0, LIMITER_MID = 1, LIMITER_HIGH = 2 };

class LowLimiterEnableType : public BoundMenuParam<CLimiterMenuParam<bool>, bool, int> {
public:
    LowLimiterEnableType();
};

class LowLimiterThresholdType : public BoundMenuParam<CLimiterMenuParam<float>, float, float> {
public:
    LowLimiterThresholdType();
};

class LowLimiterGlidekType : public BoundMenuParam<CLimiterMenuParam<int>, int, int> {
public:
    LowLimiterGlidekType();
};

class LowLimiterThresholdMeterType : public CLimiterMenuParam<eLowLimiterThresholdMeter> {};

class LowLimiterGainReductionMeterType : public BoundMenuParam<CLimiterMenuParam<float>, float, float> {
public:
    LowLimiterGainReductionMeterType();
};

extern LowLimiterEnableType LowLimiterEnable;
extern CSVParam<bool> svLowLimiterEnable;
extern LowLimiterThresholdType LowLimiterThreshold;
extern CSVParam<float> svLowLimiterThreshold;
extern LowLimiterGlidekType LowLimiterGlidek;
extern CSVParam<int> svLowLimiterGlidek;
extern LowLimiterThresholdMeterType LowLimiterThresholdMeter;
extern LowLimiterGainReductionMeterType LowLimiterGainReductionMeter;
extern CSVParam<float> svLowLimiterGainReductionMeter;

class MidLimiterEnableType : public BoundMenuParam<CLimiterMenuParam<bool>, bool, int> {
public:
    MidLimiterEnableType();
};

class MidLimiterThresholdType : public BoundMenuParam<CLimiterMenuParam<float>, float, float> {
public:
    MidLimiterThresholdType();
};

class MidLimiterGlidekType : public BoundMenuParam<CLimiterMenuParam<int>, int, int> {
public:
    MidLimiterGlidekType();
};

class MidLimiterThresholdMeterType : public CLimiterMenuParam<eMidLimiterThresholdMeter> {};

class MidLimiterGainReductionMeterType : public BoundMenuParam<CLimiterMenuParam<float>, float, float> {
public:
    MidLimiterGainReductionMeterType();
};

extern MidLimiterEnableType MidLimiterEnable;
extern CSVParam<bool> svMidLimiterEnable;
extern MidLimiterThresholdType MidLimiterThreshold;
extern CSVParam<float> svMidLimiterThreshold;
extern MidLimiterGlidekType MidLimiterGlidek;
extern CSVParam<int> svMidLimiterGlidek;
extern MidLimiterThresholdMeterType MidLimiterThresholdMeter;
extern MidLimiterGainReductionMeterType MidLimiterGainReductionMeter;
extern CSVParam<float> svMidLimiterGainReductionMeter;

class HighLimiterEnableType : public BoundMenuParam<CLimiterMenuParam<bool>, bool, int> {
public:
    HighLimiterEnableType();
};

class HighLimiterThresholdType : public BoundMenuParam<CLimiterMenuParam<float>, float, float> {
public:
    HighLimiterThresholdType();
};

class HighLimiterGlidekType : public BoundMenuParam<CLimiterMenuParam<int>, int, int> {
public:
    HighLimiterGlidekType();
};

class HighLimiterThresholdMeterType : public CLimiterMenuParam<eHighLimiterThresholdMeter> {};

class HighLimiterGainReductionMeterType : public BoundMenuParam<CLimiterMenuParam<float>, float, float> {
public:
    HighLimiterGainReductionMeterType();
};

extern HighLimiterEnableType HighLimiterEnable;
extern CSVParam<bool> svHighLimiterEnable;
extern HighLimiterThresholdType HighLimiterThreshold;
extern CSVParam<float> svHighLimiterThreshold;
extern HighLimiterGlidekType HighLimiterGlidek;
extern CSVParam<int> svHighLimiterGlidek;
extern HighLimiterThresholdMeterType HighLimiterThresholdMeter;
extern HighLimiterGainReductionMeterType HighLimiterGainReductionMeter;
extern CSVParam<float> svHighLimiterGainReductionMeter;

class LimiterMenuConfigType : public CLimiterMenuParam<eLimiterMenuConfig> {};
extern LimiterMenuConfigType LimiterMenuConfig;

// A band's page reads its list in this order: enable (CLimiterMenuParam<
// bool>), threshold (<float>), Glidek (<int>), threshold meter
// (<eLimiterThresholdMeter>), gain reduction (<float>).
constexpr int kLimiterParamListSize = 5;
extern void* MenuLowLimiterParamList[kLimiterParamListSize];
extern void* MenuMidLimiterParamList[kLimiterParamListSize];
extern void* MenuHighLimiterParamList[kLimiterParamListSize];

#endif
