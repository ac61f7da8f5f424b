#include "modes/BannerSwitch.h"

#include <mutex>

namespace {

std::mutex& switchLock()
{
    static std::mutex lock;
    return lock;
}

BannerSwitchFunction& installed()
{
    static BannerSwitchFunction function;
    return function;
}

} // namespace

void InstallSalesBannerSwitch(BannerSwitchFunction function)
{
    std::lock_guard<std::mutex> guard(switchLock());
    installed() = std::move(function);
}

void SwitchSalesBanner(bool on, bool atOnce)
{
    // A copy, so a new switch installed meanwhile cannot destroy the one running.
    BannerSwitchFunction function;
    {
        std::lock_guard<std::mutex> guard(switchLock());
        function = installed();
    }
    if (function)
        function(on, atOnce);
}
