#ifndef PANELTOOLS_VERSIONFILE_H
#define PANELTOOLS_VERSIONFILE_H

#include <ostream>
#include <string>

// The installed panel firmware's version as decimal text. The file comes
// from outside (it lies in a folder a USB host can write): a text that is not
// a number from 0 to 255 is reported and counts as a missing file (version
// 0), never as its low 8 bits.
unsigned char readVersionFile(const std::string& hostPath, std::ostream& errors);

// Replaces the file durably with the text "%d\n"; false with the reason in
// failure when that fails (the old file then stays as it was).
bool writeVersionFile(const std::string& hostPath, int version, std::string& failure);

#endif
