#ifndef CONTROLLER_MENUS_BLOCKS_GEQMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_GEQMENUPARAMS_H

#include <array>

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/blocks/BoundMenuParamArray.h"
#include "menus/framework/CSVParam.h"

// The graphic EQ menu's settings. The chain holds one stereo GEQ block
// ("Preset"/"StereoGEQ") or a left and a right one ("LeftGEQ", "RightGEQ");
// each side has a switch ("GraphicEQ"), a quick curve ("QuickCurve") and 31
// band gains (one state variable per band, named by its centre frequency).
// All nine side records are the model's; EqMenuConfig (stereo or dual mono)
// is the controller's own and picks the menu's shape.

// The block of a change report.
enum GEQ_CHANNELS : unsigned int { GEQ_LEFT = 0, GEQ_RIGHT = 1, GEQ_STEREO = 2 };

// The model's quick-curve index; its texts come from the model. The three
// sides share one index type, so the band page reads any side's list
// through one record type.
enum eStereoQuickCurve : int {};
using eLeftQuickCurve = eStereoQuickCurve;
using eRightQuickCurve = eStereoQuickCurve;

// 0 a stereo GEQ, 1 dual mono.
enum eEqMenuConfig : int {};

constexpr unsigned int kGeqBands = 31;

// The bands' names, low to high: each band's label and the name of its
// state variable ("31.5 Hz", "1.0 kHz": spaces and dots included).
extern const char* const kGeqBandNames[kGeqBands];

// The records a side's page works on, by their shared bases.
using GeqEnableRecord = BoundMenuParam<CGEQMenuParam<bool>, bool, int>;
using GeqQuickCurveRecord = BoundMenuParam<CGEQMenuParam<eStereoQuickCurve>, unsigned int, int>;
using GeqGainArrayRecord = BoundMenuParamArray<CGEQMenuParamArray<float, kGeqBands>, float, float>;
using GeqGainProxies = std::array<CSVParam<float>, kGeqBands>;

class StereoEqEnableType : public GeqEnableRecord {
public:
    StereoEqEnableType();
};
class LeftEqEnableType : public GeqEnableRecord {
public:
    LeftEqEnableType();
};
class RightEqEnableType : public GeqEnableRecord {
public:
    RightEqEnableType();
};

class StereoQuickCurveType : public GeqQuickCurveRecord {
public:
    StereoQuickCurveType();
};
class LeftQuickCurveType : public GeqQuickCurveRecord {
public:
    LeftQuickCurveType();
};
class RightQuickCurveType : public GeqQuickCurveRecord {
public:
    RightQuickCurveType();
};

class StereoGainArrayType : public GeqGainArrayRecord {
public:
    StereoGainArrayType();
};
class LeftGainArrayType : public GeqGainArrayRecord {
public:
    LeftGainArrayType();
};
class RightGainArrayType : public GeqGainArrayRecord {
public:
    RightGainArrayType();
};

class EqMenuConfigType : public CGEQMenuParam<eEqMenuConfig> {};

extern StereoEqEnableType StereoEqEnable;
extern CSVParam<bool> svStereoEqEnable;
extern StereoQuickCurveType StereoQuickCurve;
extern CSVParam<unsigned int> svStereoQuickCurve;
extern StereoGainArrayType StereoGainArray;
extern GeqGainProxies svStereoGainArray;
extern LeftEqEnableType LeftEqEnable;
extern CSVParam<bool> svLeftEqEnable;
extern LeftQuickCurveType LeftQuickCurve;
extern CSVParam<unsigned int> svLeftQuickCurve;
extern LeftGainArrayType LeftGainArray;
extern GeqGainProxies svLeftGainArray;
extern RightEqEnableType RightEqEnable;
extern CSVParam<bool> svRightEqEnable;
extern RightQuickCurveType RightQuickCurve;
extern CSVParam<unsigned int> svRightQuickCurve;
extern RightGainArrayType RightGainArray;
extern GeqGainProxies svRightGainArray;
extern EqMenuConfigType EqMenuConfig;

// A side's page list: the switch as CGEQMenuParam<bool>, the quick curve as
// CGEQMenuParam<eStereoQuickCurve>, the bands as
// CGEQMenuParamArray<float, 31>, in this order.
constexpr unsigned int kGeqParamListSize = 3;
extern void* StereoMenuGEQParamList[kGeqParamListSize];
extern void* LeftMenuGEQParamList[kGeqParamListSize];
extern void* RightMenuGEQParamList[kGeqParamListSize];

// One GEQ block of the chain and everything the menu keeps of it.
struct GeqSide {
    const char* object;
    GEQ_CHANNELS channel;
    const char* title;    // of its page's tab
    const char* itemText; // of its menu item
    GeqEnableRecord* enable;
    GeqQuickCurveRecord* quickCurve;
    GeqGainArrayRecord* gains;
    void** list;
};

constexpr unsigned int kGeqSideCount = 3;
// Stereo, Left, Right: the order of binding, filling and entry.
extern const GeqSide kGeqSides[kGeqSideCount];

#endif
