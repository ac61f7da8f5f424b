/*
 * Turns the band records into analog filter sections and plots their magnitudes. Draw first
 * refreshes the coefficients of all bands, then evaluates computeGain at each column's frequency,
 * and only then draws the curves from the stored columns. Magnitudes are kept as log10 values,
 * where 1.0 means 20 dB and half the graph's height. computeGain leaves each band's own share in
 * lastBandValues, which Draw copies before the next call overwrites it.
 */
#include "widgets/PeqGraph.h"

#include <cmath>

#include "fonts/BitMapsFont.h"
#include "widgets/SavedColours.h"
#include "widgets/TruncatedToInt.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRate = 48000.0;
constexpr double kDbPerOctave = 12.041199826559248; // 40 log10(2)
// The bisection halves [1e-6, 100] each round: far fewer rounds than this
// reach a double's resolution, so the cap only stops a search that cannot end.
constexpr int kMaxBisectionRounds = 200;

// The row of a log10 magnitude: mid less hh x value truncated, kept within
// a range the window can clip (a band value is not limited and may be huge).
int RowOf(int mid, int hh, float value)
{
    // Rows grow downwards, so a boost is subtracted: with mid 32 and hh 30 a value of 0.5, or 10
    // dB, gives 32 - 15 = 17.
    long long y = static_cast<long long>(mid) - TruncatedToInt(static_cast<float>(hh) * value);
    return static_cast<int>(y < -32768 ? -32768 : (y > 32767 ? 32767 : y));
}

} // namespace

void PeqGraph::Init(window* w, unsigned char t, unsigned char b, unsigned char l)
{
    target = w;
    top = t;
    bottom = b;
    left = l;
    for (Band& band : bands) {
        band = Band{};
    }
    selectedBand = 0;
}

void PeqGraph::Peq_SetCurBand(unsigned int band) { selectedBand = band > 8 ? 8 : band; }

// The rate has no effect on the curve: it scales w0 and w alike, and the factor cancels in
// computeGain's quotient.
double PeqGraph::computeOmega(double frequency) { return 2.0 * kPi * frequency / kRate; }

double PeqGraph::gainDBtoLinear(double gain) { return std::pow(10.0, gain / 20.0); }

// k is the reciprocal of the bandwidth in octaves; k = 1 gives sqrt(2) / (2 - 1), about 1.414.
double PeqGraph::kToQ(double k) { return std::pow(2.0, 1.0 / (2.0 * k)) / (std::pow(2.0, 1.0 / k) - 1.0); }

double PeqGraph::qToOctaveBandwidth(double q)
{
    if (q >= 128.0) {
        return 0.0;
    }
    // No bandwidth matches a Q that is not positive: the search would never end.
    if (!(q > 0.0) || !std::isfinite(q)) {
        return 0.0;
    }
    double low = 1e-6;
    double high = 100.0;
    double k = (low + high) * 0.5;
    for (int round = 0; round < kMaxBisectionRounds; ++round) {
        k = (low + high) * 0.5;
        double candidate = kToQ(k);
        if (std::fabs(candidate - q) < 0.0001) {
            break;
        }
        // kToQ rises with k, so a candidate above q means that k is too large.
        if (q < candidate) {
            high = k;
        } else {
            low = k;
        }
    }
    return 1.0 / k;
}

// Spreads half the bandwidth to each side on the log axis: one octave around 1000 Hz gives about
// 707 and 1414 Hz.
double PeqGraph::qToHz(double q, double frequency, bool lower)
{
    double r = std::sqrt(std::pow(2.0, qToOctaveBandwidth(q)));
    return lower ? frequency / r : frequency * r;
}

// The slope at which slopeToQ's denominator falls to zero and Q would grow without bound, about
// 23.2 dB per octave at 20 dB. At 0 dB the divisor here, (sqrt(a) - 1) squared, is zero, hence the
// fixed value.
double PeqGraph::maxSlope(double gain)
{
    if (gain == 0.0) {
        return 12.041;
    }
    double a = std::pow(10.0, std::fabs(gain) / 20.0);
    return (a - 1.0) * kDbPerOctave / (a - 2.0 * std::pow(a, 0.5) + 1.0);
}

