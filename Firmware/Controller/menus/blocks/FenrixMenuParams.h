#ifndef CONTROLLER_MENUS_BLOCKS_FENRIXMENUPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_FENRIXMENUPARAMS_H

#include <array>
#include <string>

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "menus/blocks/BoundMenuParamArray.h"
#include "menus/framework/CSVParam.h"

// The feedback suppressor's settings ("Preset"/"Fenrix"): nine rows of its
// page, the twelve filters' frequency, Q and gain, and the two clear
// commands. Clear mode, the clear row and the selected filter are the
// controller's own; everything else is the model's.

// Which filters the page's clear empties.
enum eClearMode : int { CLEAR_NONE = 0, CLEAR_LIVE_ONLY = 1, CLEAR_ALL = 2 };
// The suppressor's filter mode; its texts come from the model.
enum eFenrixMode : int {};
// The programme content the suppressor is tuned for.
enum eFenrixType : int { FENRIX_SPEECH = 0, FENRIX_MUSIC_SPEECH = 1, FENRIX_MUSIC = 2 };

constexpr unsigned int kFenrixFilters = 12;

using FenrixIntRecord = BoundMenuParam<CFenrixMenuParam<int>, int, int>;
using FenrixModeRecord = BoundMenuParam<CFenrixMenuParam<eFenrixMode>, unsigned int, int>;
using FenrixTypeRecord = BoundMenuParam<CFenrixMenuParam<eFenrixType>, unsigned int, int>;
using FenrixFilterArrayRecord = BoundMenuParamArray<CFenrixMenuParamArray<float, kFenrixFilters>, float, float>;
using FenrixFilterProxies = std::array<CSVParam<float>, kFenrixFilters>;

class FenrixEnableType : public FenrixIntRecord {
public:
    FenrixEnableType();
};
// Shows its own words, not a number: "NONE", "LIVE ONLY", "ALL".
class ClearModeType : public CFenrixMenuParam<eClearMode> {
public:
    std::string Display(eClearMode v) override;
    std::string Display() override { return Display(GetValue()); }
};
class FenrixClearType : public CFenrixMenuParam<int> {};
class FenrixModeType : public FenrixModeRecord {
public:
    FenrixModeType();
};
// Shows its own words for the value the page holds ("SPEECH", "MUSIC
// SPCH", "MUSIC"), not the model's texts.
class FenrixTypeType : public FenrixTypeRecord {
public:
    FenrixTypeType();
    std::string Display(eFenrixType v) override;
    std::string Display() override { return Display(value); }
};
class FixedFiltersType : public FenrixIntRecord {
public:
    FixedFiltersType();
};
class LiveLiftType : public FenrixIntRecord {
public:
    LiveLiftType();
};
class LiftAfterType : public FenrixIntRecord {
public:
    LiftAfterType();
};
class SelectedBandType : public CFenrixMenuParam<int> {};
class FilterFreqArrayType : public FenrixFilterArrayRecord {
public:
    FilterFreqArrayType();
};
class FilterQArrayType : public FenrixFilterArrayRecord {
public:
    FilterQArrayType();
};
class FilterGainArrayType : public FenrixFilterArrayRecord {
public:
    FilterGainArrayType();
};
class FenrixClearAllType : public FenrixIntRecord {
public:
    FenrixClearAllType();
};
class FenrixClearLiveType : public FenrixIntRecord {
public:
    FenrixClearLiveType();
};

extern FenrixEnableType FenrixEnable;
extern CSVParam<int> svFenrixEnable;
extern ClearModeType ClearMode;
extern FenrixClearType FenrixClear;
extern FenrixModeType FenrixMode;
extern CSVParam<unsigned int> svFenrixMode;
extern FenrixTypeType FenrixType;
extern CSVParam<unsigned int> svFenrixType;
extern FixedFiltersType FixedFilters;
extern CSVParam<int> svFixedFilters;
extern LiveLiftType LiveLift;
extern CSVParam<int> svLiveLift;
extern LiftAfterType LiftAfter;
extern CSVParam<int> svLiftAfter;
extern SelectedBandType SelectedBand;
extern FilterFreqArrayType FilterFreqArray;
extern FenrixFilterProxies svFilterFreqArray;
extern FilterQArrayType FilterQArray;
extern FenrixFilterProxies svFilterQArray;
extern FilterGainArrayType FilterGainArray;
extern FenrixFilterProxies svFilterGainArray;
extern FenrixClearAllType FenrixClearAll;
extern CSVParam<int> svFenrixClearAll;
extern FenrixClearLiveType FenrixClearLive;
extern CSVParam<int> svFenrixClearLive;

// The page's rows, in order: FenrixEnable, ClearMode, FenrixClear,
// FenrixMode, FenrixType, FixedFilters, LiveLift, LiftAfter, SelectedBand,
// each as its record base (CFenrixMenuParam<int>, <eClearMode>,
// <eFenrixMode>, <eFenrixType>).
constexpr unsigned int kFenrixRows = 9;
extern void* MenuFenrixParamList[kFenrixRows];

// The state-variable name of filter i's frequency, Q or gain ("Band_1_Q"
// for i 0): filters count from 1 in the model, from 0 here.
std::string FenrixBandName(unsigned int filter, const char* quantity);

#endif
