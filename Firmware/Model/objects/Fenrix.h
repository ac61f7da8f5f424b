#ifndef MODEL_FENRIX_H
#define MODEL_FENRIX_H

#include <cstdint>
#include <optional>
#include <vector>

#include "objects/PyxObject.h"

namespace OV2 {
class DeviceAbstraction;
}

// The feedback suppressor. The DSP places notch filters into its filter
// slots and reports each slot's gain, frequency, Q and mode (0 none, 1 fixed,
// any other value live); the object shows them in a stable list of bands: the
// fixed filters in bands 0 to f - 1, the live ones in bands f to n - 1 (n the
// band count, SV 5; f the fixed count, SV 6). A filter whose region is full
// waits until a band of its region is freed. Only bands of fixed filters
// belong to presets; a recall sends them back to the DSP, which reports them
// again like any other filter. A fixed filter reported with the values a
// recall sent refills its band as the end of that recall, not as a change of
// the preset.
//
// The tables are sized once, by init, to SV 5: every access is bounded by
// their own size, whatever SV 5 says later and whatever slot the DSP reports.
// Not thread-safe: the model's global lock serialises every call.
class Fenrix : public OV2::PyxObject {
public:
    static constexpr uint16_t CLASS_ID = 1722;
    static constexpr const char* CLASS_NAME = "TarvoxFenrix";

    static constexpr uint16_t SV_CLEAR_ALL = 3;
    static constexpr uint16_t SV_CLEAR_LIVE = 4;
    static constexpr uint16_t SV_BAND_COUNT = 5;
    static constexpr uint16_t SV_FIXED_COUNT = 6;
    static constexpr uint16_t SV_FIRST_BAND = 20;
    static constexpr uint16_t SV_BAND_STEP = 10;
    static constexpr uint16_t SV_FREQUENCY = 0;
    static constexpr uint16_t SV_GAIN = 1;
    static constexpr uint16_t SV_Q = 2;
    static constexpr uint16_t SV_TYPE = 3;

    static constexpr uint32_t PARAMETER_GAIN = (119u << 16) | 21u;
    static constexpr uint32_t PARAMETER_FREQUENCY = (119u << 16) | 22u;
    static constexpr uint32_t PARAMETER_Q = (119u << 16) | 23u;
    static constexpr uint32_t PARAMETER_MODE = (119u << 16) | 24u;

    static constexpr int32_t MODE_NONE = 0;
    static constexpr int32_t MODE_FIXED = 1;

    struct Filter {
        float frequency;
        float q;
        float gain;
        int32_t mode;
    };
    // A fixed filter a recall sent to the DSP.
    struct SentFilter {
        float frequency;
        float gain;
        float q;
    };

    explicit Fenrix(uint16_t classId);
    Fenrix(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
           const OV2::PyxObjectStructureBase& structure);
    ~Fenrix() override;

    void init(const OV2::PyxObjectSettings& settings) override;
    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;
    void validateSVChange(OV2::SVBase& sv, OV2::PyxValue& proposed, const OV2::GlobalAddress& requester) override;
    using OV2::PyxObject::startSensorRead;
    void startSensorRead(OV2::SVBase& sv) override;
    void onParameterChange(uint32_t daId, uint32_t parameterId, const OV2::DAParameterIndex& index,
                           OV2::DAParameterBase& parameter) override;
    void overrideSvFlags(const OV2::SVBase& sv, uint32_t& flags) override;

    // Places the slot's filter into the lowest free band of its mode's region
    // and returns that band; -1 (nothing changed) when the region is full.
    int32_t RemapIndex(int32_t slot, int32_t mode);
    // Places every waiting slot that now finds a band of its region.
    void ResolveAwaitingBands();
    // Shows the slot's filter in the band.
    void UpdateSv(int32_t band, int32_t slot);
    // Shows an empty band.
    void ClearSv(int32_t band);
    // Resets the slot's record and its waiting bit.
    void ClearDa(int32_t slot);
    // Clears every band (and restores the identity mapping), or the live
    // bands only.
    void Clear(bool liveOnly);
    // The band that holds the slot (band count refreshed from SV 5).
    int32_t GetRemappedIndex(int32_t slot);
    // Refreshes both cached counts from SV 5 and SV 6; returns the fixed count.
    int32_t BandCheck(int32_t band, int32_t mode);
    // Swaps, in the table, the entry at the index with the entry equal to the
    // value; 0 when none equals it or the table is empty.
    static int TableSwap(std::vector<int32_t>& table, int32_t index, int32_t value);

    // What the object holds, for observers and tests.
    const std::vector<Filter>& getSlots() const { return m_slots; }
    const std::vector<int32_t>& getBandOfSlot() const { return m_bandOfSlot; }
    const std::vector<int32_t>& getSlotOfBand() const { return m_slotOfBand; }
    const std::vector<bool>& getWaiting() const { return m_waiting; }

private:
    // The counts of the SVs, bounded by the tables' size: the band count n and
    // the fixed count f (f <= n).
    int32_t tableBands() const;
    int32_t tableFixed() const;
    void refreshCounts();
    bool isBandFree(int32_t band) const;
    void resetSlot(int32_t slot);
    uint16_t bandSv(int32_t band, uint16_t field) const;
    template <class T> void writeBandSv(int32_t band, uint16_t field, const T& value);
    void sendFixedFilter(const SentFilter& filter);
    // Takes the filter recalled into the band when the slot's fixed filter is
    // the DSP's report of it (the same values); false otherwise.
    bool takeSentByRecall(int32_t band, int32_t slot);

    std::vector<Filter> m_slots;
    float m_resetQ = 0.0f;
    float m_resetFrequency = 0.0f;
    std::vector<int32_t> m_bandOfSlot;
    std::vector<int32_t> m_slotOfBand;
    std::vector<bool> m_waiting;
    std::vector<std::optional<SentFilter>> m_sentByRecall; // by band
    OV2::DeviceAbstraction* m_da = nullptr;
    int32_t m_bandCount = 0;
    int32_t m_fixedCount = 0;
    // A clear button's fall-back to 0 is being written.
    bool m_fallingBack = false;
};

#endif
