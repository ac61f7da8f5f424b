#ifndef TOLVANE_HAL_H
#define TOLVANE_HAL_H

#include <cstdint>

namespace Platform {
class DeviceRegisters;
}

// The board's single I/O lines, all on parallel I/O controller A. A setter
// writes the line's mask to the set or the clear register, so setters of
// different lines need no lock.
class Hal {
public:
    // The process-wide instance, built on first use.
    static Hal* getHalInstance();

    // Maps controller A and makes the two LCD lines outputs. Without the
    // mapping ("mmap failed") the setters do nothing and the getters read 0.
    Hal();

    void setCodecReset(bool run);  // A15: false holds the codec in reset
    void setRtaAdcReset(bool run); // A20: false holds the analyser ADC in reset
    // A31: true lets the analog outputs play; false (the line low) mutes them.
    void setAnalogOutputMute(bool play);
    void setDspReset(bool run);      // A19: false holds the DSP in reset
    void setLcdA0CmdData(bool high); // A24
    void setLcdReset(bool high);     // A25
    int getDspResetOut();            // A17: 1 once the DSP has left reset
    int getDspInt();                 // A18: 1 while the DSP's handshake line is high
    int getOC1Switch();              // A2, active low: 1 while the line is low
    int getOC2Switch();              // A3, active low

private:
    void drive(uint32_t mask, bool high);
    bool high(uint32_t mask);

    Platform::DeviceRegisters* m_pioA;
};

#endif
