// The reply processing: lines fed through the input queue update the GuiSVs'
// records and reach their callbacks; errors stay with their line; a
// connection loss resets every GuiSV and queues its subscriptions again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConsoleClientRig.h"
#include "net/ConsoleTokeniser.h"
#include "exceptions/OV2Exception.h"
#include "net/GuiSVCallback.h"

using namespace Junctra;
using ControllerTest::ConsoleClientRig;
using Lines = std::vector<std::string>;

namespace {

using ControllerTest::kGain;
using ControllerTest::kQuotedGain;

// Registers one recorder for the aspects given (every aspect 0 to 9 by
// default). Enabled and exists reach every registration, so a recorder
// registered n times hears of them n times.
struct AllAspects {
    // The handler is shared by all the aspects given, and the number of aspects sets the expected
    // counts: with five of them, one change of enabled is recorded five times.
    AllAspects(std::shared_ptr<GuiSV> sv, GuiSVHandler handler,
               std::vector<SV_ASPECT_TYPE> aspects = {SV_ASPECT_TEXT, SV_ASPECT_UNITS, SV_ASPECT_NORMALISED,
                                                      SV_ASPECT_RAW, SV_ASPECT_ALL, SV_ASPECT_ENUMS,
                                                      SV_ASPECT_ENABLED, SV_ASPECT_EXISTS, SV_ASPECT_STEP,
                                                      SV_ASPECT_ATTRIBUTE})
    {
        // The callback must be bound to its GuiSV before any aspect can be subscribed.
        callback.create(std::move(sv), std::move(handler));
        for (SV_ASPECT_TYPE a : aspects)
            callback.subscribe(a);
    }
    GuiSVCallback callback;
};

} // namespace

using ConsoleReplies = ConsoleClientRig;

// Checks the splitting alone, without a device, since the reply processing depends on these tokens
// for verb, path and values.
TEST(ConsoleTokeniser, SplitsByTheConsoleRules)
{
    struct Case {
        const char* line;
        Lines tokens;
    };
    // A quote groups words only at the start of a token: after word it ends that token, and the
    // next one keeps the quote character. A quote left open at the line end yields no token, while
    // an empty pair yields an empty one. Control characters separate like spaces, a newline ends
    // the line, and backslashes are ordinary characters.
    const Case cases[] = {
        {"word \"two words\" 'single'", {"word", "two words", "single"}},
        {"word\"quoted\"", {"word", "\"quoted"}},
        {"a \"open\nb", {"a"}},
        {"a\tb\vc\fd\re\af\bg", {"a", "b", "c", "d", "e", "f", "g"}},
        {"\"\" ''", {"", ""}},
        {"x 'it \"is\"' y", {"x", "it \"is\"", "y"}},
        {"back\\slash \"\\\\VD\\SV\\N\"", {"back\\slash", "\\\\VD\\SV\\N"}},
        {"end\nignored", {"end"}},
        {"", {}},
        {"\x01\xff", {"\x01\xff"}},
    };
    for (const Case& c : cases) {
        const OV2::PyxString line(c.line);
        std::vector<ConsoleString> tokens;
        consoleTokenise(line, tokens);
        Lines got;
        for (const ConsoleString& token : tokens)
            got.push_back(token.toString());
        EXPECT_EQ(c.tokens, got) << c.line;
    }
}

