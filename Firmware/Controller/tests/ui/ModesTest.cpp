// The empty mode, the lock-out mode's stored mute lock, the key facade and
// the process-wide accessors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "flash/FlashPath.h"
#include "modes/CModeEventHandler.h"
#include "modes/LockOutMode.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/support/PublishedFakes.h"
#include "ui/KeyboardUI.h"

using ControllerTest::PublishedFakes;

namespace {

// Holds the base handler to a contract: every call listed here returns false, whatever its
// arguments. A mode that derives from it and overrides only some handlers then keeps that false
// for the rest, so changing one default would alter the result of each mode that inherits it.
TEST(EmptyModeHandler, EveryHandlerReturnsFalse)
{
    using Call = std::function<bool(IModeEventHandler&)>;
    // Each lambda takes the interface by reference, so the call goes through IModeEventHandler as
    // it would for a real mode. Captureless lambdas with differing argument lists become one
    // std::function type, which lets a single loop run them all. The arguments are arbitrary but
    // mostly non-zero, so a handler that merely echoed its input as a bool would tend to return
    // true and fail.
    const Call calls[] = {
        [](IModeEventHandler& m) { return m.OnSelectKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnBackKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnWizardKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnRecallKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnStoreKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnUtilityKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnGEQKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnXOVERKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnPEQKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnFenrixKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnCompressorKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnDelayKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnSubharmonicKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnLimiterKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnRTAKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnMuteLowLKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnMuteLowRKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnMuteMidLKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnMuteMidRKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnMuteHighLKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnMuteHighRKey(KEY_PRESS, 7UL); },
        [](IModeEventHandler& m) { return m.OnMainEncoder(-1, 7UL); },
        [](IModeEventHandler& m) { return m.OnWizardStateChange(1u); },
        [](IModeEventHandler& m) { return m.OnWizardEventChange(1u); },
        [](IModeEventHandler& m) { return m.OnWizardRunAllChange(1u); },
        [](IModeEventHandler& m) { return m.OnWizardStartFromChange(1u); },
        [](IModeEventHandler& m) { return m.OnWizardChoiceChange(1u); },
        [](IModeEventHandler& m) { return m.OnWizardExitChange(1u); },
        [](IModeEventHandler& m) { return m.OnSampleRateChange(1u); },
        [](IModeEventHandler& m) { return m.OnConfigurationChangeStart(); },
        [](IModeEventHandler& m) { return m.OnConfigurationChangeDone(true, true, -1, true); },
        [](IModeEventHandler& m) { return m.OnInputMeterChange(1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnOutputMeterChange(1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnInputClipChange(1u, -1); },
        [](IModeEventHandler& m) { return m.OnRtaMeterChange(1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnAllRtaMetersChange(std::string("x")); },
        [](IModeEventHandler& m) { return m.OnRtaRateChange(1u); },
        [](IModeEventHandler& m) { return m.OnRtaGainChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnRtaGeneratorChange(1u); },
        [](IModeEventHandler& m) { return m.OnRtaAmplitudeChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnEqEnableChange(1u, true); },
        [](IModeEventHandler& m) { return m.OnEqQuickCurveChange(1u, 1u); },
        [](IModeEventHandler& m) { return m.OnEqBandGainChange(1u, 1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnLimiterEnableChange(1u, true); },
        [](IModeEventHandler& m) { return m.OnLimiterGlidekChange(1u, 1u); },
        [](IModeEventHandler& m) { return m.OnLimiterThresholdChange(1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnLimiterThresholdMeterChange(1u, 1u); },
        [](IModeEventHandler& m) { return m.OnLimiterGainReductionMeterChange(1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnCompressorEnableChange(true); },
        [](IModeEventHandler& m) { return m.OnCompressorTypeChange(1u); },
        [](IModeEventHandler& m) { return m.OnCompressorGlidekChange(1u); },
        [](IModeEventHandler& m) { return m.OnCompressorThresholdChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnCompressorRatioChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnCompressorGainChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnCompressorThresholdMeterChange(1u); },
        [](IModeEventHandler& m) { return m.OnCompressorGainReductionMeterChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnPeqEnableChange(1u, true); },
        [](IModeEventHandler& m) { return m.OnPeqFlattenChange(1u, 1u); },
        [](IModeEventHandler& m) { return m.OnPeqTypeChange(1u, 1u, 1u); },
        [](IModeEventHandler& m) { return m.OnPeqFrequencyChange(1u, 1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnPeqGainChange(1u, 1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnPeqQChange(1u, 1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnPeqSlopeChange(1u, 1u, 1u); },
        [](IModeEventHandler& m) { return m.OnFenrixEnableChange(-1); },
        [](IModeEventHandler& m) { return m.OnFenrixClearAllChange(-1); },
        [](IModeEventHandler& m) { return m.OnFenrixClearLiveChange(-1); },
        [](IModeEventHandler& m) { return m.OnFenrixModeChange(-1); },
        [](IModeEventHandler& m) { return m.OnFenrixTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnFenrixFixedFiltersChange(1u); },
        [](IModeEventHandler& m) { return m.OnFenrixLiveLiftChange(-1); },
        [](IModeEventHandler& m) { return m.OnFenrixLiftAfterChange(-1); },
        [](IModeEventHandler& m) { return m.OnFenrixFilterFreqChange(1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnFenrixFilterQChange(1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnFenrixFilterGainChange(1u, 0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverSubHighPassFreqChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverSubHighPassTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverSubGainChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverSubLowPassFreqChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverSubLowPassTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverSubPolarityChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand3HighPassFreqChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand3HighPassTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand3GainChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand3LowPassFreqChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand3LowPassTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand3PolarityChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand2HighPassFreqChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand2HighPassTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand2GainChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand2LowPassFreqChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand2LowPassTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand2PolarityChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand1HighPassFreqChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand1HighPassTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand1GainChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand1LowPassFreqChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnXoverBand1LowPassTypeChange(-1); },
        [](IModeEventHandler& m) { return m.OnXoverBand1PolarityChange(-1); },
        [](IModeEventHandler& m) { return m.OnSubHEnableChange(-1); },
        [](IModeEventHandler& m) { return m.OnSubHLevelChange(1u); },
        [](IModeEventHandler& m) { return m.OnSubHLevel2436Change(1u); },
        [](IModeEventHandler& m) { return m.OnSubHLevel3656Change(1u); },
        [](IModeEventHandler& m) { return m.OnSubHSubSynthMeterChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnSubHLowerBandMeterChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnSubHUpperBandMeterChange(0.5f); },
        [](IModeEventHandler& m) { return m.OnDelayEnableLowChange(-1); },
        [](IModeEventHandler& m) { return m.OnDelayEnableMidChange(-1); },
        [](IModeEventHandler& m) { return m.OnDelayEnableHighChange(-1); },
        [](IModeEventHandler& m) { return m.OnDelayEnablePreChange(-1); },
        [](IModeEventHandler& m) { return m.OnDelayLengthLowChange(-1); },
        [](IModeEventHandler& m) { return m.OnDelayLengthMidChange(-1); },
        [](IModeEventHandler& m) { return m.OnDelayLengthHighChange(-1); },
        [](IModeEventHandler& m) { return m.OnDelayLengthPreChange(-1); },
        [](IModeEventHandler& m) { return m.OnOutputMuteChange(1u, 1u, 1u); },
        [](IModeEventHandler& m) { return m.OnHomeTimer(); },
    };
    // The handlers are called after CleanUp, so the false results must not depend on the mode
    // being between Initialize and CleanUp.
    CModeEventHandler idle;
    idle.Initialize();
    idle.CleanUp();
    // Guards the table against a line being dropped by accident. The division works because calls
    // is a true array whose length comes from its initialiser. It counts table entries, not
    // interface methods, so a new handler needs both a new line above and a higher number here.
    EXPECT_EQ(sizeof calls / sizeof calls[0], 115u);
    for (const Call& call : calls)
        EXPECT_FALSE(call(idle));
}

// Gives each test its own empty temporary directory as the flash root, so lock-out files written
// by one test can't be seen by another.
class MutesLockedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be a writable array rather than a pointer to a literal, because mkdtemp replaces
        // the six X characters in place with a unique suffix.
        char folder[] = "/tmp/controller-lockout-XXXXXX";
        // A fatal assertion is needed: it returns from SetUp, so the flash root is never pointed
        // at a directory that wasn't created, and googletest then skips the test body.
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        // The flash root is process-wide state, not part of the fixture object, so it has to be
        // set before a test asks for any flash path.
        Platform::setFlashRoot(root);
    }
    void TearDown() override
    {
        // Host settings outlive the fixture object, so they are reset here before the directory
        // goes away.
        Platform::resetHostSettings();
        // The single quotes keep the path one shell word. The recursive delete also takes whatever
        // file the last case left behind.
        std::system(("rm -rf '" + root + "'").c_str());
    }
    // Holds the final directory name after mkdtemp has filled it in; TearDown needs it to delete
    // the directory.
    std::string root;
};

TEST_F(MutesLockedFile, LevelsOneAndTwoAndAnythingStrictlyBetweenZeroAndThreeLockTheMutes)
{
    struct Case {
        const char* name;
        const char* file; // null: no file
        bool locked;
    };
    // The first two levels also vary the wrapping: level 1 has an attribute on the root and level
    // 2 has an XML declaration, and neither may hide the value. The later entries each break one
    // step of the lookup: the root name, the element, its text, the number, or the XML itself. In
    // the malformed entry the 1 is present, yet the unclosed element makes the result false.
    const Case cases[] = {
        {"no file", nullptr, false},
        {"level 1", "<Pelko xmlns=\"x\"><FrontPanelLockout>1</FrontPanelLockout></Pelko>", true},
        {"level 2", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Pelko><FrontPanelLockout>2</FrontPanelLockout></Pelko>",
         true},
        {"level 0", "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>", false},
        {"level 3", "<Pelko><FrontPanelLockout>3</FrontPanelLockout></Pelko>", false},
        {"0.5 as a float", "<Pelko><FrontPanelLockout>0.5</FrontPanelLockout></Pelko>", true},
        {"2.9 as a float", "<Pelko><FrontPanelLockout>2.9</FrontPanelLockout></Pelko>", true},
        {"negative", "<Pelko><FrontPanelLockout>-1</FrontPanelLockout></Pelko>", false},
        {"another root", "<Settings><FrontPanelLockout>1</FrontPanelLockout></Settings>", false},
        {"no level element", "<Pelko><Other>1</Other></Pelko>", false},
        {"empty level", "<Pelko><FrontPanelLockout></FrontPanelLockout></Pelko>", false},
        {"not a number", "<Pelko><FrontPanelLockout>one</FrontPanelLockout></Pelko>", false},
        {"malformed XML", "<Pelko><FrontPanelLockout>1</Pelko>", false},
        {"empty file", "", false},
    };
    // Resolved inside the test body because the root is only set in SetUp. The same path then
    // serves every case.
    const std::string path = Platform::flashPath(LockOutMode::kLockOutFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file from the previous case, so an entry with no file means the same wherever
        // it stands in the table. On the first pass there is nothing to remove and the failure is
        // ignored.
        std::remove(path.c_str());
        // The unnamed stream is destroyed at the end of its statement, which flushes and closes
        // the file before IsMutesLocked reads it.
        if (c.file != nullptr)
            std::ofstream(path) << c.file;
        ::testing::internal::CaptureStdout();
        // A non-fatal check matters here: a fatal one would leave the test with stdout still
        // captured, and googletest allows only one stdout capture at a time.
        EXPECT_EQ(LockOutMode::IsMutesLocked(), c.locked);
        // Compares the whole output, so each call must print this one line whatever the result,
        // and a bad or absent file must add no message of its own to stdout.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "LockOutMode:: IsLockOutActive\n");
    }
}

// Covers both states of the facade: with a driver published it passes calls through, and without
// one it falls back to fixed values.
TEST(KeyboardFacade, ForwardsToTheDriverAndReadsReleasedAndZeroWithoutOne)
{
    {
        // The inner block limits the lifetime of the fakes; the second half of the test relies on
        // the driver being withdrawn when it ends.
        PublishedFakes fakes;
        fakes.panel->keyStates[KEY_WIZARD] = KEY_HELD;
        KeyboardUI keys;
        EXPECT_EQ(keys.getKeyState(KEY_WIZARD), KEY_HELD);
        EXPECT_EQ(keys.getKeyState(KEY_STORE), KEY_RELEASE);
        // The hold and repeat figures come from the fake panel and differ from each other, so
        // swapping the two forwards would be noticed.
        EXPECT_EQ(keys.getHoldTime(KEY_RTA), 1014u);
        EXPECT_EQ(keys.getRepeatTime(KEY_BACK), 2001u);
        keys.setHoldTime(KEY_GEQ, 250);
        keys.setRepeatTime(KEY_PEQ, 30);
        // The fake logs the key as its number, then the time: KEY_GEQ with 250 reads "6 250".
        // Renumbering KEY_ID would therefore break these strings.
        EXPECT_EQ(fakes.panel->log.count("setHoldTime 6 250"), 1u);
        EXPECT_EQ(fakes.panel->log.count("setRepeatTime 8 30"), 1u);
    }
    KeyboardUI none;
    // The cast is needed because an int doesn't convert to an enum implicitly. The loop covers 0
    // up to kNumberOfKeys - 1.
    for (int key = 0; key < kNumberOfKeys; ++key) {
        EXPECT_EQ(none.getKeyState(static_cast<KEY_ID>(key)), KEY_RELEASE);
        EXPECT_EQ(none.getHoldTime(static_cast<KEY_ID>(key)), 0u);
        EXPECT_EQ(none.getRepeatTime(static_cast<KEY_ID>(key)), 0u);
    }
    // With no driver there is nothing to observe, so the check is simply that both setters return.
    none.setHoldTime(KEY_GEQ, 1);
    none.setRepeatTime(KEY_GEQ, 1);
}

// Starts from an unpublished process, so it also depends on earlier tests having withdrawn
// whatever they published.
TEST(ProcessObjects, AccessorsGiveNothingBeforePublishingAndThePublishedObjectsAfter)
{
    EXPECT_EQ(getFrontPanelDriver(), nullptr);
    EXPECT_EQ(getModelDriver(), nullptr);
    EXPECT_EQ(getViewOutbox(), nullptr);
    EXPECT_EQ(getHomeTimer(), nullptr);
    EXPECT_EQ(getMainMode(), nullptr);
    {
        PublishedFakes fakes;
        // Raw pointers are compared to prove identity: the accessor must hand out the very object
        // that was published, not an equivalent one.
        EXPECT_EQ(getFrontPanelDriver().get(), fakes.panel.get());
        EXPECT_EQ(getModelDriver().get(), fakes.model.get());
        EXPECT_EQ(getViewOutbox(), fakes.outbox);
        EXPECT_EQ(getHomeTimer().get(), fakes.timer.get());
        EXPECT_EQ(fakes.timer->count.load(), 0u) << "a new timer is stopped";
    }
    // Leaving the block must withdraw the outbox, or later callers would be given a pointer to an
    // object whose owner has gone.
    EXPECT_EQ(getViewOutbox(), nullptr);

    // The flag is global, so it is set explicitly before the first read and put back to 0 at the
    // end for later tests.
    ForceMute.store(0);
    EXPECT_EQ(getForceMute(), 0);
    ForceMute.store(1);
    EXPECT_EQ(getForceMute(), 1);
    ForceMute.store(0);

    // Both starting values are needed. From 0, a version that toggled would give 1 and one that
    // decremented would give -1; from 1, a version that did nothing would leave 1. Only clearing
    // to 0 passes both.
    LockOutFound.store(0);
    exitPowerup();
    EXPECT_EQ(LockOutFound.load(), 0) << "no lock-out screen: stays 0";
    LockOutFound.store(1);
    exitPowerup();
    EXPECT_EQ(LockOutFound.load(), 0);
}

} // namespace
