// The preset store: start-up file check, store, recall, rename, reload, change
// tracking and the bypass, on a temporary flash root.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PresetTestSupport.h"
#include "presets/RecallRefill.h"

using namespace presets_test;

namespace {

// All three paths begin and end with a slash, so a file name can be appended as it is, and
// root.path() places the result below the temporary flash root.
const char* const kPresetFolder = "/pelkoftp/presets/";
const char* const kCurrent = "/usr/currentpreset/";
const char* const kFactory = "/usr/factorypresets/";

// The number goes in as plain decimal without padding: 7 gives
// "/pelkoftp/presets/Preset_7.preset". Nothing is range-checked here, because the refusal tests
// also ask for the paths of 0, 101 and 65535 to show that no such file appears.
std::string presetPath(const FlashRoot& root, int n)
{
    return root.path(std::string(kPresetFolder) + "Preset_" + std::to_string(n) + ".preset");
}

// Looks at the extension alone, so a file such as "Preset_1.preset.tmp" would not count. The
// iterator throws when the folder is missing, so this only suits a point where the presets folder
// must exist.
size_t presetFileCount(const FlashRoot& root)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root.path(kPresetFolder)))
        count += entry.path().extension() == ".preset" ? 1 : 0;
    return count;
}

// Configures the store and returns what it printed on the standard output.
std::string configureCapturingOutput(PresetModel& model)
{
    testing::internal::CaptureStdout();
    model.configure();
    return testing::internal::GetCapturedStdout();
}

// A file that cannot be read makes read() throw, which fails the calling test, so callers check
// only the content and not whether reading worked.
PresetFile readPreset(const std::string& path)
{
    PresetFile file;
    file.read(path);
    return file;
}

} // namespace

// --- Start-up file check -------------------------------------------------------------

TEST(PresetStartup, FirstStartWithFactoryFolderBuildsEveryPreset)
{
    FlashRoot root;
    // Two names with empty entries around them. The names expected below show the rule: empty
    // entries are skipped, the last name fills up the group of 25, and the next group starts over.
    // So 1, 26, 51 and 76 are "A" and all others are "B".
    writeBytes(root.path(std::string(kFactory) + "presetNames.txt"), {'A', ';', ';', 'B', ';'});
    const std::vector<uint8_t> factory = presetBytes("FACTORY", "Factory one", 1, {{levelAddress(), PyxValue(6.0f)}});
    writeBytes(root.path(std::string(kFactory) + "Preset_1.preset"), factory);
    writeBytes(root.path(std::string(kFactory) + "Preset_2.preset"), {1, 2, 3}); // unreadable: not spread
    const std::string oversized = root.path(std::string(kFactory) + "Preset_3.preset");
    // Valid content first, then grown with zero bytes to 17 MiB, so it is the size and not the
    // content that keeps this file from being copied.
    writeBytes(oversized, factory);
    std::filesystem::resize_file(oversized, 17u * 1024 * 1024); // readable, but too large to copy
    PresetModel model;
    // Must be set before configure(), since the start writes this chain into the presets that get
    // no factory file. The level of 33 is a decoy: the stored presets must show the default 0 and
    // not the live value.
    model.wizard->setSvValue<PyxString>(PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING, "DEFAULT CHAIN", Admin);
    model.setLevel(33.0f);
    model.configure();

    EXPECT_EQ(100u, presetFileCount(root));
    // Factory file 1 is spread in steps of 25. The copies are compared byte for byte, so
    // Preset_26.preset still carries the number 1 and the name "Factory one" inside.
    for (int n : {1, 26, 51, 76})
        EXPECT_EQ(factory, readBytes(presetPath(root, n))) << n;
    // One sample for each reason to fall back to a generated preset: 2 and 27 belong to the
    // unreadable factory file, 3 and 28 to the oversized one, and 100 to a factory file 25 that
    // does not exist. These carry their own number, unlike the copies.
    for (int n : {2, 27, 3, 28, 100}) {
        const PresetFile stored = readPreset(presetPath(root, n));
        EXPECT_EQ("DEFAULT CHAIN", stored.configString) << n;
        EXPECT_EQ(n, stored.scene.getNumber());
        EXPECT_FLOAT_EQ(0.0f, stored.scene.at(levelAddress()).get<float>()) << "presets hold the defaults";
    }
    EXPECT_EQ("Factory one", model.name(1)) << "the recall of preset 1 takes the name in its file";
    // Starts at 2 because preset 1 was recalled and has already exchanged the "A" of the list for
    // the name in its file.
    for (uint16_t n = 2; n <= 100; ++n)
        EXPECT_EQ((n - 1) % 25 == 0 ? "A" : "B", model.name(n)) << n;
    EXPECT_EQ("B", readPreset(presetPath(root, 28)).scene.getName()) << "stored under its name";
    EXPECT_FLOAT_EQ(6.0f, model.level()) << "preset 1 recalled";
    EXPECT_EQ(1, model.word(PresetStorage::SV_ID_CURRENT));
    EXPECT_EQ("FACTORY", model.wizard->getSvValue<PyxString>(PresetStorage::WIZARD_SV_CONFIG_STRING));
    EXPECT_TRUE(fileExists(root.path(std::string(kCurrent) + "Current.preset")));
    EXPECT_TRUE(fileExists(root.path(std::string(kCurrent) + "Current.old")));
    EXPECT_EQ(2, model.storeCount()) << "the two saves of the current settings";
}

