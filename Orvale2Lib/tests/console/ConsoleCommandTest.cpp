// The command language: reply shapes, pause and play, login, failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tests/console/ConsoleTestSupport.h"

namespace OV2::test {
namespace {

using ConsoleCommands = ConsoleTree;

TEST_F(ConsoleCommands, RepliesOfLinesThatDoNothing)
{
    auto c = console();
    const std::vector<LineReply> cases = {
        {"", "\n"},
        {"   \t\r\n", "\n"},
        {"LS\n", "\n"},
        {"nonsense a b\n", "\n"},
        {"subr \"\\\\V\"\n", "\n"},
        {"subtr x\n", "\n"},
        {"unsubr x\n", "\n"},
        {"cd\n", "\n"},
        {"set \"\\\\V\\Amp\\SV\\Gain\"\n", "\n"},
        {"bump \"\\\\V\\Amp\\SV\\Gain\"\n", "\n"},
        {"setr a b\n", "\n"},
        {"setr \"\\\\V\\Amp\\SV\\Gain\"\n", ""},
        {"connect a\n", "error user name and password required\n"},
        {"connect a b c\n", "error user name and password required\n"},
        {"connect a b\n", "error security is not enabled\n"},
    };
    expectReplies(*c, cases);
    // None of them moved the console.
    EXPECT_EQ("cd \"\\\\V\"\n", c->parseCommand("cd V\n"));
}

TEST_F(ConsoleCommands, HelpText)
{
    auto c = console();
    const PyxString reply = c->parseCommand("?\n");
    EXPECT_EQ(0u, reply.find("\texit  : Exit console\n\tls    : List children. Names and values\n"));
    EXPECT_NE(PyxString::npos, reply.find("\tsubr  : Subscribe to value with throttling\n"));
    EXPECT_NE(PyxString::npos, reply.find("\tunlock  : Unlock an SV\n\tlocks  : Display SV locks\n"));
    const std::string tail = "\tasyncget : asynchronous get\n\tconnect : user login\nend?\n";
    ASSERT_GE(reply.size(), tail.size());
    EXPECT_EQ(tail, reply.substr(reply.size() - tail.size()));
    EXPECT_EQ(18u + 1u, std::count(reply.begin(), reply.end(), '\n'));
}

TEST_F(ConsoleCommands, ExitSaysByeWithoutLineFeed)
{
    auto c = console();
    EXPECT_TRUE(c->isActive());
    EXPECT_EQ("bye", c->parseCommand("exit\n"));
    EXPECT_FALSE(c->isActive());
}

TEST_F(ConsoleCommands, PathCommandsKeepThePositionCdMovesIt)
{
    auto c = console();
    EXPECT_EQ("cd \"\\\\V\\Amp\"\n", c->parseCommand("cd \\\\V\\Amp\n"));
    EXPECT_EQ("get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n", c->parseCommand("get SV\\Level\n"));
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Level\" \"5\"\n", c->parseCommand("set SV\\Level 5\n"));
    EXPECT_EQ("cd \"\\\\V\\Amp\\Eq\"\n", c->parseCommand("cd Eq\n"));
    EXPECT_EQ("cd \"\\\\V\\Amp\"\n", c->parseCommand("cd ..\n"));
    EXPECT_EQ("cd \"\\\\V\"\n", c->parseCommand("cd ..\\..\\..\\..\\V\n"));
    EXPECT_EQ("cd \"\\\\\"\n", c->parseCommand("cd \\\\\n"));
    EXPECT_EQ("cd \"\\\\V\\Amp\\SV\"\n", c->parseCommand("cd \"V\\Amp\\SV\"\n"));
}

TEST_F(ConsoleCommands, FailedCdStopsWhereTheWalkFailed)
{
    auto c = console();
    EXPECT_EQ("error \"\\\\V\\Amp\\Nothing\\Eq\"\n", c->parseCommand("cd \"\\\\V\\Amp\\Nothing\\Eq\"\n"));
    PyxString where;
    c->getPathString(where);
    EXPECT_EQ("\\\\V\\Amp", where);
}

TEST_F(ConsoleCommands, FailedPathCommandsRestoreThePositionAndHideTheCause)
{
    auto c = console();
    c->parseCommand("cd V\n");
    const std::vector<LineReply> cases = {
        {"get Amp\\SV\\Nothing\n", "error \"Amp\\SV\\Nothing\"\n"},
        {"set Amp\\SV\\Gain\\Sensor 1\n", "error \"Amp\\SV\\Gain\\Sensor\"\n"},
        {"ls Amp\\SV\\Gain\\EN\\Off\n", "error \"Amp\\SV\\Gain\\EN\\Off\"\n"},
        {"lc Amp\\SV\\*\\Min\n", "error \"Amp\\SV\\*\\Min\"\n"},
        {"bump Amp\\SV\\Level\\f\\x 1\n", "error \"Amp\\SV\\Level\\f\\x\"\n"},
        {"set Amp\\SV\\Level\\f ten\n", "error \"Amp\\SV\\Level\\f\"\n"},
    };
    for (const LineReply& k : cases) {
        EXPECT_EQ(k.reply, c->parseCommand(k.line)) << k.line;
        PyxString where;
        c->getPathString(where);
        EXPECT_EQ("\\\\V", where) << k.line;
    }
}

TEST_F(ConsoleCommands, GetWithoutArgumentReadsTheCurrentElement)
{
    auto c = console();
    c->parseCommand("cd V\\Amp\\SV\\Level\n");
    EXPECT_EQ("get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n", c->parseCommand("get\n"));
    // A device the console no longer holds: the bare error.
    c->removeInterface(facade());
    EXPECT_EQ("error \n", c->parseCommand("get\n"));
}

// An object whose child look-up fails with an exception outside the framework.
class ThrowingObject : public PyxObject {
public:
    ThrowingObject() : PyxObject(11, 21, "Boom", TestStructure()) {}
    PyxObject* findChildObject(const PyxString&, const GlobalAddress&, bool) override
    {
        throw std::runtime_error("not a framework failure");
    }
    using PyxObject::findChildObject;
};

TEST_F(ConsoleCommands, NoExceptionLeavesTheConsole)
{
    auto* boom = new ThrowingObject();
    tree.vd->addChildPO(boom);
    boom->init(PyxObjectSettings());
    auto c = console();
    EXPECT_EQ("error \"V\\Boom\\x\"\n", c->parseCommand("get V\\Boom\\x\n"));
    EXPECT_EQ("error \"V\\Boom\\x\"\n", c->parseCommand("cd V\\Boom\\x\n"));
    c->parseCommand("pause\n");
    c->parseCommand("get \\\\V\\Boom\\x\n");
    EXPECT_EQ("error \"\\\\V\\Boom\\x\"\n\n", c->parseCommand("play\n"));
}

// Counts the validations of the SVs of the object it is registered on.
class ValidationCounter : public ObjectCallback {
public:
    void onSvValidate(PyxObject&, SVBase&, PyxValue&, const GlobalAddress&) override { ++count; }
    int count = 0;
};

TEST_F(ConsoleCommands, PauseQueuesAndPlayReplaysWithoutValidation)
{
    ValidationCounter counter;
    amp->addCallback(&counter);
    auto c = console();
    EXPECT_EQ("paused\n", c->parseCommand("pause\n"));
    EXPECT_EQ("", c->parseCommand("set \\\\V\\Amp\\SV\\Level 7\n"));
    EXPECT_EQ("", c->parseCommand("get \\\\V\\Amp\\SV\\Level\n"));
    EXPECT_EQ("", c->parseCommand("exit\n"));
    EXPECT_EQ("\n", c->parseCommand("\n"));
    EXPECT_TRUE(c->isActive());
    EXPECT_EQ(0.0, units(amp, 3));
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Level\" \"7\"\nget \"\\\\V\\Amp\\SV\\Level\" \"7\"\nbye\n",
              c->parseCommand("play\n"));
    EXPECT_EQ(0, counter.count);
    EXPECT_FALSE(c->isActive());
    // Validation is on again after the replay.
    c->parseCommand("set \\\\V\\Amp\\SV\\Level 8\n");
    EXPECT_EQ(1, counter.count);
    // play without pause: an empty replay.
    EXPECT_EQ("\n", c->parseCommand("play\n"));
    EXPECT_EQ(1, counter.count);
    amp->removeCallback(&counter);
}

