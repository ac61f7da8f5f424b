#include "menus/utility/UtilityParams.h"

#include <cmath>

#include "lcd/LcdDisplay.h"
#include "menus/framework/MenuParamArithmetic.h"
#include "menus/framework/NameGenerators.h"
#include "modes/BannerSwitch.h"

const int32_t timerValues[9] = {10000, 30000, 60000, 120000, 180000, 240000, 300000, 600000, 0};

CSVParam<int> svMuteLowL;
CSVParam<int> svMuteLowR;
CSVParam<int> svMuteMidL;
CSVParam<int> svMuteMidR;
CSVParam<int> svMuteHighL;
CSVParam<int> svMuteHighR;

HomeViewType HomeView;
LcdContrastType LcdContrast;
HomeTimeOutType HomeTimeOut;
SalesBannerType SalesBannerSetting;
PresetPowerupType PresetPowerup;
MutesPowerupType MutesPowerup;
MuteLowLType MuteLowL;
MuteLowRType MuteLowR;
MuteMidLType MuteMidL;
MuteMidRType MuteMidR;
MuteHighLType MuteHighL;
MuteHighRType MuteHighR;

MuteLowLType::MuteLowLType() : OutputMuteType(svMuteLowL) {}
MuteLowRType::MuteLowRType() : OutputMuteType(svMuteLowR) {}
MuteMidLType::MuteMidLType() : OutputMuteType(svMuteMidL) {}
MuteMidRType::MuteMidRType() : OutputMuteType(svMuteMidR) {}
MuteHighLType::MuteHighLType() : OutputMuteType(svMuteHighL) {}
MuteHighRType::MuteHighRType() : OutputMuteType(svMuteHighR) {}

const OutputMuteEntry outputMutes[6] = {
    {&MuteLowL, "LowLeftOutputMute"},   {&MuteLowR, "LowRightOutputMute"},
    {&MuteMidL, "MidLeftOutputMute"},   {&MuteMidR, "MidRightOutputMute"},
    {&MuteHighL, "HighLeftOutputMute"}, {&MuteHighR, "HighRightOutputMute"},
};

namespace {

template <class P, class T>
void setFields(P& p, T value, T max, T min, T step, const char* label, const char* format)
{
    p.value = value;
    p.defaultValue = value;
    p.max = max;
    p.min = min;
    p.step = step;
    p.label = label;
    p.format = format;
}

} // namespace

void InitializeUtilityParams()
{
    setFields(HomeView, HomeViewMeters, HomeViewNetwork, HomeViewMeters, static_cast<eHomeView>(1), "HomeView",
              "%d%%");
    setFields(LcdContrast, 50, 100, 0, 1, "LCD Contrast", "%d%%");
    setFields(HomeTimeOut, 2, 8, 0, 1, "Home Screen Timeout", "%d");
    setFields(SalesBannerSetting, 0, 1, 0, 1, "Sales Banner", "%d");
    setFields(PresetPowerup, 0, 1, 0, 1, "Preset Options", "%d");
    setFields(MutesPowerup, 0, 1, 0, 1, "Mute Options", "%d");
    static const char* const muteLabels[6] = {"MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL",
                                              "MuteHighR"};
    for (int i = 0; i < 6; ++i)
        setFields(*outputMutes[i].param, 1, 1, 0, 1, muteLabels[i], "%d");
}

unsigned char LcdContrastType::CommandValue(int v, int max)
{
    // A maximum of 0 (the fields before the utility menu's initialize)
    // would divide by zero: the contrast then stays at its lowest command.
    if (max <= 0)
        return 20;
    const int n = std::max(0, std::min(v, max));
    const float scaled = static_cast<float>(n) / static_cast<float>(max) * 18.0f + 20.0f;
    return static_cast<unsigned char>(std::trunc(scaled));
}

void LcdContrastType::Update(int v) { LcdDisplay::getInstance().SetLcdContrast(CommandValue(v, max)); }

std::string HomeTimeOutType::Display(int v)
{
    static const char* const texts[9] = {"10s", "30s", "1min", "2min", "3min", "4min", "5min", "10min", "DISABLED"};
    if (v < 0 || v > 8)
        return "Error";
    return texts[v];
}

void SalesBannerType::SetValue(int v, Junctra::SV_ASPECT_TYPE)
{
    value = MenuParamArithmetic::clamped(v, min, max);
    SwitchSalesBanner(v != 0, true);
}

void SalesBannerType::Update(int v) { SwitchSalesBanner(v != 0, false); }

std::string SalesBannerType::Display(int v) { return StaticOffOnGenerator(v != 0); }

std::string PresetPowerupType::Display(int v)
{
    return StaticPresetPowerupTypeGenerator(static_cast<unsigned int>(v));
}

std::string MutesPowerupType::Display(int v) { return StaticMutesPowerupTypeGenerator(static_cast<unsigned int>(v)); }

std::string LcdContrastGenerator(std::string prefix) { return prefix + LcdContrast.Display(LcdContrast.value); }
std::string HomeTimeOutGenerator(std::string prefix) { return prefix + HomeTimeOut.Display(); }
std::string SalesBannerGenerator(std::string prefix) { return prefix + SalesBannerSetting.Display(); }
std::string MutesPowerupGenerator(std::string prefix) { return prefix + MutesPowerup.Display(); }
