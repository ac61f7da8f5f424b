/*
 * Describes the room-equalisation block as a table that the constructor hands to
 * DATolvaneMeasurement, which does the connecting and the transfers; compile is what remains here.
 * The rows stand in lookup order rather than by number, so 4 comes before 3, and 14 to 16 before
 * 8. A flag in each row tells meters from params, and its Way gives the direction of transfer.
 */
#include "dsp/DATolvaneTunora.h"

namespace OV2Tolvane {

// In the order connect looks them up: the params, then the meters.
DATolvaneTunora::DATolvaneTunora(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                                 OV2::DeviceAbstractionDefinition* definition)
    : DATolvaneMeasurement(id, name, type, definition, kClassId,
                           {{1, "Tunora Command", false, Way::ToDsp, {}, {}},
                            {2, "Chirp Gain", false, Way::ToDsp, {}, {}},
                            {4, "Gain", false, Way::FromDsp, {}, {}},
                            {3, "Frequency", false, Way::FromDsp, {}, {}},
                            {5, "Q", false, Way::FromDsp, {}, {}},
                            {6, "Start Frequency", false, Way::ToDsp, {}, {}},
                            {7, "Stop Frequency", false, Way::ToDsp, {}, {}},
                            {14, "Room Response", false, Way::FromDsp, {}, {}},
                            {15, "Target Curve", false, Way::Both, {}, {}},
                            {16, "Mic Response Curve", false, Way::Both, {}, {}},
                            {8, "Current State", true, Way::FromDsp, {}, {}},
                            {9, "Noise Floor", true, Way::FromDsp, {}, {}},
                            {10, "Left Signal Level", true, Way::FromDsp, {}, {}},
                            {11, "Right Signal Level", true, Way::FromDsp, {}, {}},
                            {12, "SNR", true, Way::FromDsp, {}, {}},
                            {13, "Clip", true, Way::FromDsp, {}, {}}})
{
}

void DATolvaneTunora::compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath)
{
    className = "CTunora";
    // Channels and bands are constants here, taken from no property of the block, so the module is
    // specified alike for each design.
    addLongProperty(properties, "channels", 1);
    addLongProperty(properties, "bands", 1);
    // Needed before connect, whose lookups start from this path.
    setModulePath(modulePath);
}

} // namespace OV2Tolvane
