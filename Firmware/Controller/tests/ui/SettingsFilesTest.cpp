// The controller settings file and the lock-out file: what a read applies
// (limits, defaults for missing, empty and non-numeric elements, foreign
// roots), the bytes a save writes, the mutes at power-up, a failed save, and
// the lock-out file's defaults, which never overwrite a file that could not
// be read.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "flash/FlashPath.h"
#include "menus/blocks/RtaGraphParams.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "menus/utility/UtilityParams.h"
#include "modes/BannerSwitch.h"
#include "modes/ControllerSettingsFile.h"
#include "modes/LockOutMode.h"
#include "modes/MainMode.h"
#include "modes/SettingsXml.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/LcdSingletonRig.h"

namespace {

const char* const kSettingsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                  "<Pelko xmlns=\"http://www.pelkoaudio.example/Pelko/Settings\">\n";

class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ControllerTest::LcdSingletonRig::Get();
        char folder[] = "/tmp/controller-settings-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        Platform::setFlashRoot(root);
        InitializeUtilityParams();
        RtaGraphType.FillLimits();
        RtaGraphHold.FillLimits();
        FrontPanelLockout.value = 0;
        FrontPanelLockout.defaultValue = 0;
        FrontPanelLockout.min = 0;
        FrontPanelLockout.max = 3;
        InstallSalesBannerSwitch([this](bool on, bool atOnce) { switched.emplace_back(on, atOnce); });
    }
    void TearDown() override
    {
        InstallSalesBannerSwitch(nullptr);
        ForceMute = 0;
        Platform::resetHostSettings();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    void Write(const char* unitPath, const std::string& text) { std::ofstream(Platform::flashPath(unitPath)) << text; }
    std::string Read(const char* unitPath)
    {
        std::ifstream in(Platform::flashPath(unitPath));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const char* unitPath) { return ::access(Platform::flashPath(unitPath).c_str(), F_OK) == 0; }
    static std::string Settings(const std::string& elements) { return std::string(kSettingsHead) + elements + "</Pelko>\n"; }

    std::string root;
    std::vector<std::pair<bool, bool>> switched;
};

TEST_F(SettingsFilesTest, ReadingAppliesEachElementWithinItsLimits)
{
    Write(kControllerSettingsFile, "<?xml version=\"1.0\"?><Pelko xmlns=\"x\"><HomeView>2</HomeView>"
                                   "<LcdContrast>100</LcdContrast><HomeTimeOut>12</HomeTimeOut>"
                                   "<SalesBanner>5</SalesBanner><PresetPowerup>1</PresetPowerup>"
                                   "<MutesPowerup>word</MutesPowerup><RtaGraphType>9</RtaGraphType>"
                                   "<RtaGraphHold>7.5</RtaGraphHold><Extra>1</Extra></Pelko>");
    MutesPowerup.value = 1;
    EXPECT_TRUE(MainMode::ProductGetInfo());
    EXPECT_EQ(HomeViewDevice, HomeView.value);
    EXPECT_EQ(100, LcdContrast.value);
    EXPECT_EQ(8, HomeTimeOut.value) << "12 stored as the maximum";
    EXPECT_EQ(5, SalesBannerSetting.value) << "not clamped";
    EXPECT_EQ((std::vector<std::pair<bool, bool>>{{true, false}}), switched) << "on, after the idle wait";
    EXPECT_EQ(1, PresetPowerup.value);
    EXPECT_EQ(0, MutesPowerup.value) << "a word gives the default";
    EXPECT_EQ(5, RtaGraphType.value);
    EXPECT_EQ(5.0f, RtaGraphHold.value);
    const std::vector<unsigned char> bytes = ControllerTest::LcdSingletonRig::Get().CommandBytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(0x81, bytes[bytes.size() - 2]);
    EXPECT_EQ(0x26, bytes.back()) << "the contrast is applied at once";
}

TEST_F(SettingsFilesTest, MissingEmptyAndLowElementsGiveTheirDefaultsOrMinimum)
{
    Write(kControllerSettingsFile, "<Pelko><LcdContrast></LcdContrast><RtaGraphHold>0.1</RtaGraphHold>"
                                   "<HomeView>4294967295</HomeView><PresetPowerup>4294967295</PresetPowerup></Pelko>");
    LcdContrast.value = 3;
    HomeTimeOut.value = 7;
    EXPECT_TRUE(MainMode::ProductGetInfo());
    EXPECT_EQ(50, LcdContrast.value);
    EXPECT_EQ(2, HomeTimeOut.value);
    // The largest unsigned number is lowered to the maximum, not read as -1.
    EXPECT_EQ(HomeViewNetwork, HomeView.value);
    EXPECT_EQ(1, PresetPowerup.value);
    EXPECT_EQ(0.5f, RtaGraphHold.value);
}

