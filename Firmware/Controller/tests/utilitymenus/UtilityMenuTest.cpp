// The utility menu host on the program's main mode: the list with its
// default rows, the keys that move in it and open its pages, the settings
// the pages change at once (LCD contrast, time-out, sales banner), the
// output-mute bindings, and the host before its first initialize.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/framework/CMenuParam.h"
#include "menus/framework/GenericMenuEditor.h"
#include "menus/framework/GenericParameterChooser.h"
#include "menus/framework/GenericParameterEditor.h"
#include "menus/utility/LCDContrastEditor.h"
#include "menus/utility/SystemInfoMenu.h"
#include "menus/utility/UtilityMenu.h"
#include "menus/utility/UtilityParams.h"
#include "modes/CModeEventHandler.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/utilitymenus/UtilityMenusRig.h"
#include "tests/widgets/ManualBannerClock.h"
#include "widgets/PelkoSalesBanner.h"

using ControllerTest::eventually;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using UtilityMenusTest::FlushModelLines;
using UtilityMenusTest::LockState;
using UtilityMenusTest::MainModeRig;
using UtilityMenusTest::ModelRig;

namespace {

// The rows of the list as drawn: the title, then each row's text, the
// highlighted one marked with '[' and ']'.
std::vector<std::string> UtilityListScreen()
{
    // Works only with the list on top: the cast to a reference throws std::bad_cast for another
    // page and would dereference null on an empty stack.
    _UtilityMenu.OnDraw();
    auto& list = dynamic_cast<GenericMenuEditor&>(*_UtilityMenu.Top());
    list.Window().InvalidateAndFlush();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    std::vector<std::string> screen = {reader.ReadAt(0, 0, Font5x8Font).text};
    // The rows are searched below the title's 8 pixels and from x 10 on, so the title, read
    // separately in its larger font, does not come up again as a row.
    for (const auto& row : reader.Rows(Font3x5Font, rectangle(10, 8, 127, 63)))
        screen.push_back(row.Marked());
    return screen;
}

// The title takes index 0, so row n of the list is found at index n + 1: TIME OUT is row 2 and
// at(3).
const std::vector<std::string> kDefaultUtilityList = {
    "UTILITY MENU",  "[SYSTEM INFO]", "LCD CONTRAST : 50%", "TIME OUT : 1min", "MUTES POWERUP : CURRENT",
    "SECURITY",      "DEVICE NAME",   "SALES BANNER : OFF",
};

// Gives each test the shared menu host freshly initialized on the main mode and entered, with the
// list on top. Tests take the state lock themselves, since SetUp releases its own on return.
class UtilityMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LcdSingletonRig::Get();
        MainModeRig::Get();
        auto lock = LockState();
        _UtilityMenu.initialize(&MainModeRig::Get().Mode());
        _UtilityMenu.OnEntry();
    }
    void TearDown() override
    {
        auto lock = LockState();
        _UtilityMenu.OnExit();
        // Initializing again puts the settings back to their defaults and the callbacks back on
        // the main mode, so no test sees what the one before it changed.
        _UtilityMenu.initialize(&MainModeRig::Get().Mode());
    }
    // Moves the highlight to the row and opens its page.
    void OpenRow(int row)
    {
        // Turning back by 10 reaches the first row from any of the seven, relying on the list
        // stopping there instead of wrapping. From row 6, for instance, it ends on 0, and the next
        // turn then counts from a known place.
        _UtilityMenu.OnMainEncoder(-10, 0);
        _UtilityMenu.OnMainEncoder(row, 0);
        EXPECT_EQ(0, _UtilityMenu.OnSelectKeyPressed());
    }
};

