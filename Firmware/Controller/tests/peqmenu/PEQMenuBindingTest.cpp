// The PEQ menu's bindings against the recording fake model console: every
// one of the 168 state variables reaches its own record and its own change
// handler call, the kinds of number sent, the reports of the mode's
// examples, the handler initialize stored, the rebuilt root list, and
// bindings the model refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "mailbox/IModelDriver.h"
#include "menus/blocks/PEQEditor.h"
#include "process/ProcessObjects.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/peqmenu/PeqMenuRig.h"

using BlockMenuTest::BlockMenuDriver;
using ControllerTest::eventually;
using MenuTest::ProxyRig;
using PeqMenuTest::AddPeqVariables;
using PeqMenuTest::PeqPath;
using PeqMenuTest::PeqRecordingHandler;
using PeqMenuTest::PeqReport;
using PeqMenuTest::ResetPeqMenu;

namespace {

const char* const kPeqBindingOperations[] = {"enable", "flatten", "type", "frequency", "gain", "q", "slope"};

// A value of its own for each parameter, none of them the fake's start value.
double PeqUniqueValue(unsigned int block, PeqKind kind, unsigned int band)
{
    return 200 + block * 50 + band * 5 + static_cast<unsigned int>(kind);
}

bool PeqHasReport(PeqRecordingHandler& handler, PeqReport const& wanted)
{
    const std::vector<PeqReport> reports = handler.Reports();
    return std::find(reports.begin(), reports.end(), wanted) != reports.end();
}

class PEQMenuBindingTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPeqMenu(); }
    // The console goes first, with the bindings still standing (a console
    // closed after 504 unsubscriptions lingers over their answers).
    void TearDown() override
    {
        rigOwner.reset();
        ResetPeqMenu();
    }

    // Bound and the fake's start values in (the last band's slope of the
    // last block bound reads 6).
    void BindAll()
    {
        AddPeqVariables(rig.fake);
        driver.ConfigurationDone();
        ASSERT_TRUE(eventually([] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return PreBand8Slope.GetValue() == 6 && LowPeqEnable.GetValue() == 1 &&
                   PreBand8Type.Display(static_cast<ePreBand8Type>(1)) == "LOW SHELF";
        }));
    }

    std::unique_ptr<ProxyRig> rigOwner = std::make_unique<ProxyRig>();
    ProxyRig& rig = *rigOwner;
    PeqRecordingHandler handler;
    BlockMenuDriver<CPEQMenu> driver{_PEQMenu, handler};
};

// 168 paths, 168 records, 168 (operation, block, band): a change on each
// path reaches exactly its record and its handler call.
TEST_F(PEQMenuBindingTest, EachPathReachesItsRecordAndItsHandlerCall)
{
    BindAll();
    handler.passTypeEvents = false;
    for (unsigned int block = 0; block < kPeqBlockCount; ++block) {
        for (unsigned int index = 0; index < kPeqParamsPerBlock; ++index) {
            const PeqKind kind = PeqKindAt(index);
            const unsigned int band = PeqBandAt(index);
            // The enable reports a bool: off is its own value here.
            const double v = kind == PeqKind::Enable ? 0 : PeqUniqueValue(block, kind, band);
            rig.fake.pushChange(PeqPath(block, PeqSvName(kind, band)), std::to_string(static_cast<int>(v)));
        }
    }
    std::map<std::tuple<std::string, unsigned int, unsigned int>, double> wanted;
    for (unsigned int block = 0; block < kPeqBlockCount; ++block)
        for (unsigned int index = 0; index < kPeqParamsPerBlock; ++index) {
            const PeqKind kind = PeqKindAt(index);
            const unsigned int band = PeqBandAt(index);
            wanted[{kPeqBindingOperations[static_cast<unsigned>(kind)], block, band == 0 ? 0 : band - 1}] =
                kind == PeqKind::Enable ? 0 : PeqUniqueValue(block, kind, band);
        }
    ASSERT_EQ(168u, wanted.size());
    ASSERT_TRUE(eventually([&] {
        for (auto const& [key, v] : wanted)
            if (!PeqHasReport(handler, {std::get<0>(key), std::get<1>(key), std::get<2>(key), v}))
                return false;
        return true;
    }));
    // No call carries another parameter's value.
    for (PeqReport const& r : handler.Reports()) {
        const auto found = wanted.find({r.operation, r.block, r.band});
        ASSERT_NE(wanted.end(), found) << r.operation << " " << r.block << " " << r.band;
        const bool startValue = r.value < 200 || r.value == 1000;
        EXPECT_TRUE(startValue || r.value == found->second) << r.operation << " " << r.block << " " << r.band;
    }
    // Each record reads its own path's value.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (unsigned int block = 0; block < kPeqBlockCount; ++block) {
        void** list = PeqParamList(block);
        PeqRowOps const* const* ops = PeqRowOpsOf(list);
        for (unsigned int index = 0; index < kPeqParamsPerBlock; ++index) {
            const PeqKind kind = PeqKindAt(index);
            const double v = kind == PeqKind::Enable ? 0 : PeqUniqueValue(block, kind, PeqBandAt(index));
            EXPECT_EQ(v, ops[index]->value(list[index])) << block << "/" << index;
        }
    }
}

