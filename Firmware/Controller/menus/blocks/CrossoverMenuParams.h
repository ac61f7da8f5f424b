#ifndef CONTROLLER_MENUS_BLOCKS_CROSSOVERMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_CROSSOVERMENUPARAMS_H

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/framework/CSVParam.h"

// The crossover menu's settings: for the mono sub and bands 3, 2 and 1 of
// the model's "Preset"/"Crossover" block, the high-pass corner and filter
// type, the gain, the low-pass corner and filter type and the polarity (24
// model values), and the controller's own CrossoverMenuConfig, which picks
// the menu tree for the chain's crossover layout.

// The model's filter-type and polarity indices; their texts come from the
// model. A band page reads every band's rows through one record type per
// kind, so the per-band names share the two index types.
enum eCrossoverFilterType : int {};
enum eCrossoverPolarity : int {};
using eSubHighPassType = eCrossoverFilterType;
using eSubLowPassType = eCrossoverFilterType;
using eSubPolarity = eCrossoverPolarity;
using eBand3HighPassType = eCrossoverFilterType;
using eBand3LowPassType = eCrossoverFilterType;
using eBand3Polarity = eCrossoverPolarity;
using eBand2HighPassType = eCrossoverFilterType;
using eBand2LowPassType = eCrossoverFilterType;
using eBand2Polarity = eCrossoverPolarity;
using eBand1HighPassType = eCrossoverFilterType;
using eBand1LowPassType = eCrossoverFilterType;
using eBand1Polarity = eCrossoverPolarity;

// 0 high, mid and low (band 3); 1 high, mid and mono sub; 2 high and low
// (band 2); 3 high and mono sub; 4 the high band alone.
enum eCrossoverMenuConfig : int {};

// The records a band page works on, by their shared bases: frequencies and
// gain travel as Float32, filter types and polarity as Long.
using CrossoverFloatRecord = BoundMenuParam<CCrossoverMenuParam<float>, float, float>;
using CrossoverTypeRecord = BoundMenuParam<CCrossoverMenuParam<eCrossoverFilterType>, unsigned int, int>;
using CrossoverPolarityRecord = BoundMenuParam<CCrossoverMenuParam<eCrossoverPolarity>, unsigned int, int>;

class SubHighPassFreqType : public CrossoverFloatRecord {
public:
    SubHighPassFreqType();
};
class SubHighPassTypeType : public CrossoverTypeRecord {
public:
    SubHighPassTypeType();
};
class SubGainType : public CrossoverFloatRecord {
public:
    SubGainType();
};
class SubLowPassFreqType : public CrossoverFloatRecord {
public:
    SubLowPassFreqType();
};
class SubLowPassTypeType : public CrossoverTypeRecord {
public:
    SubLowPassTypeType();
};
class SubPolarityType : public CrossoverPolarityRecord {
public:
    SubPolarityType();
};
class Band3HighPassFreqType : public CrossoverFloatRecord {
public:
    Band3HighPassFreqType();
};
class Band3HighPassTypeType : public CrossoverTypeRecord {
public:
    Band3HighPassTypeType();
};
class Band3GainType : public CrossoverFloatRecord {
public:
    Band3GainType();
};
class Band3LowPassFreqType : public CrossoverFloatRecord {
public:
    Band3LowPassFreqType();
};
class Band3LowPassTypeType : public CrossoverTypeRecord {
public:
    Band3LowPassTypeType();
};
class Band3PolarityType : public CrossoverPolarityRecord {
public:
    Band3PolarityType();
};
class Band2HighPassFreqType : public CrossoverFloatRecord {
public:
    Band2HighPassFreqType();
};
class Band2HighPassTypeType : public CrossoverTypeRecord {
public:
    Band2HighPassTypeType();
};
class Band2GainType : public CrossoverFloatRecord {
public:
    Band2GainType();
};
class Band2LowPassFreqType : public CrossoverFloatRecord {
public:
    Band2LowPassFreqType();
};
class Band2LowPassTypeType : public CrossoverTypeRecord {
public:
    Band2LowPassTypeType();
};
class Band2PolarityType : public CrossoverPolarityRecord {
public:
    Band2PolarityType();
};
class Band1HighPassFreqType : public CrossoverFloatRecord {
public:
    Band1HighPassFreqType();
};
class Band1HighPassTypeType : public CrossoverTypeRecord {
public:
    Band1HighPassTypeType();
};
class Band1GainType : public CrossoverFloatRecord {
public:
    Band1GainType();
};
class Band1LowPassFreqType : public CrossoverFloatRecord {
public:
    Band1LowPassFreqType();
};
class Band1LowPassTypeType : public CrossoverTypeRecord {
public:
    Band1LowPassTypeType();
};
class Band1PolarityType : public CrossoverPolarityRecord {
public:
    Band1PolarityType();
};

