#ifndef CONTROLLER_MENUS_MFGCPUTESTEDITOR_H
#define CONTROLLER_MENUS_MFGCPUTESTEDITOR_H

#include <cstddef>
#include <cstdint>
#include <functional>

#include "menus/factorytest/MfgTestScreen.h"

// The CPU memory test: SELECT writes a byte ramp over all free memory but
// 1 MiB, reads it back and shows whether every byte held; the next SELECT
// moves on.
class MfgCPUTestEditor : public MfgTestScreen {
public:
    static constexpr unsigned long long kKeptFree = 1048576;
    static constexpr const char* kObjectName = "/ramtestmem";

    explicit MfgCPUTestEditor(IEditorHost* host);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override;
    void Draw() override;

    // 1 when every byte of the test area read back as written, else 0.
    int AllocateAndTestRam();

    int Step() const { return step; }
    int Result() const { return result; }

    // Called between the write and the read pass with the test area, so a
    // test can spoil a byte as failing memory would.
    static std::function<void(unsigned char* area, std::size_t size)> s_betweenPasses;

private:
    int32_t step = 0; // 0 before the test, 1 running, 2 result shown, 3 left
    int32_t result = 0;
};

#endif
