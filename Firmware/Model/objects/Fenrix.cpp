/*
 * Keeps a table of filter slots, as the DSP reports them, in step with the bands shown in state
 * variables. Reports enter through onParameterChange, which updates the slot's record, finds it a
 * band with RemapIndex and shows it with UpdateSv; a slot that finds none waits for
 * ResolveAwaitingBands. User writes and recalls enter through onSVChange and validateSVChange, and
 * a recall goes back out through sendFixedFilter. m_bandOfSlot and m_slotOfBand are inverse
 * permutations and must be changed together. init has to run first, since the tables are empty
 * until then.
 */
#include "objects/Fenrix.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "addresses/InternalAddress.h"
#include "devices/DAParameterBase.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/DeviceAbstraction.h"
#include "presets/RecallRefill.h"
#include "statevars/SVBase.h"

namespace {

constexpr uint32_t kPresetFlags = 0x10000u | 0x40000u; // InPreset, InCurrent

const OV2::DAParameterIndex kFirstElement(0, 0);

// The DSP's mode as a whole number; nothing outside 32 bits is wrapped into it.
// Marks the clear button's fall-back while it is written.
class FallBack {
public:
    // The destructor lowers the flag again even when the guarded write throws, so the buttons
    // cannot stay blocked.
    explicit FallBack(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FallBack() { m_flag = false; }
    FallBack(const FallBack&) = delete;
    FallBack& operator=(const FallBack&) = delete;

private:
    bool& m_flag;
};

// Converting a double beyond the int32_t range is undefined, so the value is limited first: 5e9
// becomes 2147483647 and 1.9 becomes 1. NaN would pass through the clamp unchanged and is
// therefore sorted out before it.
int32_t truncatedMode(double value)
{
    if (std::isnan(value))
        return Fenrix::MODE_NONE;
    const double limited = std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(limited);
}

} // namespace

Fenrix::Fenrix(uint16_t classId) : OV2::PyxObject(classId) {}

Fenrix::Fenrix(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
               const OV2::PyxObjectStructureBase& structure)
    : OV2::PyxObject(objectId, classId, name, structure)
{
}

Fenrix::~Fenrix() = default;

void Fenrix::init(const OV2::PyxObjectSettings& settings)
{
    OV2::PyxObject::init(settings);
    m_da = findDeviceAbstraction(findDeviceAbstractionId("da_Fenrix"));
    m_resetFrequency = 0.0f;
    m_resetQ = 0.0f;
    m_bandCount = getSvValue<uint8_t>(SV_BAND_COUNT);
    m_fixedCount = getSvValue<uint8_t>(SV_FIXED_COUNT);
    m_slots.clear();
    m_bandOfSlot.clear();
    m_slotOfBand.clear();
    m_waiting.clear();
    m_sentByRecall.clear();
    // Slot i starts in band i with no filter, which makes the two mapping tables inverse to each
    // other from the start.
    for (int32_t slot = 0; slot < m_bandCount; ++slot) {
        m_slots.push_back({m_resetFrequency, m_resetQ, 0.0f, MODE_NONE});
        m_bandOfSlot.push_back(slot);
        m_slotOfBand.push_back(slot);
        m_waiting.push_back(false);
        m_sentByRecall.emplace_back();
    }
}

// --- Counts -----------------------------------------------------------------------

void Fenrix::refreshCounts()
{
    m_bandCount = getSvValue<uint8_t>(SV_BAND_COUNT);
    m_fixedCount = getSvValue<uint8_t>(SV_FIXED_COUNT);
}

// SV 5 can be raised after init without the tables growing: with 8 entries and SV 5 at 12 this
// gives 8.
int32_t Fenrix::tableBands() const { return std::min(m_bandCount, static_cast<int32_t>(m_slotOfBand.size())); }

int32_t Fenrix::tableFixed() const { return std::min(m_fixedCount, tableBands()); }

// Both arguments are ignored; the call only re-reads the counts.
int32_t Fenrix::BandCheck(int32_t, int32_t)
{
    refreshCounts();
    return m_fixedCount;
}

int32_t Fenrix::GetRemappedIndex(int32_t slot)
{
    m_bandCount = getSvValue<uint8_t>(SV_BAND_COUNT);
    if (slot < 0 || slot >= static_cast<int32_t>(m_bandOfSlot.size()))
        return -1;
    return m_bandOfSlot[slot];
}

// A band is free when the slot mapped to it has no filter. A waiting slot has a mode, so the band
// it is still mapped to counts as taken. The band must lie within the tables.
bool Fenrix::isBandFree(int32_t band) const { return m_slots[m_slotOfBand[band]].mode == MODE_NONE; }

// --- Placement --------------------------------------------------------------------

int32_t Fenrix::RemapIndex(int32_t slot, int32_t mode)
{
    refreshCounts();
    if (slot < 0 || slot >= static_cast<int32_t>(m_bandOfSlot.size()))
        return -1;
    // Fixed filters search bands 0 to f - 1 and all other modes f to n - 1, so with f = 2 and n =
    // 6 a live filter looks at bands 2 to 5.
    const int32_t first = mode == MODE_FIXED ? 0 : tableFixed();
    const int32_t end = mode == MODE_FIXED ? tableFixed() : tableBands();
    int32_t band = first;
    while (band < end && !isBandFree(band))
        ++band;
    if (band >= end)
        return -1;

    // The slot and the one holding the free band exchange their bands.
    const int32_t oldBand = m_bandOfSlot[slot];
    // Every band keeps exactly one slot. From the identity mapping with f = 1, slot 0 turning live
    // takes band 1: slot 1 is displaced into band 0, and both tables then begin 1, 0. If the slot
    // already sits in the free band, displaced equals slot and the four writes change nothing.
    const int32_t displaced = m_slotOfBand[band];
    m_bandOfSlot[displaced] = oldBand;
    m_bandOfSlot[slot] = band;
    m_slotOfBand[oldBand] = displaced;
    m_slotOfBand[band] = slot;
    BandCheck(band, mode);
    return band;
}

void Fenrix::ResolveAwaitingBands()
{
    // Slots are tried in ascending order, so when one band comes free the lowest waiting slot
    // whose region holds it gets it.
    for (int32_t slot = 0; slot < static_cast<int32_t>(m_waiting.size()); ++slot) {
        if (!m_waiting[slot])
            continue;
        const int32_t band = RemapIndex(slot, m_slots[slot].mode);
        if (band >= 0) {
            m_waiting[slot] = false;
            UpdateSv(band, slot);
        }
    }
}

// Exchanging two entries, rather than overwriting one, keeps a permutation a permutation: {2, 0,
// 1} with index 0 and value 1 becomes {1, 0, 2}. It also returns 1 when the value already stands
// at the index.
int Fenrix::TableSwap(std::vector<int32_t>& table, int32_t index, int32_t value)
{
    if (table.empty() || index < 0 || index >= static_cast<int32_t>(table.size()))
        return 0;
    const auto found = std::find(table.begin(), table.end(), value);
    if (found == table.end())
        return 0;
    std::swap(*found, table[index]);
    return 1;
}

// --- Bands ------------------------------------------------------------------------

uint16_t Fenrix::bandSv(int32_t band, uint16_t field) const
{
    // The gain of band 2, for example, is SV 20 + 10 * 2 + 1 = 41.
    return static_cast<uint16_t>(SV_FIRST_BAND + SV_BAND_STEP * band + field);
}

template <class T> void Fenrix::writeBandSv(int32_t band, uint16_t field, const T& value)
{
    // Writing under the object's own address lets onSVChange recognise the echo and ignore it.
    setSvValue<T>(bandSv(band, field), value, getMyAddress());
}

void Fenrix::UpdateSv(int32_t band, int32_t slot)
{
    if (band < 0 || band >= static_cast<int32_t>(m_slotOfBand.size()) || slot < 0 ||
        slot >= static_cast<int32_t>(m_slots.size()))
        return;
    const Filter& filter = m_slots[slot];
    // The DSP's report of a filter the recall sent puts the band back as the
    // preset holds it.
    std::optional<RecallRefill> refill;
    // The guard object has to live until the function returns, so that it spans all four writes
    // below. m_sentByRecall is as long as m_slotOfBand, so the range check above covers this
    // access too.
    if (takeSentByRecall(band, slot))
        refill.emplace();
    // A mode beyond a UByte shows as the largest one, never wrapped to "no filter".
    const auto type = static_cast<uint8_t>(std::clamp<int32_t>(filter.mode, 0, 255));
    writeBandSv<uint8_t>(band, SV_TYPE, type);
    writeBandSv<float>(band, SV_GAIN, filter.gain);
    writeBandSv<float>(band, SV_FREQUENCY, filter.frequency);
    writeBandSv<float>(band, SV_Q, filter.q);
}

void Fenrix::ClearSv(int32_t band)
{
    if (band < 0 || band >= static_cast<int32_t>(m_slotOfBand.size()))
        return;
    writeBandSv<uint8_t>(band, SV_TYPE, 0);
    writeBandSv<float>(band, SV_GAIN, 0.0f);
    writeBandSv<float>(band, SV_FREQUENCY, 0.0f);
    writeBandSv<float>(band, SV_Q, 0.0f);
}

// The mapping is left alone: the slot keeps its band, which now counts as free. The caller checks
// the range.
void Fenrix::resetSlot(int32_t slot)
{
    m_slots[slot] = {m_resetFrequency, m_resetQ, 0.0f, MODE_NONE};
    m_waiting[slot] = false;
}

void Fenrix::ClearDa(int32_t slot)
{
    if (slot >= 0 && slot < static_cast<int32_t>(m_slots.size()))
        resetSlot(slot);
}

// Only records and state variables are reset here. When the DSP later reports mode 0 for such a
// slot, it equals the record and onParameterChange drops it.
void Fenrix::Clear(bool liveOnly)
{
    refreshCounts();
    const auto size = static_cast<int32_t>(m_slots.size());
    if (!liveOnly) {
        // The whole table, so the mapping is the identity again even when
        // SV 5 has been lowered since init.
        for (int32_t slot = 0; slot < size; ++slot) {
            resetSlot(slot);
            m_bandOfSlot[slot] = slot;
            m_slotOfBand[slot] = slot;
        }
        for (int32_t band = 0; band < size; ++band)
            ClearSv(band);
        return;
    }
    const int32_t fixed = tableFixed();
    const int32_t bands = tableBands();
    for (int32_t band = fixed; band < bands; ++band)
        resetSlot(m_slotOfBand[band]);
    for (int32_t band = fixed; band < bands; ++band)
        ClearSv(band);
}

// --- Framework hooks --------------------------------------------------------------

void Fenrix::onParameterChange(uint32_t daId, uint32_t parameterId, const OV2::DAParameterIndex& index,
                               OV2::DAParameterBase& parameter)
{
    OV2::PyxObject::onParameterChange(daId, parameterId, index, parameter);
    // The four parameter ids are consecutive, so one range test picks them out.
    if (parameterId < PARAMETER_GAIN || parameterId > PARAMETER_MODE)
        return;
    // A slot the tables do not hold is not ours to show.
    if (index.column >= m_slots.size())
        return;
    const auto slot = static_cast<int32_t>(index.column);
    const double value = parameter.getValueAsDouble(index);
    Filter& filter = m_slots[slot];

    if (parameterId != PARAMETER_MODE) {
        float* field = &filter.gain;
        uint16_t sv = SV_GAIN;
        if (parameterId == PARAMETER_FREQUENCY) {
            field = &filter.frequency;
            sv = SV_FREQUENCY;
        } else if (parameterId == PARAMETER_Q) {
            field = &filter.q;
            sv = SV_Q;
        }
        // Narrowed to float before the comparison, because the record is a float; a repeated
        // report then compares equal and causes no write.
        const auto reported = static_cast<float>(value);
        if (reported == *field)
            return;
        *field = reported;
        // An empty or waiting slot has no band to show, so its values are only recorded. UpdateSv
        // shows them once the slot is placed, which lets gain, frequency and Q arrive before the
        // mode.
        if (filter.mode != MODE_NONE && !m_waiting[slot])
            writeBandSv<float>(GetRemappedIndex(slot), sv, reported);
        return;
    }

    const int32_t mode = truncatedMode(value);
    if (mode == filter.mode)
        return;
    if (filter.mode == MODE_NONE) {
        // The band is sought before the mode is recorded. The other way round, the slot's own band
        // would already count as taken and could not be chosen.
        const int32_t band = RemapIndex(slot, mode);
        filter.mode = mode;
        if (band < 0)
            m_waiting[slot] = true;
        else
            UpdateSv(band, slot);
    } else if (mode == MODE_NONE) {
        // The order matters: ClearDa makes the band free, and only then can ResolveAwaitingBands
        // hand it to a waiting filter.
        ClearSv(GetRemappedIndex(slot));
        ClearDa(slot);
        ResolveAwaitingBands();
    }
    // One kind of filter turning into the other keeps its band and record.
}

void Fenrix::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    OV2::PyxObject::onSVChange(sv, changed, requester);
    // Without this return, the type written by ClearSv during a recall would be handled as another
    // recalled type and call ClearSv again.
    if (requester.equals(getMyAddress()))
        return;
    const uint16_t id = sv.getId();
    if (isValidationEnabled()) {
        if (id == SV_BAND_COUNT) {
            refreshCounts();
            // Lowering SV 5 below SV 6 pulls the fixed count down with it: 3 bands with 5 fixed
            // gives 3 fixed.
            if (m_bandCount < m_fixedCount) {
                setSvValue<uint8_t>(SV_FIXED_COUNT, static_cast<uint8_t>(m_bandCount), getMyAddress());
                m_fixedCount = m_bandCount;
            }
        } else if (id == SV_CLEAR_ALL || id == SV_CLEAR_LIVE) {
            // The fall-back's own change comes back here. It finds 0, or 1
            // when the pressing console holds a lock on the button, which
            // keeps the value against every other writer, the fall-back
            // included: that is no new press, and acting on it would press
            // again without end.
            if (!m_fallingBack && sv.getValueAsNormalized(OV2::Admin, false) == 1.0) {
                Clear(id == SV_CLEAR_LIVE);
                // The button is written as Admin, not under the object's own address, so the
                // requester test above does not stop this echo; the flag does.
                const FallBack fallingBack(m_fallingBack);
                sv.setValueFromNormalized(0.0, OV2::Admin, true);
            }
        }
        return;
    }
    // A recall (validation off) brings the fixed bands of a preset: each
    // band's values first, then its type, which sends the filter back to the
    // DSP. The band stays empty until the DSP reports the filter.
    if (id >= SV_FIRST_BAND && (id - SV_FIRST_BAND) % SV_BAND_STEP == SV_TYPE) {
        // SV 43, for example, has offset 23: remainder 3 marks it as a type, and the quotient
        // gives band 2.
        const auto band = static_cast<int32_t>((id - SV_FIRST_BAND) / SV_BAND_STEP);
        std::optional<SentFilter> sent;
        if (sv.getValueAsString(OV2::Admin, OV2::ControlLawStringFormat(), false) == "Fixed") {
            // The values must be read here, because ClearSv below sets them to 0.
            sent = SentFilter{getSvValue<float>(bandSv(band, SV_FREQUENCY)), getSvValue<float>(bandSv(band, SV_GAIN)),
                              getSvValue<float>(bandSv(band, SV_Q))};
            sendFixedFilter(*sent);
        }
        // A type other than "Fixed" stores an empty entry, which drops whatever an earlier recall
        // left pending for this band.
        if (band < static_cast<int32_t>(m_sentByRecall.size()))
            m_sentByRecall[band] = sent;
        ClearSv(band);
    }
}