// The order is part of the contract: exists and enabled are reported before the values, so a
// handler for a value already finds the GuiSV enabled.
TEST_F(ConsoleReplies, AnAllViewsAnswerFillsEveryAspectAndCallsBackInOrder)
{
    auto gain = sv(kGain, 0, OV2::PyxFloat32);
    AllAspects watch(gain, recorder("g"), {SV_ASPECT_TEXT, SV_ASPECT_UNITS, SV_ASPECT_NORMALISED, SV_ASPECT_RAW,
                                           SV_ASPECT_ALL});
    output();
    // The four values are text, units, normalised and raw, in that order. The all-views aspect has
    // no field of its own and takes the raw value.
    const std::string line = "subr " + kQuotedGain + "\\*\" \"-3.0 dB\" \"-3\" \"45.5%\" \"-3.0\"\n";
    feed(line);
    // Five registrations hear of exists (7) and of enabled (6), which makes five calls each; then
    // each value aspect, 0 to 4, calls its one handler.
    EXPECT_EQ((Lines{"g:7", "g:7", "g:7", "g:7", "g:7", "g:6", "g:6", "g:6", "g:6", "g:6", "g:0", "g:1", "g:2", "g:3",
                     "g:4"}),
              calls);
    EXPECT_EQ("-3.0 dB", gain->getCurrentValue(SV_ASPECT_TEXT).toString());
    EXPECT_EQ(-3.0, gain->getCurrentValue(SV_ASPECT_UNITS).get<double>());
    // The percent sign is dropped and the number is not scaled: "45.5%" is stored as 45.5, not
    // 0.455.
    EXPECT_EQ(45.5, gain->getCurrentValue(SV_ASPECT_NORMALISED).get<double>());
    EXPECT_EQ(OV2::PyxFloat32, gain->getCurrentValue(SV_ASPECT_RAW).getPyxDataType());
    // The raw text is decoded to the data type given when the GuiSV was requested, here a float.
    EXPECT_EQ(-3.0f, gain->getCurrentValue(SV_ASPECT_RAW).get<float>());
    EXPECT_EQ(gain->getCurrentValue(SV_ASPECT_RAW), gain->getCurrentValue(SV_ASPECT_ALL));
    for (SV_ASPECT_TYPE a : {SV_ASPECT_TEXT, SV_ASPECT_UNITS, SV_ASPECT_NORMALISED, SV_ASPECT_RAW, SV_ASPECT_ALL})
        EXPECT_TRUE(gain->isCurrentValueValid(a)) << a;

    calls.clear();
    feed(line);
    EXPECT_TRUE(calls.empty()) << "unchanged values call nobody";
    // With this flag the five values report again although nothing changed. Exists and enabled
    // still stay quiet, as they report changes only.
    gain->setFlags(GUISV_REPORT_ALWAYS);
    feed(line);
    EXPECT_EQ((Lines{"g:0", "g:1", "g:2", "g:3", "g:4"}), calls);

    calls.clear();
    gain->setFlags(0);
    // The normalised field repeats 45.5%, so aspect 2 is missing from the calls. The all-views
    // aspect reports because the raw value behind it changed.
    feed("set " + kQuotedGain + "\\*\" \"-2.0 dB\" \"-2\" \"45.5%\" \"-2.0\"\n");
    EXPECT_EQ((Lines{"g:0", "g:1", "g:3", "g:4"}), calls) << "only the changed fields report";
}

// A first value equal to the start value (0) still reaches the handlers:
// otherwise a muted-off output or a gain of 0 dB would never be shown. A
// repeat of it calls nobody.
TEST_F(ConsoleReplies, AFirstValueEqualToTheStartValueStillCallsBack)
{
    auto gain = sv(kGain, 0, OV2::PyxFloat32);
    AllAspects watch(gain, recorder("g"), {SV_ASPECT_UNITS});
    output();
    const std::string line = "get " + kQuotedGain + "\\f\" \"0\"\n";
    feed(line);
    // Counts only the units calls, since the first answer also reports exists and enabled to this
    // registration.
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "g:1"));
    // The stored number is 0 before and after the answer, so the valid mark is what shows that a
    // value has arrived.
    EXPECT_TRUE(gain->isCurrentValueValid(SV_ASPECT_UNITS));
    calls.clear();
    feed(line);
    EXPECT_EQ(0, std::count(calls.begin(), calls.end(), "g:1")) << "an unchanged value calls nobody";
}

