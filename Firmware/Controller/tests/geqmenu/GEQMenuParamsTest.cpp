// The GEQ menu's bound records against the recording fake console: what
// their sets and bumps send (kind of number, aspect, 10 as the proxy's own,
// band paths with spaces and dots), the model's texts and the quick
// curves' names, reads before any binding, the reports that reach the mode
// handler with their channel and band, a band index past the last, and
// repeated bindings that leave each proxy subscribed once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/geqmenu/GEQMenuTestRig.h"

using ControllerTest::eventually;
using GeqMenuTest::GeqPath;
using GeqMenuTest::GeqStoringHandler;
using GeqMenuTest::StateGuard;

namespace {

class GeqRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GeqMenuTest::UnbindGeqMenu();
        GeqMenuTest::AddGeqVariables(rig.fake);
    }
    void TearDown() override { GeqMenuTest::UnbindGeqMenu(); }
    // The first configuration done: initialize, then reconfig; waits for the
    // quick curves' names and the last binding's text.
    void BindAll()
    {
        driver.ConfigurationDone();
        // The right side's last band is bound last.
        ASSERT_TRUE(eventually([] {
            StateGuard guard(getStateMutex());
            return RightQuickCurve.Display(static_cast<eStereoQuickCurve>(5)) == "BASS BOOST" &&
                   RightQuickCurve.Display() == "FLAT" && RightGainArray.Display(30) == "0.0 dB";
        }));
    }
    // The set and bump lines the fake received, in order.
    std::vector<std::string> SetsAndBumps()
    {
        std::vector<std::string> found;
        for (std::string const& line : rig.fake.lines())
            if (line.rfind("set ", 0) == 0 || line.rfind("bump ", 0) == 0)
                found.push_back(line);
        return found;
    }

    GeqMenuTest::GeqConsoleRig rig;
    GeqStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CGEQMenu> driver{_GEQMenu, handler};
};

std::string GeqLine(const char* word, const char* object, const char* sv, const char* view, const char* value)
{
    return std::string(word) + " \"" + GeqPath(object, sv) + "\\" + view + "\" \"" + value + "\"\n";
}

TEST_F(GeqRecordsTest, SetsAndBumpsGoToTheModelWithTheirKindAndAspect)
{
    BindAll();
    rig.fake.clearLines();
    {
        StateGuard guard(getStateMutex());
        StereoEqEnable.value = false;
        StereoEqEnable.SetValue(true, SV_ASPECT_OWN);
        EXPECT_FALSE(StereoEqEnable.value) << "the record changes only with the model's report";
        LeftEqEnable.SetValue(false, Junctra::SV_ASPECT_UNITS);
        RightQuickCurve.SetValue(static_cast<eStereoQuickCurve>(3), SV_ASPECT_OWN);
        LeftQuickCurve.BumpValue(static_cast<eStereoQuickCurve>(-2), Junctra::SV_ASPECT_UNITS);
        LeftGainArray.BumpValue(3, -1.0f, Junctra::SV_ASPECT_STEP);
        StereoGainArray.BumpValue(0, 2.5f, Junctra::SV_ASPECT_NORMALISED);
        RightGainArray.SetValue(17, 6.0f, SV_ASPECT_OWN);
        StereoGainArray.SetValue(2, -3.5f, Junctra::SV_ASPECT_UNITS);
        // A band past the last sends nothing.
        StereoGainArray.BumpValue(31, 1.0f, Junctra::SV_ASPECT_STEP);
        StereoGainArray.SetValue(kGeqBands, 1.0f, SV_ASPECT_OWN);
        // The last line, to know every earlier one has arrived.
        RightGainArray.BumpValue(30, 1.0f, Junctra::SV_ASPECT_STEP);
    }
    ASSERT_TRUE(rig.fake.waitForLine(GeqLine("bump", "RightGEQ", "20.0 kHz", "step", "1")));
    const std::vector<std::string> expected = {
        GeqLine("set", "StereoGEQ", "GraphicEQ", "f", "1"),   GeqLine("set", "LeftGEQ", "GraphicEQ", "f", "0"),
        GeqLine("set", "RightGEQ", "QuickCurve", "f", "3"),   GeqLine("bump", "LeftGEQ", "QuickCurve", "f", "-2"),
        GeqLine("bump", "LeftGEQ", "40 Hz", "step", "-1"),    GeqLine("bump", "StereoGEQ", "20 Hz", "%", "2.5"),
        GeqLine("set", "RightGEQ", "1.0 kHz", "f", "6"),      GeqLine("set", "StereoGEQ", "31.5 Hz", "f", "-3.5"),
        GeqLine("bump", "RightGEQ", "20.0 kHz", "step", "1"),
    };
    EXPECT_EQ(expected, SetsAndBumps());
}

