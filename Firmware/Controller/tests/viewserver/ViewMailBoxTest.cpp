// The view connection's command processor: the key and encoder lines a view
// sends (whole-line matches only), the words' numbers, the steps as atoi
// reads them but saturated, the elapsed ticks between encoder lines, and the
// sender's replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sim/Board.h"
#include "tests/support/RecordingPanel.h"
#include "viewserver/IViewMailBox.h"
#include "viewserver/ViewMailBox.h"

namespace {

using ViewCalls = std::vector<std::string>;

// Stands in for the mode and writes each call down as text, with the enums as their numbers, so
// that a test compares plain strings such as "key 4 0". Setting throwNext makes the next key call
// fail.
class RecordingViewListener : public IViewMailBox {
public:
    void ViewOnKeyChange(KEY_ID key, KEY_STATE state) override
    {
        if (throwNext) {
            // Cleared before the throw, so just one call fails and the following one is recorded
            // as usual. The failed call leaves no entry.
            throwNext = false;
            throw std::runtime_error("mode failed");
        }
        calls.push_back("key " + std::to_string(key) + " " + std::to_string(state));
    }
    void ViewOnEncoderChange(ENCODER_ID encoder, int steps, unsigned long time) override
    {
        calls.push_back("encoder " + std::to_string(encoder) + " " + std::to_string(steps) + " " +
                        std::to_string(time));
    }
    ViewCalls calls;
    bool throwNext = false;
};

// Keeps the texts in the order sent. It has no locking, so it suits tests that send from a single
// thread.
class RecordingSender : public IAsyncMessageSender {
public:
    virtual ~RecordingSender() = default;
    void SendAsyncMessage(const std::string& text) override { sent.push_back(text); }
    ViewCalls sent;
};

struct LineCase {
    const char* line;
    const char* call; // null: the line is ignored
};

TEST(ViewMailBoxLines, KeyLinesGiveTheKeyAndStateNumbers)
{
    // A line of the right form is passed on even when its words are unknown: 21 stands for an
    // unknown key and 4 for an unknown state, and case counts, so "store" gives 21. Spaces or tabs
    // may separate the words and trail the line, but a leading space, a doubled one after "set" or
    // an extra word makes it ignored.
    const LineCase cases[] = {
        {"set \\\\Keys\\Store Press\r\n", "key 4 0"},
        {"set \\\\Keys\\store Press\n", "key 21 0"},
        {"set \\\\Keys\\EncoderSelect Release", "key 0 1"},
        {"set \\\\Keys\\Rta   Held \r\n", "key 14 2"},
        {"set \\\\Keys\\MuteHighR Repeat\n", "key 20 3"},
        {"set \\\\Keys\\Geq\tPressed\n", "key 6 4"},
        {"set \\\\Keys\\Xover press\n", "key 7 4"},
        {"set \\\\Keys\\StorePress\n", "key 21 4"}, // split greedily: "StorePres" and "s"
        {"set \\\\Keys\\Store9 Press\n", "key 21 0"},
        {" set \\\\Keys\\Store Press\n", nullptr},
        {"set  \\\\Keys\\Store Press\n", nullptr},
        {"set \\\\Keys\\Store Press now\n", nullptr},
        {"set \\\\Keys\\Store 1\n", nullptr},
        {"set \\Keys\\Store Press\n", nullptr},
        {"get \\\\Keys\\Store Press\n", nullptr},
        {"bump \\\\Keys\\Store Press\n", nullptr},
        {"set \\\\Keys\\ Press\n", nullptr},
        {"", nullptr},
    };
    RecordingViewListener listener;
    ViewMailBox mailbox(&listener, std::chrono::milliseconds(0));
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        listener.calls.clear();
        EXPECT_EQ(mailbox.ProcessCommand(c.line), "");
        // The whole list is compared, so an ignored line must cause no call at all and a good one
        // exactly one.
        EXPECT_EQ(listener.calls, c.call != nullptr ? ViewCalls{c.call} : ViewCalls{});
    }
}

