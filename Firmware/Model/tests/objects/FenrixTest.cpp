// The feedback suppressor on the product's class files over the simulated
// DSP: filter slots placed into fixed and live bands, the clear buttons, the
// fixed count and the fixed filters coming back on recall.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "dsp/DATolvane.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Fenrix.h"
#include "objects/Node.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"
#include "presets/RecallRefill.h"
#include "statevars/SVBase.h"
#include "statevars/Scene.h"
#include "tests/support/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

constexpr uint32_t kDaId = 1;
constexpr uint32_t kInPreset = 0x10000;
constexpr uint32_t kInCurrent = 0x40000;
constexpr uint32_t kSensor = 0x2;

// Counts the band SV writes of the object. Past a limit (when one is set)
// it throws, which ends a change handler that writes without end with an
// error reply instead of a stack overflow.
class BandWatch : public ObjectCallback {
public:
    void onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress&) override
    {
        if (sv.getId() >= Fenrix::SV_FIRST_BAND)
            ++writes;
        if (limit != 0 && writes > limit)
            throw std::runtime_error("the band SVs are written without end");
    }
    int writes = 0;
    int limit = 0;
};

// The product's Fenrix with the band and fixed counts it starts with.
class FenrixRig {
public:
    FenrixRig(uint8_t bands, uint8_t fixed)
        : rig([] { registerClass<::Fenrix>(::Fenrix::CLASS_ID, ::Fenrix::CLASS_NAME); },
              [bands, fixed](ConfigVDInstance& preset) {
                  PyxObjectSettings settings;
                  settings.addProperty("NumChans", PyxValue(int32_t{2}));
                  settings.addSVValue(::Fenrix::SV_BAND_COUNT, PyxValue(bands));
                  settings.addSVValue(::Fenrix::SV_FIXED_COUNT, PyxValue(fixed));
                  preset.createChild(100, ::Fenrix::CLASS_ID, "Fenrix", settings);
              })
    {
        fenrix().addCallback(&watch);
    }
    ~FenrixRig() { fenrix().removeCallback(&watch); }

    ::Fenrix& fenrix() { return dynamic_cast<::Fenrix&>(rig.object("Fenrix")); }
    DeviceAbstraction& da() { return *fenrix().findDeviceAbstraction(kDaId); }

    // The DSP client stores a reading of a slot's meter (21 gain, 22
    // frequency, 23 Q, 24 mode) into the block's sensor, which reports it to
    // the object. (The simulated DSP sizes its filter meters by the block's
    // audio channels, so the readings are stored as the client stores them.)
    void report(uint32_t slot, uint32_t sensor, float value)
    {
        da().setParameterFromDouble((119u << 16) | sensor, value, DAParameterIndex(slot, 0));
    }
    void mode(uint32_t slot, int32_t value) { report(slot, 24, static_cast<float>(value)); }

    uint8_t type(int band) { return fenrix().getSvValue<uint8_t>(sv(band, ::Fenrix::SV_TYPE)); }
    float value(int band, uint16_t field) { return fenrix().getSvValue<float>(sv(band, field)); }
    static uint16_t sv(int band, uint16_t field) { return static_cast<uint16_t>(20 + 10 * band + field); }
    std::vector<int32_t> bandOfSlots(size_t count)
    {
        const std::vector<int32_t>& table = fenrix().getBandOfSlot();
        return std::vector<int32_t>(table.begin(), table.begin() + static_cast<long>(count));
    }
    std::string set(const std::string& name, const std::string& text)
    {
        return rig.set(*rig.user, ProductRig::svPath("Fenrix", name), text);
    }
    std::string get(const std::string& name) { return rig.get(*rig.user, ProductRig::svPath("Fenrix", name)); }
    // Every slot has one band and every band one slot.
    void expectPermutation()
    {
        const std::vector<int32_t>& bandOf = fenrix().getBandOfSlot();
        const std::vector<int32_t>& slotOf = fenrix().getSlotOfBand();
        ASSERT_EQ(bandOf.size(), slotOf.size());
        for (size_t slot = 0; slot < bandOf.size(); ++slot) {
            ASSERT_GE(bandOf[slot], 0);
            ASSERT_LT(static_cast<size_t>(bandOf[slot]), slotOf.size());
            EXPECT_EQ(static_cast<int32_t>(slot), slotOf[static_cast<size_t>(bandOf[slot])]);
        }
    }

