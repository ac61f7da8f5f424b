/*
 * Ties one setting and one sensor to the DSP's analyser: the constructor hands both to
 * DATolvaneMeterBlock, and compile describes the module to create.
 */
#include "dsp/DATolvaneRealTimeAnalyzer.h"

namespace OV2Tolvane {

DATolvaneRealTimeAnalyzer::DATolvaneRealTimeAnalyzer(uint32_t id, const OV2::PyxString& name,
                                                     const OV2::DeviceAbstractionInterface& type,
                                                     OV2::DeviceAbstractionDefinition* definition)
    : DATolvaneMeterBlock(id, name, type, definition, kClassId, {{3, "Averaging Time", {}}}, 2)
{
}

void DATolvaneRealTimeAnalyzer::compile(Tolvane::String& className, CPropertyCollection& properties,
                                        Tolvane::String& modulePath)
{
    className = "CRealTimeAnalyzer";
    // Fixes the sensor's columns in use at 0 to 30.
    addLongProperty(properties, "bands", 31);
    setModulePath(modulePath);
}

} // namespace OV2Tolvane
