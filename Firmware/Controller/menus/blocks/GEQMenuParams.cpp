#include "menus/blocks/GEQMenuParams.h"

const char* const kGeqBandNames[kGeqBands] = {
    "20 Hz",   "25 Hz",   "31.5 Hz",  "40 Hz",    "50 Hz",    "63 Hz",    "80 Hz",    "100 Hz",
    "125 Hz",  "160 Hz",  "200 Hz",   "250 Hz",   "315 Hz",   "400 Hz",   "500 Hz",   "630 Hz",
    "800 Hz",  "1.0 kHz", "1.25 kHz", "1.6 kHz",  "2.0 kHz",  "2.5 kHz",  "3.15 kHz", "4.0 kHz",
    "5.0 kHz", "6.3 kHz", "8.0 kHz",  "10.0 kHz", "12.5 kHz", "16.0 kHz", "20.0 kHz",
};

// Side by side (Stereo, Left, Right): each record, then its proxies.
StereoEqEnableType StereoEqEnable;
CSVParam<bool> svStereoEqEnable;
StereoQuickCurveType StereoQuickCurve;
CSVParam<unsigned int> svStereoQuickCurve;
StereoGainArrayType StereoGainArray;
GeqGainProxies svStereoGainArray;
LeftEqEnableType LeftEqEnable;
CSVParam<bool> svLeftEqEnable;
LeftQuickCurveType LeftQuickCurve;
CSVParam<unsigned int> svLeftQuickCurve;
LeftGainArrayType LeftGainArray;
GeqGainProxies svLeftGainArray;
RightEqEnableType RightEqEnable;
CSVParam<bool> svRightEqEnable;
RightQuickCurveType RightQuickCurve;
CSVParam<unsigned int> svRightQuickCurve;
RightGainArrayType RightGainArray;
GeqGainProxies svRightGainArray;
EqMenuConfigType EqMenuConfig;

StereoEqEnableType::StereoEqEnableType() : GeqEnableRecord(svStereoEqEnable) {}
LeftEqEnableType::LeftEqEnableType() : GeqEnableRecord(svLeftEqEnable) {}
RightEqEnableType::RightEqEnableType() : GeqEnableRecord(svRightEqEnable) {}
StereoQuickCurveType::StereoQuickCurveType() : GeqQuickCurveRecord(svStereoQuickCurve) {}
LeftQuickCurveType::LeftQuickCurveType() : GeqQuickCurveRecord(svLeftQuickCurve) {}
RightQuickCurveType::RightQuickCurveType() : GeqQuickCurveRecord(svRightQuickCurve) {}
StereoGainArrayType::StereoGainArrayType() : GeqGainArrayRecord(svStereoGainArray) {}
LeftGainArrayType::LeftGainArrayType() : GeqGainArrayRecord(svLeftGainArray) {}
RightGainArrayType::RightGainArrayType() : GeqGainArrayRecord(svRightGainArray) {}

void* StereoMenuGEQParamList[kGeqParamListSize] = {
    static_cast<CGEQMenuParam<bool>*>(&StereoEqEnable),
    static_cast<CGEQMenuParam<eStereoQuickCurve>*>(&StereoQuickCurve),
    static_cast<CGEQMenuParamArray<float, kGeqBands>*>(&StereoGainArray),
};
void* LeftMenuGEQParamList[kGeqParamListSize] = {
    static_cast<CGEQMenuParam<bool>*>(&LeftEqEnable),
    static_cast<CGEQMenuParam<eLeftQuickCurve>*>(&LeftQuickCurve),
    static_cast<CGEQMenuParamArray<float, kGeqBands>*>(&LeftGainArray),
};
void* RightMenuGEQParamList[kGeqParamListSize] = {
    static_cast<CGEQMenuParam<bool>*>(&RightEqEnable),
    static_cast<CGEQMenuParam<eRightQuickCurve>*>(&RightQuickCurve),
    static_cast<CGEQMenuParamArray<float, kGeqBands>*>(&RightGainArray),
};

const GeqSide kGeqSides[kGeqSideCount] = {
    {"StereoGEQ", GEQ_STEREO, "STEREO", "STEREO GEQ MENU", &StereoEqEnable, &StereoQuickCurve, &StereoGainArray,
     StereoMenuGEQParamList},
    {"LeftGEQ", GEQ_LEFT, "LEFT", "LEFT GEQ MENU", &LeftEqEnable, &LeftQuickCurve, &LeftGainArray,
     LeftMenuGEQParamList},
    {"RightGEQ", GEQ_RIGHT, "RIGHT", "RIGHT GEQ MENU", &RightEqEnable, &RightQuickCurve, &RightGainArray,
     RightMenuGEQParamList},
};
