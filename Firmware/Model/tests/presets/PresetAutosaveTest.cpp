// The autosave of the current settings: one save per change, none while idle,
// failed saves retried, and the timer thread on an injected clock.
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "PresetTestSupport.h"

using namespace presets_test;

namespace {

// Changes settings in a PresetModel on a flash folder and checks what reaches Current.preset and
// Current.old. A change marks the settings dirty; a tick that succeeds saves them, raises
// storeCount() and clears the mark, while a failed one keeps the mark for the next tick. The
// fixture's tests stop the timer thread and call tick() themselves, so each save falls at a known
// point. The timer tests move a manual clock, wake the thread and poll for the result.
// FailingWrites replaces the data write of the file layer to make a save fail.
class FailingWrites : public Platform::FileOperations {
public:
    bool writeAll(int, const void*, std::size_t) override
    {
        // The errno of a full disk, set as a failing system write would set it; no byte is
        // written.
        errno = ENOSPC;
        return false;
    }
};

class Autosave : public testing::Test {
protected:
    void SetUp() override
    {
        model.configure();
        // configure() leaves the timer running. Once it is stopped, the test's own ticks are the
        // only autosaves, so the counts are exact.
        model.store->stopAutosave();
        model.store->tick(); // whatever the start-up left dirty
    }
    std::string current() const { return root.path("/usr/currentpreset/Current.preset"); }
    std::string old() const { return root.path("/usr/currentpreset/Current.old"); }
    float savedLevel() const
    {
        // Parsed anew on each call, so the result is what the file holds and not what the model
        // remembers.
        PresetFile file;
        file.read(current());
        return file.scene.at(levelAddress()).get<float>();
    }

