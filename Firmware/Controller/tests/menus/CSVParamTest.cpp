// The state-variable proxy against the recording fake model console: what
// create subscribes and in which order, sets without local change, changes
// pushed by the model reaching the callback converted, rebinding, the list,
// the bounded waiting read, conversions and the display form of texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <functional>
#include <cmath>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "menus/framework/CSVParam.h"
#include "modes/StateMutex.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/PublishedFakes.h"

using ControllerTest::eventually;
using ControllerTest::FakeModelConsole;
using MenuTest::ProxyRig;

namespace {

// The middle parts match what BindMute hands to create: "Preset", "OutputGains" and the variable
// name, with "SV" set between the last two. Lines the client sends carry this path plus a suffix
// such as \f, so a change to either side must be made in both.
const std::string kMutePath = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute";
const std::string kOtherMutePath = "\\\\Preset\\OutputGains\\SV\\LowRightOutputMute";

// Both variables start at "Off", number 0, so the first value a numeric proxy reports here is 0.
// Tests that need to tell a real value from a default register their own variable starting at 1.
void AddMutes(FakeModelConsole& fake)
{
    fake.addVariable(kMutePath, {"Off", 0, 0, "0", {"Off", "On"}});
    fake.addVariable(kOtherMutePath, {"Off", 0, 0, "0", {"Off", "On"}});
}

// T is spelled out at each call, because a lambda gives the compiler nothing to deduce
// std::function<bool(T)> from. create runs under the state mutex. A text proxy keeps the text
// aspect, while every other proxy is bound on units.
template <class T>
void BindMute(CSVParam<T>& proxy, std::string const& sv, bool meter, std::function<bool(T)> cb)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    proxy.create("Preset", "OutputGains", sv, meter, std::move(cb),
                 proxy.Aspect() == Junctra::SV_ASPECT_TEXT ? Junctra::SV_ASPECT_TEXT : Junctra::SV_ASPECT_UNITS);
}

// One row binds a proxy and hands back its registration. Returning the registration instead of the
// proxy lets int and string proxies, which are different types, go through the same loop.
struct SubscriptionCase {
    const char* what;
    std::function<Junctra::GuiSVCallback&(ProxyRig&)> bind;
    std::vector<int> aspects; // what the proxy's registration subscribed
    std::vector<std::string> lines; // what the console client sent for them
};

// The client sends the list as "lc" and the value aspects as one "sub" of
// all aspects; a meter is only ever read with "asyncget", again and again.
TEST(CSVParamTest, CreateSubscribesTheListTheValueAndTheText)
{
    // The proxies live outside the loop, so they outlast the rig made for each row. That is why
    // each registration is destroyed by hand at the end of its row, while its rig still exists.
    CSVParam<int> intProxy;
    CSVParam<OV2::PyxString> textProxy;
    CSVParam<int> meterProxy;
    const std::string list = "lc \"" + kMutePath + "\\EN\"\n";
    const std::string all = "sub \"" + kMutePath + "\\*\"\n";
    const std::string poll = "asyncget \"" + kMutePath + "\\f\"\n";
    const std::vector<SubscriptionCase> cases = {
        {"int",
         [&](ProxyRig&) -> Junctra::GuiSVCallback& {
             BindMute<int>(intProxy, "LowLeftOutputMute", false, [](int) { return true; });
             return intProxy.registration;
         },
         {0, 1, 5}, {list, all}},
        {"string",
         [&](ProxyRig&) -> Junctra::GuiSVCallback& {
             BindMute<OV2::PyxString>(textProxy, "LowLeftOutputMute", false, [](OV2::PyxString) { return true; });
             return textProxy.registration;
         },
         {0, 5}, {list, all}},
        {"meter, polled only",
         [&](ProxyRig&) -> Junctra::GuiSVCallback& {
             BindMute<int>(meterProxy, "LowLeftOutputMute", true, [](int) { return true; });
             return meterProxy.registration;
         },
         {1}, {poll}},
    };
    for (const SubscriptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProxyRig rig;
        AddMutes(rig.fake);
        Junctra::GuiSVCallback& registration = c.bind(rig);
        std::vector<int> subscribed;
        // Probing the aspect numbers 0 to 9 in rising order gives a sorted list, so the expected
        // aspects in the table must be written in rising order too.
        for (int a = 0; a < 10; ++a)
            if (registration.isSubscribed(static_cast<Junctra::SV_ASPECT_TYPE>(a)))
                subscribed.push_back(a);
        EXPECT_EQ(c.aspects, subscribed);
        // This waits for a number of lines, not for particular ones, since sending happens after
        // create returns.
        EXPECT_TRUE(eventually([&] { return rig.LinesOf(kMutePath).size() >= c.lines.size(); }));
        // A meter repeats its poll, so the line count depends on timing. Dropping repeats while
        // keeping first-seen order makes the meter row comparable, and still checks that the list
        // request comes before the "sub" in the other rows.
        std::vector<std::string> distinct;
        for (const std::string& line : rig.LinesOf(kMutePath))
            if (std::find(distinct.begin(), distinct.end(), line) == distinct.end())
                distinct.push_back(line);
        EXPECT_EQ(c.lines, distinct);
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        registration.destroy();
    }
}

