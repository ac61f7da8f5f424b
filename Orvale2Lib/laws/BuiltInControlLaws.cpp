#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>

#include "laws/ControlLaw.h"
#include "laws/ControlLawFactory.h"
#include "laws/LogControlLaw.h"
#include "laws/StandardFormatters.h"

// The framework's built-in laws: one plain law per value type, and a few
// laws with units for common parameters.

namespace OV2 {

namespace {

// The float limits are 3.4e38 as a float, not the largest float; the double
// limits 1.7e308, not the largest double.
constexpr float FLOAT_LIMIT = 3.4e38f;
constexpr double DOUBLE_LIMIT = 1.7e308;

template <class T> void addMarks(ControlLaw<T>& law, std::initializer_list<double> units)
{
    typename ControlLaw<T>::UnitsMarkStream marks(&law);
    for (double u : units)
        marks << u;
}

template <class T> void addPlain(uint16_t id, const char* name, const T& min, const T& max)
{
    ControlLawFactory::addControlLaw(id, new ControlLaw<T>(noUnits(), min, max), name);
}

// Precision 1 and, when asked, trailing zeros kept; unit names and the
// automatic scale stay.
void setOneDecimal(ControlLawBase& law, bool keepZeros)
{
    ControlLawStringFormat& format = law.getFormat();
    format.setPrecision(1);
    if (keepZeros)
        format.setFlags(format.getFlags() & ~StringFormat::FLAG_STRIP_ZEROS);
}

} // namespace

void ControlLawFactory::startup()
{
    addPlain<int8_t>(1500, "BYTE", -128, 127);
    addPlain<uint8_t>(1501, "UBYTE", 0, 255);
    addPlain<int16_t>(1502, "WORD", -32768, 32767);
    addPlain<uint16_t>(1503, "UWORD", 0, 65535);
    addPlain<int32_t>(1504, "LONG", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    addPlain<uint32_t>(1505, "ULONG", 0, std::numeric_limits<uint32_t>::max());
    addPlain<float>(1506, "FLOAT32", -FLOAT_LIMIT, FLOAT_LIMIT);
    addPlain<double>(1507, "FLOAT64", -DOUBLE_LIMIT, DOUBLE_LIMIT);
    addPlain<int64_t>(1510, "LONG64", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    addPlain<uint64_t>(1511, "ULONG64", 0, std::numeric_limits<uint64_t>::max());
    addPlain<PyxString>(1509, "STRING", PyxString(), PyxString());
    addPlain<PyxBlock>(1508, "BLOCK", PyxBlock(), PyxBlock());
    addPlain<PyxBigBlock>(1512, "BIGBLOCK", PyxBigBlock(), PyxBigBlock());
    addPlain<PyxUnits>(1513, "UNITS", PyxUnits(0.0), PyxUnits(0.0));
    addPlain<PyxPercent>(1514, "PERCENT", PyxPercent(0.0), PyxPercent(0.0));
    addPlain<PyxError>(1515, "ERROR", PyxError(0), PyxError(0));

    auto onOff = std::make_unique<ControlLaw<int8_t>>(noUnits(), 0, 1);
    onOff->addEnum("Off");
    onOff->addEnum("On");
    addControlLaw(1600, onOff.release(), "OnOff");

    auto linearGain = std::make_unique<ControlLaw<float>>(dBFormatter(), -200.0f, 200.0f);
    addMarks(*linearGain, {0, -50, 50, -20, 20, -10, 10});
    setOneDecimal(*linearGain, true);
    addControlLaw(1606, linearGain.release(), "LinearGain");

    const std::initializer_list<double> frequencyMarks = {20, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200};
    auto frequency = std::make_unique<LogControlLaw<float>>(hzFormatter(), 0.0f, 96000.0f);
    addMarks(*frequency, frequencyMarks);
    setOneDecimal(*frequency, false);
    addControlLaw(1601, frequency.release(), "FloatFrequency");

    auto linearFrequency = std::make_unique<ControlLaw<float>>(hzFormatter(), 0.0f, 96000.0f);
    addMarks(*linearFrequency, frequencyMarks);
    setOneDecimal(*linearFrequency, false);
    addControlLaw(1611, linearFrequency.release(), "LinearFloatFrequency");

    auto linearPercent = std::make_unique<ControlLaw<float>>(percentFormatter(), -FLOAT_LIMIT, FLOAT_LIMIT);
    setOneDecimal(*linearPercent, false);
    addControlLaw(1610, linearPercent.release(), "LinearPercent");

    auto time = std::make_unique<ControlLaw<float>>(secondsFormatter(), 0.0f, FLOAT_LIMIT);
    time->getFormat().setPrecision(6);
    addControlLaw(1604, time.release(), "Time");

    auto linearDBu = std::make_unique<ControlLaw<float>>(dBuFormatter(), -1000.0f, 1000.0f);
    addMarks(*linearDBu, {0, -50, 50, -20, 20, -10, 10});
    setOneDecimal(*linearDBu, true);
    addControlLaw(1612, linearDBu.release(), "LineardBu");
}

} // namespace OV2