// Nothing sets the wizard's loaded chain here, so the presets are stored with an empty chain. That
// is what separates this start from the one above: with no chain in preset 1 there is nothing to
// recall, and the wizard loads nothing.
TEST(PresetStartup, FirstStartWithoutFactoryFolderKeepsDefaultNames)
{
    FlashRoot root;
    PresetModel model;
    model.configure();
    EXPECT_EQ(100u, presetFileCount(root));
    EXPECT_EQ("Preset 7", readPreset(presetPath(root, 7)).scene.getName());
    EXPECT_EQ("Preset 100", model.name(100));
    EXPECT_TRUE(readPreset(presetPath(root, 1)).configString.empty());
    EXPECT_EQ(100, model.word(PresetStorage::SV_ID_CURRENT))
        << "the last preset stored; preset 1 without a chain is not recalled";
    EXPECT_EQ(0, model.wizard->loads);
}

// An empty list is not the same as a missing one: without the file the names stay "Preset n", with
// an empty file they become "". The samples take both ends of the first group of 25, the start of
// the second and the last preset.
TEST(PresetStartup, EmptyNamesListEmptiesEveryName)
{
    FlashRoot root;
    writeBytes(root.path(std::string(kFactory) + "presetNames.txt"), {});
    PresetModel model;
    model.configure();
    for (uint16_t n : {1, 25, 26, 100})
        EXPECT_EQ("", model.name(n));
}

// The reset is staged by leaving out the presets folder while Current.preset exists. The start
// then rebuilds all 100 presets and keeps the default level, and the settings saved earlier
// survive unchanged as Current.old.
TEST(PresetStartup, AfterAFactoryResetTheCurrentSettingsAreNotRestored)
{
    FlashRoot root;
    const std::string current = root.path(std::string(kCurrent) + "Current.preset");
    const std::vector<uint8_t> saved = presetBytes("SAVED", "current", 0, {{levelAddress(), PyxValue(7.0f)}});
    writeBytes(current, saved);
    PresetModel model;
    model.configure();
    EXPECT_FLOAT_EQ(0.0f, model.level());
    EXPECT_EQ(0, model.wizard->loads);
    EXPECT_EQ(saved, readBytes(root.path(std::string(kCurrent) + "Current.old")));
    EXPECT_EQ(100u, presetFileCount(root));
}

TEST(PresetStartup, BothFoldersRestoreTheCurrentSettingsThroughTheCurrentFilter)
{
    FlashRoot root;
    // The presence of this folder makes the start a restore instead of a first start. It holds
    // only preset 9, which must come through untouched.
    std::filesystem::create_directories(root.path(kPresetFolder));
    const std::vector<uint8_t> keep = presetBytes("X", "Mine", 9, {});
    writeBytes(presetPath(root, 9), keep);
    // One entry for each outcome of the filter. Level, Mode, the password and a preset name are
    // restored; Meter, a sensor, and the store count are dropped even though the file holds them.
    // Name SVs start at 100 for preset 1, so 105 is the name of preset 6.
    writeBytes(root.path(std::string(kCurrent) + "Current.preset"),
               presetBytes("SAVED CHAIN", "current", 0,
                           {{levelAddress(), PyxValue(7.0f)},
                            {LocalSVAddress(1, 101, PresetModel::METER), PyxValue(5.0f)},
                            {LocalSVAddress(1, 101, PresetModel::MODE), PyxValue(4.0f)},
                            {LocalSVAddress(0, 0, PresetModel::PASSWORD), PyxValue(PyxString("pw"))},
                            {LocalSVAddress(2, 1, 105), PyxValue(PyxString("Band night"))},
                            {LocalSVAddress(2, 1, PresetStorage::SV_ID_STORE_COUNT), PyxValue(uint16_t(900))}}));
    PresetModel model;
    // Runs while the wizard loads the chain. Level must still be at its default 0 then, and only
    // reach 7 afterwards; looking at the end result alone could not show this order. The hook has
    // to be in place before configure().
    model.wizard->onLoad = [&model] { EXPECT_FLOAT_EQ(0.0f, model.level()) << "the chain comes before the values"; };
    const std::string output = configureCapturingOutput(model);
    EXPECT_NE(std::string::npos, output.find("File version 2 detected.\r\n")) << output;
    EXPECT_FLOAT_EQ(7.0f, model.level());
    EXPECT_FLOAT_EQ(4.0f, model.amp->getSvValue<float>(PresetModel::MODE));
    EXPECT_FLOAT_EQ(0.0f, model.amp->getSvValue<float>(PresetModel::METER)) << "sensors are never restored";
    EXPECT_EQ("pw", model.password());
    EXPECT_EQ("Band night", model.name(6));
    EXPECT_EQ(0, model.storeCount()) << "an SV outside the current settings is not set";
    EXPECT_EQ(1, model.wizard->loads);
    EXPECT_EQ(std::vector<PyxString>{"StoredToCurrent"}, model.wizard->copyChoices);
    // Restoring sets many SVs but must not count as a change, since the values are the ones
    // already on the flash. A recall differs: it leaves the current settings dirty.
    EXPECT_FALSE(model.store->isCurrentDirty());
    EXPECT_EQ(keep, readBytes(presetPath(root, 9)));
}