// The match is by band and by exact float equality: a gain sent as -6 and reported as -5.5 returns
// false and leaves the entry pending. A match uses the entry up, so a later report with the same
// values counts as an ordinary change.
bool Fenrix::takeSentByRecall(int32_t band, int32_t slot)
{
    std::optional<SentFilter>& sent = m_sentByRecall[band];
    const Filter& filter = m_slots[slot];
    if (!sent || filter.mode != MODE_FIXED || filter.frequency != sent->frequency || filter.gain != sent->gain ||
        filter.q != sent->q)
        return false;
    sent.reset();
    return true;
}

void Fenrix::sendFixedFilter(const SentFilter& filter)
{
    // All three values go out before p_SetFixedFilter rises to 1. Setting it back to 0 at once
    // means the next filter raises it from 0 again.
    m_da->setParameterFromDouble("p_NewFixedFilterFrequency", filter.frequency, kFirstElement);
    m_da->setParameterFromDouble("p_NewFixedFilterGain", filter.gain, kFirstElement);
    m_da->setParameterFromDouble("p_NewFixedFilterQ", filter.q, kFirstElement);
    m_da->setParameterFromDouble("p_SetFixedFilter", 1.0, kFirstElement);
    m_da->setParameterFromDouble("p_SetFixedFilter", 0.0, kFirstElement);
}