TEST(CSVParamTest, SetSendsOneSetOnTheOwnAspectAndChangesNothingLocally)
{
    ProxyRig rig;
    AddMutes(rig.fake);
    CSVParam<int> mute;
    // Starts at -1, a value the model does not send here, so the first report of 0 can be told
    // from no report at all.
    std::atomic<int> reported{-1};
    BindMute<int>(mute, "LowLeftOutputMute", false, [&](int v) {
        reported = v;
        return true;
    });
    ASSERT_TRUE(eventually([&] { return reported.load() == 0; }));
    {
        // The console client takes this mutex before it runs a callback. Holding it across the set
        // and the read keeps the model's answer from landing in between, so the 0 is certain to be
        // the value from before the answer.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mute.SetValue(OV2::PyxValue(1), SV_ASPECT_OWN);
        EXPECT_EQ(0, mute.GetValue(false)) << "nothing changes until the model answers";
    }
    const std::string set = "set \"" + kMutePath + "\\f\" \"1\"\n";
    EXPECT_TRUE(rig.fake.waitForLine(set));
    EXPECT_TRUE(eventually([&] { return reported.load() == 1; })) << "the model's change line comes back";
    // Counted after the answer has arrived, so the set line has gone through and a count of 1
    // means it was not sent twice.
    EXPECT_EQ(1u, rig.fake.countLines(set));
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(1, mute.GetValue(false));
}

TEST(CSVParamTest, PushedChangesReachTheCallbackConvertedAndTheListArrives)
{
    ProxyRig rig;
    AddMutes(rig.fake);
    CSVParam<int> mute;
    CSVParam<OV2::PyxString> text;
    // Callbacks run with the state mutex already held and then take this lock. Test code must keep
    // that order: taking the state mutex while holding this one could deadlock.
    std::mutex seenLock;
    std::vector<int> numbers;
    std::vector<std::string> texts;
    BindMute<int>(mute, "LowLeftOutputMute", false, [&](int v) {
        std::lock_guard<std::mutex> guard(seenLock);
        numbers.push_back(v);
        return true;
    });
    BindMute<OV2::PyxString>(text, "LowLeftOutputMute", false, [&](OV2::PyxString v) {
        std::lock_guard<std::mutex> guard(seenLock);
        texts.push_back(v);
        return true;
    });
    // Both proxies are bound to the same variable, and each has to receive the list for itself
    // before the push.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return mute.GetEnum(1) == "On" && text.GetEnum(1) == "On";
    }));
    // One push checks both conversions: the int proxy cuts "-2.9" toward zero to -2, where
    // rounding down would give -3, and the string proxy passes the text on as it came.
    rig.fake.pushChange(kMutePath, "-2.9");
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> guard(seenLock);
        return !numbers.empty() && numbers.back() == -2 && !texts.empty() && texts.back() == "-2.9";
    }));
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ("Off", mute.GetEnum(0));
    EXPECT_EQ("Empty", mute.GetEnum(2)) << "past the list";
}

// The client asks for the list before the value, so the list arrives first:
// it must not be reported as a value of 0 (a lit mute LED would go dark).
TEST(CSVParamTest, TheListArrivingFirstReportsNoValueBeforeTheModelsOwn)
{
    ProxyRig rig;
    // The variable starts at 1, so a 0 in the recorded numbers can't have come from the model.
    rig.fake.addVariable(kMutePath, {"On", 1, 100, "1", {"Off", "On"}});
    CSVParam<int> mute;
    std::mutex seenLock;
    std::vector<int> numbers;
    BindMute<int>(mute, "LowLeftOutputMute", false, [&](int v) {
        std::lock_guard<std::mutex> guard(seenLock);
        numbers.push_back(v);
        return true;
    });
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> guard(seenLock);
        return !numbers.empty();
    }));
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ("On", mute.GetEnum(1)) << "the list did arrive";
    }
    // The state mutex first, as the console client takes it before the callback.
    std::lock_guard<std::recursive_mutex> stateGuard(getStateMutex());
    mute.registration.destroy();
    std::lock_guard<std::mutex> guard(seenLock);
    // The expected vector has as many entries as were recorded, all of them 1. Two reports of 1
    // pass, while a sequence of 0 and then 1 fails, however many reports arrived.
    EXPECT_EQ(std::vector<int>(numbers.size(), 1), numbers) << "only the model's value is reported";
}

