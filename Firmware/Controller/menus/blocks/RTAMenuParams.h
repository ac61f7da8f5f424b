#ifndef CONTROLLER_MENUS_BLOCKS_RTAMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_RTAMENUPARAMS_H

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/blocks/RtaGraphParams.h"
#include "menus/framework/CSVParam.h"

// The RTA menu's six settings, in the order of its page: the analyser's
// rate and gain ("GRAPH OFFSET") and the signal generator and its level,
// all four the model's ("Preset"/"RTA" and "Preset"/"SignalGenerator"),
// and the controller's own graph type and hold (RtaGraphParams.h).

// The model's enumeration indices; their texts come from the model.
enum eRate : int {};
enum eSignalGenerator : int {};

class RtaRateType : public BoundMenuParam<CRTAMenuParam<eRate>, unsigned int, int> {
public:
    RtaRateType();
};

class RtaGainType : public BoundMenuParam<CRTAMenuParam<float>, float, float> {
public:
    RtaGainType();
};

class RtaSignalGeneratorType : public BoundMenuParam<CRTAMenuParam<eSignalGenerator>, unsigned int, int> {
public:
    RtaSignalGeneratorType();
};

class RtaSignalAmplitudeType : public BoundMenuParam<CRTAMenuParam<float>, float, float> {
public:
    RtaSignalAmplitudeType();
};

extern RtaRateType RtaRate;
extern CSVParam<unsigned int> svRtaRate;
extern RtaGainType RtaGain;
extern CSVParam<float> svRtaGain;
extern RtaSignalAmplitudeType RtaSignalAmplitude;
extern CSVParam<float> svRtaSignalAmplitude;
extern RtaSignalGeneratorType RtaSignalGenerator;
extern CSVParam<unsigned int> svRtaSignalGenerator;

// The page's rows: rate, offset, type, hold, generator, amplitude. Each
// entry points at the record as its CRTAMenuParam<T> (eRate, float, int,
// float, eSignalGenerator, float).
constexpr int kMenuRTAParamCount = 6;
extern void* MenuRTAParamList[kMenuRTAParamCount];

#endif
