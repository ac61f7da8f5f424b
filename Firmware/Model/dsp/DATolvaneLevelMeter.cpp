/*
 * Describes one level meter to DATolvaneMeterBlock, which does the connecting, sending and
 * reading.
 */
#include "dsp/DATolvaneLevelMeter.h"

namespace OV2Tolvane {

DATolvaneLevelMeter::DATolvaneLevelMeter(uint32_t id, const OV2::PyxString& name,
                                         const OV2::DeviceAbstractionInterface& type,
                                         OV2::DeviceAbstractionDefinition* definition)
    : DATolvaneMeterBlock(id, name, type, definition, kClassId,
                          {{1, "db Leak Per Second", {}}, {2, "Peak Hold Time", {}}}, 3)
{
}

void DATolvaneLevelMeter::compile(Tolvane::String& className, CPropertyCollection& properties,
                                  Tolvane::String& modulePath)
{
    className = "CLevelMeter";
    // These bounds are fixed here and not taken from the range of sensor 3, so a change to one
    // leaves the other as it was.
    addFloatProperty(properties, "min", -100.0);
    addFloatProperty(properties, "max", 30.0);
    setModulePath(modulePath);
}

} // namespace OV2Tolvane