    ProductRig rig;
    BandWatch watch;
};

// Shown band: the slot in it (identified by its frequency, 100 Hz per slot
// number plus one), or -1 for an empty band.
void expectBands(FenrixRig& f, const std::vector<int>& shown, const std::string& step)
{
    for (size_t band = 0; band < shown.size(); ++band) {
        const int slot = shown[band];
        const int b = static_cast<int>(band);
        if (slot < 0) {
            EXPECT_EQ(0, f.type(b)) << step << " band " << band;
            EXPECT_FLOAT_EQ(0.0f, f.value(b, ::Fenrix::SV_FREQUENCY)) << step << " band " << band;
        } else {
            EXPECT_EQ(f.fenrix().getSlots()[static_cast<size_t>(slot)].mode == 1 ? 1 : 2, f.type(b))
                << step << " band " << band;
            EXPECT_FLOAT_EQ(100.0f * static_cast<float>(slot + 1), f.value(b, ::Fenrix::SV_FREQUENCY))
                << step << " band " << band;
        }
    }
}

TEST(FenrixTest, WorkedSequenceOfFourBandsWithOneFixed)
{
    FenrixRig f(4, 1);
    ASSERT_EQ(4u, f.fenrix().getSlotOfBand().size());
    // Values of empty slots are stored, not shown; they appear with the filter.
    for (uint32_t slot = 0; slot < 4; ++slot)
        f.report(slot, 22, 100.0f * static_cast<float>(slot + 1));
    expectBands(f, {-1, -1, -1, -1}, "values only");

    const struct {
        uint32_t slot;
        int32_t mode;
        std::vector<int32_t> bandOfSlots;
        std::vector<int> shown;
        std::vector<bool> waiting;
    } steps[] = {
        {2, 2, {0, 2, 1, 3}, {-1, 2, -1, -1}, {false, false, false, false}},
        {0, 1, {0, 2, 1, 3}, {0, 2, -1, -1}, {false, false, false, false}},
        {3, 1, {0, 2, 1, 3}, {0, 2, -1, -1}, {false, false, false, true}},
        {1, 2, {0, 2, 1, 3}, {0, 2, 1, -1}, {false, false, false, true}},
        {0, 0, {3, 2, 1, 0}, {3, 2, 1, -1}, {false, false, false, false}},
    };
    for (const auto& step : steps) {
        const std::string name = "slot " + std::to_string(step.slot) + " mode " + std::to_string(step.mode);
        f.mode(step.slot, step.mode);
        EXPECT_EQ(step.bandOfSlots, f.bandOfSlots(4)) << name;
        expectBands(f, step.shown, name);
        EXPECT_EQ(step.waiting, f.fenrix().getWaiting()) << name;
        f.expectPermutation();
    }
}

TEST(FenrixTest, ValuesShowOnlyWhenTheyChange)
{
    FenrixRig f(12, 2);
    f.report(7, 22, 800.0f);
    f.mode(7, 1);
    expectBands(f, {7, -1}, "fixed filter of slot 7");
    f.report(7, 21, -6.5f);
    f.report(7, 23, 4.0f);
    EXPECT_FLOAT_EQ(-6.5f, f.value(0, ::Fenrix::SV_GAIN));
    EXPECT_FLOAT_EQ(4.0f, f.value(0, ::Fenrix::SV_Q));

    const int before = f.watch.writes;
    f.report(7, 21, -6.5f);
    f.report(7, 22, 800.0f);
    f.mode(7, 1);
    EXPECT_EQ(before, f.watch.writes);
    // Turning into a live filter keeps the band and the record.
    f.mode(7, 2);
    EXPECT_EQ(1, f.fenrix().getSlots()[7].mode);
    EXPECT_EQ(1, f.type(0));
}

