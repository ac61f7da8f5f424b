/*
 * Holds the gain tables and the list that ties each command word to its set-up and boot image.
 * OutputGains picks one value per column using the set-up's number.
 */
#include "dsplink/TestModes.h"

namespace Plantcheck {
namespace {

// One table per output column, indexed by the set-up.
constexpr float kColumn0[kTestCount] = {0, 0, -120, -120, 40, -120, 0};
constexpr float kColumn1[kTestCount] = {0, 0, -120, -120, 40, -120, 0};
constexpr float kColumn2[kTestCount] = {0, -120, 0, -120, 40, -120, 0};
constexpr float kColumn3[kTestCount] = {0, -120, 0, -120, 40, -120, 0};
constexpr float kColumn4[kTestCount] = {0, -120, -120, 0, 40, -120, 0};
constexpr float kColumn5[kTestCount] = {0, -120, -120, 0, 40, -120, 0};
constexpr const float* kColumns[kOutputCount] = {kColumn0, kColumn1, kColumn2, kColumn3, kColumn4, kColumn5};
// Equal to the muted entries in the tables, so an unknown set-up mutes all six outputs.
constexpr float kOff = -120;

} // namespace

const TestMode kTestModes[kTestCount] = {
    {"Unity", Unity, kDryPathImage},         {"UnityLow", UnityLow, kDryPathImage},
    {"UnityMid", UnityMid, kDryPathImage},   {"UnityHigh", UnityHigh, kDryPathImage},
    {"HighGain", HighGain, kDryPathImage},   {"Zero", Zero, kDryPathImage},
    {"RtaToAll", RtaToAll, kRtaToOutsImage},
};

void OutputGains(eTest test, float gains[kOutputCount])
{
    const int index = static_cast<int>(test);
    for (int column = 0; column < kOutputCount; ++column) {
        // The range check comes before the table is read. UnityMid is 2, which gives -120, -120,
        // 0, 0, -120, -120.
        gains[column] = index >= 0 && index < kTestCount ? kColumns[column][index] : kOff;
    }
}

} // namespace Plantcheck
