/*
 * Keeps a measure, accept and calculate cycle as a small state machine: commands arrive through
 * set(), and state() and reading() report where it stands. Time is never waited for; a timed state
 * is worked out from its start whenever it is asked for. A sweep leaves its curve in m_measured,
 * accepting adds that curve to m_sum, and calculate() turns the average into m_filters. Nothing
 * here locks, so calls from several threads need serialising by the caller.
 */
#include "sim/SimTunoraBlock.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/SimFilterShapes.h"
#include "sim/SimRoom.h"

namespace Platform {
namespace {

constexpr double kLargestCutDb = 15.0;
constexpr double kLargestBoostDb = 6.0;
// The search for filters ends at these limits: a peak of 1 dB or less and a dip of 3 dB or less
// get none.
constexpr double kSmallestPeakDb = 1.0;
constexpr double kSmallestDipDb = 3.0;
// Deviations are smoothed over this many points on each side (about a
// twelfth of an octave each way over the widest sweep).
constexpr int kSmoothing = 7;
// Boosts keep this many points off the ends of the sweep, where the
// system's own roll-off lies (about a third of an octave).
constexpr int kBoostMargin = 27;
// A boost the room's earlier filters leave less room for than this is not
// worth a filter.
constexpr double kSmallestBoostDb = 1.0;

// Points are spaced evenly in octaves. From 40 to 12000 Hz the ratio is 300, so point 0 is 40 Hz,
// point 671 is 12000 Hz and neighbours lie about 0.012 octave apart. The low end counts as at
// least 1 Hz, which keeps the division defined.
double pointHz(double lowHz, double highHz, int i)
{
    const double span = std::max(highHz, lowHz) / std::max(lowHz, 1.0);
    return std::max(lowHz, 1.0) * std::pow(span, static_cast<double>(i) / (SimTunoraBlock::kPoints - 1));
}

double filterDb(const SimTunoraBlock::Filter& filter, double hz)
{
    return 20.0 * std::log10(simPeakingMagnitude(filter.hz, filter.gainDb, filter.q, hz));
}

// The largest gain, up to `wanted`, that the boost can take with the
// response `sum` of the filters placed before it still under the bound at
// every point. A boost's response grows with its gain at every frequency,
// so halving the interval finds it.
double boostWithin(const std::vector<double>& sum, const std::vector<double>& points, SimTunoraBlock::Filter boost,
                   double wanted)
{
    // Changes the by-value copy of the boost, so the caller's filter keeps its own gain.
    const auto fits = [&](double gainDb) {
        boost.gainDb = gainDb;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (sum[i] + filterDb(boost, points[i]) > kLargestBoostDb)
                return false;
        return true;
    };
    if (fits(wanted))
        return wanted;
    // low is a gain that fits (0 dB is flat) and high one that does not. Thirty halvings of at
    // most 6 dB narrow the gap to under a millionth of a dB.
    double low = 0;
    double high = wanted;
    for (int step = 0; step < 30; ++step) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace

void SimTunoraBlock::set(const std::string& param, int column, float value, Clock::time_point now, SimRoom& room,
                         const Heard& heard)
{
    // A command works with the settings sent before it, so gain and sweep limits must come ahead
    // of the start. Unknown names and curve columns outside 0 to 671 are ignored.
    if (param == "Tunora Command")
        command(static_cast<int>(std::lround(value)), now, room, heard);
    else if (param == "Chirp Gain")
        m_gainDb = value;
    else if (param == "Start Frequency")
        m_startHz = value;
    else if (param == "Stop Frequency")
        m_stopHz = value;
    else if (param == "Target Curve" && column >= 0 && column < kPoints)
        m_target[static_cast<std::size_t>(column)] = value;
    else if (param == "Mic Response Curve" && column >= 0 && column < kPoints)
        m_microphone[static_cast<std::size_t>(column)] = value;
}

int SimTunoraBlock::state(Clock::time_point now) const
{
    // m_held names the timed state that was started, not the one reached. With a sweep it stays
    // kMeasuring: at 1499 ms this gives 1, from 1500 ms on it gives 2.
    if (!m_timed)
        return m_held;
    if (m_held == kMeasuring)
        return now - m_start < kSweep ? kMeasuring : kFinished;
    return now - m_start < kCalculation ? kCalculating : kDone;
}

void SimTunoraBlock::command(int code, Clock::time_point now, SimRoom& room, const Heard& heard)
{
    // Decisions use the state reached by now, because m_held still says measuring when a finished
    // sweep is acknowledged.
    const int current = state(now);
    switch (code) {
    case 1:
        if (current != kIdle)
            return;
        // The whole result is worked out at the start; the sweep time only delays the state that
        // announces it.
        measure(room, heard);
        m_held = kMeasuring;
        m_timed = true;
        m_start = now;
        return;
    case 2:
        if (current == kMeasuring || current == kFinished) {
            m_held = kIdle;
            m_timed = false;
        }
        return;
    case 3:
        if (current == kFinished) {
            m_held = kResult;
            m_timed = false;
        }
        return;
    case 4:
    case 5:
        if (current != kResult)
            return;
        // Only accepting touches the sum; both commands return to idle, ready for another sweep.
        if (code == 4) {
            for (int i = 0; i < kPoints; ++i)
                m_sum[static_cast<std::size_t>(i)] += m_measured[static_cast<std::size_t>(i)];
            ++m_accepted;
        }
        m_held = kIdle;
        return;
    case 6:
        // Once a calculation has started, only a reset leads back to idle, since no other command
        // is taken while calculating or done.
        if (current != kIdle)
            return;
        calculate();
        m_held = kCalculating;
        m_timed = true;
        m_start = now;
        return;
    // Taken in every state. Gain, sweep limits, target and microphone curves survive, and so do
    // the last sweep's curve and levels.
    case 7:
        m_held = kIdle;
        m_timed = false;
        m_sum.fill(0.0);
        m_accepted = 0;
        m_filters.fill(Filter());
        return;
    default: return;
    }
}

void SimTunoraBlock::measure(SimRoom& room, const Heard& heard)
{
    room.refresh();
    const double noise = room.takeNoise();
    // Kept apart from the settings, which may change before calculate() turns point indexes back
    // into frequencies.
    m_measuredLowHz = m_startHz;
    m_measuredHighHz = m_stopHz;
    // Set first, so that a sweep the room does not hear ends with floor levels and a flat curve
    // instead of the previous result.
    m_noiseDb = kSimFloorDb;
    m_leftDb = m_rightDb = kSimFloorDb;
    m_snrDb = 0.0;
    m_clip = false;
    m_measured.fill(0.0);
    if (!room.hears())
        return;
    std::vector<double> left, right, both;
    for (int i = 0; i < kPoints; ++i) {
        const double hz = pointHz(m_startHz, m_stopHz, i);
        const double l = heard(0, hz);
        const double r = heard(1, hz);
        left.push_back(m_gainDb + simDb(l));
        right.push_back(m_gainDb + simDb(r));
        // The two sides add as amplitudes before the conversion. The chirp gain is left out
        // because subtracting the median below would cancel it.
        both.push_back(simDb(l + r));
    }
    const double leftChirp = simMedian(left);
    const double rightChirp = simMedian(right);
    const double middle = simMedian(both);
    for (int i = 0; i < kPoints; ++i)
        m_measured[static_cast<std::size_t>(i)] = both[static_cast<std::size_t>(i)] - middle;
    // The reported side levels include the noise, while the ratio is built from the bare chirp
    // medians.
    m_noiseDb = noise;
    m_leftDb = simPowerSum(leftChirp, noise);
    m_rightDb = simPowerSum(rightChirp, noise);
    m_snrDb = simPowerSum(leftChirp, rightChirp) - noise;
    // Clipping goes by the loudest single point, not the median: one point at 0 dB is enough.
    const double peak = std::max(*std::max_element(left.begin(), left.end()),
                                 *std::max_element(right.begin(), right.end()));
    m_clip = room.clips() || peak >= 0.0;
}

SimTunoraBlock::Curve SimTunoraBlock::averageResponse() const
{
    // Lets the room response be read before anything is accepted, and keeps the division below
    // away from zero.
    if (m_accepted == 0)
        return m_measured;
    Curve average{};
    for (int i = 0; i < kPoints; ++i)
        average[static_cast<std::size_t>(i)] = m_sum[static_cast<std::size_t>(i)] / m_accepted;
    return average;
}

void SimTunoraBlock::calculate()
{
    m_filters.fill(Filter());
    // With nothing accepted the filters stay flat, yet the command still runs through calculating
    // to done.
    if (m_accepted == 0)
        return;
    const Curve average = averageResponse();
    std::vector<double> raw(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // All in dB: a response of 3, a microphone curve of 1 and a target of -2 leave 4 to
        // correct.
        raw[at] = average[at] - m_microphone[at] - m_target[at];
    }
    const double middle = simMedian(raw);
    std::vector<double> deviation(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // The window shrinks at the ends, so the divisor is counted: point 0 averages points 0 to
        // 7, eight values. Taking off the median leaves overall level alone and corrects shape
        // only.
        double sum = 0;
        int count = 0;
        for (int j = std::max(0, i - kSmoothing); j <= std::min(kPoints - 1, i + kSmoothing); ++j, ++count)
            sum += raw[static_cast<std::size_t>(j)];
        deviation[static_cast<std::size_t>(i)] = sum / count - middle;
    }

    // The placed filters' summed response at the points, and the dips that
    // can take no more boost.
    std::vector<double> points(kPoints);
    for (int i = 0; i < kPoints; ++i)
        points[static_cast<std::size_t>(i)] = pointHz(m_measuredLowHz, m_measuredHighHz, i);
    std::vector<double> sum(kPoints, 0.0);
    std::vector<bool> full(kPoints, false);
    std::size_t placed = 0;
    while (placed < m_filters.size()) {
        const auto peak = std::max_element(deviation.begin(), deviation.end());
        auto dip = deviation.end();
        // Dips are looked for at points 27 to 644 only, while peaks may lie anywhere.
        for (auto it = deviation.begin() + kBoostMargin; it != deviation.end() - kBoostMargin; ++it)
            if (!full[static_cast<std::size_t>(it - deviation.begin())] && (dip == deviation.end() || *it < *dip))
                dip = it;
        std::vector<double>::iterator at;
        double gain = 0;
        if (*peak > kSmallestPeakDb) {
            at = peak;
            // A 20 dB peak is cut by 15, and the 5 dB left can get another filter in a later pass.
            gain = -std::min(*peak, kLargestCutDb);
        } else if (dip != deviation.end() && *dip < -kSmallestDipDb) {
            at = dip;
            gain = std::min(-*dip, kLargestBoostDb);
        } else {
            break;
        }
        // Its width where the deviation has fallen to half.
        const double half = *at / 2;
        const auto outside = [&](double d) { return half > 0 ? d < half : d > half; };
        auto left = at;
        while (left != deviation.begin() && !outside(*(left - 1)))
            --left;
        auto right = at;
        while (right + 1 != deviation.end() && !outside(*(right + 1)))
            ++right;
        const auto index = [&](std::vector<double>::iterator it) {
            return static_cast<int>(it - deviation.begin());
        };
        // The floor of a twelfth of an octave matters when left and right are the same point: zero
        // octaves would divide by zero in the Q below.
        const double octaves =
            std::max(std::log2(pointHz(m_measuredLowHz, m_measuredHighHz, index(right)) /
                               pointHz(m_measuredLowHz, m_measuredHighHz, index(left))),
                     1.0 / 12);
        const double spread = std::pow(2.0, octaves);
        Filter filter;
        filter.hz = pointHz(m_measuredLowHz, m_measuredHighHz, index(at));
        filter.gainDb = gain;
        // One octave gives 1.41 / 1 = 1.41; a twelfth gives about 17.3, which is held to 16.
        filter.q = std::clamp(std::sqrt(spread) / (spread - 1.0), 0.4, 16.0);
        // Boosts together never lift any frequency by more than one boost
        // may: a deep dip stays partly unfilled rather than being boosted
        // again and again.
        if (gain > 0) {
            filter.gainDb = boostWithin(sum, points, filter, gain);
            // Marking the whole width, the dip itself included, guarantees that the loop ends
            // although no filter slot was used.
            if (filter.gainDb < kSmallestBoostDb) {
                for (int i = index(left); i <= index(right); ++i)
                    full[static_cast<std::size_t>(i)] = true;
                continue;
            }
        }
        m_filters[placed++] = filter;
        // The next pass sees only what this filter leaves over; cuts enter the sum too and so make
        // room for later boosts.
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double db = filterDb(filter, points[i]);
            deviation[i] += db;
            sum[i] += db;
        }
    }
}

std::optional<float> SimTunoraBlock::reading(const std::string& name, int column, Clock::time_point now) const
{
    double value = 0;
    // Only the filter and curve names look at the column. Outside their range they give no
    // reading, as an unknown name does.
    const bool filter = column >= 0 && column < kFilters;
    if (name == "Current State")
        value = state(now);
    else if (name == "Noise Floor")
        value = m_noiseDb;
    else if (name == "Left Signal Level")
        value = m_leftDb;
    else if (name == "Right Signal Level")
        value = m_rightDb;
    else if (name == "SNR")
        value = m_snrDb;
    else if (name == "Clip")
        value = m_clip ? 1.0 : 0.0;
    else if (name == "Frequency" && filter)
        value = m_filters[static_cast<std::size_t>(column)].hz;
    else if (name == "Gain" && filter)
        value = m_filters[static_cast<std::size_t>(column)].gainDb;
    else if (name == "Q" && filter)
        value = m_filters[static_cast<std::size_t>(column)].q;
    else if (name == "Room Response" && column >= 0 && column < kPoints)
        value = averageResponse()[static_cast<std::size_t>(column)];
    else
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace Platform