// Here the version of Current.preset decides over the whole presets folder: version 1 removes it,
// preset 9 included. Of the old file only the chain is carried over, while its level of 7 is
// dropped.
TEST(PresetStartup, OldCurrentVersionRemovesTheUserPresets)
{
    FlashRoot root;
    writeBytes(presetPath(root, 9), presetBytes("X", "Mine", 9, {}));
    const std::string current = root.path(std::string(kCurrent) + "Current.preset");
    // The last argument is the file version; calls that leave it out get the present version 2.
    writeBytes(current, presetBytes("OLD CHAIN", "current", 0, {{levelAddress(), PyxValue(7.0f)}}, 1));
    PresetModel model;
    const std::string output = configureCapturingOutput(model);
    EXPECT_NE(std::string::npos, output.find("Old file versions detected : 1. Doing factory reset\r\n")) << output;
    EXPECT_FALSE(fileExists(root.path(kPresetFolder)));
    EXPECT_FLOAT_EQ(0.0f, model.level()) << "settings of an old version are not restored";
    EXPECT_EQ("OLD CHAIN", model.wizard->getSvValue<PyxString>(PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING));
    // The file is rewritten during this same start, as version 2 with the chain and no settings.
    // The next start therefore finds a present version and does not report an old one again.
    const PresetFile upgraded = readPreset(current);
    EXPECT_EQ(2u, upgraded.version);
    EXPECT_TRUE(upgraded.scene.empty());
    EXPECT_EQ("OLD CHAIN", upgraded.configString);
    EXPECT_EQ(1, model.storeCount());

    // A second model on the same flash root plays the next start. The presets folder is gone by
    // now, so it takes the path of a first start and builds all 100 files.
    PresetModel next; // the next start rebuilds the presets
    next.configure();
    EXPECT_EQ(100u, presetFileCount(root));
}

// A read failure is not an old version: it must not lead to the factory reset of the test above.
// Both current files are broken here, so there is nothing to fall back to and the defaults apply.
TEST(PresetStartup, UnreadableCurrentSettingsAreKeptAsideAndPresetsStay)
{
    FlashRoot root;
    const std::vector<uint8_t> keep = presetBytes("X", "Mine", 9, {});
    writeBytes(presetPath(root, 9), keep);
    const std::string current = root.path(std::string(kCurrent) + "Current.preset");
    const std::string old = root.path(std::string(kCurrent) + "Current.old");
    std::vector<uint8_t> cut = presetBytes("C", "current", 0, {{levelAddress(), PyxValue(7.0f)}});
    // Losing the last two bytes leaves a file that begins correctly but ends too early, as an
    // interrupted write could.
    cut.resize(cut.size() - 2);
    writeBytes(current, cut);
    writeBytes(old, {0, 0});
    PresetModel model;
    const std::string output = configureCapturingOutput(model);
    EXPECT_EQ(std::string::npos, output.find("factory reset")) << output;
    EXPECT_EQ(keep, readBytes(presetPath(root, 9))) << "user presets are never removed for a read failure";
    // The kept copy is the full name with the suffix appended, so Current.preset and Current.old
    // each get their own and neither overwrites the other.
    EXPECT_EQ(cut, readBytes(current + PresetStorage::UNREADABLE_SUFFIX));
    EXPECT_EQ((std::vector<uint8_t>{0, 0}), readBytes(old + PresetStorage::UNREADABLE_SUFFIX));
    EXPECT_FALSE(fileExists(current));
    EXPECT_FLOAT_EQ(0.0f, model.level());
    EXPECT_EQ(0, model.wizard->loads);

    // The change makes the settings dirty and the tick saves them. This writes a new
    // Current.preset, and the copy under the suffix has to stay as it was.
    model.setLevel(3.0f);
    model.store->tick();
    EXPECT_EQ(cut, readBytes(current + PresetStorage::UNREADABLE_SUFFIX)) << "no save replaces the kept copy";
    EXPECT_TRUE(fileExists(current));
}

// The counterpart with a good Current.old: only the newer file is unreadable, so the start
// restores the level of 5 from the older one.
TEST(PresetStartup, ACutCurrentFileFallsBackToThePreviousOne)
{
    FlashRoot root;
    std::filesystem::create_directories(root.path(kPresetFolder));
    const std::string current = root.path(std::string(kCurrent) + "Current.preset");
    const std::string old = root.path(std::string(kCurrent) + "Current.old");
    const std::vector<uint8_t> previous = presetBytes("PREVIOUS", "current", 0, {{levelAddress(), PyxValue(5.0f)}});
    writeBytes(current, {0, 0, 0, 1});
    writeBytes(old, previous);
    PresetModel model;
    const std::string output = configureCapturingOutput(model);
    EXPECT_NE(std::string::npos, output.find("File version 2 detected.")) << output;
    EXPECT_FLOAT_EQ(5.0f, model.level());
    // The good file takes over the name Current.preset with its bytes unchanged, and Current.old
    // is gone. The broken file is kept under the suffix, so nothing is lost in the exchange.
    EXPECT_EQ(previous, readBytes(current));
    EXPECT_FALSE(fileExists(old));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1}), readBytes(current + PresetStorage::UNREADABLE_SUFFIX));
}

namespace {

// Serves files as well as folders. lstat() reports on the path itself and does not follow a
// symbolic link. The mask 07777 drops the file type and keeps the permission bits; the value for a
// failure, octal 01000000, lies above that mask and so can never equal an expected mode.
unsigned folderMode(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 07777) : 01000000u;
}

} // namespace

