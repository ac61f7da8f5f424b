// The compressor menu against the recording fake model console, driven as
// the compressor state's hooks drive it: the records after initialize, the
// six settings' bindings, the two meters bound only while the page is
// shown, the page's rows per compressor type, its keys, the encoder's rules
// per row and list, the type-change event, the local MORE, and the
// dynamics panel's readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "menus/blocks/CompEditor.h"
#include "menus/blocks/CompMenu.h"
#include "menus/blocks/CompMenuParams.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/complimitermenu/CompMenuVariables.h"
#include "tests/complimitermenu/DynamicsMenuRig.h"
#include "tests/menus/ProxyTestRig.h"

using BlockMenuTest::BlockMenuDriver;
using ControllerTest::eventually;
using DynamicsMenuTest::AddCompVariables;
using DynamicsMenuTest::DynamicsRecordHandler;
using DynamicsMenuTest::kCompEnablePath;
using DynamicsMenuTest::kCompPrefix;
using DynamicsMenuTest::kCompTypePath;
using DynamicsMenuTest::kCompThresholdPath;
using DynamicsMenuTest::kCompRatioPath;
using DynamicsMenuTest::kCompGainPath;
using DynamicsMenuTest::kCompGlidekPath;
using DynamicsMenuTest::kCompMeterPath;
using DynamicsMenuTest::kCompReductionPath;
using DynamicsMenuTest::ThreeRows;
using MenuTest::ProxyRig;

namespace {

// The menu, its records and its sv proxies are globals that outlive a test, so the fixture clears
// up before and after each one. BindTo connects the proxies to a fake model, Enter and Exit show
// and leave the page, and the driver passes in keys and encoder turns. Reports from the model come
// in while the state mutex is free, so a test locks it to read records and frees it to wait.
class CompMenuTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Releases the eight proxy registrations and drops the page, but leaves the records' values as
    // they are, so a test that changes MORE puts it back to 0 itself. Loops over cases call this
    // between rounds, in one test while already holding the mutex, which works because the mutex
    // is recursive.
    static void Reset()
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        for (auto* proxy : {&svThreshold, &svRatio, &svCompGain, &svCompressorGainReductionMeter})
            proxy->registration.destroy();
        svCompressorEnable.registration.destroy();
        svCompType.registration.destroy();
        svGlidek.registration.destroy();
        svCompressorThresholdMeter.registration.destroy();
        _CompMenu.ClearEditorList();
    }
    // Looks the page up afresh on each call, since clearing the list and initializing again builds
    // a new one. Gives null when the top editor is not a CompEditor.
    static CompEditor* Page() { return dynamic_cast<CompEditor*>(_CompMenu.TopEditor()); }
    // Binds the menu to a fake model with the type and enable given and waits
    // for its values.
    void BindTo(ProxyRig& rig, int type, bool on)
    {
        AddCompVariables(rig.fake, type, on);
        driver.ConfigurationDone();
        // A failed ASSERT here leaves only this helper; the calling test goes on. The mutex is
        // taken anew for each poll, so that reports can come in between polls. The gain and the
        // two meters are not part of the condition.
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return CompType.GetValue() == static_cast<eCompType>(type) && CompressorEnable.GetValue() == on &&
                   Ratio.GetValue() == 4.0f && Glidek.GetValue() == 2 && Threshold.Display() == "-20.0 dBu";
        }));
    }
    // Enters the page as the compressor state does.
    void Enter()
    {
        // The flag goes up first, so a report that comes during the entry already finds the page
        // marked as shown. Tests that call driver.Enter() directly leave it down.
        handler.compressorShown = true;
        driver.Enter();
    }
    void Exit()
    {
        handler.compressorShown = false;
        driver.Exit();
    }
    static int Selected() { return static_cast<int>(Page()->SelectedRow()); }

    // Must stay above the driver, which is built with it: members are constructed in this order
    // and destroyed in reverse.
    DynamicsRecordHandler handler;
    BlockMenuDriver<CCompMenu> driver{_CompMenu, handler};
};

