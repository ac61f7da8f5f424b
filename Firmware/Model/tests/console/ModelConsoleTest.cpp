// How the model program runs console lines: the line handler under the
// global lock, the setSV line builder and the objects' private consoles.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "console/ModelConsole.h"
#include "exceptions/Exceptions.h"
#include "tests/console/ConsoleTestSupport.h"

namespace OV2::test {
namespace {

using ModelConsole = ConsoleTree;

TEST_F(ModelConsole, LineHandlerRepliesInPlace)
{
    auto c = console();
    std::string line = "get \\\\V\\Amp\\SV\\Level\n";
    parseConsoleLine(c.get(), &line);
    EXPECT_EQ("get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n", line);
    line = "setr \\\\V\\Amp\\SV\\Level\n";
    parseConsoleLine(c.get(), &line);
    EXPECT_EQ("", line);
}

TEST_F(ModelConsole, LineHandlerWaitsForTheGlobalLock)
{
    auto c = console();
    std::atomic<bool> done{false};
    std::string line = "set \\\\V\\Amp\\SV\\Level 9\n";
    std::thread worker;
    {
        std::lock_guard<std::mutex> tick(globalLock);
        worker = std::thread([&] {
            parseConsoleLine(c.get(), &line);
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done);
        EXPECT_EQ(0.0, units(amp, 3));
    }
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(9.0, units(amp, 3));
    // The handler released the lock again.
    EXPECT_TRUE(globalLock.try_lock());
    globalLock.unlock();
}

// Lines a console has at hand, as its socket console hands them over.
class LinesAtHand final : public ConsoleManager::LineBatch {
public:
    explicit LinesAtHand(std::vector<std::string> lines_) : lines(std::move(lines_)) {}

    bool next(std::string& line) override
    {
        // Every line is asked for with the lock held, and only once the
        // one before it has its answer.
        lockedAtEveryLine = lockedAtEveryLine && heldByAnotherThread();
        answeredBeforeNext = answeredBeforeNext && replies.size() == given;
        if (given == lines.size())
            return false;
        line = lines[given++];
        return true;
    }
    void answer(const std::string& reply) override { replies.push_back(reply); }

    static bool heldByAnotherThread()
    {
        return !std::async(std::launch::async, [] {
                    if (!globalLock.try_lock())
                        return false;
                    globalLock.unlock();
                    return true;
                }).get();
    }

    std::vector<std::string> lines;
    std::vector<std::string> replies;
    size_t given = 0;
    bool lockedAtEveryLine = true;
    bool answeredBeforeNext = true;
};

TEST_F(ModelConsole, TheLinesAtHandRunInOneHoldOfTheGlobalLockEachAnsweredInTurn)
{
    auto c = console();
    LinesAtHand batch({"set \\\\V\\Amp\\SV\\Level 4\n", "setr \\\\V\\Amp\\SV\\Level\n", "get \\\\V\\Amp\\SV\\Level\n"});
    parseConsoleLines(c.get(), batch);
    EXPECT_EQ(batch.replies, (std::vector<std::string>{"setr \"\\\\V\\Amp\\SV\\Level\" \"4\"\n", "",
                                                       "get \"\\\\V\\Amp\\SV\\Level\" \"4\"\n"}));
    EXPECT_TRUE(batch.lockedAtEveryLine);
    EXPECT_TRUE(batch.answeredBeforeNext);
    EXPECT_FALSE(LinesAtHand::heldByAnotherThread());
}

TEST_F(ModelConsole, SetSVQuotesEveryValue)
{
    auto c = console();
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Level\" \"-3.5\"\n", setSV(*c, "\\\\V\\Amp\\SV\\Level", -3.5));
    EXPECT_EQ(-3.5, units(amp, 3));
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Level\" \"0.000001\"\n", setSV(*c, "\\\\V\\Amp\\SV\\Level", 1e-6));
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Gain\" \"-4.0dB\"\n", setSV(*c, "\\\\V\\Amp\\SV\\Gain", PyxString("-4 dB")));
    EXPECT_EQ("setr \"\\\\V\\Amp\\SV\\Mode\" \"On\"\n", setSV(*c, "\\\\V\\Amp\\SV\\Mode", PyxString("On")));
    // A value that would change the tokens of the line is refused before anything runs.
    for (const char* bad : {"a'b\"c", "1\nset \\\\V\\Amp\\SV\\Level 50", "1\r"}) {
        EXPECT_THROW(setSV(*c, "\\\\V\\Amp\\SV\\Level", PyxString(bad)), ConsoleException) << bad;
        EXPECT_FLOAT_EQ(1e-6f, static_cast<float>(units(amp, 3))) << bad;
    }
    // A value with a double quote travels between apostrophes: to a numeric SV it is bad input.
    EXPECT_EQ("error \"\\\\V\\Amp\\SV\\Level\\f\"\n", setSV(*c, "\\\\V\\Amp\\SV\\Level\\f", PyxString("5\"")));
}

TEST_F(ModelConsole, PrivateConsoleRunsScriptsFromTheObjectsOwnPath)
{
    // An object's private console: no asynchronous output, relative paths from
    // the object's own path, the previous position restored.
    Console own(facade(), false);
    own.parseCommand("cd \\\\V\n");
    own.parseCommands("set SV\\Freq 250\nset Band\\SV\\Q 2\nset ..\\SV\\Level 3\n", eq->getPath());
    EXPECT_EQ(250.0, units(eq, 1));
    EXPECT_EQ(2.0, units(band, 1));
    EXPECT_EQ(3.0, units(amp, 3));
    PyxString where;
    own.getPathString(where);
    EXPECT_EQ("\\\\V", where);
    PyxString line;
    EXPECT_FALSE(own.getResponse(line));
}

} // namespace
} // namespace OV2::test