// All the rows work on the same two GuiSVs, so a row's call count depends on the values the rows
// before it left behind. Reordering or inserting rows can change the expected counts.
TEST_F(ConsoleReplies, SingleViewAnswersDecodeByTheirSuffix)
{
    struct Case {
        std::string line;
        SV_ASPECT_TYPE aspect;
        OV2::PyxValue expected;
        int calls; // of the aspect's handlers
    };
    // The unsigned 32-bit type matters for the raw rows, where it sets the limit a value is cut
    // to.
    auto gain = sv(kGain, 0, OV2::PyxULong);
    auto name = sv("\\\\Node\\AT\\Instance_Name");
    AllAspects watchGain(gain, recorder("g"), {SV_ASPECT_TEXT, SV_ASPECT_UNITS, SV_ASPECT_NORMALISED, SV_ASPECT_RAW});
    // The fifth registration on this GuiSV, next to the four of watchGain. That is why the rows
    // for enabled expect 5 calls.
    GuiSVCallback enabledOnly;
    enabledOnly.create(gain, recorder("g"));
    enabledOnly.subscribe(SV_ASPECT_ENABLED);
    AllAspects watchName(name, recorder("n"), {SV_ASPECT_ATTRIBUTE});
    // Raw 99999999999 does not fit and is cut to 4294967295, so the next row, sending exactly that
    // number, changes nothing and expects 0 calls. Numbers are read as far as they go: "12.5abc"
    // gives 12.5 and "none" gives 0. For enabled, "yes" counts as 0 and "true" as 1. An EN suffix
    // on get, or no suffix, lands in the text aspect.
    const Case cases[] = {
        {"get " + kQuotedGain + "\\$\" \"12 ms\"\n", SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("12 ms")), 1},
        {"get " + kQuotedGain + "\\f\" \"12.5abc\"\n", SV_ASPECT_UNITS, OV2::PyxValue(12.5), 1},
        {"get " + kQuotedGain + "\\f\" \"none\"\n", SV_ASPECT_UNITS, OV2::PyxValue(0.0), 1},
        {"bumpr " + kQuotedGain + "\\%\" \"20%\"\n", SV_ASPECT_NORMALISED, OV2::PyxValue(20.0), 1},
        {"setr " + kQuotedGain + "\\r\" \"42\"\n", SV_ASPECT_RAW, OV2::PyxValue(uint32_t(42)), 1},
        {"set " + kQuotedGain + "\\r\" \"99999999999\"\n", SV_ASPECT_RAW, OV2::PyxValue(uint32_t(4294967295u)), 1},
        {"set " + kQuotedGain + "\\r\" \"4294967295\"\n", SV_ASPECT_RAW, OV2::PyxValue(uint32_t(4294967295u)), 0},
        {"get " + kQuotedGain + "\\Enabled\" \"yes\"\n", SV_ASPECT_ENABLED, OV2::PyxValue(uint8_t(0)), 5},
        {"get " + kQuotedGain + "\\Enabled\" \"true\"\n", SV_ASPECT_ENABLED, OV2::PyxValue(uint8_t(1)), 5},
        {"set " + kQuotedGain + "\\Enabled\" \"false\"\n", SV_ASPECT_ENABLED, OV2::PyxValue(uint8_t(0)), 5},
        {"get " + kQuotedGain + "\\EN\" \"x\"\n", SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("x")), 1},
        {"get " + kQuotedGain + "\" \"plain\"\n", SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("plain")), 1},
        {"get \"\\\\Node\\AT\\Instance_Name\" \"Stage\"\n", SV_ASPECT_ATTRIBUTE,
         OV2::PyxValue(OV2::PyxString("Stage")), 1},
    };
    for (const Case& c : cases) {
        calls.clear();
        feed(c.line);
        // A path under AT has no aspect suffix, and its value goes to the attribute aspect of the
        // second GuiSV.
        JunctraConsoleGuiSV& target = c.aspect == SV_ASPECT_ATTRIBUTE ? *name : *gain;
        EXPECT_EQ(c.expected, target.getCurrentValue(c.aspect)) << c.line;
        const std::string call = (c.aspect == SV_ASPECT_ATTRIBUTE ? "n:" : "g:") + std::to_string(c.aspect);
        EXPECT_EQ(c.calls, std::count(calls.begin(), calls.end(), call)) << c.line;
    }
    // Nobody is registered for the step aspect here; the answer must be recorded all the same.
    feed("get " + kQuotedGain + "\\step\" \"1\"\n");
    EXPECT_TRUE(gain->isCurrentValueValid(SV_ASPECT_STEP));
}

