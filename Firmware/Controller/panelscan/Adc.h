#ifndef CONTROLLER_ADC_H
#define CONTROLLER_ADC_H

#include <array>
#include <cstdint>

namespace Platform {
class DeviceRegisters;
}

// The processor's analogue-to-digital converter for a panel with
// potentiometers. Nothing stores its conversion results: the four channel
// values stay 0.
class Adc {
public:
    static Adc& getAdcInstance();

    // Maps the converter, resets it and disables its interrupts.
    Adc();
    Adc(const Adc&) = delete;
    Adc& operator=(const Adc&) = delete;

    void startAdcRead();
    // Channel 0 to 3; 0 for others.
    unsigned readAdc(unsigned channel) const;

private:
    Platform::DeviceRegisters* m_registers = nullptr;
    std::array<unsigned, 4> m_values{};
};

#endif