// Finds the Q that gives a shelf the wanted slope: 6 dB per octave at 20 dB makes num about 1039
// and den about -1391, so Q is about 0.86. Except at unity gain the result stays within 0.1 to
// 128.
double PeqGraph::slopeToQ(double slope, double gain)
{
    if (slope == 0.0) {
        slope = static_cast<double>(0.001f);
    }
    if (slope > maxSlope(gain)) {
        return 128.0;
    }
    double a = std::pow(10.0, std::fabs(gain) / 20.0);
    slope = std::fabs(slope);
    // At unity gain a shelf's numerator and denominator are equal, so Q does not alter the curve;
    // 1000 makes both band edges fall on the band's frequency.
    if (a == 1.0) {
        return 1000.0;
    }
    double a15 = std::pow(a, 1.5);
    double num = slope * (a + a * a + 2.0 * a15);
    double den = kDbPerOctave * (1.0 + 2.0 * std::pow(a, 0.5) - 2.0 * a15 - a * a) - slope * (2.0 * a - a * a - 1.0);
    double q = std::pow(std::fabs(num), 0.5) / std::pow(std::fabs(den), 0.5);
    if (std::isnan(q)) {
        return 4.0;
    }
    if (q < 0.1) {
        return 0.1;
    }
    if (q > 128.0) {
        return 128.0;
    }
    return q;
}

// The cut forms are the boost forms turned upside down, so a cut undoes a boost of the same size
// and Q. At its centre frequency a peaking section gives b1 / a1, which is A.
PeqGraph::Coefficients PeqGraph::computeCoefficients(double gain, double frequency, double q, int type)
{
    double A = gainDBtoLinear(gain);
    double r = std::sqrt(A);
    Coefficients c;
    c.w0 = computeOmega(frequency);
    bool boost = A >= 1.0;
    switch (type) {
    case 0:
        if (boost) {
            c.b2 = 1; c.b1 = A / q; c.b0 = 1; c.a2 = 1; c.a1 = 1 / q; c.a0 = 1;
        } else {
            c.b2 = 1; c.b1 = 1 / q; c.b0 = 1; c.a2 = 1; c.a1 = 1 / (A * q); c.a0 = 1;
        }
        break;
    // For the low shelf b0 / a0 gives A far below the corner and b2 / a2 gives 1 far above it; the
    // high shelf swaps the two.
    case 1:
        if (boost) {
            c.b2 = r; c.b1 = A / q; c.b0 = A; c.a2 = r; c.a1 = r / q; c.a0 = 1;
        } else {
            c.b2 = 1 / r; c.b1 = 1 / (r * q); c.b0 = 1; c.a2 = 1 / r; c.a1 = 1 / (A * q); c.a0 = 1 / A;
        }
        break;
    case 2:
        if (boost) {
            c.b2 = A; c.b1 = A / q; c.b0 = r; c.a2 = 1; c.a1 = r / q; c.a0 = r;
        } else {
            c.b2 = 1; c.b1 = 1 / (r * q); c.b0 = 1 / r; c.a2 = 1 / A; c.a1 = 1 / (A * q); c.a0 = 1 / r;
        }
        break;
    default:
        break; // no response: all zero
    }
    return c;
}

// Shelves take their Q from slope and gain and ignore the record's Q; the other types use that Q
// and ignore the slope. The band edges are written back into the record.
void PeqGraph::computeCoefficients(int index)
{
    if (index < 0 || index >= kBands) {
        return;
    }
    Band& band = bands[static_cast<unsigned>(index)];
    if (band.type == 1 || band.type == 2) {
        double q = slopeToQ(band.slope, band.gain);
        coefficients[static_cast<unsigned>(index)] = computeCoefficients(band.gain, band.frequency, q, band.type);
        band.lowerEdge = qToHz(q, band.frequency, true);
        band.upperEdge = qToHz(q, band.frequency, false);
        return;
    }
    coefficients[static_cast<unsigned>(index)] = computeCoefficients(band.gain, band.frequency, band.Q, band.type);
    double r = std::sqrt(std::pow(2.0, qToOctaveBandwidth(band.Q)));
    band.lowerEdge = band.frequency / r;
    band.upperEdge = band.frequency * r;
}

