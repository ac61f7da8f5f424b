/*
 * Runs the file streams against real files and checks both the bytes on disk and what a reader
 * gets from them. Opening an output stream writes a properties header, and items follow it;
 * opening an input stream reads and checks that header before the first item. The fixture gives
 * each test one path, shared by writers, readers and raw byte access, and removes the file
 * afterwards. Output is buffered, so a writer is closed before its bytes are compared or read
 * again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "exceptions/Exceptions.h"
#include "streams/PyxFileInputStream.h"
#include "streams/PyxFileOutputStream.h"
#include "tests/streams/ByteStream.h"
#include "tests/support/AllocationProbe.h"
#include "values/PyxBlock.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

using test::Bytes;

class FileStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the process id keep the paths apart when several tests run at the same
        // time in separate processes.
        path = ::testing::TempDir() + "ov2_" + info->name() + "_" + std::to_string(::getpid()) + ".bin";
    }
    void TearDown() override { std::remove(path.c_str()); }

    Bytes fileBytes() const
    {
        // Reads the file without the stream classes under test. A file that cannot be opened gives
        // empty Bytes, so a comparison with expected content fails.
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeFile(const Bytes& bytes) const
    {
        // Opening truncates the file, so each case of a loop starts from its own content, and the
        // destructor of out flushes it before the caller opens the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string path;
};

// Marker 1, one property, then the pair of id 0 (the version) and value 9: four numbers of four
// bytes, 16 in all.
const Bytes kShortestHeader{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9};

TEST_F(FileStreams, HeaderThenItemsRoundTrip)
{
    {
        PyxFileOutputStream out(path.c_str(), {});
        EXPECT_EQ(9u, out.getProperty(PROPERTY_VERSION_ID));
        EXPECT_EQ(0u, out.getProperty(PROPERTY_TYPE_ID));
        EXPECT_EQ(16u, out.getWriteCounter());
        out << PyxValue(int32_t(-2));
        out.writePyxString(PyxString("Hi"));
        out.close();
        out.close(); // a second close has nothing left to do
    }
    Bytes expected = kShortestHeader;
    expected.insert(expected.end(), {0x04, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 2, 0x48, 0x69});
    EXPECT_EQ(expected, fileBytes());

    PyxFileInputStream in(path.c_str());
    EXPECT_EQ(9u, in.getProperty(PROPERTY_VERSION_ID));
    EXPECT_EQ(0u, in.getProperty(PROPERTY_TYPE_ID));
    EXPECT_EQ(PROPERTY_NOT_SET, in.getProperty(5));
    EXPECT_EQ(16u, in.getReadCounter());
    EXPECT_EQ(11u, in.available());
    PyxValue value;
    PyxString text;
    in >> value >> text;
    EXPECT_EQ(-2, value.get<int32_t>());
    EXPECT_EQ("Hi", text);
    EXPECT_THROW(in.readPyxUByte(), PyxStreamReadException);
}

TEST_F(FileStreams, StoredPropertiesAndTheirDefaults)
{
    {
        PyxFileOutputStream out(path.c_str(), {{PROPERTY_TYPE_ID, 2}, {7, 70}});
        EXPECT_EQ(2u, out.getProperty(PROPERTY_TYPE_ID));
        out.writePyxString(PyxString("A"));
        out.close();
    }
    // Three pairs although two were given, because the version is added: 8 + 3 * 8 = 32 bytes, in
    // the id order 0, 1, 7.
    const Bytes header{0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 70};
    Bytes expected = header;
    expected.insert(expected.end(), {0, 0, 0, 1, 0x41});
    EXPECT_EQ(expected, fileBytes());
    PyxFileInputStream in(path.c_str());
    EXPECT_EQ(2u, in.getProperty(PROPERTY_TYPE_ID));
    EXPECT_EQ(70u, in.getProperty(7));

    // A version or encoding stored as "not set" answers the defaults.
    writeFile({0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF});
    PyxFileInputStream unset(path.c_str());
    EXPECT_EQ(3u, unset.getProperty(PROPERTY_VERSION_ID));
    EXPECT_EQ(0u, unset.getProperty(PROPERTY_TYPE_ID));
}

TEST_F(FileStreams, BadFilesFailWithTheirOwnException)
{
    struct Case {
        const char* name;
        Bytes content;
        bool versionError;
    };
    const Case cases[] = {
        {"version 10", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10}, true},
        {"no version", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}, true},
        {"marker 0", {0, 0, 0, 0}, true},
        {"shorter than its header", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        writeFile(c.content);
        ::testing::internal::CaptureStdout();
        // A header that ends too early is a read error; one that is complete but gives no
        // acceptable version is a version error. In neither case may the constructor print
        // anything.
        if (c.versionError)
            EXPECT_THROW(PyxFileInputStream in(path.c_str()), PyxStreamVersionException) << c.name;
        else
            EXPECT_THROW(PyxFileInputStream in(path.c_str()), PyxStreamReadException) << c.name;
        EXPECT_EQ("", ::testing::internal::GetCapturedStdout()) << c.name;
    }
}

TEST_F(FileStreams, FilesThatCannotBeOpenedAreReported)
{
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(PyxFileInputStream in(path.c_str()), PyxStreamReadException);
    // rfind with position 0 returns 0 just when the text starts with the prefix. What follows the
    // path in the message is left open.
    EXPECT_EQ(0u, ::testing::internal::GetCapturedStdout().rfind("Can't open file for input " + path + " ", 0));

    // A directory exists but cannot be opened for writing, so the failure does not depend on the
    // rights of the user.
    const std::string folder = ::testing::TempDir();
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(PyxFileOutputStream out(folder.c_str(), {}), PyxStreamWriteException);
    const std::string line = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, line.rfind("Can't open file for output " + folder + " ", 0)) << line;
    EXPECT_EQ('\n', line.back());
}

TEST_F(FileStreams, WrongDirectionFails)
{
    PyxFileOutputStream out(path.c_str(), {});
    EXPECT_THROW(out.readPyxUByte(), PyxStreamReadException);
    out.close();
    EXPECT_THROW(out.writePyxUByte(1), PyxStreamWriteException);

    PyxFileInputStream in(path.c_str());
    EXPECT_THROW(in.writePyxUByte(1), PyxStreamWriteException);
}

TEST_F(FileStreams, WriteFlushAndCloseFailuresReachTheCaller)
{
    // The device takes nothing: the buffered header fails when pushed out.
    {
        PyxFileOutputStream out("/dev/full", {});
        // The scope then ends with a header that the device never took. An exception leaving a
        // destructor would terminate the test program, so the failure must not come out a second
        // time there.
        EXPECT_THROW(out.flush(), PyxStreamWriteException);
    }
    {
        PyxFileOutputStream out("/dev/full", {});
        out.writePyxULong(1);
        ::testing::internal::CaptureStdout();
        EXPECT_THROW(out.close(), PyxStreamWriteException);
        const std::string line = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(0u, line.rfind("Can't close file ", 0)) << line;
    }
    {
        PyxFileOutputStream out("/dev/full", {});
        // One megabyte is too much to wait in the buffer, so the failure has to come out of the
        // write itself, with no flush or close after it.
        const PyxBigBlock big = PyxBigBlock::fromData(Bytes(1 << 20, 7).data(), 1 << 20);
        EXPECT_THROW(out.writePyxBigBlock(big), PyxStreamWriteException);
    }
}

TEST_F(FileStreams, HugeAnnouncedLengthsFailBeforeAllocating)
{
    struct Case {
        const char* name;
        Bytes afterHeader;
    };
    const Case cases[] = {
        {"String", {0xFF, 0xFF, 0xFF, 0xFF, 'x'}},
        {"BigBlock", {0xFF, 0xFF, 0xFF, 0xFF, 'x'}},
        {"Block", {0xFF, 0xFF, 'x'}},
    };
    for (const auto& c : cases) {
        Bytes content = kShortestHeader;
        content.insert(content.end(), c.afterHeader.begin(), c.afterHeader.end());
        writeFile(content);
        PyxFileInputStream in(path.c_str());
        // Created after the input stream, so that opening the file is not measured. Even the Block
        // count announces 65535 bytes, well above the limit of 4096, so a buffer sized from it
        // would show.
        test::AllocationProbe probe;
        const std::string name = c.name;
        if (name == "String") {
            PyxString text("kept");
            EXPECT_THROW(in.readPyxString(text), PyxStreamReadException);
        } else if (name == "BigBlock") {
            PyxBigBlock block;
            EXPECT_THROW(in.readPyxBigBlock(block), PyxStreamReadException);
        } else {
            PyxBlock block;
            EXPECT_THROW(in.readPyxBlock(block), PyxStreamReadException);
        }
        EXPECT_LT(probe.largest(), 4096u) << c.name;
    }
}

} // namespace
} // namespace OV2
