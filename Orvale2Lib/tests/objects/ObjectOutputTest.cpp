/*
 * Checks how diagnostic text is labelled and delivered, from the static printing call up to the
 * typed stream writers. Text put into an ObjectOutput becomes one piece at each flush. Without a
 * handler the piece goes to stdout behind its category prefix; an OutputCapture gets the number
 * and the bare text instead. The handler is shared by the whole process, so the tests that read
 * stdout must run with no OutputCapture alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "ObjectTestSupport.h"
#include "objects/RodeviOutputStream.h"
#include "values/PyxBlock.h"

namespace OV2::test {
namespace {

TEST(ObjectOutput, EveryCategoryHasItsPrefix)
{
    struct Case {
        ObjectOutputType type;
        uint32_t number;
        const char* printed;
    };
    // The label is padded to six columns, so the number follows "Object" directly but comes after
    // four spaces for "SV". XML, Lua and App lines leave the number out.
    const Case cases[] = {
        {ObjectOutputType::Object, 4, "Object4 : t\n"}, {ObjectOutputType::SV, 4, "SV    4 : t\n"},
        {ObjectOutputType::CC, 4, "CC    4 : t\n"},     {ObjectOutputType::DSP, 4, "DSP   4 : t\n"},
        {ObjectOutputType::XML, 4, "XML : t\n"},        {ObjectOutputType::Lua, 4, "Lua : t\n"},
        {ObjectOutputType::App, 4, "App : t\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        ObjectOutput::handleText(c.type, c.number, "t");
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
    }
}

TEST(ObjectOutput, ALineWrittenWithEndlPrintsThePrefixedLineThenAnEmptyLine)
{
    testing::internal::CaptureStdout();
    {
        ObjectOutput out(ObjectOutputType::Object, 17);
        // std::endl adds a newline before it flushes, so the piece is "abc\n"; the printer then
        // adds its own newline, which gives the empty line.
        out << "abc" << std::endl;
        out << "never flushed";
    }
    EXPECT_EQ("Object17 : abc\n\n", testing::internal::GetCapturedStdout()) << "unflushed text is dropped";
}

TEST(ObjectOutput, AnObjectsStreamCarriesItsId)
{
    OutputCapture capture;
    TreeFixture tree;
    PyxObject* object = tree.add(tree.vd, 23, "Amp");
    object->getObjectOutput() << "hello" << std::flush;
    ASSERT_EQ(1u, capture.texts().size());
    EXPECT_EQ("23:hello", capture.texts()[0]);
}

TEST(ObjectOutput, RodeviStreamWritesEachValueAsOneLine)
{
    OutputCapture capture;
    ObjectOutput out(ObjectOutputType::SV, 2);
    RodeviOutputStream stream(out);
    // The two 8-bit values must come out as numbers; inserting such a type directly into a
    // standard stream would print a character.
    stream.writePyxByte(-5);
    stream.writePyxUByte(200);
    stream.writePyxWord(-300);
    stream.writePyxUWord(65535);
    stream.writePyxLong(-70000);
    stream.writePyxULong(4000000000u);
    stream.writePyxLong64(-5000000000LL);
    stream.writePyxULong64(18000000000000000000ULL);
    stream.writePyxFloat32(0.5f);
    stream.writePyxFloat64(0.1);
    // Six significant digits are kept, so 1234567 turns into 1.23457e+06.
    stream.writePyxFloat64(1234567.0);
    stream.writePyxString(PyxString("text here"));
    PyxBlock block;
    const uint8_t bytes[12] = {};
    block.append(bytes, sizeof bytes);
    stream.writePyxBlock(block);

    const std::vector<std::string> expected = {
        "2:PyxByte -5\n",
        "2:PyxUByte 200\n",
        "2:PyxWord -300\n",
        "2:PyxUWord 65535\n",
        "2:PyxLong -70000\n",
        "2:PyxULong 4000000000\n",
        "2:PyxLong64 -5000000000\n",
        "2:PyxULong64 18000000000000000000\n",
        "2:PyxFloat32 0.5\n",
        "2:PyxFloat64 0.1\n",
        "2:PyxFloat64 1.23457e+06\n",
        "2:PyxString text here\n",
        "2:PyxBlock 12bytes\n",
    };
    EXPECT_EQ(expected, capture.texts());
    EXPECT_EQ(0u, stream.getWriteCounter()) << "nothing goes through the byte channel";
}

} // namespace
} // namespace OV2::test