TEST(FenrixTest, ReportsOutsideTheTablesAreIgnored)
{
    // Tables of 4 slots; the DSP block has 12 columns.
    FenrixRig f(4, 1);
    const int before = f.watch.writes;
    f.report(7, 22, 500.0f);
    f.mode(7, 1);
    f.mode(11, 2);
    EXPECT_EQ(before, f.watch.writes);
    EXPECT_EQ(4u, f.fenrix().getSlots().size());
    for (const ::Fenrix::Filter& slot : f.fenrix().getSlots())
        EXPECT_EQ(0, slot.mode);
}

TEST(FenrixTest, BandCountRaisedAboveItsStartStaysInsideTheTables)
{
    FenrixRig f(4, 1);
    f.set("NumBands", "12");
    ASSERT_EQ("12", f.get("NumBands"));
    for (uint32_t slot = 0; slot < 4; ++slot) {
        f.report(slot, 22, 100.0f * static_cast<float>(slot + 1));
        f.mode(slot, 2);
    }
    // Only the three live bands the tables hold: the fourth filter waits.
    expectBands(f, {-1, 0, 1, 2}, "four live filters");
    EXPECT_TRUE(f.fenrix().getWaiting()[3]);
    f.set("MaxFixedFilters", "10");
    EXPECT_EQ("10", f.get("MaxFixedFilters"));
    f.expectPermutation();
    f.set("ClearLive", "1");
    f.expectPermutation();
    f.set("ClearAll", "1");
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), f.bandOfSlots(4));
    expectBands(f, {-1, -1, -1, -1}, "after clear all");
    EXPECT_EQ(4u, f.fenrix().getSlotOfBand().size());
}

TEST(FenrixTest, ClearButtonsClearLiveOrAllBands)
{
    FenrixRig f(4, 1);
    f.report(3, 22, 400.0f);
    f.mode(3, 1);
    f.report(1, 22, 200.0f);
    f.mode(1, 2);
    expectBands(f, {3, 1, -1, -1}, "one fixed, one live");
    const std::vector<int32_t> mapping = f.bandOfSlots(4);

    f.set("ClearLive", "1");
    EXPECT_EQ("0", f.get("ClearLive"));
    expectBands(f, {3, -1, -1, -1}, "after clear live");
    EXPECT_EQ(mapping, f.bandOfSlots(4));
    EXPECT_EQ(0, f.fenrix().getSlots()[1].mode);
    EXPECT_EQ(1, f.fenrix().getSlots()[3].mode);

    f.set("ClearAll", "1");
    EXPECT_EQ("0", f.get("ClearAll"));
    expectBands(f, {-1, -1, -1, -1}, "after clear all");
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), f.bandOfSlots(4));
    EXPECT_EQ(0, f.fenrix().getSlots()[3].mode);
}

