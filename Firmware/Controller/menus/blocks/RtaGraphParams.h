#ifndef CONTROLLER_MENUS_BLOCKS_RTAGRAPHPARAMS_H
#define CONTROLLER_MENUS_BLOCKS_RTAGRAPHPARAMS_H

#include <optional>
#include <string>

#include "menus/blocks/BlockMenuFamilies.h"

// The two analyser-graph settings that live in the controller alone: the
// graph type (shown "OPT1" to "OPT6") and the peak-hold time in seconds.
// The main mode draws every analyser graph with their values and keeps them
// in the controller settings file ("RtaGraphType", "RtaGraphHold").
//
// Both records carry their limits, default, step, label and format from
// program start, so the settings can be loaded before or after the RTA menu
// is initialised: initialize refills everything but a loaded value.

class RtaGraphTypeType : public CRTAMenuParam<int> {
public:
    RtaGraphTypeType();
    // "OPT1" to "OPT6" for 0 to 5, "ERROR" for any other value.
    std::string Display(int v) override;
    using CRTAMenuParam<int>::Display;

    // The settings file's hook: a stored value is clamped to the limits, a
    // missing one (or an unreadable file) gives the default.
    void LoadSetting(std::optional<int> stored);
    // The record's limits, step, default and texts (not its value).
    void FillLimits();
};

class RtaGraphHoldType : public CRTAMenuParam<float> {
public:
    RtaGraphHoldType();
    // As the graph type's; a stored value that is not a number counts as
    // missing.
    void LoadSetting(std::optional<float> stored);
    void FillLimits();
};

extern RtaGraphTypeType RtaGraphType;
extern RtaGraphHoldType RtaGraphHold;

#endif