// Under a umask that takes nothing away, and with every folder left open to
// all, a start closes each folder on the way from the flash root to the
// current settings (which hold the password) and to the presets, and nothing
// above the root.
TEST(PresetStartup, AStartClosesEveryFolderFromTheFlashRootDown)
{
    FlashRoot root;
    // With an empty umask, folders and files get exactly the mode the code asks for, so a mode
    // left too open cannot be hidden by the mask of the test run. The umask belongs to the whole
    // process, hence the old one is put back at the end.
    const mode_t mask = ::umask(0);
    // Both passes use the same flash root: the first finds almost nothing laid out, the second
    // finds everything the first start made, opened up again to 0777.
    for (const bool laidBefore : {false, true}) {
        SCOPED_TRACE(laidBefore ? "a start on folders left open" : "a first start");
        const std::string above = std::filesystem::path(root.root).parent_path().string();
        // Taken before the start, because the folder above belongs to the system and its mode
        // differs between machines; the check can only ask that it stays the same.
        const unsigned aboveMode = folderMode(above);
        const std::vector<std::string> way = {"", "/usr", "/usr/currentpreset", "/pelkoftp", "/pelkoftp/presets"};
        for (const std::string& folder : way) {
            // In the first pass most of these folders do not exist yet, and chmod() on them would
            // fail the assertion.
            if (fileExists(root.path(folder))) {
                ASSERT_EQ(0, ::chmod(root.path(folder).c_str(), 0777)) << folder;
            }
        }
        PresetModel model;
        model.configure();
        model.store->stopAutosave();
        EXPECT_EQ(0755u, folderMode(root.root));
        EXPECT_EQ(0755u, folderMode(root.path("/usr")));
        EXPECT_EQ(0700u, folderMode(root.path("/usr/currentpreset")));
        EXPECT_EQ(0755u, folderMode(root.path("/pelkoftp")));
        EXPECT_EQ(0755u, folderMode(root.path("/pelkoftp/presets")));
        EXPECT_EQ(0600u, folderMode(root.path("/usr/currentpreset/Current.preset")));
        EXPECT_EQ(0644u, folderMode(presetPath(root, 1)));
        EXPECT_EQ(aboveMode, folderMode(above)) << "above the flash root";
    }
    ::umask(mask);
}

// --- Store, recall, rename, reload -----------------------------------------------------

class PresetOperations : public testing::Test {
protected:
    // Each test gets its own flash root and a model fresh from a first start. The chain is set
    // before configure(), so the presets are stored with "CHAIN A" and preset 1 can be recalled.
    // With the autosave stopped, the current settings are saved only when a test calls tick(),
    // which keeps the dirty flag and the store count predictable.
    void SetUp() override
    {
        model.wizard->setSvValue<PyxString>(PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING, "CHAIN A", Admin);
        model.configure();
        model.store->stopAutosave();
    }

    // Declared before the model, so it is built first and destroyed last: the folders are still
    // there while the model shuts down.
    FlashRoot root;
    PresetModel model;
};

TEST_F(PresetOperations, StoreThenRecallBringsTheSettingsBack)
{
    model.setLevel(3.0f);
    EXPECT_EQ(1, model.changed());
    model.setName(5, "Concert");
    model.write(PresetStorage::SV_ID_STORE, 5);
    EXPECT_EQ(0, model.changed());
    EXPECT_EQ(5, model.word(PresetStorage::SV_ID_CURRENT));
    const PresetFile stored = readPreset(presetPath(root, 5));
    EXPECT_EQ("Concert", stored.scene.getName());
    EXPECT_EQ("CHAIN A", stored.configString);
    EXPECT_EQ(1u, stored.scene.size()) << "only the preset SV, no sensor, no current-only SV";

    // Level, name and chain are all moved away from what preset 5 holds, so each check after the
    // recall can only pass if the file supplied the value.
    model.setLevel(9.0f);
    model.setName(5, "Renamed meanwhile");
    model.wizard->setSvValue<PyxString>(PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING, "CHAIN B", Admin);
    // The start has already loaded a chain for preset 1, so the test counts from here instead of
    // from zero. The copy choices are cleared for the same reason.
    const int loads = model.wizard->loads;
    model.wizard->copyChoices.clear();
    model.write(PresetStorage::SV_ID_RECALL, 5);
    EXPECT_FLOAT_EQ(3.0f, model.level());
    EXPECT_EQ(loads + 1, model.wizard->loads);
    EXPECT_EQ("CHAIN A", model.wizard->getSvValue<PyxString>(PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING));
    EXPECT_EQ(std::vector<PyxString>{"StoredToCurrent"}, model.wizard->copyChoices);
    EXPECT_EQ("Concert", model.name(5));
    EXPECT_EQ(0, model.changed()) << "a recall never raises Changed";
    // The live settings now differ from those last saved as current, so the next tick has to save
    // them although Changed is 0.
    EXPECT_TRUE(model.store->isCurrentDirty());
}

// The second write gives the Store SV the value 4 it already holds. A store that reacted only to a
// changed value would do nothing, so it has to act on every write. Removing the file in between
// proves that the one read back comes from the second write.
TEST_F(PresetOperations, StoringTheSameNumberTwiceWritesTwice)
{
    model.write(PresetStorage::SV_ID_STORE, 4);
    model.setLevel(8.0f);
    std::filesystem::remove(presetPath(root, 4));
    model.write(PresetStorage::SV_ID_STORE, 4);
    EXPECT_FLOAT_EQ(8.0f, readPreset(presetPath(root, 4)).scene.at(levelAddress()).get<float>());
}

TEST_F(PresetOperations, NumbersWithoutANameAreRefusedAndWriteNothing)
{
    // Makes 2 the current preset, so a refused number that still got through would be seen in
    // Current.
    model.write(PresetStorage::SV_ID_STORE, 2);
    for (uint16_t n : {0, 101}) {
        EXPECT_THROW(model.write(PresetStorage::SV_ID_STORE, n), OV2Exception) << n;
        EXPECT_FALSE(fileExists(presetPath(root, n))) << n;
        EXPECT_EQ(2, model.word(PresetStorage::SV_ID_CURRENT));
    }
}

