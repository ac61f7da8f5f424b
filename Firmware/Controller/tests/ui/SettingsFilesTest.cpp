// The controller settings file and the lock-out file: what a read applies
// (limits, defaults for missing, empty and non-numeric elements, foreign
// roots), the bytes a save writes, no save before the file was read or after
// it could not be, none with an element that has no name, the mutes saved
// as the model reported them or else as read, the mutes at power-up, a
// failed save, and the lock-out file's defaults, which never overwrite a
// file that could not be read.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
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

// The exact bytes a save puts ahead of the elements. Settings() builds the expected files from it
// and the tests compare them whole, so one changed space or line end in the writer fails them. A
// read is less strict: the tests below also load roots with another namespace or none.
const char* const kSettingsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                  "<Pelko xmlns=\"http://www.pelkoaudio.example/Pelko/Settings\">\n";

// Gives each test a flash folder of its own and sets the shared state up anew. The settings are
// global records that outlive a test, so a value left by one test would otherwise be the start of
// the next.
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
        // The limits and default on which the lock-out tests rest: 7 becomes 3, -1 becomes 0, and
        // a missing element gives 0.
        FrontPanelLockout.value = 0;
        FrontPanelLockout.defaultValue = 0;
        FrontPanelLockout.min = 0;
        FrontPanelLockout.max = 3;
        // The lambda keeps a pointer to this fixture and is held outside it, so TearDown has to
        // take it out again before the fixture is destroyed.
        InstallSalesBannerSwitch([this](bool on, bool atOnce) { switched.emplace_back(on, atOnce); });
        // As a main mode starts: nothing of the file read yet.
        MainMode::ForgetSettings();
    }
    void TearDown() override
    {
        InstallSalesBannerSwitch(nullptr);
        // The last case of TheMutesAtPowerUp leaves this at 1, which would force mutes on in later
        // reads.
        ForceMute = 0;
        Platform::resetHostSettings();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next statement reads it. An empty text still creates a file, which is not the
    // same case as no file.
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
    // The values test both sides of the limits: 12 is lowered to 8, graph type 9 to 5 and hold 7.5
    // to 5.0, while contrast 100 is taken as it is. Extra is an element the reader does not know
    // and must pass over.
    Write(kControllerSettingsFile, "<?xml version=\"1.0\"?><Pelko xmlns=\"x\"><HomeView>2</HomeView>"
                                   "<LcdContrast>100</LcdContrast><HomeTimeOut>12</HomeTimeOut>"
                                   "<SalesBanner>5</SalesBanner><PresetPowerup>1</PresetPowerup>"
                                   "<MutesPowerup>word</MutesPowerup><RtaGraphType>9</RtaGraphType>"
                                   "<RtaGraphHold>7.5</RtaGraphHold><Extra>1</Extra></Pelko>");
    // Set away from the default, so the 0 expected below can only come from the read.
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
    // Just the last two bytes count, whatever was sent to the display before. The size check comes
    // first because size() is unsigned: with fewer than two bytes, size() - 2 would wrap round to
    // a huge index.
    const std::vector<unsigned char> bytes = ControllerTest::LcdSingletonRig::Get().CommandBytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(0x81, bytes[bytes.size() - 2]);
    EXPECT_EQ(0x26, bytes.back()) << "the contrast is applied at once";
}

TEST_F(SettingsFilesTest, MissingEmptyAndLowElementsGiveTheirDefaultsOrMinimum)
{
    // An empty contrast and an absent time-out both give the default, whereas the hold of 0.1 is a
    // number and is raised to the minimum, 0.5. 4294967295 is the largest 32-bit unsigned value;
    // taken as a signed one it would be -1 and end at the minimum.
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
    // A root in the wrong case, a missing end tag inside a right root, and an empty file. The
    // first two carry a 5 that would show up in HomeTimeOut if elements were applied before the
    // whole file was accepted.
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
    // The elements stand in another order than a save uses, and Extra is unknown to it. A save
    // writes its own list from the records and does not edit the old file, so Extra is gone
    // afterwards.
    Write(kControllerSettingsFile,
          "<Pelko><Extra>1</Extra><RtaGraphHold>2.5</RtaGraphHold><MuteMidR>0</MuteMidR></Pelko>");
    ASSERT_TRUE(MainMode::ProductGetInfo());
    EXPECT_EQ(2.5f, RtaGraphHold.value);
    HomeView.value = HomeViewNetwork;
    LcdContrast.value = 35;
    EXPECT_TRUE(MainMode::ProductSetInfo());
    // The mutes are unbound here, so the model has reported none of them:
    // each is saved as read (the file's, else its default, muted).
    EXPECT_EQ(Settings("    <HomeView>3</HomeView>\n"
                       "    <LcdContrast>35</LcdContrast>\n"
                       "    <HomeTimeOut>2</HomeTimeOut>\n"
                       "    <SalesBanner>0</SalesBanner>\n"
                       "    <PresetPowerup>0</PresetPowerup>\n"
                       "    <MutesPowerup>0</MutesPowerup>\n"
                       "    <MuteLowL>1</MuteLowL>\n"
                       "    <MuteLowR>1</MuteLowR>\n"
                       "    <MuteMidL>1</MuteMidL>\n"
                       "    <MuteMidR>0</MuteMidR>\n"
                       "    <MuteHighL>1</MuteHighL>\n"
                       "    <MuteHighR>1</MuteHighR>\n"
                       "    <RtaGraphType>0</RtaGraphType>\n"
                       "    <RtaGraphHold>2.5</RtaGraphHold>\n"),
              Read(kControllerSettingsFile));
}