TEST_F(ConsoleCommands, QueuedPauseCannotMakePlayLoop)
{
    auto c = console();
    c->parseCommand("pause\n");
    c->parseCommand("set \\\\V\\Amp\\SV\\Level 1\n");
    c->parseCommand("pause\n");
    c->parseCommand("set \\\\V\\Amp\\SV\\Level 2\n");
    // The replay stops being live at the queued pause; the line after it waits.
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Level\" \"1\"\npaused\n\n", c->parseCommand("play\n"));
    EXPECT_TRUE(c->isPaused());
    EXPECT_EQ(1u, c->queuedCommandCount());
    EXPECT_EQ(1.0, units(amp, 3));
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Level\" \"2\"\n\n", c->parseCommand("play\n"));
    EXPECT_FALSE(c->isPaused());
    EXPECT_EQ(2.0, units(amp, 3));
}

// A console with a reply cap stops a replay at the line whose reply passes
// it: the reply ends past the cap by at most that line's, and the lines
// after it do not run.
TEST_F(ConsoleCommands, AReplayStopsAtTheLineWhoseReplyPassesTheCap)
{
    auto c = console();
    const size_t cap = 1000;
    c->setReplyLimit(cap);
    c->parseCommand("pause\n");
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ("", c->parseCommand("?\n"));
    c->parseCommand("set \\\\V\\Amp\\SV\\Level 5\n");
    const PyxString reply = c->parseCommand("play\n");
    c->setReplyLimit(0);
    const size_t oneHelp = c->parseCommand("?\n").size();
    EXPECT_GT(reply.size(), cap);
    EXPECT_LE(reply.size(), cap + oneHelp + 1);
    EXPECT_EQ(0.0, units(amp, 3)) << "a line after the cap ran";
    EXPECT_EQ(0u, c->queuedCommandCount());
    EXPECT_FALSE(c->isPaused());
}

