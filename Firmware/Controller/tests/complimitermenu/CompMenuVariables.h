/*
 * Puts a compressor into the fake console for a menu to bind to. AddCompVariables adds eight
 * variables under one prefix, and the tests use the same path constants to push changes and to
 * recognize the lines that the menu sends. It has to run before the menu binds, and the tests
 * compare against its fixed values, such as threshold -20 and ratio 4.
 */
#ifndef CONTROLLER_TESTS_COMPLIMITERMENU_COMPMENUVARIABLES_H
#define CONTROLLER_TESTS_COMPLIMITERMENU_COMPMENUVARIABLES_H

#include <string>

#include "tests/support/FakeModelConsole.h"

namespace DynamicsMenuTest {

// The compressor's state variables as the fake console names them, and
// their values there: the type and enable as given.
inline const std::string kCompPrefix = "\\\\Preset\\Compressor\\SV\\";
// The prefix must stay above the paths, which are built from it in this order when the program
// starts.
inline const std::string kCompEnablePath = kCompPrefix + "Compressor";
inline const std::string kCompTypePath = kCompPrefix + "CompressorType";
inline const std::string kCompThresholdPath = kCompPrefix + "Threshold";
inline const std::string kCompRatioPath = kCompPrefix + "Ratio";
inline const std::string kCompGainPath = kCompPrefix + "Gain";
inline const std::string kCompGlidekPath = kCompPrefix + "Glidek";
inline const std::string kCompMeterPath = kCompPrefix + "ThresholdMeter";
inline const std::string kCompReductionPath = kCompPrefix + "GainReductionMeter";

inline void AddCompVariables(ControllerTest::FakeModelConsole& fake, int type, bool on)
{
    fake.addVariable(kCompEnablePath, {on ? "On" : "Off", on ? 1.0 : 0.0, on ? 100.0 : 0.0, on ? "1" : "0",
                                       {"Off", "On"}});
    // The number is passed on as given, also past the two names, so a test can ask for type 2, 3
    // or 7.
    fake.addVariable(kCompTypePath, {std::to_string(type), double(type), 0, std::to_string(type),
                                     {"Manual", "One Knob"}});
    fake.addVariable(kCompThresholdPath, {"-20.0 dBu", -20, 50, "-20", {}});
    fake.addVariable(kCompRatioPath, {"4.0:1", 4, 3, "4", {}});
    fake.addVariable(kCompGainPath, {"3.0 dBu", 3, 57, "3", {}});
    fake.addVariable(kCompGlidekPath, {"2", 2, 20, "2", {"Off", "1", "2", "3"}});
    fake.addVariable(kCompMeterPath, {"Over", 2, 100, "2", {"Under", "At", "Over"}});
    fake.addVariable(kCompReductionPath, {"-12.0", -12, 44, "-12", {}});
}

} // namespace DynamicsMenuTest

#endif