// The file is saved only with what was read from it or set since: never
// before it was read (the records then hold none of its values), never over
// a file that could not be read (for the whole run, defaults applied or
// not), and a missing file only once its defaults stand.
TEST_F(SettingsFilesTest, ASaveNeedsTheFileRead)
{
    const std::string stored = Settings("    <LcdContrast>30</LcdContrast>\n    <HomeTimeOut>5</HomeTimeOut>\n");
    struct ReadCase {
        const char* name;
        const char* file; // null: none
        std::function<void()> before;
        bool saved;
    };
    // The result hangs on how the read ended and not on the records. DefaultGlobals opens the way
    // to a save only after a read that found no file; after a damaged file, or with no read at
    // all, the same call leaves the save refused.
    const ReadCase cases[] = {
        {"nothing read yet", stored.c_str(), [] {}, false},
        {"read", stored.c_str(), [] { ASSERT_TRUE(MainMode::ProductGetInfo()); }, true},
        {"read, then a new main mode", stored.c_str(),
         [] {
             ASSERT_TRUE(MainMode::ProductGetInfo());
             MainMode::ForgetSettings();
         },
         false},
        {"an end tag missing", "<Pelko><LcdContrast>30</Pelko>",
         [] {
             ASSERT_FALSE(MainMode::ProductGetInfo());
             MainMode::DefaultGlobals();
         },
         false},
        {"a foreign root", "<pelko><LcdContrast>30</LcdContrast></pelko>",
         [] { ASSERT_FALSE(MainMode::ProductGetInfo()); }, false},
        {"missing, its defaults not applied", nullptr, [] { ASSERT_FALSE(MainMode::ProductGetInfo()); }, false},
        {"missing, then its defaults", nullptr,
         [] {
             ASSERT_FALSE(MainMode::ProductGetInfo());
             MainMode::DefaultGlobals();
         },
         true},
        {"defaults alone, nothing read", stored.c_str(), [] { MainMode::DefaultGlobals(); }, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether a save is allowed is remembered between calls, so it is cleared here, or a case
        // would inherit the leave to save from the one before it.
        MainMode::ForgetSettings();
        std::remove(Platform::flashPath(kControllerSettingsFile).c_str());
        if (c.file != nullptr)
            Write(kControllerSettingsFile, c.file);
        c.before();
        // None of the files holds 77, so finding it afterwards proves that the save wrote, and an
        // unchanged file proves that it did not.
        LcdContrast.value = 77;
        EXPECT_EQ(c.saved, MainMode::ProductSetInfo());
        if (c.saved)
            EXPECT_NE(std::string::npos, Read(kControllerSettingsFile).find("<LcdContrast>77</LcdContrast>"));
        else if (c.file != nullptr)
            EXPECT_EQ(c.file, Read(kControllerSettingsFile)) << "left as it was";
        else
            EXPECT_FALSE(Exists(kControllerSettingsFile));
    }
}

// An element without a name would leave a file no read can take: such a
// save writes nothing (the mutes' names, say, before the utility menu's
// initialise has set them).
TEST_F(SettingsFilesTest, ASettingWithoutANameSavesNothing)
{
    const std::string stored = Settings("    <HomeTimeOut>5</HomeTimeOut>\n");
    Write(kControllerSettingsFile, stored);
    // The first element is sound and only the second lacks a name, but the whole save is refused
    // and the stored text is left to the last byte.
    EXPECT_FALSE(SaveSettingsFile(kControllerSettingsFile, {{"HomeTimeOut", "2"}, {"", "0"}}));
    EXPECT_EQ(stored, Read(kControllerSettingsFile));
    // This read lifts the other ban on saving, so the refusal that follows is due to the empty
    // name alone.
    ASSERT_TRUE(MainMode::ProductGetInfo());
    MuteMidL.label.clear();
    EXPECT_FALSE(MainMode::ProductSetInfo());
    EXPECT_EQ(stored, Read(kControllerSettingsFile));
    MuteMidL.label = "MuteMidL";
    EXPECT_TRUE(MainMode::ProductSetInfo());
}

TEST_F(SettingsFilesTest, AFailedSaveReportsFalse)
{
    // An empty root is a valid file, read with every element missing. Without this read the save
    // would be refused before it reached the flash, and the test would prove nothing about a
    // failed write.
    Write(kControllerSettingsFile, "<Pelko/>");
    ASSERT_TRUE(MainMode::ProductGetInfo());
    // Nothing can be created in a folder that does not exist. The member root is left alone, as
    // TearDown deletes by it.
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
    // The byte for contrast 50, where 100 gave 0x26 in the first test: defaults go to the display
    // at once as well.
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
        // The model starts each output as muted, value 1, so a set to "0" is a change that only
        // the file can have asked for.
        rig.fake.addVariable(path, {"Muted", 1, 1, "1", {"Unmuted", "Muted"}});
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mute.param->proxy.create("Preset", "OutputGains", mute.svName, false, [&](int) {
            ++reports;
            return true;
        }, Junctra::SV_ASPECT_UNITS);
    }
    // The cases start only after six reports, so that a first report does not fall into a case.
    // The state mutex is free during the wait, should a callback need it.
    ASSERT_TRUE(ControllerTest::eventually([&] { return reports.load() >= 6; }));
    struct MuteCase {
        const char* name;
        const char* mutesPowerup;
        int forceMute;
        const char* lowLeft; // what LowLeftOutputMute is set to
    };
    // The file asks for low left unmuted each time. That is sent only in the first case;
    // MutesPowerup 1 or ForceMute 1 turns it into "1". Mid left is not in the file, so its
    // default, muted, goes out in all three.
    const MuteCase cases[] = {{"current", "0", 0, "0"}, {"mute all", "1", 0, "1"}, {"a mute key held", "0", 1, "1"}};
    for (const MuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write(kControllerSettingsFile, std::string("<Pelko><MutesPowerup>") + c.mutesPowerup +
                                           "</MutesPowerup><MuteLowL>0</MuteLowL><MuteHighR>0</MuteHighR></Pelko>");
        ForceMute = c.forceMute;
        // The counts below must be exactly 1 for this case; the mid left line is the same in each
        // case and would otherwise add up to 2 and 3.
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
    // The proxies belong to global records, while their callbacks refer to the local counter, so
    // they are unregistered before it goes.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (const OutputMuteEntry& mute : outputMutes)
        mute.param->proxy.registration.destroy();
}

// A save writes each mute as the model last reported it; one the model has
// not reported yet (here: a state variable it does not answer) as it was
// read, never as the 0 an unanswered proxy reads.
TEST_F(SettingsFilesTest, AMuteIsSavedAsReportedOrElseAsRead)
{
    MenuTest::ProxyRig rig;
    Platform::setFlashRoot(root);
    const std::string lowLeft = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute";
    rig.fake.addVariable(lowLeft, {"Unmuted", 0, 0, "0", {"Unmuted", "Muted"}});
    // Starts at -1 to tell "no report yet" from a reported 0.
    std::atomic<int> lowLeftReported{-1};
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        for (const OutputMuteEntry& mute : outputMutes)
            mute.param->proxy.create("Preset", "OutputGains", mute.svName, false, [&, mute](int v) {
                if (mute.param == &MuteLowL)
                    lowLeftReported = v;
                return true;
            }, Junctra::SV_ASPECT_UNITS);
    }
    ASSERT_TRUE(ControllerTest::eventually([&] { return lowLeftReported.load() == 0; }));
    Write(kControllerSettingsFile, "<Pelko><MuteLowL>0</MuteLowL><MuteHighR>1</MuteHighR><MuteMidL>0</MuteMidL></Pelko>");
    ASSERT_TRUE(MainMode::ProductGetInfo());
    // The model mutes the low left output after the read's set reached it.
    ASSERT_TRUE(rig.fake.waitForLine("set \"" + lowLeft + "\\f\" \"0\"\n"));
    // Were this pushed before the read's own set to 0, that set could undo it. File and model now
    // differ: 0 read, 1 reported.
    rig.fake.pushChange(lowLeft, "1");
    ASSERT_TRUE(ControllerTest::eventually([&] { return lowLeftReported.load() == 1; }));
    EXPECT_TRUE(MainMode::ProductSetInfo());
    const std::string saved = Read(kControllerSettingsFile);
    // Low left shows the report winning over the file. High right, 1 in the file, would come out
    // as 0 if the unanswered proxy were asked, and low right is absent from the file, so its
    // default 1 is kept.
    for (const char* element : {"<MuteLowL>1</MuteLowL>", "<MuteHighR>1</MuteHighR>", "<MuteMidL>0</MuteMidL>",
                                "<MuteLowR>1</MuteLowR>"})
        EXPECT_NE(std::string::npos, saved.find(element)) << element << " in " << saved;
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
    // Fractions are cut towards zero, 2.7 to 2, and the result is held to 0..3. 1e30 fits no int,
    // and converting it unchecked is undefined in C++, so the limit has to be applied while it is
    // still floating point. nan, a word and a missing element give 0.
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
        // 9 is outside the limits, so no applied level can equal it; finding it again proves the
        // record was not touched.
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
    // With no lock-out file the level is looked for in the settings file, and failing that is 0;
    // either way a new lock-out file is written. A lock-out file that is there but cannot be read
    // also gives 0, but nothing is written over it.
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
        // A case may leave behind the lock-out file it wrote, which the next read would accept, so
        // both files go first.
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
