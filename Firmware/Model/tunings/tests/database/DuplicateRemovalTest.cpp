#include <gtest/gtest.h>

#include "TuningFolderFixture.h"

using namespace OV2;

using DuplicateRemoval = TuningFolderFixture;

namespace {
const char kDoc[] = "<SpeakerTuning/>";
}

TEST(DecodeFileName, FieldsFromTheEnd)
{
    const struct {
        const char* stem;
        bool all;
        const char* base;
        unsigned fields[5]; // year, month, day, hour, minute
    } cases[] = {
        {"Room_2024_03_05_17_42", true, "Room", {2024, 3, 5, 17, 42}},
        {"My_Big_Room_2024_03_05_17_42", true, "My_Big_Room", {2024, 3, 5, 17, 42}},
        {"Room_05_17_42", false, "Room", {0, 0, 5, 17, 42}},
        {"Room", false, "Room", {0, 0, 0, 0, 0}},
        {"My_Room_a_b_c_d", true, "My", {0, 0, 0, 0, 0}},
        {"R_2024_03_05_17_42x", true, "R", {2024, 3, 5, 17, 42}},
    };
    for (const auto& c : cases) {
        std::string base;
        unsigned f[5] = {0, 0, 0, 0, 0};
        EXPECT_EQ(WizardInfo::decodeFileName(c.stem, base, f[0], f[1], f[2], f[3], f[4]), c.all) << c.stem;
        EXPECT_EQ(base, c.base) << c.stem;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(f[i], c.fields[i]) << c.stem << " field " << i;
    }
}

TEST_F(DuplicateRemoval, OnlyTheNewestReadableVersionStays)
{
    store(tunings, "Room_2024_03_05_17_42.xml", kDoc);
    store(tunings, "Room_2024_03_05_17_41.hdf", kDoc, Form::Scrambled);
    store(tunings, "Room_2023_12_31_23_59.xml", kDoc);
    store(tunings, "My_Big_Room_2020_01_01_00_00.xml", kDoc); // another base name
    testing::internal::CaptureStdout();
    WizardInfo().removeDuplicates(tunings);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(exists(tunings + "/Room_2024_03_05_17_42.xml"));
    EXPECT_FALSE(exists(tunings + "/Room_2024_03_05_17_41.hdf"));
    EXPECT_FALSE(exists(tunings + "/Room_2023_12_31_23_59.xml"));
    EXPECT_TRUE(exists(tunings + "/My_Big_Room_2020_01_01_00_00.xml"));
    EXPECT_NE(out.find("Duplicate file found. Removing " + tunings + "/Room_2024_03_05_17_41.hdf\n"),
              std::string::npos);
    EXPECT_NE(out.find("Duplicate file found. Removing " + tunings + "/Room_2023_12_31_23_59.xml\n"),
              std::string::npos);
}

TEST_F(DuplicateRemoval, EqualTimesKeepOne)
{
    store(tunings, "Hall_2024_01_01_10_00.xml", kDoc);
    store(tunings, "Hall_2024_01_01_10_00.hdf", kDoc, Form::Container);
    testing::internal::CaptureStdout();
    WizardInfo().removeDuplicates(tunings);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(exists(tunings + "/Hall_2024_01_01_10_00.xml"), exists(tunings + "/Hall_2024_01_01_10_00.hdf"));
}

TEST_F(DuplicateRemoval, FilesNotNamedAsDatedVersionsAllStay)
{
    const char* names[] = {"My_Room_a_b_c_d.xml",
                           "My_Hall_e_f_g_h.xml", // letters decode as 0: never compared
                           "Stage_2024_13_01_00_00.xml",
                           "Stage_2024_02_30_00_00.xml", // no such date
                           "Stage_2024_01_01_24_00.xml",
                           "Stage_2024_01_01_00_00x.xml", // not digits only
                           "Stage.xml",
                           "Stage_01_00.xml",
                           "Stage_2025_01_01_00_00.XML", // capital extension
                           "Stage_2024_01_01_00_00.xml"};
    for (const char* name : names)
        store(tunings, name, kDoc);
    testing::internal::CaptureStdout();
    WizardInfo().removeDuplicates(tunings);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (const char* name : names)
        EXPECT_TRUE(exists(tunings + "/" + name)) << name;
}

TEST_F(DuplicateRemoval, UnreadableNewerVersionDeletesNothing)
{
    store(tunings, "Room_2024_01_01_00_00.xml", kDoc);
    store(tunings, "Room_2024_06_01_00_00.hdf", kDoc, Form::Container, "Other.hdf"); // fails its check
    store(amps, "Amp_2024_01_01_00_00.xml", kDoc);
    store(amps, "Amp_2024_06_01_00_00.xml", "<AmplifierData"); // not well-formed
    testing::internal::CaptureStdout();
    WizardInfo().removeDuplicates(tunings);
    WizardInfo().removeDuplicates(amps);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(exists(tunings + "/Room_2024_01_01_00_00.xml"));
    EXPECT_TRUE(exists(tunings + "/Room_2024_06_01_00_00.hdf"));
    EXPECT_TRUE(exists(amps + "/Amp_2024_01_01_00_00.xml"));
    EXPECT_TRUE(exists(amps + "/Amp_2024_06_01_00_00.xml"));
    EXPECT_NE(out.find("Could not read " + tunings + "/Room_2024_06_01_00_00.hdf"), std::string::npos);
    EXPECT_EQ(out.find("Duplicate file found"), std::string::npos);

    // A readable version newer than the kept one still supersedes it; the
    // unreadable one stays.
    store(tunings, "Room_2024_03_01_00_00.xml", kDoc);
    testing::internal::CaptureStdout();
    WizardInfo().removeDuplicates(tunings);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(exists(tunings + "/Room_2024_01_01_00_00.xml"));
    EXPECT_TRUE(exists(tunings + "/Room_2024_03_01_00_00.xml"));
    EXPECT_TRUE(exists(tunings + "/Room_2024_06_01_00_00.hdf"));
}

TEST_F(DuplicateRemoval, FailedDeletionIsReportedAndTheRunGoesOn)
{
    std::filesystem::create_directories(tunings + "/Room_2024_01_01_00_00.xml/inner"); // cannot be removed
    store(tunings, "Room_2024_02_01_00_00.xml", kDoc);
    store(tunings, "Hall_2024_01_01_00_00.xml", kDoc);
    store(tunings, "Hall_2024_02_01_00_00.xml", kDoc);
    testing::internal::CaptureStdout();
    WizardInfo().removeDuplicates(tunings);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string stuck = tunings + "/Room_2024_01_01_00_00.xml";
    EXPECT_NE(out.find("Duplicate file found. Removing " + stuck + "\nCould not delete " + stuck + "\n"),
              std::string::npos);
    EXPECT_TRUE(exists(stuck));
    EXPECT_FALSE(exists(tunings + "/Hall_2024_01_01_00_00.xml"));
}

TEST_F(DuplicateRemoval, MissingFolderDoesNothing)
{
    testing::internal::CaptureStdout();
    WizardInfo().removeDuplicates(root + "/none");
    WizardInfo().removeDuplicates(tunings + "/../../source.txt");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
