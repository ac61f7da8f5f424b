/*
 * Builds the option texts by asking the shared parameter objects at each call, with nothing
 * cached, so a row shows the value current when it is drawn.
 */
#include "menus/wizard/WizardOptionTexts.h"

#include "menus/wizard/WizardMenuParams.h"

// The number is cast to the enum without a range check; Display decides what an unlisted value
// shows.
std::string StaticMicResponseGenerator(unsigned int n) { return MicResponse.Display(static_cast<eMicResponse>(n)); }
std::string StaticTargetCurveGenerator(unsigned int n) { return TargetCurve.Display(static_cast<eTargetCurve>(n)); }
std::string StaticLevelAssistAutoTrimGenerator(unsigned int n)
{
    return LevelAssistAutoTrim.Display(static_cast<eLevelAssistAutoTrim>(n));
}
std::string StaticSetupAutoNamingGenerator(unsigned int n)
{
    return SetupAutoNaming.Display(static_cast<eSetupAutoNaming>(n));
}

// With the prefix "MIC: " and a current text of "FLAT" the row reads "MIC: FLAT". The separator
// has to be part of the prefix.
std::string MicResponseGenerator(std::string prefix) { return prefix + MicResponse.Display(); }
std::string TargetCurveGenerator(std::string prefix) { return prefix + TargetCurve.Display(); }
std::string LevelAssistAutoTrimGenerator(std::string prefix) { return prefix + LevelAssistAutoTrim.Display(); }
std::string SetupAutoNamingGenerator(std::string prefix) { return prefix + SetupAutoNaming.Display(); }
