// The preset file layout, the names list, the version upgrader and the durable
// write under every failing step.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "presets/PresetNames.h"
#include "presets/PresetVersioner.h"
#include "streams/PyxMemoryPropertyStream.h"

using namespace presets_test;

namespace {

// Names the VD 2 entry first, although the file holds the VD 1 entry first. The golden bytes
// therefore also pin that entries are written in address order, not in the order they are listed
// here.
std::vector<uint8_t> twoEntryFile()
{
    return presetBytes("CFG", "Live", 3,
                       {{LocalSVAddress(2, 1, 100), PyxValue(PyxString("ab"))}, {levelAddress(), PyxValue(1.5f)}});
}

} // namespace

// Pins the layout byte by byte, because a round trip alone would still pass if writer and reader
// changed together. Numbers are big-endian and strings carry a four-byte length. The offsets
// follow from this table: the properties fill bytes 0 to 31, the configuration string starts at
// 32, the scene name at 39, the entry count at 49, and the whole file is 79 bytes.
TEST(PresetFileFormat, TwoEntryFileHasTheGoldenBytes)
{
    const std::vector<uint8_t> expected = {
        0, 0,   0, 1,  0,   0,   0,   3,                                // properties follow, three of them
        0, 0,   0, 0,  0,   0,   0,   9,                                // stream format version 9
        0, 0,   0, 1,  0,   0,   0,   2,                                // string encoding 2
        0, 0,   0, 10, 0,   0,   0,   2,                                // preset version 2
        0, 0,   0, 3,  'C', 'F', 'G',                                   // configuration string
        0, 0,   0, 4,  'L', 'i', 'v', 'e', 0,    3,                     // scene name and number
        0, 0,   0, 2,                                                   // entry count
        0, 1,   1, 0,  0,   0,   101, 6,   0x3F, 0xC0, 0, 0,            // SV 1 of VD 1 object 101: Float32 1.5
        0, 100, 2, 0,  0,   0,   1,   9,   0,    0,    0, 2, 'a', 'b'}; // SV 100 of VD 2 object 1: String "ab"
    EXPECT_EQ(expected, twoEntryFile());
}

TEST(PresetFileFormat, ReadGivesBackWhatWasWritten)
{
    FlashRoot root;
    const std::string path = root.path("/file.preset");
    writeBytes(path, twoEntryFile());
    PresetFile file;
    file.read(path);
    EXPECT_EQ("CFG", file.configString);
    EXPECT_EQ("Live", file.scene.getName());
    EXPECT_EQ(3, file.scene.getNumber());
    EXPECT_EQ(2u, file.version);
    ASSERT_EQ(2u, file.scene.size());
    EXPECT_FLOAT_EQ(1.5f, file.scene.at(levelAddress()).get<float>());
    EXPECT_EQ("ab", file.scene.at(LocalSVAddress(2, 1, 100)).get<PyxString>());
}

// A read has to be all or nothing: the file is parsed to its end before the target changes,
// otherwise a damaged preset would leave a mix of old and new settings.
TEST(PresetFileFormat, DamagedFilesAreRefusedWholeAndLeaveTheContent)
{
    FlashRoot root;
    const std::string path = root.path("/file.preset");
    const std::vector<uint8_t> good = twoEntryFile();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    // Tries each proper prefix, from the empty file to 78 of the 79 bytes. A cut at 65 ends
    // exactly behind the first entry and must still be refused, because the count promises two.
    for (size_t length = 0; length < good.size(); ++length)
        cases.emplace_back("cut at " + std::to_string(length),
                           std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
    std::vector<uint8_t> hugeString = good;
    // Only the top byte of the length changes, so the value stays positive even when taken as a
    // signed 32-bit number.
    hugeString[32] = 0x7F; // configuration string length 0x7F000003
    cases.emplace_back("string longer than the file", hugeString);
    std::vector<uint8_t> hugeCount = good;
    // With the top bit set this count is negative when taken as signed, so a check that compares
    // signed values would let it through.
    hugeCount[49] = 0xFF; // entry count 0xFF000002
    cases.emplace_back("count beyond the file", hugeCount);
    std::vector<uint8_t> newFormat = good;
    newFormat[15] = 10; // stream format version 10
    cases.emplace_back("stream format 10", newFormat);

    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        writeBytes(path, bytes);
        PresetFile file;
        // Markers that no case file contains, set on a fresh target each time, so that even a
        // partial assignment by the failing read shows up below.
        file.configString = "before";
        file.scene[levelAddress()] = PyxValue(7.0f);
        EXPECT_THROW(file.read(path), OV2Exception);
        EXPECT_EQ("before", file.configString);
        ASSERT_EQ(1u, file.scene.size());
        EXPECT_FLOAT_EQ(7.0f, file.scene.at(levelAddress()).get<float>());
    }
}

