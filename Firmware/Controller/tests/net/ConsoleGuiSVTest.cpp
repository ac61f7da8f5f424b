// The console GuiSV: the command lines its operations queue, the set held
// while one is in flight, subscriptions by flags and type, quoting.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleClientRig.h"
#include "console/Console.h"
#include "exceptions/Exceptions.h"
#include "net/GuiSVCallback.h"

using namespace Junctra;
using ControllerTest::ConsoleClientRig;
using Lines = std::vector<std::string>;

namespace {

using ControllerTest::kGain;
using ControllerTest::kQuotedGain;

// Makes a value of string type, so an expected line shows the characters exactly as given. Cases
// with numbers build their expected text with toString() instead and so do not depend on how a
// double is printed.
OV2::PyxValue text(const char* value) { return OV2::PyxValue(OV2::PyxString(value)); }

} // namespace

using ConsoleGuiSV = ConsoleClientRig;

// Each row works on a newly made GuiSV and compares all the lines queued since the last output()
// call, so an extra line fails a row just as a missing one does.
TEST_F(ConsoleGuiSV, EachOperationQueuesItsCommandLine)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and must carry
        // their values in their own body.
        void (*operation)(GuiSV&);
        Lines expected;
    };
    // kQuotedGain brings the opening quote but not the closing one: a row appends the aspect's
    // suffix and then closes the quote. Attribute, lock and unlock add no suffix. Aspect 12 falls
    // back to the text suffix, and a value containing double quotes is wrapped in single ones.
    const Case cases[] = {
        {"set text", [](GuiSV& s) { s.setValue(SV_ASPECT_TEXT, text("1.5 dB")); }, {"set " + kQuotedGain + "\\$\" \"1.5 dB\"\n"}},
        {"bump units", [](GuiSV& s) { s.bumpValue(SV_ASPECT_UNITS, OV2::PyxValue(2.0)); },
         {"bump " + kQuotedGain + "\\f\" \"" + OV2::PyxValue(2.0).toString() + "\"\n"}},
        {"bump twice", [](GuiSV& s) {
             // Two equal bumps must both go out at once. A bump is relative, so holding or merging
             // it as a set is held would lose a step.
             s.bumpValue(SV_ASPECT_STEP, text("1"));
             s.bumpValue(SV_ASPECT_STEP, text("1"));
         },
         {"bump " + kQuotedGain + "\\step\" \"1\"\n", "bump " + kQuotedGain + "\\step\" \"1\"\n"}},
        {"get raw", [](GuiSV& s) { s.requestValue(SV_ASPECT_RAW); }, {"get " + kQuotedGain + "\\r\"\n"}},
        {"list", [](GuiSV& s) { s.requestValue(SV_ASPECT_ENUMS); }, {"lc " + kQuotedGain + "\\EN\"\n"}},
        {"attribute", [](GuiSV& s) { s.getAttribute(); }, {"get " + kQuotedGain + "\"\n"}},
        {"lock", [](GuiSV& s) { s.lock(); }, {"lock " + kQuotedGain + "\"\n"}},
        {"unlock", [](GuiSV& s) { s.unlock(); }, {"unlock " + kQuotedGain + "\"\n"}},
        {"aspect above nine", [](GuiSV& s) { s.requestValue(static_cast<SV_ASPECT_TYPE>(12)); },
         {"get " + kQuotedGain + "\\$\"\n"}},
        {"value with a double quote", [](GuiSV& s) { s.setValue(SV_ASPECT_TEXT, text("say \"hi\"")); },
         {"set " + kQuotedGain + "\\$\" 'say \"hi\"'\n"}},
    };
    for (const Case& c : cases) {
        auto gain = sv(kGain);
        c.operation(*gain);
        EXPECT_EQ(c.expected, output()) << c.name;
        // Released before the next row asks for the same path; otherwise sv() would return this
        // GuiSV again, and its set still in flight would hold back the next row's set.
        gain.reset();
        output(); // the unsubscription of the released GuiSV, if any
    }
}

