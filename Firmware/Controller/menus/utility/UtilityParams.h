#ifndef CONTROLLER_MENUS_UTILITY_UTILITYPARAMS_H
#define CONTROLLER_MENUS_UTILITY_UTILITYPARAMS_H

#include <cstdint>
#include <string>

#include "menus/framework/CSVParam.h"
#include "menus/framework/SVMenuParam.h"
#include "menus/utility/CUtilityMenuParam.h"

// The controller's front-panel settings (kept in the controller's settings
// file) and the model's six output mutes, as utility-menu parameters. The
// fields are plain integers: callers hold the state mutex.

// What the home screen shows: four views, stepped by SELECT there.
enum eHomeView : int { HomeViewMeters = 0, HomeViewPreset = 1, HomeViewDevice = 2, HomeViewNetwork = 3 };

// The home-screen time-out in milliseconds for each value of HomeTimeOut;
// 0 leaves the home timer stopped.
extern const int32_t timerValues[9];

class HomeViewType : public CUtilityMenuParam<eHomeView> {};

class LcdContrastType : public CUtilityMenuParam<int> {
public:
    // Sends the contrast for v (0..max) to the LCD at once; stores nothing.
    void Update(int v) override;
    // The LCD's contrast command value for a setting: 20 at 0 up to 38 at max.
    static unsigned char CommandValue(int v, int max);
};

class HomeTimeOutType : public CUtilityMenuParam<int> {
public:
    std::string Display() override { return Display(value); }
    std::string Display(int v) override;
};

class SalesBannerType : public CUtilityMenuParam<int> {
public:
    // Stores the clamped value and switches the banner at once (a switch to
    // on starts the show without the idle wait).
    void SetValue(int v, Junctra::SV_ASPECT_TYPE aspect) override;
    // Switches the banner with its idle wait; stores nothing.
    void Update(int v) override;
    std::string Display() override { return Display(value); }
    std::string Display(int v) override;
};

class PresetPowerupType : public CUtilityMenuParam<int> {
public:
    std::string Display() override { return Display(value); }
    std::string Display(int v) override;
};

class MutesPowerupType : public CUtilityMenuParam<int> {
public:
    std::string Display() override { return Display(value); }
    std::string Display(int v) override;
};

// One output mute: every value operation goes to the model through its
// proxy; the value field changes only when the model reports the change
// (the main mode writes it). Unbound, the proxy's operations do nothing.
class OutputMuteType : public SVMenuParam<CUtilityMenuParam<int>, int> {
public:
    using SVMenuParam<CUtilityMenuParam<int>, int>::SVMenuParam;
};

class MuteLowLType : public OutputMuteType {
public:
    MuteLowLType();
};
class MuteLowRType : public OutputMuteType {
public:
    MuteLowRType();
};
class MuteMidLType : public OutputMuteType {
public:
    MuteMidLType();
};
class MuteMidRType : public OutputMuteType {
public:
    MuteMidRType();
};
class MuteHighLType : public OutputMuteType {
public:
    MuteHighLType();
};
class MuteHighRType : public OutputMuteType {
public:
    MuteHighRType();
};

// The proxies of the model's output mutes (VD "Preset", object
// "OutputGains"), bound by the utility menu.
extern CSVParam<int> svMuteLowL;
extern CSVParam<int> svMuteLowR;
extern CSVParam<int> svMuteMidL;
extern CSVParam<int> svMuteMidR;
extern CSVParam<int> svMuteHighL;
extern CSVParam<int> svMuteHighR;

extern HomeViewType HomeView;
extern LcdContrastType LcdContrast;
extern HomeTimeOutType HomeTimeOut;
// The sales-banner switch. (Named apart from the banner class SalesBanner,
// which a global object of the same name would hide.)
extern SalesBannerType SalesBannerSetting;
extern PresetPowerupType PresetPowerup;
extern MutesPowerupType MutesPowerup;
extern MuteLowLType MuteLowL;
extern MuteLowRType MuteLowR;
extern MuteMidLType MuteMidL;
extern MuteMidRType MuteMidR;
extern MuteHighLType MuteHighL;
extern MuteHighRType MuteHighR;

// The six mutes in band order LowL, LowR, MidL, MidR, HighL, HighR, with
// the names of their model state variables.
struct OutputMuteEntry {
    OutputMuteType* param;
    const char* svName;
};
extern const OutputMuteEntry outputMutes[6];

// Sets every field of the twelve parameters to its table value (value :=
// default); called by the utility menu's initialize.
void InitializeUtilityParams();

// Texts of the utility menu's value rows: the prefix, then the setting's text.
std::string LcdContrastGenerator(std::string prefix);
std::string HomeTimeOutGenerator(std::string prefix);
std::string SalesBannerGenerator(std::string prefix);
std::string MutesPowerupGenerator(std::string prefix);

#endif
