#ifndef PANELTOOLS_FIRMWAREIMAGE_H
#define PANELTOOLS_FIRMWAREIMAGE_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The most a panel image may hold: 256 pages of 256 bytes, the reach of the
// loader's 8-bit page counter.
constexpr std::size_t kLargestPanelImage = 256 * 256;

// Loads the panel firmware image whole and checks it: readable, not empty,
// not larger than kLargestPanelImage. A failure is reported on errors and
// gives false; the panel has not been touched then.
bool loadFirmwareImage(const std::string& hostPath, std::vector<uint8_t>& image, std::ostream& errors);

#endif