TEST_F(UtilityMenuTest, TheDefaultListAndItsMenuKey)
{
    auto lock = LockState();
    EXPECT_EQ(kDefaultUtilityList, UtilityListScreen());
    auto& list = dynamic_cast<GenericMenuEditor&>(*_UtilityMenu.Top());
    for (int press = 1; press <= 7; ++press) {
        EXPECT_EQ(0, _UtilityMenu.OnMenuKeyPressed());
        // Presses 1 to 6 give rows 1 to 6 and the seventh gives 7 % 7 = 0, so the key wraps around
        // at the end.
        EXPECT_EQ(press % 7, list.Current());
    }
    EXPECT_EQ(kDefaultUtilityList, UtilityListScreen()) << "seven presses bring the highlight back";
    // BACK in the list leaves the menu; UTILITY held there keeps it open.
    EXPECT_EQ(1, _UtilityMenu.OnMenuKeyHeld());
    EXPECT_EQ(1, _UtilityMenu.OnBackKeyPressed());
    // BACK reports 1 to the caller but leaves the list on the stack; closing the menu is left to
    // whoever called.
    EXPECT_EQ(1u, _UtilityMenu.Depth());
}

TEST_F(UtilityMenuTest, EachRowOpensItsPage)
{
    auto lock = LockState();
    using Check = bool (*)(IEditor*);
    // The checks stand in row order, so a row added or moved in the list needs the same change
    // here and in the loop's bound.
    const Check opened[7] = {
        [](IEditor* e) { return dynamic_cast<SystemInfoMenu*>(e) != nullptr; },
        [](IEditor* e) { return dynamic_cast<LCDContrastEditor*>(e) != nullptr; },
        [](IEditor* e) { return dynamic_cast<GenericParameterEditor<HomeTimeOutType>*>(e) != nullptr; },
        [](IEditor* e) { return dynamic_cast<GenericParameterChooser<MutesPowerupType>*>(e) != nullptr; },
        [](IEditor* e) { return dynamic_cast<PasswordEditor*>(e) != nullptr; },
        [](IEditor* e) { return dynamic_cast<DeviceNameEditor*>(e) != nullptr; },
        [](IEditor* e) { return dynamic_cast<GenericParameterEditor<SalesBannerType>*>(e) != nullptr; },
    };
    for (int row = 0; row < 7; ++row) {
        OpenRow(row);
        EXPECT_TRUE(opened[row](_UtilityMenu.Top())) << "row " << row;
        // In a page BACK gives 0, unlike the 1 it gives in the list: the page goes, the menu
        // stays, and the depth drops from 2 to 1.
        EXPECT_EQ(0, _UtilityMenu.OnBackKeyPressed()) << "row " << row;
        EXPECT_EQ(1u, _UtilityMenu.Depth()) << "row " << row;
    }
}

TEST_F(UtilityMenuTest, TheTimeOutPageChangesTheRowAtOnce)
{
    auto lock = LockState();
    OpenRow(2);
    EXPECT_EQ(1, _UtilityMenu.OnMainEncoder(1, 0));
    // The stored value is not the minutes shown: the default 2 reads "1min", and one step up to 3
    // reads "2min".
    EXPECT_EQ(3, HomeTimeOut.value);
    EXPECT_EQ(0, _UtilityMenu.OnBackKeyPressed());
    EXPECT_EQ("[TIME OUT : 2min]", UtilityListScreen().at(3));
}

TEST_F(UtilityMenuTest, UtilityHeldInAPageOpensTheNextRowsPage)
{
    auto lock = LockState();
    OpenRow(2);
    EXPECT_EQ(0, _UtilityMenu.OnMenuKeyPressed()) << "UTILITY pressed does nothing in a page";
    EXPECT_NE(nullptr, dynamic_cast<GenericParameterEditor<HomeTimeOutType>*>(_UtilityMenu.Top()));
    EXPECT_EQ(0, _UtilityMenu.OnMenuKeyHeld());
    EXPECT_NE(nullptr, dynamic_cast<GenericParameterChooser<MutesPowerupType>*>(_UtilityMenu.Top()));
    // The next page replaces the old one instead of piling up on it, so a single BACK is enough to
    // reach the list.
    EXPECT_EQ(2u, _UtilityMenu.Depth());
    EXPECT_EQ(0, _UtilityMenu.OnBackKeyPressed());
    // The highlight has moved along with the page, from TIME OUT at index 3 to this row at index
    // 4.
    EXPECT_EQ("[MUTES POWERUP : CURRENT]", UtilityListScreen().at(4));
}