TEST_F(ConsoleReplies, ASetReplySendsTheHeldValueOnlyWithAValue)
{
    auto gain = sv(kGain);
    gain->setValue(SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("1")));
    gain->setValue(SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("2")));
    output();
    EXPECT_TRUE(gain->waitingForResponse());
    // A reply without a value ends the set in flight, so the GuiSV no longer waits, but it does
    // not trigger the held "2". That value stays marked as pending.
    feed("setr " + kQuotedGain + "\\$\"\n");
    EXPECT_TRUE(output().empty());
    EXPECT_FALSE(gain->waitingForResponse());
    EXPECT_EQ(0u, gain->getAspectForType(SV_ASPECT_TEXT).setInFlight);
    EXPECT_EQ(1u, gain->getAspectForType(SV_ASPECT_TEXT).hasPendingSet);
}

// Polling is paced by the answers: a reading that arrives for a subscribed aspect queues the next
// request, so there is no timer and no pile of requests at a slow console.
TEST_F(ConsoleReplies, APolledReadingAsksForTheNextOneWhileSubscribed)
{
    auto level = sv("\\\\VD\\Meter\\SV\\Level", GUISV_POLLED | GUISV_READ_ON_SUBSCRIBE);
    GuiSVCallback meter;
    meter.create(level, recorder("m"));
    meter.subscribe(SV_ASPECT_UNITS);
    EXPECT_EQ(Lines{"asyncget \"\\\\VD\\Meter\\SV\\Level\\f\"\n"}, output());
    feed("get \"\\\\VD\\Meter\\SV\\Level\\f\" \"-20\"\n");
    EXPECT_EQ(Lines{"asyncget \"\\\\VD\\Meter\\SV\\Level\\f\"\n"}, output());
    // Breaks the chain. The answer to the request already under way still arrives, and its -21 is
    // stored, but it asks for no further reading.
    meter.unsubscribe(SV_ASPECT_UNITS);
    feed("get \"\\\\VD\\Meter\\SV\\Level\\f\" \"-21\"\n");
    EXPECT_TRUE(output().empty());
    EXPECT_EQ(-21.0, level->getCurrentValue(SV_ASPECT_UNITS).get<double>());
}

