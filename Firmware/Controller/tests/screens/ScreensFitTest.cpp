// Every screen a user can reach, drawn on the LCD with the product's data
// from the model program, and every text on it checked: on the display,
// inside its window, off every other text (inverted ones included) and off
// every picture's ink; the few findings that are the layout's own
// (LayoutsOwn) are expected where they are met. The boot and power-up
// screens, Home's four views, each block menu's pages, the utility, store,
// recall and wizard menus, every page of the wizard's page table with its
// longest texts, the lock-out screens and the technician's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/blocks/CompMenu.h"
#include "menus/blocks/CrossoverMenu.h"
#include "menus/blocks/DelayMenu.h"
#include "menus/blocks/FenrixMenu.h"
#include "menus/blocks/GEQMenu.h"
#include "menus/blocks/LimiterMenu.h"
#include "menus/blocks/PEQMenu.h"
#include "menus/blocks/RTAMenu.h"
#include "menus/blocks/SubHMenu.h"
#include "menus/factorytest/MfgTestMenu.h"
#include "menus/lockout/CLockOutMenu.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "menus/presets/PresetRecallMenu.h"
#include "menus/presets/PresetStoreMenu.h"
#include "menus/utility/UtilityMenu.h"
#include "menus/utility/UtilityParams.h"
#include "menus/wizard/WizardChoiceRecord.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardMenuType.h"
#include "menus/wizard/WizardSpeakerChooser.h"
#include "menus/wizard/WizardTransitionTable.h"
#include "modes/MainMode.h"
#include "modes/StateMutex.h"
#include "modes/TechMode.h"
#include "program/BootWindow.h"
#include "supervisor/Supervisor.h"
#include "tests/screens/ScreensRig.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/LcdTextReader.h"
#include "widgets/ProcessingConfigGraph.h"

namespace {

using ScreensTest::MenuWalk;
using ScreensTest::ScreenLog;
using ScreensTest::ScreensRig;
using StateGuard = std::lock_guard<std::recursive_mutex>;

// The longest texts a user can give: a preset name and a device name of
// 128 characters, of the widest capitals.
const std::string kLongestName(128, 'W');

// The rig goes before the program's static objects do.
class ScreensEnvironment : public ::testing::Environment {
public:
    void TearDown() override { ScreensRig::Release(); }
};
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ScreensEnvironment);

class ScreensFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreensRig::Get();
        GoHome();
    }
    void GoHome()
    {
        rig().Mode().setCMainState(CMain::Home);
        rig().Settle();
    }
    static ScreensRig& rig() { return ScreensRig::Get(); }
    void SetView(eHomeView view)
    {
        {
            StateGuard guard(getStateMutex());
            HomeView.value = view;
        }
        GoHome();
    }
    ScreenLog log;
};

TEST_F(ScreensFit, BootAndPowerUpScreens)
{
    const struct {
        const char* name;
        PowerUpScreen screen;
    } screens[] = {
        {"boot", PowerUpScreen::Boot},
        {"factory reset release", PowerUpScreen::FactoryResetRelease},
        {"factory reset confirm", PowerUpScreen::FactoryResetConfirm},
        {"soft reset release", PowerUpScreen::SoftResetRelease},
        {"soft reset confirm", PowerUpScreen::SoftResetConfirm},
        {"reset running", PowerUpScreen::ResetRunning},
        {"forced mute", PowerUpScreen::ForcedMute},
    };
    for (auto const& s : screens)
        log.Add(rig().Drawn(s.name, [&] {
            BootWindow boot(LcdDisplay::getInstance());
            boot.Show(s.screen);
        }));
    EXPECT_EQ(7u, log.Screens());
}

