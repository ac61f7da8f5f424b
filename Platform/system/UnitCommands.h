#ifndef PLATFORM_UNITCOMMANDS_H
#define PLATFORM_UNITCOMMANDS_H

#include <string>

#include "flash/DurableFile.h"

namespace Platform {

// The unit's shell commands as host actions, never run through a shell. The
// file commands act only on paths strictly under "/mnt/nandfs" (mapped to the
// flash root); any other path, or one that reaches out of the flash root
// through a symbolic link, is refused. Each returns true when it acted.

// "rm -Rf <path>": removes the file or folder tree (a symbolic link inside it
// is removed, never followed). A missing path is no error. The tree is first
// renamed to its removal name (see removalAside), so that after a power cut it
// is either whole or gone; what a cut removal left there is removed first.
bool removeUnitTree(const std::string& unitPath, FileOperations& operations = systemFileOperations());

// The name a tree at hostPath is given while removeUnitTree removes it: a
// hidden sibling, ".<name>.removing".
std::string removalAside(const std::string& hostPath);

// "rm <path>": removes one file (not a folder).
bool removeUnitFile(const std::string& unitPath);

// "cp -c <factory>/*.hdf <folder>": creates the folder and copies the regular
// files of the factory folder whose names end in ".hdf" into it.
bool copyUnitHdfFiles(const std::string& factoryUnitFolder, const std::string& targetUnitFolder);

// "slay Pelko_Model": ends (SIGTERM) the process whose id the host setting
// PELKO_MODEL_PID gives, and only while that process is "Pelko_Model". Unset
// or another program: reported on standard error, nothing ended.
bool slayModelProgram();

} // namespace Platform

#endif
