// Power cuts at a chosen step of the store's writes: a file layer that stops
// dead at one call (nothing after it happens, no cleanup runs), then a fresh
// store started on the same flash. The rebuild of the presets leaves all of
// them or none, no temporary file of a cut write stays, and a store or a
// rename that was answered keeps its name, also when the save of the current
// settings after it failed.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

#include "PresetTestSupport.h"
#include "tests/support/FailingFile.h"

// Its own namespace: the test files of a folder are built as one unit.
namespace cut_at_a_step {

using namespace presets_test;

const char* const kPresetFolder = "/pelkoftp/presets/";
const char* const kCurrentFolder = "/usr/currentpreset/";
const char* const kFactoryFolder = "/usr/factorypresets/";

// Thrown by the file layer at the cut; no part of the store catches it, so
// nothing of the store runs after it, as nothing runs once the power fails.
struct PowerCut {};

// The system's file calls up to the cut-th call (1 for the first; 0 never
// cuts). At the cut a write first puts down half of its bytes, as the kernel
// holds what arrived before the power failed; every call from the cut on
// does nothing and throws. The files the layer opened are closed at the cut,
// as the end of a process closes them.
class CutOperations : public Platform::FileOperations {
public:
    explicit CutOperations(long cutAt = 0) : m_cutAt(cutAt) {}
    ~CutOperations() override
    {
        for (const int fd : m_open)
            ::close(fd);
    }

    int createTemporary(std::string& pathTemplate, unsigned mode) override
    {
        step();
        const int fd = FileOperations::createTemporary(pathTemplate, mode);
        if (fd >= 0)
            m_open.insert(fd);
        return fd;
    }
    bool writeAll(int fd, const void* data, std::size_t size) override
    {
        if (cutsNow()) {
            FileOperations::writeAll(fd, data, size / 2);
            cut();
        }
        return FileOperations::writeAll(fd, data, size);
    }
    bool sync(int fd) override
    {
        step();
        return FileOperations::sync(fd);
    }
    bool close(int fd) override
    {
        step();
        m_open.erase(fd);
        return FileOperations::close(fd);
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        step();
        return FileOperations::rename(from, to);
    }
    bool remove(const std::string& path) override
    {
        step();
        return FileOperations::remove(path);
    }
    bool syncFolder(const std::string& folder) override
    {
        step();
        return FileOperations::syncFolder(folder);
    }

    long calls() const { return m_calls; }
    bool cutHappened() const { return m_dead; }

private:
    bool cutsNow()
    {
        if (m_dead)
            throw PowerCut();
        return ++m_calls == m_cutAt;
    }
    void step()
    {
        if (cutsNow())
            cut();
    }
    [[noreturn]] void cut()
    {
        m_dead = true;
        for (const int fd : m_open)
            ::close(fd);
        m_open.clear();
        throw PowerCut();
    }