TEST_F(ScreensFit, BlockMenuPages)
{
    struct Menu {
        const char* name;
        KEY_ID key;
        BlockMenuHost* host;
    };
    const Menu menus[] = {
        {"GEQ", KEY_GEQ, &_GEQMenu},
        {"XOVER", KEY_XOVER, &_CrossoverMenu},
        {"PEQ", KEY_PEQ, &_PEQMenu},
        {"FENRIX", KEY_FENRIX, &_FenrixMenu},
        {"COMPRESSOR", KEY_COMPRESSOR, &_CompMenu},
        {"DELAY", KEY_DELAY, &_DelayMenu},
        {"SUBHARMONIC", KEY_SUBHARMONIC, &_SubHMenu},
        {"LIMITER", KEY_LIMITER, &_LimiterMenu},
        {"RTA", KEY_RTA, &_RTAMenu},
    };
    for (Menu const& menu : menus) {
        GoHome();
        rig().Press(menu.key);
        MenuWalk(
            rig(), log, [&] { return menu.host->TopEditor(); }, [&] { return menu.host->EditorCount(); })
            .Walk(menu.name);
    }
    EXPECT_LT(400u, log.Screens());
    EXPECT_EQ(std::set<std::string>{ScreensTest::LayoutsOwn::kPeqHeadingBesideTunora}, log.LayoutsOwnMet());
}

TEST_F(ScreensFit, HomeViews)
{
    rig().SetModelText("Storage", "Presets", "CurrentPreset", "1");
    rig().SetModelText("Storage", "Presets", "Name_1", kLongestName);
    rig().SetModelText("Node", "", "DeviceName", kLongestName);
    const char* const views[] = {"Home processing", "Home dynamics", "Home RTA", "Home information"};
    for (int view = 0; view <= 3; ++view) {
        SetView(static_cast<eHomeView>(view));
        log.Add(rig().ModeScreen(views[view]));
        // The encoder scrolls the preset name.
        for (int step = 0; step < 3; ++step) {
            rig().Turn(60);
            log.Add(rig().ModeScreen(std::string(views[view]) + " scrolled " + std::to_string(step)));
        }
        rig().Turn(-200);
    }
    SetView(HomeViewMeters);
    // The processing diagram of every configuration, as Home draws it.
    for (int input = 1; input <= 2; ++input)
        for (int geq = 1; geq <= 2; ++geq)
            for (int output = 1; output <= 5; ++output)
                log.Add(rig().Drawn(
                    "Home diagram " + std::to_string(input) + std::to_string(geq) + std::to_string(output), [&] {
                        window screen(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false);
                        screen.foreground = 0;
                        screen.background = 1;
                        screen.Clear();
                        ProcessingConfigGraph graph;
                        graph.Init(rectangle(0, 24, 127, 63), static_cast<ProcessingConfigGraph::InputConfig>(input),
                                   static_cast<ProcessingConfigGraph::OutputConfig>(output),
                                   static_cast<ProcessingConfigGraph::GeqConfig>(geq), &screen, &Font4x5Font);
                        graph.Draw();
                    }));
    EXPECT_EQ(36u, log.Screens());
    EXPECT_EQ((std::set<std::string>{ScreensTest::LayoutsOwn::kTunoraLabelClipped,
                                     ScreensTest::LayoutsOwn::kFenrixLabelClipped}),
              log.LayoutsOwnMet());
}

TEST_F(ScreensFit, UtilityStoreAndRecallScreens)
{
    rig().SetModelText("Storage", "Presets", "Name_2", kLongestName);
    rig().Press(KEY_UTILITY);
    MenuWalk(
        rig(), log, [] { return _UtilityMenu.Top(); }, [] { return _UtilityMenu.Depth(); })
        .Walk("UTILITY");
    {
        StateGuard guard(getStateMutex());
        SalesBannerSetting.SetValue(0, Junctra::SV_ASPECT_UNITS);
    }
    GoHome();
    rig().Press(KEY_RECALL);
    MenuWalk(
        rig(), log, [] { return _PresetRecallMenu.Top(); }, [] { return std::size_t{1}; })
        .Rows(100)
        .Walk("RECALL", false);
    GoHome();
    rig().Press(KEY_STORE);
    // Naming: the cursor through the name, then choosing the preset.
    log.Add(rig().ModeScreen("STORE naming"));
    for (int step = 0; step < 3; ++step) {
        rig().Turn(20);
        log.Add(rig().ModeScreen("STORE naming at " + std::to_string(20 * (step + 1))));
    }
    rig().Press(KEY_STORE);
    MenuWalk(
        rig(), log, [] { return _PresetStoreMenu.Top(); }, [] { return std::size_t{1}; })
        .Rows(75)
        .Walk("STORE choosing", false);
    EXPECT_LT(150u, log.Screens());
}

