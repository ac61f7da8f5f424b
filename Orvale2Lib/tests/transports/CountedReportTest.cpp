#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "transports/CountedReport.h"

namespace OV2::test {
namespace {

using namespace std::chrono_literals;
using Clock = CountedReport::Clock;

// The first event after a period without a report is reported at once; the
// events after it are counted, due a period after the last report, and
// reported together once the owner flushes them at that time, not before.
TEST(CountedReport, ReportsTheFirstAtOnceAndTheRestCountedOncePerPeriod)
{
    std::vector<unsigned> lines;
    CountedReport report([&](unsigned count) { lines.push_back(count); }, 10s);
    const Clock::time_point t0{};
    EXPECT_EQ(Clock::time_point::max(), report.pendingUntil());

    report.add(t0);
    EXPECT_EQ(std::vector<unsigned>{1}, lines);
    EXPECT_EQ(Clock::time_point::max(), report.pendingUntil());

    report.add(t0 + 1s);
    report.add(t0 + 2s, 5);
    EXPECT_EQ(std::vector<unsigned>{1}, lines) << "within the period";
    EXPECT_EQ(t0 + 10s, report.pendingUntil());
    report.flushIfDue(t0 + 9s);
    EXPECT_EQ(std::vector<unsigned>{1}, lines) << "flushed before its time";
    report.flushIfDue(t0 + 10s);
    EXPECT_EQ((std::vector<unsigned>{1, 6}), lines);

    report.add(t0 + 12s); // within the period of the last report
    EXPECT_EQ(t0 + 20s, report.pendingUntil());
    report.add(t0 + 21s); // past it: this one and the one waiting, at once
    EXPECT_EQ((std::vector<unsigned>{1, 6, 2}), lines);

    report.flushIfDue(t0 + 60s);
    EXPECT_EQ(3u, lines.size()) << "nothing to report";
    report.setPeriod(1s);
    report.add(t0 + 21500ms);
    report.flushIfDue(t0 + 22s);
    EXPECT_EQ((std::vector<unsigned>{1, 6, 2, 1}), lines);
}

} // namespace
} // namespace OV2::test
