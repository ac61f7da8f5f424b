#include "menus/blocks/FenrixMenuParams.h"

namespace {

const char* const kClearModeTexts[] = {"NONE", "LIVE ONLY", "ALL"};
const char* const kFenrixTypeTexts[] = {"SPEECH", "MUSIC SPCH", "MUSIC"};

// Text number v of a fixed list; "" outside it.
template <std::size_t N> std::string FixedText(const char* const (&texts)[N], int v)
{
    return v >= 0 && static_cast<std::size_t>(v) < N ? std::string(texts[v]) : std::string();
}

} // namespace

// Each record, then its proxies: built in this order, destroyed in reverse.
FenrixEnableType FenrixEnable;
CSVParam<int> svFenrixEnable;
ClearModeType ClearMode;
FenrixClearType FenrixClear;
FenrixModeType FenrixMode;
CSVParam<unsigned int> svFenrixMode;
FenrixTypeType FenrixType;
CSVParam<unsigned int> svFenrixType;
FixedFiltersType FixedFilters;
CSVParam<int> svFixedFilters;
LiveLiftType LiveLift;
CSVParam<int> svLiveLift;
LiftAfterType LiftAfter;
CSVParam<int> svLiftAfter;
SelectedBandType SelectedBand;
FilterFreqArrayType FilterFreqArray;
FenrixFilterProxies svFilterFreqArray;
FilterQArrayType FilterQArray;
FenrixFilterProxies svFilterQArray;
FilterGainArrayType FilterGainArray;
FenrixFilterProxies svFilterGainArray;
FenrixClearAllType FenrixClearAll;
CSVParam<int> svFenrixClearAll;
FenrixClearLiveType FenrixClearLive;
CSVParam<int> svFenrixClearLive;

FenrixEnableType::FenrixEnableType() : FenrixIntRecord(svFenrixEnable) {}
FenrixModeType::FenrixModeType() : FenrixModeRecord(svFenrixMode) {}
FenrixTypeType::FenrixTypeType() : FenrixTypeRecord(svFenrixType) {}
FixedFiltersType::FixedFiltersType() : FenrixIntRecord(svFixedFilters) {}
LiveLiftType::LiveLiftType() : FenrixIntRecord(svLiveLift) {}
LiftAfterType::LiftAfterType() : FenrixIntRecord(svLiftAfter) {}
FilterFreqArrayType::FilterFreqArrayType() : FenrixFilterArrayRecord(svFilterFreqArray) {}
FilterQArrayType::FilterQArrayType() : FenrixFilterArrayRecord(svFilterQArray) {}
FilterGainArrayType::FilterGainArrayType() : FenrixFilterArrayRecord(svFilterGainArray) {}
FenrixClearAllType::FenrixClearAllType() : FenrixIntRecord(svFenrixClearAll) {}
FenrixClearLiveType::FenrixClearLiveType() : FenrixIntRecord(svFenrixClearLive) {}

std::string ClearModeType::Display(eClearMode v) { return FixedText(kClearModeTexts, static_cast<int>(v)); }

std::string FenrixTypeType::Display(eFenrixType v) { return FixedText(kFenrixTypeTexts, static_cast<int>(v)); }

void* MenuFenrixParamList[kFenrixRows] = {
    static_cast<CFenrixMenuParam<int>*>(&FenrixEnable),       static_cast<CFenrixMenuParam<eClearMode>*>(&ClearMode),
    static_cast<CFenrixMenuParam<int>*>(&FenrixClear),        static_cast<CFenrixMenuParam<eFenrixMode>*>(&FenrixMode),
    static_cast<CFenrixMenuParam<eFenrixType>*>(&FenrixType), static_cast<CFenrixMenuParam<int>*>(&FixedFilters),
    static_cast<CFenrixMenuParam<int>*>(&LiveLift),           static_cast<CFenrixMenuParam<int>*>(&LiftAfter),
    static_cast<CFenrixMenuParam<int>*>(&SelectedBand),
};

std::string FenrixBandName(unsigned int filter, const char* quantity)
{
    return "Band_" + std::to_string(filter + 1) + "_" + quantity;
}