TEST(ViewMailBoxLines, EveryKeyWordAndStateWordHasItsNumber)
{
    // The position in the array is the expected number. The 21 words fill 0 to 20, which makes 21,
    // one past the last, the answer for unknown words.
    const char* const words[kNumberOfKeys] = {
        "EncoderSelect", "Back",    "Wizard",  "Recall",  "Store",     "Utility",  "Geq",
        "Xover",         "Peq",     "Fenrix",  "Compressor", "Delay",  "Subharmonic", "Limiter",
        "Rta",           "MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR",
    };
    for (int key = 0; key < kNumberOfKeys; ++key)
        EXPECT_EQ(ViewMailBox::keyFromWord(words[key]), key) << words[key];
    // "Rta" is key 14, but the match is case-sensitive, so the capitals make it unknown.
    EXPECT_EQ(ViewMailBox::keyFromWord("RTA"), 21);
    EXPECT_EQ(ViewMailBox::keyFromWord(""), 21);
    const char* const states[] = {"Press", "Release", "Held", "Repeat"};
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(ViewMailBox::keyStateFromWord(states[state]), state) << states[state];
    EXPECT_EQ(ViewMailBox::keyStateFromWord("Hold"), 4);
}

TEST(ViewMailBoxLines, StepsAreReadAsAtoiDoesButSaturate)
{
    struct Case {
        const char* text;
        int steps;
    };
    // Reading stops at the first character that does not fit, so "3-4" gives 3 and "--5" gives 0.
    // Past the range of int the result sticks at the nearer end: 2147483648, one above INT_MAX,
    // still gives INT_MAX, a case for which atoi itself promises nothing.
    const Case cases[] = {
        {"-3", -3},         {"12", 12},          {"0", 0},
        {"-", 0},           {"--5", 0},          {"3-4", 3},
        {"-0", 0},          {"2147483647", INT_MAX}, {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX}, {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN},
        {"-99999999999999999999", INT_MIN}, {"007", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewMailBox::stepsFromText(c.text), c.steps) << c.text;
}

TEST(ViewMailBoxLines, EncoderLinesTurnByTheStepsWithTheTicksSinceThePreviousLine)
{
    Platform::TimerCounterBlock& timer = Platform::board().timerBlock();
    // With manual ticks the count moves only through presetCount, which makes the elapsed times
    // exact.
    timer.setManualTicks(true);
    RecordingViewListener listener;
    ViewMailBox first(&listener, std::chrono::milliseconds(0));
    ViewMailBox second(&listener, std::chrono::milliseconds(0));

    timer.presetCount(1000);
    // This line sets the shared time stamp to 1000. Its own elapsed time depends on what ran
    // earlier in the process, so the call is cleared without being checked.
    first.ProcessCommand("bump \\\\Encoders\\Main -3\r\n");
    listener.calls.clear();
    struct Case {
        uint32_t count;
        const char* line;
        const char* call;
    };
    // The elapsed time is the count minus that of the previous good line, in unsigned 32-bit
    // arithmetic: 1037 - 1000 = 37, then 1040 - 1037 = 3. After 0xFFFFFFF0 a count of 0x10 gives
    // 0x20, or 32. "bump" and "set" do the same here, and a name other than "Main" counts as
    // encoder 1. The order of the cases matters, since each builds on the one before.
    const Case cases[] = {
        {1037, "bump \\\\Encoders\\Main -3\r\n", "encoder 0 -3 37"},
        {1040, "set \\\\Encoders\\Main -3\n", "encoder 0 -3 3"},
        {1050, "bump \\\\Encoders\\Aux 2\n", "encoder 1 2 10"},
        {1050, "set \\\\Encoders\\main 5", "encoder 1 5 0"},
        {0xFFFFFFF0u, "bump \\\\Encoders\\Main 99999999999\n", "encoder 0 2147483647 4294966230"},
        {0x10u, "bump \\\\Encoders\\Main 3-4\n", "encoder 0 3 32"}, // across the wrap of the count
        {0x20u, "bump \\\\Encoders\\Main x\n", nullptr},
        {0x20u, "bumpset \\\\Encoders\\Main 1\n", nullptr},
        {0x20u, "bump \\\\Encoders\\Main\n", nullptr},
        {0x20u, "bump \\\\Encoders\\Main 1 1\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        listener.calls.clear();
        timer.presetCount(c.count);
        // Every view connection shares the previous time stamp.
        (c.count % 2 == 0 ? first : second).ProcessCommand(c.line);
        // Count 1037 is odd and goes to the second mailbox, the even ones to the first. So the 37
        // is measured from a line the first handled, and the 3 after it from one the second
        // handled.
        EXPECT_EQ(listener.calls, c.call != nullptr ? ViewCalls{c.call} : ViewCalls{});
    }
    // The timer belongs to the process-wide board, so it is taken out of manual mode for the tests
    // that follow.
    timer.reset();
}

TEST(ViewMailBoxLines, AListenerErrorIsReportedAndTheNextLineIsHandled)
{
    RecordingViewListener listener;
    ViewMailBox mailbox(&listener, std::chrono::milliseconds(0));
    listener.throwNext = true;
    EXPECT_EQ(mailbox.ProcessCommand("set \\\\Keys\\Back Press\n"), "");
    // The listener's exception must not leave ProcessCommand or close the connection; the sender
    // gets the same empty answer as for any other line.
    EXPECT_TRUE(mailbox.isOpen());
    mailbox.ProcessCommand("set \\\\Keys\\Back Release\n");
    EXPECT_EQ(listener.calls, ViewCalls{"key 1 1"});

    // A mailbox without a listener accepts a valid key line and answers it with the empty string
    // as well.
    ViewMailBox deaf(nullptr, std::chrono::milliseconds(0));
    EXPECT_EQ(deaf.ProcessCommand("set \\\\Keys\\Back Press\n"), "");
}

// The CPU time of this thread so far.
std::chrono::nanoseconds ThreadCpuTime()
{
    // Reads this thread's own CPU clock, so time spent waiting while other threads run is not
    // counted.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A line longer than any a view sends is dropped before it is parsed: no
// call, next to no time, and the next line is handled as ever.
TEST(ViewMailBoxLines, AnOverlongLineIsDroppedUnread)
{
    const std::string key = "set \\\\Keys\\Store";
    struct LongCase {
        const char* name;
        std::string line;
        const char* call; // null: dropped
    };
    // The last two cases pin the limit to the byte. "Press\n" is 6 characters, so padding of
    // kLongestLine - key.size() - 6 makes a line of exactly kLongestLine, which is handled; one
    // more space makes it too long.
    const LongCase cases[] = {
        {"64 KiB of key word", key + std::string(65536, 'a') + "\n", nullptr},
        // The shape the key expression backtracks on for every split of the word.
        {"64 KiB of key word and a stray character", key + std::string(65536, 'a') + "!\n", nullptr},
        {"64 KiB of white space in a key line", key + std::string(65536, ' ') + "Press\n", nullptr},
        {"64 KiB of digits in an encoder line", "bump \\\\Encoders\\Main " + std::string(65536, '7') + "\n", nullptr},
        {"just over the cap", key + std::string(ViewMailBox::kLongestLine - key.size() - 5, ' ') + "Press\n", nullptr},
        {"at the cap", key + std::string(ViewMailBox::kLongestLine - key.size() - 6, ' ') + "Press\n", "key 4 0"},
    };
    RecordingViewListener listener;
    ViewMailBox mailbox(&listener, std::chrono::milliseconds(0));
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        listener.calls.clear();
        if (c.call == nullptr) {
            // The thread's CPU time can take in a pause of the whole machine:
            // the fastest of a few tries counts.
            constexpr std::chrono::nanoseconds kBound = std::chrono::milliseconds(1);
            // Starting at the maximum lets the loop in for its first try. It ends with the first
            // try under 1 ms, or after five.
            std::chrono::nanoseconds fastest = std::chrono::nanoseconds::max();
            for (int tries = 0; tries < 5 && fastest >= kBound; ++tries) {
                const auto before = ThreadCpuTime();
                EXPECT_EQ(mailbox.ProcessCommand(c.line), "");
                fastest = std::min(fastest, ThreadCpuTime() - before);
            }
            EXPECT_LT(fastest.count(), kBound.count()) << "ns of CPU time";
            // The calls are cleared once per case and not per try, so this covers every
            // repetition.
            EXPECT_EQ(listener.calls, ViewCalls{});
        } else {
            EXPECT_EQ(mailbox.ProcessCommand(c.line), "");
            EXPECT_EQ(listener.calls, ViewCalls{c.call});
        }
        mailbox.ProcessCommand("set \\\\Keys\\Back Press\n");
        // Looks at the last call only, because the line at the cap has already left its own entry.
        EXPECT_EQ(listener.calls.back(), "key 1 0");
    }
}

TEST(ViewMailBoxSender, MirrorLinesGoToTheConnectionWhileItIsSet)
{
    // Outgoing lines do not involve the listener, so these tests pass none.
    ViewMailBox mailbox(nullptr, std::chrono::milliseconds(0));
    EXPECT_EQ(mailbox.OnStarted(), "Controller Started");
    EXPECT_EQ(mailbox.OnStopping(), "Controller Stopping");
    RecordingSender connection;
    mailbox.Outbox("ledSetState 1 1\n"); // no connection yet: dropped

    ::testing::internal::CaptureStdout();
    mailbox.SetAsyncMessageSender(&connection);
    mailbox.Outbox("ledSetState 2 1\n");
    mailbox.SetAsyncMessageSender(nullptr);
    mailbox.Outbox("ledSetState 3 1\n");
    // Capturing covers the set, the clear and the lines around them, so this also shows that
    // sending a line prints nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Setting AsyncMessageSender\nClearing AsyncMessageSender\n");
    EXPECT_EQ(connection.sent, ViewCalls{"ledSetState 2 1\n"});
}

TEST(ViewMailBoxSender, NoLineReachesAConnectionOnceItsClearingHasReturned)
{
    // Counts the sends that begin after it has been marked retired. The members are atomic because
    // the outbox thread calls in while the test's thread sets the mark and reads the counts.
    class RetiringSender : public IAsyncMessageSender {
    public:
        virtual ~RetiringSender() = default;
        void SendAsyncMessage(const std::string&) override
        {
            if (retired.load())
                ++late;
            ++sent;
        }
        std::atomic<bool> retired{false};
        std::atomic<int> late{0};
        std::atomic<int> sent{0};
    };
    ViewMailBox mailbox(nullptr, std::chrono::milliseconds(0));
    std::atomic<bool> stop{false};
    // Sends without a pause for the whole test, so that each clearing is likely to meet a send in
    // progress.
    std::thread outbox([&] {
        while (!stop.load())
            mailbox.Outbox("ledSetState 1 1\n");
    });
    ::testing::internal::CaptureStdout();
    int late = 0;
    int sent = 0;
    for (int round = 0; round < 200; ++round) {
        auto connection = std::make_unique<RetiringSender>();
        mailbox.SetAsyncMessageSender(connection.get());
        // Waits until this connection has received a line, so that clearing happens under traffic.
        // The bound on the spins keeps a stalled thread from hanging the test.
        for (int spin = 0; spin < 100000 && connection->sent.load() == 0; ++spin)
            std::this_thread::yield();
        mailbox.SetAsyncMessageSender(nullptr);
        // Marked only after the clearing has returned: a send finishing during the call is
        // allowed, one that starts afterwards is counted as late. The yield gives such a late send
        // a chance to happen.
        connection->retired.store(true);
        std::this_thread::yield();
        // The counts are read before the round ends, as the connection is destroyed there.
        late += connection->late.load();
        sent += connection->sent.load();
    }
    stop.store(true);
    // The thread uses both the mailbox and the stop flag by reference, so it has to be joined
    // while they exist. Destroying a std::thread still joinable would end the program.
    outbox.join();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(late, 0);
    // Without this the test would also pass if no line had ever been delivered.
    EXPECT_GT(sent, 0);
}

// A fresh process (the death-test child runs this test alone): the first
// encoder line reports the whole tick count as its elapsed time.
TEST(ViewMailBoxFirstLineDeathTest, TheFirstEncoderLineReportsTheWholeTickCount)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The shared stamp can only be seen untouched before any encoder line in the process, hence
    // the child. With nothing before it, a count of 4321 is reported whole. The child passes its
    // verdict through the exit code, 0 for a match and 1 otherwise.
    EXPECT_EXIT(
        {
            Platform::board().timerBlock().setManualTicks(true);
            Platform::board().timerBlock().presetCount(4321);
            RecordingViewListener listener;
            ViewMailBox mailbox(&listener, std::chrono::milliseconds(0));
            mailbox.ProcessCommand("bump \\\\Encoders\\Main 1\n");
            std::exit(listener.calls == ViewCalls{"encoder 0 1 4321"} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
