// Fuzz target of the controller's two settings files and the analyser's band
// text: the input, split at the first NUL byte, becomes the controller
// settings file and the lock-out file on a private flash root (both read as
// at start-up), and the whole input is also read as the model's RTA text.
// Nothing may crash or leave the sanitizers unhappy; every value read must
// lie within its setting's limits and every band level must be finite.
// libFuzzer target with PELKO_LIBFUZZER, else a random-mutation run:
// controller_settings_fuzz [rounds] [seed].

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "flash/FlashPath.h"
#include "fuzz/RandomMutationDriver.h"
#include "menus/blocks/RtaGraphParams.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "menus/utility/UtilityParams.h"
#include "modes/ControllerSettingsFile.h"
#include "modes/LockOutMode.h"
#include "modes/MainMode.h"
#include "modes/RtaLevelsText.h"
#include "settings/HostSettings.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const std::string& fuzzRoot()
{
    static const std::string root = [] {
        char folder[] = "/tmp/controller-settings-fuzz-XXXXXX";
        require(::mkdtemp(folder) != nullptr);
        Platform::setFlashRoot(folder);
        return std::string(folder);
    }();
    return root;
}

template <class P>
void requireWithin(const P& param)
{
    require(param.value >= param.min && param.value <= param.max);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzRoot();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string settings = input.substr(0, split);
    const std::string lockOut = split == std::string::npos ? input : input.substr(split + 1);
    std::ofstream(Platform::flashPath(kControllerSettingsFile), std::ios::binary | std::ios::trunc) << settings;
    std::ofstream(Platform::flashPath(LockOutMode::kLockOutFile), std::ios::binary | std::ios::trunc) << lockOut;

    InitializeUtilityParams();
    RtaGraphType.FillLimits();
    RtaGraphHold.FillLimits();
    if (MainMode::ProductGetInfo()) {
        requireWithin(LcdContrast);
        requireWithin(HomeTimeOut);
        requireWithin(PresetPowerup);
        requireWithin(MutesPowerup);
        requireWithin(RtaGraphType);
        requireWithin(RtaGraphHold);
        require(HomeView.value >= HomeView.min && HomeView.value <= HomeView.max);
    }
    FrontPanelLockout.min = 0;
    FrontPanelLockout.max = 3;
    FrontPanelLockout.defaultValue = 0;
    if (LockOutMode::LockOutGetInfo())
        requireWithin(FrontPanelLockout);
    LockOutMode::IsMutesLocked();

    float levels[kRtaBands] = {};
    const int written = ParseRtaLevels(input, levels);
    require(written >= 1 && written <= kRtaBands);
    for (float level : levels)
        require(std::isfinite(level));
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    std::string both = "<?xml version=\"1.0\"?><Pelko xmlns=\"x\"><HomeView>2</HomeView><LcdContrast>100</LcdContrast>"
                       "<HomeTimeOut>12</HomeTimeOut><SalesBanner>0</SalesBanner><MutesPowerup>1</MutesPowerup>"
                       "<RtaGraphType>9</RtaGraphType><RtaGraphHold>7.5</RtaGraphHold></Pelko>";
    both.push_back('\0');
    both += "<Pelko><FrontPanelLockout>2.7</FrontPanelLockout></Pelko>";
    const std::vector<std::string> seeds = {
        both,
        "-10 -20.5 3 inf nan 1e300 -48 -1.5",
        "<Pelko><LcdContrast>-5</LcdContrast><RtaGraphHold>nan</RtaGraphHold></Pelko>",
    };
    const std::string alphabet = "<>/?=\" .-+0123456789eEnaifPelkoHomeViewLcdContrastRtaGraphHoldFrontPanelLockout\x01";
    const int result = runRandomMutations(argc, argv, seeds, alphabet);
    std::system(("rm -rf '" + fuzzRoot() + "'").c_str());
    return result;
}
#endif
