// The main mode's settings file: read once the first configuration has set
// the parameters' ranges, rewritten whole on every change of a preference,
// but only once it has been read: before that the records hold no value of
// the file (before the utility menu's initialise not even their names), and a
// save would put them over what the file holds. A file that could not be read
// is not written over either: it stays as it is for the run.
#include "modes/ControllerSettingsFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <mutex>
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

// What the records hold of the file this run (under the state mutex).
enum class SettingsRead {
    NotYet,     // nothing read: the records are not the file's
    Missing,    // no file: the defaults are to come (DefaultGlobals)
    Read,       // the file's values, or the defaults of a missing file
    Unreadable, // a file, but none we can read: left as it is
};
SettingsRead settingsRead = SettingsRead::NotYet;

// Each output mute as read, saved while the model has not reported the mute.
int readMutes[std::size(outputMutes)] = {};

} // namespace

void MainMode::ForgetSettings()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    settingsRead = SettingsRead::NotYet;
}

bool MainMode::ProductGetInfo()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    const SettingsFile file(kControllerSettingsFile);
    if (file.status() != SettingsFile::Status::Loaded) {
        settingsRead = file.status() == SettingsFile::Status::Missing ? SettingsRead::Missing : SettingsRead::Unreadable;
        return false;
    }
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
    for (std::size_t i = 0; i < std::size(outputMutes); ++i) {
        OutputMuteType& mute = *outputMutes[i].param;
        const auto stored = GetValueOrDefault<unsigned int>(root, mute.label.c_str(), static_cast<unsigned int>(mute.defaultValue));
        readMutes[i] = static_cast<int>(std::min<unsigned int>(stored, 0x7fffffffu));
        mute.SetValue(muteAll ? 1 : readMutes[i], Junctra::SV_ASPECT_UNITS);
    }
    const auto type = GetValueOrDefault<unsigned int>(root, "RtaGraphType", static_cast<unsigned int>(RtaGraphType.defaultValue));
    RtaGraphType.LoadSetting(static_cast<int>(std::min<unsigned int>(type, 0x7fffffffu)));
    const float hold = GetValueOrDefault<float>(root, "RtaGraphHold", RtaGraphHold.defaultValue);
    RtaGraphHold.LoadSetting(std::isfinite(hold) ? std::optional<float>(hold) : std::nullopt);
    settingsRead = SettingsRead::Read;
    return true;
}

bool MainMode::ProductSetInfo()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    if (settingsRead != SettingsRead::Read) {
        std::fprintf(stderr, "%s was not saved: %s\n", kControllerSettingsFile,
                     settingsRead == SettingsRead::Unreadable ? "it could not be read at the start and is left as it is"
                                                              : "the settings have not been read yet");
        return false;
    }
    std::vector<std::pair<std::string, std::string>> elements = {
        {"HomeView", SettingToString<unsigned int>(static_cast<unsigned int>(HomeView.value))},
        {"LcdContrast", SettingToString<unsigned int>(static_cast<unsigned int>(LcdContrast.value))},
        {"HomeTimeOut", SettingToString<unsigned int>(static_cast<unsigned int>(HomeTimeOut.value))},
        {"SalesBanner", SettingToString<unsigned int>(static_cast<unsigned int>(SalesBannerSetting.value))},
        {"PresetPowerup", SettingToString<unsigned int>(static_cast<unsigned int>(PresetPowerup.value))},
        {"MutesPowerup", SettingToString<unsigned int>(static_cast<unsigned int>(MutesPowerup.value))},
    };
    for (std::size_t i = 0; i < std::size(outputMutes); ++i) {
        OutputMuteType& mute = *outputMutes[i].param;
        // A mute the model has not reported yet keeps what was read.
        const int value = mute.proxy.HasValue() ? mute.GetValue() : readMutes[i];
        elements.emplace_back(mute.label, SettingToString<unsigned int>(static_cast<unsigned int>(value)));
    }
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
    for (std::size_t i = 0; i < std::size(outputMutes); ++i) {
        OutputMuteType& mute = *outputMutes[i].param;
        readMutes[i] = mute.defaultValue;
        mute.SetValue(mute.defaultValue, Junctra::SV_ASPECT_UNITS);
    }
    RtaGraphType.LoadSetting(std::nullopt);
    RtaGraphHold.LoadSetting(std::nullopt);
    // The defaults of a missing file are its settings from now on; those of
    // one that could not be read are not, and the file stays as it is.
    if (settingsRead == SettingsRead::Missing)
        settingsRead = SettingsRead::Read;
}
