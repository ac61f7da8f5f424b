// The crossover on the product's class file and the simulated DSP: each
// band's frequencies reach both slots' filter blocks, and a band's high-pass
// frequency never rises above its low-pass frequency, whatever the order of
// the writes.
#include <gtest/gtest.h>

#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "addresses/LocalSVAddress.h"
#include "console/ModelConsole.h"
#include "objects/Node.h"
#include "objects/PyxObjectSettings.h"
#include "objects/vellCrossover.h"
#include "statevars/Scene.h"
#include "tests/support/ProductRig.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace objecttest {
namespace {

const char* const kCrossover = "Crossover";

// One high-pass/low-pass pair, with the DA ids of its two filter blocks in
// each slot (the mono sub output has one slot).
struct Pair {
    const char* hp;
    const char* lp;
    uint16_t hpId, lpId;
    std::vector<uint32_t> hpDas, lpDas;
};
const std::vector<Pair>& pairs()
{
    static const std::vector<Pair> all = {
        {"Band_1_HPFrequency", "Band_1_LPFrequency", 0, 3, {10, 13}, {11, 14}},
        {"Band_2_HPFrequency", "Band_2_LPFrequency", 100, 103, {20, 23}, {21, 24}},
        {"Band_3_HPFrequency", "Band_3_LPFrequency", 200, 203, {30, 33}, {31, 34}},
        {"MonoSub_HPFrequency", "MonoSub_LPFrequency", 10000, 10003, {90}, {91}},
    };
    return all;
}

class Crossover : public ::testing::Test {
protected:
    Crossover()
        : rig([] { registerClass<vellCrossover>(vellCrossover::CLASS_ID, "TarvoxCrossover"); },
              [](ConfigVDInstance& preset) {
                  PyxObjectSettings settings;
                  settings.addAttributeValue("NumSlots", PyxValue(uint8_t{2}));
                  settings.addAttributeValue("NumBands", PyxValue(uint8_t{3}));
                  settings.addAttributeValue("MonoSub", PyxValue(uint8_t{1}));
                  preset.createChild(901, vellCrossover::CLASS_ID, kCrossover, settings);
              })
    {
    }

    std::string set(const char* sv, float hz)
    {
        return rig.set(*rig.user, ProductRig::svPath(kCrossover, sv), std::to_string(hz));
    }
    float value(uint16_t id) { return rig.object(kCrossover).getSvValue<float>(id); }
    // Starts the pair from hp, lp without crossing on the way.
    void place(const Pair& p, float hp, float lp)
    {
        if (hp > value(p.lpId)) {
            set(p.lp, lp);
            set(p.hp, hp);
        } else {
            set(p.hp, hp);
            set(p.lp, lp);
        }
        ASSERT_EQ(hp, value(p.hpId)) << p.hp;
        ASSERT_EQ(lp, value(p.lpId)) << p.lp;
    }
    // What each filter block of the pair holds on the DSP.
    void expectDsp(const Pair& p, float hp, float lp)
    {
        for (uint32_t da : p.hpDas)
            EXPECT_EQ(hp, rig.dspValue(kCrossover, da, "Frequency")) << p.hp << " DA " << da;
        for (uint32_t da : p.lpDas)
            EXPECT_EQ(lp, rig.dspValue(kCrossover, da, "Frequency")) << p.lp << " DA " << da;
    }

