#ifndef CONTROLLER_MENUS_BLOCKS_COMPMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_COMPMENUPARAMS_H

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/framework/CSVParam.h"

// The compressor menu's records: the compressor's enable, type, threshold,
// ratio, gain and Glidek and its two meters, all the model's
// ("Preset"/"Compressor"), and MORE, the amount of the one-knob type, which
// lives in the controller alone and is never sent.

// The model's compressor type and threshold-meter state (0 under, 1 at,
// 2 over the threshold); their texts come from the model.
enum eCompType : unsigned int {};
enum eCompressorThresholdMeter : unsigned int {};

class CompressorEnableType : public BoundMenuParam<CCompMenuParam<bool>, bool, int> {
public:
    CompressorEnableType();
};

class CompTypeType : public BoundMenuParam<CCompMenuParam<eCompType>, unsigned int, int> {
public:
    CompTypeType();
};

class ThresholdType : public BoundMenuParam<CCompMenuParam<float>, float, float> {
public:
    ThresholdType();
};

class RatioType : public BoundMenuParam<CCompMenuParam<float>, float, float> {
public:
    RatioType();
};

class CompGainType : public BoundMenuParam<CCompMenuParam<float>, float, float> {
public:
    CompGainType();
};

class GlidekType : public BoundMenuParam<CCompMenuParam<int>, int, int> {
public:
    GlidekType();
};

// Local: clamped to 0 .. 100 here, shown with its format.
class MoreType : public CCompMenuParam<int> {};

class CompressorThresholdMeterType
    : public BoundMenuParam<CCompMenuParam<eCompressorThresholdMeter>, unsigned int, int> {
public:
    CompressorThresholdMeterType();
};

class CompressorGainReductionMeterType : public BoundMenuParam<CCompMenuParam<float>, float, float> {
public:
    CompressorGainReductionMeterType();
};

extern CompressorEnableType CompressorEnable;
extern CSVParam<bool> svCompressorEnable;
extern CompTypeType CompType;
extern CSVParam<unsigned int> svCompType;
extern ThresholdType Threshold;
extern CSVParam<float> svThreshold;
extern RatioType Ratio;
extern CSVParam<float> svRatio;
extern CompGainType CompGain;
extern CSVParam<float> svCompGain;
extern GlidekType Glidek;
extern CSVParam<int> svGlidek;
extern MoreType More;
extern CompressorThresholdMeterType CompressorThresholdMeter;
extern CSVParam<unsigned int> svCompressorThresholdMeter;
extern CompressorGainReductionMeterType CompressorGainReductionMeter;
extern CSVParam<float> svCompressorGainReductionMeter;

// One list of the compressor page: its records in row order (each as its
// CCompMenuParam<T>) and how many.
struct CompParamList {
    void** params;
    int count;
};

// Type 0 and type 2 (the hand-set types): enable, threshold, ratio, gain,
// Glidek as CCompMenuParam<bool>, <float>, <float>, <float>, <int>.
extern void* MenuCompOffParamList[5];
extern void* MenuCompToskraParamList[5];
// Type 1 (one knob): enable and MORE as CCompMenuParam<bool>, <int>.
extern void* MenuCompVarnelParamList[2];
extern CompParamList MenuCompOff;
extern CompParamList MenuCompVarnel;
extern CompParamList MenuCompToskra;

// The lists by compressor type (each a CompParamList*).
constexpr int kMenuCompListCount = 3;
extern void* MenuCompMainParamList[kMenuCompListCount];

#endif