TEST_F(SettingsFilesTest, FilesThatAreNotOursApplyNothingAndStay)
{
    const std::string texts[] = {"<pelko><HomeTimeOut>5</HomeTimeOut></pelko>", "<Pelko><HomeTimeOut>5</Pelko>", ""};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Write(kControllerSettingsFile, text);
        HomeTimeOut.value = 2;
        EXPECT_FALSE(MainMode::ProductGetInfo());
        EXPECT_EQ(2, HomeTimeOut.value);
        EXPECT_EQ(text, Read(kControllerSettingsFile));
    }
    std::remove(Platform::flashPath(kControllerSettingsFile).c_str());
    EXPECT_FALSE(MainMode::ProductGetInfo());
    EXPECT_FALSE(Exists(kControllerSettingsFile));
}

TEST_F(SettingsFilesTest, ASaveWritesTheFourteenElementsInOrder)
{
    Write(kControllerSettingsFile, "<Pelko><Extra>1</Extra><RtaGraphHold>2.5</RtaGraphHold></Pelko>");
    ASSERT_TRUE(MainMode::ProductGetInfo());
    EXPECT_EQ(2.5f, RtaGraphHold.value);
    HomeView.value = HomeViewNetwork;
    LcdContrast.value = 35;
    EXPECT_TRUE(MainMode::ProductSetInfo());
    // Unbound mutes read 0.
    EXPECT_EQ(Settings("    <HomeView>3</HomeView>\n"
                       "    <LcdContrast>35</LcdContrast>\n"
                       "    <HomeTimeOut>2</HomeTimeOut>\n"
                       "    <SalesBanner>0</SalesBanner>\n"
                       "    <PresetPowerup>0</PresetPowerup>\n"
                       "    <MutesPowerup>0</MutesPowerup>\n"
                       "    <MuteLowL>0</MuteLowL>\n"
                       "    <MuteLowR>0</MuteLowR>\n"
                       "    <MuteMidL>0</MuteMidL>\n"
                       "    <MuteMidR>0</MuteMidR>\n"
                       "    <MuteHighL>0</MuteHighL>\n"
                       "    <MuteHighR>0</MuteHighR>\n"
                       "    <RtaGraphType>0</RtaGraphType>\n"
                       "    <RtaGraphHold>2.5</RtaGraphHold>\n"),
              Read(kControllerSettingsFile));
}

TEST_F(SettingsFilesTest, AFailedSaveReportsFalse)
{
    Platform::setFlashRoot(root + "/no-such-folder");
    EXPECT_FALSE(MainMode::ProductSetInfo());
    EXPECT_FALSE(LockOutMode::LockOutSetInfo());
}

TEST_F(SettingsFilesTest, DefaultsApplyTheRecordsOwnDefaults)
{
    LcdContrast.value = 90;
    HomeTimeOut.value = 0;
    SalesBannerSetting.value = 1;
    RtaGraphHold.value = 4.0f;
    MainMode::DefaultGlobals();
    EXPECT_EQ(50, LcdContrast.value);
    EXPECT_EQ(2, HomeTimeOut.value);
    EXPECT_EQ(0, SalesBannerSetting.value);
    EXPECT_EQ(0.5f, RtaGraphHold.value);
    EXPECT_EQ((std::vector<std::pair<bool, bool>>{{false, false}}), switched) << "the banner is off by default";
    EXPECT_EQ(0x1D, ControllerTest::LcdSingletonRig::Get().CommandBytes().back());
    EXPECT_FALSE(Exists(kControllerSettingsFile)) << "written at the next change only";
}

// The saved mutes go to the model unless every output is to start muted.
TEST_F(SettingsFilesTest, TheMutesAtPowerUp)
{
    MenuTest::ProxyRig rig;
    Platform::setFlashRoot(root);
    std::atomic<int> reports{0};
    for (const OutputMuteEntry& mute : outputMutes) {
        const std::string path = std::string("\\\\Preset\\OutputGains\\SV\\") + mute.svName;
        rig.fake.addVariable(path, {"Muted", 1, 1, "1", {"Unmuted", "Muted"}});
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mute.param->proxy.create("Preset", "OutputGains", mute.svName, false, [&](int) {
            ++reports;
            return true;
        }, Junctra::SV_ASPECT_UNITS);
    }
    ASSERT_TRUE(ControllerTest::eventually([&] { return reports.load() >= 6; }));
    struct MuteCase {
        const char* name;
        const char* mutesPowerup;
        int forceMute;
        const char* lowLeft; // what LowLeftOutputMute is set to
    };
    const MuteCase cases[] = {{"current", "0", 0, "0"}, {"mute all", "1", 0, "1"}, {"a mute key held", "0", 1, "1"}};
    for (const MuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write(kControllerSettingsFile, std::string("<Pelko><MutesPowerup>") + c.mutesPowerup +
                                           "</MutesPowerup><MuteLowL>0</MuteLowL><MuteHighR>0</MuteHighR></Pelko>");
        ForceMute = c.forceMute;
        rig.fake.clearLines();
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            ASSERT_TRUE(MainMode::ProductGetInfo());
        }
        const std::string low = std::string("set \"\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute\\f\" \"") +
                                c.lowLeft + "\"\n";
        const std::string mid = "set \"\\\\Preset\\OutputGains\\SV\\MidLeftOutputMute\\f\" \"1\"\n";
        EXPECT_TRUE(ControllerTest::eventually([&] { return rig.fake.countLines(low) == 1 && rig.fake.countLines(mid) == 1; }));
    }
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (const OutputMuteEntry& mute : outputMutes)
        mute.param->proxy.registration.destroy();
}

