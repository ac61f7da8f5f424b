// The level-assist adjustment page on a fake model console, with the
// program's main mode published: the sentence and the knob's arrow for
// meter readings (golden frames), the amount's clamping, the list rows, a
// meter change from the console thread marking the display dirty so the
// next display tick redraws the page without a key, and no change reaching
// a destroyed page. Also the timed prompt's dirty marks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/wizard/WizardAmpLevelAdjust.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardMeterAmount.h"
#include "menus/wizard/WizardNextEditor.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "supervisor/Supervisor.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/PublishedFakes.h"
#include "tests/wizardmenus/WizardPageRig.h"

namespace WizardAmpLevelAdjustTest {

using ControllerTest::eventually;
using ControllerTest::LcdFrame;
using ControllerTest::LcdTextReader;
using ControllerTest::MatchesGoldenFrame;
using StateGuard = std::lock_guard<std::recursive_mutex>;
using WizardPageTest::DrawnFrame;

enum eTestChoice : int {};
struct TestChoice {
    eTestChoice min = static_cast<eTestChoice>(0);
    eTestChoice max = static_cast<eTestChoice>(1);
    eTestChoice value = static_cast<eTestChoice>(0);
    std::vector<int> bumps;
    eTestChoice GetMax() { return max; }
    eTestChoice GetValue() { return value; }
    void BumpValue(eTestChoice d, Junctra::SV_ASPECT_TYPE) { bumps.push_back(static_cast<int>(d)); }
};

std::string Choices(unsigned int n) { return n == 0 ? "TRY AGAIN" : n == 1 ? "CANCEL" : "Error"; }
std::string Title() { return "Adjust your left mid amp level."; }
std::string ShortTitle() { return "Adjust"; }

using Page = WizardAmpLevelAdjust<TestChoice, eTestChoice>;

TEST(WizardMeterAmountRules, TheAmountIsRoundedHalfAwayFromZeroAndClampedToAnInt)
{
    struct Case {
        float reading;
        float meter;
        int whole;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {0.0f, 0.0f, 0},
        {0.4f, 0.4f, 0},
        {2.5f, 2.5f, 3},
        {-2.5f, -2.5f, -3},
        {75.0f, 75.0f, 75},
        {3e9f, 3e9f, INT_MAX},
        {-3e9f, -3e9f, -INT_MAX},
        {2147483520.0f, 2147483520.0f, 2147483520},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
        {inf, 0.0f, 0},
        {-inf, 0.0f, 0},
    };
    for (Case const& c : cases) {
        const WizardMeterAmount a = WizardMeterAmount::Of(c.reading);
        EXPECT_EQ(c.whole, a.whole) << c.reading;
        EXPECT_EQ(c.meter, a.meter) << c.reading;
    }
}

class LevelAdjustPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ControllerTest::LcdSingletonRig::Get();
        // Meters read once per reading the test makes: once the marker's has
        // arrived, every earlier one has, and no other is on its way.
        proxies.fake.answerReadsOnChange();
        proxies.fake.addVariable(Path(), {"0 dB", 0, 0, "0", {}});
        proxies.fake.addVariable(MarkerPath(), {"0", 0, 0, "0", {}});
        char folder[] = "/tmp/controller-wizardpages-XXXXXX";
        root = ::mkdtemp(folder) ? folder : "/tmp";
        Platform::setFlashRoot(root);
        supervisor = std::make_unique<::Supervisor>();
        publishSupervisor(supervisor.get());
        // Parked where the mode's own screen draws nothing and asks for no redraw.
        Mode().setCMainState(MainMode::Main_Idle_Do_Nothing);
        StateGuard guard(getStateMutex());
        marker.create(
            "Node", "", "TestMarker", true,
            [this](float v) {
                markerSeen = v;
                return true;
            },
            Junctra::SV_ASPECT_UNITS);
    }
    void TearDown() override
    {
        {
            StateGuard guard(getStateMutex());
            marker.registration.destroy();
        }
        publishSupervisor(nullptr);
        supervisor.reset();
        Platform::resetHostSettings();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    static std::string Path() { return "\\\\Preset\\LevelAssist\\SV\\SingleSpeakerAdjustAmountMeter"; }
    static std::string MarkerPath() { return "\\\\Node\\SV\\TestMarker"; }
    MainMode& Mode() { return supervisor->getMainModeInstance(); }

    std::unique_ptr<Page> MakePage(std::string (*title)() = Title)
    {
        StateGuard guard(getStateMutex());
        return std::make_unique<Page>(nullptr, title, &choice, Choices, 2, "Preset", "LevelAssist",
                                      "SingleSpeakerAdjustAmountMeter");
    }
    // Sets the model's meter and waits until the page's proxy holds it.
    bool Meter(Page& page, std::string const& text, float value)
    {
        proxies.fake.pushChange(Path(), text);
        return eventually([&] {
            StateGuard guard(getStateMutex());
            return page.Meter().GetValue(false) == value;
        });
    }
    // Everything the console sent before has been delivered once the
    // marker's change arrives (both are meters, answered in order).
    bool Drained()
    {
        const float next = static_cast<float>(++markers);
        proxies.fake.pushChange(MarkerPath(), std::to_string(markers));
        return eventually([&] {
            StateGuard guard(getStateMutex());
            return markerSeen == next;
        });
    }
    // A display tick: the mode's cycle takes the dirty flag; the wizard
    // screen then draws its page.
    bool Tick(Page& page, LcdFrame& frame)
    {
        if (!Mode().DisplayDirty())
            return false;
        Mode().DisplayCycle();
        frame = DrawnFrame(page);
        return true;
    }

    MenuTest::ProxyRig proxies;
    ControllerTest::PublishedFakes fakes{ControllerTest::PublishedFakes::Parts{true, true, false, true}};
    std::string root;
    std::unique_ptr<::Supervisor> supervisor;
    TestChoice choice;
    CSVParam<float> marker;
    float markerSeen = 0;
    int markers = 0;
};

