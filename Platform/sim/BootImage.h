#ifndef PLATFORM_BOOTIMAGE_H
#define PLATFORM_BOOTIMAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// The simulated DSP's boot image ("usr/PelkoDsp.ldr" on flash). A 16-byte
// header, then the program:
//   0  4  magic "PDSP"
//   4  2  format version 1, little-endian
//   6  2  header size 16, little-endian
//   8  4  whole image size in bytes, little-endian
//  12  4  CRC-32 (IEEE) of the bytes after the header, little-endian
// An image is at least 1536 bytes, the first chunk the boot loader takes.
namespace BootImage {
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kMinimumSize = 1536;

// Why the DSP refuses the image, or an empty text when it boots from it.
std::string check(const std::vector<uint8_t>& image);
// An image with a good header around the program bytes.
std::vector<uint8_t> build(const std::vector<uint8_t>& program);
} // namespace BootImage

} // namespace Platform

#endif