TEST_F(PresetOperations, NumbersPastTheLastPresetAreRefusedBeforeTheRangeClampsThem)
{
    // Preset 100 differs from what is current in level, name and file, so an
    // operation clamped onto it would show.
    model.setLevel(7.0f);
    // Preset 100 is stored with level 7, then 3 becomes current and the level goes to 4. Clamping
    // 101 to 100 would show for each operation: Store would put level 4 into the file, Recall
    // would bring back 7, Reload would replace "Edited" by the stored name, and Rename would write
    // "Edited" into the file.
    model.write(PresetStorage::SV_ID_STORE, 100);
    model.write(PresetStorage::SV_ID_STORE, 3);
    model.setLevel(4.0f);
    model.setName(100, "Edited");
    const std::vector<uint8_t> preset100 = readBytes(presetPath(root, 100));
    const int loads = model.wizard->loads;

    struct Case {
        uint16_t sv;
        const char* name;
    };
    for (const Case c : {Case{PresetStorage::SV_ID_STORE, "Store"}, Case{PresetStorage::SV_ID_RECALL, "Recall"},
                         Case{PresetStorage::SV_ID_RELOAD, "Reload"}, Case{PresetStorage::SV_ID_RENAME, "Rename"}}) {
        // The first number past the end and the largest a uint16_t can hold.
        for (uint16_t n : {101, 65535}) {
            EXPECT_THROW(model.write(c.sv, n), OV2Exception) << c.name << " " << n;
            // As a console writes it: text read by the SV's law.
            EXPECT_THROW(model.store->findSV(c.sv, Admin)->setValueFromString(std::to_string(n), Admin, true),
                         OV2Exception)
                << c.name << " " << n;
            EXPECT_EQ(preset100, readBytes(presetPath(root, 100))) << c.name << " " << n;
            EXPECT_FALSE(fileExists(presetPath(root, n))) << c.name << " " << n;
            EXPECT_FLOAT_EQ(4.0f, model.level()) << c.name << " " << n;
            EXPECT_EQ("Edited", model.name(100)) << c.name << " " << n;
            EXPECT_EQ(loads, model.wizard->loads) << c.name << " " << n;
            EXPECT_EQ(3, model.word(PresetStorage::SV_ID_CURRENT)) << c.name << " " << n;
            EXPECT_EQ(1, model.changed()) << c.name << " " << n;
        }
    }
    // The last preset itself is still in range.
    model.write(PresetStorage::SV_ID_RECALL, 100);
    EXPECT_FLOAT_EQ(7.0f, model.level());
}

// All the entries name SVs that exist on watched devices, but only the level is a preset setting.
// The others are passed over without an exception, in contrast to entries the recall cannot place,
// which it reports.
TEST_F(PresetOperations, RecallAppliesOnlyPresetSettingsOfTheWatchedDevices)
{
    model.setLevel(1.0f);
    writeBytes(presetPath(root, 8),
               presetBytes("CHAIN P", "Crafted", 8,
                           {{levelAddress(), PyxValue(2.0f)},
                            {LocalSVAddress(0, 0, PresetModel::PASSWORD), PyxValue(PyxString("stolen"))},
                            {LocalSVAddress(1, 101, PresetModel::METER), PyxValue(5.0f)},
                            {LocalSVAddress(1, 101, PresetModel::MODE), PyxValue(5.0f)},
                            {LocalSVAddress(2, 1, 100), PyxValue(PyxString("Renamed"))}}));
    model.write(PresetStorage::SV_ID_RECALL, 8);
    EXPECT_FLOAT_EQ(2.0f, model.level());
    EXPECT_EQ("secret", model.password()) << "a preset never sets the password";
    EXPECT_FLOAT_EQ(0.0f, model.amp->getSvValue<float>(PresetModel::METER));
    EXPECT_FLOAT_EQ(0.0f, model.amp->getSvValue<float>(PresetModel::MODE));
    EXPECT_EQ("Preset 1", model.name(1));
    EXPECT_EQ(8, model.word(PresetStorage::SV_ID_CURRENT));
}

TEST_F(PresetOperations, RecallSetsNothingOutsideTheWatchedDevices)
{
    constexpr uint16_t VOLUME = 1;
    // Added after configure() has run. Volume carries both flags, so the flags cannot be what
    // keeps it out; only its device is. The entry is reported as an exception, yet the level in
    // the same file has been applied by then.
    VD* other = model.addVD(3, "Other", [this](PyxObject& o) {
        model.definitions.add<float>(o, VOLUME, "Volume", IN_PRESET | IN_CURRENT, -100.0f, 100.0f, 0.0f);
    });
    writeBytes(presetPath(root, 8),
               presetBytes("CHAIN P", "Crafted", 8,
                           {{levelAddress(), PyxValue(2.0f)}, {LocalSVAddress(3, 0, VOLUME), PyxValue(9.0f)}}));
    EXPECT_THROW(model.write(PresetStorage::SV_ID_RECALL, 8), OV2Exception);
    EXPECT_FLOAT_EQ(2.0f, model.level());
    EXPECT_FLOAT_EQ(0.0f, other->getSvValue<float>(VOLUME));
}

