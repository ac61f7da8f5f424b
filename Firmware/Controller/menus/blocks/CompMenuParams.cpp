/*
 * Defines the compressor menu's records, the proxies that link them to the model, and the row
 * lists the page is built from. Each bound record receives its proxy in its constructor, and edits
 * and reads then pass through that proxy. The page picks a list by compressor type and casts its
 * untyped entries back to records, so the order and type of the entries must agree with the row
 * rules in CompEditor.
 */
#include "menus/blocks/CompMenuParams.h"

// In this order: each record, then its proxy.
CompressorEnableType CompressorEnable;
CSVParam<bool> svCompressorEnable;
CompTypeType CompType;
CSVParam<unsigned int> svCompType;
ThresholdType Threshold;
CSVParam<float> svThreshold;
RatioType Ratio;
CSVParam<float> svRatio;
CompGainType CompGain;
CSVParam<float> svCompGain;
GlidekType Glidek;
CSVParam<int> svGlidek;
MoreType More;
CompressorThresholdMeterType CompressorThresholdMeter;
CSVParam<unsigned int> svCompressorThresholdMeter;
CompressorGainReductionMeterType CompressorGainReductionMeter;
CSVParam<float> svCompressorGainReductionMeter;

// The record is defined before its proxy, so the proxy is not constructed yet when this runs. It
// may be bound here but not read; the same holds for the constructors below.
CompressorEnableType::CompressorEnableType() : BoundMenuParam(svCompressorEnable) {}
CompTypeType::CompTypeType() : BoundMenuParam(svCompType) {}
ThresholdType::ThresholdType() : BoundMenuParam(svThreshold) {}
RatioType::RatioType() : BoundMenuParam(svRatio) {}
CompGainType::CompGainType() : BoundMenuParam(svCompGain) {}
GlidekType::GlidekType() : BoundMenuParam(svGlidek) {}
CompressorThresholdMeterType::CompressorThresholdMeterType() : BoundMenuParam(svCompressorThresholdMeter) {}
CompressorGainReductionMeterType::CompressorGainReductionMeterType() : BoundMenuParam(svCompressorGainReductionMeter)
{
}

// Each address is converted to its CCompMenuParam<T> base before it becomes void*, because
// CompRecordAt casts back to exactly that type. Storing the derived pointer directly would make
// that cast invalid.
void* MenuCompOffParamList[5] = {
    static_cast<CCompMenuParam<bool>*>(&CompressorEnable), static_cast<CCompMenuParam<float>*>(&Threshold),
    static_cast<CCompMenuParam<float>*>(&Ratio),           static_cast<CCompMenuParam<float>*>(&CompGain),
    static_cast<CCompMenuParam<int>*>(&Glidek),
};
// Row 1 holds an int here but a float in the five-row lists, so CompEditor must choose its rules
// by type before it casts. The enable record is the same object in the three lists, so a change of
// type keeps the switch's state.
void* MenuCompVarnelParamList[2] = {
    static_cast<CCompMenuParam<bool>*>(&CompressorEnable),
    static_cast<CCompMenuParam<int>*>(&More),
};
void* MenuCompToskraParamList[5] = {
    static_cast<CCompMenuParam<bool>*>(&CompressorEnable), static_cast<CCompMenuParam<float>*>(&Threshold),
    static_cast<CCompMenuParam<float>*>(&Ratio),           static_cast<CCompMenuParam<float>*>(&CompGain),
    static_cast<CCompMenuParam<int>*>(&Glidek),
};

// The count becomes the number of rows on the page and must match the array's length.
CompParamList MenuCompOff{MenuCompOffParamList, 5};
CompParamList MenuCompVarnel{MenuCompVarnelParamList, 2};
CompParamList MenuCompToskra{MenuCompToskraParamList, 5};

// The position is the model's compressor type: type 1 finds the two-row list, types 0 and 2 the
// five-row ones.
void* MenuCompMainParamList[kMenuCompListCount] = {&MenuCompOff, &MenuCompVarnel, &MenuCompToskra};
