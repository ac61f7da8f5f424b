#ifndef OV2_TUNINGCONTAINER_H
#define OV2_TUNINGCONTAINER_H

// Speaker-tuning and amplifier-data files as stored on flash: ".xml" holds
// the XML text; ".hdf" a container of a flag byte, a big-endian CRC-32 over
// the file's name and the plain body, and the body, possibly scrambled.

#include <cstddef>
#include <cstdint>
#include <string>

namespace OV2 {

// Larger files are refused before anything is allocated: a tuning or
// amplifier file is a few kilobytes of XML.
constexpr std::size_t kMaxTuningFileSize = 4u * 1024u * 1024u;

// Tests a whole container held in data and unscrambles its body in place.
// True when the check value matches; bodyOffset is then 5.
bool checkTuningContainer(unsigned char* data, unsigned int length, unsigned int& bodyOffset, const std::string& name);

// Writes the content of source as a container stored under name at target:
// through a temporary file in the target's folder, synced and renamed over
// the target, so a failed write never leaves a damaged file. False on any
// failure (unreadable or oversized source, failed write, sync, close or rename).
bool writeTuningContainer(const std::string& source, const std::string& target, const std::string& name, bool scramble);

// The XML text of a tuning or amplifier file: a ".xml" file as it stands,
// any other as a container that must pass its check (else OV2Exception with
// checkFailure). A file that cannot be read or exceeds the cap is an OV2Exception.
std::string readTuningText(const std::string& path, const char* checkFailure);

// The last component of a path; a name's extension from its last dot on
// (empty without a dot). A name that starts with a dot is not special.
std::string fileNameOf(const std::string& path);
std::string extensionOf(const std::string& name);

// The name's extension is exactly ".xml" or ".hdf".
bool hasTuningExtension(const std::string& name);

// The CRC-32 (IEEE 802.3) of the name followed by the body.
uint32_t tuningCheckValue(const std::string& name, const unsigned char* body, std::size_t length);

} // namespace OV2

#endif
