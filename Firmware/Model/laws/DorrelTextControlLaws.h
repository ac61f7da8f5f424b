#ifndef OV2_DORRELTEXTCONTROLLAWS_H
#define OV2_DORRELTEXTCONTROLLAWS_H

#include <cstdint>

#include "laws/DorrelUnsignedControlLaw.h"

namespace OV2 {

// Unsigned 32-bit values shown in a text form of their own instead of a
// number with units. Only the value counts: the caller's range, the out-value
// flags and the format play no part in the text, and reading never fails
// (unreadable text gives 0 or a partial result). Everything else is the
// unsigned law's.

// A span of seconds shown as "MM:SS" or "HH:MM:SS" and read back from
// "SS", "MM:SS" or "HH:MM:SS".
class DorrelTimeSpanControlLaw : public DorrelUnsignedControlLaw {
public:
    DorrelTimeSpanControlLaw();
    ~DorrelTimeSpanControlLaw() override;

    using ControlLaw<int32_t>::toString;

    PyxString toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
    // The fields are not range-checked ("1:75" is 135); the total is held at
    // 0..4294967295.
    int32_t fromString(const PyxString& text) const override;
    bool readsText(const PyxString& text) const override;
};

// An IPv4 address, most significant byte first: "192.168.1.20".
class DorrelIPAddressControlLaw : public DorrelUnsignedControlLaw {
public:
    DorrelIPAddressControlLaw();
    ~DorrelIPAddressControlLaw() override;

    using ControlLaw<int32_t>::toString;

    PyxString toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
    // Four fields split at "."; once the text ends, missing fields repeat the
    // last one read ("10.1" is 10.1.1.1). Each field is a byte held at 0..255.
    int32_t fromString(const PyxString& text) const override;
    bool readsText(const PyxString& text) const override;
};

// "0x" and lower-case hexadecimal digits, padded with zeros to a minimum
// number of digits (0 pads nothing).
class DorrelHexControlLaw : public DorrelUnsignedControlLaw {
public:
    explicit DorrelHexControlLaw(uint32_t digitCount);
    ~DorrelHexControlLaw() override;

    using ControlLaw<int32_t>::toString;

    PyxString toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
    // An optional "0x" right at the start, then hexadecimal digits; 0 when
    // there are none, they need more than 32 bits or they carry a "-".
    int32_t fromString(const PyxString& text) const override;
    bool readsText(const PyxString& text) const override;

    uint32_t getDigitCount() const { return m_digitCount; }

private:
    uint32_t m_digitCount;
};

// Seconds since 1 January 1970 UTC, shown as "Thursday, January 01, 1970
// 00:00:00". Only a leading number of seconds reads back; the printed form
// reads as 0.
class DorrelRealTimeClockControlLaw : public DorrelUnsignedControlLaw {
public:
    DorrelRealTimeClockControlLaw();
    ~DorrelRealTimeClockControlLaw() override;

    using ControlLaw<int32_t>::toString;

    PyxString toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
    int32_t fromString(const PyxString& text) const override;
    bool readsText(const PyxString& text) const override;
};

} // namespace OV2

#endif