TEST_F(LevelAdjustPage, SentenceAndArrowFollowTheMeter)
{
    auto page = MakePage();
    ASSERT_EQ(2u, page->TitleLines().size());
    const int h = WizardPageTest::Measure("A", Font7x13Font).height;
    const int t = 2 * (h + 2);
    struct Case {
        const char* text;
        float value;
        const char* sentence;
        float arrowTo;
        const char* golden;
    };
    const std::vector<Case> cases = {
        {"0", 0.0f, "Turn down 0 dB.", -60.0f, "wizard-adjust-0"},
        {"0.4", 0.4f, "Turn up 0 dB.", -60.0f, "wizard-adjust-0.4"},
        {"2.5", 2.5f, "Turn up 3 dB.", -57.0f, "wizard-adjust-2.5"},
        {"-2.5", -2.5f, "Turn down 3 dB.", -63.0f, "wizard-adjust-minus-2.5"},
        {"75", 75.0f, "Turn up 75 dB.", 0.0f, "wizard-adjust-75"},
        {"-75", -75.0f, "Turn down 75 dB.", -120.0f, nullptr},
    };
    for (Case const& c : cases) {
        ASSERT_TRUE(Meter(*page, c.text, c.value)) << c.text;
        const LcdFrame frame = DrawnFrame(*page);
        EXPECT_EQ(c.sentence, LcdTextReader(frame).ReadAt(0, t, Font7x13Font, LcdTextReader::Normal).text);
        EXPECT_FLOAT_EQ(-60.0f, page->Knob().GetValueDb());
        EXPECT_FLOAT_EQ(c.arrowTo, page->Knob().GetAdjustToDb()) << c.text;
        if (c.golden) {
            EXPECT_TRUE(MatchesGoldenFrame(c.golden, frame));
        }
    }
    // A reading beyond the 32-bit range draws without a rounding error.
    ASSERT_TRUE(Meter(*page, "1e12", 1e12f));
    EXPECT_NO_THROW(DrawnFrame(*page));
    EXPECT_FLOAT_EQ(0.0f, page->Knob().GetAdjustToDb());
}