TEST_F(UtilityMenuTest, TheContrastPageSetsTheLcdAtEachStep)
{
    auto lock = LockState();
    OpenRow(1);
    // The default is 50% and a step is worth 1, so 50 steps arrive exactly at 100.
    _UtilityMenu.OnMainEncoder(50, 0);
    EXPECT_EQ(100, LcdContrast.value);
    const std::vector<unsigned char> bytes = LcdSingletonRig::Get().CommandBytes();
    // An assertion that stops the test, because size() - 2 below would wrap around on a shorter
    // vector. Only the last two bytes are compared, so commands sent earlier do not matter.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(0x81, bytes[bytes.size() - 2]);
    EXPECT_EQ(0x26, bytes.back());
    EXPECT_EQ(0, _UtilityMenu.OnSelectKeyPressed());
    // Skips the highlight's '[' and takes the 19 characters of the text, which leaves out the
    // closing ']'.
    EXPECT_EQ("LCD CONTRAST : 100%", UtilityListScreen().at(2).substr(1, 19));
}

TEST_F(UtilityMenuTest, TheSalesBannerSwitchedOnStartsItsShowAtOnce)
{
    // The main mode's banner, on a clock that never moves by itself: only a
    // start without the idle wait can show anything.
    auto clock = std::make_shared<ControllerTest::ManualBannerClock>();
    window screen(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
    // Kept so that the static can be put back at the end. The test's banner points at the local
    // window and must not stay published once that is gone.
    const std::shared_ptr<SalesBanner> original = MainMode::_banner;
    auto banner = std::make_shared<PelkoSalesBanner>(&screen, [] {}, &MainModeRig::Get().Mode(), clock);
    MainMode::_banner = banner;
    auto lock = LockState();
    OpenRow(6);
    _UtilityMenu.OnMainEncoder(1, 0);
    EXPECT_EQ(1, SalesBannerSetting.value);
    // The show starts on its own time, so the lock is let go while waiting for it.
    lock.unlock();
    EXPECT_TRUE(eventually([&] { return banner->Running(); }));
    lock.lock();
    _UtilityMenu.OnMainEncoder(-1, 0);
    // Checked without a wait: switching off has to have stopped the banner by the time the encoder
    // call returns.
    EXPECT_FALSE(banner->Running());
    EXPECT_EQ(0, _UtilityMenu.OnBackKeyPressed());
    EXPECT_EQ("[SALES BANNER : OFF]", UtilityListScreen().at(7));
    lock.unlock();
    MainMode::_banner = original;
}

TEST_F(UtilityMenuTest, SettingsLoadedAfterInitializeStay)
{
    auto lock = LockState();
    HomeTimeOut.value = 5;
    // Saves 5 to the settings file. The initialize that follows resets the value in memory to 2
    // and leaves the file alone, so reading it back gives 5, shown as "4min".
    ASSERT_TRUE(MainMode::ProductSetInfo());
    // The main mode reads its settings file after the menu's initialize,
    // which puts every setting to its default.
    _UtilityMenu.initialize(&MainModeRig::Get().Mode());
    EXPECT_EQ(2, HomeTimeOut.value);
    ASSERT_TRUE(MainMode::ProductGetInfo());
    EXPECT_EQ("TIME OUT : 4min", UtilityListScreen().at(3));
    // Puts the default back into the file too, so that a later read of the settings does not bring
    // the 5 back.
    HomeTimeOut.value = 2;
    ASSERT_TRUE(MainMode::ProductSetInfo());
}

// A mode that keeps the last output-mute value it was told of, by band and
// side.
class MuteRecordingMode : public CModeEventHandler {
public:
    bool OnOutputMuteChange(unsigned int band, unsigned int side, unsigned int value) override
    {
        // Later reports for the same band and side overwrite earlier ones, so the map tells the
        // final state and not how many calls came.
        last[std::to_string(band) + " " + std::to_string(side)] = value;
        return true;
    }
    std::map<std::string, unsigned int> last;
};

TEST_F(UtilityMenuTest, TheOutputMutesFollowTheModel)
{
    // The order carries meaning: i / 2 is the band and i % 2 the side, so MidLeft at 2 is band 1,
    // side 0. The mutes array below has to keep the same order.
    const char* const names[6] = {"LowLeftOutputMute",  "LowRightOutputMute", "MidLeftOutputMute",
                                  "MidRightOutputMute", "HighLeftOutputMute", "HighRightOutputMute"};
    for (int i = 0; i < 6; ++i) {
        // Left outputs get 1 and right ones 0, so a swap of sides would show up in the comparison.
        const std::string value = i % 2 == 0 ? "1" : "0";
        ModelRig::Get().fake.addVariable(std::string("\\\\Preset\\OutputGains\\SV\\") + names[i],
                                         {value, i % 2 == 0 ? 1.0 : 0.0, 0, value, {"unmuted", "muted"}});
    }
    MuteRecordingMode recorder;
    // The mute proxies report to the recorder from the console's thread:
    // they are unbound before it goes with this test, a failed assertion
    // included.
    struct UnbindMutes {
        // Locals go in reverse order: first the lock declared below, then this object, then the
        // recorder. The fixture's TearDown runs after all of them and initializes the menu on the
        // main mode again.
        ~UnbindMutes()
        {
            auto held = LockState();
            for (CSVParam<int>* proxy :
                 {&svMuteLowL, &svMuteLowR, &svMuteMidL, &svMuteMidR, &svMuteHighL, &svMuteHighR})
                proxy->registration.destroy();
        }
    } unbindMutes;
    auto lock = LockState();
    _UtilityMenu.OnExit();
    _UtilityMenu.initialize(&recorder);
    // The callbacks go to the mode given to initialize.
    _UtilityMenu.reconfig(&MainModeRig::Get().Mode());
    lock.unlock();
    // The flush returns once the model has answered a line queued after the bindings, so the first
    // values have been taken in by then. It waits with the test's own lock released.
    ASSERT_TRUE(FlushModelLines());
    lock.lock();
    const std::map<std::string, unsigned int> first = {{"0 0", 1}, {"0 1", 0}, {"1 0", 1},
                                                       {"1 1", 0}, {"2 0", 1}, {"2 1", 0}};
    EXPECT_EQ(first, recorder.last);
    _UtilityMenu.OnEntry();
    OutputMuteType* const mutes[6] = {&MuteLowL, &MuteLowR, &MuteMidL, &MuteMidR, &MuteHighL, &MuteHighR};
    // Entering the menu has copied the model's values into the mute settings, a second route
    // beside the callbacks checked above.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i % 2 == 0 ? 1 : 0, mutes[i]->value) << names[i];
    lock.unlock();

    ModelRig::Get().fake.pushChange("\\\\Preset\\OutputGains\\SV\\MidLeftOutputMute", "0");
    ASSERT_TRUE(FlushModelLines());
    lock.lock();
    // operator[] would also give 0 for a key never reported, but the comparison with the first
    // values has already shown this one holding 1.
    EXPECT_EQ(0u, recorder.last["1 0"]);
}

TEST_F(UtilityMenuTest, BeforeInitializeTheHostIgnoresEverything)
{
    CUtilityMenu fresh;
    auto lock = LockState();
    // The value 5 is neither of the two the model's mutes use here, so a copy taken from the model
    // on entry would be noticed.
    MuteLowL.value = 5;
    fresh.OnEntry();
    EXPECT_EQ(5, MuteLowL.value) << "no mute taken from the model before initialize";
    fresh.OnDraw();
    EXPECT_EQ(0, fresh.OnMenuKeyPressed());
    EXPECT_EQ(0, fresh.OnMenuKeyHeld());
    EXPECT_EQ(0, fresh.OnSelectKeyPressed());
    EXPECT_EQ(0, fresh.OnSelectKeyHeld());
    EXPECT_EQ(0, fresh.OnBackKeyPressed());
    // The encoder answers 1 even with no page to turn, while the keys answer 0.
    EXPECT_EQ(1, fresh.OnMainEncoder(1, 0));
    fresh.OnExit();
    EXPECT_EQ(nullptr, fresh.Top());
}

} // namespace
