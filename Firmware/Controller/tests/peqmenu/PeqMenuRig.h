#ifndef CONTROLLER_TESTS_PEQMENU_PEQMENURIG_H
#define CONTROLLER_TESTS_PEQMENU_PEQMENURIG_H

#include <any>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "menus/blocks/PEQMenu.h"
#include "menus/blocks/PEQMenuParams.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "tests/support/FakeModelConsole.h"

namespace PeqMenuTest {

// One change handler call: which handler, block, band (0 for the
// block-wide ones) and the value as a double.
struct PeqReport {
    std::string operation;
    unsigned int block;
    unsigned int band;
    double value;
    bool operator==(PeqReport const& other) const
    {
        return operation == other.operation && block == other.block && band == other.band && value == other.value;
    }
};

// Stands for the main mode's PEQ change handlers: records every call and,
// as the mode does for a band type, passes event 0 to the PEQ host.
class PeqRecordingHandler : public CModeEventHandler {
public:
    bool OnPeqEnableChange(unsigned int block, bool v) override { return Record("enable", block, 0, v ? 1 : 0); }
    bool OnPeqFlattenChange(unsigned int block, unsigned int v) override { return Record("flatten", block, 0, v); }
    bool OnPeqTypeChange(unsigned int block, unsigned int band, unsigned int v) override
    {
        Record("type", block, band, v);
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        if (passTypeEvents)
            _PEQMenu.OnEvent(0, std::any(0));
        return true;
    }
    bool OnPeqFrequencyChange(unsigned int block, unsigned int band, float v) override
    {
        return Record("frequency", block, band, v);
    }
    bool OnPeqGainChange(unsigned int block, unsigned int band, float v) override
    {
        return Record("gain", block, band, v);
    }
    bool OnPeqQChange(unsigned int block, unsigned int band, float v) override { return Record("q", block, band, v); }
    bool OnPeqSlopeChange(unsigned int block, unsigned int band, unsigned int v) override
    {
        return Record("slope", block, band, v);
    }

    std::vector<PeqReport> Reports()
    {
        std::lock_guard<std::mutex> guard(lock);
        return reports;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        reports.clear();
    }
    // The test sets it while the console thread reports changes.
    std::atomic<bool> passTypeEvents{true};

private:
    bool Record(const char* operation, unsigned int block, unsigned int band, double v)
    {
        std::lock_guard<std::mutex> guard(lock);
        reports.push_back({operation, block, band, v});
        return true;
    }
    std::mutex lock;
    std::vector<PeqReport> reports;
};

// The path of a PEQ state variable as the fake console names it.
inline std::string PeqPath(unsigned int block, std::string const& sv)
{
    return std::string("\\\\Preset\\") + kPeqBlocks[block].object + "\\SV\\" + sv;
}

// The 168 state variables of the four blocks, every band a bell at 1 kHz
// unless types says otherwise (types[block][band - 1]).
inline void AddPeqVariables(ControllerTest::FakeModelConsole& fake, std::vector<std::vector<int>> const& types = {})
{
    const std::vector<std::string> bandTypes = {"Bell", "Low Shelf", "High Shelf"};
    for (unsigned int block = 0; block < kPeqBlockCount; ++block) {
        fake.addVariable(PeqPath(block, "ParametricEQ"), {"On", 1, 100, "1", {"Off", "On"}});
        fake.addVariable(PeqPath(block, "Flatten"), {"Off", 0, 0, "0",
                                                     block == 3 ? std::vector<std::string>{"Off", "Flat", "Restore"}
                                                                : std::vector<std::string>{"Off", "Flat"}});
        for (unsigned int band = 1; band <= kPeqBandCount; ++band) {
            const int type = block < types.size() && band - 1 < types[block].size() ? types[block][band - 1] : 0;
            const std::string typeText = type >= 0 && type < 3 ? bandTypes[static_cast<unsigned>(type)] : "Notch";
            fake.addVariable(PeqPath(block, PeqSvName(PeqKind::Type, band)),
                             {typeText, static_cast<double>(type), 0, std::to_string(type), bandTypes});
            fake.addVariable(PeqPath(block, PeqSvName(PeqKind::Freq, band)), {"1000 Hz", 1000, 50, "1000", {}});
            fake.addVariable(PeqPath(block, PeqSvName(PeqKind::Gain, band)), {"0.0 dB", 0, 50, "0", {}});
            fake.addVariable(PeqPath(block, PeqSvName(PeqKind::Q, band)), {"1.0", 1, 3, "1", {}});
            fake.addVariable(PeqPath(block, PeqSvName(PeqKind::Slope, band)), {"6 dB/oct", 6, 33, "6", {}});
        }
    }
}

// The menu as before its first run: every proxy unbound, records at zero
// with empty texts, no page.
inline void ResetPeqMenu()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
#define PEQ_RIG_RESET(B, Name, Kind, Record, band)                                                                     \
    sv##Name.registration.destroy();                                                                                   \
    Name.value = Name.defaultValue = Name.max = Name.min = Name.step = Record{};                                       \
    Name.label.clear();                                                                                                \
    Name.format.clear();
#define PEQ_RIG_RESET_BLOCK(B, index) PEQ_MENU_BLOCK_PARAMS(PEQ_RIG_RESET, B)
    PEQ_MENU_BLOCKS(PEQ_RIG_RESET_BLOCK)
#undef PEQ_RIG_RESET_BLOCK
#undef PEQ_RIG_RESET
    PeqMenuConfig.value = PeqMenuConfig.max = PeqMenuConfig.min = static_cast<ePeqMenuConfig>(0);
    _PEQMenu.ClearEditorList();
}

} // namespace PeqMenuTest

#endif