TEST_F(CompMenuTest, InitializeFillsTheNineRecordsAndBuildsTheOnlyPage)
{
    driver.ConfigurationDone();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(&handler, _CompMenu.ModeHandler());
    ASSERT_EQ(1u, _CompMenu.EditorCount());
    ASSERT_NE(nullptr, Page());

    struct FloatRecord {
        CCompMenuParam<float>& record;
        float value, max, min, step;
        const char* label;
        const char* format;
    };
    // Three of the four start at an end of their range: the threshold at its maximum 0, the ratio
    // at its minimum 1 and the reduction meter at its minimum -50. The gain starts at 0, in the
    // middle of -20 to 20.
    const FloatRecord floats[] = {
        {Threshold, 0.0f, 0.0f, -60.0f, 1.0f, "THRESHOLD", "%0.1f dBu"},
        {Ratio, 1.0f, 100.0f, 1.0f, 1.0f, "RATIO", "%0.1f:1"},
        {CompGain, 0.0f, 20.0f, -20.0f, 1.0f, "GAIN", "%0.1f dBu"},
        {CompressorGainReductionMeter, -50.0f, 0.0f, -50.0f, 1.0f, "GainReductionMeter", "%0.1f dBu"},
    };
    for (const FloatRecord& c : floats) {
        EXPECT_EQ(c.value, c.record.value) << c.label;
        EXPECT_EQ(c.value, c.record.defaultValue) << c.label;
        EXPECT_EQ(c.max, c.record.max) << c.label;
        EXPECT_EQ(c.min, c.record.min) << c.label;
        EXPECT_EQ(c.step, c.record.step) << c.label;
        EXPECT_EQ(c.label, c.record.label);
        EXPECT_EQ(c.format, c.record.format) << c.label;
    }
    EXPECT_FALSE(CompressorEnable.value);
    EXPECT_TRUE(CompressorEnable.max);
    EXPECT_EQ("COMPRESSOR", CompressorEnable.label);
    EXPECT_EQ(static_cast<eCompType>(1), CompType.max);
    EXPECT_EQ("COMPRESSOR TYPE", CompType.label);
    EXPECT_EQ(10, Glidek.max);
    EXPECT_EQ("GLIDEK", Glidek.label);
    EXPECT_EQ(0, More.value);
    EXPECT_EQ(100, More.max);
    EXPECT_EQ("MORE", More.label);
    EXPECT_EQ("0", More.Display());
    EXPECT_EQ(static_cast<eCompressorThresholdMeter>(2), CompressorThresholdMeter.max);
    EXPECT_EQ("ThresholdMeter", CompressorThresholdMeter.label);

    EXPECT_EQ(&MenuCompMain, _CompMenu.GetRootMenu());
    EXPECT_EQ("COMPRESSOR MENU", CompMenu::GetRootMenu()->text());
    // Indexed by compressor type: 0 and 2 have the five-row lists, 1 the two-row list. The table
    // needs at least kMenuCompListCount entries, or the loop reads past its end.
    const void* byType[] = {&MenuCompOff, &MenuCompVarnel, &MenuCompToskra};
    for (int t = 0; t < kMenuCompListCount; ++t)
        EXPECT_EQ(byType[t], MenuCompMainParamList[t]) << t;
    EXPECT_EQ(5, MenuCompOff.count);
    EXPECT_EQ(2, MenuCompVarnel.count);
    // The cast goes to CCompMenuParam<int>* before void*, because the address of a base part can
    // differ from that of the whole object, and void pointers compare by address alone.
    EXPECT_EQ(static_cast<void*>(static_cast<CCompMenuParam<int>*>(&More)), MenuCompVarnelParamList[1]);
    EXPECT_EQ(static_cast<void*>(static_cast<CCompMenuParam<int>*>(&Glidek)), MenuCompToskraParamList[4]);
}

TEST_F(CompMenuTest, ReconfigBindsTheSixSettingsOnceAndNoMeter)
{
    ProxyRig rig;
    BindTo(rig, 0, true);
    // BindTo has already run the configuration once; this second run must leave the settings bound
    // as they were.
    driver.ConfigurationDone();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        for (Junctra::GuiSVCallback* r :
             {&svCompressorEnable.registration, &svCompType.registration, &svThreshold.registration,
              &svRatio.registration, &svCompGain.registration, &svGlidek.registration}) {
            ASSERT_NE(nullptr, r->getSV());
            EXPECT_TRUE(r->isSubscribed(Junctra::SV_ASPECT_ENUMS));
            EXPECT_TRUE(r->isSubscribed(Junctra::SV_ASPECT_UNITS));
            EXPECT_TRUE(r->isSubscribed(Junctra::SV_ASPECT_TEXT));
        }
        EXPECT_EQ(nullptr, svCompressorThresholdMeter.registration.getSV());
        EXPECT_EQ(nullptr, svCompressorGainReductionMeter.registration.getSV());
    }
    // Bound twice, a change reaches the mode as often as when bound once.
    // Replies come in order: once a push has come back, every answer sent
    // before it has too.
    auto reportsOfOnePush = [&](const char* value) {
        // Counts the ratio reports that one push brings to the mode. The value must differ from
        // the one the record holds, or the wait ends before the push has arrived; hence the rising
        // numbers 6, 7, 8 and later 10, 11, 12.
        int before = 0;
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            before = handler.ratioReports.load();
        }
        rig.fake.pushChange(kCompRatioPath, value);
        EXPECT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return Ratio.value == std::stof(value);
        }));
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return handler.ratioReports.load() - before;
    };
    auto settle = [&](const char* value) {
        // Works as a fence on another variable: once this gain is in the record, the answers sent
        // before it are in too, and the ratio's count starts from rest. The gain must be new each
        // time, so it goes from the model's 3 to 5 and later to 8.
        rig.fake.pushChange(kCompGainPath, value);
        EXPECT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return CompGain.value == std::stof(value);
        }));
    };
    // A late answer (an enumeration list) may add a report to one push, so
    // the fewest of three pushes counts.
    auto fewestOfThreePushes = [&](int first) {
        int fewest = 1000;
        // Pushes first, first + 1 and first + 2, so each is a change. The temporary string behind
        // c_str() lives until reportsOfOnePush returns.
        for (int i = 0; i < 3; ++i)
            fewest = std::min(fewest, reportsOfOnePush(std::to_string(first + i).c_str()));
        return fewest;
    };
    settle("5");
    const int once = fewestOfThreePushes(6);
    EXPECT_GE(once, 1);
    // A further configuration run between the two measurements: were the settings bound a second
    // time, a push would now report more often than the count in once.
    driver.ConfigurationDone();
    settle("8");
    EXPECT_EQ(once, fewestOfThreePushes(10));
}