TEST_F(GeqRecordsTest, TextsAreTheModelsAndTheQuickCurvesNameTheirIndex)
{
    BindAll();
    rig.fake.pushChange(GeqPath("LeftGEQ", "1.0 kHz"), "-2.5 dB");
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        return LeftGainArray.Display(17) == "-2.5 dB";
    }));
    StateGuard guard(getStateMutex());
    struct CurveNameCase {
        int index;
        const char* text;
    };
    const CurveNameCase names[] = {{0, "MANUAL"}, {2, "SPEECH"}, {5, "BASS BOOST"},
                                   {6, "EMPTY"},  {7, "EMPTY"},  {-1, "EMPTY"}};
    for (CurveNameCase const& c : names) {
        EXPECT_EQ(c.text, StereoQuickCurve.Display(static_cast<eStereoQuickCurve>(c.index))) << c.index;
        EXPECT_EQ(c.text, LeftQuickCurve.Display(static_cast<eLeftQuickCurve>(c.index))) << c.index;
    }
    EXPECT_EQ("FLAT", RightQuickCurve.Display());
    EXPECT_EQ("ON", StereoEqEnable.Display(true));
    EXPECT_EQ("OFF", StereoEqEnable.Display(false));
    EXPECT_EQ("0.0 dB", StereoGainArray.Display(4)) << "a unit keeps its case";
    EXPECT_EQ("EMPTY", StereoGainArray.Display(4, -2.5f)) << "a band has no list";
    EXPECT_EQ("", StereoGainArray.Display(31));
    EXPECT_EQ("", StereoGainArray.Display(31, 1.0f));
    EXPECT_EQ(-2.5f, LeftGainArray.GetValue(17));
    EXPECT_EQ(0.0f, LeftGainArray.GetValue(31));
}

TEST_F(GeqRecordsTest, BeforeTheFirstBindingNothingIsSentAndEverythingReadsZero)
{
    {
        StateGuard guard(getStateMutex());
        for (GeqSide const& side : kGeqSides) {
            SCOPED_TRACE(side.object);
            side.enable->SetValue(true, SV_ASPECT_OWN);
            side.quickCurve->BumpValue(static_cast<eStereoQuickCurve>(1), SV_ASPECT_OWN);
            side.gains->BumpValue(5, 1.0f, Junctra::SV_ASPECT_STEP);
            side.gains->SetValue(5, 1.0f, SV_ASPECT_OWN);
            side.enable->refresh();
            side.quickCurve->refresh();
            EXPECT_FALSE(side.enable->GetValue());
            EXPECT_EQ(0, static_cast<int>(side.quickCurve->GetValue()));
            EXPECT_EQ(0.0f, side.gains->GetValue(5));
            EXPECT_EQ("0", side.enable->Display());
            EXPECT_EQ("EMPTY", side.quickCurve->Display(static_cast<eStereoQuickCurve>(0)));
            EXPECT_EQ("0", side.gains->Display(5));
        }
    }
    // Then bound: only what is sent now arrives.
    BindAll();
    {
        StateGuard guard(getStateMutex());
        StereoGainArray.SetValue(1, 4.0f, SV_ASPECT_OWN);
    }
    ASSERT_TRUE(rig.fake.waitForLine(GeqLine("set", "StereoGEQ", "25 Hz", "f", "4")));
    EXPECT_EQ(std::vector<std::string>{GeqLine("set", "StereoGEQ", "25 Hz", "f", "4")}, SetsAndBumps());
}

TEST_F(GeqRecordsTest, ReportsReachTheModeHandlerWithTheirChannelAndBand)
{
    BindAll();
    struct GeqReportCase {
        const char* object;
        const char* sv;
        const char* pushed;
        const char* call;
    };
    const GeqReportCase reports[] = {
        {"LeftGEQ", "20.0 kHz", "3", "band 0 30 3"},     {"StereoGEQ", "GraphicEQ", "0", "enable 2 0"},
        {"StereoGEQ", "GraphicEQ", "0.5", "enable 2 1"}, {"RightGEQ", "QuickCurve", "2.7", "curve 1 2"},
        {"RightGEQ", "1.0 kHz", "-6", "band 1 17 -6"},   {"StereoGEQ", "20 Hz", "1.5", "band 2 0 1.5"},
        {"LeftGEQ", "GraphicEQ", "0", "enable 0 0"},
    };
    for (GeqReportCase const& c : reports) {
        SCOPED_TRACE(c.call);
        handler.Forget();
        rig.fake.pushChange(GeqPath(c.object, c.sv), c.pushed);
        EXPECT_TRUE(eventually([&] { return handler.CountOf(c.call) >= 1; }))
            << ::testing::PrintToString(handler.Calls());
    }
    StateGuard guard(getStateMutex());
    EXPECT_EQ(2, static_cast<int>(RightQuickCurve.GetValue())) << "2.7 cut to 2";
    EXPECT_TRUE(StereoEqEnable.GetValue()) << "0.5 is on";
    EXPECT_FALSE(LeftEqEnable.GetValue());
    EXPECT_EQ(-6.0f, RightGainArray.value[17]) << "the handler stored the report";
    EXPECT_EQ(3.0f, LeftGainArray.value[30]);
}