TEST(PresetFileFormat, MissingPresetVersionReadsAsNotSet)
{
    FlashRoot root;
    const std::string path = root.path("/file.preset");
    // Builds the file by hand in the order the reader expects: properties, configuration string,
    // scene. The property list names only the string encoding, so there is no preset version to
    // find.
    PyxMemoryPropertyStream stream({{PROPERTY_TYPE_ID, STRING_ENCODING_UTF8_BYTEWISE}}, 64);
    stream.writePyxString(PyxString("C"));
    Scene("x", 1).serialize(stream);
    writeBytes(path, std::vector<uint8_t>(stream.data(), stream.data() + stream.getSize()));
    PresetFile file;
    file.read(path);
    // The not-set value differs from the present version 2, so the upgrader handles such a file
    // like any other foreign version and drops its settings.
    EXPECT_EQ(0xFFFFFFFFu, file.version);
}

// Empty pieces between semicolons vanish and do not take up a position, so "A;;B;" gives B
// position 2, not 3. Only the line feed ends the line: a carriage return before it stays part of
// the last name, as do spaces around a name. An empty first line gives no names, whatever follows
// it.
TEST(PresetNamesList, FirstLineSplitAtSemicolonsWithoutTrimming)
{
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"A;;B;", {"A", "B"}},
        {";Speech;Music", {"Speech", "Music"}},
        {"", {}},
        {";;;", {}},
        {" Live Band ;DJ\r\nSecond;Line", {" Live Band ", "DJ\r"}},
        {"Only", {"Only"}},
        {"\nA;B", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.names, PresetNames(c.text).names());
    }
}

// Positions count from 1. With two names, position 25 falls back to position 2. An empty list has
// no last name to repeat and gives an empty string.
TEST(PresetNamesList, PositionsPastTheLastNameRepeatIt)
{
    const PresetNames two("A;;B;");
    EXPECT_EQ("A", two.nameAt(1));
    EXPECT_EQ("B", two.nameAt(2));
    EXPECT_EQ("B", two.nameAt(25));
    EXPECT_EQ("", PresetNames("").nameAt(1));
}

TEST(PresetNamesList, LoadReadsTheFileAndTellsAMissingOne)
{
    FlashRoot root;
    // Starts with a name of its own, so the last check also proves that a successful load replaces
    // the list instead of adding to it.
    PresetNames names("x");
    EXPECT_FALSE(PresetNames::load(root.path("/none.txt"), names));
    writeBytes(root.path("/names.txt"), {'P', ';', 'Q', '\n', 'R'});
    ASSERT_TRUE(PresetNames::load(root.path("/names.txt"), names));
    EXPECT_EQ((std::vector<std::string>{"P", "Q"}), names.names());
}

TEST(PresetNamesList, OnlyTheFirst64KiBOfTheFileAreRead)
{
    FlashRoot root;
    // The limit counts from the start of the file, not per name. "A;" uses two bytes of it, so the
    // long name loses its last two characters and ";B" is never seen. With a limit of 65536 bytes,
    // 65534 of the x characters remain.
    const std::string longName(PresetNames::MAX_LINE_BYTES, 'x');
    const std::string text = "A;" + longName + ";B";
    writeBytes(root.path("/names.txt"), std::vector<uint8_t>(text.begin(), text.end()));
    PresetNames names("");
    ASSERT_TRUE(PresetNames::load(root.path("/names.txt"), names));
    EXPECT_EQ((std::vector<std::string>{"A", longName.substr(0, PresetNames::MAX_LINE_BYTES - 2)}), names.names());
}

// The result tells whether the scene was changed. For a foreign version the upgrader empties the
// settings and returns true, but keeps the scene's name and number, so the preset stays
// identifiable.
TEST(PresetVersioning, OnlyThePresentVersionKeepsItsSettings)
{
    // Covers older versions, a newer one and the not-set value. Being newer than 2 does not save
    // the settings either.
    for (const uint32_t version : {0u, 1u, 3u, 0xFFFFFFFFu}) {
        Scene scene("Name", 4);
        scene[levelAddress()] = PyxValue(1.0f);
        EXPECT_TRUE(PelkoVersioner().upVersion(version, scene)) << version;
        EXPECT_TRUE(scene.empty());
        EXPECT_EQ("Name", scene.getName());
        EXPECT_EQ(4, scene.getNumber());
    }
    Scene current("Name", 4);
    current[levelAddress()] = PyxValue(1.0f);
    EXPECT_FALSE(PelkoVersioner().upVersion(2, current));
    EXPECT_EQ(1u, current.size());
    // The base versioner changes nothing, even for version 1, which the derived one would clear.
    // The scene still holds its entry from the check above, so a count of 1 is meaningful.
    EXPECT_FALSE(PresetVersioner().upVersion(1, current));
    EXPECT_EQ(1u, current.size());
}

