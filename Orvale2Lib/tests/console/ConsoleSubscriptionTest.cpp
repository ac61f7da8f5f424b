/*
 * Drives consoles against one shared object tree and checks the lines they receive when another
 * console changes a value, an enabled state or an attribute. A test usually has one console
 * subscribe or lock, lets a second one write, and then empties the first one's response queue to
 * compare the lines. The first group covers subscriptions and one-time asynchronous reads, the
 * second covers locks, which need write validation switched on first. In both, the rights of the
 * console's login decide what is accepted and reported, and exit, closing or the removal of an
 * object must leave nothing registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ConsoleString.h"
#include "objects/ObjectOutput.h"
#include "tests/console/ConsoleTestSupport.h"

namespace OV2::test {
namespace {

// The asynchronous lines a console has received, oldest first.
std::vector<std::string> drain(Console& console)
{
    std::vector<std::string> lines;
    PyxString line;
    // Reading a line takes it out of the queue, so each call returns just what arrived since the
    // one before. Tests rely on this when they drain, write again and compare without clearing
    // anything.
    while (console.getResponse(line))
        lines.push_back(line);
    return lines;
}

// Splits a line with the console's own tokeniser, so the caller checks what a console would read
// back rather than the raw quoting.
std::vector<std::string> tokensOf(const std::string& line)
{
    const PyxString text(line);
    std::vector<ConsoleString> tokens;
    Console::tokenise(text, tokens);
    std::vector<std::string> words;
    for (const ConsoleString& token : tokens) {
        PyxString word;
        token.getString(word);
        words.push_back(word);
    }
    return words;
}

using Subscriptions = ConsoleTree;

TEST_F(Subscriptions, ChangesOfASubscribedSvBecomeSetLines)
{
    // Writer and watcher are separate consoles, so the reply to the write and the reported line
    // cannot be confused.
    auto watcher = console();
    auto writer = console();
    EXPECT_EQ(watcher->parseCommand("sub \\\\V\\Amp\\SV\\Level\n"), "subr \"\\\\V\\Amp\\SV\\Level\" \"0\"\n");
    writer->parseCommand("set \\\\V\\Amp\\SV\\Level 2.5\n");
    EXPECT_EQ(drain(*watcher), std::vector<std::string>{"set \"\\\\V\\Amp\\SV\\Level\" \"2.5\"\n"});

    // A write that stores the value the SV already had is no change.
    writer->parseCommand("set \\\\V\\Amp\\SV\\Level 2.5\n");
    // The SV already holds 2.5, so this second write of 2.5 must produce no line.
    EXPECT_TRUE(drain(*watcher).empty());

    EXPECT_EQ(watcher->parseCommand("unsub \\\\V\\Amp\\SV\\Level\n"), "unsubr \"\\\\V\\Amp\\SV\\Level\"\n");
    writer->parseCommand("set \\\\V\\Amp\\SV\\Level 3\n");
    EXPECT_TRUE(drain(*watcher).empty());
    EXPECT_EQ(watcher->parseCommand("subs\n"), "endsubs\n");
}

// The key is the path. Asking again with the throttled form is answered with the value like a
// first request, but the plain subscription stays in force.
TEST_F(Subscriptions, ASecondSubscribeOnOneKeyKeepsTheFirst)
{
    auto watcher = console();
    watcher->parseCommand("sub \\\\V\\Amp\\SV\\Level\n");
    EXPECT_EQ(watcher->parseCommand("subt \\\\V\\Amp\\SV\\Level\n"), "subtr \"\\\\V\\Amp\\SV\\Level\" \"0\"\n");
    // A single entry, still marked "sub": the later subt neither added one nor turned it into a
    // throttled one.
    EXPECT_EQ(watcher->parseCommand("subs\n"), "\tsub \\\\V\\Amp\\SV\\Level\nendsubs\n");
    console()->parseCommand("set \\\\V\\Amp\\SV\\Level 1\n");
    console()->parseCommand("set \\\\V\\Amp\\SV\\Level 2\n");
    // Both changes arrive although none was acknowledged. A throttled subscription would have let
    // through just the first.
    EXPECT_EQ(drain(*watcher).size(), 2u);
}

TEST_F(Subscriptions, ThrottledSubscriptionHoldsTheNewestLineUntilAcknowledged)
{
    auto watcher = console();
    auto writer = console();
    watcher->parseCommand("subt \\\\V\\Amp\\SV\\Level\\f\n");
    // A throttled subscription is listed as "subr", while a plain one is listed as "sub".
    EXPECT_EQ(watcher->parseCommand("subs\n"), "\tsubr \\\\V\\Amp\\SV\\Level\\f\nendsubs\n");
    const auto set = [&](const char* value) {
        writer->parseCommand(std::string("set \\\\V\\Amp\\SV\\Level ") + value + "\n");
    };
    const auto line = [](const char* value) {
        return std::string("set \"\\\\V\\Amp\\SV\\Level\\f\" \"") + value + "\"\n";
    };
    set("1");
    set("2");
    set("3");
    // The first change goes out at once. 2 and 3 come before an acknowledgement and are held back,
    // with 3 replacing 2.
    EXPECT_EQ(drain(*watcher), std::vector<std::string>{line("1")});
    // The client's setr is the acknowledgement. It has no reply of its own, and it releases the
    // held line, which carries 3; the value 2 is never reported.
    EXPECT_EQ(watcher->parseCommand("setr \\\\V\\Amp\\SV\\Level\\f\n"), "");
    EXPECT_EQ(drain(*watcher), std::vector<std::string>{line("3")});
    // This acknowledges the line with 3. Nothing is held now, so no line follows, and the next
    // change can go out straight away.
    watcher->parseCommand("setr \\\\V\\Amp\\SV\\Level\\f\n");
    EXPECT_TRUE(drain(*watcher).empty());
    set("4");
    EXPECT_EQ(drain(*watcher), std::vector<std::string>{line("4")});
    // An acknowledgement of a path without a subscription does nothing.
    EXPECT_EQ(watcher->parseCommand("setr \\\\V\\Amp\\SV\\Gain\n"), "");
}

// Every view writes a line the tokeniser reads back as the word, the target
// and the value (four values for "*").
TEST_F(Subscriptions, EveryViewWritesWellFormedLines)
{
    // The target differs from the subscribed path for the SV\* rows: the line names the SV that
    // changed, so SV\*\f reports as SV\Level\f.
    struct Case {
        const char* path;
        const char* target;
        size_t values;
    };
    const Case cases[] = {
        {"\\\\V\\Amp\\SV\\Level", "\\\\V\\Amp\\SV\\Level", 1},
        {"\\\\V\\Amp\\SV\\Level\\$", "\\\\V\\Amp\\SV\\Level\\$", 1},
        {"\\\\V\\Amp\\SV\\Level\\f", "\\\\V\\Amp\\SV\\Level\\f", 1},
        {"\\\\V\\Amp\\SV\\Level\\%", "\\\\V\\Amp\\SV\\Level\\%", 1},
        {"\\\\V\\Amp\\SV\\Level\\r", "\\\\V\\Amp\\SV\\Level\\r", 1},
        {"\\\\V\\Amp\\SV\\Level\\*", "\\\\V\\Amp\\SV\\Level\\*", 4},
        {"\\\\V\\Amp\\SV\\Level\\Min", "\\\\V\\Amp\\SV\\Level\\Min", 1},
        {"\\\\V\\Amp\\SV\\Level\\Max", "\\\\V\\Amp\\SV\\Level\\Max", 1},
        {"\\\\V\\Amp\\SV\\Level\\Enabled", "\\\\V\\Amp\\SV\\Level\\Enabled", 1},
        {"\\\\V\\Amp\\SV\\Level\\step", "\\\\V\\Amp\\SV\\Level\\step", 1},
        {"\\\\V\\Amp\\SV\\Level\\Type", "\\\\V\\Amp\\SV\\Level\\Type", 1},
        {"\\\\V\\Amp\\SV\\*", "\\\\V\\Amp\\SV\\Level", 1},
        {"\\\\V\\Amp\\SV\\*\\$", "\\\\V\\Amp\\SV\\Level\\$", 1},
        {"\\\\V\\Amp\\SV\\*\\f", "\\\\V\\Amp\\SV\\Level\\f", 1},
        {"\\\\V\\Amp\\SV\\*\\%", "\\\\V\\Amp\\SV\\Level\\%", 1},
        {"\\\\V\\Amp\\SV\\*\\r", "\\\\V\\Amp\\SV\\Level\\r", 1},
        {"\\\\V\\Amp\\SV\\*\\*", "\\\\V\\Amp\\SV\\Level\\*", 4},
    };
    auto writer = console();
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new watcher for each case, so that the single expected line cannot come from the
        // subscription of an earlier case.
        auto watcher = console();
        ASSERT_EQ(watcher->parseCommand(std::string("sub ") + c.path + "\n").rfind("subr ", 0), 0u);
        // The value counts up from 1 to 17 over the cases, because writing the value already
        // stored would report nothing. The Min, Max, Enabled, step and Type views also write their
        // line when the value changes.
        writer->parseCommand("set \\\\V\\Amp\\SV\\Level " + std::to_string(++value) + "\n");
        const std::vector<std::string> lines = drain(*watcher);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].back(), '\n');
        const std::vector<std::string> tokens = tokensOf(lines[0]);
        // The word "set" and the target make two tokens, so a plain view gives three and a "*"
        // view gives six.
        ASSERT_EQ(tokens.size(), 2 + c.values) << lines[0];
        EXPECT_EQ(tokens[0], "set");
        EXPECT_EQ(tokens[1], c.target);
    }
}

// Q belongs to Band, two levels below Amp, so the subscription has to cover the whole subtree and
// name the SV by its real path.
TEST_F(Subscriptions, AllSvsOfAnObjectReportTheSvsBelowItUnderTheirOwnPaths)
{
    auto watcher = console();
    watcher->parseCommand("sub \\\\V\\Amp\\SV\\*\n");
    console()->parseCommand("set \\\\V\\Amp\\Eq\\Band\\SV\\Q 2\n");
    EXPECT_EQ(drain(*watcher), std::vector<std::string>{"set \"\\\\V\\Amp\\Eq\\Band\\SV\\Q\" \"2\"\n"});
}

// The virtual device is also an entry in its own child map, so a careless walk would register
// twice. Comparing the whole list catches a second line.
TEST_F(Subscriptions, AllSvsOfAVirtualDeviceReportEachChangeBelowItOnce)
{
    auto watcher = console();
    watcher->parseCommand("sub \\\\V\\SV\\*\n");
    console()->parseCommand("set \\\\V\\Amp\\Eq\\Band\\SV\\Q 2\n");
    EXPECT_EQ(drain(*watcher), std::vector<std::string>{"set \"\\\\V\\Amp\\Eq\\Band\\SV\\Q\" \"2\"\n"});
}

// An enabled change is reported as SV\Level\Enabled whatever was subscribed: the % view does not
// appear in the path, and the all-SVs form gives the same line.
TEST_F(Subscriptions, EnabledChangesReachEveryViewAndAllSvSubscriptions)
{
    auto viewWatcher = console();
    auto allWatcher = console();
    viewWatcher->parseCommand("sub \\\\V\\Amp\\SV\\Level\\%\n");
    allWatcher->parseCommand("sub \\\\V\\Amp\\SV\\*\n");
    console()->parseCommand("set \\\\V\\Amp\\SV\\Level\\Enabled false\n");
    const std::vector<std::string> expected{"set \"\\\\V\\Amp\\SV\\Level\\Enabled\" \"false\"\n"};
    EXPECT_EQ(drain(*viewWatcher), expected);
    EXPECT_EQ(drain(*allWatcher), expected);
}

TEST_F(Subscriptions, ChangesTheSubscriberMayNotReadAreNotReported)
{
    // The reader may read Level but not Gain once its read right on Amp goes.
    amp->getSecurity().setUserPermissions(READER, RIGHT_SEE_OBJECT);
    // The 3 is the id of Level. The right on this one SV makes up for the read right missing on
    // the object.
    amp->getSecurity().setSVUserPermissions(READER, 3, RIGHT_READ_SV);
    auto watcher = consoleAs(READER);
    // Accepted although just one SV is readable. The filtering happens per change, so the write to
    // Gain passes without a line and the one to Level is reported.
    watcher->parseCommand("sub \\\\V\\Amp\\SV\\*\n");
    auto admin = consoleAs(ADMIN_USER);
    admin->parseCommand("set \\\\V\\Amp\\SV\\Gain 3\n");
    admin->parseCommand("set \\\\V\\Amp\\SV\\Level 3\n");
    EXPECT_EQ(drain(*watcher), std::vector<std::string>{"set \"\\\\V\\Amp\\SV\\Level\" \"3\"\n"});
}

// Collects the diagnostic output while it lives.
class DiagnosticCapture : public ObjectOutputHandler {
public:
    DiagnosticCapture() { ObjectOutput::setHandler(this); }
    // Clears the handler instead of restoring an earlier one, so two captures must not be alive at
    // the same time.
    ~DiagnosticCapture() override { ObjectOutput::setHandler(nullptr); }
    // A copy would clear the handler in its own destructor while the first object still expects
    // output.
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;
    void handleText(ObjectOutputType, uint32_t, const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Subscribed while the right was there: once it is taken away, the changes
// of values, of the enabled state and of attributes no longer reach it, and
// are dropped quietly rather than as failed reads.
TEST_F(Subscriptions, ChangesStopReachingASubscriberWhoseRightWasTakenAway)
{
    struct Case {
        const char* name;
        const char* subscription;
        const char* change;
        uint32_t rightsLeft; // the reader's rights on Amp afterwards
    };
    // The value and enabled cases lose the read right and keep the see right. The attribute case
    // is the reverse, since reading an attribute depends on seeing the object.
    const Case cases[] = {
        {"value, read right gone", "sub \\\\V\\Amp\\SV\\Level\n", "set \\\\V\\Amp\\SV\\Level 4\n", RIGHT_SEE_OBJECT},
        {"value of all SVs, read right gone", "sub \\\\V\\Amp\\SV\\*\n", "set \\\\V\\Amp\\SV\\Level 5\n",
         RIGHT_SEE_OBJECT},
        {"enabled state, read right gone", "sub \\\\V\\Amp\\SV\\Level\n", "set \\\\V\\Amp\\SV\\Level\\Enabled false\n",
         RIGHT_SEE_OBJECT},
        {"enabled state of all SVs, read right gone", "sub \\\\V\\Amp\\SV\\*\n",
         "set \\\\V\\Amp\\SV\\Level\\Enabled false\n", RIGHT_SEE_OBJECT},
        {"attribute, see right gone", "sub \\\\V\\Amp\\AT\\Trim\n", "set \\\\V\\Amp\\AT\\Trim 3\n", RIGHT_READ_SV},
    };
    auto admin = consoleAs(ADMIN_USER);
    // Puts back the starting values, so that the change under test really alters something.
    // Without it a case that repeats a value, such as the second "Enabled false", would report
    // nothing for the wrong reason.
    const auto reset = [&admin] {
        admin->parseCommand("set \\\\V\\Amp\\SV\\Level\\Enabled true\n");
        admin->parseCommand("set \\\\V\\Amp\\SV\\Level 0\n");
        admin->parseCommand("set \\\\V\\Amp\\AT\\Trim 0\n");
    };
    for (const Case& c : cases) {
        reset();
        // The right must be there when the subscription is made, or sub would be refused and the
        // case would test nothing.
        amp->getSecurity().setUserPermissions(READER, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
        auto watcher = consoleAs(READER);
        ASSERT_EQ(0u, watcher->parseCommand(c.subscription).rfind("subr ", 0)) << c.name;
        amp->getSecurity().setUserPermissions(READER, c.rightsLeft);
        {
            // Lives just around the one change, so output from the set-up cannot spoil the check.
            // Empty texts mean the change was dropped by the rights check and not by a read that
            // failed.
            DiagnosticCapture diagnostics;
            admin->parseCommand(c.change);
            EXPECT_EQ(std::vector<std::string>{}, diagnostics.texts) << c.name;
        }
        EXPECT_TRUE(drain(*watcher).empty()) << c.name;
        // With the right back, the same change is reported again.
        amp->getSecurity().setUserPermissions(READER, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
        // The first change has already been stored, so it has to be undone before it can count as
        // a change again.
        reset();
        // The reset itself is reported now that the right is back. Those lines are thrown away so
        // that the last check sees the repeated change alone.
        drain(*watcher);
        admin->parseCommand(c.change);
        EXPECT_FALSE(drain(*watcher).empty()) << c.name;
        // Ends this case's subscription before the next case begins with its own reset and rights.
        watcher->parseCommand("exit\n");
    }
}

TEST_F(Subscriptions, AsyncGetWritesOneGetLineAndIsListedUntilThen)
{
    auto reader = console();
    EXPECT_EQ(reader->parseCommand("asyncget \\\\V\\Amp\\SV\\Level\\f\n"), "");
    // Asking twice before anything changed leaves one entry, as the listing below shows, and so
    // one line later.
    EXPECT_EQ(reader->parseCommand("asyncget \\\\V\\Amp\\SV\\Level\\f\n"), "");
    EXPECT_EQ(reader->parseCommand("subs\n"), "\tasyncget \\\\V\\Amp\\SV\\Level\\f\nendsubs\n");
    auto writer = console();
    writer->parseCommand("set \\\\V\\Amp\\SV\\Level 7\n");
    writer->parseCommand("set \\\\V\\Amp\\SV\\Level 8\n");
    // The change to 7 uses up the request, so 8 is not reported. The line starts with "get", which
    // tells it apart from the "set" line of a subscription.
    EXPECT_EQ(drain(*reader), std::vector<std::string>{"get \"\\\\V\\Amp\\SV\\Level\\f\" \"7\"\n"});
    EXPECT_EQ(reader->parseCommand("subs\n"), "endsubs\n");
    // Asked again, the same callback reports the next change once more.
    reader->parseCommand("asyncget \\\\V\\Amp\\SV\\Level\\f\n");
    writer->parseCommand("set \\\\V\\Amp\\SV\\Level 9\n");
    EXPECT_EQ(drain(*reader), std::vector<std::string>{"get \"\\\\V\\Amp\\SV\\Level\\f\" \"9\"\n"});
}

// An object that records the SVs whose sensor read was started.
class ReadRecordingObject : public PyxObject {
public:
    using PyxObject::PyxObject;
    using PyxObject::startSensorRead;
    // Notes the id and then passes the call on, so the object behaves as it would without the
    // recording.
    void startSensorRead(SVBase& sv) override
    {
        reads.push_back(sv.getId());
        PyxObject::startSensorRead(sv);
    }
    std::vector<uint16_t> reads;
};

// An asynchronous read of one SV starts a read of that SV, also of an
// object's first SV, whose id 0 the all-SVs views use for the whole object;
// those views start none. Asked again, the SV is read again.
TEST_F(Subscriptions, AsyncGetStartsASensorReadOfItsOwnSv)
{
    // Ids start at 0 on purpose, as that is the one id which could be mistaken for the whole
    // object.
    SVClass svs({{0, "First"}, {1, "Second"}});
    auto* meters = new ReadRecordingObject(11, 20, "Meters", TestStructure(svs.expansion()));
    tree.vd->addChildPO(meters);
    meters->init(PyxObjectSettings());
    struct Case {
        const char* path;
        std::vector<uint16_t> reads;
    };
    // The rows share one console, so the second asks for a read that is already pending. It must
    // start the sensor read again even though no second request is listed.
    const Case cases[] = {
        {"\\\\V\\Meters\\SV\\First", {0}},     // SV 0
        {"\\\\V\\Meters\\SV\\First", {0}},     // asked again
        {"\\\\V\\Meters\\SV\\First\\f", {0}},  // a view of SV 0
        {"\\\\V\\Meters\\SV\\Second\\$", {1}}, // a view of another SV
        {"\\\\V\\Meters\\SV\\*\\f", {}},       // all SVs
        {"\\\\V\\Meters\\SV\\*\\*", {}},
    };
    auto reader = console();
    for (const Case& c : cases) {
        // Cleared per row, so each row is compared with its own reads and not with a running
        // total.
        meters->reads.clear();
        EXPECT_EQ(reader->parseCommand(std::string("asyncget ") + c.path + "\n"), "") << c.path;
        EXPECT_EQ(meters->reads, c.reads) << c.path;
    }
    // Takes the object out by its id 11 while svs, from which its structure was built, is still
    // alive; the tree itself outlives this test body.
    tree.vd->removeChildPO(11);
}

TEST_F(Subscriptions, AttributeSubscriptionReportsItsAttributeOnce)
{
    auto watcher = console();
    watcher->parseCommand("sub \\\\V\\Amp\\AT\\Trim\n");
    // Accepted again, but it must not add a second callback, or the change to 3 would be written
    // twice.
    watcher->parseCommand("sub \\\\V\\Amp\\AT\\Trim\n");
    console()->parseCommand("set \\\\V\\Amp\\AT\\Trim 3\n");
    EXPECT_EQ(drain(*watcher), std::vector<std::string>{"set \"\\\\V\\Amp\\AT\\Trim\" \"3\"\n"});
}

TEST_F(Subscriptions, ExitDropsEverythingWithoutLines)
{
    auto watcher = console();
    watcher->parseCommand("sub \\\\V\\Amp\\SV\\Level\n");
    watcher->parseCommand("lock \\\\V\\Amp\\SV\\Level\n");
    // The farewell has no line end, unlike the other replies here.
    EXPECT_EQ(watcher->parseCommand("exit\n"), "bye");
    EXPECT_EQ(watcher->parseCommand("subs\n"), "endsubs\n");
    EXPECT_EQ(watcher->parseCommand("locks\n"), "endlocks\n");
    console()->parseCommand("set \\\\V\\Amp\\SV\\Level 4\n");
    EXPECT_TRUE(drain(*watcher).empty());
    // Shows that the write did take place, so the empty queue above means the subscription is gone
    // and not that nothing changed.
    EXPECT_DOUBLE_EQ(units(amp, 3), 4.0);
}

TEST_F(Subscriptions, AnObjectThatGoesAwayEndsItsSubscriptionsAndLocks)
{
    auto watcher = console();
    watcher->parseCommand("sub \\\\V\\Amp\\Eq\\Band\\SV\\Q\n");
    watcher->parseCommand("sub \\\\V\\Amp\\Eq\\Band\\SV\\*\n");
    watcher->parseCommand("asyncget \\\\V\\Amp\\Eq\\Band\\SV\\Q\n");
    ASSERT_EQ(watcher->parseCommand("lock \\\\V\\Amp\\Eq\\Band\\SV\\Q\n"), "lock \\\\V\\Amp\\Eq\\Band\\SV\\Q\n");
    // 9 is the id of Band. Its removal has to end everything this console had registered on it.
    eq->removeChildPO(9);
    // The object is gone, so the fixture's pointer to it must not be used again.
    band = nullptr;
    // Three requests give two lines: each subscription is ended with an unsub line, the pending
    // asyncget goes without one. The all-SVs line comes first although it was subscribed second.
    EXPECT_EQ(drain(*watcher), (std::vector<std::string>{"unsub \"\\\\V\\Amp\\Eq\\Band\\SV\\*\"\n",
                                                         "unsub \"\\\\V\\Amp\\Eq\\Band\\SV\\Q\"\n"}));
    EXPECT_EQ(watcher->parseCommand("subs\n"), "endsubs\n");
    EXPECT_EQ(watcher->parseCommand("locks\n"), "endlocks\n");
}

// Locks act through write validation, which the running model has on.
class Locks : public ConsoleTree {
public:
    // Switched on before any test body runs. Without validation a lock would be listed but would
    // not stop a write.
    Locks() { facade()->enableValidation(true); }
};

TEST_F(Locks, ALockedSvKeepsItsValueAgainstOtherWriters)
{
    auto owner = console();
    auto other = console();
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\Amp\\SV\\Level\n"), "lock \\\\V\\Amp\\SV\\Level\n");
    // A write stopped by a lock is not answered as an error: setr returns the value the SV kept,
    // here 0 instead of the 5 that was asked for.
    EXPECT_EQ(other->parseCommand("set \\\\V\\Amp\\SV\\Level 5\n"), "setr \"\\\\V\\Amp\\SV\\Level\" \"0\"\n");
    EXPECT_DOUBLE_EQ(units(amp, 3), 0.0);
    owner->parseCommand("set \\\\V\\Amp\\SV\\Level 6\n");
    EXPECT_DOUBLE_EQ(units(amp, 3), 6.0);
    EXPECT_EQ(other->parseCommand("lock \\\\V\\Amp\\SV\\Level\n"), "error lock \\\\V\\Amp\\SV\\Level\n");
    // Locks are not counted. The owner is refused a second lock on the same path too, and one
    // unlock is enough to free it.
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\Amp\\SV\\Level\n"), "error lock \\\\V\\Amp\\SV\\Level\n");

    // Another spelling of the path is another name: nothing is unlocked.
    owner->parseCommand("unlock \\\\V\\Amp\\SV\\level\n");
    // SV names resolve without regard to case, but a lock is found by the text it was taken with.
    // After "unlock ...\level" the lock on Level still holds, and the 7 is not stored.
    other->parseCommand("set \\\\V\\Amp\\SV\\Level 7\n");
    EXPECT_DOUBLE_EQ(units(amp, 3), 6.0);
    EXPECT_EQ(owner->parseCommand("unlock \\\\V\\Amp\\SV\\Level\n"), "unlock \"\\\\V\\Amp\\SV\\Level\"\n");
    other->parseCommand("set \\\\V\\Amp\\SV\\Level 7\n");
    EXPECT_DOUBLE_EQ(units(amp, 3), 7.0);
}

// Level has the higher id but was locked first, so a list sorted by id or by name would fail here.
TEST_F(Locks, LocksAreListedInTheOrderTaken)
{
    auto owner = console();
    owner->parseCommand("lock \\\\V\\Amp\\SV\\Level\n");
    owner->parseCommand("lock \\\\V\\Amp\\SV\\Gain\n");
    EXPECT_EQ(owner->parseCommand("locks\n"), "\t\\\\V\\Amp\\SV\\Level\n\t\\\\V\\Amp\\SV\\Gain\nendlocks\n");
}

TEST_F(Locks, TheAllSvsLockCoversTheSubtree)
{
    auto owner = console();
    auto other = console();
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\Amp\\SV\\*\n"), "lock \\\\V\\Amp\\SV\\*\n");
    other->parseCommand("set \\\\V\\Amp\\SV\\Level 5\n");
    other->parseCommand("set \\\\V\\Amp\\Eq\\Band\\SV\\Q 5\n");
    EXPECT_DOUBLE_EQ(units(amp, 3), 0.0);
    // Q starts at 1, so 1 means that the write of 5 to Band, two levels below the locked object,
    // was stopped.
    EXPECT_DOUBLE_EQ(units(band, 1), 1.0);
    // Nothing inside it can be locked by another console.
    EXPECT_EQ(other->parseCommand("lock \\\\V\\Amp\\Eq\\Band\\SV\\Q\n"), "error lock \\\\V\\Amp\\Eq\\Band\\SV\\Q\n");
    // The lock keeps out other consoles only; its owner can still write anywhere in the subtree.
    owner->parseCommand("set \\\\V\\Amp\\Eq\\Band\\SV\\Q 5\n");
    EXPECT_DOUBLE_EQ(units(band, 1), 5.0);
    owner->parseCommand("unlock \\\\V\\Amp\\SV\\*\n");
    other->parseCommand("set \\\\V\\Amp\\SV\\Level 5\n");
    EXPECT_DOUBLE_EQ(units(amp, 3), 5.0);
}

TEST_F(Locks, TheAllSvsLockNeedsEverySvFreeAndSettable)
{
    // Both consoles log in as the same user, which shows that a lock belongs to the console and
    // not to the user.
    auto owner = consoleAs(SETTER);
    auto other = consoleAs(SETTER);
    // Another console's lock inside the subtree.
    ASSERT_EQ(other->parseCommand("lock \\\\V\\Amp\\Eq\\Band\\SV\\Q\n"), "lock \\\\V\\Amp\\Eq\\Band\\SV\\Q\n");
    // The request is all or nothing: one foreign lock on Q, deep in the subtree, refuses the lock
    // on the whole of Amp.
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\Amp\\SV\\*\n"), "error lock \\\\V\\Amp\\SV\\*\n");
    other->parseCommand("unlock \\\\V\\Amp\\Eq\\Band\\SV\\Q\n");
    // Another console's lock on all SVs of an object below.
    ASSERT_EQ(other->parseCommand("lock \\\\V\\Amp\\Eq\\SV\\*\n"), "lock \\\\V\\Amp\\Eq\\SV\\*\n");
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\Amp\\SV\\*\n"), "error lock \\\\V\\Amp\\SV\\*\n");
    other->parseCommand("unlock \\\\V\\Amp\\Eq\\SV\\*\n");
    // One SV deep in the subtree the console may not set.
    band->getSecurity().setUserPermissions(SETTER, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
    // No lock is in the way at this point, so the refusal comes from the missing set right on Band
    // alone.
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\Amp\\SV\\*\n"), "error lock \\\\V\\Amp\\SV\\*\n");
    band->getSecurity().setUserPermissions(SETTER, RIGHT_SEE_OBJECT | RIGHT_READ_SV | RIGHT_SET_SV);
    // Succeeds as soon as the right is back, so the three refused attempts left no partial lock
    // behind.
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\Amp\\SV\\*\n"), "lock \\\\V\\Amp\\SV\\*\n");
    // Its own locks inside do not stand in the way.
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\Amp\\Eq\\SV\\*\n"), "lock \\\\V\\Amp\\Eq\\SV\\*\n");
}

// A virtual device stands in its own child map: the walk over its branch
// must end and still reach every object below it.
TEST_F(Locks, TheAllSvsLockOfAVirtualDeviceCoversItsBranch)
{
    auto owner = consoleAs(SETTER);
    auto other = consoleAs(SETTER);
    // Besides covering Q, this checks that the walk ends at all: following the device's entry for
    // itself would never finish.
    ASSERT_EQ(owner->parseCommand("lock \\\\V\\SV\\*\n"), "lock \\\\V\\SV\\*\n");
    other->parseCommand("set \\\\V\\Amp\\Eq\\Band\\SV\\Q 5\n");
    EXPECT_DOUBLE_EQ(units(band, 1), 1.0);
    // Amp lies inside the locked branch, so another console cannot take its all-SVs lock either.
    EXPECT_EQ(other->parseCommand("lock \\\\V\\Amp\\SV\\*\n"), "error lock \\\\V\\Amp\\SV\\*\n");
    // Released first because a console is refused a path it has already locked. The refusal below
    // must come from the missing set right.
    owner->parseCommand("unlock \\\\V\\SV\\*\n");
    // One SV deep in the branch the console may not set.
    band->getSecurity().setUserPermissions(SETTER, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
    EXPECT_EQ(owner->parseCommand("lock \\\\V\\SV\\*\n"), "error lock \\\\V\\SV\\*\n");
}

// Commands given while paused are queued, and play runs them with validation off. The queued write
// of 5 therefore gets past a lock that would stop it if typed directly.
TEST_F(Locks, PlayReplaysWithoutValidationSoLocksDoNotHold)
{
    auto owner = console();
    auto other = console();
    owner->parseCommand("lock \\\\V\\Amp\\SV\\Level\n");
    other->parseCommand("pause\n");
    other->parseCommand("set \\\\V\\Amp\\SV\\Level 5\n");
    other->parseCommand("play\n");
    EXPECT_DOUBLE_EQ(units(amp, 3), 5.0);
}

// A closed console's lines (the last one its transport runs, and one read
// before the close) drop everything it holds, its login included, paused or
// not, and take nothing again.
TEST_F(Locks, AClosedConsolesLinesDropEverythingPausedOrNot)
{
    // Counts on across both rounds, so the two final writes store 1 and then 2 and each one really
    // changes the SV.
    int value = 0;
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "not paused");
        auto watcher = consoleAs(SETTER);
        // Counts the callbacks on Amp that belong to this console. It looks at the object itself,
        // because a closed console no longer answers subs or locks.
        const auto held = [&] {
            size_t count = 0;
            for (ObjectCallback* callback : amp->getCallbacks())
                count += callback->getOwner() == watcher.get() ? 1 : 0;
            return count;
        };
        watcher->parseCommand("sub \\\\V\\Amp\\SV\\Level\n");
        watcher->parseCommand("asyncget \\\\V\\Amp\\SV\\Gain\n");
        ASSERT_EQ(watcher->parseCommand("lock \\\\V\\Amp\\SV\\Level\n"), "lock \\\\V\\Amp\\SV\\Level\n");
        // One callback each for the subscription, the pending asyncget and the lock.
        ASSERT_EQ(3u, held());
        ASSERT_EQ(1u, security.findUser(SETTER).getSessionsInUse());
        if (paused) {
            watcher->parseCommand("pause\n");
            watcher->parseCommand("get \\\\V\\Amp\\SV\\Level\n");
            // The get was put in the queue instead of being answered, so the paused round has a
            // command left that closing must discard.
            ASSERT_EQ(1u, watcher->queuedCommandCount());
        }
        watcher->close();
        // An open console answers "bye" to exit; a closed one returns nothing. The checks follow
        // this line because the clean-up is done when a line runs after close.
        EXPECT_EQ(watcher->parseCommand("exit\r\n"), "");
        EXPECT_EQ(0u, held());
        EXPECT_FALSE(watcher->isActive());
        EXPECT_FALSE(watcher->isPaused());
        EXPECT_EQ(0u, watcher->queuedCommandCount());
        EXPECT_EQ(0u, watcher->queuedByteCount());
        EXPECT_EQ(0u, security.findUser(SETTER).getSessionsInUse()) << "the login ends with the last line";
        // A line that was read before the close may still arrive afterwards. It must not register
        // anything, or the callback would stay on Amp with a dead owner.
        EXPECT_EQ(watcher->parseCommand("sub \\\\V\\Amp\\SV\\Level\n"), "");
        EXPECT_EQ(watcher->parseCommand("lock \\\\V\\Amp\\SV\\Level\n"), "");
        EXPECT_EQ(0u, held());
        // The lock went with the rest: another writer writes.
        console()->parseCommand("set \\\\V\\Amp\\SV\\Level " + std::to_string(++value) + "\n");
        // The write comes through validation, so it would have been stopped had the lock survived.
        EXPECT_DOUBLE_EQ(units(amp, 3), value);
        EXPECT_TRUE(drain(*watcher).empty());
    }
}

// The rights rows of sub, asyncget and lock: nobody logged in, a reader, a
// setter and the built-in admin.
TEST_F(Locks, RightsOfSubscribingReadingLaterAndLocking)
{
    struct Row {
        uint16_t user;
        bool sub;
        bool asyncget;
        bool lock;
    };
    // Locking needs the right to set, so the reader may subscribe and read later but gets neither
    // the single lock nor the all-SVs lock.
    const Row rows[] = {{0, false, false, false},
                        {READER, true, true, false},
                        {SETTER, true, true, true},
                        {ADMIN_USER, true, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.user);
        auto client = consoleAs(row.user);
        const std::string sub = client->parseCommand("sub \\\\V\\Amp\\SV\\Gain\n");
        EXPECT_EQ(sub.rfind("subr ", 0) == 0, row.sub) << sub;
        // Success is silent, as the value comes later in a line of its own; any text here is the
        // error.
        const std::string async = client->parseCommand("asyncget \\\\V\\Amp\\SV\\Level\n");
        EXPECT_EQ(async.empty(), row.asyncget) << async;
        const std::string lock = client->parseCommand("lock \\\\V\\Amp\\SV\\Gain\n");
        EXPECT_EQ(lock == "lock \\\\V\\Amp\\SV\\Gain\n", row.lock) << lock;
        // For the setter and the admin the lock on Gain is already held, which also shows that a
        // console's own lock does not block the larger one.
        const std::string allLock = client->parseCommand("lock \\\\V\\Amp\\SV\\*\n");
        EXPECT_EQ(allLock == "lock \\\\V\\Amp\\SV\\*\n", row.lock) << allLock;
        // What was refused left nothing behind.
        const std::string subs = client->parseCommand("subs\n");
        // A refused sub or asyncget must not be listed. Where they were accepted the list has
        // entries in front of endsubs.
        EXPECT_EQ(subs == "endsubs\n", !row.sub) << subs;
        // Gives up the locks before the next row's client asks for the same SVs, or the admin
        // would be refused because of the setter.
        client->parseCommand("exit\n");
    }
}

} // namespace
} // namespace OV2::test