// A preset name is kept blank-padded to the edit line's full length: the
// padding is no hidden text, so no ellipsis follows the name.
TEST_F(ScreensFit, TheStoreScreenShowsAPaddedNameWithoutAnEllipsis)
{
    rig().SetModelText("Storage", "Presets", "CurrentPreset", "1");
    rig().SetModelText("Storage", "Presets", "Name_1", "Lecture");
    rig().Press(KEY_STORE);
    const ScreensTest::Shot shot = rig().ModeScreen("STORE Lecture");
    log.Add(shot);
    const ControllerTest::LcdTextReader reader(shot.frame);
    const auto name = reader.Find("ecture", Font8x16Font);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ("ecture", reader.ReadAt(name->x, name->y, Font8x16Font).text);
}

TEST_F(ScreensFit, WizardMenus)
{
    rig().Press(KEY_WIZARD);
    auto top = [] { return _WizardMenu.TopEditor(); };
    auto depth = [] { return _WizardMenu.EditorCount(); };
    // The lists only: their run items start the model's wizard.
    MenuWalk(rig(), log, top, depth).Walk("WIZARD MENU", false);
    rig().Turn(-10);
    rig().Turn(1);
    rig().Press(KEY_SELECT);
    MenuWalk(rig(), log, top, depth).Walk("RUN SETUP WIZARD", false);
    rig().Press(KEY_BACK);
    rig().Turn(10);
    rig().Press(KEY_SELECT);
    // Every option with each of its values, and the option's chooser.
    const auto show = [&](std::string const& name) {
        rig().Settle();
        log.Add(rig().ModeScreen(name));
    };
    for (unsigned int v = 0; v < 3; ++v) {
        {
            StateGuard guard(getStateMutex());
            TargetCurve.SetValue(static_cast<eTargetCurve>(v), static_cast<Junctra::SV_ASPECT_TYPE>(10));
            LevelAssistAutoTrim.SetValue(static_cast<eLevelAssistAutoTrim>(v % 2),
                                         static_cast<Junctra::SV_ASPECT_TYPE>(10));
            MicResponse.SetValue(static_cast<eMicResponse>(v % 2), static_cast<Junctra::SV_ASPECT_TYPE>(10));
            SetupAutoNaming.SetValue(static_cast<eSetupAutoNaming>(v % 2), static_cast<Junctra::SV_ASPECT_TYPE>(10));
        }
        show("WIZARD OPTIONS values " + std::to_string(v));
    }
    MenuWalk(rig(), log, top, depth).Walk("WIZARD OPTIONS");
    EXPECT_LT(15u, log.Screens());
}

// The product's longest speaker or amplifier name ("Brand Series Model"),
// from the records of the choosers' lists the model holds.
std::string LongestProductName()
{
    std::string longest;
    const struct {
        const char* sv;
        WizardChoiceReader read;
    } lists[] = {{"MainSpeaker", ReadCabinetChoice},
                 {"SubSpeaker", ReadCabinetChoice},
                 {"HighAmplifier", ReadAmplifierChoice},
                 {"MidAmplifier", ReadAmplifierChoice},
                 {"LowAmplifier", ReadAmplifierChoice}};
    for (auto const& list : lists) {
        for (std::string const& record : ScreensRig::Get().ModelEnums("Node", "SetupWizardCurrentChoices", list.sv)) {
            WizardChoiceIdentity product;
            if (!list.read(OV2::PyxString(record), product))
                continue;
            const std::string name = product.brand + " " + product.series + " " + product.model;
            if (name.size() > longest.size())
                longest = name;
        }
    }
    return longest;
}

// What a page of the page table shows depends on: the model's level-assist
// output, its microphone position and its last status message.
struct Variant {
    std::string name;
    std::vector<int> states;
    std::function<void()> apply;
};

