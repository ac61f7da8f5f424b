#ifndef PLATFORM_TESTS_PANELIMAGE_H
#define PLATFORM_TESTS_PANELIMAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "serial/PanelFirmware.h"

namespace Platform {
namespace test {

// A front-panel firmware image of the given size for tests: a pattern that
// differs from word to word and page to page, with the version byte where the
// panel reads it after booting the image (when the image reaches that far).
inline std::vector<uint8_t> makePanelImage(std::size_t size, uint8_t version)
{
    std::vector<uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<uint8_t>(i * 7 + i / 256 * 13 + 1);
    if (size > kPanelImageVersionOffset)
        image[kPanelImageVersionOffset] = version;
    return image;
}

} // namespace test
} // namespace Platform

#endif