TEST_F(CompMenuTest, MetersAreBoundOnlyWhileThePageIsShown)
{
    ProxyRig rig;
    BindTo(rig, 0, true);
    // The meter reports one push of the reduction makes, once its value is in.
    auto meterReportsOfOnePush = [&](int reduction) {
        int before = 0;
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            before = handler.reductionReports.load();
        }
        rig.fake.pushChange(kCompReductionPath, std::to_string(reduction));
        EXPECT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return CompressorGainReductionMeter.value == static_cast<float>(reduction);
        }));
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return handler.reductionReports.load() - before;
    };
    // The second round shows that a page once left binds its meters again.
    for (int entry = 0; entry < 2; ++entry) {
        Enter();
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            for (Junctra::GuiSVCallback* r :
                 {&svCompressorThresholdMeter.registration, &svCompressorGainReductionMeter.registration}) {
                ASSERT_NE(nullptr, r->getSV()) << entry;
                // Walks through all the aspects, so a meter that subscribes to more than the units
                // fails here too. The settings, by contrast, also take the enumerations and the
                // text.
                for (unsigned a = 0; a < Junctra::SV_ASPECT_COUNT; ++a)
                    EXPECT_EQ(a == Junctra::SV_ASPECT_UNITS, r->isSubscribed(static_cast<Junctra::SV_ASPECT_TYPE>(a)))
                        << entry << " aspect " << a;
            }
        }
        rig.fake.pushChange(kCompMeterPath, "1");
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return CompressorThresholdMeter.value == static_cast<eCompressorThresholdMeter>(1);
        }));
        // The count is dropped: this push only moves the reading to -20, so that the next one, -3
        // or -4, is a real change.
        meterReportsOfOnePush(-20);
        // Readings go on reaching the mode after each entry (the console
        // polls meters, so how often is its business).
        EXPECT_GE(meterReportsOfOnePush(-3 - entry), 1);
        Exit();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(nullptr, svCompressorThresholdMeter.registration.getSV());
        EXPECT_EQ(nullptr, svCompressorGainReductionMeter.registration.getSV());
        // GetValue() reads through the proxy, which gives 0 once it is released, while value is
        // the record's own copy and keeps the last reading: -3 after the first round, -4 after the
        // second.
        EXPECT_EQ(0.0f, CompressorGainReductionMeter.GetValue()) << "released";
        EXPECT_EQ(static_cast<float>(-3 - entry), CompressorGainReductionMeter.value) << "the last reading stays";
        // Wipes the 1 left by this round, so that the next round's wait for 1 cannot be met by the
        // old reading.
        CompressorThresholdMeter.value = static_cast<eCompressorThresholdMeter>(0);
    }
    // A reading after leaving calls nothing: a setting's report behind it
    // arrives, the meter's does not.
    const int meters = handler.meterReports.load();
    // The reduction is pushed first and the gain second. Since replies come in order, a gain of 7
    // in the record means that a report of -9 would have arrived by now.
    rig.fake.pushChange(kCompReductionPath, "-9");
    rig.fake.pushChange(kCompGainPath, "7");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return CompGain.value == 7.0f;
    }));
    EXPECT_EQ(meters, handler.meterReports.load());
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(-4.0f, CompressorGainReductionMeter.value);
}