std::vector<Variant> Variants()
{
    std::vector<Variant> variants;
    const auto setNode = [](const char* sv, std::string const& text) {
        ScreensRig::Get().SetModelText("Node", "Wizard", sv, text);
    };
    for (int output = 0; output <= 8; ++output)
        variants.push_back({"output " + std::to_string(output), {57, 64, 65, 72}, [=] {
                                setNode("LevelAssistOutput", std::to_string(output));
                            }});
    for (int position = 0; position <= 5; ++position)
        variants.push_back({"mic position " + std::to_string(position), {74}, [=] {
                                setNode("CurrentMicPosition", std::to_string(position));
                            }});
    // The model's own messages, about the product with the longest name.
    const std::string product = LongestProductName();
    EXPECT_FALSE(product.empty()) << "the model holds no product records";
    const std::string messages[] = {"SUCCESS", "Error: " + product + " was not found and not defaulted",
                                    "Error: " + product + " was not found."};
    for (std::size_t i = 0; i < std::size(messages); ++i)
        variants.push_back(
            {"status " + std::to_string(i), {1}, [setNode, text = messages[i]] { setNode("LastLoadStatus", text); }});
    return variants;
}

// On a page of the model's wizard, the choice that leads on through the
// most pages: a two-way main speaker, with subs; on a speaker or amplifier
// page the product of the page's list with the longest record.
void ChooseOnPage(int state)
{
    if (state == 14 || state == 15) {
        ScreensRig::Get().SetModelText("Node", "SetupWizardCurrentChoices",
                                       state == 14 ? "MainSpeakerMode" : "UsingSubSpeaker",
                                       state == 14 ? "2Way" : "Yes");
        return;
    }
    const char* sv = state == 13                  ? "MainSpeaker"
                     : state == 16                ? "SubSpeaker"
                     : state == 18 || state == 19 ? "HighAmplifier"
                     : state == 25                ? "MidAmplifier"
                     : state == 31 || state == 32 ? "LowAmplifier"
                                                  : nullptr;
    if (sv == nullptr)
        return;
    std::string longest;
    for (std::string const& record : ScreensRig::Get().ModelEnums("Node", "SetupWizardCurrentChoices", sv))
        if (record.find("Custom") == std::string::npos && record.size() > longest.size())
            longest = record;
    if (!longest.empty())
        ScreensRig::Get().SetModelText("Node", "SetupWizardCurrentChoices", sv, longest);
}

// The model's own wizard led once through its speaker and amplifier pages
// (on to the question whether to apply them), choosing as ChooseOnPage
// does: that gives the choosers the product's speakers and amplifiers and
// the amplifier pages the chosen amplifiers' lists; then left. The states
// it passed, in order.
std::vector<int> LeadTheModelsWizardThroughItsSetupPages()
{
    ScreensRig& rig = ScreensRig::Get();
    const auto state = [] {
        StateGuard guard(getStateMutex());
        return static_cast<int>(WizardState.GetValue());
    };
    std::vector<int> passed{12};
    rig.SetModelText("Node", "Wizard", "WizardState", "12");
    // The start page moves on by itself.
    ControllerTest::eventually([&] { return state() != 12 && state() != 0; });
    for (int step = 0; step < 60; ++step) {
        ControllerTest::eventually([&] { return state() != (passed.empty() ? 0 : passed.back()); },
                                   std::chrono::milliseconds(2000));
        const int now = state();
        if (now == 0 || now >= 39)
            break;
        if (passed.empty() || passed.back() != now)
            passed.push_back(now);
        ChooseOnPage(now);
        rig.SetModelText("Node", "Wizard", "WizardEvent", "Next");
    }
    rig.SetModelText("Node", "Wizard", "WizardEvent", "Exit");
    ControllerTest::eventually([&] { return state() == 0; });
    return passed;
}