// One aspect has room for one set in flight and one held value. Here "1" is sent, "2" is held and
// then overwritten by "3", so "2" never reaches the console.
TEST_F(ConsoleGuiSV, OnlyTheNewestOfTheSetsMadeWhileOneIsInFlightIsSent)
{
    auto gain = sv(kGain);
    gain->setValue(SV_ASPECT_TEXT, text("1"));
    gain->setValue(SV_ASPECT_TEXT, text("2"));
    gain->setValue(SV_ASPECT_TEXT, text("3"));
    EXPECT_EQ(Lines{"set " + kQuotedGain + "\\$\" \"1\"\n"}, output());
    // The reply is what moves the queue on: it ends the set of "1" and sends the held "3", which
    // is then in flight itself. The second reply finds nothing held and sends nothing.
    feed("setr " + kQuotedGain + "\\$\" \"1\"\n");
    EXPECT_EQ(Lines{"set " + kQuotedGain + "\\$\" \"3\"\n"}, output());
    feed("setr " + kQuotedGain + "\\$\" \"3\"\n");
    EXPECT_TRUE(output().empty());

    // Each aspect has its own set in flight.
    gain->setValue(SV_ASPECT_NORMALISED, OV2::PyxValue(0.5));
    // Goes out although the normalised set before it has had no reply.
    gain->setValue(SV_ASPECT_UNITS, OV2::PyxValue(6.0));
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    EXPECT_EQ((Lines{"set " + kQuotedGain + "\\%\" \"" + OV2::PyxValue(0.5).toString() + "\"\n",
                     "set " + kQuotedGain + "\\f\" \"" + OV2::PyxValue(6.0).toString() + "\"\n"}),
              output());
}

// Both paths use the same aspect, so a held value stored by aspect alone, and not by variable,
// would show up here as a set sent to the wrong path.
TEST_F(ConsoleGuiSV, AHeldStepReachesOnlyTheVariableItWasGivenFor)
{
    auto first = sv("\\\\VD\\A\\SV\\Gain");
    auto second = sv("\\\\VD\\B\\SV\\Gain");
    first->setValue(SV_ASPECT_STEP, text("1"));
    second->setValue(SV_ASPECT_STEP, text("2"));
    second->setValue(SV_ASPECT_STEP, text("3"));
    EXPECT_EQ((Lines{"set \"\\\\VD\\A\\SV\\Gain\\step\" \"1\"\n", "set \"\\\\VD\\B\\SV\\Gain\\step\" \"2\"\n"}),
              output());
    // At this point A has "1" in flight with nothing held, while B has "2" in flight and "3" held.
    feed("setr \"\\\\VD\\A\\SV\\Gain\\step\" \"1\"\n");
    EXPECT_TRUE(output().empty()) << "the first variable's reply sends nothing held for the second";
    feed("setr \"\\\\VD\\B\\SV\\Gain\\step\" \"2\"\n");
    EXPECT_EQ(Lines{"set \"\\\\VD\\B\\SV\\Gain\\step\" \"3\"\n"}, output());
}

// The second argument forces the request: without it, an aspect already marked as subscribed sends
// nothing.
TEST_F(ConsoleGuiSV, SubscriptionsByAspectAndForce)
{
    auto gain = sv(kGain);
    // These three aspects have no subscription of their own, so even a forced call neither queues
    // a line nor marks the record.
    for (SV_ASPECT_TYPE silentAspect : {SV_ASPECT_ENABLED, SV_ASPECT_EXISTS, SV_ASPECT_STEP}) {
        gain->subscribe(silentAspect, true);
        EXPECT_EQ(0u, gain->getAspectForType(silentAspect).subscribed);
    }
    EXPECT_TRUE(output().empty());
    // The enumeration list is fetched with lc instead of sub. Of the three text calls below, the
    // first and the forced third send a line, and the second is dropped.
    gain->subscribe(SV_ASPECT_ENUMS, false);
    gain->subscribe(SV_ASPECT_TEXT, false);
    gain->subscribe(SV_ASPECT_TEXT, false);
    gain->subscribe(SV_ASPECT_TEXT, true);
    EXPECT_EQ((Lines{"lc " + kQuotedGain + "\\EN\"\n", "sub " + kQuotedGain + "\\$\"\n",
                     "sub " + kQuotedGain + "\\$\"\n"}),
              output());
    gain->unsubscribe(SV_ASPECT_UNITS, false);
    EXPECT_TRUE(output().empty()) << "an aspect never subscribed is not unsubscribed";
    // Marked by hand to show that unsubscribing also clears the set in flight. A mark left behind
    // would hold back later sets while they wait for a reply.
    gain->getAspectForType(SV_ASPECT_TEXT).setInFlight = 1;
    gain->unsubscribe(SV_ASPECT_TEXT, false);
    EXPECT_EQ(Lines{"unsub " + kQuotedGain + "\\$\"\n"}, output());
    EXPECT_EQ(0u, gain->getAspectForType(SV_ASPECT_TEXT).setInFlight);
    gain->unsubscribe(SV_ASPECT_ENUMS, true);
    EXPECT_TRUE(output().empty()) << "the list keeps no subscription at the model";
}

