#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TuningFolderFixture.h"
#include "exceptions/OV2Exception.h"
#include "files/TuningContainer.h"

using namespace OV2;

using TuningContainer = TuningFolderFixture;

TEST_F(TuningContainer, WrittenBytesAreGolden)
{
    store(tunings, "n.hdf", "<a/>", Form::Container);
    EXPECT_EQ(readFile(tunings + "/n.hdf"), std::string("\x00\x83\x8f\x30\x17<a/>", 9));
    store(tunings, "n.hdf", "<a/>", Form::Scrambled);
    EXPECT_EQ(readFile(tunings + "/n.hdf"), std::string("\x01\x83\x8f\x30\x17\x2b\x3a\x1b\x22", 9));
    store(tunings, "e.hdf", "", Form::Scrambled);
    EXPECT_EQ(readFile(tunings + "/e.hdf"), std::string("\x01\x34\x99\x27\x7b", 5));
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tunings), std::filesystem::directory_iterator()), 2);
}

TEST_F(TuningContainer, CheckDataOffsetsAndResults)
{
    const struct {
        std::string bytes;
        const char* name;
        bool ok;
        unsigned offset;
    } cases[] = {
        {"", "n.hdf", false, 0},
        {std::string("\x00\x83\x8f", 3), "n.hdf", false, 1},
        {std::string("\x00\x34\x99\x27\x7b", 5), "e.hdf", true, 5},      // empty body: CRC of the name alone
        {std::string("\x02\x83\x8f\x30\x17<a/>", 9), "n.hdf", true, 5},  // flag 2: a plain body
        {std::string("\x01\x83\x8f\x30\x17<a/>", 9), "n.hdf", false, 5}, // flag 1 on a plain body
        {std::string("\x00\x83\x8f\x30\x17<a/>", 9), "m.hdf", false, 5}, // renamed
        {std::string("\x00\x83\x8f\x30\x17<b/>", 9), "n.hdf", false, 5}, // damaged body
        {std::string("\x01\x83\x8f\x30\x17\x2b\x3a\x1b\x22", 9), "n.hdf", true, 5},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> data(c.bytes.begin(), c.bytes.end());
        unsigned offset = 99;
        EXPECT_EQ(WizardInfo::checkData(data.data(), unsigned(data.size()), offset, c.name), c.ok) << c.name;
        EXPECT_EQ(offset, c.offset);
        if (c.ok && data.size() > 5) {
            EXPECT_EQ(std::string(data.begin() + 5, data.end()), "<a/>");
        }
    }
}

TEST_F(TuningContainer, ReadTextRestoresTheSourceOnlyUnderItsName)
{
    std::string source;
    for (int i = 0; i < 256; ++i)
        source += char(i);
    for (Form form : {Form::Container, Form::Scrambled}) {
        store(tunings, "good.hdf", source, form);
        EXPECT_EQ(readTuningText(tunings + "/good.hdf", "check"), source);
        store(tunings, "moved.hdf", source, form, "original.hdf");
        EXPECT_THROW(readTuningText(tunings + "/moved.hdf", "check"), OV2Exception);
    }
    store(tunings, "plain.xml", "<x/>");
    EXPECT_EQ(readTuningText(tunings + "/plain.xml", "check"), "<x/>");
    // Any extension but ".xml" is a container.
    store(tunings, "upper.XML", "<x/>");
    EXPECT_THROW(readTuningText(tunings + "/upper.XML", "check"), OV2Exception);
    EXPECT_THROW(readTuningText(tunings + "/missing.xml", "check"), OV2Exception);
}

TEST_F(TuningContainer, OversizedFilesAreRefusedBeforeReading)
{
    const std::string big = tunings + "/big.xml";
    writeFile(big, "<x/>");
    std::filesystem::resize_file(big, kMaxTuningFileSize + 1);
    EXPECT_THROW(readTuningText(big, "check"), OV2Exception);
    EXPECT_FALSE(WizardInfo::checksumFile(big, tunings + "/big.hdf", "big.hdf", false));
    std::filesystem::resize_file(big, kMaxTuningFileSize);
    EXPECT_EQ(readTuningText(big, "check").size(), kMaxTuningFileSize);
}

TEST_F(TuningContainer, ChecksumFileFailuresReportFalseAndKeepTheTarget)
{
    EXPECT_FALSE(WizardInfo::checksumFile(root + "/none.txt", tunings + "/t.hdf", "t.hdf", false));
    EXPECT_FALSE(exists(tunings + "/t.hdf"));
    writeFile(root + "/src.txt", "<x/>");
    EXPECT_FALSE(WizardInfo::checksumFile(root + "/src.txt", root + "/nofolder/t.hdf", "t.hdf", false));

    // A failed rename (the target is a folder) leaves that target and no temporary file.
    std::filesystem::create_directories(tunings + "/busy.hdf/inner");
    EXPECT_FALSE(WizardInfo::checksumFile(root + "/src.txt", tunings + "/busy.hdf", "busy.hdf", false));
    EXPECT_TRUE(std::filesystem::is_directory(tunings + "/busy.hdf/inner"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tunings), std::filesystem::directory_iterator()), 1);

    // A good write replaces an older target.
    writeFile(tunings + "/t.hdf", "old");
    EXPECT_TRUE(WizardInfo::checksumFile(root + "/src.txt", tunings + "/t.hdf", "t.hdf", false));
    EXPECT_EQ(readTuningText(tunings + "/t.hdf", "check"), "<x/>");
}