TEST(CSVParamTest, RebindingUnsubscribesTheOldPathFirst)
{
    ProxyRig rig;
    AddMutes(rig.fake);
    CSVParam<int> mute;
    std::mutex seenLock;
    std::vector<int> numbers;
    // Both bindings share this callback, so values from the old and the new variable end up in one
    // list and have to be told apart by number.
    auto record = [&](int v) {
        std::lock_guard<std::mutex> guard(seenLock);
        numbers.push_back(v);
        return true;
    };
    BindMute<int>(mute, "LowLeftOutputMute", false, record);
    ASSERT_TRUE(rig.fake.waitForLine("sub \"" + kMutePath + "\\*\"\n"));
    BindMute<int>(mute, "LowRightOutputMute", false, record);
    ASSERT_TRUE(rig.fake.waitForLine("sub \"" + kOtherMutePath + "\\*\"\n"));
    const std::vector<std::string> lines = rig.fake.lines();
    // The start values mean "not found": 0 for the unsubscribe, which can't be the first line as
    // the old path's requests precede it, and the line count for the new subscription.
    std::size_t lastUnsubOfOld = 0;
    std::size_t firstSubOfNew = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // rfind with position 0 is a prefix test. It keeps the two kinds apart, because "unsub"
        // does not begin with "sub". The last unsubscribe and the first new subscription are kept,
        // the strictest pair to compare.
        if (lines[i].rfind("unsub", 0) == 0 && lines[i].find(kMutePath) != std::string::npos)
            lastUnsubOfOld = i;
        if (lines[i].rfind("sub", 0) == 0 && lines[i].find(kOtherMutePath) != std::string::npos &&
            firstSubOfNew == lines.size())
            firstSubOfNew = i;
    }
    EXPECT_NE(0u, lastUnsubOfOld) << "the old path was unsubscribed";
    EXPECT_LT(lastUnsubOfOld, firstSubOfNew);

    // The old variable is pushed first, so waiting for the 7 gives the 5 its chance to show up
    // before the test checks that it is absent.
    rig.fake.pushChange(kMutePath, "5");
    rig.fake.pushChange(kOtherMutePath, "7");
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> guard(seenLock);
        return !numbers.empty() && numbers.back() == 7;
    }));
    std::lock_guard<std::mutex> guard(seenLock);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 5), 0) << "the old variable no longer reports";
}

TEST(CSVParamTest, AnUnboundProxyIsSilent)
{
    // The rig is here although nothing is bound, so that any line sent by the set or the bump
    // would be recorded and fail the last check.
    ProxyRig rig;
    CSVParam<int> mute;
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    mute.SetValue(OV2::PyxValue(1), SV_ASPECT_OWN);
    mute.BumpValue(OV2::PyxValue(1), SV_ASPECT_OWN);
    EXPECT_EQ(0, mute.GetValue(true));
    EXPECT_EQ("Empty", mute.GetEnum(0));
    EXPECT_TRUE(rig.fake.lines().empty());
}