// The data type picks the view: the Float32 variable subscribes to all views with one line, the
// string variable to its text view only. The flags decide whether a subscription is used at all or
// values are polled.
TEST_F(ConsoleGuiSV, CallbacksSubscribeByTypeAndFlags)
{
    GuiSVCallback numeric;
    auto gain = sv(kGain, 0, OV2::PyxFloat32);
    numeric.create(gain, recorder("n"));
    numeric.subscribe(SV_ASPECT_TEXT);
    numeric.subscribe(SV_ASPECT_UNITS);
    EXPECT_EQ(Lines{"sub " + kQuotedGain + "\\*\"\n"}, output()) << "one all-views subscription serves every aspect";

    GuiSVCallback other;
    other.create(gain, recorder("o"));
    other.subscribe(SV_ASPECT_TEXT);
    // The first callback still handles the text aspect, so neither this nor the subscription
    // before it may queue a line.
    other.unsubscribe(SV_ASPECT_TEXT);
    EXPECT_TRUE(output().empty()) << "another handler of the aspect remains";
    // Takes away the last aspect handlers. The other callback is still created but has no aspect
    // left, so it does not keep the subscription alive.
    numeric.destroy();
    EXPECT_EQ(Lines{"unsub " + kQuotedGain + "\\*\"\n"}, output());

    GuiSVCallback name;
    auto text = sv("\\\\VD\\Obj\\SV\\Name", 0, OV2::PyxStringType);
    name.create(text, recorder("s"));
    name.subscribe(SV_ASPECT_TEXT);
    EXPECT_EQ(Lines{"sub \"\\\\VD\\Obj\\SV\\Name\\$\"\n"}, output());

    GuiSVCallback meter;
    auto level = sv("\\\\VD\\Meter\\SV\\Level", GUISV_POLLED | GUISV_READ_ON_SUBSCRIBE | GUISV_REPORT_ALWAYS);
    meter.create(level, recorder("m"));
    meter.subscribe(SV_ASPECT_UNITS);
    // Subscribing has already queued a read because of the read-on-subscribe flag. This second
    // request must add no line while that one is outstanding, hence the single asyncget.
    level->requestMeterValue(SV_ASPECT_UNITS);
    EXPECT_EQ(Lines{"asyncget \"\\\\VD\\Meter\\SV\\Level\\f\"\n"}, output());
    meter.destroy();
    EXPECT_TRUE(output().empty()) << "a polled GuiSV never sends unsub";

    GuiSVCallback polledOnly;
    auto quiet = sv("\\\\VD\\Meter\\SV\\Quiet", GUISV_POLLED);
    polledOnly.create(quiet, recorder("q"));
    polledOnly.subscribe(SV_ASPECT_UNITS);
    EXPECT_TRUE(output().empty()) << "without flag 2 subscribing a polled aspect reads nothing";
}

TEST_F(ConsoleGuiSV, ResubscribeSendsWhatTheHandlersNeed)
{
    auto gain = sv(kGain);
    gain->resubscribe();
    EXPECT_EQ(Lines{"sub " + kQuotedGain + "\\*\"\n"}, output()) << "also without a handler";

    GuiSVCallback list;
    list.create(gain, recorder("l"));
    list.subscribe(SV_ASPECT_ENUMS);
    // Drops the lines queued by subscribing, so that the next check sees only those of
    // resubscribe().
    output();
    gain->resubscribe();
    EXPECT_EQ((Lines{"sub " + kQuotedGain + "\\*\"\n", "lc " + kQuotedGain + "\\EN\"\n"}), output());

    GuiSVCallback name;
    auto text = sv("\\\\VD\\Obj\\SV\\Name", 0, OV2::PyxStringType);
    name.create(text, recorder("s"));
    // The handler is for the attribute aspect, yet a string variable is resubscribed through its
    // text view.
    name.subscribe(SV_ASPECT_ATTRIBUTE);
    output();
    text->resubscribe();
    EXPECT_EQ(Lines{"sub \"\\\\VD\\Obj\\SV\\Name\\$\"\n"}, output());
}