// A console that locks a clear button and presses it keeps the button at 1
// against the button's own fall-back, as its lock keeps it against every
// other writer. Each press of the holder clears once and is answered; the
// lock still keeps other consoles off. (A lock of all SVs also keeps the
// object's own band writes off, so the cleared records are looked at.)
TEST(FenrixTest, AClearButtonLockedByItsPresserClearsOncePerPressAndStaysHeld)
{
    struct Case {
        const char* button;
        const char* lock;
        int bands; // the bands one press clears
    };
    const Case cases[] = {
        {"ClearLive", "\\\\Preset\\Fenrix\\SV\\ClearLive", 3},
        {"ClearAll", "\\\\Preset\\Fenrix\\SV\\ClearAll", 4},
        {"ClearLive", "\\\\Preset\\Fenrix\\SV\\*", 3},
        {"ClearAll", "\\\\Preset\\SV\\*", 4},
    };
    FenrixRig f(4, 1);
    Console& holder = *f.rig.user;
    Console& other = *f.rig.privateConsole;
    const auto liveFilter = [&f] {
        f.report(1, 22, 200.0f);
        f.mode(1, 2);
        return f.fenrix().getSlots()[1].mode;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " under the lock " + c.lock);
        const std::string button = ProductRig::svPath("Fenrix", c.button);
        const std::string lock = c.lock;
        ASSERT_EQ("lock " + lock + "\n", f.rig.run(holder, "lock " + Console::quoteArgument(lock) + "\n"));
        for (int press = 1; press <= 2; ++press) {
            ASSERT_EQ(2, liveFilter());
            const int before = f.watch.writes;
            f.watch.limit = before + 100;
            EXPECT_EQ("setr \"" + button + "\" \"1\"\n", f.rig.set(holder, button, "1")) << "press " << press;
            f.watch.limit = 0;
            EXPECT_EQ(4 * c.bands, f.watch.writes - before) << "press " << press;
            EXPECT_EQ(0, f.fenrix().getSlots()[1].mode) << "press " << press;
            EXPECT_EQ("1", f.get(c.button)) << "press " << press;
        }
        // The holder lets go; another console's press is kept off.
        EXPECT_EQ("setr \"" + button + "\" \"0\"\n", f.rig.set(holder, button, "0"));
        ASSERT_EQ(2, liveFilter());
        const int before = f.watch.writes;
        f.rig.set(other, button, "1");
        EXPECT_EQ(before, f.watch.writes);
        EXPECT_EQ(2, f.fenrix().getSlots()[1].mode);
        EXPECT_EQ("0", f.get(c.button));
        EXPECT_EQ(0u, f.rig.run(holder, "unlock " + Console::quoteArgument(lock) + "\n").rfind("unlock ", 0));
    }
}

TEST(FenrixTest, FixedCountIsCappedAndRaisingItReplacesFilters)
{
    FenrixRig f(4, 1);
    f.report(0, 22, 100.0f);
    f.mode(0, 1);
    f.report(2, 22, 300.0f);
    f.mode(2, 2);
    expectBands(f, {0, 2, -1, -1}, "before");

    // Band 1 becomes fixed: its live filter moves to the next free band.
    f.set("MaxFixedFilters", "2");
    expectBands(f, {0, -1, 2, -1}, "fixed count 2");
    f.expectPermutation();

    f.set("MaxFixedFilters", "9");
    EXPECT_EQ("4", f.get("MaxFixedFilters"));

    // Lowering the band count below the fixed count lowers the fixed count.
    f.set("NumBands", "3");
    EXPECT_EQ("3", f.get("MaxFixedFilters"));
}

TEST(FenrixTest, OnlyFixedBandsBelongToPresets)
{
    FenrixRig f(12, 2);
    f.report(4, 22, 500.0f);
    f.mode(4, 1);
    f.report(5, 22, 600.0f);
    f.mode(5, 2);
    const uint32_t fixedFlags = f.fenrix().findSV(FenrixRig::sv(0, ::Fenrix::SV_FREQUENCY), Admin)->getFlags();
    EXPECT_EQ(kInPreset | kInCurrent, fixedFlags & (kInPreset | kInCurrent));
    for (uint16_t field = 0; field < 4; ++field) {
        const uint32_t liveFlags = f.fenrix().findSV(FenrixRig::sv(2, field), Admin)->getFlags();
        EXPECT_EQ(0u, liveFlags & (kInPreset | kInCurrent)) << field;
    }
    Scene scene("preset", 1);
    scene.setSVFilterFlags(kInPreset, kSensor);
    f.fenrix().addToScene(scene);
    const LocalObjectAddress object = f.fenrix().getLocalAddress();
    for (int band = 0; band < 12; ++band)
        EXPECT_EQ(band == 0, scene.count(LocalSVAddress(object, FenrixRig::sv(band, ::Fenrix::SV_TYPE))) == 1) << band;
}

