#ifndef OV2_TESTS_COUNTINGDA_H
#define OV2_TESTS_COUNTINGDA_H

#include "objects/DeviceAbstraction.h"

namespace OV2::test {

// A device abstraction that counts its hardware updates.
class CountingDA : public DeviceAbstraction {
public:
    using DeviceAbstraction::DeviceAbstraction;
    void updateHardware() override { ++hardwareUpdates; }
    int hardwareUpdates = 0;
};

} // namespace OV2::test

#endif