// A host configured before it was initialized has no mode handler yet: its
// reports are dropped, and reach the handler once initialize gave it one.
TEST_F(GeqRecordsTest, ReportsBeforeInitializeAreDropped)
{
    CGEQMenu fresh;
    {
        StateGuard guard(getStateMutex());
        fresh.reconfig(&handler);
    }
    rig.fake.pushChange(GeqPath("LeftGEQ", "50 Hz"), "-2");
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        return LeftGainArray.GetValue(4) == -2.0f;
    }));
    EXPECT_EQ(0u, handler.CountOf("band 0 4 -2"));
    {
        StateGuard guard(getStateMutex());
        fresh.initialize(&handler);
    }
    rig.fake.pushChange(GeqPath("LeftGEQ", "50 Hz"), "-1");
    EXPECT_TRUE(eventually([&] { return handler.CountOf("band 0 4 -1") == 1; }));
    // Its bindings go before it does.
    GeqMenuTest::UnbindGeqMenu();
    StateGuard guard(getStateMutex());
    fresh.ClearEditorList();
}

TEST_F(GeqRecordsTest, BindingAgainLeavesEachProxySubscribedOnce)
{
    BindAll();
    {
        StateGuard guard(getStateMutex());
        _GEQMenu.reconfig(&handler);
    }
    // Both rounds of subscriptions in (their answers went out with them).
    const auto subscriptions = [this](std::string const& path) {
        int net = 0;
        for (std::string const& line : rig.fake.lines()) {
            if (line.find("\"" + path + "\\") == std::string::npos)
                continue;
            net += line.rfind("sub ", 0) == 0 ? 1 : 0;
            net -= line.rfind("unsub ", 0) == 0 ? 1 : 0;
        }
        return net;
    };
    const auto subscribedTwice = [this] {
        std::size_t subs = 0;
        for (std::string const& line : rig.fake.lines())
            subs += line.rfind("sub ", 0) == 0 ? 1 : 0;
        return subs == 2 * 99u;
    };
    ASSERT_TRUE(eventually(subscribedTwice));
    for (GeqSide const& side : kGeqSides) {
        EXPECT_EQ(1, subscriptions(GeqPath(side.object, "GraphicEQ"))) << side.object;
        EXPECT_EQ(1, subscriptions(GeqPath(side.object, "QuickCurve"))) << side.object;
        for (const char* band : kGeqBandNames)
            EXPECT_EQ(1, subscriptions(GeqPath(side.object, band))) << side.object << " " << band;
    }

    // One distinct report for each quick curve and band: one call each.
    std::vector<std::string> wanted;
    for (GeqSide const& side : kGeqSides) {
        const std::string channel = std::to_string(side.channel);
        rig.fake.pushChange(GeqPath(side.object, "QuickCurve"), "4");
        wanted.push_back("curve " + channel + " 4");
        for (unsigned int band = 0; band < kGeqBands; ++band) {
            const float gain = -0.5f - static_cast<float>(band);
            rig.fake.pushChange(GeqPath(side.object, kGeqBandNames[band]), std::to_string(gain));
            char call[64];
            std::snprintf(call, sizeof call, "band %s %u %g", channel.c_str(), band, static_cast<double>(gain));
            wanted.push_back(call);
        }
    }
    ASSERT_EQ(96u, wanted.size());
    ASSERT_TRUE(eventually([&] {
        for (std::string const& call : wanted)
            if (handler.CountOf(call) == 0)
                return false;
        return true;
    }));
    // A last report through the same connection: any second delivery of an
    // earlier one has come by now.
    rig.fake.pushChange(GeqPath("StereoGEQ", "20 Hz"), "7");
    ASSERT_TRUE(eventually([&] { return handler.CountOf("band 2 0 7") == 1; }));
    for (std::string const& call : wanted)
        EXPECT_EQ(1u, handler.CountOf(call)) << call;
}

} // namespace
