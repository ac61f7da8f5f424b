#ifndef CONTROLLER_TESTS_COMPLIMITERMENU_DYNAMICSMENURIG_H
#define CONTROLLER_TESTS_COMPLIMITERMENU_DYNAMICSMENURIG_H

#include <any>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/blocks/CompMenu.h"
#include "menus/blocks/CompMenuParams.h"
#include "menus/blocks/LimiterMenu.h"
#include "menus/blocks/LimiterMenuParams.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"

namespace DynamicsMenuTest {

// A page shown polls its meters; when a test's fake console goes while a
// poll is on its way, the channel write waits out its time-out before the
// next test's console can start. Two seconds instead of ten keep the
// program short (a setting given from outside wins).
inline const bool kShortChannelSendTimeout = setenv("PELKO_IPC_SEND_TIMEOUT_MS", "2000", 0) == 0;

// Stands for the main mode's change handlers of the compressor and limiter
// states: each report is stored into its record as the model sent it and
// the page is marked for redraw; a type report, while the compressor menu
// is shown, also goes to the menu as event 1. Meter reports are counted
// apart.
class DynamicsRecordHandler : public CModeEventHandler {
public:
    bool OnCompressorEnableChange(bool v) override { return Store(CompressorEnable.value, v); }
    bool OnCompressorTypeChange(unsigned int v) override
    {
        Store(CompType.value, static_cast<eCompType>(v));
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        if (compressorShown)
            _CompMenu.OnEvent(1, std::any(0));
        return true;
    }
    bool OnCompressorGlidekChange(unsigned int v) override
    {
        lastGlidek = v;
        return Store(Glidek.value, static_cast<int>(v));
    }
    bool OnCompressorThresholdChange(float v) override { return Store(Threshold.value, v); }
    bool OnCompressorRatioChange(float v) override
    {
        ++ratioReports;
        return Store(Ratio.value, v);
    }
    bool OnCompressorGainChange(float v) override { return Store(CompGain.value, v); }
    bool OnCompressorThresholdMeterChange(unsigned int v) override
    {
        ++meterReports;
        return Store(CompressorThresholdMeter.value, static_cast<eCompressorThresholdMeter>(v));
    }
    bool OnCompressorGainReductionMeterChange(float v) override
    {
        ++meterReports;
        ++reductionReports;
        return Store(CompressorGainReductionMeter.value, v);
    }

    bool OnLimiterEnableChange(unsigned int band, bool v) override
    {
        return band < 3 && Store(Band(band).enable.value, v);
    }
    bool OnLimiterThresholdChange(unsigned int band, float v) override
    {
        return band < 3 && Store(Band(band).threshold.value, v);
    }
    bool OnLimiterGlidekChange(unsigned int band, unsigned int v) override
    {
        lastGlidek = v;
        return band < 3 && Store(Band(band).glidek.value, static_cast<int>(v));
    }
    bool OnLimiterGainReductionMeterChange(unsigned int band, float v) override
    {
        ++meterReports;
        lastMeterBand = static_cast<int>(band);
        return band < 3 && Store(Band(band).reduction.value, v);
    }

    std::atomic<int> reports{0};
    std::atomic<int> meterReports{0};
    std::atomic<int> ratioReports{0};
    std::atomic<int> reductionReports{0};
    std::atomic<int> lastMeterBand{-1};
    std::atomic<unsigned int> lastGlidek{12345};
    std::atomic<bool> redraw{false};
    // Whether the compressor state is current (type events go to the menu).
    bool compressorShown = false;

private:
    struct BandRecords {
        CLimiterMenuParam<bool>& enable;
        CLimiterMenuParam<float>& threshold;
        CLimiterMenuParam<int>& glidek;
        CLimiterMenuParam<float>& reduction;
    };
    static BandRecords Band(unsigned int band)
    {
        switch (band) {
        case 0:
            return {LowLimiterEnable, LowLimiterThreshold, LowLimiterGlidek, LowLimiterGainReductionMeter};
        case 1:
            return {MidLimiterEnable, MidLimiterThreshold, MidLimiterGlidek, MidLimiterGainReductionMeter};
        default:
            return {HighLimiterEnable, HighLimiterThreshold, HighLimiterGlidek, HighLimiterGainReductionMeter};
        }
    }
    template <class T>
    bool Store(T& field, T v)
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        field = v;
        ++reports;
        redraw = true;
        return true;
    }
};

// The three rows of a full-screen block page at LCD y 8, 16 and 24 as
// "label|value", inverted stretches in [ ].
inline std::vector<std::string> ThreeRows(ControllerTest::LcdFrame const& frame)
{
    const ControllerTest::LcdTextReader reader(frame);
    std::vector<std::string> rows;
    for (int y : {8, 16, 24}) {
        const std::string label = BlockMenuTest::MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 89);
        const std::string value = BlockMenuTest::MarkedBefore(reader.ReadAt(90, y, Font3x5Font), 128);
        rows.push_back(label + "|" + value);
    }
    return rows;
}

// The crossover layout's limiter menu shape, as the mode's configuration
// hook maps it: one band the High page, two bands High and Low, three all.
inline void SetLimiterShapeForCrossover(int crossover)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    if (crossover == 0)
        LimiterMenuConfig.SetValue(static_cast<eLimiterMenuConfig>(2), Junctra::SV_ASPECT_UNITS);
    else if (crossover == 1 || crossover == 2)
        LimiterMenuConfig.SetValue(static_cast<eLimiterMenuConfig>(1), Junctra::SV_ASPECT_UNITS);
    else if (crossover == 3 || crossover == 4)
        LimiterMenuConfig.SetValue(static_cast<eLimiterMenuConfig>(0), Junctra::SV_ASPECT_UNITS);
}

} // namespace DynamicsMenuTest

#endif
