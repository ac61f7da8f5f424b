/*
 * Defines the storage behind the crossover pages: a record for each setting, a proxy for each
 * model value, and the tables that group them. Each record's constructor ties it to one proxy for
 * life. The five void* lists give the band pages their rows, while kCrossoverSections gives the
 * menu typed access to the same records for filling, binding and entry. Because lists and sections
 * point at shared globals, a value copied in through a section is what a page finds through its
 * list.
 */
#include "menus/blocks/CrossoverMenuParams.h"

// Section by section (Sub, Band3, Band2, Band1): each record, then its
// proxy; the local configuration last.
SubHighPassFreqType SubHighPassFreq;
// Objects in one file are constructed in order of definition, so this proxy is constructed after
// the record that refers to it. The record's constructor may therefore keep the reference but must
// not use the proxy yet.
CSVParam<float> svSubHighPassFreq;
SubHighPassTypeType SubHighPassType;
// Types and polarity travel as unsigned int, while their records hold the enum types; the
// frequencies and gain are float on both sides.
CSVParam<unsigned int> svSubHighPassType;
SubGainType SubGain;
CSVParam<float> svSubGain;
SubLowPassFreqType SubLowPassFreq;
CSVParam<float> svSubLowPassFreq;
SubLowPassTypeType SubLowPassType;
CSVParam<unsigned int> svSubLowPassType;
SubPolarityType SubPolarity;
CSVParam<unsigned int> svSubPolarity;
// Band 3 is the low band of the three-band layout; the other layouts have no page for it, yet its
// values are still bound and copied.
Band3HighPassFreqType Band3HighPassFreq;
CSVParam<float> svBand3HighPassFreq;
Band3HighPassTypeType Band3HighPassType;
CSVParam<unsigned int> svBand3HighPassType;
Band3GainType Band3Gain;
CSVParam<float> svBand3Gain;
Band3LowPassFreqType Band3LowPassFreq;
CSVParam<float> svBand3LowPassFreq;
Band3LowPassTypeType Band3LowPassType;
CSVParam<unsigned int> svBand3LowPassType;
Band3PolarityType Band3Polarity;
CSVParam<unsigned int> svBand3Polarity;
// Band 2 has one set of records behind two lists, MenuLowBand2ParamList and MenuMidBandParamList.
Band2HighPassFreqType Band2HighPassFreq;
CSVParam<float> svBand2HighPassFreq;
Band2HighPassTypeType Band2HighPassType;
CSVParam<unsigned int> svBand2HighPassType;
Band2GainType Band2Gain;
CSVParam<float> svBand2Gain;
Band2LowPassFreqType Band2LowPassFreq;
CSVParam<float> svBand2LowPassFreq;
Band2LowPassTypeType Band2LowPassType;
CSVParam<unsigned int> svBand2LowPassType;
Band2PolarityType Band2Polarity;
CSVParam<unsigned int> svBand2Polarity;
// Band 1 is the high band, which has a page in every layout.
Band1HighPassFreqType Band1HighPassFreq;
CSVParam<float> svBand1HighPassFreq;
Band1HighPassTypeType Band1HighPassType;
CSVParam<unsigned int> svBand1HighPassType;
Band1GainType Band1Gain;
CSVParam<float> svBand1Gain;
Band1LowPassFreqType Band1LowPassFreq;
CSVParam<float> svBand1LowPassFreq;
Band1LowPassTypeType Band1LowPassType;
CSVParam<unsigned int> svBand1LowPassType;
Band1PolarityType Band1Polarity;
CSVParam<unsigned int> svBand1Polarity;
// Has no proxy, unlike the 24 records above: the layout is the controller's own value and is not
// read from the model.
CrossoverMenuConfigType CrossoverMenuConfig;

// The constructors are defined here and not in the classes because the header declares the proxies
// only after them. Each must name its own proxy: two records of one kind accept each other's, so a
// mix-up would compile and edit the wrong setting.
SubHighPassFreqType::SubHighPassFreqType() : CrossoverFloatRecord(svSubHighPassFreq) {}
SubHighPassTypeType::SubHighPassTypeType() : CrossoverTypeRecord(svSubHighPassType) {}
SubGainType::SubGainType() : CrossoverFloatRecord(svSubGain) {}
SubLowPassFreqType::SubLowPassFreqType() : CrossoverFloatRecord(svSubLowPassFreq) {}
SubLowPassTypeType::SubLowPassTypeType() : CrossoverTypeRecord(svSubLowPassType) {}
SubPolarityType::SubPolarityType() : CrossoverPolarityRecord(svSubPolarity) {}
Band3HighPassFreqType::Band3HighPassFreqType() : CrossoverFloatRecord(svBand3HighPassFreq) {}
Band3HighPassTypeType::Band3HighPassTypeType() : CrossoverTypeRecord(svBand3HighPassType) {}
Band3GainType::Band3GainType() : CrossoverFloatRecord(svBand3Gain) {}
Band3LowPassFreqType::Band3LowPassFreqType() : CrossoverFloatRecord(svBand3LowPassFreq) {}
Band3LowPassTypeType::Band3LowPassTypeType() : CrossoverTypeRecord(svBand3LowPassType) {}
Band3PolarityType::Band3PolarityType() : CrossoverPolarityRecord(svBand3Polarity) {}
Band2HighPassFreqType::Band2HighPassFreqType() : CrossoverFloatRecord(svBand2HighPassFreq) {}
Band2HighPassTypeType::Band2HighPassTypeType() : CrossoverTypeRecord(svBand2HighPassType) {}
Band2GainType::Band2GainType() : CrossoverFloatRecord(svBand2Gain) {}
Band2LowPassFreqType::Band2LowPassFreqType() : CrossoverFloatRecord(svBand2LowPassFreq) {}
Band2LowPassTypeType::Band2LowPassTypeType() : CrossoverTypeRecord(svBand2LowPassType) {}
Band2PolarityType::Band2PolarityType() : CrossoverPolarityRecord(svBand2Polarity) {}
Band1HighPassFreqType::Band1HighPassFreqType() : CrossoverFloatRecord(svBand1HighPassFreq) {}
Band1HighPassTypeType::Band1HighPassTypeType() : CrossoverTypeRecord(svBand1HighPassType) {}
Band1GainType::Band1GainType() : CrossoverFloatRecord(svBand1Gain) {}
Band1LowPassFreqType::Band1LowPassFreqType() : CrossoverFloatRecord(svBand1LowPassFreq) {}
Band1LowPassTypeType::Band1LowPassTypeType() : CrossoverTypeRecord(svBand1LowPassType) {}
Band1PolarityType::Band1PolarityType() : CrossoverPolarityRecord(svBand1Polarity) {}