// Calls the store's callback directly, so it is the store's own filter that is tested and not
// whether a sensor change reaches it. The level keeps its value too: the report alone is enough to
// mark it.
TEST_F(PresetOperations, ASensorChangeReportedToTheStoreMarksNothing)
{
    model.write(PresetStorage::SV_ID_STORE, 2);
    // Saves the current settings and so clears the dirty flag; otherwise the checks below could
    // not tell who raised it.
    model.store->tick();
    ASSERT_FALSE(model.store->isCurrentDirty());
    // Meter is a sensor flagged for presets and the current settings alike.
    model.store->callback(*model.amp, *model.amp->findSV(PresetModel::METER, Admin), true, Admin);
    EXPECT_EQ(0, model.changed());
    EXPECT_FALSE(model.store->isChangeReported());
    EXPECT_FALSE(model.store->isCurrentDirty());
    model.store->callback(*model.amp, *model.amp->findSV(PresetModel::LEVEL, Admin), true, Admin);
    EXPECT_EQ(1, model.changed());
    EXPECT_TRUE(model.store->isCurrentDirty());
}

// Object 999 on device 1 and device 7 are not in the model. The error comes only after the level
// has been set and preset 8 has become current, so an exception from a recall does not mean that
// nothing happened.
TEST_F(PresetOperations, RecallReportsSettingsItCannotPlaceAfterApplyingTheRest)
{
    writeBytes(presetPath(root, 8), presetBytes("CHAIN P", "Foreign", 8,
                                                {{levelAddress(), PyxValue(2.0f)},
                                                 {LocalSVAddress(1, 999, 1), PyxValue(1.0f)},
                                                 {LocalSVAddress(7, 1, 1), PyxValue(1.0f)}}));
    EXPECT_THROW(model.write(PresetStorage::SV_ID_RECALL, 8), OV2Exception);
    EXPECT_FLOAT_EQ(2.0f, model.level());
    EXPECT_EQ(8, model.word(PresetStorage::SV_ID_CURRENT));
    // The recall suspends the change tracking and then leaves by an exception. Were the tracking
    // not resumed on that way out, this change would go unnoticed.
    model.setLevel(4.0f);
    EXPECT_EQ(1, model.changed()) << "tracking is back on after the report";
}

TEST_F(PresetOperations, ABrokenPresetFileChangesNothingAndIsReported)
{
    model.write(PresetStorage::SV_ID_STORE, 2);
    model.setLevel(5.0f);
    std::vector<uint8_t> bytes = presetBytes("CHAIN P", "Cut", 7, {{levelAddress(), PyxValue(2.0f)}});
    // Only the last byte is missing, so the recall has to read the file to its end before it
    // applies anything. Otherwise the level would be 2 or the chain loaded by the time the error
    // shows.
    bytes.pop_back();
    writeBytes(presetPath(root, 7), bytes);
    const int loads = model.wizard->loads;
    EXPECT_THROW(model.write(PresetStorage::SV_ID_RECALL, 7), OV2Exception);
    EXPECT_FLOAT_EQ(5.0f, model.level());
    EXPECT_EQ(loads, model.wizard->loads) << "the chain is not rebuilt from a broken file";
    EXPECT_EQ(2, model.word(PresetStorage::SV_ID_CURRENT));
    EXPECT_EQ(1, model.changed());
    model.setLevel(6.0f);
    EXPECT_EQ(1, model.changed());
}

TEST_F(PresetOperations, RecallOfAMissingFileOrEmptyChainIsAnErrorAndChangesNothing)
{
    model.write(PresetStorage::SV_ID_STORE, 2);
    model.setLevel(5.0f);
    std::filesystem::remove(presetPath(root, 7));
    writeBytes(presetPath(root, 8), presetBytes("", "No chain", 8, {{levelAddress(), PyxValue(2.0f)}}));
    // A missing file (7) is answered with an error; so is a file without a
    // chain, with settings (8) or as a rename of a preset without a file
    // makes one (9): it recalls nothing.
    std::filesystem::remove(presetPath(root, 9));
    model.write(PresetStorage::SV_ID_RENAME, 9);
    // Without this file, case 9 would merely repeat the missing file of case 7.
    ASSERT_TRUE(fileExists(presetPath(root, 9)));
    for (const uint16_t n : {7, 8, 9}) {
        const int loads = model.wizard->loads;
        EXPECT_THROW(model.write(PresetStorage::SV_ID_RECALL, n), OV2Exception) << n;
        EXPECT_EQ(loads, model.wizard->loads) << n;
        EXPECT_FLOAT_EQ(5.0f, model.level()) << n;
        EXPECT_EQ(2, model.word(PresetStorage::SV_ID_CURRENT)) << n;
        EXPECT_EQ(1, model.changed()) << n;
    }
}

// Zero is no preset but a valid recall: it needs no file and does not throw, while Store refuses
// it. Only preset settings go back to their defaults, so Mode keeps its 5. Current stays at 2, and
// Changed goes up because the level no longer matches that preset.
TEST_F(PresetOperations, RecallZeroReturnsPresetSettingsToTheirDefaults)
{
    model.write(PresetStorage::SV_ID_STORE, 2);
    model.setLevel(5.0f);
    model.amp->setSvValue<float>(PresetModel::MODE, 5.0f, Admin);
    model.write(PresetStorage::SV_ID_STORE, 2); // Changed back to 0
    model.write(PresetStorage::SV_ID_RECALL, 0);
    EXPECT_FLOAT_EQ(0.0f, model.level());
    EXPECT_FLOAT_EQ(5.0f, model.amp->getSvValue<float>(PresetModel::MODE));
    EXPECT_EQ(2, model.word(PresetStorage::SV_ID_CURRENT));
    EXPECT_EQ(1, model.changed()) << "the change tracking saw the preset SV change";
}