// File operations that fail one chosen step (the n-th rename for renames).
class FailingOperations : public Platform::FileOperations {
public:
    // The step is one of "open", "write", "sync", "close" or "rename". The number matters for
    // renames only; with the other steps each matching call fails.
    explicit FailingOperations(std::string step, int renameToFail = 1)
        : m_step(std::move(step)), m_renameToFail(renameToFail)
    {
    }
    int createTemporary(std::string& pathTemplate, unsigned mode) override
    {
        // Fails before the real call, so no temporary file comes into being and there is no
        // descriptor to close.
        return failing("open") ? -1 : FileOperations::createTemporary(pathTemplate, mode);
    }
    bool writeAll(int fd, const void* data, std::size_t size) override
    {
        // The first half is really written before the failure, as on a full disk: of 5000 bytes,
        // 2500 are in the temporary file when the error is reported. A single byte is not split,
        // since its half would be empty.
        if (size > 1)
            FileOperations::writeAll(fd, data, size / 2); // a part arrives
        return !failing("write") &&
               FileOperations::writeAll(fd, static_cast<const char*>(data) + size / 2, size - size / 2);
    }
    bool sync(int fd) override { return !failing("sync") && FileOperations::sync(fd); }
    bool close(int fd) override
    {
        // The descriptor is really closed first, so a simulated failure does not leak it. The
        // order also keeps the simulated errno from being overwritten by the real close.
        const bool closed = FileOperations::close(fd);
        return !failing("close") && closed;
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        // Counts successful renames too and is never reset, so a test needs a new object for each
        // replacement it wants to fail at a given rename. Later renames work again, which lets a
        // rollback succeed.
        ++m_renames;
        if (m_step == "rename" && m_renames == m_renameToFail) {
            errno = EIO;
            return false;
        }
        return FileOperations::rename(from, to);
    }

private:
    // Sets errno as the real system call would, since callers may build their message from it: no
    // space left for a write, an input/output error for the other steps.
    bool failing(const char* step)
    {
        if (m_step != step)
            return false;
        errno = std::string(step) == "write" ? ENOSPC : EIO;
        return true;
    }
    std::string m_step;
    int m_renameToFail;
    int m_renames = 0;
};

