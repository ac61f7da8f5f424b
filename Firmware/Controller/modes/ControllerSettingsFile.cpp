// The main mode's settings file: read once the first configuration has set
// the parameters' ranges, rewritten whole on every change of a preference.
#include "modes/ControllerSettingsFile.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <algorithm>
#include <optional>

#include "menus/blocks/RtaGraphParams.h"
#include "menus/framework/MenuParamArithmetic.h"
#include "menus/utility/UtilityParams.h"
#include "modes/BannerSwitch.h"
#include "modes/GetValueOrDefault.h"
#include "modes/MainMode.h"
#include "modes/SettingsXml.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"

namespace {

template <class P>
void loadClamped(P& param, const ticpp::Element& root, const char* name)
{
    const auto stored = GetValueOrDefault<unsigned int>(root, name, static_cast<unsigned int>(param.defaultValue));
    // Stored numbers above the int range stay at the maximum instead of
    // wrapping negative.
    const long long wide = static_cast<long long>(stored);
    const long long limited = std::min<long long>(wide, static_cast<long long>(param.max));
    param.value = MenuParamArithmetic::clamped(static_cast<decltype(param.value)>(limited), param.min, param.max);
}

void applyContrast() { LcdContrast.Update(LcdContrast.value); }

} // namespace

bool MainMode::ProductGetInfo()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    const SettingsFile file(kControllerSettingsFile);
    if (file.status() != SettingsFile::Status::Loaded)
        return false;
    const ticpp::Element& root = *file.root();
    const auto homeView = GetValueOrDefault<unsigned int>(root, "HomeView", static_cast<unsigned int>(HomeView.defaultValue));
    HomeView.value = static_cast<eHomeView>(
        MenuParamArithmetic::clamped(static_cast<long long>(homeView), static_cast<long long>(HomeView.min),
                                     static_cast<long long>(HomeView.max)));
    loadClamped(LcdContrast, root, "LcdContrast");
    applyContrast();
    loadClamped(HomeTimeOut, root, "HomeTimeOut");
    // Not clamped: any number but 0 switches the banner on.
    const auto banner = GetValueOrDefault<unsigned int>(root, "SalesBanner", static_cast<unsigned int>(SalesBannerSetting.defaultValue));
    SalesBannerSetting.value = static_cast<int>(std::min<unsigned int>(banner, 0x7fffffffu));
    SalesBannerSetting.Update(SalesBannerSetting.value);
    loadClamped(PresetPowerup, root, "PresetPowerup");
    loadClamped(MutesPowerup, root, "MutesPowerup");
    const bool muteAll = MutesPowerup.value != 0 || getForceMute() != 0;
    for (const OutputMuteEntry& mute : outputMutes) {
        const char* name = mute.param->label.c_str();
        const auto stored = GetValueOrDefault<unsigned int>(root, name, static_cast<unsigned int>(mute.param->defaultValue));
        const int v = muteAll ? 1 : static_cast<int>(std::min<unsigned int>(stored, 0x7fffffffu));
        mute.param->SetValue(v, Junctra::SV_ASPECT_UNITS);
    }
    const auto type = GetValueOrDefault<unsigned int>(root, "RtaGraphType", static_cast<unsigned int>(RtaGraphType.defaultValue));
    RtaGraphType.LoadSetting(static_cast<int>(std::min<unsigned int>(type, 0x7fffffffu)));
    const float hold = GetValueOrDefault<float>(root, "RtaGraphHold", RtaGraphHold.defaultValue);
    RtaGraphHold.LoadSetting(std::isfinite(hold) ? std::optional<float>(hold) : std::nullopt);
    return true;
}

bool MainMode::ProductSetInfo()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    std::vector<std::pair<std::string, std::string>> elements = {
        {"HomeView", SettingToString<unsigned int>(static_cast<unsigned int>(HomeView.value))},
        {"LcdContrast", SettingToString<unsigned int>(static_cast<unsigned int>(LcdContrast.value))},
        {"HomeTimeOut", SettingToString<unsigned int>(static_cast<unsigned int>(HomeTimeOut.value))},
        {"SalesBanner", SettingToString<unsigned int>(static_cast<unsigned int>(SalesBannerSetting.value))},
        {"PresetPowerup", SettingToString<unsigned int>(static_cast<unsigned int>(PresetPowerup.value))},
        {"MutesPowerup", SettingToString<unsigned int>(static_cast<unsigned int>(MutesPowerup.value))},
    };
    for (const OutputMuteEntry& mute : outputMutes)
        elements.emplace_back(mute.param->label, SettingToString<unsigned int>(static_cast<unsigned int>(mute.param->GetValue())));
    elements.emplace_back("RtaGraphType", SettingToString<unsigned int>(static_cast<unsigned int>(RtaGraphType.value)));
    elements.emplace_back("RtaGraphHold", SettingToString<float>(RtaGraphHold.value));
    return SaveSettingsFile(kControllerSettingsFile, elements);
}

void MainMode::DefaultGlobals()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    HomeView.value = static_cast<eHomeView>(MenuParamArithmetic::clamped(
        static_cast<int>(HomeView.defaultValue), static_cast<int>(HomeView.min), static_cast<int>(HomeView.max)));
    LcdContrast.value = MenuParamArithmetic::clamped(LcdContrast.defaultValue, LcdContrast.min, LcdContrast.max);
    HomeTimeOut.value = MenuParamArithmetic::clamped(HomeTimeOut.defaultValue, HomeTimeOut.min, HomeTimeOut.max);
    SalesBannerSetting.value = MenuParamArithmetic::clamped(SalesBannerSetting.defaultValue, SalesBannerSetting.min, SalesBannerSetting.max);
    applyContrast();
    if (SalesBannerSetting.defaultValue != 0)
        SwitchSalesBanner(true, true);
    SwitchSalesBanner(SalesBannerSetting.value != 0, false);
    PresetPowerup.value = MenuParamArithmetic::clamped(PresetPowerup.defaultValue, PresetPowerup.min, PresetPowerup.max);
    MutesPowerup.value = MenuParamArithmetic::clamped(MutesPowerup.defaultValue, MutesPowerup.min, MutesPowerup.max);
    for (const OutputMuteEntry& mute : outputMutes)
        mute.param->SetValue(mute.param->defaultValue, Junctra::SV_ASPECT_UNITS);
    RtaGraphType.LoadSetting(std::nullopt);
    RtaGraphHold.LoadSetting(std::nullopt);
}