// A void* must be cast back to exactly the pointer type it was made from. The casts to the
// CCrossoverMenuParam base fix that type, so a page can read any band's list without knowing the
// record's own class; storing &SubHighPassFreq uncast could yield a wrong address. The row order
// is fixed too, as the row number alone tells a page which type to cast to.
void* MenuMonoSubParamList[kCrossoverRows] = {
    static_cast<CCrossoverMenuParam<float>*>(&SubHighPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&SubHighPassType),
    static_cast<CCrossoverMenuParam<float>*>(&SubGain),
    static_cast<CCrossoverMenuParam<float>*>(&SubLowPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&SubLowPassType),
    static_cast<CCrossoverMenuParam<eCrossoverPolarity>*>(&SubPolarity),
};
void* MenuLowBand3ParamList[kCrossoverRows] = {
    static_cast<CCrossoverMenuParam<float>*>(&Band3HighPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&Band3HighPassType),
    static_cast<CCrossoverMenuParam<float>*>(&Band3Gain),
    static_cast<CCrossoverMenuParam<float>*>(&Band3LowPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&Band3LowPassType),
    static_cast<CCrossoverMenuParam<eCrossoverPolarity>*>(&Band3Polarity),
};
// Holds the same pointers as the mid band's list below, so an edit made under one title shows
// under the other. A change to one list belongs in both.
void* MenuLowBand2ParamList[kCrossoverRows] = {
    static_cast<CCrossoverMenuParam<float>*>(&Band2HighPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&Band2HighPassType),
    static_cast<CCrossoverMenuParam<float>*>(&Band2Gain),
    static_cast<CCrossoverMenuParam<float>*>(&Band2LowPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&Band2LowPassType),
    static_cast<CCrossoverMenuParam<eCrossoverPolarity>*>(&Band2Polarity),
};
// The mid band of the three-band trees and the low band of the two-band
// tree are the same section.
void* MenuMidBandParamList[kCrossoverRows] = {
    static_cast<CCrossoverMenuParam<float>*>(&Band2HighPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&Band2HighPassType),
    static_cast<CCrossoverMenuParam<float>*>(&Band2Gain),
    static_cast<CCrossoverMenuParam<float>*>(&Band2LowPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&Band2LowPassType),
    static_cast<CCrossoverMenuParam<eCrossoverPolarity>*>(&Band2Polarity),
};
void* MenuHighBandParamList[kCrossoverRows] = {
    static_cast<CCrossoverMenuParam<float>*>(&Band1HighPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&Band1HighPassType),
    static_cast<CCrossoverMenuParam<float>*>(&Band1Gain),
    static_cast<CCrossoverMenuParam<float>*>(&Band1LowPassFreq),
    static_cast<CCrossoverMenuParam<eCrossoverFilterType>*>(&Band1LowPassType),
    static_cast<CCrossoverMenuParam<eCrossoverPolarity>*>(&Band1Polarity),
};

// Four entries serve five lists, as band 2 appears once and so is bound once. The position of an
// entry must agree with kCrossoverHandlers and kCrossoverCorners in CrossoverMenu.cpp and with
// CrossoverSectionIndex: index 2 is band 2 in all of them. The prefix must match the model's
// names, since reconfig builds the full names from it.
const CrossoverSection kCrossoverSections[kCrossoverSectionCount] = {
    {"MonoSub_", &SubHighPassFreq, &SubHighPassType, &SubGain, &SubLowPassFreq, &SubLowPassType, &SubPolarity},
    {"Band_3_", &Band3HighPassFreq, &Band3HighPassType, &Band3Gain, &Band3LowPassFreq, &Band3LowPassType,
     &Band3Polarity},
    {"Band_2_", &Band2HighPassFreq, &Band2HighPassType, &Band2Gain, &Band2LowPassFreq, &Band2LowPassType,
     &Band2Polarity},
    {"Band_1_", &Band1HighPassFreq, &Band1HighPassType, &Band1Gain, &Band1LowPassFreq, &Band1LowPassType,
     &Band1Polarity},
};