// Counts the writes of Changed.
class ChangedWrites : public ObjectCallback {
public:
    // The callback hears of other SVs of the store as well, so it picks out Changed by its id.
    void onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress&) override
    {
        count += sv.getId() == PresetStorage::SV_ID_CHANGED ? 1 : 0;
    }
    int count = 0;
};

TEST_F(PresetOperations, ChangedIsWrittenOncePerCycleAndNotForSensorsOrCurrentOnlySVs)
{
    model.write(PresetStorage::SV_ID_STORE, 2);
    ChangedWrites writes;
    // Added after the store, so that its reset of Changed to 0 is not counted.
    model.store->addCallback(&writes);
    model.amp->setSvValue<float>(PresetModel::METER, 3.0f, Admin);
    model.amp->setSvValue<float>(PresetModel::MODE, 3.0f, Admin);
    EXPECT_EQ(0, model.changed());
    model.setLevel(1.0f);
    model.setLevel(2.0f);
    model.setLevel(3.0f);
    EXPECT_EQ(1, model.changed());
    EXPECT_EQ(1, writes.count);
    model.setLevel(3.0f);
    EXPECT_EQ(1, writes.count) << "an unchanged value is no change";
    // The counter is a local object and dies before the fixture's model, which must not be left
    // with a pointer to it.
    model.store->removeCallback(&writes);
}

// What the DSP gives back of a recall, written as a refill, finishes the
// recall: it raises no Changed, and the next change does.
TEST_F(PresetOperations, ARefillAfterARecallIsNoChangeButTheNextChangeIs)
{
    model.write(PresetStorage::SV_ID_STORE, 2);
    {
        // Marks the writes as a refill for as long as it lives. The inner braces end it before the
        // next setLevel(), which has to count as a change again.
        RecallRefill refill;
        model.setLevel(4.0f);
    }
    EXPECT_EQ(0, model.changed());
    model.setLevel(5.0f);
    EXPECT_EQ(1, model.changed());
}

TEST_F(PresetOperations, DirtinessFollowsCurrentSVsAndTheLoadedChainOnly)
{
    // Starts from saved settings, so that a dirty flag further down can come only from the write
    // just before it.
    model.store->tick();
    ASSERT_FALSE(model.store->isCurrentDirty());
    model.amp->setSvValue<float>(PresetModel::METER, 3.0f, Admin);
    EXPECT_FALSE(model.store->isCurrentDirty()) << "a sensor";
    model.wizard->setSvValue<PyxString>(PresetStorage::WIZARD_SV_COPY_CHOICES, "x", Admin);
    EXPECT_FALSE(model.store->isCurrentDirty()) << "a wizard SV without flags";
    model.wizard->setSvValue<PyxString>(PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING, "NEW", Admin);
    EXPECT_TRUE(model.store->isCurrentDirty()) << "a new chain, whatever its flags";
    model.store->tick();
    model.amp->setSvValue<float>(PresetModel::MODE, 3.0f, Admin);
    EXPECT_TRUE(model.store->isCurrentDirty());
}

TEST_F(PresetOperations, RenameWritesTheNameAndKeepsTheSettings)
{
    // A version 1 file on purpose: a rename brings it to version 2 and keeps the level, whereas a
    // reload of such a file drops the settings.
    writeBytes(presetPath(root, 4), presetBytes("CHAIN P", "Old name", 4, {{levelAddress(), PyxValue(2.0f)}}, 1));
    model.setName(4, "New name");
    model.write(PresetStorage::SV_ID_RENAME, 4);
    const PresetFile renamed = readPreset(presetPath(root, 4));
    EXPECT_EQ("New name", renamed.scene.getName());
    EXPECT_EQ(2u, renamed.version) << "written back in the present version, settings untouched";
    EXPECT_FLOAT_EQ(2.0f, renamed.scene.at(levelAddress()).get<float>());
    EXPECT_EQ("CHAIN P", renamed.configString);

    // With no file to rename, one is made that holds only the name. It has no chain, so it cannot
    // be recalled until something is stored there.
    std::filesystem::remove(presetPath(root, 6));
    model.write(PresetStorage::SV_ID_RENAME, 6);
    const PresetFile fresh = readPreset(presetPath(root, 6));
    EXPECT_TRUE(fresh.configString.empty());
    EXPECT_TRUE(fresh.scene.empty());
    EXPECT_EQ("Preset 6", fresh.scene.getName());

    // Zero is ignored quietly, without an exception or a file; 101, in contrast, is refused with
    // an error.
    model.write(PresetStorage::SV_ID_RENAME, 0);
    EXPECT_FALSE(fileExists(presetPath(root, 0)));
}

// The rename has to read the old file to keep its settings. When that fails it must stop before
// writing, or the user's preset would be replaced by an empty one.
TEST_F(PresetOperations, RenameOfAnUnreadablePresetIsReportedAndKeepsTheFile)
{
    const std::vector<uint8_t> broken = {0, 0, 0, 1, 0};
    writeBytes(presetPath(root, 4), broken);
    EXPECT_THROW(model.write(PresetStorage::SV_ID_RENAME, 4), OV2Exception);
    EXPECT_EQ(broken, readBytes(presetPath(root, 4)));
}

