#ifndef PLATFORM_PANELFIRMWARE_H
#define PLATFORM_PANELFIRMWARE_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform {

// What the front panel's firmware and the tools that update it agree on.

// The seven bytes that follow the firmware-update code 0xBD: the panel leaves
// its application for its boot monitor only after this exact sequence, so a
// stray 0xBD on the line cannot take it out of service.
constexpr std::array<uint8_t, 7> kPanelUpdateConfirmation = {0x50, 0x4B, 0x55, 0x50, 0x44, 0xA5, 0x3C};

// A panel firmware image carries its own version in this byte; the panel
// reports it after it has booted the image.
constexpr std::size_t kPanelImageVersionOffset = 0x20;

// The panel's flash: the image's first byte sits at the base; 256 pages of
// 256 bytes.
constexpr uint32_t kPanelFlashBase = 0x400000;
constexpr std::size_t kPanelFlashPageSize = 256;
constexpr std::size_t kPanelFlashPages = 256;

} // namespace Platform

#endif