// A preset, and the current settings at power-up, bring the fixed filters
// back: the recall sends them to the DSP even though the bands are empty
// (and so out of presets) when the recall runs.
TEST(FenrixTest, FixedFiltersComeBackOnRecall)
{
    for (const uint32_t flag : {kInPreset, kInCurrent}) {
        SCOPED_TRACE(flag == kInPreset ? "preset" : "current settings");
        FenrixRig f(12, 2);
        f.report(4, 22, 1250.0f);
        f.report(4, 21, -9.0f);
        f.report(4, 23, 8.0f);
        f.mode(4, 1);
        f.report(6, 22, 700.0f);
        f.mode(6, 2);
        f.report(7, 22, 800.0f);
        f.mode(7, 2);

        Scene scene("stored", 1);
        scene.setSVFilterFlags(flag, kSensor);
        f.rig.node().findVD(1, Admin)->addToScene(scene);

        f.set("ClearAll", "1");
        f.report(4, 22, 0.0f);
        f.mode(4, 0);
        f.rig.browser.log.clear();
        f.rig.node().recallScene(scene, Admin);

        EXPECT_FLOAT_EQ(1250.0f, f.rig.dspValue("Fenrix", kDaId, "NewFixedFilterFreq"));
        EXPECT_FLOAT_EQ(-9.0f, f.rig.dspValue("Fenrix", kDaId, "NewFixedFilterGain"));
        EXPECT_FLOAT_EQ(8.0f, f.rig.dspValue("Fenrix", kDaId, "NewFixedFilterQ"));
        const uint32_t trigger = f.rig.server.find(f.rig.dspBlock("Fenrix", kDaId) + "/SetFixedFilter");
        std::vector<float> pulses;
        for (const dsptest::Request& request : f.rig.browser.log)
            if (request.kind == 'S' && request.handle == trigger)
                pulses.push_back(request.value);
        EXPECT_EQ((std::vector<float>{1.0f, 0.0f}), pulses);
        // One fixed filter only: the live bands were never stored.
        EXPECT_EQ(0, f.type(0));
        EXPECT_EQ(0, f.type(2));

        // The DSP reports the new fixed filter; it takes the first fixed band.
        f.report(9, 22, 1250.0f);
        f.mode(9, 1);
        EXPECT_EQ(1, f.type(0));
        EXPECT_FLOAT_EQ(1250.0f, f.value(0, ::Fenrix::SV_FREQUENCY));
    }
}

// Whether each band write of the object was made as a recall's refill.
class RefillWatch : public ObjectCallback {
public:
    void onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress&) override
    {
        if (sv.getId() >= ::Fenrix::SV_FIRST_BAND)
            refills.push_back(RecallRefill::held());
    }
    std::vector<bool> refills;
};

