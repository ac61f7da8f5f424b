// The block-menu host every block menu shares: the result handling of each
// key and of events over stack depths and results, the encoder that never
// closes, drawing only the top, the root page step, the exit hook, and the
// answers of a host whose stack is empty.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/blocks/BlockMenuHost.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/menus/MenuTestRig.h"

using MenuTest::Journal;
using MenuTest::RecordingEditor;

namespace {

// A host over the shared base whose root item makes a recording editor.
class HostUnderTest : public BlockMenuHost {
public:
    HostUnderTest()
    {
        root.text = [] { return std::string("ROOT"); };
        root.factory = [this](IEditor::IEditorHost* host) -> IEditor* {
            return new RecordingEditor(host, journal, "root", rootResult);
        };
    }
    void initialize() { BuildRootPage(); }
    void OnEntry() override { ActivateAndDrawTop(); }
    sMenuItem* GetRootMenu() override { return &root; }
    void ReleaseOnExit() override { journal->push_back("host releases"); }

    // Opens a child as an editor does: created, pushed, activated.
    RecordingEditor* OpenChild(int result)
    {
        auto* child = new RecordingEditor(this, journal, "child", result);
        OnEditorCreated(child);
        child->Activate();
        return child;
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    int rootResult = 0;
    sMenuItem root;
};

struct KeyOfHost {
    const char* name;    // as the recording editor notes it
    std::function<int(BlockMenuHost&)> call;
};

const KeyOfHost kHostKeys[] = {
    {"back", [](BlockMenuHost& h) { return h.OnBackKeyPressed(); }},
    {"select", [](BlockMenuHost& h) { return h.OnSelectKeyPressed(); }},
    {"select held", [](BlockMenuHost& h) { return h.OnSelectKeyHeld(); }},
    {"menu", [](BlockMenuHost& h) { return h.OnMenuKeyPressed(); }},
    {"menu held", [](BlockMenuHost& h) { return h.OnMenuKeyHeld(); }},
    {"event 1", [](BlockMenuHost& h) { return h.OnEvent(1, std::any(0)); }},
};

// What one key (or event) with one answer does at one depth: the host's
// result and the journal after the call.
Journal ExpectedJournal(int depth, int rc, std::string const& key)
{
    const std::string answering = depth == 2 ? "child" : "root";
    if (depth == 0)
        return {};
    Journal j{answering + " " + key};
    if (rc < 1 || rc > 4 || depth == 1)
        return j;
    j.push_back("child deactivate");
    j.push_back("child deleted");
    j.push_back("root activate");
    if (rc == 4) {
        j.push_back("root menu");
        j.push_back("root select");
    }
    return j;
}

int ExpectedResult(int depth, int rc)
{
    return depth == 1 && rc >= 1 && rc <= 4 ? 1 : 0;
}

TEST(BlockMenuHostTest, ResultHandlingTable)
{
    for (int depth = 0; depth <= 2; ++depth) {
        for (int rc = -1; rc <= 5; ++rc) {
            for (KeyOfHost const& key : kHostKeys) {
                SCOPED_TRACE("depth " + std::to_string(depth) + ", result " + std::to_string(rc) + ", " + key.name);
                HostUnderTest host;
                // The root answers too when it is alone; below a child its
                // answers to the follow-up keys are ignored.
                host.rootResult = depth == 1 ? rc : 0;
                if (depth >= 1) {
                    host.initialize();
                    host.OnEntry();
                }
                RecordingEditor* child = depth == 2 ? host.OpenChild(rc) : nullptr;
                host.journal->clear();

                EXPECT_EQ(ExpectedResult(depth, rc), key.call(host));
                EXPECT_EQ(ExpectedJournal(depth, rc, key.name), *host.journal);
                const bool closed = depth == 2 && rc >= 1 && rc <= 4;
                const std::size_t depthAfter = closed ? 1u : static_cast<std::size_t>(depth);
                EXPECT_EQ(depthAfter, host.EditorCount());
                if (depth == 2 && !closed) {
                    EXPECT_EQ(child, host.TopEditor());
                }
                if (depth == 1) {
                    EXPECT_TRUE(static_cast<RecordingEditor*>(host.TopEditor())->IsActive())
                        << "the root stays on the stack, active";
                }
            }
        }
    }
}

TEST(BlockMenuHostTest, TheEncoderNeverClosesAndAlwaysAnswersOne)
{
    for (int depth = 0; depth <= 2; ++depth) {
        for (int rc : {-1, 0, 1, 2, 3, 4, 5}) {
            SCOPED_TRACE(std::to_string(depth) + "/" + std::to_string(rc));
            HostUnderTest host;
            host.rootResult = rc;
            if (depth >= 1)
                host.initialize();
            if (depth == 2)
                host.OpenChild(rc);
            host.journal->clear();
            EXPECT_EQ(1, host.OnMainEncoder(-3, 40));
            EXPECT_EQ(static_cast<std::size_t>(depth), host.EditorCount());
            if (depth > 0) {
                ASSERT_EQ(1u, host.journal->size());
                EXPECT_EQ(std::string(depth == 2 ? "child" : "root") + " encoder -3", host.journal->front());
            } else {
                EXPECT_TRUE(host.journal->empty());
            }
        }
    }
}

TEST(BlockMenuHostTest, AnEmptyHostDrawsNothingAndIgnoresEntryAndExit)
{
    HostUnderTest host;
    host.OnDraw();
    host.OnEntry();
    host.OnExit();
    host.PopEditor();
    host.ClearEditorList();
    EXPECT_EQ(Journal{"host releases"}, *host.journal) << "only the exit hook runs";
    EXPECT_EQ(0u, host.EditorCount());
}

TEST(BlockMenuHostTest, RootPageEntryExitAndDrawingOnlyTheTop)
{
    HostUnderTest host;
    host.initialize();
    EXPECT_EQ(1u, host.EditorCount());
    EXPECT_TRUE(host.journal->empty()) << "the root page waits for the entry";
    host.OnEntry();
    EXPECT_EQ((Journal{"root activate", "root draw"}), *host.journal);

    auto* root = static_cast<RecordingEditor*>(host.TopEditor());
    RecordingEditor* child = host.OpenChild(0);
    host.journal->clear();
    root->RedrawFromElsewhere();
    EXPECT_TRUE(host.journal->empty()) << "a covered editor is not drawn";
    child->RedrawFromElsewhere();
    host.OnDraw();
    EXPECT_EQ((Journal{"child draw", "child draw"}), *host.journal);

    host.journal->clear();
    host.OnExit();
    EXPECT_EQ((Journal{"child deactivate", "host releases"}), *host.journal);
    EXPECT_EQ(2u, host.EditorCount()) << "leaving keeps the stack";

    host.journal->clear();
    host.OnEntry();
    EXPECT_EQ((Journal{"child activate", "child draw"}), *host.journal) << "the next entry shows the same screen";

    host.journal->clear();
    host.PopEditor();
    host.PopEditor();
    EXPECT_EQ((Journal{"child deactivate", "child deleted", "root activate"}), *host.journal)
        << "a single editor is never popped";
    EXPECT_EQ(1u, host.EditorCount());
}

TEST(BlockMenuHostTest, ClearingClosesTopFirstAndAFreshRootReplacesTheStack)
{
    HostUnderTest host;
    host.initialize();
    host.OnEntry();
    host.OpenChild(0);
    host.journal->clear();
    host.initialize();
    // The root went inactive when the child covered it.
    EXPECT_EQ((Journal{"child deactivate", "child deleted", "root deleted"}), *host.journal);
    EXPECT_EQ(1u, host.EditorCount());
    EXPECT_NE(nullptr, host.GetVariables());
    EXPECT_EQ(host.GetVariables(), host.GetVariables());
}

TEST(BlockMenuHostTest, ARootFactoryThatThrowsLeavesAnEmptyStack)
{
    HostUnderTest host;
    host.initialize();
    host.root.factory = [](IEditor::IEditorHost*) -> IEditor* { throw std::runtime_error("no page"); };
    EXPECT_THROW(host.initialize(), std::runtime_error);
    EXPECT_EQ(0u, host.EditorCount());
    EXPECT_EQ(0, host.OnBackKeyPressed());
    host.root.factory = nullptr;
    EXPECT_THROW(host.initialize(), std::bad_function_call);
}

// The test handler stands for the mode's type-change handlers: it passes
// them to the menu's host as events and marks the page for redraw.
TEST(BlockMenuHostTest, TheTestHandlerPassesTypeChangesOnAsEvents)
{
    HostUnderTest host;
    host.initialize();
    host.journal->clear();
    BlockMenuTest::RecordStoringHandler handler;
    handler.eventHost = &host;
    EXPECT_TRUE(handler.OnCompressorTypeChange(2));
    EXPECT_TRUE(handler.OnPeqTypeChange(1, 3, 4));
    EXPECT_EQ((Journal{"root event 1", "root event 0"}), *host.journal);
    EXPECT_TRUE(handler.redraw.load());
}

} // namespace