TEST_F(ConsoleCommands, QueueIsBounded)
{
    auto c = console();
    c->parseCommand("pause\n");
    for (size_t i = 0; i < Console::MAX_QUEUED_COMMANDS; ++i)
        ASSERT_EQ("", c->parseCommand("bump \\\\V\\Amp\\SV\\Level\\f 0.01\n"));
    EXPECT_EQ("error too many queued commands\n", c->parseCommand("bump \\\\V\\Amp\\SV\\Level\\f 0.01\n"));
    EXPECT_EQ(Console::MAX_QUEUED_COMMANDS, c->queuedCommandCount());
    c->parseCommand("play\n");
    EXPECT_NEAR(10.0, units(amp, 3), 1e-3);
    EXPECT_EQ(0u, c->queuedCommandCount());
}

// Lines that each count exactly a 64 KiB share of the bounds.
PyxString queuedLine(size_t number)
{
    const size_t length = 64 * 1024 - Console::QUEUED_LINE_OVERHEAD;
    PyxString line = "get \"" + std::to_string(number) + "\"";
    line += PyxString(length - line.size() - 1, ' ');
    return line + "\n";
}

TEST_F(ConsoleCommands, QueuesAreBoundedInBytesPerConsoleAndTogether)
{
    const size_t perConsole = Console::MAX_QUEUED_BYTES / (64 * 1024);
    const size_t consoles = Console::MAX_QUEUED_BYTES_TOTAL / Console::MAX_QUEUED_BYTES;
    std::vector<std::unique_ptr<Console>> paused;
    for (size_t i = 0; i <= consoles; ++i) {
        paused.push_back(console());
        ASSERT_EQ("paused\n", paused.back()->parseCommand("pause\n"));
    }
    const PyxString refused = "error too many queued bytes\n";
    Console& first = *paused.front();
    for (size_t n = 0; n < perConsole; ++n)
        ASSERT_EQ("", first.parseCommand(queuedLine(n)));
    // Past its own bound, with room left in the total, the console refuses
    // the line and keeps nothing of it.
    EXPECT_EQ(refused, first.parseCommand(queuedLine(perConsole)));
    EXPECT_EQ(perConsole, first.queuedCommandCount());
    EXPECT_EQ(Console::MAX_QUEUED_BYTES, first.queuedByteCount());

    for (size_t i = 1; i < consoles; ++i) {
        for (size_t n = 0; n < perConsole; ++n)
            ASSERT_EQ("", paused[i]->parseCommand(queuedLine(n))) << i;
    }
    EXPECT_EQ(Console::MAX_QUEUED_BYTES_TOTAL, Console::totalQueuedBytes());
    // All consoles together are full: a console with an empty queue is
    // refused too.
    Console& last = *paused.back();
    EXPECT_EQ(refused, last.parseCommand(queuedLine(0)));
    EXPECT_EQ(0u, last.queuedCommandCount());

    // A replay answers every queued line in order and frees its share.
    PyxString replies;
    for (size_t n = 0; n < perConsole; ++n)
        replies += "error \"" + std::to_string(n) + "\"\n";
    EXPECT_EQ(replies + "\n", first.parseCommand("play\n"));
    EXPECT_EQ(0u, first.queuedByteCount());
    EXPECT_EQ("", last.parseCommand(queuedLine(0)));
    // A console that goes frees its share.
    paused.erase(paused.begin() + 1);
    EXPECT_EQ(Console::MAX_QUEUED_BYTES_TOTAL - 2 * Console::MAX_QUEUED_BYTES + 64 * 1024, Console::totalQueuedBytes());
    paused.clear();
    EXPECT_EQ(0u, Console::totalQueuedBytes());
}

// A replay runs its lines in one go, past the wait the transports put
// between refused logins: logins are not queued.
TEST_F(ConsoleCommands, ALoginIsNotQueued)
{
    auto c = console(true);
    c->parseCommand("pause\n");
    EXPECT_EQ("error connect cannot be queued\n", c->parseCommand("connect reader r-pass\n"));
    EXPECT_EQ("error connect cannot be queued\n", c->parseCommand("'connect' reader wrong\n"));
    EXPECT_EQ(0u, c->queuedCommandCount());
    EXPECT_EQ("\n", c->parseCommand("play\n"));
    EXPECT_EQ(0, c->getSessionId());
}

