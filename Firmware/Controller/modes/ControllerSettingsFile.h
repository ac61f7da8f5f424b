#ifndef CONTROLLER_MODES_CONTROLLERSETTINGSFILE_H
#define CONTROLLER_MODES_CONTROLLERSETTINGSFILE_H

// The controller's front-panel preferences on flash (the home view, LCD
// contrast, home time-out, sales banner, power-up choices, the last output
// mutes and the RTA graph's type and hold). The main mode reads, writes and
// defaults it (MainMode::ProductGetInfo, ProductSetInfo, DefaultGlobals).
constexpr const char* kControllerSettingsFile = "/mnt/nandfs/PelkoController.xml";

#endif
