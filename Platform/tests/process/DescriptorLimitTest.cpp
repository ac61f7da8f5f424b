/*
 * Checks that the soft descriptor limit is raised as far as the hard limit allows and is never
 * lowered, on the test process's own limits. Each step starts from the limit the previous one
 * left, so their order matters.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "system/DescriptorLimit.h"

namespace {

// The soft limit of the test process, put back however the test ends.
class SoftDescriptorLimit : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &saved)); }
    void TearDown() override { ::setrlimit(RLIMIT_NOFILE, &saved); }

    static rlim_t soft()
    {
        rlimit now{};
        ::getrlimit(RLIMIT_NOFILE, &now);
        return now.rlim_cur;
    }
    void setSoft(rlim_t value)
    {
        // Copying the saved pair keeps the hard limit as it was; an unprivileged process could not
        // raise it again.
        rlimit lowered = saved;
        lowered.rlim_cur = value;
        ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &lowered));
    }

    rlimit saved{};
};

TEST_F(SoftDescriptorLimit, IsRaisedToWhatIsWantedUpToTheHardLimitAndNeverLowered)
{
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 300)
        GTEST_SKIP() << "the hard limit leaves no room to raise";
    setSoft(100);
    EXPECT_EQ(200u, Platform::raiseDescriptorLimit(200));
    EXPECT_EQ(200u, soft());
    EXPECT_EQ(200u, Platform::raiseDescriptorLimit(150)) << "never lowered";
    EXPECT_EQ(200u, soft());
    // Without a hard limit there is no ceiling to run into.
    if (saved.rlim_max != RLIM_INFINITY) {
        EXPECT_EQ(saved.rlim_max, Platform::raiseDescriptorLimit(saved.rlim_max + 1000)) << "the hard limit holds";
        EXPECT_EQ(saved.rlim_max, soft());
    }
}

} // namespace
