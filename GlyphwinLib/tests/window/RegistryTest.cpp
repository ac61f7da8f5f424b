/*
 * Checks which windows take part in a window_manager's paint pass, and in what order. The
 * recording windows of a test share one log string and each adds its letter when painted, so the
 * log shows the paint order and which windows were left out. The last test links bare nodes into a
 * manager of its own and reads their neighbours directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/TestDisplay.h"
#include "window/window.h"
#include "window/window_manager.h"

namespace {

// A window that records when it is asked to paint.
class RecordingWindow : public window {
public:
    RecordingWindow(display_i& d, std::string& log, char name, bool registered)
        : window(d, rectangle(0, 0, 3, 3), registered), m_log(log), m_name(name)
    {
    }
    void OnPaint() override
    {
        m_log += m_name;
        // Three windows ask for a repaint during one pass, yet the first test expects a single
        // flush: the requests are merged.
        Invalidate();
    }
    window_manager* Manager() const { return GetWindowManager(); }

private:
    std::string& m_log;
    char m_name;
};

TEST(WindowRegistry, NewestRegistrationPaintsFirstThenDisplaysFlushOnce)
{
    TestDisplay d;
    std::string log;
    RecordingWindow a(d, log, 'A', true);
    RecordingWindow b(d, log, 'B', true);
    // Built with registered false: it reaches the same manager, but its letter must not appear in
    // the log.
    RecordingWindow unregistered(d, log, 'U', false);
    RecordingWindow c(d, log, 'C', true);
    EXPECT_EQ(a.Manager(), unregistered.Manager()); // one registry for every window
    a.Manager()->OnPaint();
    EXPECT_EQ("CBA", log);
    EXPECT_EQ(1, d.flushes);
}

TEST(WindowRegistry, DestroyedWindowsLeaveTheRegistry)
{
    TestDisplay d;
    std::string log;
    RecordingWindow a(d, log, 'A', true);
    {
        RecordingWindow gone(d, log, 'G', true);
        // Destroyed before G, as locals go in reverse order; A must stay reachable after both
        // removals.
        RecordingWindow alsoGone(d, log, 'H', true);
    }
    auto later = std::make_unique<RecordingWindow>(d, log, 'L', true);
    later.reset();
    a.Manager()->OnPaint();
    EXPECT_EQ("A", log);
}

TEST(WindowRegistry, ListNodes)
{
    window_list node(nullptr);
    EXPECT_EQ(&node, node.GetNext());
    EXPECT_EQ(&node, node.GetPrev());
    EXPECT_EQ(nullptr, node.GetObject());

    // Nodes without a window are skipped by the paint pass.
    window_manager manager;
    window_list first(nullptr), second(nullptr);
    manager.RegisterWindow(&first);
    manager.RegisterWindow(&second);
    EXPECT_EQ(&first, second.GetNext());
    EXPECT_EQ(&second, first.GetPrev());
    EXPECT_EQ(second.GetPrev(), first.GetNext()); // both ends meet at the head
    manager.OnPaint();
    manager.UnregisterWindow(&second);
    // A removed node links to itself again, like a new one.
    EXPECT_EQ(&second, second.GetNext());
    EXPECT_EQ(first.GetPrev(), first.GetNext());
}

} // namespace