TEST_F(CompMenuTest, OnEntryCopiesTheModelAndWithoutOneLeavesZeros)
{
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _CompMenu.initialize(&handler);
        // Values other than 0, so that the zeros checked after the entry must come from the
        // entry's copy.
        Ratio.value = 7.0f;
        CompressorGainReductionMeter.value = -20.0f;
    }
    Enter();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_FALSE(CompressorEnable.value);
        EXPECT_EQ(static_cast<eCompType>(0), CompType.value);
        EXPECT_EQ(0.0f, Threshold.value);
        // Below the record's minimum of 1: the entry takes over the proxy's 0 as it is, without
        // limiting it.
        EXPECT_EQ(0.0f, Ratio.value);
        EXPECT_EQ(0.0f, CompGain.value);
        EXPECT_EQ(0, Glidek.value);
        EXPECT_EQ(static_cast<eCompressorThresholdMeter>(0), CompressorThresholdMeter.value);
        EXPECT_EQ(0.0f, CompressorGainReductionMeter.value);
    }
    Exit();
    ProxyRig rig;
    BindTo(rig, 0, true);
    Enter();
    // The meters' first readings come with their subscription.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return CompressorGainReductionMeter.value == -12.0f &&
               CompressorThresholdMeter.value == static_cast<eCompressorThresholdMeter>(2);
    }));
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_TRUE(CompressorEnable.value);
    EXPECT_EQ(-20.0f, Threshold.value);
    EXPECT_EQ(4.0f, Ratio.value);
    EXPECT_EQ(3.0f, CompGain.value);
    EXPECT_EQ(2, Glidek.value);
    EXPECT_EQ(static_cast<eCompressorThresholdMeter>(2), CompressorThresholdMeter.value);
    EXPECT_EQ(-12.0f, CompressorGainReductionMeter.value);
}

// The list follows the compressor type: the hand-set types five rows, the
// one-knob type two, a type without a list none.
TEST_F(CompMenuTest, RowsFollowTheTypeWhateverTheEnable)
{
    struct Case {
        int type;
        bool on;
        int rows;
        // One string per drawn row, label and value joined by a bar. Brackets mark the selected
        // row's label while browsing and its value while editing, and an empty row reads as a
        // single bar.
        std::vector<std::string> drawn;
    };
    // The enable changes only the ON or OFF text, not the rows. Type 3 is the first past the last
    // list, and type 7 lies farther out.
    const Case cases[] = {
        {0, true, 5, {"[COMPRESSOR]|ON", "THRESHOLD|-20.0 dBu", "RATIO|4.0:1"}},
        {0, false, 5, {"[COMPRESSOR]|OFF", "THRESHOLD|-20.0 dBu", "RATIO|4.0:1"}},
        {1, true, 2, {"[COMPRESSOR]|ON", "MORE|0", "|"}},
        {1, false, 2, {"[COMPRESSOR]|OFF", "MORE|0", "|"}},
        {2, true, 5, {"[COMPRESSOR]|ON", "THRESHOLD|-20.0 dBu", "RATIO|4.0:1"}},
        {2, false, 5, {"[COMPRESSOR]|OFF", "THRESHOLD|-20.0 dBu", "RATIO|4.0:1"}},
        {3, true, 0, {"|", "|", "|"}},
        {7, false, 0, {"|", "|", "|"}},
    };
    for (const Case& c : cases) {
        ProxyRig rig;
        BindTo(rig, c.type, c.on);
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            // Dropping the page and initializing once the type is known builds a page on that
            // type's list, with the selection at row 0, even before the page is entered.
            _CompMenu.ClearEditorList();
            _CompMenu.initialize(&handler);
            ASSERT_NE(nullptr, Page());
            EXPECT_EQ(c.rows, Page()->RowCount()) << c.type;
            EXPECT_EQ(0, Selected());
            EXPECT_EQ(0, Page()->TopRow());
            EXPECT_EQ(BlockRowListPage::Browsing, Page()->CurrentMode());
        }
        Enter();
        const ControllerTest::LcdFrame frame = driver.Draw();
        EXPECT_EQ(c.drawn, ThreeRows(frame)) << c.type << " " << c.on;
        const ControllerTest::LcdTextReader reader(frame);
        EXPECT_EQ("COMPRESSOR MENU", reader.ReadAt(0, 0, Font5x8Font).text);
        EXPECT_EQ("GAIN REDUCTION", reader.ReadAt(65, 36, Font3x5Font).text);
        Exit();
        // Releases the registrations while this round's rig still exists; the rig goes at the end
        // of the loop body.
        Reset();
    }
}

