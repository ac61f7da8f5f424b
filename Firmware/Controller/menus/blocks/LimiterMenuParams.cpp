/*
 * Defines the storage behind the limiter menu: the records the pages show and edit, the proxies
 * that link them to the model, and one untyped list per band through which a page finds its
 * records. Each bound record is given its own proxy at construction, so reading the record reads
 * that proxy. The proxies are registered later, by the menu's reconfig and OnEntry.
 */
#include "menus/blocks/LimiterMenuParams.h"

// In this order, band by band: each record, then its proxy.
LowLimiterEnableType LowLimiterEnable;
CSVParam<bool> svLowLimiterEnable;
LowLimiterThresholdType LowLimiterThreshold;
CSVParam<float> svLowLimiterThreshold;
LowLimiterGlidekType LowLimiterGlidek;
CSVParam<int> svLowLimiterGlidek;
// A plain record without a proxy, which is why it has no constructor among those below; its value
// has to be written directly.
LowLimiterThresholdMeterType LowLimiterThresholdMeter;
LowLimiterGainReductionMeterType LowLimiterGainReductionMeter;
CSVParam<float> svLowLimiterGainReductionMeter;
MidLimiterEnableType MidLimiterEnable;
CSVParam<bool> svMidLimiterEnable;
MidLimiterThresholdType MidLimiterThreshold;
CSVParam<float> svMidLimiterThreshold;
MidLimiterGlidekType MidLimiterGlidek;
CSVParam<int> svMidLimiterGlidek;
MidLimiterThresholdMeterType MidLimiterThresholdMeter;
MidLimiterGainReductionMeterType MidLimiterGainReductionMeter;
CSVParam<float> svMidLimiterGainReductionMeter;
HighLimiterEnableType HighLimiterEnable;
CSVParam<bool> svHighLimiterEnable;
HighLimiterThresholdType HighLimiterThreshold;
CSVParam<float> svHighLimiterThreshold;
HighLimiterGlidekType HighLimiterGlidek;
CSVParam<int> svHighLimiterGlidek;
HighLimiterThresholdMeterType HighLimiterThresholdMeter;
HighLimiterGainReductionMeterType HighLimiterGainReductionMeter;
CSVParam<float> svHighLimiterGainReductionMeter;

// Also has no proxy. LimiterMenu::GetRootMenu reads its value to choose the root, and initialize
// sets it to 0.
LimiterMenuConfigType LimiterMenuConfig;

// The record is defined before its proxy, so this constructor passes on a reference to an object
// whose own constructor may not have run yet. The reference may be stored at this point, but the
// proxy must not be used through it.
LowLimiterEnableType::LowLimiterEnableType() : BoundMenuParam(svLowLimiterEnable) {}
LowLimiterThresholdType::LowLimiterThresholdType() : BoundMenuParam(svLowLimiterThreshold) {}
LowLimiterGlidekType::LowLimiterGlidekType() : BoundMenuParam(svLowLimiterGlidek) {}
LowLimiterGainReductionMeterType::LowLimiterGainReductionMeterType() : BoundMenuParam(svLowLimiterGainReductionMeter) {}
MidLimiterEnableType::MidLimiterEnableType() : BoundMenuParam(svMidLimiterEnable) {}
MidLimiterThresholdType::MidLimiterThresholdType() : BoundMenuParam(svMidLimiterThreshold) {}
MidLimiterGlidekType::MidLimiterGlidekType() : BoundMenuParam(svMidLimiterGlidek) {}
MidLimiterGainReductionMeterType::MidLimiterGainReductionMeterType() : BoundMenuParam(svMidLimiterGainReductionMeter) {}
HighLimiterEnableType::HighLimiterEnableType() : BoundMenuParam(svHighLimiterEnable) {}
HighLimiterThresholdType::HighLimiterThresholdType() : BoundMenuParam(svHighLimiterThreshold) {}
HighLimiterGlidekType::HighLimiterGlidekType() : BoundMenuParam(svHighLimiterGlidek) {}
HighLimiterGainReductionMeterType::HighLimiterGainReductionMeterType() : BoundMenuParam(svHighLimiterGainReductionMeter) {}

// The casts to CLimiterMenuParam<T>* matter: a void* may only be cast back to the pointer type it
// was made from, and the base part of a record need not lie at the record's own address. Storing
// &LowLimiterEnable directly would hand the page a pointer of the wrong type. Nothing checks the
// types at run time, so the position alone tells the reader which T to use.
void* MenuLowLimiterParamList[kLimiterParamListSize] = {
    static_cast<CLimiterMenuParam<bool>*>(&LowLimiterEnable),
    static_cast<CLimiterMenuParam<float>*>(&LowLimiterThreshold),
    static_cast<CLimiterMenuParam<int>*>(&LowLimiterGlidek),
    static_cast<CLimiterMenuParam<eLimiterThresholdMeter>*>(&LowLimiterThresholdMeter),
    static_cast<CLimiterMenuParam<float>*>(&LowLimiterGainReductionMeter),
};

void* MenuMidLimiterParamList[kLimiterParamListSize] = {
    static_cast<CLimiterMenuParam<bool>*>(&MidLimiterEnable),
    static_cast<CLimiterMenuParam<float>*>(&MidLimiterThreshold),
    static_cast<CLimiterMenuParam<int>*>(&MidLimiterGlidek),
    static_cast<CLimiterMenuParam<eLimiterThresholdMeter>*>(&MidLimiterThresholdMeter),
    static_cast<CLimiterMenuParam<float>*>(&MidLimiterGainReductionMeter),
};

// The menu items take only the address of this array at start-up, so it does not matter which
// source file is initialised first.
void* MenuHighLimiterParamList[kLimiterParamListSize] = {
    static_cast<CLimiterMenuParam<bool>*>(&HighLimiterEnable),
    static_cast<CLimiterMenuParam<float>*>(&HighLimiterThreshold),
    static_cast<CLimiterMenuParam<int>*>(&HighLimiterGlidek),
    static_cast<CLimiterMenuParam<eLimiterThresholdMeter>*>(&HighLimiterThresholdMeter),
    static_cast<CLimiterMenuParam<float>*>(&HighLimiterGainReductionMeter),
};
