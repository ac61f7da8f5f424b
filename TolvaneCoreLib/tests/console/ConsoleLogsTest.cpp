/*
 * Checks the exact text that the two console logs produce. Logger writes into a stream the caller
 * owns, while OneEntryLog keeps one entry itself and hands it out through Text(). Tables drive the
 * tests of the summary and the return code, and the last test makes both logs verbose and reads
 * their echo from a captured std::cerr.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "console/Logger.h"
#include "console/OneEntryLog.h"
#include "tests/console/StandardErrorCapture.h"

namespace {

TEST(Logger, WritesEveryMessageAsOneLine)
{
    std::ostringstream out;
    Logger log(out);
    log.Write("plain");
    // A message that already ends in a line feed gets no second one, while the empty message below
    // still gives an empty line.
    log.Write("ended\n");
    log.Write("");
    log.Error("x");
    log.SetContext("mod");
    log.Error("x");
    log.Warning("w");
    // The trailing space must not double: the line reads "spaced error: y". An empty context then
    // takes the prefix away again.
    log.SetContext("spaced ");
    log.Error("y");
    log.SetContext("");
    log.Warning("z");
    EXPECT_EQ("plain\n"
              "ended\n"
              "\n"
              "error: x\n"
              "mod error: x\n"
              "mod warning: w\n"
              "spaced error: y\n"
              "warning: z\n",
              out.str());
    EXPECT_FALSE(log.IsVerbose());
    EXPECT_EQ(&out, log.Out());
}

TEST(Logger, SummarisesWarningsThenErrorsWhenDestroyed)
{
    struct Case {
        int warnings;
        int errors;
        const char* summary;
    };
    const Case cases[] = {
        {0, 0, ""},
        {1, 3, "1 warning.\n3 errors.\n"},
        {2, 1, "2 warnings.\n1 error.\n"},
        {0, 1, "1 error.\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        {
            Logger log(out);
            for (int i = 0; i < c.warnings; ++i)
                log.Warning("w");
            for (int i = 0; i < c.errors; ++i)
                log.Error("e");
            // Drops the lines of the loops, so that out holds just the summary the destructor adds
            // at the end of this block. The stream is declared outside because it has to outlive
            // log.
            out.str("");
        }
        EXPECT_EQ(c.summary, out.str()) << c.warnings << " warnings, " << c.errors << " errors";
    }
}

TEST(OneEntryLog, KeepsOnlyTheFirstEntryWithItsCode)
{
    struct Case {
        const char* name;
        bool returnCode;
        bool errorFirst;
        const char* expected;
    };
    // The code follows the kind of the kept entry: "80: " for an error, "00: " for a write. In the
    // first case "b" comes second and is dropped.
    const Case cases[] = {
        {"failure with code", true, true, "80: a\n"},
        {"success with code", true, false, "00: b\n"},
        {"failure without code", false, true, "a\n"},
        {"success without code", false, false, "b\n"},
    };
    for (const Case& c : cases) {
        OneEntryLog reply;
        reply.SetReturnCode(c.returnCode);
        reply.Warning("never an entry");
        EXPECT_FALSE(reply.HasEntry()) << c.name;
        if (c.errorFirst) {
            reply.Error("a");
            reply.Write("b");
        } else {
            reply.Write("b");
            reply.Error("a");
        }
        EXPECT_TRUE(reply.HasEntry()) << c.name;
        EXPECT_EQ(c.expected, reply.Text()) << c.name;
    }
}

TEST(OneEntryLog, ResetClearsEntryCodeAndVerbosity)
{
    OneEntryLog reply;
    reply.SetReturnCode(true);
    reply.SetVerbose(true);
    reply.Warning("echoed only");
    reply.Write("first");
    EXPECT_TRUE(reply.IsVerbose());
    reply.Reset();
    EXPECT_FALSE(reply.HasEntry());
    EXPECT_FALSE(reply.IsVerbose());
    EXPECT_EQ("", reply.Text());
    reply.Write("second");
    // No "00: " in front: Reset switched the return code off as well.
    EXPECT_EQ("second\n", reply.Text());
    EXPECT_STREQ("\n", ConsoleLineEnd().c_str());
}

TEST(ConsoleLogs, VerboseLogsEchoToStandardError)
{
    StandardErrorCapture standardError;
    std::ostringstream out;
    Logger log(out);
    log.SetVerbose(true);
    log.Error("x");
    OneEntryLog reply;
    reply.SetVerbose(true);
    reply.Warning("w");
    reply.Error("a");
    reply.Write("b");
    EXPECT_EQ("error: x\n", out.str());
    // The echo also carries the warning and the second entry "b", neither of which the reply
    // keeps.
    EXPECT_EQ("error: x\nwarning: w\nerror: a\nb\n", standardError.text());
    EXPECT_EQ("a\n", reply.Text());
}

} // namespace
