#ifndef OV2_TUNINGKEYSTREAM_H
#define OV2_TUNINGKEYSTREAM_H

// The keystream that scrambles the body of a ".hdf" tuning container. The
// constants are part of the file format: writer and reader must agree, and
// changing them makes every scrambled file on a unit fail its check.

#include <cstddef>
#include <cstdint>

namespace OV2 {

constexpr uint32_t kTuningKeyMultiplier1 = 0x7FEB352Du;
constexpr unsigned kTuningKeyShift = 15;
constexpr uint32_t kTuningKeyMultiplier2 = 0x846CA68Bu;

// Scrambles or unscrambles (the same operation) count bytes in place with the
// keystream seeded by the container's check value.
inline void applyTuningKeystream(unsigned char* bytes, std::size_t count, uint32_t seed)
{
    uint32_t key = seed;
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ (key & 0xFFu));
        key *= kTuningKeyMultiplier1;
        key ^= key >> kTuningKeyShift;
        key *= kTuningKeyMultiplier2;
    }
}

} // namespace OV2

#endif