// A fixed filter the DSP reports refills its band as the end of the recall
// only when it is the filter the recall sent into that band: the same
// frequency, gain and Q, shown in the band it was recalled into, once.
TEST(FenrixTest, OnlyTheRecalledFilterInItsOwnBandRefillsIt)
{
    struct Notch {
        float hz;
        float gain;
        float q;
    };
    struct Report {
        uint32_t slot;
        Notch filter;
        int32_t mode;
        bool refill; // the band writes of the report are a refill
    };
    struct Recalled {
        int band;
        Notch filter;
    };
    struct Case {
        const char* name;
        std::vector<Recalled> recalled;
        std::vector<Report> reports;
    };
    const Notch a{1250.0f, -9.0f, 8.0f};
    const Notch b{700.0f, -6.0f, 10.0f};
    const Case cases[] = {
        {"the recalled filter", {{0, a}}, {{9, a, 1, true}}},
        {"both, in the recalled order", {{0, a}, {1, b}}, {{9, a, 1, true}, {10, b, 1, true}}},
        {"both, the other way round", {{0, a}, {1, b}}, {{9, b, 1, false}, {10, a, 1, false}}},
        {"another frequency", {{0, a}}, {{9, {1300.0f, -9.0f, 8.0f}, 1, false}}},
        {"another gain", {{0, a}}, {{9, {1250.0f, -8.0f, 8.0f}, 1, false}}},
        {"another Q", {{0, a}}, {{9, {1250.0f, -9.0f, 9.0f}, 1, false}}},
        {"nothing recalled", {}, {{9, a, 1, false}}},
        // Recalled into the first live band (the preset allowed more fixed
        // filters), where a live filter of its values lands.
        {"a live filter of the recalled values", {{2, a}}, {{9, a, 2, false}}},
        {"removed and reported again", {{0, a}}, {{9, a, 1, true}, {9, a, 0, false}, {10, a, 1, false}}},
    };
    const auto recall = [](FenrixRig& f, const std::vector<Recalled>& recalled) {
        Scene scene("stored", 1);
        scene.setSVFilterFlags(kInPreset, kSensor);
        const LocalObjectAddress object = f.fenrix().getLocalAddress();
        for (const Recalled& r : recalled) {
            scene.emplace(LocalSVAddress(object, FenrixRig::sv(r.band, ::Fenrix::SV_FREQUENCY)), PyxValue(r.filter.hz));
            scene.emplace(LocalSVAddress(object, FenrixRig::sv(r.band, ::Fenrix::SV_GAIN)), PyxValue(r.filter.gain));
            scene.emplace(LocalSVAddress(object, FenrixRig::sv(r.band, ::Fenrix::SV_Q)), PyxValue(r.filter.q));
            scene.emplace(LocalSVAddress(object, FenrixRig::sv(r.band, ::Fenrix::SV_TYPE)), PyxValue(uint8_t{1}));
        }
        f.rig.node().recallScene(scene, Admin);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FenrixRig f(12, 2);
        recall(f, c.recalled);
        ASSERT_EQ(0, f.type(0));

        RefillWatch watch;
        f.fenrix().addCallback(&watch);
        for (const Report& report : c.reports) {
            f.report(report.slot, 21, report.filter.gain);
            f.report(report.slot, 22, report.filter.hz);
            f.report(report.slot, 23, report.filter.q);
            watch.refills.clear();
            f.mode(report.slot, report.mode);
            EXPECT_FALSE(watch.refills.empty()) << "slot " << report.slot << " mode " << report.mode;
            EXPECT_EQ(std::vector<bool>(watch.refills.size(), report.refill), watch.refills)
                << "slot " << report.slot << " mode " << report.mode;
        }
        f.fenrix().removeCallback(&watch);
        EXPECT_FALSE(RecallRefill::held());
    }

    // A band past the tables (fewer bands at init than the class has) still
    // sends its filter.
    FenrixRig f(4, 1);
    recall(f, {{5, a}});
    EXPECT_FLOAT_EQ(a.hz, f.rig.dspValue("Fenrix", kDaId, "NewFixedFilterFreq"));
}

TEST(FenrixTest, TableSwapExchangesTheEntryHoldingTheValue)
{
    std::vector<int32_t> table{0, 1, 2, 3};
    EXPECT_EQ(1, ::Fenrix::TableSwap(table, 1, 3));
    EXPECT_EQ((std::vector<int32_t>{0, 3, 2, 1}), table);
    EXPECT_EQ(0, ::Fenrix::TableSwap(table, 0, 9));
    EXPECT_EQ(0, ::Fenrix::TableSwap(table, 4, 2));
    std::vector<int32_t> empty;
    EXPECT_EQ(0, ::Fenrix::TableSwap(empty, 0, 0));
}

} // namespace
} // namespace objecttest
} // namespace OV2
