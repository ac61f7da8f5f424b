/*
 * Adds events to a count and hands it to the report function at once or when the period is over.
 */
#include "transports/CountedReport.h"

#include <utility>

namespace OV2 {

CountedReport::CountedReport(Report report_, Clock::duration period_) : report(std::move(report_)), period(period_) {}

void CountedReport::add(Clock::time_point now, unsigned count)
{
    pending += count;
    flushIfDue(now);
}

void CountedReport::flushIfDue(Clock::time_point now)
{
    if (pending > 0 && now >= pendingUntil())
        reportNow(now);
}

CountedReport::Clock::time_point CountedReport::pendingUntil() const
{
    if (pending == 0)
        return Clock::time_point::max();
    // Before the first report nothing holds an event back.
    return reported ? lastReport + period : Clock::time_point::min();
}

void CountedReport::reportNow(Clock::time_point now)
{
    const unsigned count = pending;
    // Cleared before the call, so a report that adds events starts a new count.
    pending = 0;
    reported = true;
    lastReport = now;
    report(count);
}

} // namespace OV2
