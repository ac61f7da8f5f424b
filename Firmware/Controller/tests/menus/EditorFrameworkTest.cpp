// The editor stack's recipe on a recording host: what each result code does
// to the stack, activation order, covered editors that draw nothing, and
// initialize and reconfig starting over.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "menus/framework/EditorNew.h"
#include "tests/menus/MenuTestRig.h"

using MenuTest::Journal;
using MenuTest::RecordingEditor;
using MenuTest::TestHost;

namespace {

// The host's stack owns the editors, and root and sub are plain pointers into it. Once a result
// code has closed the sub-screen, sub points to a deleted editor and must not be used.
struct FrameworkRig {
    // Shared with the editors, which write to it even while being deleted, so entries such as "sub
    // deleted" have somewhere to go.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    TestHost host;
    RecordingEditor* root = nullptr;
    RecordingEditor* sub = nullptr;

    // A root, entered, with a sub-screen opened on it as a list would.
    void Build(int rootRc, int subRc, bool withSub)
    {
        // The host keeps this factory and runs it again on reconfig, which also points root at the
        // new editor. It captures this, so a rig must not be copied or moved after Build.
        host.initialize([this, rootRc](IEditor::IEditorHost* h) {
            root = new RecordingEditor(h, journal, "root", rootRc);
            return root;
        });
        host.OnEntry();
        if (withSub) {
            sub = static_cast<RecordingEditor*>(
                EditorNew4<RecordingEditor, std::shared_ptr<Journal>, std::string, int>(&host, journal, "sub", subRc));
            host.OnEditorCreated(sub);
            sub->Activate();
        }
        // Drops the entries made during set-up, so each test compares just what its own calls
        // cause.
        journal->clear();
    }
};

// hostResult is what the host returns to its caller, not the editor's own code: closing a
// sub-screen gives 0, and 1 appears when the root itself asks to close.
struct ResultCase {
    const char* what;
    int rc;
    bool withSub;
    int hostResult;
    std::size_t stackAfter;
    Journal journal;
};

TEST(EditorFrameworkTest, ResultCodesOfTheTopEditor)
{
    // Code 4 traced: the sub-screen gets the key, is deactivated and deleted, and the root becomes
    // active. The root then receives a menu key, which moves to the next item, and a select key,
    // which opens it. The root returns 4 to those too, yet the host still gives 0 and the root
    // stays.
    const ResultCase cases[] = {
        {"0 keeps the sub-screen", 0, true, 0, 2, {"sub back"}},
        {"1 closes the sub-screen, the root is active again", 1, true, 0, 1,
         {"sub back", "sub deactivate", "sub deleted", "root activate"}},
        {"2 closes too", 2, true, 0, 1, {"sub back", "sub deactivate", "sub deleted", "root activate"}},
        {"3 closes too", 3, true, 0, 1, {"sub back", "sub deactivate", "sub deleted", "root activate"}},
        {"4 closes and opens the next item below", 4, true, 0, 1,
         {"sub back", "sub deactivate", "sub deleted", "root activate", "root menu", "root select"}},
        {"5 is ignored", 5, true, 0, 2, {"sub back"}},
        {"a negative code keeps the editor", -1, true, 0, 2, {"sub back"}},
        {"1 on the root: the screen is done, the root stays", 1, false, 1, 1, {"root back"}},
        {"4 on the root: done, nothing opened", 4, false, 1, 1, {"root back"}},
        {"5 on the root", 5, false, 0, 1, {"root back"}},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrameworkRig rig;
        rig.Build(c.rc, c.rc, c.withSub);
        EXPECT_EQ(c.hostResult, rig.host.OnBackKeyPressed());
        EXPECT_EQ(c.stackAfter, rig.host.stack.Size());
        EXPECT_EQ(c.journal, *rig.journal);
        // sub is read just when two editors remain, since with one left it has been deleted.
        IEditor* expectedTop = c.stackAfter == 1 ? static_cast<IEditor*>(rig.root) : rig.sub;
        EXPECT_EQ(expectedTop, rig.host.stack.Top());
        EXPECT_TRUE(static_cast<RecordingEditor*>(rig.host.stack.Top())->IsActive());
    }
}

TEST(EditorFrameworkTest, EveryKeyAndEventGoesToTheTopEditorWithTheSameHandling)
{
    // The key text doubles as the journal entry: "sub " plus this text must equal what the
    // recording editor writes.
    struct KeyCase {
        const char* key;
        std::function<int(TestHost&)> press;
    };
    const KeyCase keys[] = {
        {"back", [](TestHost& h) { return h.OnBackKeyPressed(); }},
        {"select", [](TestHost& h) { return h.OnSelectKeyPressed(); }},
        {"select held", [](TestHost& h) { return h.OnSelectKeyHeld(); }},
        {"menu", [](TestHost& h) { return h.OnMenuKeyPressed(); }},
        {"menu held", [](TestHost& h) { return h.OnMenuKeyHeld(); }},
        {"event 7", [](TestHost& h) { return h.OnEvent(7, std::any(3)); }},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.key);
        FrameworkRig rig;
        rig.Build(1, 1, true);
        EXPECT_EQ(0, k.press(rig.host));
        EXPECT_EQ((Journal{std::string("sub ") + k.key, "sub deactivate", "sub deleted", "root activate"}),
                  *rig.journal);
        rig.journal->clear();
        // The same key pressed again now reaches the root, whose 1 is passed to the caller while
        // the root stays on the stack.
        EXPECT_EQ(1, k.press(rig.host)) << "the root alone asks to close";
        EXPECT_EQ(1u, rig.host.stack.Size());
    }
}