TEST_F(CompMenuTest, KeysAnswerByMode)
{
    struct Case {
        const char* key;
        bool editing;
        int result;
        int modeAfter;
    };
    // Back closes the page only while browsing, with 1; while editing it ends the edit and answers
    // 0. Select toggles between the two modes. A release and a hold leave the mode as it is, and a
    // hold answers 4 in both.
    const Case cases[] = {
        {"back", false, 1, BlockRowListPage::Browsing},   {"back", true, 0, BlockRowListPage::Browsing},
        {"select", false, 0, BlockRowListPage::Editing},  {"select", true, 0, BlockRowListPage::Browsing},
        {"release", false, 0, BlockRowListPage::Browsing}, {"release", true, 0, BlockRowListPage::Editing},
        {"hold", false, 4, BlockRowListPage::Browsing},   {"hold", true, 4, BlockRowListPage::Editing},
    };
    for (const Case& c : cases) {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _CompMenu.ClearEditorList();
        _CompMenu.initialize(&handler);
        // Good for this round only, since the next one clears the list and builds another page. A
        // new page starts in browsing, so one select brings it to editing.
        CompEditor* page = Page();
        if (c.editing)
            page->SelectKeyPressed();
        const std::string key = c.key;
        const int result = key == "back"     ? page->BackKeyPressed()
                           : key == "select" ? page->SelectKeyPressed()
                           : key == "release" ? page->MenuKeyPressed()
                                              : page->MenuKeyHeld();
        EXPECT_EQ(c.result, result) << c.key << " " << c.editing;
        EXPECT_EQ(c.modeAfter, page->CurrentMode()) << c.key << " " << c.editing;
    }
    // As the only page, a close leaves the menu: the host answers 1.
    driver.ConfigurationDone();
    driver.Enter();
    EXPECT_EQ(1, driver.Back());
    // The page itself answers a hold with 4, as in the table above, but through the host the
    // caller gets 1.
    EXPECT_EQ(1, driver.BlockKeyHeld());
}

TEST_F(CompMenuTest, TheSelectionStopsAtTheEndsAndTheBlockKeyWraps)
{
    driver.ConfigurationDone();
    driver.Enter();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    ASSERT_EQ(5, Page()->RowCount());
    // Five steps from row 0 would give row 5, so the selection stops at 4, the last. Three rows
    // fit on the screen, which puts the top row at 4 - 2 = 2.
    driver.Encoder(5, 50);
    EXPECT_EQ(4, Selected());
    EXPECT_EQ(2, Page()->TopRow());
    driver.Encoder(-9, 50);
    EXPECT_EQ(0, Selected());
    EXPECT_EQ(0, Page()->TopRow());
    driver.Encoder(4, 50);
    // The release moves one row on, but unlike the encoder it goes round at the end: 4 to 0.
    driver.BlockKeyReleased();
    EXPECT_EQ(0, Selected()) << "after the last row the first";
    EXPECT_EQ(0, Page()->TopRow());
}

// What one encoder report on a row of the hand-set list sends, and that
// the record waits for the model's report.
TEST_F(CompMenuTest, EachRowOfTheHandSetListSendsItsOwnRequest)
{
    struct Case {
        int row;
        int steps;
        unsigned long ticks;
        std::string line;
    };
    // The switch looks only at the direction: 3 steps send 1, and -1 sends 0. Threshold and ratio
    // send the step count on the same path for a fast and a slow turn. The gain has two paths: 3
    // steps in 30 ticks or 2 in 20, ten ticks a step, go to \%, while 3 in 33, eleven a step, go
    // to \step.
    const Case cases[] = {
        {0, 3, 30, "set \"" + kCompEnablePath + "\\f\" \"1\"\n"},
        {0, -1, 30, "set \"" + kCompEnablePath + "\\f\" \"0\"\n"},
        {1, 2, 4, "bump \"" + kCompThresholdPath + "\\f\" \"2\"\n"},
        {1, -3, 300, "bump \"" + kCompThresholdPath + "\\f\" \"-3\"\n"},
        {2, 3, 6, "bump \"" + kCompRatioPath + "\\step\" \"3\"\n"},
        {2, -1, 500, "bump \"" + kCompRatioPath + "\\step\" \"-1\"\n"},
        {3, 3, 30, "bump \"" + kCompGainPath + "\\%\" \"3\"\n"},
        {3, 3, 33, "bump \"" + kCompGainPath + "\\step\" \"3\"\n"},
        {3, -2, 20, "bump \"" + kCompGainPath + "\\%\" \"-2\"\n"},
        {4, -2, 6, "bump \"" + kCompGlidekPath + "\\f\" \"-2\"\n"},
    };
    ProxyRig rig;
    BindTo(rig, 0, false);
    // Not entered: the page edits the same without the meters' polling.
    for (const Case& c : cases) {
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            // The selection survives the last round. Nine steps back reach row 0 from any of the
            // five rows, and c.row steps forward then reach the row wanted.
            driver.Encoder(-9, 50);
            driver.Encoder(c.row, 50);
            ASSERT_EQ(0, driver.Select());
            rig.fake.clearLines();
            // While the mode's step runs no report can come in: the records
            // keep their values until the model answers.
            const float threshold = Threshold.value;
            const bool on = CompressorEnable.value;
            EXPECT_EQ(1, driver.Encoder(c.steps, c.ticks));
            // Compared with the value read just before the turn and not with -20, because the
            // rounds share one model and earlier ones have already asked it for changes.
            EXPECT_EQ(threshold, Threshold.value);
            EXPECT_EQ(on, CompressorEnable.value);
            // Ends the edit, so that the next round's first turns move the selection and not a
            // value.
            ASSERT_EQ(0, driver.Back());
        }
        EXPECT_TRUE(rig.fake.waitForLine(c.line)) << c.line;
        std::size_t changes = 0;
        // Only lines that start with set or bump count as changes. Exactly 1 shows that a turn of
        // several steps sends one request, not one per step.
        for (const std::string& line : rig.LinesOf(kCompPrefix))
            changes += line.rfind("set", 0) == 0 || line.rfind("bump", 0) == 0;
        EXPECT_EQ(1u, changes) << c.line;
    }
}

