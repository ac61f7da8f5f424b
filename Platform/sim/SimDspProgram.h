#ifndef PLATFORM_SIMDSPPROGRAM_H
#define PLATFORM_SIMDSPPROGRAM_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "spi/SpiBus.h"

namespace Platform {

// A test program that a boot image makes the simulated DSP run instead of the
// product design. The image's program bytes (after the boot header) name it
// with a tag: "PRG:", then one line of ASCII text ended by a 0 byte within
// kMaxTagText bytes, "<program> [name=value ...]". An image without "PRG:"
// runs the product design; an image whose tag cannot be read is refused.
//
// Programs (see their own headers for their settings):
//   "DryPath", "RtaToOuts": the factory audio test images (SimDryPathProgram.h);
//   "MemoryTest": the external memory test (SimMemoryTestProgram.h).
//
// A framed program answers the Brisant frames of the message link through
// `answer`, paced by the DSP's usual handshake; an unframed one takes the
// link's writes and reads itself.
class SimDspProgram : public SpiDevice {
public:
    static constexpr char kTagMagic[] = "PRG:";
    static constexpr std::size_t kMaxTagText = 256;

    virtual std::string name() const = 0;
    virtual bool framed() const = 0;
    // The answer to one Brisant frame (framed programs only).
    virtual std::vector<uint8_t> answer(const std::vector<uint8_t>& frame);

    int write(uint32_t device, const uint8_t* data, int length) override;
    int read(uint32_t device, uint8_t* buffer, int length) override;
};

// The program an image (bit order restored, header checked) runs: null for
// the product design, or when the tag cannot be read, with the reason in error.
std::shared_ptr<SimDspProgram> loadSimDspProgram(const std::vector<uint8_t>& image, std::string& error);

// A setting of a tag as a decimal number from 0 to 2^32 - 1; false for any
// other text.
bool simProgramNumber(const std::string& text, uint32_t& value);

// A bootable image whose program starts with the tag text, padded to the boot
// loader's first chunk.
std::vector<uint8_t> simDspTestImage(const std::string& tagText);

} // namespace Platform

#endif