TEST_F(LevelAdjustPage, ListShowsTheChoicesInCapitalsWithTheCurrentOneHighlighted)
{
    const int h = WizardPageTest::Measure("A", Font7x13Font).height;
    const int h5 = WizardPageTest::Measure("A", Font5x8Font).height;
    // A one-line title: with two, the second row runs into the bottom edge.
    const int first = (h + 2) + h + 4;
    choice.value = static_cast<eTestChoice>(1);
    auto page = MakePage(ShortTitle);
    LcdFrame frame = DrawnFrame(*page);
    auto row0 = LcdTextReader(frame).ReadAt(2, first, Font5x8Font);
    auto row1 = LcdTextReader(frame).Find("CANCEL", Font5x8Font);
    EXPECT_EQ("TRY AGAIN", row0.text);
    EXPECT_FALSE(row0.AnyInverted());
    ASSERT_TRUE(row1.has_value());
    EXPECT_EQ(first + h5 + 2, row1->y);
    EXPECT_TRUE(row1->AllInverted());

    // Past the two rows the list scrolls; the generator's "Error" shows in capitals.
    choice.max = static_cast<eTestChoice>(2);
    choice.value = static_cast<eTestChoice>(2);
    frame = DrawnFrame(*page);
    EXPECT_EQ(1u, page->TopRow());
    EXPECT_EQ("CANCEL", LcdTextReader(frame).ReadAt(2, first, Font5x8Font).text);
    row1 = LcdTextReader(frame).Find("ERROR", Font5x8Font);
    ASSERT_TRUE(row1.has_value());
    EXPECT_EQ(first + h5 + 2, row1->y);
    EXPECT_TRUE(row1->AllInverted());

    // The encoder bumps the choice by whole steps; SELECT writes nothing.
    {
        StateGuard guard(getStateMutex());
        page->MainEncoder(-1, 0);
        page->MainEncoder(2, 0);
        EXPECT_EQ(IEditor::eEditorRcClose, page->SelectKeyPressed());
    }
    EXPECT_EQ((std::vector<int>{-1, 2}), choice.bumps);
}

TEST_F(LevelAdjustPage, AMeterChangeFromTheConsoleRedrawsAtTheNextDisplayTick)
{
    auto page = MakePage();
    const int t = 2 * (WizardPageTest::Measure("A", Font7x13Font).height + 2);
    ASSERT_TRUE(Meter(*page, "2.5", 2.5f));
    ASSERT_TRUE(Drained());
    Mode().DisplayCycle();
    ASSERT_FALSE(Mode().DisplayDirty());
    LcdFrame frame;
    ASSERT_FALSE(Tick(*page, frame));

    proxies.fake.pushChange(Path(), "-4");
    // A meter reports every reading, so the flag alone may stand for an
    // earlier one: wait for the new reading and the flag together.
    ASSERT_TRUE(eventually([&] {
        StateGuard guard(getStateMutex());
        return page->Meter().GetValue(false) == -4.0f && Mode().DisplayDirty();
    })) << "the console thread marks the display dirty";
    ASSERT_TRUE(Tick(*page, frame));
    EXPECT_EQ("Turn down 4 dB.", LcdTextReader(frame).ReadAt(0, t, Font7x13Font, LcdTextReader::Normal).text);
}

TEST_F(LevelAdjustPage, NoMeterChangeReachesADestroyedPage)
{
    auto page = MakePage();
    ASSERT_TRUE(Meter(*page, "1", 1.0f));
    page.reset();
    // Readings delivered before the page went may have marked the display:
    // take the flag once nothing of the page's time is left in the console.
    ASSERT_TRUE(Drained());
    Mode().DisplayCycle();
    ASSERT_FALSE(Mode().DisplayDirty());
    proxies.fake.pushChange(Path(), "7");
    proxies.fake.pushChange(Path(), "8");
    ASSERT_TRUE(Drained());
    EXPECT_FALSE(Mode().DisplayDirty()) << "the handler went with the page";
}

TEST_F(LevelAdjustPage, TheTimedPromptMarksTheDisplayDirtyEachSecondUntilFull)
{
    auto ticks = std::make_shared<WizardPageTest::ManualTickSource>();
    WizardNextEditor page(nullptr, "Calculating...", "CANCEL", true, IEditor::eEditorRcOther);
    page.SetTickSource(ticks);
    page.Activate();
    ASSERT_TRUE(eventually([&] { return ticks->Idle(); }));
    Mode().DisplayCycle();
    ASSERT_FALSE(Mode().DisplayDirty());
    ticks->Tick();
    EXPECT_TRUE(eventually([&] { return Mode().DisplayDirty(); }));
    ticks->Tick(19);
    ASSERT_TRUE(eventually([&] { return ticks->Idle() && page.ElapsedSeconds() == 20; }));
    Mode().DisplayCycle();
    ticks->Tick(3);
    ASSERT_TRUE(eventually([&] { return ticks->Idle(); }));
    EXPECT_FALSE(Mode().DisplayDirty()) << "a full bar asks for no redraw";
    page.Deactivate();
}

} // namespace WizardAmpLevelAdjustTest