namespace {

// Sorted because a directory iterator gives no particular order, and the result is compared as a
// whole list.
std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(DurableWrite, EachFailingStepLeavesTheOldFileAndNoTemporary)
{
    FlashRoot root;
    const std::string path = root.path("/usr/Preset_1.preset");
    const std::vector<uint8_t> oldBytes = {'o', 'l', 'd'};
    const std::vector<uint8_t> newBytes(5000, 'n');
    for (const char* step : {"open", "write", "sync", "close", "rename"}) {
        SCOPED_TRACE(step);
        writeBytes(path, oldBytes);
        FailingOperations operations(step);
        std::string failure;
        EXPECT_FALSE(Platform::replaceFile(path, newBytes.data(), newBytes.size(), failure, operations));
        // A result of 0 means that the failure text begins with the name of the step.
        EXPECT_EQ(0u, failure.rfind(step, 0)) << failure;
        EXPECT_EQ(oldBytes, readBytes(path));
        // Compares the complete folder content, so a leftover temporary is found whatever its name
        // is.
        EXPECT_EQ(std::vector<std::string>{"Preset_1.preset"}, folderEntries(root.path("/usr")));
    }
    std::string failure;
    ASSERT_TRUE(Platform::replaceFile(path, newBytes.data(), newBytes.size(), failure)) << failure;
    EXPECT_EQ(newBytes, readBytes(path));
}

// The real operations, each call noted in order.
class RecordingOperations : public Platform::FileOperations {
public:
    int createTemporary(std::string& pathTemplate, unsigned mode) override
    {
        calls.push_back("create");
        return FileOperations::createTemporary(pathTemplate, mode);
    }
    bool writeAll(int fd, const void* data, std::size_t size) override
    {
        calls.push_back("write");
        return FileOperations::writeAll(fd, data, size);
    }
    bool sync(int fd) override
    {
        calls.push_back("sync");
        return FileOperations::sync(fd);
    }
    bool close(int fd) override
    {
        calls.push_back("close");
        return FileOperations::close(fd);
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        calls.push_back("rename");
        return FileOperations::rename(from, to);
    }
    // Notes the folder as well, so a test can tell that the folder holding the target was synced
    // and not some other one.
    bool syncFolder(const std::string& folder) override
    {
        calls.push_back("syncFolder " + folder);
        return FileOperations::syncFolder(folder);
    }
    std::vector<std::string> calls;
};

// The order is what makes the write durable. The data must reach the disk before the rename, or a
// power cut could leave the new name on incomplete content, and the rename itself lasts only once
// the folder is synced.
TEST(DurableWrite, TheFolderIsSyncedAfterTheRenameThatPlacesTheFile)
{
    FlashRoot root;
    const std::string folder = root.path("/usr");
    const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
    RecordingOperations operations;
    std::string failure;
    ASSERT_TRUE(Platform::replaceFile(folder + "/Preset_1.preset", bytes.data(), bytes.size(), failure, operations))
        << failure;
    EXPECT_EQ((std::vector<std::string>{"create", "write", "sync", "close", "rename", "syncFolder " + folder}),
              operations.calls);
    operations.calls.clear();
    // Keeping the previous file adds one rename ahead of the one that places the new file.
    // Current.preset does not exist yet at this point, so that first rename is attempted even with
    // nothing to move, and its failure is tolerated.
    ASSERT_TRUE(Platform::replaceFile(folder + "/Current.preset", bytes.data(), bytes.size(), failure, operations,
                                      folder + "/Current.old"))
        << failure;
    EXPECT_EQ(
        (std::vector<std::string>{"create", "write", "sync", "close", "rename", "rename", "syncFolder " + folder}),
        operations.calls);
}

TEST(DurableWrite, KeepingThePreviousFileSurvivesEitherRenameFailing)
{
    FlashRoot root;
    const std::string path = root.path("/usr/Current.preset");
    const std::string previous = root.path("/usr/Current.old");
    const std::vector<uint8_t> current = {'c'};
    const std::vector<uint8_t> older = {'o'};
    const std::vector<uint8_t> next = {'n'};
    for (int rename : {1, 2}) {
        SCOPED_TRACE(rename);
        writeBytes(path, current);
        writeBytes(previous, older);
        // When rename 1 fails, nothing has moved and both files remain. When rename 2 fails, "c"
        // has already replaced "o" under the old name; a third rename brings it back, which leaves
        // one file and loses "o".
        FailingOperations operations("rename", rename);
        std::string failure;
        EXPECT_FALSE(Platform::replaceFile(path, next.data(), next.size(), failure, operations, previous));
        EXPECT_EQ(current, readBytes(path)) << "the present file still names the present settings";
        // Past the first rename the previous file went back to the present
        // name; no temporary stays either way.
        EXPECT_EQ(rename == 1 ? 2u : 1u, folderEntries(root.path("/usr")).size());
    }
    std::string failure;
    ASSERT_TRUE(
        Platform::replaceFile(path, next.data(), next.size(), failure, Platform::systemFileOperations(), previous));
    EXPECT_EQ(next, readBytes(path));
    EXPECT_EQ(current, readBytes(previous));
    // Removes both files to reach the first-save case, where there is no present file to keep.
    std::filesystem::remove(path);
    std::filesystem::remove(previous);
    ASSERT_TRUE(
        Platform::replaceFile(path, next.data(), next.size(), failure, Platform::systemFileOperations(), previous))
        << "no previous file is no failure";
    EXPECT_FALSE(fileExists(previous));
}

TEST(DurableWrite, AFailedPresetStoreIsReportedAndKeepsTheOldPreset)
{
    FlashRoot root;
    PresetModel model;
    model.configure();
    // Stopped so that no autosave runs through the failing operations or changes the state
    // compared below.
    model.store->stopAutosave();
    const std::string path = root.path("/pelkoftp/presets/Preset_3.preset");
    const std::vector<uint8_t> oldBytes = readBytes(path);
    // Makes preset 2 current and then changes the level, so the model has unsaved changes. A
    // failed store to 3 must leave both facts as they are: the current number stays 2 and the
    // changed flag stays 1.
    model.write(PresetStorage::SV_ID_STORE, 2);
    model.setLevel(42.0f);
    for (const char* step : {"open", "write", "sync", "close", "rename"}) {
        SCOPED_TRACE(step);
        FailingOperations operations(step);
        model.store->setFileOperations(operations);
        EXPECT_THROW(model.write(PresetStorage::SV_ID_STORE, 3), OV2Exception);
        EXPECT_EQ(oldBytes, readBytes(path));
        EXPECT_EQ(2, model.word(PresetStorage::SV_ID_CURRENT)) << "a failed store is not the current preset";
        EXPECT_EQ(1, model.changed());
    }
    // The last failing object ended with the loop, so the store gets the system operations back
    // before the model is torn down.
    model.store->setFileOperations(Platform::systemFileOperations());
}