TEST_F(SettingsFilesTest, TheLockOutFileReadsTruncatedAndClampedLevels)
{
    struct LevelCase {
        const char* text;
        bool read;
        int level;
    };
    const LevelCase cases[] = {
        {"<Pelko><FrontPanelLockout>2</FrontPanelLockout></Pelko>", true, 2},
        {"<Pelko><FrontPanelLockout>2.7</FrontPanelLockout></Pelko>", true, 2},
        {"<Pelko><FrontPanelLockout>7</FrontPanelLockout></Pelko>", true, 3},
        {"<Pelko><FrontPanelLockout>-1</FrontPanelLockout></Pelko>", true, 0},
        {"<Pelko><FrontPanelLockout>1e30</FrontPanelLockout></Pelko>", true, 3},
        {"<Pelko><FrontPanelLockout>nan</FrontPanelLockout></Pelko>", true, 0},
        {"<Pelko><FrontPanelLockout>two</FrontPanelLockout></Pelko>", true, 0},
        {"<Pelko></Pelko>", true, 0},
        {"<Lockout><FrontPanelLockout>2</FrontPanelLockout></Lockout>", false, 9},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.text);
        Write(LockOutMode::kLockOutFile, c.text);
        FrontPanelLockout.value = 9;
        EXPECT_EQ(c.read, LockOutMode::LockOutGetInfo());
        EXPECT_EQ(c.level, FrontPanelLockout.value);
    }
}

TEST_F(SettingsFilesTest, TheLockOutFileAfterASave)
{
    FrontPanelLockout.value = 2;
    EXPECT_TRUE(LockOutMode::LockOutSetInfo());
    EXPECT_EQ(Settings("    <FrontPanelLockout>2</FrontPanelLockout>\n"), Read(LockOutMode::kLockOutFile));
}

TEST_F(SettingsFilesTest, TheLockOutDefaults)
{
    struct DefaultCase {
        const char* name;
        const char* lockOutFile;  // null: none
        const char* settingsFile; // null: none
        int level;
        const char* written; // the lock-out file's level after; null: left as it was
    };
    const DefaultCase cases[] = {
        {"from the settings file", nullptr, "<Pelko><FrontPanelLockout>1</FrontPanelLockout></Pelko>", 1, "1"},
        {"no files", nullptr, nullptr, 0, "0"},
        {"a foreign settings file", nullptr, "<Other><FrontPanelLockout>1</FrontPanelLockout></Other>", 0, "0"},
        {"an unreadable lock-out file stays", "<Pelko><FrontPanelLockout>2</Pelko>", nullptr, 0, nullptr},
        {"a foreign lock-out file stays", "<pelko><FrontPanelLockout>2</FrontPanelLockout></pelko>", nullptr, 0,
         nullptr},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(Platform::flashPath(LockOutMode::kLockOutFile).c_str());
        std::remove(Platform::flashPath(kControllerSettingsFile).c_str());
        if (c.lockOutFile != nullptr)
            Write(LockOutMode::kLockOutFile, c.lockOutFile);
        if (c.settingsFile != nullptr)
            Write(kControllerSettingsFile, c.settingsFile);
        FrontPanelLockout.value = 3;
        EXPECT_FALSE(LockOutMode::LockOutGetInfo());
        LockOutMode::DefaultLockOut();
        EXPECT_EQ(c.level, FrontPanelLockout.value);
        if (c.written != nullptr)
            EXPECT_EQ(Settings(std::string("    <FrontPanelLockout>") + c.written + "</FrontPanelLockout>\n"),
                      Read(LockOutMode::kLockOutFile));
        else
            EXPECT_EQ(c.lockOutFile, Read(LockOutMode::kLockOutFile));
    }
}

} // namespace
