#ifndef OV2_COUNTEDREPORT_H
#define OV2_COUNTEDREPORT_H

#include <chrono>
#include <functional>

namespace OV2 {

// Reports events of one kind in one line per period at most, however fast
// they come: the first after a period without a report at once, those
// after it counted and reported together once the period since the last
// report has passed. Its owner calls flushIfDue at the time pendingUntil
// gives, so a count is never left unreported. Not thread-safe: its owner's
// lock guards it.
class CountedReport {
public:
    using Clock = std::chrono::steady_clock;
    // Writes the line for that many events.
    using Report = std::function<void(unsigned)>;

    CountedReport(Report report, Clock::duration period);

    void setPeriod(Clock::duration wanted) { period = wanted; }
    // Counts that many events at the time.
    void add(Clock::time_point now, unsigned count = 1);
    // Reports the events counted and not yet reported, once their time has
    // come.
    void flushIfDue(Clock::time_point now);
    // When the events counted and not yet reported are due;
    // Clock::time_point::max() while there are none.
    Clock::time_point pendingUntil() const;

private:
    void reportNow(Clock::time_point now);

    Report report;
    Clock::duration period;
    unsigned pending = 0;
    bool reported = false;
    Clock::time_point lastReport;
};

} // namespace OV2

#endif
