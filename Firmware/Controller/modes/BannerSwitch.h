#ifndef CONTROLLER_MODES_BANNERSWITCH_H
#define CONTROLLER_MODES_BANNERSWITCH_H

#include <functional>

// How the settings reach the main mode's sales banner: the main mode installs
// the switch when it builds its banner; until then switching does nothing.
// The switch runs in the caller's thread and may join the banner's thread,
// which takes no mode lock.
using BannerSwitchFunction = std::function<void(bool on, bool atOnce)>;

void InstallSalesBannerSwitch(BannerSwitchFunction function);
// on: show the banner; atOnce: start the show now rather than after the
// idle wait.
void SwitchSalesBanner(bool on, bool atOnce);

#endif