    // Declared before the model, so the folder is there when the model is built and goes only
    // after it.
    FlashRoot root;
    PresetModel model;
};

// Waits up to two seconds for the condition (the timer thread runs on its own).
template <class Condition> bool eventually(Condition condition)
{
    // Real time, since the model's manual clock moves only when a test advances it. The condition
    // is tested before the deadline, so one that already holds returns at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST_F(Autosave, TenChangesInOnePeriodMakeOneSaveAndIdleMakesNone)
{
    // Start-up saves count too, so the checks are relative to this value.
    const uint16_t count = model.storeCount();
    for (int i = 1; i <= 10; ++i)
        model.setLevel(static_cast<float>(i));
    model.store->tick();
    EXPECT_EQ(count + 1, model.storeCount());
    EXPECT_FLOAT_EQ(10.0f, savedLevel());
    const std::vector<uint8_t> saved = readBytes(current());
    // With the file gone, any save while idle would show by bringing it back.
    std::filesystem::remove(current());
    // 720 ticks at the 5 second period make 3600 seconds.
    for (int i = 0; i < 720; ++i) // an hour of ticks
        model.store->tick();
    EXPECT_EQ(count + 1, model.storeCount());
    EXPECT_FALSE(fileExists(current())) << "nothing written while idle";
    writeBytes(current(), saved);
}

TEST_F(Autosave, EachSaveKeepsThePreviousFileAsOld)
{
    model.setLevel(1.0f);
    model.store->tick();
    const std::vector<uint8_t> first = readBytes(current());
    model.setLevel(2.0f);
    model.store->tick();
    // Equal bytes show that the earlier file itself was kept, not its settings written anew.
    EXPECT_EQ(first, readBytes(old()));
    EXPECT_FLOAT_EQ(2.0f, savedLevel());
}

TEST_F(Autosave, SensorChangesNeverSave)
{
    const uint16_t count = model.storeCount();
    model.amp->setSvValue<float>(PresetModel::METER, 9.0f, Admin);
    model.store->tick();
    EXPECT_EQ(count, model.storeCount());
}

// The current settings are what the InCurrent flag says, not what presets
// hold: the password, the preset names and current-only SVs are saved and
// come back after a restart; sensors are never saved.
TEST_F(Autosave, TheCurrentSettingsHoldEveryCurrentSvAndSurviveARestart)
{
    model.nodeVD->setSvValue<PyxString>(PresetModel::PASSWORD, "pw2", Admin);
    model.setName(6, "Night");
    model.amp->setSvValue<float>(PresetModel::MODE, 4.0f, Admin);
    model.amp->setSvValue<float>(PresetModel::METER, 9.0f, Admin);
    model.setLevel(3.0f);
    model.store->tick();

    PresetFile file;
    file.read(current());
    EXPECT_EQ("pw2", file.scene.at(LocalSVAddress(0, 0, PresetModel::PASSWORD)).get<PyxString>());
    // Presets count from 1 and the name SVs from SV_ID_NAME_START, so preset 6 is at offset 5.
    EXPECT_EQ("Night", file.scene.at(LocalSVAddress(2, 1, PresetStorage::SV_ID_NAME_START + 5)).get<PyxString>());
    EXPECT_FLOAT_EQ(4.0f, file.scene.at(LocalSVAddress(1, 101, PresetModel::MODE)).get<float>());
    EXPECT_FLOAT_EQ(3.0f, file.scene.at(levelAddress()).get<float>());
    EXPECT_EQ(0u, file.scene.count(LocalSVAddress(1, 101, PresetModel::METER)));

    model.store->stopAutosave();
    // None of these values was ever set on this second model, so whatever it shows came from the
    // files.
    PresetModel restarted;
    restarted.configure();
    restarted.store->stopAutosave();
    EXPECT_EQ("pw2", restarted.password());
    EXPECT_EQ("Night", restarted.name(6));
    EXPECT_FLOAT_EQ(4.0f, restarted.amp->getSvValue<float>(PresetModel::MODE));
    EXPECT_FLOAT_EQ(3.0f, restarted.level());
}

namespace {

unsigned permissions(const std::string& path)
{
    struct stat status {};
    // The mask drops the file type and leaves at most 07777. The value for a failed stat lies
    // above that, so a missing file never matches an expected mode.
    return ::stat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 07777) : 01000000u;
}

} // namespace

// The current settings hold the password: only their owner may read them,
// when a save replaces them and when an older build left them readable by
// all. Other files keep their modes.
TEST_F(Autosave, OnlyTheOwnerMayReadTheCurrentSettings)
{
    ASSERT_TRUE(fileExists(current()));
    model.nodeVD->setSvValue<PyxString>(PresetModel::PASSWORD, "pw3", Admin);
    model.store->tick();
    EXPECT_EQ(0600u, permissions(current()));
    EXPECT_EQ(0600u, permissions(old()));
    const std::string preset = root.path("/pelkoftp/presets/Preset_1.preset");
    ASSERT_TRUE(fileExists(preset));
    EXPECT_EQ(0644u, permissions(preset));

    // As an older build left them.
    ASSERT_EQ(0, ::chmod(current().c_str(), 0644));
    ASSERT_EQ(0, ::chmod(old().c_str(), 0644));
    const std::vector<uint8_t> currentBytes = readBytes(current());
    const std::vector<uint8_t> oldBytes = readBytes(old());
    PresetModel restarted;
    restarted.configure();
    restarted.store->stopAutosave();
    EXPECT_EQ(0600u, permissions(current()));
    EXPECT_EQ(0600u, permissions(old()));
    // The start narrows the modes and leaves the contents alone.
    EXPECT_EQ(currentBytes, readBytes(current()));
    EXPECT_EQ(oldBytes, readBytes(old()));
    EXPECT_EQ("pw3", restarted.password());
    PresetFile previous;
    previous.read(old());
    // The old file still holds the password from before "pw3", which is why its mode matters as
    // well.
    EXPECT_EQ("secret", previous.scene.at(LocalSVAddress(0, 0, PresetModel::PASSWORD)).get<PyxString>());
    EXPECT_EQ(0644u, permissions(preset));
}

TEST_F(Autosave, AFailedSaveStaysDirtyAndTheNextTickSaves)
{
    const std::vector<uint8_t> before = readBytes(current());
    const uint16_t count = model.storeCount();
    FailingWrites failing;
    // The store calls this very object, so it has to live until the system's file layer is put
    // back.
    model.store->setFileOperations(failing);
    model.setLevel(4.0f);
    model.store->tick();
    EXPECT_TRUE(model.store->isCurrentDirty());
    EXPECT_EQ(before, readBytes(current()));
    EXPECT_EQ(count, model.storeCount());
    model.store->setFileOperations(Platform::systemFileOperations());
    // Nothing was changed since the failed tick; the kept dirty mark alone makes this one save.
    model.store->tick();
    EXPECT_FALSE(model.store->isCurrentDirty());
    EXPECT_FLOAT_EQ(4.0f, savedLevel());
    EXPECT_EQ(count + 1, model.storeCount());
}

TEST_F(Autosave, AFailedCollectionSavesNothingAndStaysDirty)
{
    const std::vector<uint8_t> before = readBytes(current());
    model.setLevel(4.0f);
    // Here the settings cannot even be gathered, a failure before the file is written, and the
    // change must stay pending all the same.
    model.nodeVD->removeChildPO(PresetStorage::WIZARD_OBJECT_ID); // no chain to read
    model.store->tick();
    EXPECT_TRUE(model.store->isCurrentDirty());
    EXPECT_EQ(before, readBytes(current()));
}

TEST(AutosaveTimer, TicksAtTheInjectedClocksPeriodUntilStopped)
{
    FlashRoot root;
    PresetModel model;
    model.configure();
    const uint16_t afterStart = model.storeCount();
    model.setLevel(1.0f);
    // One millisecond short of the 5000 ms period; the single millisecond added below completes
    // it.
    model.clock.advance(std::chrono::milliseconds(4999));
    model.store->wakeAutosave();
    // Gives the thread real time to make a wrong save before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(afterStart, model.storeCount()) << "not before the period ends";
    model.clock.advance(std::chrono::milliseconds(1));
    model.store->wakeAutosave();
    ASSERT_TRUE(eventually([&] {
        // The timer thread saves on its own, so the count is read under the model's lock. Each
        // poll lets the lock go again, which leaves the thread room to work.
        std::lock_guard<std::mutex> guard(model.lock);
        return model.storeCount() == afterStart + 1;
    }));
    model.clock.advance(std::chrono::milliseconds(50000)); // ten periods due at once, nothing changed
    model.store->wakeAutosave();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard<std::mutex> guard(model.lock);
        EXPECT_EQ(afterStart + 1, model.storeCount());
        model.setLevel(2.0f);
    }
    model.clock.advance(std::chrono::milliseconds(5000));
    model.store->wakeAutosave();
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> guard(model.lock);
        return model.storeCount() == afterStart + 2;
    }));
    model.store->stopAutosave();
    model.setLevel(3.0f);
    // Two full periods with a change pending, so a running timer would have saved.
    model.clock.advance(std::chrono::milliseconds(10000));
    model.store->wakeAutosave();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(afterStart + 2, model.storeCount()) << "a stopped timer saves nothing";
}

TEST(AutosaveTimer, RunsDueTicksBackToBack)
{
    PresetTimer timer;
    ManualClock clock;
    // Atomic because the callback runs on the timer's thread while the test reads the count.
    std::atomic<int> ticks{0};
    timer.start(clock, std::chrono::milliseconds(5000), [&] { ++ticks; });
    // One wake covers ticks due at 5000, 10000 and 15000. Counting the next period from the time
    // of the wake would give one tick, not three.
    clock.advance(std::chrono::milliseconds(15000));
    timer.wake();
    ASSERT_TRUE(eventually([&] { return ticks.load() == 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(3, ticks.load()) << "the schedule is fixed-rate, not now plus a period";
    // The clock now stands at 19999 and the fourth tick is due at 20000.
    clock.advance(std::chrono::milliseconds(4999));
    timer.wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(3, ticks.load());
    // The clock and the counter are declared after the timer and so destroyed before it; stopping
    // here ends the thread while both still exist.
    timer.stop();
    EXPECT_FALSE(timer.isRunning());
}