TEST_F(CompMenuTest, ATypeReportSwitchesTheListKeepingTheMode)
{
    ProxyRig rig;
    BindTo(rig, 0, true);
    Enter();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Row 4 does not exist in the two-row list, so the switch has to move the selection: 4
        // becomes 1, the last row there, and the top row goes from 2 to 0.
        driver.Encoder(4, 50);
        ASSERT_EQ(0, driver.Select());
        ASSERT_EQ(4, Selected());
        ASSERT_EQ(2, Page()->TopRow());
    }
    rig.fake.pushChange(kCompTypePath, "1");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return Page()->RowCount() == 2;
    }));
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(1u, Page()->ShownType());
    EXPECT_EQ(1, Selected());
    EXPECT_EQ(0, Page()->TopRow());
    EXPECT_EQ(BlockRowListPage::Editing, Page()->CurrentMode());
    EXPECT_EQ((std::vector<std::string>{"COMPRESSOR|ON", "MORE|[0]", "|"}), ThreeRows(driver.Draw()));
}

// A type that changed while the page was not shown (no event then) brings
// its list on the next entry.
TEST_F(CompMenuTest, ATypeChangedWhileAwayIsShownOnTheNextEntry)
{
    ProxyRig rig;
    BindTo(rig, 0, true);
    Enter();
    Exit();
    rig.fake.pushChange(kCompTypePath, "1");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return CompType.GetValue() == static_cast<eCompType>(1);
    }));
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // The proxy already holds type 1 here, but the page keeps the rows of its last entry until
        // the next Enter().
        EXPECT_EQ(5, Page()->RowCount()) << "no event while away";
    }
    Enter();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(2, Page()->RowCount());
    EXPECT_EQ((std::vector<std::string>{"[COMPRESSOR]|ON", "MORE|0", "|"}), ThreeRows(driver.Draw()));
}

// MORE changes only here, within 0 .. 100, with the one-knob list whatever
// the enable; the model hears nothing of it.
TEST_F(CompMenuTest, MoreIsLocalAndStaysWithinItsLimits)
{
    for (bool on : {true, false}) {
        ProxyRig rig;
        BindTo(rig, 1, on);
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            _CompMenu.initialize(&handler);
        }
        Enter();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        driver.Encoder(1, 50);
        ASSERT_EQ(0, driver.Select());
        rig.fake.clearLines();
        More.value = 98;
        struct Step {
            int steps;
            int more;
        };
        // Each step starts from the result of the one before: 98 + 3 stops at 100, 100 - 1 is 99,
        // 99 - 200 stops at 0, INT_MAX from 0 stops at 100, INT_MIN from 100 stops at 0, and 5
        // more give 5.
        const Step steps[] = {{3, 100}, {-1, 99}, {-200, 0}, {INT_MAX, 100}, {INT_MIN, 0}, {5, 5}};
        for (const Step& s : steps) {
            driver.Encoder(s.steps, 50);
            EXPECT_EQ(s.more, More.value) << s.steps << " " << on;
        }
        EXPECT_EQ((std::vector<std::string>{on ? "COMPRESSOR|ON" : "COMPRESSOR|OFF", "MORE|[5]", "|"}),
                  ThreeRows(driver.Draw()));
        // The first Back ends the edit, the turn goes to row 0, and the second Back comes while
        // browsing, so the page is not left in the middle of an edit.
        driver.Back();
        driver.Encoder(-1, 50);
        driver.Back();
        Exit();
        for (const std::string& line : rig.fake.lines())
            EXPECT_TRUE(line.rfind("bump", 0) != 0 && line.rfind("set", 0) != 0) << line;
        Reset();
        // The record outlives the page and the rig, and other tests expect to draw MORE|0.
        More.value = 0;
    }
}

