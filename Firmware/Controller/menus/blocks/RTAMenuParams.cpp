/*
 * Defines the RTA page's four model-bound records and their proxies, and gathers all six records
 * into the list of rows.
 */
#include "menus/blocks/RTAMenuParams.h"

// In this order: each record, then its proxy.
RtaRateType RtaRate;
CSVParam<unsigned int> svRtaRate;
RtaGainType RtaGain;
CSVParam<float> svRtaGain;
RtaSignalAmplitudeType RtaSignalAmplitude;
CSVParam<float> svRtaSignalAmplitude;
RtaSignalGeneratorType RtaSignalGenerator;
CSVParam<unsigned int> svRtaSignalGenerator;

// Proxies are constructed after their records, so the base may keep this reference but not yet
// read through it.
RtaRateType::RtaRateType() : BoundMenuParam(svRtaRate) {}
RtaGainType::RtaGainType() : BoundMenuParam(svRtaGain) {}
RtaSignalGeneratorType::RtaSignalGeneratorType() : BoundMenuParam(svRtaSignalGenerator) {}
RtaSignalAmplitudeType::RtaSignalAmplitudeType() : BoundMenuParam(svRtaSignalAmplitude) {}

// The void* drops the type: a reader must cast back to exactly the base named here.
void* MenuRTAParamList[kMenuRTAParamCount] = {
    static_cast<CRTAMenuParam<eRate>*>(&RtaRate),
    static_cast<CRTAMenuParam<float>*>(&RtaGain),
    static_cast<CRTAMenuParam<int>*>(&RtaGraphType),
    static_cast<CRTAMenuParam<float>*>(&RtaGraphHold),
    static_cast<CRTAMenuParam<eSignalGenerator>*>(&RtaSignalGenerator),
    static_cast<CRTAMenuParam<float>*>(&RtaSignalAmplitude),
};
