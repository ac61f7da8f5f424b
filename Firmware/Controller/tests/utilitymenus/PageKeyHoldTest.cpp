// A page's hold on the main mode's keys: only while the model's link is up
// (without it the page gives up at once, and a hold gives up when the link
// goes), and a second page's hold ends the first one's.
#include <gtest/gtest.h>

#include <memory>

#include "modes/MainMode.h"
#include "modes/PageKeyHold.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/support/PublishedFakes.h"
#include "tests/utilitymenus/UtilityMenusRig.h"

using ControllerTest::eventually;
using UtilityMenusTest::LockState;
using UtilityMenusTest::MainModeRig;
using UtilityMenusTest::ModelRig;

namespace {

class PageKeyHoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainModeRig::Get();
        ASSERT_TRUE(eventually([] {
            auto lock = LockState();
            return PageKeyHold::ValueCanCome();
        })) << "the rig's model link never came up";
    }
    // The rig's model and the unit's wait come back whatever the test did.
    void TearDown() override
    {
        publishModelDriver(ModelRig::Get().mailbox);
        Platform::setPageKeyHoldMs(wait);
    }
    static void DropTheLink() { publishModelDriver(std::make_shared<ControllerTest::RecordingModelDriver>()); }

    MainMode& mode = MainModeRig::Get().Mode();
    const unsigned wait = Platform::pageKeyHoldMs();
    const int firstPage = 0;
    const int secondPage = 0;
    int firstGaveUp = 0;
    int secondGaveUp = 0;
};

TEST_F(PageKeyHoldTest, ASecondPagesHoldEndsTheFirstOnes)
{
    auto lock = LockState();
    PageKeyHold first(&firstPage);
    PageKeyHold second(&secondPage);
    first.Begin(true, [this] { ++firstGaveUp; });
    ASSERT_TRUE(first.Holding());
    second.Begin(true, [this] { ++secondGaveUp; });
    EXPECT_FALSE(first.Holding());
    EXPECT_EQ(1, firstGaveUp);
    EXPECT_TRUE(second.Holding());
    // The first page's value coming late ends nothing.
    first.End();
    EXPECT_TRUE(mode.HeldInput().Holding());
    second.End();
    EXPECT_FALSE(mode.HeldInput().Holding());
    EXPECT_EQ(0, secondGaveUp);
}

TEST_F(PageKeyHoldTest, APageHoldsOnlyWhileTheModelsLinkIsUp)
{
    auto lock = LockState();
    PageKeyHold page(&firstPage);
    page.Begin(false, [this] { ++firstGaveUp; });
    EXPECT_FALSE(page.Holding()) << "nothing awaited";
    EXPECT_EQ(0, firstGaveUp);
    DropTheLink();
    page.Begin(true, [this] { ++firstGaveUp; });
    EXPECT_FALSE(page.Holding()) << "no model to send the value";
    EXPECT_EQ(1, firstGaveUp) << "given up at once";
    EXPECT_FALSE(mode.HeldInput().Pending());

    publishModelDriver(ModelRig::Get().mailbox);
    Platform::setPageKeyHoldMs(300000);
    page.Begin(true, [this] { ++firstGaveUp; });
    ASSERT_TRUE(page.Holding());
    // The link goes while the page holds: the display thread's next cycle
    // gives up, long before the page's wait.
    DropTheLink();
    lock.unlock();
    EXPECT_TRUE(eventually([&] {
        auto relock = LockState();
        return !page.Holding();
    }));
    lock.lock();
    EXPECT_EQ(2, firstGaveUp);
    EXPECT_FALSE(mode.HeldInput().Pending());
    page.Leave();
}

} // namespace
