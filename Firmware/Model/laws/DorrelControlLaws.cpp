/*
 * Registers the product's control laws with the ControlLawFactory from one constant table of id,
 * name and creating function. Small helpers build the recurring kinds of law, and the table
 * entries either name such a helper directly or wrap a call with arguments in a lambda. Nothing is
 * built until addDorrelControlLaws() walks the table, which then hands each new law over as a
 * plain pointer.
 */
#include "laws/DorrelControlLaws.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "laws/ControlLawFactory.h"
#include "laws/DorrelControlLaw.h"
#include "laws/DorrelGainControlLaw.h"
#include "laws/DorrelLinearControlLaws.h"
#include "laws/DorrelLogControlLaw.h"
#include "laws/DorrelScalarControlLaw.h"
#include "laws/DorrelTextControlLaws.h"
#include "laws/DorrelUnsignedControlLaw.h"
#include "laws/StandardFormatters.h"

namespace OV2 {

namespace {

using LawPtr = std::unique_ptr<ControlLawBase>;
using Out = OutValue<int32_t>;

// As a law's own limits these two leave a caller's range as it is, except that toNormalized raises
// a minimum of -2147483648 by one.
constexpr int32_t FULL_MIN = DorrelControlLaw::FULL_MIN;
constexpr int32_t FULL_MAX = DorrelControlLaw::FULL_MAX;

// Laws without units or limits of their own: counters, selectors, raw words.
LawPtr plain() { return std::make_unique<DorrelControlLaw>(noUnits(), FULL_MIN, FULL_MAX); }

// A switch-like law 0..max whose value i is shown as names[i].
LawPtr named(int32_t max, std::initializer_list<const char*> names)
{
    // The limits split the positions evenly by rounding: with max 1, position 0.4 gives 0.9 and
    // truncates to 0, while 0.5 gives 1.
    auto law = std::make_unique<DorrelControlLaw>(noUnits(), 0, max);
    // No value is passed along, so the order of the list decides which text a value gets. A list
    // needs max + 1 names, as "Offline", "Pending", "Online" for max 2.
    for (const char* name : names)
        law->addEnum(name);
    return law;
}

// An out value can sit beside the range or on its edge: DorrelNotch puts "Notch" at -150001, one
// below its minimum, while DorrelCompressorThreshold shows its maximum of 200000 itself as "inf".
// A function pointer ignores default arguments, so the table calls this through lambdas.
LawPtr scalar(const UnitsFormatter& formatter, int32_t min = FULL_MIN, int32_t max = FULL_MAX, Out minOut = Out(),
              Out maxOut = Out())
{
    return std::make_unique<DorrelScalarControlLaw>(formatter, min, max, minOut, maxOut);
}

// As signed numbers the maximum lies below the minimum; read as uint32_t, -1 is 4294967295.
// DorrelByte and DorrelWord get these same 32-bit limits.
LawPtr unsignedWord() { return std::make_unique<DorrelUnsignedControlLaw>(noUnits(), 0, -1, Out(), Out()); }

// Holds a string instead of an int32_t, so it is no DorrelControlLaw and LawPtr has to point to
// ControlLawBase.
LawPtr text() { return std::make_unique<ControlLaw<PyxString>>(noUnits(), PyxString(), PyxString()); }

// With no arguments the pack is empty, so make<DorrelDelayControlLaw> already has the signature of
// Registration::create and can stand in the table without a lambda.
template <class Law, class... Args> LawPtr make(Args... args) { return std::make_unique<Law>(args...); }

struct Registration {
    // Differs in every entry of the table, while a name may recur.
    uint16_t id;
    const char* name;
    // A plain function pointer, so a lambda used here must not capture anything.
    LawPtr (*create)();
};

// In registration order: where ids share a name, the last one keeps it.
// clang-format off
const Registration registrations[] = {
    {105, "DorrelDiscrete", plain},
    {106, "DorrelGain", [] { return make<DorrelGainControlLaw>(Out(-280617, "-inf"), Out()); }},
    {107, "DorrelDecibels", [] { return scalar(dBFormatter()); }},
    {109, "DorrelDecibelsOut", [] { return scalar(dBFormatter(), FULL_MIN, 0, Out(0, "out")); }},
    {110, "DorrelLevel", [] { return scalar(dBFormatter()); }},
    {111, "DorrelMute", [] { return named(1, {"Unmuted", "Muted"}); }},
    {112, "DorrelPolarity", [] { return named(1, {"Normal", "Inverted"}); }},
    {113, "DorrelSwitch", [] { return named(1, {"Off", "On"}); }},
    {114, "DorrelGate", [] { return named(1, {"Closed", "Open"}); }},
    {115, "DorrelOnline", [] { return named(2, {"Offline", "Pending", "Online"}); }},
    {116, "DorrelYesNo", [] { return named(1, {"No", "Yes"}); }},
    {117, "DorrelDelay", make<DorrelDelayControlLaw>},
    {118, "DorrelCompressorThreshold",
     [] { return scalar(dBFormatter(), FULL_MIN, 200000, Out(), Out(200000, "inf")); }},
    {119, "DorrelRatio", make<DorrelRatioControlLaw>},
    {120, "DorrelFilterShape", plain},
    {121, "DorrelFrequency", [] { return make<DorrelLogControlLaw>(hzFormatter(), FULL_MIN, FULL_MAX); }},
    {122, "DorrelPercentage", make<DorrelPercentControlLaw>},
    {123, "DorrelPEQFilter", plain},
    {124, "DorrelFilterSlope", plain},
    {125, "DorrelFilterWidth", [] { return scalar(octaveFormatter()); }},
    {126, "DorrelNotch", [] { return scalar(dBFormatter(), -150000, 150000, Out(-150001, "Notch")); }},
    {127, "DorrelPhase", [] { return scalar(degreesFormatter()); }},
    {128, "DorrelSource", plain},
    {129, "DorrelNoiseType", plain},
    {130, "DorrelExpanderRatio", plain},
    {131, "DorrelSpeed", make<DorrelSpeedControlLaw>},
    {132, "DorrelCrossoverFilter", plain},
    {133, "DorrelMatrixGain", [] { return scalar(dBFormatter()); }},
    // A plain scalar law in ten-thousandths, not the pan law with "L"/"R" text.
    {134, "DorrelPan", [] { return scalar(noUnits()); }},
    {135, "DorrelRangedPercentage", plain},
    {136, "DorrelIPAddress", make<DorrelIPAddressControlLaw>},
    {138, "DorrelCardInputGain", make<DorrelInputGainControlLaw>},
    {900, "DorrelSeconds", [] { return make<DorrelControlLaw>(secondsFormatter(), FULL_MIN, FULL_MAX); }},
    {902, "DorrelSignedByte", plain},
    {903, "DorrelSignedWord", plain},
    {905, "DorrelLong", plain},
    {901, "DorrelByte", unsignedWord},
    {904, "DorrelWord", unsignedWord},
    {906, "DorrelUnsignedLong", unsignedWord},
    {908, "DorrelString", text},
    {918, "DorrelSignalNaming", text},
    {919, "DorrelNamingOverride", text},
    {909, "DorrelHex", [] { return make<DorrelHexControlLaw>(0u); }},
    {910, "DorrelHex8", [] { return make<DorrelHexControlLaw>(8u); }},
    {911, "DorrelVexoFreeCycles", plain},
    {912, "DorrelFreeMemory", plain},
    {913, "DorrelTimeSpan", make<DorrelTimeSpanControlLaw>},
    {914, "DorrelPercentageControl", plain},
    // A plain law, not the temperature law in hundredths.
    {915, "DorrelTemperature", plain},
    {916, "DorrelLevelPerSec", make<DorrelLevelPerSecControlLaw>},
    {137, "DorrelRealTimeClock", make<DorrelRealTimeClockControlLaw>},
    {139, "DorrelFreeMemory", plain},
    {140, "DorrelFreeMemory", plain},
    {907, "DorrelFreeMemory", plain},
    {917, "DorrelFreeMemory", plain},
};
// clang-format on

} // namespace

// Both fuzz targets call this after OV2::startup() and before they read the product's files. Each
// call builds a fresh set of laws.
void addDorrelControlLaws()
{
    // Runs front to back because the order settles shared names: "DorrelFreeMemory" stands at 912,
    // 139, 140, 907 and last at 917.
    for (const Registration& r : registrations) {
        LawPtr law = r.create();
        // Without release() the law would be deleted at the end of this pass, leaving the factory
        // with a dangling pointer.
        ControlLawFactory::addControlLaw(r.id, law.release(), r.name);
    }
}

} // namespace OV2
