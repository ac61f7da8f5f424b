// The wizard flow editor: the start writes of its three constructors, the
// page results as wizard events or host results, the state changes from
// the model (page rebuilt, old page deactivated first, state 0 closes, an
// unknown state keeps the page), the empty stack, and state changes from a
// second thread while keys and draws go on.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "menus/wizard/WizardEditor.h"
#include "menus/wizard/WizardMenuParams.h"
#include "modes/StateMutex.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/wizardmenus/WizardFlowPages.h"
#include "tests/wizardmenus/WizardTestRig.h"

using WizardTest::FlowPages;
using WizardTest::SetLine;
using WizardTest::WizardPath;
using WizardTest::WizardRig;

namespace {

using FlowGuard = std::lock_guard<std::recursive_mutex>;
using Lines = std::vector<std::string>;

// The "WizardEvent" writes a call made: a marker write follows it on the
// same connection, so every write of the call has arrived with it.
Lines EventWritesOf(WizardRig& rig, std::function<void()> const& call)
{
    // The counter outlives the call and is never reset, so each call sends a marker number not
    // used before in this process, and a late marker from an earlier call can't end the wait
    // below.
    static int markers = 0;
    rig.proxies.fake.clearLines();
    {
        // The mutex covers the call and its marker together and is released before the wait, so
        // threads that need it can run while the marker is on its way.
        FlowGuard guard(getStateMutex());
        call();
        // The cast takes the counter past the named enum values; what counts here is the number in
        // the written line.
        WizardStartFrom.SetValue(static_cast<eWizardStartFrom>(++markers), Junctra::SV_ASPECT_UNITS);
    }
    // An EXPECT, because gtest's ASSERT macros return without a value and don't compile in a
    // function that returns Lines.
    EXPECT_TRUE(rig.proxies.fake.waitForLine(SetLine(WizardPath("WizardStartFrom"), std::to_string(markers))));
    return rig.Writes(WizardPath("WizardEvent"));
}

// One row of the result table: with a wizard running or not, the page result passed in, the value
// ProcessReturn gives back and the event number written.
struct ProcessReturnCase {
    bool running;
    int result;
    int expected;
    const char* written; // "" when nothing is written
};

TEST(WizardEditorTest, PageResultsBecomeWizardEventsOrHostResults)
{
    // With a wizard running, ProcessReturn gives back 0 and the result becomes an event: 1, 2 and
    // 3 keep their number, 5 is written as "4", and 0, 4 and 6 write nothing. With none running
    // nothing is written, and 2 and 3 go back to the host.
    const ProcessReturnCase cases[] = {
        {true, 0, 0, ""},   {true, 1, 0, "1"},  {true, 2, 0, "2"},  {true, 3, 0, "3"},  {true, 4, 0, ""},
        {true, 5, 0, "4"},  {true, 6, 0, ""},   {false, 0, 0, ""},  {false, 1, 0, ""},  {false, 2, 2, ""},
        {false, 3, 3, ""},  {false, 4, 0, ""},  {false, 5, 0, ""},  {false, 6, 0, ""},
    };
    for (bool running : {true, false}) {
        const unsigned int state = running ? 44 : 0;
        WizardRig rig(state);
        // The constructor without a start argument takes its page from the model's state, so that
        // state must have arrived before an editor is built.
        ASSERT_TRUE(rig.WaitForState(state));
        // The current-state editor writes nothing of its own.
        FlowPages pages({0, 44});
        MenuTest::TestHost host;
        for (ProcessReturnCase const& c : cases) {
            if (c.running != running)
                continue;
            // Each case gets its own editor, since a result can empty the page stack and would
            // change what the next case sees.
            std::unique_ptr<WizardEditor> flow;
            {
                FlowGuard guard(getStateMutex());
                flow = std::make_unique<WizardEditor>(&host, pages.Table(), pages.Size());
            }
            // No row expects -1, so a result that was never assigned fails the comparison.
            int rc = -1;
            const Lines writes =
                EventWritesOf(rig, [&] { rc = flow->ProcessReturn(static_cast<IEditor::eEditorRc>(c.result)); });
            EXPECT_EQ(c.expected, rc) << "running " << running << " result " << c.result;
            const Lines expected = *c.written ? Lines{SetLine(WizardPath("WizardEvent"), c.written)} : Lines{};
            EXPECT_EQ(expected, writes) << "running " << running << " result " << c.result;
            FlowGuard guard(getStateMutex());
            EXPECT_EQ(!running && c.result == 2 ? 0u : 1u, flow->PageCount())
                << "a local Previous removes the only page";
            // The guard above was declared after flow and is released before flow's own destructor
            // would run. The explicit reset ends the editor while the mutex is still held.
            flow.reset();
        }
    }
}

TEST(WizardEditorTest, KeysAndTheEncoderGoThroughTheSameTable)
{
    WizardRig rig(44);
    ASSERT_TRUE(rig.WaitForState(44));
    FlowPages pages;
    MenuTest::TestHost host;
    *pages.result = IEditor::eEditorRcClose;
    // A page copies the shared result when it is built, so the result has to be set before the
    // constructor below makes the page.
    std::unique_ptr<WizardEditor> flow;
    {
        FlowGuard guard(getStateMutex());
        flow = std::make_unique<WizardEditor>(&host, pages.Table(), pages.Size());
        EXPECT_EQ(44, flow->ShownState()) << "the current-state editor shows the model's state";
        // Drops what construction journaled, leaving just the three calls below for the final
        // comparison.
        pages.Take();
    }
    int rc = -1;
    const Lines next{SetLine(WizardPath("WizardEvent"), "1")};
    EXPECT_EQ(next, EventWritesOf(rig, [&] { rc = flow->SelectKeyPressed(); }));
    EXPECT_EQ(0, rc);
    EXPECT_EQ(next, EventWritesOf(rig, [&] { rc = flow->MainEncoder(2, 0); }));
    EXPECT_EQ(0, rc);
    // Id 5 is not the state change, which is id 0, so the int payload is not read as a state and
    // the event simply reaches the page.
    EXPECT_EQ(next, EventWritesOf(rig, [&] { rc = flow->Event(5, std::any(1)); }));
    EXPECT_EQ(0, rc);
    FlowGuard guard(getStateMutex());
    EXPECT_EQ((Lines{"44/1 select", "44/1 encoder 2", "44/1 event 5"}), pages.Take())
        << "the page stays until the model's new state arrives";
    flow.reset();
}

TEST(WizardEditorTest, TheConstructorsWriteTheStart)
{
    // A start to test: make returns a new editor that the caller owns, runAll holds the write
    // expected before the state write, and state and shown give the same start state as text and
    // as number.
    struct StartCase {
        std::function<WizardEditor*(MenuTest::TestHost&, FlowPages&)> make;
        Lines runAll;
        const char* state;
        int shown;
    };
    using RunAll = WizardEditor::eWizardEditorRunAll;
    // The run-all starts write WizardRunAll and then state 2; a value outside the enum, here 7, is
    // written as "0". The starts with a given state write that state alone.
    const StartCase cases[] = {
        {[](MenuTest::TestHost& h, FlowPages& p) {
             return new WizardEditor(&h, p.Table(), p.Size(), WizardEditor::WizardEditorRunAllWizards);
         },
         {SetLine(WizardPath("WizardRunAll"), "2")}, "2", 2},
        {[](MenuTest::TestHost& h, FlowPages& p) {
             return new WizardEditor(&h, p.Table(), p.Size(), WizardEditor::WizardEditorRunSetup);
         },
         {SetLine(WizardPath("WizardRunAll"), "1")}, "2", 2},
        {[](MenuTest::TestHost& h, FlowPages& p) { return new WizardEditor(&h, p.Table(), p.Size(), static_cast<RunAll>(7)); },
         {SetLine(WizardPath("WizardRunAll"), "0")}, "2", 2},
        {[](MenuTest::TestHost& h, FlowPages& p) { return new WizardEditor(&h, p.Table(), p.Size(), StartInput); },
         {}, "6", 6},
        {[](MenuTest::TestHost& h, FlowPages& p) { return new WizardEditor(&h, p.Table(), p.Size(), StartFenrix); },
         {}, "87", 87},
    };
    WizardRig rig;
    ASSERT_TRUE(rig.WaitForState(0));
    for (StartCase const& c : cases) {
        // A fresh table restarts the page counter, so the page of each case is number 1.
        FlowPages pages;
        MenuTest::TestHost host;
        // One rig serves all the cases, so the lines of the previous case must go before the next
        // editor writes.
        rig.proxies.fake.clearLines();
        std::unique_ptr<WizardEditor> flow;
        {
            FlowGuard guard(getStateMutex());
            flow.reset(c.make(host, pages));
            EXPECT_EQ(c.shown, flow->ShownState()) << "shown before the model confirms";
            EXPECT_EQ((Lines{std::to_string(c.shown) + "/1 activate"}), pages.Take());
        }
        const std::string stateLine = SetLine(WizardPath("WizardState"), c.state);
        // The state write is expected last, so once it has arrived the writes made before it are
        // in the log too.
        ASSERT_TRUE(rig.proxies.fake.waitForLine(stateLine));
        Lines writes;
        // Keeps each line that begins with "set ", whatever its path and in order of arrival, so
        // an extra or misplaced write fails the comparison.
        for (std::string const& line : rig.proxies.fake.lines())
            if (line.rfind("set ", 0) == 0)
                writes.push_back(line);
        Lines expected = c.runAll;
        expected.push_back(stateLine);
        EXPECT_EQ(expected, writes) << c.state;
        FlowGuard guard(getStateMutex());
        flow.reset();
    }
}

TEST(WizardEditorTest, ModelStatesReplaceThePage)
{
    WizardRig rig;
    FlowPages pages;
    MenuTest::TestHost host;
    // Declared before flow, so flow is destroyed first and its page is torn down with the mutex
    // held.
    FlowGuard guard(getStateMutex());
    WizardEditor flow(&host, pages.Table(), pages.Size(), StartFenrix);
    pages.Take();

    // Event 0 carries the new state. The page shown gets the event first and is then replaced; the
    // new one is 88/2 because one counter numbers the pages of all states.
    EXPECT_EQ(0, flow.Event(0, std::any(88u)));
    EXPECT_EQ((Lines{"87/1 event 0", "87/1 deactivate", "88/2 activate", "87/1 deleted"}), pages.Take())
        << "the new page is built first, the old one goes before the new one starts";
    EXPECT_EQ(88, flow.ShownState());

    EXPECT_EQ(0, flow.Event(0, std::any(88u)));
    EXPECT_EQ((Lines{"88/2 event 0", "88/2 deactivate", "88/3 activate", "88/2 deleted"}), pages.Take())
        << "the state already shown builds its page anew";

    // 55 has no row in the default table, so no page can be built for it.
    EXPECT_EQ(0, flow.Event(0, std::any(55u)));
    EXPECT_EQ(Lines{"88/3 event 0"}, pages.Take()) << "a state without a page keeps the page shown";
    EXPECT_EQ(88, flow.ShownState());

    // The return value 1 is the request to close; the editor does not remove its own page, as the
    // page count below shows.
    EXPECT_EQ(1, flow.Event(0, std::any(0u)));
    EXPECT_EQ(Lines{"88/3 event 0"}, pages.Take()) << "state 0 asks to close and leaves the page alone";
    EXPECT_EQ(1u, flow.PageCount());

    // any_cast needs the exact type and converts nothing: a plain 88 is stored as int and throws,
    // so senders must wrap an unsigned int.
    EXPECT_THROW(flow.Event(0, std::any(88)), std::bad_any_cast) << "a state is an unsigned int";
}

TEST(WizardEditorTest, DrawsOnlyForItsTopPageAndReleasesOtherEditors)
{
    WizardRig rig;
    FlowPages pages;
    MenuTest::TestHost host;
    FlowGuard guard(getStateMutex());
    WizardEditor flow(&host, pages.Table(), pages.Size(), StartGEQ);
    auto stray = std::make_shared<MenuTest::Journal>();
    // This editor journals to stray, apart from the table's pages, so a draw that reached it would
    // not show up in pages.Take().
    MenuTest::RecordingEditor other(&flow, stray, "other", 0);
    pages.Take();
    flow.Draw();
    flow.OnDrawEditor(&other);
    EXPECT_EQ(Lines{"8/1 draw"}, pages.Take()) << "a request from an editor not shown is ignored";
    // The flow editor takes ownership of the raw pointer and deletes it at once, without
    // activating it first.
    flow.OnEditorCreated(new MenuTest::RecordingEditor(&flow, stray, "handed", 0));
    EXPECT_EQ(Lines{"handed deleted"}, *stray) << "wizard pages open no editors: one handed over is released";
    EXPECT_NE(nullptr, flow.GetVariables());
    // The cast gives both pointers the same type for the comparison.
    EXPECT_NE(static_cast<Variables*>(host.GetVariables()), flow.GetVariables()) << "the wizard's own store";
    EXPECT_EQ(1, flow.OnBackKeyPressed());
    EXPECT_EQ(1, flow.OnEvent(0, std::any(0u)));
}

TEST(WizardEditorTest, AnEmptiedStackDoesNothing)
{
    WizardRig rig(0);
    ASSERT_TRUE(rig.WaitForState(0));
    // The table needs a row for 0 here: the editor starts on the model's state and would otherwise
    // have no page to cancel.
    FlowPages pages({0, 12});
    MenuTest::TestHost host;
    FlowGuard guard(getStateMutex());
    // No wizard running: a local Previous on the only page empties it.
    WizardEditor flow(&host, pages.Table(), pages.Size());
    // Same case as the {false, 2, 2} row above: the cancel goes back to the host and the page
    // leaves the stack.
    EXPECT_EQ(2, flow.ProcessReturn(IEditor::eEditorRcCancel));
    pages.Take();
    EXPECT_EQ(0, flow.SelectKeyPressed());
    EXPECT_EQ(0, flow.MainEncoder(1, 0));
    EXPECT_EQ(0, flow.Event(3, std::any(0)));
    flow.Draw();
    EXPECT_EQ(0, flow.PopState());
    EXPECT_EQ(Lines{}, pages.Take());
    // -1 stands for no page, which keeps it apart from 0, a real state with a row in this table.
    EXPECT_EQ(-1, flow.ShownState());
    EXPECT_EQ(0, flow.Event(0, std::any(12u))) << "a new state shows its page again";
    EXPECT_EQ(12, flow.ShownState());
}

TEST(WizardEditorTest, ANewPageFromAStateWithoutOneStartsEmpty)
{
    WizardRig rig;
    FlowPages pages;
    MenuTest::TestHost host;
    FlowGuard guard(getStateMutex());
    // 99 has no row, so the constructor leaves the stack empty, and a held menu key then returns
    // 0.
    WizardEditor flow(&host, pages.Table(), pages.Size(), static_cast<eWizardStates>(99));
    EXPECT_EQ(0u, flow.PageCount());
    EXPECT_EQ(0, flow.MenuKeyHeld());
}

TEST(WizardEditorTest, DestructionDeactivatesThePageBeforeReleasingIt)
{
    WizardRig rig;
    FlowPages pages;
    MenuTest::TestHost host;
    {
        FlowGuard guard(getStateMutex());
        // Leaving the block destroys flow before the guard. The journal belongs to pages, which
        // lives on, so the teardown can be read afterwards.
        WizardEditor flow(&host, pages.Table(), pages.Size(), StartSpeaker);
        pages.Take();
    }
    EXPECT_EQ((Lines{"12/1 deactivate", "12/1 deleted"}), pages.Take());
}

TEST(WizardEditorTest, StateChangesFromAnotherThreadKeepOnePage)
{
    WizardRig rig;
    FlowPages pages;
    MenuTest::TestHost host;
    WizardEditor* flow = nullptr;
    {
        FlowGuard guard(getStateMutex());
        flow = new WizardEditor(&host, pages.Table(), pages.Size(), StartTunora);
    }
    std::atomic<bool> done{false};
    // Takes the mutex anew for each change, so the keys and draws below can fall between two
    // changes. Even steps send 44 and odd ones 43, so the last step, 299, leaves 43.
    std::thread model([&] {
        for (unsigned int i = 0; i < 300; ++i) {
            FlowGuard guard(getStateMutex());
            flow->Event(0, std::any(i % 2 == 0 ? 44u : 43u));
        }
        done = true;
    });
    // A page is swapped within one hold of the mutex, so this thread must see exactly one page
    // each time. The pages answer with result 0, which leaves the stack as it is.
    while (!done) {
        FlowGuard guard(getStateMutex());
        flow->SelectKeyPressed();
        flow->Draw();
        EXPECT_EQ(1u, flow->PageCount());
    }
    // The other thread must have ended before flow is deleted, since it works through the same raw
    // pointer.
    model.join();
    FlowGuard guard(getStateMutex());
    EXPECT_EQ(43, flow->ShownState()) << "the last state reported";
    // Deleted before the count, so that the deactivation of the last page is in the journal as
    // well.
    delete flow;
    int activated = 0;
    int deactivated = 0;
    for (std::string const& entry : *pages.journal) {
        // The leading space matters: "deactivate" contains "activate", and without the space each
        // stop would count as a start too.
        activated += entry.find(" activate") != std::string::npos ? 1 : 0;
        deactivated += entry.find(" deactivate") != std::string::npos ? 1 : 0;
    }
    // One page from the constructor plus one for each of the 300 state changes.
    EXPECT_EQ(301, activated);
    EXPECT_EQ(activated, deactivated) << "every page built was stopped before it went";
}

} // namespace
