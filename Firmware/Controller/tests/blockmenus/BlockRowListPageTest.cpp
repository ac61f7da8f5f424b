// The row-list page base as a page of its own would use it: which list
// entry the encoder edits below a "DONE" row, and that "DONE" edits nothing.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "menus/blocks/BlockRowListPage.h"
#include "menus/blocks/RTAEditor.h"
#include "modes/StateMutex.h"
#include "tests/support/LcdSingletonRig.h"

namespace {

// A page of three entries that notes every edit it is asked for.
class EditNotingPage : public BlockRowListPage {
public:
    explicit EditNotingPage(bool withDone)
        : BlockRowListPage(nullptr, RTAEditor::PageLayout(), std::string(), 3, withDone)
    {
    }
    std::vector<std::string> edits;

protected:
    std::string EntryLabel(unsigned int entry) override { return "ENTRY " + std::to_string(entry); }
    std::string EntryValue(unsigned int) override { return std::string(); }
    void EditEntry(unsigned int entry, int steps, unsigned long time) override
    {
        edits.push_back(std::to_string(entry) + " " + std::to_string(steps) + " " + std::to_string(time));
    }
};

TEST(BlockRowListPageTest, TheEncoderEditsTheSelectedEntryAndDoneEditsNothing)
{
    ControllerTest::LcdSingletonRig::Get();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (bool withDone : {false, true}) {
        SCOPED_TRACE(withDone ? "with DONE" : "without DONE");
        EditNotingPage page(withDone);
        page.MainEncoder(10, 7);
        EXPECT_TRUE(page.edits.empty()) << "browsing moves the selection only";
        page.SelectKeyPressed();
        page.MainEncoder(-2, 40);
        ASSERT_EQ(1u, page.edits.size());
        EXPECT_EQ("2 -2 40", page.edits.back()) << "the last entry, with the time as given";
        // The block key goes on editing, from the last row round to the first.
        page.MenuKeyPressed();
        EXPECT_EQ(0u, page.SelectedRow());
        page.MainEncoder(3, 40);
        if (withDone) {
            EXPECT_EQ(1u, page.edits.size()) << "\"DONE\" edits nothing";
        } else {
            EXPECT_EQ("0 3 40", page.edits.back());
        }
    }
}

} // namespace
