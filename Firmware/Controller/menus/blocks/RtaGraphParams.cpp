/*
 * Gives the two controller-only graph records their limits, texts and starting values, and takes
 * in their stored settings. Each constructor fills the limits first, because the default it then
 * copies comes from there.
 */
#include "menus/blocks/RtaGraphParams.h"

#include <cmath>

RtaGraphTypeType RtaGraphType;
RtaGraphHoldType RtaGraphHold;

RtaGraphTypeType::RtaGraphTypeType()
{
    FillLimits();
    value = defaultValue;
}

void RtaGraphTypeType::FillLimits()
{
    defaultValue = 0;
    // The last index of the six names in Display, so a longer table needs a higher max.
    max = 5;
    min = 0;
    step = 1;
    label = "GRAPH TYPE";
    format = "%d";
}

std::string RtaGraphTypeType::Display(int v)
{
    static const char* const names[] = {"OPT1", "OPT2", "OPT3", "OPT4", "OPT5", "OPT6"};
    // The bound follows the table's size: 5 shows "OPT6", while 6 and -1 show "ERROR".
    if (v < 0 || v >= static_cast<int>(sizeof names / sizeof names[0]))
        return "ERROR";
    return names[v];
}

void RtaGraphTypeType::LoadSetting(std::optional<int> stored)
{
    if (stored)
        SetValue(*stored, Junctra::SV_ASPECT_UNITS);
    else
        value = defaultValue;
}

RtaGraphHoldType::RtaGraphHoldType()
{
    FillLimits();
    value = defaultValue;
}

void RtaGraphHoldType::FillLimits()
{
    defaultValue = 0.5f;
    max = 5.0f;
    min = 0.5f;
    step = 0.5f;
    label = "GRAPH HOLD";
    format = "%0.1f sec";
}

void RtaGraphHoldType::LoadSetting(std::optional<float> stored)
{
    // A NaN would pass every limit unchanged and reach the graph's timing.
    if (stored && !std::isnan(*stored))
        SetValue(*stored, Junctra::SV_ASPECT_UNITS);
    else
        value = defaultValue;
}
