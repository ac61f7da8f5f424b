#ifndef CONTROLLER_ADCSCAN_H
#define CONTROLLER_ADCSCAN_H

#include <array>
#include <cstdint>

class Adc;

// Four potentiometer channels read through the converter, each scaled to 0
// to 255 directly or through a window that ignores jitter (optionally only
// after a run of readings outside it), with change flags.
class AdcScan {
public:
    enum AdcCh { ADC_CH0 = 0, ADC_CH1 = 1, ADC_CH2 = 2, ADC_CH3 = 3 };
    enum AdcMethod { ADC_DIRECT = 0, ADC_WINDOW = 1, ADC_WINDOW_DELAY = 2 };
    static constexpr int kChannels = 4;
    static constexpr int kFullScale = 1023;
    static constexpr int kDefaultWindow = 15;
    static constexpr int kDelayReadings = 20;

    static AdcScan& getAdcScanInstance();

    explicit AdcScan(Adc& adc);
    AdcScan(const AdcScan&) = delete;
    AdcScan& operator=(const AdcScan&) = delete;

    void startReadAdc();
    int checkAdc();
    void process();

    void adcInitWindow(AdcCh ch);
    void adcWindow(AdcCh ch);
    void adcWindowDelay(AdcCh ch);

    void setMethod(AdcCh ch, int method);
    int getMethod(AdcCh ch) const;
    int ready() const { return m_ready; }
    void setReady() { m_ready = 1; }
    void clearReady() { m_ready = 0; }
    int changed(AdcCh ch) const;
    void setChangedFlag(AdcCh ch);
    // The scaled value; clears the channel's changed bit.
    int getVal(AdcCh ch);
    void sendAdcChange(AdcCh) {}

    // For tests: a raw reading as a conversion would give it.
    void setRaw(AdcCh ch, int raw);
    int accepted(AdcCh ch) const;
    bool converting() const { return m_running; }

private:
    struct Channel {
        int method = ADC_DIRECT;
        int raw = 0;
        int accepted = 0;
        int scaled = 0;
        int window = kDefaultWindow;
        int delay = 0;
    };

    static bool valid(AdcCh ch) { return static_cast<int>(ch) >= 0 && static_cast<int>(ch) < kChannels; }
    void readRaw();
    int scale(const Channel& channel) const;
    // Accepts a reading outside the window (both windowed methods).
    void accept(AdcCh ch, bool rising);

    Adc& m_adc;
    std::array<Channel, kChannels> m_channels{};
    bool m_running = false;
    uint32_t m_changed = 0;
    int m_ready = 0;
};

#endif