TEST_F(ConsoleReplies, IgnoredLinesChangeNothing)
{
    auto gain = sv(kGain);
    // Watches all ten aspects, so a change to any of them would show up in the calls.
    AllAspects watch(gain, recorder("g"));
    output();
    // Covers verbs that carry no value to store, empty lines, a verb without a path, a path nobody
    // holds and a name of 300 characters.
    for (const std::string& line : Lines{"unsubr " + kQuotedGain + "\\*\"\n", "error " + kQuotedGain + "\\*\" \"1\"\n",
                                   "\n", "", "get\n", "lock " + kQuotedGain + "\"\n",
                                   "get \"\\\\VD\\Other\\SV\\Gain\\$\" \"1\"\n",
                                   "get \"\\\\VD\\Obj\\SV\\" + std::string(300, 'x') + "\\$\" \"1\"\n"}) {
        feed(line);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(gain->isCurrentValueValid(SV_ASPECT_TEXT));
    EXPECT_TRUE(output().empty());
    // No trace means that the lines were passed over quietly and did not end in the exception
    // handling.
    EXPECT_TRUE(traces.empty());
}

TEST_F(ConsoleReplies, EnumerationListsAreCollectedUntilTheirEnd)
{
    auto mode = sv("\\\\VD\\Obj\\SV\\Mode");
    GuiSVCallback list;
    list.create(mode, recorder("e"));
    list.subscribe(SV_ASPECT_ENUMS);
    output();
    // The lc line opens the list for its path, lines starting with a tab add entries, and endlc
    // closes it. White space around an entry is removed, including the carriage return, but the
    // space inside "Low cut" stays.
    for (const char* line : {"lc \"\\\\VD\\Obj\\SV\\Mode\\EN\"\n", "\tOff\r\n", "\t  Low cut\n", "\tHigh\n", "endlc\n"})
        feed(line);
    std::vector<OV2::PyxString> names;
    mode->getEnums(names);
    EXPECT_EQ((std::vector<OV2::PyxString>{"Off", "Low cut", "High"}), names);
    // One call for the whole list, not one per entry.
    EXPECT_EQ(Lines{"e:5"}, calls);

    // A new list replaces the old one.
    feed("lc \"\\\\VD\\Obj\\SV\\Mode\\EN\"\n");
    feed("\tOnly\n");
    feed("endlc\n");
    mode->getEnums(names);
    EXPECT_EQ(std::vector<OV2::PyxString>{"Only"}, names);
}

TEST_F(ConsoleReplies, AListForAGuiSVThatDiedReachesNobody)
{
    auto mode = sv("\\\\VD\\Obj\\SV\\Mode");
    // A living GuiSV next to the dead one, to show that the orphaned entry does not end up in some
    // other list.
    auto other = sv("\\\\VD\\Obj\\SV\\Other");
    mode.reset();
    feed("lc \"\\\\VD\\Obj\\SV\\Mode\\EN\"\n");
    feed("\tOrphan\n");
    feed("endlc\n");
    // The marker entry survives only if getEnums() has no list to copy, so it proves that nothing
    // was stored.
    std::vector<OV2::PyxString> names{"untouched"};
    other->getEnums(names);
    EXPECT_EQ(std::vector<OV2::PyxString>{"untouched"}, names);
    // The dead entry was dropped: the path gets a fresh GuiSV.
    auto again = sv("\\\\VD\\Obj\\SV\\Mode");
    again->getEnums(names);
    EXPECT_EQ(std::vector<OV2::PyxString>{"untouched"}, names);
}

TEST_F(ConsoleReplies, AnUnsubscriptionFromTheModelDisablesTheGuiSV)
{
    auto gain = sv(kGain);
    AllAspects watch(gain, recorder("g"), {SV_ASPECT_TEXT});
    feed("subr " + kQuotedGain + "\\*\" \"1\"\n");
    calls.clear();
    // Set by hand, so that the check below can tell a cleared mark from one that was never set.
    gain->getAspectForType(SV_ASPECT_ALL).setInFlight = 1;
    feed("unsub " + kQuotedGain + "\\*\" \"ignored\"\n");
    // Enabled is reported before exists here, the reverse of the order in which an answer reports
    // them.
    EXPECT_EQ((Lines{"g:6", "g:7"}), calls);
    EXPECT_EQ(0, gain->getCurrentValue(SV_ASPECT_ENABLED).get<uint8_t>());
    EXPECT_EQ(0, gain->getCurrentValue(SV_ASPECT_EXISTS).get<uint8_t>());
    const auto& record = gain->getAspectForType(SV_ASPECT_ALL);
    // Both marks go back to 0, as the model has ended the subscription on its side and a reply can
    // no longer be expected.
    EXPECT_EQ(0u, record.subscribed);
    EXPECT_EQ(0u, record.setInFlight);
    EXPECT_EQ("1", gain->getCurrentValue(SV_ASPECT_TEXT).toString()) << "the value token of unsub is not read";
}

TEST_F(ConsoleReplies, AnErrorStaysWithItsLineAndKeepsItsMessage)
{
    auto gain = sv(kGain, 0, OV2::PyxUByte);
    GuiSVCallback failing;
    // Throws one exception of the standard library and one of the framework. Both must be caught
    // for their own line and traced in the same form with their message.
    failing.create(gain, [](GuiSV&, SV_ASPECT_TYPE aspect) {
        if (aspect == SV_ASPECT_TEXT)
            throw std::runtime_error("handler failed on purpose");
        if (aspect == SV_ASPECT_RAW)
            throw OV2::OV2Exception("framework failure on purpose");
    });
    failing.subscribe(SV_ASPECT_TEXT);
    failing.subscribe(SV_ASPECT_RAW);
    // All three lines are queued before the single process() call, so an error that ended the
    // whole run would leave the units value unset.
    device->queueInputLine("get " + kQuotedGain + "\\$\" \"boom\"\n");
    device->queueInputLine("get " + kQuotedGain + "\\r\" \"7\"\n");
    device->queueInputLine("get " + kQuotedGain + "\\f\" \"7\"\n");
    device->process();
    EXPECT_EQ((Lines{"EXCEPTION in deviceInputThread() : handler failed on purpose\n",
                     "EXCEPTION in deviceInputThread() : framework failure on purpose\n"}),
              traces);
    EXPECT_EQ(7.0, gain->getCurrentValue(SV_ASPECT_UNITS).get<double>()) << "the next line was handled";
    // The value is stored before the handlers are called, so a throwing handler does not undo it.
    EXPECT_EQ("boom", gain->getCurrentValue(SV_ASPECT_TEXT).toString()) << "changes before the error stay";
}

TEST_F(ConsoleReplies, AConnectionLossResetsEveryGuiSVAndQueuesItsSubscriptions)
{
    auto gain = sv(kGain);
    // This GuiSV never gets an answer before the loss. Its enabled and exists values were never
    // set, so its handlers must not be called, yet its subscriptions are queued like the others.
    auto quiet = sv("\\\\VD\\Obj\\SV\\Quiet");
    AllAspects watchGain(gain, recorder("g"), {SV_ASPECT_TEXT, SV_ASPECT_ENUMS});
    AllAspects watchQuiet(quiet, recorder("q"), {SV_ASPECT_TEXT, SV_ASPECT_ENUMS});
    feed("subr " + kQuotedGain + "\\*\" \"1\"\n");
    // Leaves a set in flight whose reply can no longer come after the loss; the reset has to clear
    // it or later step sets would stay held.
    gain->setValue(SV_ASPECT_STEP, OV2::PyxValue(OV2::PyxString("1")));
    // Must be gone afterwards: the expected queue below contains only the new subscriptions, not
    // commands meant for the old connection.
    device->sendMsgToOutputQueue("stale line\n");
    // Opens a list without an endlc, so the loss strikes while entries are still being collected.
    feed("lc " + kQuotedGain + "\\EN\"\n");
    calls.clear();

    device->markDisconnected();
    device->process();
    // Two registrations each hear of enabled and of exists. The text handler is not called,
    // although its aspect is no longer valid, because the value itself is kept.
    EXPECT_EQ((Lines{"g:6", "g:6", "g:7", "g:7"}), calls) << "only values that were set report";
    for (SV_ASPECT_TYPE a : {SV_ASPECT_TEXT, SV_ASPECT_ALL, SV_ASPECT_STEP}) {
        EXPECT_FALSE(gain->isCurrentValueValid(a)) << a;
        EXPECT_EQ(0u, gain->getAspectForType(a).setInFlight) << a;
    }
    EXPECT_EQ(1u, gain->getAspectForType(SV_ASPECT_ALL).subscribed) << "subscribed again for the next connection";
    EXPECT_EQ("1", gain->getCurrentValue(SV_ASPECT_TEXT).toString()) << "values stay";
    Lines queued = output();
    // Sorted because the order in which the GuiSVs are walked is not part of what is checked.
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ((Lines{"lc " + kQuotedGain + "\\EN\"\n", "lc \"\\\\VD\\Obj\\SV\\Quiet\\EN\"\n",
                     "sub " + kQuotedGain + "\\*\"\n", "sub \"\\\\VD\\Obj\\SV\\Quiet\\*\"\n"}),
              queued);
    // The open list was released: entries no longer reach the GuiSV.
    feed("\tlate\n");
    // The marker disappears here because the list had been opened: an open but empty list replaces
    // the vector's content, while a GuiSV without a list leaves it alone.
    std::vector<OV2::PyxString> names{"none"};
    gain->getEnums(names);
    EXPECT_TRUE(names.empty()) << "the list opened before the loss stays empty";
    calls.clear();
    device->process();
    EXPECT_TRUE(calls.empty()) << "a loss is handled once";
}

TEST_F(ConsoleReplies, AHandlerMayChangeTheRegistrationsWhileTheyAreCalled)
{
    auto gain = sv(kGain);
    // Holds pointers so that the callbacks keep their addresses when this vector grows.
    std::vector<std::unique_ptr<GuiSVCallback>> added;
    GuiSVCallback growing;
    growing.create(gain, [&](GuiSV&, SV_ASPECT_TYPE aspect) {
        // Enabled reaches this registration as well. Without the filter the handler would add
        // another 32 callbacks when enabled changes.
        if (aspect != SV_ASPECT_EXISTS)
            return;
        // Enough new registrations to move the list's storage mid-walk.
        for (int i = 0; i < 32; ++i) {
            added.push_back(std::make_unique<GuiSVCallback>());
            added.back()->create(std::static_pointer_cast<JunctraConsoleGuiSV>(gain), recorder("a"));
            added.back()->subscribe(SV_ASPECT_ENABLED);
        }
    });
    growing.subscribe(SV_ASPECT_EXISTS);
    std::vector<std::unique_ptr<GuiSVCallback>> others;
    // These come after the growing registration, so the walk still has entries ahead of it when
    // the storage moves.
    for (int i = 0; i < 8; ++i) {
        others.push_back(std::make_unique<GuiSVCallback>());
        others.back()->create(gain, recorder("o"));
        others.back()->subscribe(SV_ASPECT_TEXT);
    }
    // One answer starts three walks: exists, in which the 32 callbacks are added, then enabled,
    // which already reaches each of them once, then text, which reaches the eight others.
    feed("get " + kQuotedGain + "\\$\" \"1\"\n");
    EXPECT_EQ(32u, added.size()) << "the handler ran once";
    EXPECT_EQ(8, std::count(calls.begin(), calls.end(), "o:0"));
    EXPECT_EQ(32, std::count(calls.begin(), calls.end(), "a:6")) << "registrations made before a walk are called";
}

// The path of odd contains both kinds of quote, so queueing its subscription throws. That failure
// must be caught for this GuiSV alone, so that the walk goes on to gain.
TEST_F(ConsoleReplies, AGuiSVThatCannotSubscribeKeepsNoOtherFromIt)
{
    auto odd = sv("\\\\VD\\Obj\\SV\\Say\"it'");
    auto gain = sv(kGain);
    device->markDisconnected();
    device->process();
    EXPECT_EQ(Lines{"sub " + kQuotedGain + "\\*\"\n"}, output());
    // An ASSERT, because the next check reads the first trace and must not run on an empty list.
    ASSERT_EQ(1u, traces.size());
    // Compares only the beginning of the trace, so the wording of the quoting error may change
    // without breaking this test.
    EXPECT_EQ(0u, traces[0].find("EXCEPTION in deviceInputThread() : ")) << traces[0];
}