TEST_F(ConsoleCommands, ConnectSetsAndClearsTheSession)
{
    auto plain = console();
    EXPECT_EQ(ADMIN_USER, plain->getSessionId());

    auto c = console(true);
    EXPECT_EQ(0, c->getSessionId());
    EXPECT_EQ("connect logged in as reader\n", c->parseCommand("connect reader r-pass\n"));
    EXPECT_EQ(READER, c->getSessionId());
    EXPECT_EQ(1u, security.findUser(READER).getSessionsInUse());
    EXPECT_EQ("connect logged in as setter\n", c->parseCommand("connect setter s-pass\n"));
    EXPECT_EQ(SETTER, c->getSessionId());
    EXPECT_EQ(0u, security.findUser(READER).getSessionsInUse());
    EXPECT_EQ("error could not connect as setter\n", c->parseCommand("connect setter wrong\n"));
    EXPECT_EQ(0, c->getSessionId());
    c->parseCommand("connect setter s-pass\n");
    EXPECT_EQ("error could not connect as nobody\n", c->parseCommand("connect nobody x\n"));
    EXPECT_EQ(0, c->getSessionId());
    EXPECT_EQ(0u, security.findUser(SETTER).getSessionsInUse());
    c->parseCommand("connect reader r-pass\n");
    c.reset();
    EXPECT_EQ(0u, security.findUser(READER).getSessionsInUse());
}

TEST_F(ConsoleCommands, AddressNamesTheConsoleNotItsSession)
{
    auto a = console();
    auto b = console();
    const ConsoleAddress sameConsole(7, a.get());
    EXPECT_EQ(1, a->getAddress().getProtocol());
    EXPECT_TRUE(a->getAddress().equals(sameConsole));
    EXPECT_FALSE(a->getAddress().equals(b->getAddress()));
    EXPECT_FALSE(a->getAddress().equals(Admin));
    // The built-in user's session does not make a console the framework itself.
    EXPECT_EQ(ADMIN_USER, a->getSessionId());
    EXPECT_FALSE(isAdmin(a->getAddress()));
}

TEST_F(ConsoleCommands, ScriptsRunFromAPathAndRestoreThePosition)
{
    auto c = console();
    c->parseCommand("cd V\\Amp\\Eq\n");
    c->parseCommands("set SV\\Level 4\ncd Eq\nset SV\\Freq 440\n", "\\\\V\\Amp");
    EXPECT_EQ(4.0, units(amp, 3));
    EXPECT_EQ(440.0, units(eq, 1));
    PyxString where;
    c->getPathString(where);
    EXPECT_EQ("\\\\V\\Amp\\Eq", where);
    // Without a path the lines run from the current position; a failing line does not stop the rest.
    c->parseCommands("set SV\\Nothing 1\nset SV\\Freq 441", "");
    EXPECT_EQ(441.0, units(eq, 1));
    // A start path that cannot be one token runs nothing.
    EXPECT_THROW(c->parseCommands("set SV\\Freq 1", "a\"b'c"), ConsoleException);
    EXPECT_EQ(441.0, units(eq, 1));
}

TEST_F(ConsoleCommands, CommandFilesRunLikeScripts)
{
    const std::string file = ::testing::TempDir() + "console-script.txt";
    {
        FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(nullptr, out);
        std::fputs("set SV\\Level 6\ncd Eq\nset SV\\Freq 300\n", out);
        std::fclose(out);
    }
    auto c = console();
    c->parseFile(file, "\\\\V\\Amp");
    EXPECT_EQ(6.0, units(amp, 3));
    EXPECT_EQ(300.0, units(eq, 1));
    PyxString where;
    c->getPathString(where);
    EXPECT_EQ("\\\\", where);
    // A file that cannot be opened runs no line.
    c->parseFile(file + ".missing", "\\\\V\\Amp");
    EXPECT_EQ(6.0, units(amp, 3));
    std::remove(file.c_str());
}

TEST_F(ConsoleCommands, AsynchronousLinesQueueOnlyWhenAsked)
{
    Console quiet(facade(), false);
    quiet.callback("set \"x\" \"1\"\n");
    PyxString line("unchanged");
    EXPECT_FALSE(quiet.getResponse(line));
    EXPECT_EQ("unchanged", line);
    auto c = console();
    c->callback("one\n");
    c->callback("two\n");
    EXPECT_TRUE(c->getResponse(line));
    EXPECT_EQ("one\n", line);
    EXPECT_TRUE(c->getResponse(line));
    EXPECT_EQ("two\n", line);
    EXPECT_FALSE(c->getResponse(line));
}

} // namespace
} // namespace OV2::test
