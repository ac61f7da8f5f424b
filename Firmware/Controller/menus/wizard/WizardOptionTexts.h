#ifndef CONTROLLER_MENUS_WIZARD_WIZARDOPTIONTEXTS_H
#define CONTROLLER_MENUS_WIZARD_WIZARDOPTIONTEXTS_H

#include <string>

// The texts of the four wizard options. The Static generators name option
// value n (the model's text, in capitals; "EMPTY" where it has none); the
// others give the prefix followed by the option's current value, for the
// rows of the options list.
std::string StaticMicResponseGenerator(unsigned int n);
std::string StaticTargetCurveGenerator(unsigned int n);
std::string StaticLevelAssistAutoTrimGenerator(unsigned int n);
std::string StaticSetupAutoNamingGenerator(unsigned int n);

std::string MicResponseGenerator(std::string prefix);
std::string TargetCurveGenerator(std::string prefix);
std::string LevelAssistAutoTrimGenerator(std::string prefix);
std::string SetupAutoNamingGenerator(std::string prefix);

#endif