// The one-knob type while off and the hand-set type 2 while on keep their
// own type's rules: the switch by direction, MORE locally, the threshold by dB.
TEST_F(CompMenuTest, TheOpenTypeAndEnableCombinationsKeepTheirTypesRules)
{
    struct Case {
        int type;
        bool on;
        int row;
        int steps;
        std::string line; // empty: MORE changes here and nothing is sent
        int more;
    };
    // The last column is 3 only where the turn is on the MORE row, 0 + 3; in the other cases MORE
    // must stay at 0.
    const Case cases[] = {
        {1, false, 0, 2, "set \"" + kCompEnablePath + "\\f\" \"1\"\n", 0},
        {1, false, 1, 3, "", 3},
        {2, true, 0, -1, "set \"" + kCompEnablePath + "\\f\" \"0\"\n", 0},
        {2, true, 1, 2, "bump \"" + kCompThresholdPath + "\\f\" \"2\"\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.on ? " on, row " : " off, row ") + std::to_string(c.row));
        ProxyRig rig;
        BindTo(rig, c.type, c.on);
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            _CompMenu.initialize(&handler);
        }
        Enter();
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            driver.Encoder(c.row, 50);
            ASSERT_EQ(0, driver.Select());
            rig.fake.clearLines();
            driver.Encoder(c.steps, 50);
            EXPECT_EQ(c.more, More.value);
        }
        // For the MORE case there is no line to wait for, and the count of changes below must be
        // 0.
        if (!c.line.empty()) {
            EXPECT_TRUE(rig.fake.waitForLine(c.line)) << c.line;
        }
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            driver.Back();
        }
        Exit();
        std::size_t changes = 0;
        for (const std::string& line : rig.LinesOf(kCompPrefix))
            changes += line.rfind("set", 0) == 0 || line.rfind("bump", 0) == 0;
        EXPECT_EQ(c.line.empty() ? 0u : 1u, changes);
        Reset();
        More.value = 0;
    }
}

TEST_F(CompMenuTest, ATypeWithoutAListEditsNothing)
{
    ProxyRig rig;
    BindTo(rig, 3, true);
    Enter();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(0, Page()->RowCount());
    rig.fake.clearLines();
    EXPECT_EQ(1, driver.Encoder(2, 50));
    EXPECT_EQ(0, driver.Select());
    // As many rounds as the longest list has rows, so a row kept from another type's list would be
    // reached and would send or change something.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(1, driver.Encoder(3, 50));
        EXPECT_EQ(0, driver.BlockKeyReleased());
    }
    EXPECT_EQ(0, Selected());
    for (const std::string& line : rig.fake.lines())
        EXPECT_TRUE(line.rfind("bump", 0) != 0 && line.rfind("set", 0) != 0) << line;
    // MORE needs its own check, since a change to it would send no line.
    EXPECT_EQ(0, More.value);
}

// The hand-set type 2 edits its five rows while the compressor is on.
TEST_F(CompMenuTest, TypeTwoWhileOnEditsItsFiveRows)
{
    ProxyRig rig;
    BindTo(rig, 2, true);
    Enter();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        driver.Encoder(4, 50);
        driver.Select();
        rig.fake.clearLines();
        driver.Encoder(1, 50);
    }
    EXPECT_TRUE(rig.fake.waitForLine("bump \"" + kCompGlidekPath + "\\f\" \"1\"\n"));
}