struct PeqCallbackCase {
    unsigned int block;
    const char* sv;
    const char* pushed;
    PeqReport report;
};

TEST_F(PEQMenuBindingTest, ReportsReachTheModeWithBlockAndBand)
{
    BindAll();
    const PeqCallbackCase cases[] = {
        {1, "Band_3_Gain", "-4.5", {"gain", 1, 2, -4.5}},
        {3, "Band_8_Slope", "12", {"slope", 3, 7, 12}},
        {3, "ParametricEQ", "0", {"enable", 3, 0, 0}},
        {2, "ParametricEQ", "3", {"enable", 2, 0, 1}},
        {0, "Flatten", "1", {"flatten", 0, 0, 1}},
        {2, "Band_1_Frequency", "1234.5", {"frequency", 2, 0, 1234.5}},
        {0, "Band_5_Q", "2.5", {"q", 0, 4, 2.5}},
        {1, "Band_2_Type", "2", {"type", 1, 1, 2}},
    };
    for (PeqCallbackCase const& c : cases) {
        SCOPED_TRACE(std::string(kPeqBlocks[c.block].object) + "/" + c.sv);
        rig.fake.pushChange(PeqPath(c.block, c.sv), c.pushed);
        EXPECT_TRUE(eventually([&] { return PeqHasReport(handler, c.report); }));
    }
}

// The enumeration list of a type arriving reports the value held then.
TEST_F(PEQMenuBindingTest, AListArrivingReportsTheHeldType)
{
    BindAll();
    handler.Clear();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        HighBand1Type.refresh();
    }
    EXPECT_TRUE(rig.fake.waitForLine("lc \"" + PeqPath(2, "Band_1_Type") + "\\EN\"\n"));
    EXPECT_TRUE(eventually([&] { return PeqHasReport(handler, {"type", 2, 0, 0}); }));
}

struct PeqSentCase {
    const char* what;
    std::function<void()> act;
    std::string line;
};

TEST_F(PEQMenuBindingTest, SetsAndBumpsSendEachKindsNumberUnclamped)
{
    BindAll();
    rig.fake.clearLines();
    const PeqSentCase cases[] = {
        {"enable as a Long at the own aspect", [] { LowPeqEnable.SetValue(1, SV_ASPECT_OWN); },
         "set \"" + PeqPath(0, "ParametricEQ") + "\\f\" \"1\"\n"},
        {"a type step as a signed Long", [] { MidBand2Type.BumpValue(static_cast<eMidBand2Type>(-1), SV_ASPECT_OWN); },
         "bump \"" + PeqPath(1, "Band_2_Type") + "\\f\" \"-1\"\n"},
        {"a frequency past the record's max", [] { HighBand3Freq.SetValue(25000.0f, SV_ASPECT_OWN); },
         "set \"" + PeqPath(2, "Band_3_Frequency") + "\\f\" \"25000\"\n"},
        {"a gain at percent", [] { PreBand4Gain.SetValue(40.0f, Junctra::SV_ASPECT_NORMALISED); },
         "set \"" + PeqPath(3, "Band_4_Gain") + "\\%\" \"40\"\n"},
        {"a Q step at the value's step", [] { LowBand5Q.BumpValue(0.5f, Junctra::SV_ASPECT_STEP); },
         "bump \"" + PeqPath(0, "Band_5_Q") + "\\step\" \"0.5\"\n"},
        {"a slope", [] { PreBand8Slope.BumpValue(-2, SV_ASPECT_OWN); },
         "bump \"" + PeqPath(3, "Band_8_Slope") + "\\f\" \"-2\"\n"},
        {"the room EQ's third flatten", [] { PrePeqFlatten.SetValue(static_cast<ePrePeqFlatten>(2), SV_ASPECT_OWN); },
         "set \"" + PeqPath(3, "Flatten") + "\\f\" \"2\"\n"},
    };
    for (PeqSentCase const& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            c.act();
        }
        EXPECT_TRUE(rig.fake.waitForLine(c.line));
    }
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(500.0f, HighBand3Freq.value) << "the record's own value is the mode's to write";
    // The enumeration texts by index, and past them.
    EXPECT_EQ("HIGH SHELF", PreBand1Type.Display(static_cast<ePreBand1Type>(2)));
    EXPECT_EQ("EMPTY", PreBand1Type.Display(static_cast<ePreBand1Type>(3)));
    EXPECT_EQ("EMPTY", PreBand1Type.Display(static_cast<ePreBand1Type>(-1)));
    EXPECT_EQ("RESTORE", PrePeqFlatten.Display(static_cast<ePrePeqFlatten>(2)));
    EXPECT_EQ("EMPTY", LowPeqFlatten.Display(static_cast<eLowPeqFlatten>(2))) << "two flatten texts on an output";
    EXPECT_EQ("EMPTY", LowBand1Gain.Display(2.99f)) << "a gain has no list";
    EXPECT_EQ("1000 Hz", LowBand1Freq.Display()) << "a unit keeps the model's case";
}