// Evaluates each section at s = jw, with nr and ni as the real and imaginary parts of the
// numerator, and multiplies the magnitudes. The coefficients must have been refreshed since the
// last change to a band.
double PeqGraph::computeGain(double frequency)
{
    double w = computeOmega(frequency);
    double product = 1.0;
    for (int i = 0; i < kBands; ++i) {
        Coefficients const& c = coefficients[static_cast<unsigned>(i)];
        double m = 1.0;
        // A band of another type has no section: it leaves the sum alone
        // rather than making it 0 / 0.
        if (HasResponse(bands[static_cast<unsigned>(i)].type)) {
            double nr = c.w0 * c.w0 * c.b0 - c.b2 * w * w;
            double ni = c.w0 * c.b1 * w;
            double dr = c.w0 * c.w0 * c.a0 - c.a2 * w * w;
            double di = c.w0 * c.a1 * w;
            m = std::sqrt(nr * nr + ni * ni) / std::sqrt(dr * dr + di * di);
        }
        lastBandValues[static_cast<unsigned>(i)] = static_cast<float>(std::log10(m));
        product *= m;
    }
    return std::log10(product);
}

double PeqGraph::computeGainDB(double frequency) { return 20.0 * computeGain(frequency); }

void PeqGraph::drawHump(int x0, int mid, int entry)
{
    if (target == nullptr || entry < 0 || entry > kBands) {
        return;
    }
    int hh = (bottom - top) / 2;
    for (int c = 0; c < kColumns; ++c) {
        int y = RowOf(mid, hh, columns[static_cast<unsigned>(c)][static_cast<unsigned>(entry)]);
        if (y != mid) {
            target->VertLineDraw(x0 + c, mid, y, window::DRAW_NORMAL);
        }
    }
}

void PeqGraph::drawLine(int x0, int mid, int entry)
{
    if (target == nullptr || entry < 0 || entry > kBands) {
        return;
    }
    int hh = (bottom - top) / 2;
    auto inside = [&](int y) { return y > top && y < mid + hh; };
    for (int c = 0; c + 1 < kColumns; ++c) {
        int y0 = RowOf(mid, hh, columns[static_cast<unsigned>(c)][static_cast<unsigned>(entry)]);
        int y1 = RowOf(mid, hh, columns[static_cast<unsigned>(c + 1)][static_cast<unsigned>(entry)]);
        // The limits are strict: a sum held at 1.0 lands on row top itself, so the curve breaks
        // off at the edge instead of running along it.
        if (inside(y0) && inside(y1)) {
            target->LineDraw(x0 + c, y0, x0 + c + 1, y1, 1, window::DRAW_NORMAL);
        }
    }
}

void PeqGraph::Draw()
{
    if (target == nullptr) {
        return;
    }
    window& w = *target;
    SavedColours saved(w);
    int h = bottom - top;
    int hh = h / 2;
    int mid = top + hh;
    int l = left;

    w.foreground = 0;
    w.background = 1;
    w.Fill(rectangle(l - 1, top, l + 123, bottom));
    // One pixel wider on each side and one shorter at top and bottom than the first fill, which
    // leaves the four corners out.
    w.Fill(rectangle(l - 2, top + 1, l + 124, bottom - 1));

    w.foreground = 1;
    w.background = 0;
    int const gridRows[] = {top + 1, top + 1 + h / 4, top + 3 * h / 4, bottom - 1};
    for (int y : gridRows) {
        w.DrawMonoBmp(l - 1, y, BitMapsFont, BMP_DOTTED_LINE_4, window::DRAW_NORMAL);
    }
    w.LineDraw(l - 1, mid, l + 123, mid, 1, window::DRAW_NORMAL);

    for (int i = 0; i < kBands; ++i) {
        computeCoefficients(i);
    }
    for (int c = 0; c < kColumns; ++c) {
        // Column 0 is 20 Hz, column 62 about 632 Hz and column 124 is 20 kHz.
        float exponent = static_cast<float>(c) / 124.0f * 3.0f;
        float frequency = 20.0f * std::pow(10.0f, exponent);
        float t = static_cast<float>(computeGain(frequency));
        // A sum that is not a number counts as the lowest value, the floor.
        if (std::isnan(t) || t < -1.0f) {
            t = -1.0f;
        } else if (t > 1.0f) {
            t = 1.0f;
        }
        auto& column = columns[static_cast<unsigned>(c)];
        for (int i = 0; i < kBands; ++i) {
            column[static_cast<unsigned>(i)] = lastBandValues[static_cast<unsigned>(i)];
        }
        column[kBands] = t;
    }
    if (selectedBand >= 1 && selectedBand <= 8) {
        drawHump(l - 1, mid, static_cast<int>(selectedBand) - 1);
    }
    drawLine(l - 1, mid, kBands);
    w.Invalidate();
}
