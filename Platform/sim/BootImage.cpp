/*
 * Checks and builds boot images for the simulated DSP. The check goes from length through the
 * header fields to the CRC and reports the first mismatch; the builder fills in the same fields
 * but adds no padding, so a program under 1520 bytes gives an image the check refuses.
 */
#include "sim/BootImage.h"

#include <algorithm>
#include <boost/crc.hpp>

namespace Platform {
namespace BootImage {
namespace {

// The top byte is made unsigned before its shift, as 0x80 shifted left by 24 does not fit a signed
// int.
uint32_t little32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

void putLittle32(std::vector<uint8_t>& out, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

uint32_t programCrc(const std::vector<uint8_t>& image)
{
    boost::crc_32_type crc;
    crc.process_bytes(image.data() + kHeaderSize, image.size() - kHeaderSize);
    return crc.checksum();
}

} // namespace

std::string check(const std::vector<uint8_t>& image)
{
    // Must come first: the later tests index the header, and programCrc's subtraction would wrap
    // on a vector shorter than the header.
    if (image.size() < kMinimumSize) {
        return "image shorter than " + std::to_string(kMinimumSize) + " bytes";
    }
    const uint8_t* p = image.data();
    if (p[0] != 'P' || p[1] != 'D' || p[2] != 'S' || p[3] != 'P') {
        return "bad magic";
    }
    if ((p[4] | (p[5] << 8)) != 1 || (p[6] | (p[7] << 8)) != kHeaderSize) {
        return "unknown image format";
    }
    if (little32(p + 8) != image.size()) {
        return "image size " + std::to_string(image.size()) + " differs from header " + std::to_string(little32(p + 8));
    }
    if (little32(p + 12) != programCrc(image)) {
        return "checksum mismatch";
    }
    return std::string();
}

std::vector<uint8_t> build(const std::vector<uint8_t>& program)
{
    std::vector<uint8_t> image(kHeaderSize + program.size());
    image[0] = 'P';
    image[1] = 'D';
    image[2] = 'S';
    image[3] = 'P';
    image[4] = 1;
    image[6] = kHeaderSize;
    std::copy(program.begin(), program.end(), image.begin() + kHeaderSize);
    putLittle32(image, 8, static_cast<uint32_t>(image.size()));
    // The CRC leaves out the header, so storing it does not change the value it checks.
    putLittle32(image, 12, programCrc(image));
    return image;
}

} // namespace BootImage
} // namespace Platform