TEST_F(CompMenuTest, ThePanelDrawsWhatTheRecordsRead)
{
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _CompMenu.initialize(&handler);
    }
    Enter();
    // The panel takes its values from the records when it is drawn, so a Draw() comes before each
    // look at it.
    driver.Draw();
    {
        // Before any report: the ratio reads 0, drawn as 1:1; the meter reads
        // under the threshold.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        DynamicsPanel const& panel = Page()->Panel();
        // The slope is 1 / ratio, which a ratio of 0 cannot give; the curve then gets the slope 1.
        EXPECT_EQ(1.0f, panel.Curve().GetSlope());
        EXPECT_EQ(0.0f, panel.Curve().GetThreshold());
        EXPECT_EQ(OverUnderThresholdMeter::STATE_UNDER, panel.Indicator().GetState());
        EXPECT_EQ(0.0f, panel.Bar().GetValue());
    }
    Exit();
    ProxyRig rig;
    BindTo(rig, 0, true);
    Enter();
    struct Case {
        const char* ratio;
        const char* meter;
        const char* reduction;
        float slope;
        OverUnderThresholdMeter::State state;
        float bar;
    };
    // The slope is 1 / ratio, held to at most 1: a ratio of 4 gives 0.25, while 0.5 would give 2
    // and is drawn as 1. The bar stops at -30, so a reading of -45 shows as -30. Meter values 0, 1
    // and 2 show under, at and over; 7 matches none of them and shows no state.
    const Case cases[] = {
        {"4", "2", "-12", 0.25f, OverUnderThresholdMeter::STATE_OVER, -12.0f},
        {"0.5", "1", "-45", 1.0f, OverUnderThresholdMeter::STATE_AT, -30.0f},
        {"2", "0", "0", 0.5f, OverUnderThresholdMeter::STATE_UNDER, 0.0f},
        {"1", "7", "-5", 1.0f, OverUnderThresholdMeter::STATE_NONE, -5.0f},
    };
    for (const Case& c : cases) {
        rig.fake.pushChange(kCompRatioPath, c.ratio);
        rig.fake.pushChange(kCompMeterPath, c.meter);
        rig.fake.pushChange(kCompReductionPath, c.reduction);
        // All three must be in before the draw, or the panel could mix the readings of two cases.
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return Ratio.GetValue() == std::stof(c.ratio) &&
                   static_cast<int>(CompressorThresholdMeter.GetValue()) == std::stoi(c.meter) &&
                   CompressorGainReductionMeter.GetValue() == std::stof(c.reduction);
        }));
        driver.Draw();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        DynamicsPanel const& panel = Page()->Panel();
        EXPECT_EQ(c.slope, panel.Curve().GetSlope()) << c.ratio;
        EXPECT_EQ(-20.0f, panel.Curve().GetThreshold());
        EXPECT_EQ(3.0f, panel.Curve().GetGain());
        EXPECT_EQ(c.state, panel.Indicator().GetState()) << c.meter;
        EXPECT_EQ(c.bar, panel.Bar().GetValue()) << c.reduction;
    }
}

// The mode takes a Glidek as unsigned: a negative report reaches it as 0.
TEST_F(CompMenuTest, ANegativeGlidekReachesTheModeAsZero)
{
    ProxyRig rig;
    BindTo(rig, 0, true);
    rig.fake.pushChange(kCompGlidekPath, "-3");
    // Ends at the first value that is neither the model's earlier 2 nor 12345, and the next line
    // checks that it is 0. A wait for 0 itself would time out on a wrong value without showing
    // which one came.
    ASSERT_TRUE(eventually([&] { return handler.lastGlidek.load() != 2u && handler.lastGlidek.load() != 12345u; }));
    EXPECT_EQ(0u, handler.lastGlidek.load());
    // A positive value goes through unchanged, so the 0 above is not simply where the reports
    // stop.
    rig.fake.pushChange(kCompGlidekPath, "4");
    ASSERT_TRUE(eventually([&] { return handler.lastGlidek.load() == 4u; }));
}

} // namespace

namespace {

// A reading of 12 dB of reduction, reported while the page is shown, is on
// the next frame: the bar runs from its right end (x 123) 20 pixels left.
TEST_F(CompMenuTest, AReductionReportedWhileShownIsOnTheNextFrame)
{
    ProxyRig rig;
    BindTo(rig, 0, true);
    // The model reads 0 before the page binds the meter, so every reading
    // the page gets until the push below is 0. The record reads 0 at entry
    // already (the proxy has no reading yet): the idle frame waits for the
    // meter's first report, or a first answer still on its way could put a
    // bar on it.
    rig.fake.pushChange(kCompReductionPath, "0");
    Enter();
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return handler.reductionReports.load() > 0 && CompressorGainReductionMeter.value == 0.0f;
    }));
    const ControllerTest::LcdFrame idle = driver.Draw();
    // Cleared after the idle frame and before the push, so a redraw seen below was asked for after
    // this point.
    handler.redraw = false;
    rig.fake.pushChange(kCompReductionPath, "-12");
    ASSERT_TRUE(eventually([&] { return handler.redraw.load(); }));
    // The redraw request alone does not say that the record holds -12, so the value is waited for
    // as well.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return CompressorGainReductionMeter.value == -12.0f;
    }));
    const ControllerTest::LcdFrame frame = driver.Draw();
    const int y = 48;
    // The idle frame has no bar, so its pixel at the bar's right end gives the background, and the
    // checks need not know which colour that is.
    const bool ground = idle.Pixel(123, y);
    // 20 pixels left of 123 is 103, and both ends belong to the bar, so 21 columns differ from the
    // background.
    for (int x = 103; x <= 123; ++x)
        EXPECT_NE(ground, frame.Pixel(x, y)) << x;
    EXPECT_EQ(ground, frame.Pixel(102, y));
    EXPECT_EQ(ground, frame.Pixel(88, y));
}

} // namespace