    long m_cutAt;
    long m_calls = 0;
    bool m_dead = false;
    std::set<int> m_open;
};

std::string presetPath(const FlashRoot& root, int n)
{
    return root.path(std::string(kPresetFolder) + "Preset_" + std::to_string(n) + ".preset");
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The temporary files of writes of preset files (user presets and current
// settings alike): hidden and marked, the file's name, a dot and six
// letters or digits.
std::vector<std::string> temporaryFilesIn(const std::string& folder)
{
    const std::string suffix = ".preset";
    std::vector<std::string> found;
    for (const std::string& name : entriesOf(folder)) {
        const std::string target = Platform::temporaryTarget(name);
        if (target.size() > suffix.size() && target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(name);
    }
    return found;
}

PresetFile readPreset(const std::string& path)
{
    PresetFile file;
    file.read(path);
    return file;
}

// --- The rebuild of the presets ---------------------------------------------------------

// The factory folder as shipped, smaller: three names and three factory
// presets, each with a level of its own.
constexpr int kFactoryPresets = 3;
const char* const kNames[] = {"Speech", "Music", "Live Band"};

std::vector<uint8_t> factoryPreset(int k)
{
    return presetBytes("FACTORY " + std::to_string(k), kNames[k - 1], static_cast<uint16_t>(k),
                       {{levelAddress(), PyxValue(static_cast<float>(10 * k))}});
}

void layFactoryFolder(const FlashRoot& root)
{
    const std::string names = "Speech;Music;Live Band";
    writeBytes(root.path(std::string(kFactoryFolder) + "presetNames.txt"),
               std::vector<uint8_t>(names.begin(), names.end()));
    for (int k = 1; k <= kFactoryPresets; ++k)
        writeBytes(root.path(std::string(kFactoryFolder) + "Preset_" + std::to_string(k) + ".preset"),
                   factoryPreset(k));
}

// The presets folder as a whole rebuild leaves it, or a failure naming the
// first preset that is not: 100 files and nothing else; the factory copies at
// their four places each (1, 26, 51, 76 for the first, and so on), every
// other preset the defaults under the name its place takes from the list.
testing::AssertionResult wholeRebuild(const FlashRoot& root)
{
    std::vector<std::string> expected;
    for (int n = 1; n <= 100; ++n)
        expected.push_back("Preset_" + std::to_string(n) + ".preset");
    std::sort(expected.begin(), expected.end());
    if (entriesOf(root.path(kPresetFolder)) != expected)
        return testing::AssertionFailure() << entriesOf(root.path(kPresetFolder)).size() << " entries";
    for (int n = 1; n <= 100; ++n) {
        const int place = (n - 1) % 25 + 1;
        if (place <= kFactoryPresets) {
            if (readBytes(presetPath(root, n)) != factoryPreset(place))
                return testing::AssertionFailure() << "preset " << n << " is no factory copy";
            continue;
        }
        PresetFile file;
        try {
            file.read(presetPath(root, n));
        } catch (const OV2Exception& error) {
            return testing::AssertionFailure() << "preset " << n << ": " << error.what();
        }
        if (file.configString != "DEFAULT CHAIN" || file.scene.getName() != "Live Band" ||
            file.scene.at(levelAddress()).get<float>() != 0.0f)
            return testing::AssertionFailure() << "preset " << n << " holds no defaults";
    }
    return testing::AssertionSuccess();
}

// Where a rebuild begins: the first start of a unit, or a start after the
// controller's factory reset removed the presets folder.
enum class Before { FirstStart, FactoryReset };

void layBefore(const FlashRoot& root, Before before)
{
    layFactoryFolder(root);
    if (before == Before::FactoryReset)
        writeBytes(root.path(std::string(kCurrentFolder) + "Current.preset"),
                   presetBytes("SAVED CHAIN", "current", 0, {{levelAddress(), PyxValue(7.0f)}}));
}

// Starts a store on the flash as the unit starts it, with the file layer given.
void startStore(PresetModel& model, Platform::FileOperations& operations)
{
    model.wizard->setSvValue<PyxString>(PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING, "DEFAULT CHAIN", Admin);
    model.store->setFileOperations(operations);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        model.configure();
    } catch (const PowerCut&) {
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    model.store->stopAutosave();
    model.store->setFileOperations(Platform::systemFileOperations());
}

// The file calls of a whole rebuild.
long rebuildCalls(Before before)
{
    FlashRoot root;
    layBefore(root, before);
    PresetModel model;
    CutOperations counting;
    startStore(model, counting);
    EXPECT_TRUE(wholeRebuild(root));
    return counting.calls();
}

TEST(PresetCutAtAStep, ARebuildCutAtAnyStepLeavesAllThePresetsOrNoneAndTheNextStartFinishesIt)
{
    for (const Before before : {Before::FirstStart, Before::FactoryReset}) {
        const long calls = rebuildCalls(before);
        ASSERT_GT(calls, 650) << "a current-settings save, 100 stores and 12 factory copies";
        // Every kind of step of the writes (a store makes six calls), and
        // every step of the end: the last factory copies and the folder put
        // in place.
        std::vector<long> cuts;
        for (long cut = 1; cut <= calls; ++cut) {
            if (cut % 9 == 1 || cut > calls - 40)
                cuts.push_back(cut);
        }
        int withoutPresets = 0;
        for (const long cut : cuts) {
            SCOPED_TRACE((before == Before::FirstStart ? "first start, cut at call " : "after a factory reset, cut at call ") +
                         std::to_string(cut));
            FlashRoot root;
            layBefore(root, before);
            {
                PresetModel model;
                CutOperations cutting(cut);
                startStore(model, cutting);
                ASSERT_TRUE(cutting.cutHappened());
            }
            const bool placed = fileExists(root.path(kPresetFolder));
            if (placed) {
                ASSERT_TRUE(wholeRebuild(root)) << "as the cut left it";
            } else {
                ++withoutPresets;
            }

            PresetModel next;
            startStore(next, Platform::systemFileOperations());
            ASSERT_TRUE(wholeRebuild(root)) << "after the next start";
            EXPECT_EQ((std::vector<std::string>{"presets"}), entriesOf(root.path("/pelkoftp")))
                << "nothing of the cut rebuild stays";
            EXPECT_EQ(std::vector<std::string>{}, temporaryFilesIn(root.path(kCurrentFolder)));
            if (!placed) {
                EXPECT_FLOAT_EQ(10.0f, next.level()) << "the rebuild ends with the recall of preset 1";
            }
        }
        EXPECT_GT(withoutPresets, 0) << "no cut fell before the presets were in place";
    }
}

// A start that finds both folders leaves the presets as they are: a preset
// removed on purpose is not laid again.
TEST(PresetCutAtAStep, AStartWithBothFoldersLaysNoPresetAgain)
{
    FlashRoot root;
    layBefore(root, Before::FirstStart);
    {
        PresetModel model;
        startStore(model, Platform::systemFileOperations());
    }
    std::filesystem::remove(presetPath(root, 40));
    PresetModel next;
    startStore(next, Platform::systemFileOperations());
    EXPECT_FALSE(fileExists(presetPath(root, 40)));
    EXPECT_EQ(99u, entriesOf(root.path(kPresetFolder)).size());
}

// An old current-settings file drops the user presets; a cut while they are
// removed, or once the upgraded settings are saved, leaves none of them where
// a start keeps them, and the next start builds them all again.
TEST(PresetCutAtAStep, DroppingThePresetsOfAnOldVersionLeavesAllOrNone)
{
    // One preset of the user's own tells the old presets from rebuilt ones.
    const std::vector<uint8_t> mine = presetBytes("MY CHAIN", "Mine", 40, {{levelAddress(), PyxValue(3.0f)}}, 1);
    const auto layOld = [&mine](const FlashRoot& root) {
        layFactoryFolder(root);
        {
            PresetModel model;
            startStore(model, Platform::systemFileOperations());
        }
        writeBytes(presetPath(root, 40), mine);
        writeBytes(root.path(std::string(kCurrentFolder) + "Current.preset"),
                   presetBytes("OLD CHAIN", "current", 0, {{levelAddress(), PyxValue(7.0f)}}, 1));
    };
    long calls = 0;
    {
        FlashRoot root;
        layOld(root);
        PresetModel model;
        CutOperations counting;
        startStore(model, counting);
        ASSERT_FALSE(fileExists(root.path(kPresetFolder)));
        calls = counting.calls();
    }
    ASSERT_GT(calls, 100) << "the upgraded settings saved, the folder moved aside and its files removed";
    for (long cut = 1; cut <= calls; cut += 3) {
        SCOPED_TRACE("cut at call " + std::to_string(cut));
        FlashRoot root;
        layOld(root);
        {
            PresetModel model;
            CutOperations cutting(cut);
            startStore(model, cutting);
            ASSERT_TRUE(cutting.cutHappened());
        }
        if (fileExists(root.path(kPresetFolder))) {
            // Still all the old ones: the cut came before they were moved.
            EXPECT_EQ(100u, entriesOf(root.path(kPresetFolder)).size());
            EXPECT_EQ(mine, readBytes(presetPath(root, 40)));
        }
        PresetModel next;
        startStore(next, Platform::systemFileOperations());
        if (!fileExists(root.path(kPresetFolder))) {
            // The next start dropped them; the one after builds them.
            PresetModel third;
            startStore(third, Platform::systemFileOperations());
        }
        ASSERT_TRUE(wholeRebuild(root)) << "the old presets stayed";
        EXPECT_EQ((std::vector<std::string>{"presets"}), entriesOf(root.path("/pelkoftp")));
    }
}

// --- Temporary files of cut writes ---------------------------------------------------------

TEST(PresetCutAtAStep, TheNextStartRemovesWhatACutWriteLeftAndNothingElse)
{
    FlashRoot root;
    {
        PresetModel model;
        startStore(model, Platform::systemFileOperations());
    }
    // What a cut write leaves (each form of the store's own files) and what
    // only looks alike: above all what a user keeps in the presets folder,
    // which is open to them, and the form these files had before they were
    // hidden and marked, which a user's copy can have too.
    const std::vector<std::string> leftovers = {
        "/usr/currentpreset/.durable.Current.preset.q1W2e3", "/pelkoftp/presets/.durable.Preset_5.preset.Zz09aB",
        "/pelkoftp/presets/.durable.Preset_1.preset.000000", "/pelkoftp/presets/.durable.Preset_100.preset.abcdef"};
    const std::vector<std::string> kept = {
        "/usr/currentpreset/Current.preset.unreadable", // a copy set aside
        "/usr/currentpreset/Current.old.unreadable",
        "/usr/currentpreset/.durable.Current.old.q1W2e3", // never a file the store writes over
        "/usr/currentpreset/.durable.Notes.txt.q1W2e3",   // another name
        "/pelkoftp/presets/Preset_5.preset.backup",       // a user's copies
        "/pelkoftp/presets/Preset_6.preset.bak",
        "/pelkoftp/presets/Preset_5.preset.Ab12Cd",    // the form before the marker
        "/pelkoftp/presets/Preset_100.preset.abcdef",
        "/pelkoftp/presets/Preset_0.preset.Ab12Cd",
        "/pelkoftp/presets/Preset_5.preset_Ab12Cd",
        "/usr/currentpreset/Current.preset.q1W2e3",
        "/pelkoftp/presets/durable.Preset_5.preset.Ab12Cd", // another marker
        "/pelkoftp/presets/..durable.Preset_5.preset.Ab12Cd",
        "/pelkoftp/presets/.Durable.Preset_5.preset.Ab12Cd",
        "/pelkoftp/presets/.durable_Preset_5.preset.Ab12Cd",
        "/pelkoftp/presets/.durables.Preset_5.preset.Ab12Cd",
        "/pelkoftp/presets/.durable.Preset_5.preset_Ab12Cd", // another separator
        "/pelkoftp/presets/.durable.Preset_5.preset.ab-123", // not six letters or digits
        "/pelkoftp/presets/.durable.Preset_5.preset.ABC12",
        "/pelkoftp/presets/.durable.Preset_5.preset.ABC1234",
        "/pelkoftp/presets/.durable.Preset_0.preset.Ab12Cd",   // before the first preset
        "/pelkoftp/presets/.durable.Preset_101.preset.Ab12Cd", // past the last preset
        "/pelkoftp/presets/.durable.Preset_05.preset.Ab12Cd",  // no preset's file name
        "/pelkoftp/presets/.durable.Current.preset.Ab12Cd",    // not in its folder
        "/pelkoftp/.durable.Preset_5.preset.Ab12Cd",           // another folder
        "/usr/factorypresets/.durable.Preset_1.preset.Ab12Cd",
    };
    for (const std::vector<std::string>* list : {&leftovers, &kept}) {
        for (const std::string& path : *list)
            writeBytes(root.path(path), {1, 2, 3});
    }
    const std::vector<uint8_t> current = readBytes(root.path("/usr/currentpreset/Current.preset"));
    PresetModel next;
    startStore(next, Platform::systemFileOperations());
    for (const std::string& path : leftovers)
        EXPECT_FALSE(fileExists(root.path(path))) << path;
    for (const std::string& path : kept)
        EXPECT_TRUE(fileExists(root.path(path))) << path;
    EXPECT_EQ(current, readBytes(root.path("/usr/currentpreset/Current.preset")));
}

// A user's copy of a preset beside the store's files stays over a start, and
// the file a write cut short left beside it goes. The write's temporary file
// is hidden and marked as the store's own, so no name a user gives a copy
// has its form.
TEST(PresetCutAtAStep, AUsersCopyOfAPresetStaysOverAStartWhileACutWritesOwnFileGoes)
{
    FlashRoot root;
    const std::vector<uint8_t> copy = {'m', 'i', 'n', 'e'};
    {
        PresetModel model;
        startStore(model, Platform::systemFileOperations());
        writeBytes(root.path(std::string(kPresetFolder) + "Preset_5.preset.backup"), copy);
        // Cut at the second call: the temporary file is made, half written.
        CutOperations cutting(2);
        model.store->setFileOperations(cutting);
        try {
            model.write(PresetStorage::SV_ID_STORE, 5);
        } catch (const PowerCut&) {
        }
        model.store->setFileOperations(Platform::systemFileOperations());
        ASSERT_TRUE(cutting.cutHappened());
    }
    const std::vector<std::string> before = entriesOf(root.path(kPresetFolder));
    std::vector<std::string> cutLeft;
    for (const std::string& name : before) {
        if (name.rfind(".durable.Preset_5.preset.", 0) == 0 && name.size() == 31)
            cutLeft.push_back(name);
    }
    ASSERT_EQ(1u, cutLeft.size()) << "the cut write left its temporary file, hidden and marked";
    ASSERT_EQ(102u, before.size()) << "the presets, the user's copy and the cut write's file";

    PresetModel next;
    startStore(next, Platform::systemFileOperations());
    EXPECT_FALSE(fileExists(root.path(std::string(kPresetFolder) + cutLeft[0])));
    ASSERT_TRUE(fileExists(root.path(std::string(kPresetFolder) + "Preset_5.preset.backup")));
    EXPECT_EQ(copy, readBytes(root.path(std::string(kPresetFolder) + "Preset_5.preset.backup")));
    EXPECT_EQ(101u, entriesOf(root.path(kPresetFolder)).size());
}

TEST(PresetCutAtAStep, TheNextStartRemovesAPresetsFolderWhoseRemovalWasCutShort)
{
    FlashRoot root;
    {
        PresetModel model;
        startStore(model, Platform::systemFileOperations());
    }
    // A factory reset cut short leaves the folder under its removal name;
    // a like-named folder that is no removal stays.
    const std::string removing = root.path("/pelkoftp/.presets.removing");
    std::filesystem::create_directories(removing);
    writeBytes(removing + "/Preset_7.preset", {1, 2, 3});
    std::filesystem::create_directories(root.path("/pelkoftp/.presets.kept"));
    PresetModel next;
    startStore(next, Platform::systemFileOperations());
    EXPECT_FALSE(std::filesystem::exists(removing));
    EXPECT_TRUE(std::filesystem::exists(root.path("/pelkoftp/.presets.kept")));
    EXPECT_TRUE(fileExists(root.path("/pelkoftp/presets/Preset_7.preset")));
}

TEST(PresetCutAtAStep, AWriteCutAtAnyStepLeavesNoTemporaryFileAfterTheNextStart)
{
    // A store (its preset file, then the current settings) and an autosave,
    // each cut at each of its file calls.
    const struct {
        const char* name;
        std::function<void(PresetModel&)> write;
    } writes[] = {
        {"store", [](PresetModel& model) { model.write(PresetStorage::SV_ID_STORE, 17); }},
        {"autosave", [](PresetModel& model) { model.store->tick(); }},
    };
    for (const auto& write : writes) {
        int leftBehind = 0;
        for (long cut = 1;; ++cut) {
            SCOPED_TRACE(std::string(write.name) + " cut at call " + std::to_string(cut));
            FlashRoot root;
            {
                PresetModel model;
                startStore(model, Platform::systemFileOperations());
                model.setLevel(static_cast<float>(cut));
                CutOperations cutting(cut);
                model.store->setFileOperations(cutting);
                try {
                    write.write(model);
                } catch (const PowerCut&) {
                }
                model.store->setFileOperations(Platform::systemFileOperations());
                if (!cutting.cutHappened())
                    break;
            }
            leftBehind += static_cast<int>(temporaryFilesIn(root.path(kPresetFolder)).size() +
                                           temporaryFilesIn(root.path(kCurrentFolder)).size());
            PresetModel next;
            startStore(next, Platform::systemFileOperations());
            EXPECT_TRUE(temporaryFilesIn(root.path(kPresetFolder)).empty());
            EXPECT_TRUE(temporaryFilesIn(root.path(kCurrentFolder)).empty());
            EXPECT_NO_THROW(readPreset(presetPath(root, 17)));
            EXPECT_NO_THROW(readPreset(root.path("/usr/currentpreset/Current.preset")));
        }
        EXPECT_GT(leftBehind, 0) << write.name << ": no cut left a temporary file to remove";
    }
}

// --- Names across a cut -------------------------------------------------------------

class NamesAcrossACut : public testing::Test {
protected:
    void SetUp() override
    {
        startStore(model, Platform::systemFileOperations());
        model.store->tick();
    }

    // The power fails: nothing more reaches the flash (no autosave), and
    // the unit starts again.
    PresetModel& restart()
    {
        model.store->setFileOperations(dead);
        startStore(next, Platform::systemFileOperations());
        return next;
    }

    FlashRoot root;
    PresetModel model;
    CutOperations dead{1};
    PresetModel next;
};

TEST_F(NamesAcrossACut, AnAnsweredStoreKeepsItsNameInTheList)
{
    model.setName(17, "MyShow");
    model.setLevel(4.0f);
    model.write(PresetStorage::SV_ID_STORE, 17);
    PresetModel& restarted = restart();
    EXPECT_EQ("MyShow", restarted.name(17));
    EXPECT_EQ("MyShow", readPreset(presetPath(root, 17)).scene.getName());
}

TEST_F(NamesAcrossACut, AnAnsweredRenameKeepsItsNameInTheList)
{
    model.setName(18, "Renamed");
    model.write(PresetStorage::SV_ID_RENAME, 18);
    PresetModel& restarted = restart();
    EXPECT_EQ("Renamed", restarted.name(18));
    EXPECT_EQ("Renamed", readPreset(presetPath(root, 18)).scene.getName());
}

// A start takes the names from the current settings, never from the files: a
// name changed in the list and not stored keeps its change.
TEST_F(NamesAcrossACut, AStartTakesTheNamesFromTheCurrentSettings)
{
    model.setName(19, "Edited");
    model.store->tick();
    writeBytes(presetPath(root, 20), presetBytes("DEFAULT CHAIN", "From the file", 20, {}));
    PresetModel& restarted = restart();
    EXPECT_EQ("Edited", restarted.name(19));
    EXPECT_EQ("Preset 19", readPreset(presetPath(root, 19)).scene.getName());
    EXPECT_EQ("Preset 20", restarted.name(20));
}

// While the wizard has the saving switched off (it rebuilds the chain), a
// store writes its preset and leaves the current settings to the autosave.
TEST_F(NamesAcrossACut, AStoreWhileSavingIsOffLeavesTheCurrentSettings)
{
    const std::string current = root.path("/usr/currentpreset/Current.preset");
    model.store->findSV(PresetStorage::SV_ID_ENABLE, Admin)->setValueFromString("Disabled", Admin, true);
    const std::vector<uint8_t> before = readBytes(current);
    model.setName(17, "MyShow");
    model.write(PresetStorage::SV_ID_STORE, 17);
    EXPECT_EQ("MyShow", readPreset(presetPath(root, 17)).scene.getName());
    EXPECT_EQ(before, readBytes(current));
}

// An autosave that collected before a store saves nothing older over what
// the store saved.
TEST_F(NamesAcrossACut, AnAutosaveCollectedBeforeAStoreDoesNotReplaceWhatTheStoreSaved)
{
    model.setLevel(3.0f);
    Scene earlier("current", 0);
    PyxString configString;
    uint64_t collection = 0;
    ASSERT_TRUE(model.store->getCurrentSettings(earlier, configString, false, collection));
    model.setName(17, "MyShow");
    model.write(PresetStorage::SV_ID_STORE, 17);
    const uint16_t count = model.storeCount();
    EXPECT_FALSE(model.store->storeCurrentSettings(earlier, configString, collection));
    EXPECT_EQ(count, model.storeCount()) << "nothing saved";
    EXPECT_EQ("MyShow", restart().name(17));
}

using modeltest::FailingFile;

// The store and the rename, as a console writes them.
const struct Operation {
    const char* name;
    uint16_t svId;
} kOperations[] = {{"store", PresetStorage::SV_ID_STORE}, {"rename", PresetStorage::SV_ID_RENAME}};

// A store or a rename whose preset file is written is done, also when the
// save of the current settings after it fails: answered as done, the failed
// save named on the model's output, and saved again by the autosave.
TEST_F(NamesAcrossACut, AnOperationWhoseCurrentSettingsFailIsDoneReportedAndLeftToTheAutosave)
{
    const std::string folder = root.path("/usr/currentpreset");
    const std::string aside = folder + ".aside";
    FailingFile failing("Current.preset");
    const struct {
        const char* name;
        std::function<void()> fail;
        std::function<void()> mend;
    } setUps[] = {
        {"folder moved aside", [&] { std::filesystem::rename(folder, aside); },
         [&] { std::filesystem::rename(aside, folder); }},
        {"write fails", [&] { model.store->setFileOperations(failing); },
         [&] { model.store->setFileOperations(Platform::systemFileOperations()); }},
    };
    uint16_t number = 20;
    std::vector<std::pair<uint16_t, std::string>> names;
    for (const auto& setUp : setUps) {
        for (const Operation& operation : kOperations) {
            SCOPED_TRACE(std::string(setUp.name) + ", " + operation.name);
            ++number;
            const std::string name = "Show " + std::to_string(number);
            names.emplace_back(number, name);
            model.setName(number, name);
            model.setLevel(static_cast<float>(number));
            const uint16_t current = model.word(PresetStorage::SV_ID_CURRENT);
            const uint16_t saves = model.storeCount();
            OV2::test::OutputCapture output;
            setUp.fail();
            EXPECT_NO_THROW(model.write(operation.svId, number));
            setUp.mend();

            const PresetFile written = readPreset(presetPath(root, number));
            EXPECT_EQ(name, written.scene.getName());
            const std::string done = std::string("Current settings not saved after the ") + operation.name +
                                     " of preset " + std::to_string(number) + ": ";
            EXPECT_EQ(1u, output.count(done)) << testing::PrintToString(output.texts());
            EXPECT_EQ(saves, model.storeCount()) << "no save counted";
            EXPECT_TRUE(model.store->isCurrentDirty());
            if (operation.svId == PresetStorage::SV_ID_STORE) {
                EXPECT_FLOAT_EQ(number, written.scene.at(levelAddress()).get<float>());
                EXPECT_EQ(number, model.word(PresetStorage::SV_ID_CURRENT));
                EXPECT_EQ(0, model.changed());
            } else {
                EXPECT_EQ(current, model.word(PresetStorage::SV_ID_CURRENT));
            }
            // The autosave saves them once the folder or the descriptors are back.
            model.store->tick();
            EXPECT_EQ(saves + 1, model.storeCount());
            EXPECT_FALSE(model.store->isCurrentDirty());
        }
    }
    PresetModel& restarted = restart();
    for (const auto& [n, name] : names)
        EXPECT_EQ(name, restarted.name(n)) << n;
}

// A store or a rename whose preset file cannot be written has done nothing:
// answered with an error, and neither the preset, the current preset, its
// changed mark nor the current settings change.
TEST_F(NamesAcrossACut, AnOperationWhosePresetFileFailsIsAnErrorAndChangesNothing)
{
    const std::string currentFile = root.path("/usr/currentpreset/Current.preset");
    FailingFile failing("Preset_22.preset");
    model.write(PresetStorage::SV_ID_STORE, 21);
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        model.setName(22, "Never stored");
        model.setLevel(5.0f);
        const std::vector<uint8_t> preset = readBytes(presetPath(root, 22));
        const std::vector<uint8_t> current = readBytes(currentFile);
        model.store->setFileOperations(failing);
        EXPECT_THROW(model.write(operation.svId, 22), OV2Exception);
        model.store->setFileOperations(Platform::systemFileOperations());
        EXPECT_EQ(preset, readBytes(presetPath(root, 22)));
        EXPECT_EQ(current, readBytes(currentFile));
        EXPECT_EQ(21, model.word(PresetStorage::SV_ID_CURRENT));
        EXPECT_EQ(1, model.changed());
    }
}

} // namespace cut_at_a_step