// A report before initialize has no mode to go to.
TEST_F(PEQMenuBindingTest, ReportsBeforeInitializeAreDropped)
{
    // The host outlives the console, so no report can reach it once gone.
    CPEQMenu early;
    AddPeqVariables(rig.fake);
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        early.reconfig(&handler);
    }
    rig.fake.pushChange(PeqPath(2, "Band_4_Gain"), "5");
    ASSERT_TRUE(eventually([] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return HighBand4Gain.GetValue() == 5.0f && PreBand8Slope.GetValue() == 6;
    }));
    EXPECT_TRUE(handler.Reports().empty());
    rigOwner.reset();
}

// The mode passes itself to both; a different argument to reconfig still
// binds every report to the handler initialize stored.
TEST_F(PEQMenuBindingTest, ReportsGoToTheHandlerInitializeStored)
{
    AddPeqVariables(rig.fake);
    PeqRecordingHandler other;
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _PEQMenu.initialize(&handler);
        _PEQMenu.reconfig(&other);
    }
    rig.fake.pushChange(PeqPath(1, "Band_3_Gain"), "-4.5");
    EXPECT_TRUE(eventually([&] { return PeqHasReport(handler, {"gain", 1, 2, -4.5}); }));
    EXPECT_TRUE(other.Reports().empty());
}

// A layout without Mid and Low still binds them; a band page open over the
// list goes with the rebuild.
TEST_F(PEQMenuBindingTest, ReconfigBindsEveryBlockAndLeavesOnlyTheNewList)
{
    BindAll();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _PEQMenu.OnEditorCreated(MenuHighPEQ.factory(&_PEQMenu));
        ASSERT_EQ(2u, _PEQMenu.EditorCount());
        PeqMenuConfig.SetValue(static_cast<ePeqMenuConfig>(2), Junctra::SV_ASPECT_UNITS);
    }
    driver.ConfigurationDone();
    EXPECT_EQ(1u, _PEQMenu.EditorCount());
    EXPECT_EQ(nullptr, dynamic_cast<PEQEditor*>(_PEQMenu.TopEditor()));
    rig.fake.pushChange(PeqPath(1, "Band_1_Gain"), "3");
    rig.fake.pushChange(PeqPath(0, "Band_1_Gain"), "-3");
    EXPECT_TRUE(eventually([] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return MidBand1Gain.GetValue() == 3.0f && LowBand1Gain.GetValue() == -3.0f;
    }));
}

// Every binding the model refuses: none throws, none stops the next.
class PeqRefusingDriver : public IModelDriver {
public:
    virtual ~PeqRefusingDriver() = default;
    void addListener(IListener*) override {}
    void removeListener(IListener*) override {}
    std::shared_ptr<Junctra::GuiSV> getSV(const Junctra::NetPath&, bool, OV2::PyxDataType) override
    {
        ++asked;
        throw std::runtime_error("no such state variable");
    }
    bool LinkUp() override { return false; }
    int asked = 0;
};

TEST(PEQMenuRefusedTest, RefusedBindingsNeitherThrowNorStopTheOthers)
{
    ResetPeqMenu();
    PeqRecordingHandler handler;
    BlockMenuDriver<CPEQMenu> driver{_PEQMenu, handler};
    auto refusing = std::make_shared<PeqRefusingDriver>();
    publishModelDriver(refusing);
    EXPECT_NO_THROW(driver.ConfigurationDone());
    publishModelDriver(nullptr);
    EXPECT_EQ(168, refusing->asked);
    EXPECT_EQ(1u, _PEQMenu.EditorCount()) << "the list is rebuilt all the same";
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(0.0f, PreBand1Freq.GetValue());
    }
    ResetPeqMenu();
}

} // namespace