TEST_F(ConsoleGuiSV, ALineThatCannotBeQuotedIsRefusedAndChangesNothing)
{
    auto gain = sv(kGain);
    // The first value contains both kinds of quote, so neither can enclose it. The other two
    // contain line-end characters, which cannot be carried inside a one-line command.
    for (const char* bad : {"both \" and '", "line\nbreak", "return\r"}) {
        EXPECT_THROW(gain->setValue(SV_ASPECT_TEXT, text(bad)), OV2::ConsoleException) << bad;
        EXPECT_THROW(gain->bumpValue(SV_ASPECT_TEXT, text(bad)), OV2::ConsoleException) << bad;
    }
    EXPECT_TRUE(output().empty());
    // The refusal has to come before the record is marked. With the mark left set, the "ok" below
    // would be held for a reply that never comes.
    EXPECT_EQ(0u, gain->getAspectForType(SV_ASPECT_TEXT).setInFlight);
    gain->setValue(SV_ASPECT_TEXT, text("ok"));
    EXPECT_EQ(Lines{"set " + kQuotedGain + "\\$\" \"ok\"\n"}, output());

    // Here the path itself cannot be quoted, so requests fail whatever their value. The subscribed
    // and meter marks must stay 0 for the same reason as the set mark above.
    auto odd = sv("\\\\VD\\Obj\\SV\\Say\"it'");
    EXPECT_THROW(odd->subscribe(SV_ASPECT_TEXT, false), OV2::ConsoleException);
    EXPECT_EQ(0u, odd->getAspectForType(SV_ASPECT_TEXT).subscribed);
    EXPECT_THROW(odd->requestMeterValue(SV_ASPECT_TEXT), OV2::ConsoleException);
    EXPECT_EQ(0u, odd->getAspectForType(SV_ASPECT_TEXT).meterRequestInFlight);
    EXPECT_TRUE(output().empty());
}

TEST_F(ConsoleGuiSV, SharedByPathUntilReleasedAndTypedOnRequest)
{
    auto first = sv(kGain, 0, OV2::PyxFloat32);
    // A differing node does not make a different variable: the lookup still finds the GuiSV made
    // for the plain path.
    NetPath withNode = ControllerTest::pathOf(kGain);
    withNode.setNode("elsewhere");
    // Asking without a data type keeps the Float32 set by the first request, whereas the request
    // with PyxULong further down replaces it for all holders.
    auto again = device->getSV(self, withNode, 4, NO_PYX_DATA_TYPE);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(OV2::PyxFloat32, again->getRawDataType());
    EXPECT_EQ(0u, again->getFlags()) << "flags count only when the GuiSV is made";
    device->getSV(self, withNode, 0, OV2::PyxULong);
    EXPECT_EQ(OV2::PyxULong, first->getRawDataType());
    // With no list received, getEnums() leaves the caller's vector as it was instead of clearing
    // it.
    std::vector<OV2::PyxString> enums{"keep"};
    first->getEnums(enums);
    EXPECT_EQ(std::vector<OV2::PyxString>{"keep"}, enums);

    first->subscribe(SV_ASPECT_ALL, false);
    output();
    // Releasing one holder is not enough, because the other pointer still shares the GuiSV; the
    // unsub line belongs to the second reset.
    first.reset();
    again.reset();
    EXPECT_EQ(Lines{"unsub " + kQuotedGain + "\\*\"\n"}, output()) << "the last holder's release ends the subscription";
    auto fresh = sv(kGain);
    fresh->subscribe(SV_ASPECT_TEXT, false);
    EXPECT_EQ(1u, fresh->getAspectForType(SV_ASPECT_TEXT).subscribed);
}

TEST_F(ConsoleGuiSV, AsynchronousReadsAreNotQueuedTwice)
{
    auto name = sv("\\\\Node\\AT\\Instance_Name");
    name->getAttribute();
    // The same line is still waiting in the queue, so this request is dropped and leaves one
    // trace.
    name->getAttribute();
    EXPECT_EQ(Lines{"get \"\\\\Node\\AT\\Instance_Name\"\n"}, output());
    EXPECT_EQ(1, std::count(traces.begin(), traces.end(), "ASYNCGET duplication!"));
    name->getAttribute();
    EXPECT_EQ(Lines{"get \"\\\\Node\\AT\\Instance_Name\"\n"}, output()) << "queued again once the first was taken";
    // Lines handed over directly skip the duplicate check, so both copies remain.
    device->sendMsgToOutputQueue("x\n");
    device->sendMsgToOutputQueue("x\n");
    EXPECT_EQ((Lines{"x\n", "x\n"}), output());
}

TEST_F(ConsoleGuiSV, OperationsFailOnceTheDeviceIsGone)
{
    auto gain = sv(kGain);
    gain->subscribe(SV_ASPECT_ALL, false);
    // Both owners have to go before the device is destroyed; the GuiSV refers to it weakly, and
    // locking that reference then throws.
    self.reset();
    device.reset();
    EXPECT_THROW(gain->setValue(SV_ASPECT_TEXT, text("1")), std::bad_weak_ptr);
    EXPECT_THROW(gain->getCurrentValue(SV_ASPECT_TEXT), std::bad_weak_ptr);
    // The subscription is still marked, so a release would normally send unsub. An exception
    // leaving the destructor would end the program.
    EXPECT_NO_THROW(gain.reset()) << "destruction sends nothing then";
}