TEST(EditorFrameworkTest, TheEncoderAlwaysGivesOneAndNeverPops)
{
    // Codes 1 and 4 would close the sub-screen if they came from a key. From the encoder they are
    // dropped, and the host returns 1 even for 0.
    for (int rc : {0, 1, 4, 5}) {
        SCOPED_TRACE(rc);
        FrameworkRig rig;
        rig.Build(rc, rc, true);
        EXPECT_EQ(1, rig.host.OnMainEncoder(-3, 100));
        EXPECT_EQ(2u, rig.host.stack.Size());
        EXPECT_EQ(Journal{"sub encoder -3"}, *rig.journal);
    }
}

TEST(EditorFrameworkTest, ACoveredEditorDrawsNothingAndLeavingKeepsTheSubScreen)
{
    FrameworkRig rig;
    rig.Build(0, 0, true);
    rig.root->RedrawFromElsewhere();
    EXPECT_TRUE(rig.journal->empty());
    rig.sub->RedrawFromElsewhere();
    EXPECT_EQ(Journal{"sub draw"}, *rig.journal);

    rig.journal->clear();
    // Leaving and entering again touches the top editor alone: it is deactivated, then activated
    // and drawn. The root beneath gets no entry.
    rig.host.OnExit();
    rig.host.OnEntry();
    EXPECT_EQ((Journal{"sub deactivate", "sub activate", "sub draw"}), *rig.journal);
    EXPECT_FALSE(rig.root->IsActive());
    // Activate and Deactivate are idempotent.
    rig.journal->clear();
    rig.sub->Activate();
    rig.root->Deactivate();
    EXPECT_TRUE(rig.journal->empty());
}

TEST(EditorFrameworkTest, InitializeAndReconfigStartOver)
{
    FrameworkRig rig;
    rig.Build(0, 0, true);
    // Not configuration-dependent: the stack stays.
    rig.host.reconfig(false);
    EXPECT_EQ(2u, rig.host.stack.Size());
    EXPECT_TRUE(rig.journal->empty());
    // Configuration-dependent: everything goes, each deactivated first; the
    // new root is not active until the screen is entered.
    rig.host.reconfig(true);
    // Editors go from the top down. The root has no deactivate entry because it was already
    // inactive under the sub-screen.
    EXPECT_EQ((Journal{"sub deactivate", "sub deleted", "root deleted"}), *rig.journal);
    ASSERT_EQ(1u, rig.host.stack.Size());
    EXPECT_FALSE(rig.root->IsActive());

    rig.journal->clear();
    // Passes the host its own stored factory, so the new root is built the same way as the one it
    // replaces.
    rig.host.initialize(rig.host.root);
    EXPECT_EQ(Journal{"root deleted"}, *rig.journal) << "the root was inactive, so no deactivate";
    EXPECT_EQ(1u, rig.host.stack.Size());
}

// With an empty stack, keys and events give 0 but the encoder still gives 1. Entry, drawing, exit
// and Pop must all cope with there being no top editor.
TEST(EditorFrameworkTest, AHostBeforeInitializeDoesNothing)
{
    TestHost host;
    EXPECT_EQ(0, host.OnBackKeyPressed());
    EXPECT_EQ(0, host.OnMenuKeyHeld());
    EXPECT_EQ(0, host.OnEvent(1, std::any()));
    EXPECT_EQ(1, host.OnMainEncoder(1, 0));
    host.OnEntry();
    host.OnDraw();
    host.OnExit();
    host.stack.Pop();
    EXPECT_EQ(nullptr, host.stack.Top());
}

TEST(EditorFrameworkTest, VariablesGetOnlyWhatIsStored)
{
    Variables variables;
    variables["Gain"] = 2.5f;
    // Starts at -1 to show that a failed Get leaves the caller's variable untouched, so a default
    // set beforehand survives.
    float value = -1.0f;
    EXPECT_FALSE(variables.Get("Missing", value));
    EXPECT_EQ(-1.0f, value);
    EXPECT_TRUE(variables.Get("Gain", value));
    EXPECT_EQ(2.5f, value);
}

} // namespace