// Three cases in turn: an old file is rewritten as version 2 with its chain but without settings,
// a present one only hands over its name, and a missing one is an error that leaves the name
// alone.
TEST_F(PresetOperations, ReloadUpgradesAnOldFileAndTakesItsName)
{
    writeBytes(presetPath(root, 4), presetBytes("CHAIN P", "Old", 4, {{levelAddress(), PyxValue(2.0f)}}, 1));
    model.write(PresetStorage::SV_ID_RELOAD, 4);
    const PresetFile reloaded = readPreset(presetPath(root, 4));
    EXPECT_EQ(2u, reloaded.version);
    EXPECT_TRUE(reloaded.scene.empty());
    EXPECT_EQ("CHAIN P", reloaded.configString);
    EXPECT_EQ("Old", model.name(4));

    const std::vector<uint8_t> present = presetBytes("CHAIN Q", "Present", 5, {{levelAddress(), PyxValue(2.0f)}});
    writeBytes(presetPath(root, 5), present);
    // Equal bytes could also come from writing the same content again; the unchanged time shows
    // that the file was not written at all.
    const auto before = std::filesystem::last_write_time(presetPath(root, 5));
    model.write(PresetStorage::SV_ID_RELOAD, 5);
    EXPECT_EQ(present, readBytes(presetPath(root, 5)));
    EXPECT_EQ(before, std::filesystem::last_write_time(presetPath(root, 5)));
    EXPECT_EQ("Present", model.name(5));

    std::filesystem::remove(presetPath(root, 6));
    EXPECT_THROW(model.write(PresetStorage::SV_ID_RELOAD, 6), OV2Exception);
    EXPECT_EQ("Preset 6", model.name(6));
}

TEST_F(PresetOperations, BypassReachesTheStoresDeviceAbstraction)
{
    model.store->setSvValue<uint8_t>(PresetStorage::SV_ID_BYPASS, 1, Admin);
    EXPECT_DOUBLE_EQ(1.0, model.bypassDA->getParameterAsDouble(PresetStorage::BYPASS_PARAMETER_ID, {0, 0}));
    EXPECT_EQ(1, model.bypassDA->updates);
    // Fetched before the erase, since the map is the way to the parameter. From here on the test
    // owns it and frees it at the end, when the map no longer refers to it.
    std::unique_ptr<DAParameterBase> removed(model.bypassDA->getParameterBase(PresetStorage::BYPASS_PARAMETER_ID));
    model.bypassDA->getParameterMap().erase(PresetStorage::BYPASS_PARAMETER_ID);
    // With the parameter gone, the failure must reach whoever sets Bypass and not be swallowed by
    // the store.
    EXPECT_THROW(model.store->setSvValue<uint8_t>(PresetStorage::SV_ID_BYPASS, 0, Admin), BadDAParameterException);
}

TEST_F(PresetOperations, EnableSwitchesTheAutosave)
{
    model.store->findSV(PresetStorage::SV_ID_ENABLE, Admin)->setValueFromString("Disabled", Admin, true);
    EXPECT_FALSE(model.store->isCurrentStoreEnabled());
    // Taken after disabling, so that the saves counted below are those the test causes itself.
    const uint16_t count = model.storeCount();
    model.setLevel(11.0f);
    model.store->tick();
    EXPECT_EQ(count, model.storeCount());
    model.store->tick(); // clears nothing while disabled
    model.store->findSV(PresetStorage::SV_ID_ENABLE, Admin)->setValueFromString("Enabled", Admin, true);
    EXPECT_TRUE(model.store->isCurrentStoreEnabled());
    model.store->tick();
    // The level change made while the autosave was off is not lost: the first tick after enabling
    // saves it.
    EXPECT_EQ(count + 1, model.storeCount());
    model.store->findSV(PresetStorage::SV_ID_ENABLE, Admin)->setValueFromString("Enabled", Admin, true);
    model.store->tick();
    EXPECT_EQ(count + 2, model.storeCount()) << "enabling saves at the next tick even without a change";
}

TEST_F(PresetOperations, RestorePresetsReloadsAsManyAsTheCountAttributeSays)
{
    // Four old files against a count of three: number 4 is the first one past it and must keep
    // both its version and its default name.
    for (uint16_t n : {1, 2, 3, 4})
        writeBytes(presetPath(root, n), presetBytes("C", "Old " + std::to_string(n), n, {}, 1));
    model.store->restorePresets();
    for (uint16_t n : {1, 2, 3}) {
        EXPECT_EQ("Old " + std::to_string(n), model.name(n));
        EXPECT_EQ(2u, readPreset(presetPath(root, n)).version);
    }
    EXPECT_EQ(1u, readPreset(presetPath(root, 4)).version) << "past the count";
    EXPECT_EQ("Preset 4", model.name(4));
}

// A plain file in place of a folder makes creating the presets folder fail whatever rights the
// test runs with. The current settings lie under /usr, on another branch, and must still be saved.
TEST(PresetStartup, AFileSystemFailureIsReportedAndStartUpGoesOn)
{
    FlashRoot root;
    writeBytes(root.path("/pelkoftp"), {'x'}); // a file where the presets' parent folder belongs
    PresetModel model;
    testing::internal::CaptureStderr();
    model.configure();
    const std::string errors = testing::internal::GetCapturedStderr();
    // Only asks that something was reported, not for its wording.
    EXPECT_FALSE(errors.empty());
    EXPECT_FALSE(fileExists(presetPath(root, 1)));
    EXPECT_TRUE(fileExists(root.path(std::string(kCurrent) + "Current.preset")));
    model.setLevel(2.0f);
    EXPECT_EQ(1, model.changed()) << "the change tracking is installed all the same";
    EXPECT_TRUE(model.store->isCurrentDirty());
}
