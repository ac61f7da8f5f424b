#ifndef DSPRAMCHECK_HAL_H
#define DSPRAMCHECK_HAL_H

#include <cstdint>

namespace Platform {
class DeviceRegisters;
}

namespace Dspramcheck {

// The memory test's own view of the board: it maps the three parallel I/O
// blocks of the processor and uses the DSP's lines on the first one.
class Hal {
public:
    static constexpr uint32_t kBlocks[3] = {0xFFFFF400, 0xFFFFF600, 0xFFFFF800};
    static constexpr uint32_t kBlockLength = 280;

    // The process's instance, built on first use.
    static Hal* getHalInstance();

    // Maps the three blocks; a block that does not map is reported ("mmap
    // failed") and the others are still mapped. Without the first block the
    // setter does nothing and the getters read 0.
    Hal();

    void setDspReset(bool run); // line 19: false holds the DSP in reset
    int getDspResetOut();       // line 17: 1 once the DSP has left reset
    int getDspInt();            // line 18: 1 while the DSP's interrupt line is high

private:
    bool high(uint32_t mask);

    Platform::DeviceRegisters* m_blocks[3] = {};
};

} // namespace Dspramcheck

#endif