void Fenrix::validateSVChange(OV2::SVBase& sv, OV2::PyxValue& proposed, const OV2::GlobalAddress& requester)
{
    OV2::PyxObject::validateSVChange(sv, proposed, requester);
    if (sv.getId() != SV_FIXED_COUNT)
        return;
    m_bandCount = getSvValue<uint8_t>(SV_BAND_COUNT);
    // This is a reference into the proposal, so limiting it changes what will be stored: 10 with 8
    // bands becomes 8.
    uint8_t& wanted = proposed.getRef<uint8_t>();
    if (wanted > m_bandCount)
        wanted = static_cast<uint8_t>(m_bandCount);
    const int32_t newFixed = wanted;
    // Only a rising count moves filters; a lowered one leaves every filter in its band.
    if (m_fixedCount < newFixed) {
        // The bands that become fixed give up their filters, which are placed
        // again while SV 6 still holds the old count.
        const int32_t end = std::min(newFixed, static_cast<int32_t>(m_slotOfBand.size()));
        for (int32_t band = std::max(m_fixedCount, 0); band < end; ++band) {
            const int32_t slot = m_slotOfBand[band];
            if (m_slots[slot].mode != MODE_NONE) {
                // The record keeps its mode and values while the slot waits, so UpdateSv can show
                // the filter again without a new report.
                m_waiting[slot] = true;
                ClearSv(band);
            }
        }
        ResolveAwaitingBands();
    }
    // Set last, because RemapIndex refreshes the cached count from SV 6, which still holds the old
    // value during validation.
    m_fixedCount = newFixed;
}

void Fenrix::startSensorRead(OV2::SVBase& sv) { OV2::PyxObject::startSensorRead(sv); }

void Fenrix::overrideSvFlags(const OV2::SVBase& sv, uint32_t& flags)
{
    OV2::PyxObject::overrideSvFlags(sv, flags);
    const uint16_t id = sv.getId();
    if (id < SV_FIRST_BAND)
        return;
    // Any SV of a band leads to that band's type: for SV 47 the remainder is 7, so 47 - 7 + 3 =
    // 43. A type SV leads to itself.
    const auto typeId = static_cast<uint16_t>(id - (id - SV_FIRST_BAND) % SV_BAND_STEP + SV_TYPE);
    // Only the bands of fixed filters belong to presets and current settings.
    if (!hasSV(typeId, OV2::Admin))
        return;
    // An empty band is not "Fixed" either, so its state variables lose both flags as those of a
    // live band do.
    if (findSV(typeId, OV2::Admin)->getValueAsString(OV2::Admin, OV2::ControlLawStringFormat(), false) != "Fixed")
        flags &= ~kPresetFlags;
}