class CrossoverMenuConfigType : public CCrossoverMenuParam<eCrossoverMenuConfig> {};

extern SubHighPassFreqType SubHighPassFreq;
extern CSVParam<float> svSubHighPassFreq;
extern SubHighPassTypeType SubHighPassType;
extern CSVParam<unsigned int> svSubHighPassType;
extern SubGainType SubGain;
extern CSVParam<float> svSubGain;
extern SubLowPassFreqType SubLowPassFreq;
extern CSVParam<float> svSubLowPassFreq;
extern SubLowPassTypeType SubLowPassType;
extern CSVParam<unsigned int> svSubLowPassType;
extern SubPolarityType SubPolarity;
extern CSVParam<unsigned int> svSubPolarity;
extern Band3HighPassFreqType Band3HighPassFreq;
extern CSVParam<float> svBand3HighPassFreq;
extern Band3HighPassTypeType Band3HighPassType;
extern CSVParam<unsigned int> svBand3HighPassType;
extern Band3GainType Band3Gain;
extern CSVParam<float> svBand3Gain;
extern Band3LowPassFreqType Band3LowPassFreq;
extern CSVParam<float> svBand3LowPassFreq;
extern Band3LowPassTypeType Band3LowPassType;
extern CSVParam<unsigned int> svBand3LowPassType;
extern Band3PolarityType Band3Polarity;
extern CSVParam<unsigned int> svBand3Polarity;
extern Band2HighPassFreqType Band2HighPassFreq;
extern CSVParam<float> svBand2HighPassFreq;
extern Band2HighPassTypeType Band2HighPassType;
extern CSVParam<unsigned int> svBand2HighPassType;
extern Band2GainType Band2Gain;
extern CSVParam<float> svBand2Gain;
extern Band2LowPassFreqType Band2LowPassFreq;
extern CSVParam<float> svBand2LowPassFreq;
extern Band2LowPassTypeType Band2LowPassType;
extern CSVParam<unsigned int> svBand2LowPassType;
extern Band2PolarityType Band2Polarity;
extern CSVParam<unsigned int> svBand2Polarity;
extern Band1HighPassFreqType Band1HighPassFreq;
extern CSVParam<float> svBand1HighPassFreq;
extern Band1HighPassTypeType Band1HighPassType;
extern CSVParam<unsigned int> svBand1HighPassType;
extern Band1GainType Band1Gain;
extern CSVParam<float> svBand1Gain;
extern Band1LowPassFreqType Band1LowPassFreq;
extern CSVParam<float> svBand1LowPassFreq;
extern Band1LowPassTypeType Band1LowPassType;
extern CSVParam<unsigned int> svBand1LowPassType;
extern Band1PolarityType Band1Polarity;
extern CSVParam<unsigned int> svBand1Polarity;
extern CrossoverMenuConfigType CrossoverMenuConfig;

// A band page's rows, in this order: high-pass frequency, high-pass type,
// gain, low-pass frequency, low-pass type, polarity. Frequencies and gain
// are listed as CCrossoverMenuParam<float>, the types as
// CCrossoverMenuParam<eCrossoverFilterType>, the polarity as
// CCrossoverMenuParam<eCrossoverPolarity>.
constexpr unsigned int kCrossoverRows = 6;
extern void* MenuMonoSubParamList[kCrossoverRows];
extern void* MenuLowBand3ParamList[kCrossoverRows];
extern void* MenuLowBand2ParamList[kCrossoverRows];
extern void* MenuMidBandParamList[kCrossoverRows];
extern void* MenuHighBandParamList[kCrossoverRows];

// One section of the model's crossover and the six records of it, in row
// order.
struct CrossoverSection {
    const char* prefix; // of its state variables ("MonoSub_", "Band_1_")
    CrossoverFloatRecord* highPassFreq;
    CrossoverTypeRecord* highPassType;
    CrossoverFloatRecord* gain;
    CrossoverFloatRecord* lowPassFreq;
    CrossoverTypeRecord* lowPassType;
    CrossoverPolarityRecord* polarity;
};

constexpr unsigned int kCrossoverSectionCount = 4;
// Sub, Band3, Band2, Band1: the order of filling, binding and entry.
extern const CrossoverSection kCrossoverSections[kCrossoverSectionCount];
enum CrossoverSectionIndex : unsigned int { kSubSection = 0, kBand3Section, kBand2Section, kBand1Section };

#endif