    ProductRig rig;
};

TEST_F(Crossover, TheClassIsTheProductsOwn)
{
    EXPECT_NE(nullptr, dynamic_cast<vellCrossover*>(&rig.object(kCrossover)));
}

TEST_F(Crossover, FrequenciesReachEveryFilterBlockOfTheirBand)
{
    for (const Pair& p : pairs()) {
        place(p, 250.0f, 4000.0f);
        expectDsp(p, 250.0f, 4000.0f);
    }
}

TEST_F(Crossover, ACrossingWriteIsClampedToThePartner)
{
    struct Case {
        bool writeHp;
        float written, hp, lp;
    };
    const Case cases[] = {
        {true, 2000.0f, 1000.0f, 1000.0f},                                  // high-pass above the low-pass
        {false, 50.0f, 100.0f, 100.0f},                                     // low-pass below the high-pass
        {true, 1000.0f, 1000.0f, 1000.0f},                                  // equal values are allowed
        {false, 100.0f, 100.0f, 100.0f},   {true, 500.0f, 500.0f, 1000.0f}, // inside the band: unchanged
        {false, 5000.0f, 100.0f, 5000.0f},
    };
    for (const Pair& p : pairs()) {
        for (const Case& c : cases) {
            place(p, 100.0f, 1000.0f);
            EXPECT_EQ(std::string::npos, set(c.writeHp ? p.hp : p.lp, c.written).find("error"));
            EXPECT_EQ(c.hp, value(p.hpId)) << p.hp << " wrote " << c.written;
            EXPECT_EQ(c.lp, value(p.lpId)) << p.lp << " wrote " << c.written;
            expectDsp(p, c.hp, c.lp);
        }
    }
}

TEST_F(Crossover, PairsStayInOrderUnderBothWriteOrders)
{
    // Moving a band up and down past itself, high-pass first and low-pass
    // first: after every single write the high-pass is at most the low-pass.
    struct Move {
        float hp, lp;
        bool hpFirst;
        float endHp, endLp;
    };
    const Move moves[] = {
        {2000.0f, 8000.0f, false, 2000.0f, 8000.0f}, // up, low-pass first: both land
        {2000.0f, 8000.0f, true, 1000.0f, 8000.0f},  // up, high-pass first: clamped
        {20.0f, 50.0f, true, 20.0f, 50.0f},          // down, high-pass first: both land
        {20.0f, 50.0f, false, 20.0f, 100.0f},        // down, low-pass first: clamped
    };
    for (const Pair& p : pairs()) {
        for (const Move& m : moves) {
            place(p, 100.0f, 1000.0f);
            const char* first = m.hpFirst ? p.hp : p.lp;
            const char* second = m.hpFirst ? p.lp : p.hp;
            set(first, m.hpFirst ? m.hp : m.lp);
            EXPECT_LE(value(p.hpId), value(p.lpId)) << p.hp;
            set(second, m.hpFirst ? m.lp : m.hp);
            EXPECT_LE(value(p.hpId), value(p.lpId)) << p.hp;
            EXPECT_EQ(m.endHp, value(p.hpId)) << p.hp << (m.hpFirst ? " hp first" : " lp first");
            EXPECT_EQ(m.endLp, value(p.lpId)) << p.lp << (m.hpFirst ? " hp first" : " lp first");
            expectDsp(p, m.endHp, m.endLp);
        }
    }
}

TEST_F(Crossover, BandsAreNotTiedToEachOther)
{
    place(pairs()[0], 100.0f, 1000.0f);
    place(pairs()[1], 3000.0f, 6000.0f);
    EXPECT_EQ(3000.0f, value(pairs()[1].hpId));
    set(pairs()[2].lp, 50.0f);
    EXPECT_EQ(50.0f, value(pairs()[2].lpId));
}

TEST_F(Crossover, OtherSvsPassUnchanged)
{
    place(pairs()[0], 100.0f, 1000.0f);
    EXPECT_EQ(std::string::npos, rig.set(*rig.user, ProductRig::svPath(kCrossover, "Band_1_Gain"), "-6").find("error"));
    EXPECT_EQ(-6.0f, value(5));
    EXPECT_EQ(100.0f, value(0));
    EXPECT_EQ(1000.0f, value(3));
}

// Each shape's index goes unchanged to the slope of the filter element of
// its side in every slot; the element's type tells high-pass (0) from
// low-pass (1). A new crossover starts at "LR 48".
TEST_F(Crossover, FilterShapesReachTheirElementsAsTheSlopeIndex)
{
    const char* const shapes[] = {"BW 6",  "BW 12", "BW 18", "BW 24", "BW 30", "BW 36",
                                  "BW 42", "BW 48", "LR 12", "LR 24", "LR 36", "LR 48"};
    struct Side {
        const char* type;
        bool highPass;
    };
    const Side sides[] = {{"HPType", true}, {"LPType", false}};
    const std::string prefixes[] = {"Band_1_", "Band_2_", "Band_3_", "MonoSub_"};
    const Platform::SimBrisantServer::Download download = rig.server.download(rig.server.find("OA"));
    for (size_t band = 0; band < pairs().size(); ++band) {
        const Pair& p = pairs()[band];
        for (const Side& side : sides) {
            const std::string sv = prefixes[band] + side.type;
            EXPECT_EQ("LR 48", rig.get(*rig.user, ProductRig::svPath(kCrossover, sv))) << sv;
            for (uint32_t da : side.highPass ? p.hpDas : p.lpDas) {
                EXPECT_EQ(11.0f, rig.dspValue(kCrossover, da, "Slope")) << sv << " DA " << da;
                const std::string label = rig.dspBlock(kCrossover, da).substr(3);
                ASSERT_EQ(1u, download.blockProperties.count(label)) << label;
                EXPECT_EQ(side.highPass ? 0.0 : 1.0, download.blockProperties.at(label).at("type")) << label;
            }
            for (size_t index = 0; index < std::size(shapes); ++index) {
                EXPECT_EQ(std::string::npos,
                          rig.set(*rig.user, ProductRig::svPath(kCrossover, sv), shapes[index]).find("error"))
                    << sv << " " << shapes[index];
                EXPECT_EQ(shapes[index], rig.get(*rig.user, ProductRig::svPath(kCrossover, sv)));
                for (uint32_t da : side.highPass ? p.hpDas : p.lpDas)
                    EXPECT_EQ(static_cast<float>(index), rig.dspValue(kCrossover, da, "Slope"))
                        << sv << " " << shapes[index] << " DA " << da;
            }
        }
    }
    // The shapes that are gone are refused.
    for (const char* gone : {"Off", "Bessel 24"})
        EXPECT_NE(std::string::npos,
                  rig.set(*rig.user, ProductRig::svPath(kCrossover, "Band_1_HPType"), gone).find("error"))
            << gone;
}

TEST_F(Crossover, ASceneRecallStoresACrossingPairUnclamped)
{
    PyxObject& crossover = rig.object(kCrossover);
    Scene scene("recall", 1);
    scene[LocalSVAddress(crossover.getLocalAddress(), 0)] = PyxValue(3000.0f);
    scene[LocalSVAddress(crossover.getLocalAddress(), 3)] = PyxValue(200.0f);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        rig.node().recallScene(scene, Admin);
    }
    EXPECT_EQ(3000.0f, value(0));
    EXPECT_EQ(200.0f, value(3));
}

} // namespace
} // namespace objecttest
} // namespace OV2