// A driver that has no handle for the path (a model driver not connected to
// a model) leaves the proxy unbound instead of subscribing through nothing.
TEST(CSVParamTest, CreateWithoutAHandleLeavesTheProxyUnbound)
{
    ControllerTest::PublishedFakes fakes;
    CSVParam<int> mute;
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    mute.create("Preset", "OutputGains", "LowLeftOutputMute", false, [](int) { return true; },
                Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(nullptr, mute.registration.getSV());
    mute.SetValue(OV2::PyxValue(1), SV_ASPECT_OWN);
    EXPECT_EQ(0, mute.GetValue(false));
}

TEST(CSVParamTest, TheWaitingReadIsBoundedAndNeverWaitsUnderTheStateMutex)
{
    ProxyRig rig;
    CSVParam<OV2::PyxString> unknown; // the fake knows no such variable
    BindMute<OV2::PyxString>(unknown, "NoSuchVariable", false, [](OV2::PyxString) { return true; });
    // Bounded: without the lock it gives up after the setting and returns.
    Platform::setSvWaitTimeoutMs(20);
    // The variable has no value to deliver, so the read falls back to 0, seen here as the text
    // "0".
    EXPECT_EQ("0", unknown.GetValue(Junctra::SV_ASPECT_STEP, true).toString());
    // Under the lock it does not wait at all, however long the setting.
    Platform::setSvWaitTimeoutMs(600000);
    // The read runs on its own thread because the bound is now ten minutes. If it did wait, the
    // test could still report the failure instead of hanging with it.
    std::atomic<bool> returned{false};
    std::thread holder([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        unknown.GetValue(Junctra::SV_ASPECT_STEP, true);
        returned = true;
    });
    const bool finished = eventually([&] { return returned.load(); });
    EXPECT_TRUE(finished) << "a read under the state mutex must not wait";
    // Joining a thread that is still waiting would block for the rest of the ten minutes, and
    // destroying a joinable std::thread ends the program, so a stuck one is detached.
    if (finished)
        holder.join();
    else
        holder.detach();
}

TEST(CSVParamTest, TheWaitBoundIsAHostSettingOfTwoSeconds)
{
    // Checks the order of precedence: 2000 with nothing set, 50 from the environment variable,
    // then 70 from an explicit call although the variable still says 50. The reset at both ends
    // keeps a value from leaking between tests.
    Platform::resetHostSettings();
    ::unsetenv("PELKO_SV_WAIT_MS");
    EXPECT_EQ(2000u, Platform::svWaitTimeoutMs());
    ::setenv("PELKO_SV_WAIT_MS", "50", 1);
    EXPECT_EQ(50u, Platform::svWaitTimeoutMs());
    Platform::setSvWaitTimeoutMs(70);
    EXPECT_EQ(70u, Platform::svWaitTimeoutMs());
    ::unsetenv("PELKO_SV_WAIT_MS");
    Platform::resetHostSettings();
}

struct ConversionCase {
    double reported;
    int asInt;
    unsigned asUnsigned;
    bool asBool;
};

// In C++ a plain cast of 1e12 or NaN to int is undefined, so Convert has to clamp first. Fractions
// are cut toward zero, negatives become 0 as unsigned, and NaN becomes 0. The bool looks at the
// number before cutting: 0.5 is 0 as an int but true as a bool.
TEST(CSVParamTest, ReportedNumbersSaturateIntoTheValueType)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ConversionCase cases[] = {
        {2.9, 2, 2u, true},
        {-2.9, -2, 0u, true},
        {0.5, 0, 0u, true},
        {0.0, 0, 0u, false},
        {1e12, std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max(), true},
        {-1e12, std::numeric_limits<int>::min(), 0u, true},
        {nan, 0, 0u, false},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.reported);
        const OV2::PyxValue value(c.reported);
        EXPECT_EQ(c.asInt, CSVParam<int>::Convert(value));
        EXPECT_EQ(c.asUnsigned, CSVParam<unsigned int>::Convert(value));
        EXPECT_EQ(c.asBool, CSVParam<bool>::Convert(value));
    }
    EXPECT_EQ(2.5f, CSVParam<float>::Convert(OV2::PyxValue(2.5)));
}

TEST(CSVParamTest, UppercaseKeepsTextsWithAUnit)
{
    // The match is on letter case and not just on a leading number: "-3 dB" is kept while "3 db"
    // becomes "3 DB". No number is needed either, as "forms" stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"off", "OFF"},         {"Mono Sub", "MONO SUB"}, {"12 ms", "12 ms"},   {"forms", "forms"},
        {"10 ft", "10 ft"},     {"1.0 kHz", "1.0 kHz"},   {"-3 dB", "-3 dB"},   {"+4 dBu", "+4 dBu"},
        {"2 Vrms", "2 Vrms"},   {"Jovell", "Jovell"},     {"12 MS", "12 MS"},   {"3 db", "3 DB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second, CSVParam<int>::Uppercase(c.first));
        EXPECT_EQ(c.second, CSVParam<OV2::PyxString>::Uppercase(c.first));
    }
}

} // namespace

namespace {

// A proxy whose console device has gone (its mailbox destroyed) reads as an
// unbound one, 0, instead of throwing into the draw that reads it.
TEST(CSVParamTest, AProxyWhoseDeviceHasGoneReadsAsUnbound)
{
    // Declared outside the block, so the proxy outlives the rig and still holds its binding when
    // the rig is destroyed.
    CSVParam<int> proxy;
    std::atomic<int> seen{-1};
    {
        ProxyRig rig;
        AddMutes(rig.fake);
        // Registers the path again, now at 1, so that the 0 read after the rig has gone can't be a
        // leftover value.
        rig.fake.addVariable(kMutePath, {"On", 1, 100, "1", {"Off", "On"}});
        BindMute<int>(proxy, "LowLeftOutputMute", false, [&](int v) {
            seen = v;
            return true;
        });
        ASSERT_TRUE(eventually([&] { return seen.load() == 1; }));
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(1, proxy.GetValue(false));
    }
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_NO_THROW(EXPECT_EQ(0, proxy.GetValue(false)));
    EXPECT_NO_THROW(EXPECT_EQ(0, proxy.GetValue(true)));
    // Destroying the registration has to work with the device gone as well. It is done here, under
    // the state mutex.
    proxy.registration.destroy();
}

} // namespace