TEST_F(ScreensFit, WizardPages)
{
    const std::vector<int> passed = LeadTheModelsWizardThroughItsSetupPages();
    std::string states;
    for (int s : passed)
        states += " " + std::to_string(s);
    for (int page : {13, 16, 18, 20, 31})
        EXPECT_NE(passed.end(), std::find(passed.begin(), passed.end(), page)) << "passed:" << states;
    GoHome();
    WizardEditor::Transition const* table = GetWizardTransitionTable();
    const int rows = GetWizardTransitionTableSize();
    std::vector<Variant> variants = Variants();
    for (int row = 0; row < rows; ++row) {
        const int state = table[row].state;
        std::vector<Variant> used;
        for (Variant const& v : variants)
            if (std::find(v.states.begin(), v.states.end(), state) != v.states.end())
                used.push_back(v);
        if (used.empty())
            used.push_back({"", {}, [] {}});
        for (Variant const& v : used) {
            v.apply();
            const std::string name = "wizard state " + std::to_string(state) + (v.name.empty() ? "" : " " + v.name);
            std::unique_ptr<IEditor> page;
            {
                StateGuard guard(getStateMutex());
                page.reset(table[row].factory(&_WizardMenu));
                page->Activate();
            }
            rig().Settle();
            log.Add(rig().Drawn(name, [&] { page->Draw(); }));
            const auto turn = [&](int steps) {
                {
                    StateGuard guard(getStateMutex());
                    page->MainEncoder(steps, 100);
                }
                rig().Settle();
            };
            // A list shows each of its values highlighted in turn, from its
            // first; a speaker or amplifier brand the models it offers.
            const auto scroll = [&](std::string const& list) {
                turn(-40);
                ScreensTest::Shot shot = rig().Drawn(list + " first", [&] { page->Draw(); });
                const ControllerTest::LcdFrame first = shot.frame;
                log.Add(shot);
                for (int step = 1; step <= 12; ++step) {
                    turn(1);
                    ScreensTest::Shot next =
                        rig().Drawn(list + " turned " + std::to_string(step), [&] { page->Draw(); });
                    if (next.frame == shot.frame)
                        break;
                    log.Add(next);
                    shot = next;
                }
                return first;
            };
            ControllerTest::LcdFrame models;
            for (int brand = 0; dynamic_cast<WizardSpeakerChooser*>(page.get()) != nullptr && brand < 12; ++brand) {
                turn(-40);
                turn(brand);
                {
                    StateGuard guard(getStateMutex());
                    if (page->SelectKeyPressed() != IEditor::eEditorRcNone)
                        break; // the custom brand has no models to choose
                }
                const ControllerTest::LcdFrame first = scroll(name + " brand " + std::to_string(brand));
                StateGuard guard(getStateMutex());
                page->BackKeyPressed();
                if (first == models)
                    break; // past the last brand
                models = first;
            }
            scroll(name);
            StateGuard guard(getStateMutex());
            page->Deactivate();
            page.reset();
        }
    }
    EXPECT_LT(150u, log.Screens());
}

TEST_F(ScreensFit, LockOutScreens)
{
    // A locked key's pop-up over the main screen.
    {
        StateGuard guard(getStateMutex());
        FrontPanelLockout.value = 1;
    }
    rig().Press(KEY_GEQ);
    EXPECT_EQ(MainMode::PopUpLockOut, rig().Mode().PopUpState());
    log.Add(rig().Drawn("lock-out pop-up", [] { ScreensRig::Get().Mode().DisplayPopUp(); }));
    {
        StateGuard guard(getStateMutex());
        FrontPanelLockout.value = 0;
    }
    // The power-up lock-out: every level, then its confirmation.
    const auto shot = [](std::string const& name) {
        return ScreensRig::Get().Drawn(name, [] { _LockOutMenu.OnDraw(); });
    };
    rig().Enter(UI_MODE_LOCKOUT);
    for (int level = 0; level <= 3; ++level) {
        log.Add(shot("lock-out level " + std::to_string(level)));
        rig().Turn(1);
    }
    rig().Press(KEY_SELECT);
    log.Add(shot("lock-out confirmation"));
    rig().Press(KEY_BACK);
    rig().Enter(UI_MODE_MAIN);
    EXPECT_EQ(6u, log.Screens());
}

TEST_F(ScreensFit, TechnicianScreens)
{
    rig().Enter(UI_MODE_TECH);
    MenuWalk(
        rig(), log, [] { return _MfgTestMenu.Top(); }, [] { return _MfgTestMenu.Depth(); })
        .Shoot([](std::string const& name) { return ScreensRig::Get().Drawn(name, [] { _MfgTestMenu.OnDraw(); }); })
        .Walk("MANUFACTURING TESTS");
    rig().Enter(UI_MODE_MAIN);
    EXPECT_LT(9u, log.Screens());
}

} // namespace
